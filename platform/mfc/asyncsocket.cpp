#include "mfc/asyncsocket.h"

#include <cstring>
#include <map>

namespace {

// The notification of the per-thread window (lParam: event | error << 16).
constexpr UINT WM_ASYNCSOCKET_NOTIFY = WM_APP + 0x3A0;
const char kSinkClass[] = "YatAsyncSocketSink";

// One per thread: the hidden window and the sockets it serves.
struct ThreadSockets {
    HWND window = nullptr;
    std::map<SOCKET, CAsyncSocket*> sockets;
};
thread_local ThreadSockets t_state;

LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

HWND SinkWindow()
{
    if (t_state.window) {
        return t_state.window;
    }
    static LONG registered = 0;
    if (InterlockedCompareExchange(&registered, 1, 0) == 0) {
        WNDCLASSA wc;
        memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = SinkProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kSinkClass;
        RegisterClassA(&wc);
    }
    t_state.window = CreateWindowExA(0, kSinkClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    return t_state.window;
}

}  // namespace

struct CAsyncSocketDispatch {
    static void Notify(SOCKET s, int event, int error)
    {
        auto it = t_state.sockets.find(s);
        if (it == t_state.sockets.end()) {
            return;  // closed or detached meanwhile
        }
        CAsyncSocket* socket = it->second;
        switch (event) {
        case FD_READ:
            socket->OnReceive(error);
            break;
        case FD_WRITE:
            socket->OnSend(error);
            break;
        case FD_OOB:
            socket->OnOutOfBandData(error);
            break;
        case FD_ACCEPT:
            socket->OnAccept(error);
            break;
        case FD_CONNECT:
            socket->OnConnect(error);
            break;
        case FD_CLOSE:
            socket->OnClose(error);
            break;
        default:
            break;
        }
    }
};

namespace {
LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ASYNCSOCKET_NOTIFY) {
        CAsyncSocketDispatch::Notify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

BOOL AfxSocketInit()
{
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET) {
        Close();
    }
}

void CAsyncSocket::Register()
{
    t_state.sockets[m_hSocket] = this;
}

void CAsyncSocket::Unregister()
{
    auto it = t_state.sockets.find(m_hSocket);
    if (it != t_state.sockets.end() && it->second == this) {
        t_state.sockets.erase(it);
    }
}

CAsyncSocket* CAsyncSocket::FromHandle(SOCKET socket)
{
    auto it = t_state.sockets.find(socket);
    return it == t_state.sockets.end() ? nullptr : it->second;
}

BOOL CAsyncSocket::Create(UINT socketPort, int socketType, long events, const char* socketAddress)
{
    if (m_hSocket != INVALID_SOCKET) {
        return FALSE;
    }
    SOCKET s = socket(AF_INET, socketType, 0);
    if (s == INVALID_SOCKET) {
        return FALSE;
    }
    if (!Attach(s, events)) {
        int error = WSAGetLastError();
        closesocket(s);
        m_hSocket = INVALID_SOCKET;
        WSASetLastError(error);
        return FALSE;
    }
    if (socketPort != 0 || socketAddress) {
        if (!Bind(socketPort, socketAddress)) {
            int error = WSAGetLastError();
            Close();
            WSASetLastError(error);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CAsyncSocket::Attach(SOCKET socket, long events)
{
    if (socket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET) {
        return FALSE;
    }
    m_hSocket = socket;
    Register();
    return AsyncSelect(events);
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET s = m_hSocket;
    if (s != INVALID_SOCKET) {
        WSAAsyncSelect(s, SinkWindow(), 0, 0);
        Unregister();
    }
    m_hSocket = INVALID_SOCKET;
    return s;
}

BOOL CAsyncSocket::AsyncSelect(long events)
{
    HWND window = SinkWindow();
    if (!window || m_hSocket == INVALID_SOCKET) {
        return FALSE;
    }
    return WSAAsyncSelect(m_hSocket, window, WM_ASYNCSOCKET_NOTIFY, events) == 0;
}

BOOL CAsyncSocket::Connect(const char* hostAddress, UINT hostPort)
{
    if (!hostAddress) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<u_short>(hostPort));
    sa.sin_addr.s_addr = inet_addr(hostAddress);
    if (sa.sin_addr.s_addr == INADDR_NONE) {
        hostent* host = gethostbyname(hostAddress);
        if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) {
            WSASetLastError(WSAEINVAL);
            return FALSE;
        }
        memcpy(&sa.sin_addr, host->h_addr_list[0], 4);
    }
    return Connect(reinterpret_cast<SOCKADDR*>(&sa), sizeof sa);
}

BOOL CAsyncSocket::Connect(const SOCKADDR* address, int addressLength)
{
    return connect(m_hSocket, address, addressLength) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Bind(UINT socketPort, const char* socketAddress)
{
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<u_short>(socketPort));
    sa.sin_addr.s_addr = socketAddress ? inet_addr(socketAddress) : htonl(INADDR_ANY);
    if (sa.sin_addr.s_addr == INADDR_NONE) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    return bind(m_hSocket, reinterpret_cast<SOCKADDR*>(&sa), sizeof sa) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int backlog)
{
    return listen(m_hSocket, backlog) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* addressLength)
{
    if (connected.m_hSocket != INVALID_SOCKET) {
        return FALSE;
    }
    SOCKET s = accept(m_hSocket, address, addressLength);
    if (s == INVALID_SOCKET) {
        return FALSE;
    }
    // The accepted socket inherits this one's select events.
    connected.m_hSocket = s;
    connected.Register();
    return TRUE;
}

int CAsyncSocket::Receive(void* buffer, int length, int flags)
{
    return recv(m_hSocket, static_cast<char*>(buffer), length, flags);
}

int CAsyncSocket::Send(const void* buffer, int length, int flags)
{
    return send(m_hSocket, static_cast<const char*>(buffer), length, flags);
}

void CAsyncSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET) {
        return;
    }
    Unregister();
    closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR* address, int* addressLength)
{
    return getpeername(m_hSocket, address, addressLength) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(SOCKADDR* address, int* addressLength)
{
    return getsockname(m_hSocket, address, addressLength) != SOCKET_ERROR;
}
