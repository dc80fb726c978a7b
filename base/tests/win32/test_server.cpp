/*
 * Gives a test both ends of a socket conversation: a loopback listener whose accepted connection
 * is driven by a script on a second thread, and a message pump for the notices posted to the
 * test's own thread. Run starts the thread, which accepts once and hands the script a CServerConn;
 * Join waits for it to finish. Reads wait with select before recv, so a silent client makes them
 * fail at the deadline instead of hanging the test.
 */
#include "test_server.h"

#include <cstring>

namespace {

// A peer's close also counts as readable, so callers learn of it from the recv that follows. 1500
// ms becomes 1 s plus 500000 us.
bool WaitReadable(SOCKET s, int timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &tv) > 0;
}

}  // namespace

SOCKET ListenLoopback(int* port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a;
    memset(&a, 0, sizeof a);
    // The port stays 0 from the memset, so the system picks a free one and getsockname has to
    // report it.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    int n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    if (port) {
        *port = ntohs(a.sin_port);
    }
    return s;
}

SOCKET AcceptOne(SOCKET listener, int timeoutMs)
{
    if (!WaitReadable(listener, timeoutMs)) {
        return INVALID_SOCKET;
    }
    return accept(listener, nullptr, nullptr);
}

bool CServerConn::RecvExact(void* data, int n, int timeoutMs)
{
    char* p = static_cast<char*>(data);
    DWORD start = GetTickCount();
    while (n > 0) {
        // One deadline covers all the partial reads. The unsigned subtraction stays right when the
        // tick counter wraps.
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left <= 0 || !WaitReadable(m_socket, left)) {
            return false;
        }
        int r = recv(m_socket, p, n, 0);
        if (r <= 0) {
            return false;
        }
        p += r;
        n -= r;
    }
    return true;
}

bool CServerConn::ReadGreeting(std::vector<uint8_t>& greeting, int timeoutMs)
{
    uint8_t word[4];
    if (!RecvExact(word, 4, timeoutMs)) {
        return false;
    }
    uint32_t n = GetLE32(word);
    // Bounds the allocation before a length taken from the wire is used. The prefix and the body
    // each get the full timeoutMs.
    if (n > 65536) {
        return false;
    }
    greeting.resize(n);
    return n == 0 || RecvExact(greeting.data(), static_cast<int>(n), timeoutMs);
}

bool CServerConn::ReadMessage(ReceivedMessage& message, int timeoutMs)
{
    DWORD start = GetTickCount();
    // One recv can complete several messages. If Feed yields three, this call returns the first
    // and the next two return without touching the socket.
    while (m_taken >= m_receiver.received.size()) {
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left <= 0 || !WaitReadable(m_socket, left)) {
            return false;
        }
        uint8_t buffer[8192];
        int r = recv(m_socket, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
        if (r <= 0) {
            return false;
        }
        if (!m_receiver.Feed(buffer, static_cast<unsigned>(r))) {
            return false;
        }
    }
    message = m_receiver.received[m_taken++];
    return true;
}

bool CServerConn::Send(const std::vector<uint8_t>& bytes)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        int r =
            send(m_socket, reinterpret_cast<const char*>(bytes.data()) + pos, static_cast<int>(bytes.size() - pos), 0);
        if (r <= 0) {
            return false;
        }
        pos += static_cast<size_t>(r);
    }
    return true;
}

bool CServerConn::SendSlowly(const std::vector<uint8_t>& bytes)
{
    BOOL on = TRUE;
    // Without this, Nagle's algorithm could merge the single bytes. The option stays on for later
    // sends.
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    for (uint8_t b : bytes) {
        if (send(m_socket, reinterpret_cast<const char*>(&b), 1, 0) != 1) {
            return false;
        }
        Sleep(1);
    }
    return true;
}

bool CServerConn::WaitClosed(int timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left <= 0 || !WaitReadable(m_socket, left)) {
            return false;
        }
        char buffer[4096];
        // Data still arriving is discarded; a reset counts as closed too.
        if (recv(m_socket, buffer, sizeof buffer, 0) <= 0) {
            return true;
        }
    }
}

void CServerConn::Reset()
{
    // Linger on with zero seconds makes closesocket abort the connection, so it must be set before
    // Close.
    linger l{1, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
    Close();
}

void CServerConn::Shutdown()
{
    shutdown(m_socket, SD_SEND);
}

void CServerConn::Close()
{
    if (m_socket != INVALID_SOCKET) {
        closesocket(m_socket);
    }
    // Lets the destructor run after an explicit Close or Reset without closing the handle twice.
    m_socket = INVALID_SOCKET;
}

CTestServer::CTestServer()
{
    m_listen = ListenLoopback(&m_port);
}

CTestServer::~CTestServer()
{
    // The thread uses m_listen and m_accepted, so it must end before the listener is closed.
    Join();
    if (m_listen != INVALID_SOCKET) {
        closesocket(m_listen);
    }
}

void CTestServer::Run(Script script, int acceptMs)
{
    // Call Join before another Run: assigning over a joinable std::thread terminates the process.
    m_thread = std::thread([this, script, acceptMs]() {
        SOCKET s = AcceptOne(m_listen, acceptMs);
        if (s == INVALID_SOCKET) {
            return;
        }
        m_accepted = true;
        CServerConn conn(s);
        script(conn);
    });
}

void CTestServer::Join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool WaitNotice(Notice& notice, int timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages posted to a thread have no window; others are dispatched.
            if (msg.message == WM_SOCKET_NOTIFY && !msg.hwnd) {
                auto* header = reinterpret_cast<SocketEventHeader*>(msg.wParam);
                auto* record = reinterpret_cast<MessageRecord*>(msg.lParam);
                notice.header = *header;
                notice.type = record->Header.Type;
                notice.body.clear();
                if (record->BodyLength > 0) {
                    notice.body.assign(record->Body, record->Body + record->BodyLength);
                }
                // The body has been copied by now, and the record's contents must be freed before
                // the record itself.
                FreeMessageRecord(record);
                delete record;
                delete header;
                return true;
            }
            DispatchMessageA(&msg);
        }
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left <= 0) {
            return false;
        }
        // Wakes for new input only, hence the queue is emptied first.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    }
}

int DrainNotices(int quietMs)
{
    int n = 0;
    Notice notice;
    // The quiet period restarts after each notice; with 0, only notices already queued are taken.
    while (WaitNotice(notice, quietMs)) {
        ++n;
    }
    return n;
}
