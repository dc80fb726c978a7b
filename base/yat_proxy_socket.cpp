/*
 * Runs the proxy exchange inside the socket's own notifications, so that an owner sees a
 * connection that becomes writable a little later. ConnectHost, ConnectAddr or ListenViaProxy
 * gives the target to m_handshake and connects to the proxy; OnConnect sends the first request,
 * and OnReceive feeds in the answers until it can call OnSend or OnAccept. Errors in the exchange
 * leave through FailExchange. The connector makes one blocking call of this: the notifications set
 * m_ready or m_failed, and the message loop in ConnectThroughProxy waits for either.
 */
#include "yat_proxy_socket.h"

#include <cstring>

CProxySocket::CProxySocket() = default;

CProxySocket::~CProxySocket()
{
    if (m_hSocket != INVALID_SOCKET) {
        CProxySocket::Close();
    }
}

void CProxySocket::ConfigureProxy(int type)
{
    m_handshake.Configure(type);
}

void CProxySocket::ConfigureProxy(int type, const char* proxyHost, int proxyPort)
{
    m_handshake.Configure(type, proxyHost, proxyPort);
}

void CProxySocket::ConfigureProxy(int type, const char* proxyHost, int proxyPort, const char* user,
                                  const char* password)
{
    m_handshake.Configure(type, proxyHost, proxyPort, user, password);
}

void CProxySocket::Close()
{
    m_handshake.Reset();
    CAsyncSocket::Close();
}

// Holds the owner off while the exchange runs, since a read from outside would take reply bytes
// away from the parser. The exchange itself reads through CAsyncSocket::Receive.
int CProxySocket::Receive(void* buffer, int length, int flags)
{
    if (m_handshake.GetOperation() != PROXY_OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    return CAsyncSocket::Receive(buffer, length, flags);
}

int CProxySocket::Send(const void* buffer, int length, int flags)
{
    if (m_handshake.GetOperation() != PROXY_OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    return CAsyncSocket::Send(buffer, length, flags);
}

int CProxySocket::StartExchange(const char* host, uint32_t address, int port, int operation)
{
    // A target the exchange refuses is refused before any connection is made.
    if (!m_handshake.Start(host, address, port, operation)) {
        return 0;
    }
    // An asynchronous connect normally reports WSAEWOULDBLOCK, so that counts as started and
    // OnConnect brings the outcome.
    if (!CAsyncSocket::Connect(m_handshake.GetProxyHost(), static_cast<UINT>(m_handshake.GetProxyPort())) &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        m_handshake.Reset();
        m_handshake.SetLastError(PROXY_ERR_START);
        return 0;
    }
    return 1;
}

int CProxySocket::ConnectHost(const char* host, int port)
{
    m_handshake.SetLastError(PROXY_ERR_NONE);
    int type = m_handshake.GetType();
    if (type == PROXY_NONE) {
        return CAsyncSocket::Connect(host, static_cast<UINT>(port));
    }
    // A target the client can resolve goes to the proxy as its address.
    sockaddr_in sa;
    if (host && host[0] && AfxResolveAddress(host, static_cast<UINT>(port), &sa)) {
        // The HTTP request names the target as it was given.
        if (!StartExchange(host, ntohl(sa.sin_addr.s_addr), port, PROXY_OP_CONNECT)) {
            return 0;
        }
        m_targetHost = host;
        return 1;
    }
    // Plain SOCKS4 can carry an address but no name, so an unresolved target ends here, before the
    // proxy is contacted.
    if (type == PROXY_SOCKS4) {
        m_handshake.SetLastError(PROXY_ERR_SOCKS4_RESOLVE);
        WSASetLastError(WSAEINVAL);
        return 0;
    }
    // The proxy resolves the name.
    if (!StartExchange(host, 0, port, PROXY_OP_CONNECT)) {
        return 0;
    }
    m_targetHost = host;
    return 1;
}

int CProxySocket::ConnectAddr(const SOCKADDR* address, int length)
{
    m_handshake.SetLastError(PROXY_ERR_NONE);
    if (!address || length < static_cast<int>(sizeof(sockaddr_in)) || address->sa_family != AF_INET) {
        WSASetLastError(WSAEINVAL);
        return 0;
    }
    if (m_handshake.GetType() == PROXY_NONE) {
        return CAsyncSocket::Connect(address, length);
    }
    const sockaddr_in* sa = reinterpret_cast<const sockaddr_in*>(address);
    // The handshake wants host byte order, hence ntohl and ntohs. With the empty name an HTTP
    // proxy gets the address in dotted form.
    if (!StartExchange("", ntohl(sa->sin_addr.s_addr), ntohs(sa->sin_port), PROXY_OP_CONNECT)) {
        return 0;
    }
    m_targetHost = "";
    return 1;
}

int CProxySocket::AcceptConnection(CAsyncSocket& connected, SOCKADDR* address, int* length)
{
    if (m_handshake.GetType() == PROXY_NONE) {
        return CAsyncSocket::Accept(connected, address, length);
    }
    // Through a proxy the bound socket itself is the connection.
    SOCKET s = Detach();
    return connected.Attach(s);
}

// A direct listen checks the address but does not use it: the socket has to be bound already.
// Through a proxy the address and port go into the BIND request.
int CProxySocket::ListenViaProxy(const SOCKADDR* address, int length)
{
    m_handshake.SetLastError(PROXY_ERR_NONE);
    if (!address || length < static_cast<int>(sizeof(sockaddr_in)) || address->sa_family != AF_INET) {
        WSASetLastError(WSAEINVAL);
        return 0;
    }
    if (m_handshake.GetType() == PROXY_NONE) {
        return StartListen();
    }
    const sockaddr_in* sa = reinterpret_cast<const sockaddr_in*>(address);
    return StartExchange("", ntohl(sa->sin_addr.s_addr), ntohs(sa->sin_port), PROXY_OP_LISTEN);
}

int CProxySocket::StartListen(int backlog)
{
    return Listen(backlog);
}

// Goes past this class's own Send, which refuses while an exchange is under way. A partial send
// counts as failure, because no remainder is kept for a later OnSend.
bool CProxySocket::SendWhole(const CByteBuffer& data)
{
    int size = static_cast<int>(data.GetSize());
    return CAsyncSocket::Send(data.GetData(), size) == size;
}

// The operation is read first because Reset clears it. OnProxyFailed comes last, so an override
// finds the socket closed and the error set.
void CProxySocket::FailExchange(int error)
{
    int operation = m_handshake.GetOperation();
    m_handshake.SetLastError(error);
    // Close resets the exchange; the error stays.
    CAsyncSocket::Close();
    m_handshake.Reset();
    m_handshake.SetLastError(error);
    OnProxyFailed(operation);
}

void CProxySocket::OnConnect(int errorCode)
{
    m_handshake.SetLastError(PROXY_ERR_NONE);
    // A failed connection drops the exchange without calling OnProxyFailed, so a derived class has
    // to look at errorCode itself, as CProxyConnector does.
    if (errorCode) {
        m_handshake.Reset();
        return;
    }
    // A direct connection has no operation, and a step above 0 means the first request has already
    // been built.
    if (m_handshake.GetOperation() == PROXY_OP_NONE || m_handshake.GetStep() != 0) {
        return;
    }
    CByteBuffer request;
    if (!m_handshake.BuildFirstRequest(request)) {
        FailExchange(m_handshake.GetLastError() ? m_handshake.GetLastError() : PROXY_ERR_FAILED);
        return;
    }
    if (!SendWhole(request)) {
        FailExchange(PROXY_ERR_FAILED);
    }
}

void CProxySocket::OnReceive(int errorCode)
{
    if (m_handshake.GetOperation() == PROXY_OP_NONE) {
        return;
    }
    if (m_handshake.GetStep() == 0) {
        FailExchange(PROXY_ERR_FAILED);
        return;
    }
    uint8_t buffer[512];
    CByteBuffer out;
    for (;;) {
        // Wanted limits each read, so bytes behind the last reply stay in the socket for the
        // owner. A SOCKS5 reply naming an 11 character host is read as 5 bytes, then 18 - 5 = 13.
        int want = m_handshake.Wanted();
        if (want <= 0) {
            // Under way but taking nothing more: the answer passed its limit.
            if (m_handshake.GetOperation() != PROXY_OP_NONE) {
                FailExchange(PROXY_ERR_FAILED);
            }
            return;
        }
        if (want > static_cast<int>(sizeof buffer)) {
            want = sizeof buffer;
        }
        int n = CAsyncSocket::Receive(buffer, want);
        if (n <= 0) {
            if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
                return;  // the rest comes with the next notification
            }
            // A proxy that hangs up while the password answer is due is taken to have refused the
            // credentials.
            bool auth = m_handshake.GetType() == PROXY_SOCKS5 && m_handshake.GetStep() == 2;
            FailExchange(auth ? PROXY_ERR_SOCKS5_AUTH : PROXY_ERR_FAILED);
            return;
        }
        int offset = 0;
        while (offset < n) {
            int consumed = 0;
            int r = m_handshake.Feed(buffer + offset, n - offset, &consumed, out);
            offset += consumed > 0 ? consumed : 0;
            switch (r) {
            case PROXY_FAIL:
                FailExchange(m_handshake.GetLastError());
                return;
            case PROXY_SEND:
                if (!SendWhole(out)) {
                    FailExchange(PROXY_ERR_FAILED);
                    return;
                }
                break;
            // The operation is back at PROXY_OP_NONE by now, so an override of OnSend can use Send
            // and Receive at once.
            case PROXY_READY:
                OnSend(0);
                return;
            // The exchange goes on with the second reply. If the override closes the socket, the
            // reset makes Wanted give 0 and the loop returns.
            case PROXY_BOUND:
                OnProxyBound(m_handshake.GetBoundAddress(), m_handshake.GetBoundAddressLength(),
                             m_handshake.GetBoundPort());
                break;
            case PROXY_ACCEPTED:
                OnAccept(0);
                return;
            case PROXY_IDLE:
                return;
            default:
                break;
            }
            if (consumed <= 0 && r == PROXY_WAIT) {
                break;
            }
        }
    }
}

// --- connector ---------------------------------------------------------------

CProxyConnector::CProxyConnector() : m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CProxyConnector::~CProxyConnector()
{
    if (m_event) {
        CloseHandle(m_event);
    }
}

// Through a proxy, the socket can become writable as soon as the proxy is reached. The operation
// is still set then, so the call is counted but does not make the connector ready.
void CProxyConnector::OnSend(int errorCode)
{
    CProxySocket::OnSend(errorCode);
    ++m_sendCount;
    // Ready once the exchange has ended (the notification of a finished
    // exchange), or at the first one without a proxy.
    if (m_handshake.GetOperation() == PROXY_OP_NONE && m_handshake.GetStep() == 0 && !m_failed &&
        m_hSocket != INVALID_SOCKET) {
        m_ready = true;
        SetEvent(m_event);
    }
}

// The base call may already have failed the exchange through OnProxyFailed; errorCode covers a
// connection that did not come about.
void CProxyConnector::OnConnect(int errorCode)
{
    CProxySocket::OnConnect(errorCode);
    if (errorCode) {
        m_failed = true;
        SetEvent(m_event);
    }
}

void CProxyConnector::OnProxyFailed(int operation)
{
    m_failed = true;
    SetEvent(m_event);
}

// Pumps the thread's messages while it waits, because the socket's notifications arrive as
// messages. Other windows of the thread get theirs too, so their handlers can run before this
// returns. m_ready and m_failed carry the outcome; the event merely ends the wait.
int CProxyConnector::ConnectThroughProxy(const char* host, int port, int proxyType, const char* proxyHost,
                                         int proxyPort, const char* user, const char* password, int timeoutSeconds)
{
    switch (proxyType) {
    case PROXY_NONE:
        ConfigureProxy(PROXY_NONE);
        break;
    case PROXY_SOCKS4:
    case PROXY_SOCKS4A:
        ConfigureProxy(proxyType, proxyHost, proxyPort);
        break;
    case PROXY_SOCKS5:
    case PROXY_HTTP:
        if (user) {
            ConfigureProxy(proxyType, proxyHost, proxyPort, user, password ? password : "");
        } else {
            ConfigureProxy(proxyType, proxyHost, proxyPort);
        }
        break;
    default:
        return 0;
    }
    if (m_hSocket != INVALID_SOCKET) {
        Close();
    }
    if (!Create()) {
        return 0;
    }
    // Cleared before connecting, so that a signal left by an earlier attempt does not count for
    // this one.
    ResetEvent(m_event);
    m_sendCount = 0;
    m_ready = false;
    m_failed = false;
    // A direct connect returns 0 with WSAEWOULDBLOCK while it is under way, which is no failure.
    if (!ConnectHost(host, port) && WSAGetLastError() != WSAEWOULDBLOCK) {
        Close();
        return 0;
    }
    DWORD timeout = timeoutSeconds > 0 ? static_cast<DWORD>(timeoutSeconds) * 1000 : 0;
    for (;;) {
        MSG msg;
        // The queue is emptied before each wait, since MsgWaitForMultipleObjects wakes for new
        // input and not for messages that were already looked at.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Close();
                PostQuitMessage(static_cast<int>(msg.wParam));  // the thread's own loop still sees it
                return 0;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (m_ready) {
            return 1;
        }
        if (m_failed) {
            Close();
            return 0;
        }
        DWORD r = MsgWaitForMultipleObjects(1, &m_event, FALSE, timeout, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) {
            if (m_ready) {
                return 1;
            }
            if (m_failed) {
                Close();
                return 0;
            }
            continue;
        }
        // WAIT_OBJECT_0 + 1 stands for new messages and goes round again; a timeout or a failed
        // wait gives up.
        if (r != WAIT_OBJECT_0 + 1) {
            Close();
            return 0;
        }
    }
}
