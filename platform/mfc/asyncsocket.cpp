/*
 * Turns Winsock's asynchronous notifications into calls on the socket objects. Each thread has one
 * hidden window and a map from socket handle to CAsyncSocket. Attach enters the object in that map
 * and AsyncSelect asks Winsock to post the chosen events to the window. SinkProc unpacks such a
 * message, and Notify looks the handle up and calls the matching handler. As map and window belong
 * to the thread that attached the socket, that thread must pump messages, and Close and Detach
 * must run there too. AfxSocketInit has to succeed before any socket is made.
 */
#include "mfc/asyncsocket.h"

#include "mfc/threaddata.h"

#include <cstring>
#include <map>

namespace {

// The notification of the per-thread window (lParam: event | error << 16).
constexpr UINT WM_ASYNCSOCKET_NOTIFY = WM_APP + 0x3A0;
const char kSinkClass[] = "YatAsyncSocketSink";

// One per thread: the hidden window and the sockets it serves.
struct ThreadSockets {
    // Made by SinkWindow on first need; stays null after a failed creation, so the next call tries
    // again.
    HWND window = nullptr;
    // The objects are not owned: an entry lives from Register to Unregister.
    std::map<SOCKET, CAsyncSocket*> sockets;
};
// Freed when the thread ends (not a thread_local: see mfc/threaddata.h).
CThreadData<ThreadSockets> g_state;

ThreadSockets* State()
{
    return g_state.Get();
}

LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

HWND SinkWindow()
{
    ThreadSockets* st = State();
    if (!st) {
        return nullptr;
    }
    if (st->window) {
        return st->window;
    }
    // Each thread registers on its first use; later ones find the class there.
    if (!AfxRegisterHiddenWindowClass(kSinkClass, SinkProc)) {
        return nullptr;
    }
    // A message-only window: it is never shown and gets no broadcasts, but the thread's message
    // loop still serves it.
    st->window = CreateWindowExA(0, kSinkClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    return st->window;
}

}  // namespace

struct CAsyncSocketDispatch {
    static void Notify(SOCKET s, int event, int error)
    {
        // A message can still be in the queue when its socket is closed or detached, so the object
        // is looked up by handle on delivery and not carried in the message.
        CAsyncSocket* socket = CAsyncSocket::FromHandle(s);
        if (!socket) {
            return;  // closed or detached meanwhile
        }
        // Nothing touches the object after its handler returns, so a handler may close it or even
        // delete it.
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
        // The low word of lParam is the event, the high word the error: 0x27460020 is FD_CLOSE
        // (0x20) with error 0x2746, which is 10054, WSAECONNRESET.
        CAsyncSocketDispatch::Notify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

BOOL AfxSocketInit()
{
    WSADATA data;
    // WSAStartup returns its error code directly, 0 for success; WSAGetLastError is not usable
    // before it has succeeded.
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

BOOL AfxResolveAddress(const char* host, UINT port, sockaddr_in* address)
{
    if (!address) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<u_short>(port));
    // No host means every local interface, which suits Bind; Connect rejects an empty host before
    // it gets here.
    if (!host || !host[0]) {
        address->sin_addr.s_addr = htonl(INADDR_ANY);
        return TRUE;
    }
    // The name lookups take the caller's string as it is, so its length is
    // checked before anything reads it as a whole.
    if (strnlen(host, AFX_MAX_HOST_LENGTH + 1) > static_cast<size_t>(AFX_MAX_HOST_LENGTH)) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    unsigned long dotted = inet_addr(host);
    if (dotted != INADDR_NONE || strcmp(host, "255.255.255.255") == 0) {
        address->sin_addr.s_addr = dotted;
        return TRUE;
    }
    // This lookup blocks the calling thread until it is answered, so no messages are handled
    // meanwhile.
    hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0]) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    // The entry belongs to Winsock and the thread's next lookup may overwrite it, so the address
    // is copied out. It is already in network byte order.
    memcpy(&address->sin_addr, entry->h_addr_list[0], 4);
    return TRUE;
}

BOOL AfxRegisterHiddenWindowClass(const char* className, WNDPROC windowProc)
{
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.style = 0;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    // A class that is already there counts as success, which makes repeated calls from several
    // threads work. The first registration stays in force, so one name must go with one window
    // procedure.
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket()
{
    // Runs the full Close, so that the thread's map keeps no pointer to a destroyed object.
    if (m_hSocket != INVALID_SOCKET) {
        Close();
    }
}

void CAsyncSocket::Register()
{
    if (ThreadSockets* st = State()) {
        st->sockets[m_hSocket] = this;
    }
}

void CAsyncSocket::Unregister()
{
    ThreadSockets* st = State();
    if (!st) {
        return;
    }
    auto it = st->sockets.find(m_hSocket);
    // The entry is erased only if it is this object's own; the same handle value may by now stand
    // for another object.
    if (it != st->sockets.end() && it->second == this) {
        st->sockets.erase(it);
    }
}

CAsyncSocket* CAsyncSocket::FromHandle(SOCKET socket)
{
    ThreadSockets* st = State();
    if (!st) {
        return nullptr;
    }
    auto it = st->sockets.find(socket);
    return it == st->sockets.end() ? nullptr : it->second;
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
    // With port 0 and no address the socket stays unbound, and the system picks a local address
    // when it connects.
    if (socketPort != 0 || socketAddress) {
        if (!Bind(socketPort, socketAddress)) {
            // Close makes Winsock calls that can replace the last error, so Bind's error is kept
            // across it.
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
    // Registered before the events are selected, so that the first notification already finds its
    // object.
    Register();
    return AsyncSelect(events);
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET s = m_hSocket;
    if (s != INVALID_SOCKET) {
        // An event mask of 0 stops further notifications; those already queued are dropped by
        // Notify once the entry is gone. The socket stays non-blocking, as WSAAsyncSelect made it.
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
    // Replaces the earlier event mask instead of adding to it, and puts the socket into
    // non-blocking mode.
    return WSAAsyncSelect(m_hSocket, window, WM_ASYNCSOCKET_NOTIFY, events) == 0;
}

BOOL CAsyncSocket::Connect(const char* hostAddress, UINT hostPort)
{
    // A connection needs a host: the any-address is for Bind only.
    sockaddr_in sa;
    if (!hostAddress || !hostAddress[0]) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (!AfxResolveAddress(hostAddress, hostPort, &sa)) {
        return FALSE;
    }
    return Connect(reinterpret_cast<SOCKADDR*>(&sa), sizeof sa);
}

BOOL CAsyncSocket::Connect(const SOCKADDR* address, int addressLength)
{
    // On a non-blocking socket FALSE with WSAEWOULDBLOCK means the connection is under way;
    // OnConnect then brings the result if FD_CONNECT was selected.
    return connect(m_hSocket, address, addressLength) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Bind(UINT socketPort, const char* socketAddress)
{
    sockaddr_in sa;
    if (!AfxResolveAddress(socketAddress, socketPort, &sa)) {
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
    // Entered in the calling thread's map, since the inherited events go to the listening socket's
    // window.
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
    // Must come before the handle is closed and reset: Unregister searches by m_hSocket, and a
    // closed handle value can be given out again.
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
