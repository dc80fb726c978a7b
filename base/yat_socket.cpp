/*
 * Runs one TCP connection with a worker thread and a hidden window, while other threads send
 * requests over the same socket. Start, reached from Connect or Attach, connects, records the
 * peer, writes the greeting and starts the worker. Select notifications then pass from Run through
 * OnSelect to ReceiveChunk, which hands the bytes to the core class for framing. Messages and
 * connection events leave through PostSocketEvent, while a reply wakes the thread blocked in
 * Request through the peer's event. Close sets the stop event first, waits for the worker and the
 * requests, and then frees what they used.
 */
#include "yat_socket.h"

#include "mfc/asyncsocket.h"
#include "yat_util.h"
#include "yatlog.h"

#include <cstring>

#ifndef SO_CONNECT_TIME
#define SO_CONNECT_TIME 0x700C
#endif

const char YAT_SOCKET_WINDOW_CLASS[] = "Yat Socket Window";

namespace {

// Reads the worker makes of its own after the select, while they find bytes.
constexpr int kStartReads = 16;

// Guards the scope of one Request for Close.
class CInFlight {
public:
    // Counts a request in before it looks up a peer, and out on whichever return it takes, so that
    // a count of zero tells Close that no request still holds a peer pointer or an event handle.
    explicit CInFlight(volatile LONG* counter) : m_counter(counter) { YatInterlockedIncrement(m_counter); }
    ~CInFlight() { YatInterlockedDecrement(m_counter); }

private:
    volatile LONG* m_counter;
};

LRESULT CALLBACK SocketWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CloseHandleAndClear(HANDLE& h)
{
    if (h) {
        CloseHandle(h);
    }
    h = nullptr;
}

}  // namespace

int RegisterSocketWindowClass()
{
    return AfxRegisterHiddenWindowClass(YAT_SOCKET_WINDOW_CLASS, SocketWindowProc) ? 1 : 0;
}

void UnregisterSocketWindowClass()
{
    UnregisterClassA(YAT_SOCKET_WINDOW_CLASS, GetModuleHandleA(nullptr));
}

int ResolveAddress(const char* host, int port, sockaddr_in* address)
{
    return AfxResolveAddress(host, static_cast<UINT>(port), address) ? 1 : 0;
}

int GetConnectTime(SOCKET socket)
{
    if (socket == INVALID_SOCKET || socket == 0) {
        return -1;
    }
    unsigned flags = 0;
    // Where the platform flags are unreadable or below OS_NT4 the option is not asked for, and the
    // 1 returned makes IsSocketConnected answer yes.
    if (!GetOSFlags(&flags) || flags < OS_NT4) {
        return 1;
    }
    DWORD seconds = 0;
    int size = sizeof seconds;
    if (getsockopt(socket, SOL_SOCKET, SO_CONNECT_TIME, reinterpret_cast<char*>(&seconds), &size) != 0) {
        return -1;
    }
    // A socket connected for 90 seconds gives 90; the unconnected value 0xFFFFFFFF becomes -1 in
    // the cast and so falls together with the error result, which is what IsSocketConnected tests
    // for.
    return static_cast<int>(seconds);
}

int IsSocketConnected(SOCKET socket)
{
    // SO_CONNECT_TIME reads 0xFFFFFFFF (-1 here) until the socket is connected.
    return GetConnectTime(socket) != -1;
}

CYatSocket::CYatSocket(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags, int crcOnSend, int maxPacket)
    : CYatSocketCore(key, keyBits, cipherFlags, zipFlags, crcOnSend, maxPacket)
{
}

CYatSocket::~CYatSocket()
{
    // The owner closes first; a socket still started is closed here, so no
    // worker outlives the object.
    if (m_thread || m_socket != INVALID_SOCKET || m_stopEvent) {
        Close();
    }
}

int CYatSocket::IsAlive()
{
    return IsSocketConnected(m_socket);
}

// --- start -------------------------------------------------------------------

int CYatSocket::Connect(const char* host, int port, int timeoutSeconds, HWND notifyWindow, DWORD notifyThread,
                        int greetingMode, const void* greeting, int greetingLength, int greetingWaitMs)
{
    SOCKET s = CreateSocket();
    if (s == INVALID_SOCKET) {
        return 0;
    }
    return Start(s, notifyWindow, notifyThread, greetingMode, greeting, greetingLength, greetingWaitMs, host, port,
                 timeoutSeconds, 0);
}

int CYatSocket::Attach(SOCKET socket, HWND notifyWindow, DWORD notifyThread, int greetingMode, const void* greeting,
                       int greetingLength, int greetingWaitMs, const char* host, int port, int timeoutSeconds)
{
    if (socket == INVALID_SOCKET) {
        return 0;
    }
    return Start(socket, notifyWindow, notifyThread, greetingMode, greeting, greetingLength, greetingWaitMs, host, port,
                 timeoutSeconds, 1);
}

// Takes ownership of the socket: the failures up to the worker's ready check go through Close,
// which closes it, so the caller must not close it again. The order matters: the connection and
// the peer entry have to exist before the worker reads, and a mode 0 greeting is written while the
// worker does not exist yet and the socket is still blocking.
int CYatSocket::Start(SOCKET socket, HWND notifyWindow, DWORD notifyThread, int greetingMode, const void* greeting,
                      int greetingLength, int greetingWaitMs, const char* host, int port, int timeoutSeconds,
                      int skipConnect)
{
    if (m_thread || m_socket != INVALID_SOCKET) {
        // Started already: the owner closes first.
        if (socket != m_socket) {
            closesocket(socket);
        }
        return 0;
    }
    m_notifyWindow = notifyWindow;
    m_notifyThread = notifyThread;
    m_greetingMode = greetingMode;
    // Manual reset, because the worker, a blocked send and waiting requests all have to see the
    // same stop. The writable event on the next line resets itself, so one FD_WRITE lets one
    // waiting send try again.
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_writableEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_readyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_socket = socket;
    m_socketValue = static_cast<uint32_t>(socket);
    m_greetingPending = greetingMode == 1;
    m_ended = false;
    SetSerial(NextSequence());
    if (!m_stopEvent || !m_writableEvent || !m_readyEvent || !ConnectSocket(host, port, timeoutSeconds, skipConnect)) {
        Close();
        return 0;
    }
    if (!AddPeer(host, port)) {
        Close();
        return 0;
    }
    if (greetingMode == 0 &&
        !SendRaw(static_cast<const uint8_t*>(greeting), greeting ? greetingLength : 0, host, port)) {
        Close();
        return 0;
    }
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, &m_threadId);
    if (!m_thread) {
        Close();
        return 0;
    }
    if (!WaitThreadReady(m_threadId)) {
        Close();
        return 0;
    }
    // The worker reads the greeting, so this wait comes after it is ready. A greeting that does
    // not arrive gives 0 but leaves the socket started, and a new Start is refused until Close.
    if (greetingMode == 1) {
        return WaitPeerSignal(greetingWaitMs, host, port);
    }
    return 1;
}

SOCKET CYatSocket::CreateSocket()
{
    return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

int CYatSocket::ConnectSocket(const char* host, int port, int timeoutSeconds, int skip)
{
    if (skip) {
        // A socket taken over from an asynchronous socket is non-blocking;
        // the greeting is written blocking, before the worker selects.
        u_long off = 0;
        // This has to come first: Winsock refuses to make a socket blocking again while an
        // asynchronous select is active on it.
        WSAAsyncSelect(m_socket, nullptr, 0, 0);
        ioctlsocket(m_socket, FIONBIO, &off);
        return 1;
    }
    sockaddr_in address;
    if (!ResolveAddress(host, port, &address)) {
        return 0;
    }
    // Non-blocking connect so that the time-out holds however long the
    // platform would try; blocking again afterwards for the greeting.
    u_long on = 1, off = 0;
    ioctlsocket(m_socket, FIONBIO, &on);
    int ok = 0;
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ok = 1;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
        // Winsock reports a finished connect in the write set and a refused one in the exception
        // set, so both are watched; a time-out leaves both empty. With timeoutSeconds 5 the wait
        // lasts up to five seconds, with 0 or less it is a single look.
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(m_socket, &writable);
        FD_SET(m_socket, &failed);
        timeval tv;
        tv.tv_sec = timeoutSeconds > 0 ? timeoutSeconds : 0;
        tv.tv_usec = 0;
        if (select(0, nullptr, &writable, &failed, &tv) > 0 && FD_ISSET(m_socket, &writable)) {
            int error = 0;
            int size = sizeof error;
            ok = getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
        }
    }
    ioctlsocket(m_socket, FIONBIO, &off);
    return ok;
}

int CYatSocket::Bind(const char* host, int port)
{
    sockaddr_in address;
    if (!ResolveAddress(host, port, &address)) {
        return 0;
    }
    return bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

HWND CYatSocket::CreateNotifyWindow()
{
    return CreateWindowExA(0, YAT_SOCKET_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Posting to a thread fails until it has a message queue, so a successful post shows that the
// worker has got that far. Up to 51 attempts, each after a wait of 100 ms on the stop event, give
// it about 5.1 seconds; a stop in the meantime ends the start.
int CYatSocket::WaitThreadReady(DWORD threadId)
{
    for (int attempt = 1; attempt <= 51; ++attempt) {
        if (WaitForSingleObject(m_stopEvent, 100) == WAIT_OBJECT_0) {
            return 0;
        }
        if (PostThreadMessageA(threadId, WM_SOCKET_READY, 0, 0)) {
            WaitForSingleObject(m_readyEvent, 100);
            return 1;
        }
        // The worker may have ended already (no window, no select).
        if (WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0) {
            return 0;
        }
    }
    return 0;
}

DWORD WINAPI CYatSocket::ThreadMain(void* self)
{
    static_cast<CYatSocket*>(self)->Run();
    return 0;
}

void CYatSocket::Run()
{
    HWND window = CreateNotifyWindow();
    if (!window) {
        return;
    }
    AtomicWrite(m_window, window);
    // This also makes the socket non-blocking, so from here on SendAll can meet WSAEWOULDBLOCK and
    // depends on the FD_WRITE notifications asked for here.
    if (WSAAsyncSelect(m_socket, window, WM_SOCKET_SELECT, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        AtomicWrite(m_window, HWND{});
        DestroyWindow(window);
        return;
    }
    // What came before the select is not always announced (Wine drops a
    // close or reset that came before it, and then what follows the bytes
    // still buffered): a few reads look.
    m_startReads = kStartReads;
    PostSelf(window, FD_READ);
    // Each message is one bounded step, and the stop event is looked at
    // before the next, so that Close ends the loop however much the peer
    // sends.
    HANDLE stop = m_stopEvent;
    for (;;) {
        MSG msg;
        // The queue is drained before each wait, since MsgWaitForMultipleObjects does not wake for
        // messages that an earlier peek has already seen. The null window argument lets thread
        // messages through, which the ready check relies on.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0 + 1) {
                break;  // the stop event, or the wait failed
            }
            continue;
        }
        if (msg.message == WM_QUIT) {
            break;
        }
        if (msg.message == WM_SOCKET_READY && !msg.hwnd) {
            SetEvent(m_readyEvent);
        } else if (msg.message == WM_SOCKET_SELECT && msg.hwnd == window) {
            if (static_cast<SOCKET>(msg.wParam) == m_socket) {
                OnSelect(window, WSAGETSELECTEVENT(msg.lParam), WSAGETSELECTERROR(msg.lParam));
            }
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (IsStopping()) {
            break;
        }
    }
    WSAAsyncSelect(m_socket, window, 0, 0);
    AtomicWrite(m_window, HWND{});
    DestroyWindow(window);
}

bool CYatSocket::IsStopping() const
{
    return !m_stopEvent || WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0;
}

// Builds the same message Winsock would post, with error 0, so that Run treats both alike. Going
// through the queue and not calling the handler directly gives the stop check a turn between
// steps.
bool CYatSocket::PostSelf(HWND window, int event)
{
    return PostMessageA(window, WM_SOCKET_SELECT, static_cast<WPARAM>(m_socket), WSAMAKESELECTREPLY(event, 0)) != 0;
}

void CYatSocket::OnSelect(HWND window, int event, int error)
{
    if (event == FD_WRITE && !error) {
        OnSend();  // requests may still write after the connection's last event
        return;
    }
    if (m_ended || IsStopping()) {
        return;
    }
    if (error) {
        ReportEnd(SOCKET_EVENT_ERROR);
    } else if (event == FD_READ) {
        OnReadNotification(window);
    } else if (event == FD_CLOSE) {
        OnCloseNotification(window);
    }
}

void CYatSocket::OnReadNotification(HWND window)
{
    int r = OnReceive();
    if (r == RECEIVE_FAILED) {
        ReportEnd(SOCKET_EVENT_ERROR);
        return;
    }
    if (r == RECEIVE_CLOSED) {
        ReportClose();  // the close notification finds the end reported
        return;
    }
    if (r == RECEIVE_BAD_FRAME) {
        ReportBadFrame();
    }
    // The socket posts again while it holds bytes (but see Run); the frames
    // behind a bad frame are already out of it.
    bool more = r == RECEIVE_TAKEN && m_startReads > 0;
    // With m_startReads at 16, sixteen successful reads post a further look each and count it down
    // to 0; the seventeenth leaves it to the socket's own notifications. A result other than
    // RECEIVE_TAKEN ends the extra reads at once.
    m_startReads = more ? m_startReads - 1 : 0;
    if (!m_ended && (more || FindWaitingPeer())) {
        PostSelf(window, FD_READ);
    }
}

void CYatSocket::OnCloseNotification(HWND window)
{
    // Whatever arrived before the close is read first, a step at a time.
    for (;;) {
        int r = OnReceive();
        if (r == RECEIVE_FAILED) {
            ReportEnd(SOCKET_EVENT_ERROR);
            return;
        }
        if (r == RECEIVE_EMPTY || r == RECEIVE_CLOSED) {
            break;
        }
        if (r == RECEIVE_BAD_FRAME) {
            ReportBadFrame();
            if (m_ended) {
                return;
            }
        }
        // Normally one step is made per notification and the rest waits for the repost. The loop
        // goes round only when the post failed, for instance with a full queue, and then checks
        // for a stop itself.
        if (PostSelf(window, FD_CLOSE)) {
            return;
        }
        if (IsStopping()) {
            return;
        }
    }
    ReportClose();
}

void CYatSocket::ReportClose()
{
    // A reset can come without an error code (Wine); the connection then
    // has no peer any more, unlike after the peer's orderly close.
    sockaddr_in peer;
    int size = sizeof peer;
    if (getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0) {
        ReportEnd(SOCKET_EVENT_ERROR);
    } else {
        ReportEnd(SOCKET_EVENT_CLOSED);
    }
}

void CYatSocket::ReportBadFrame()
{
    OnSocketError();
    if (IsAnyPeerOutOfStep()) {
        m_ended = true;  // no frame can be found in what follows
    }
}

void CYatSocket::ReportEnd(int type)
{
    m_ended = true;
    if (type == SOCKET_EVENT_CLOSED) {
        OnSocketClose();
    } else {
        OnSocketError();
    }
}

PeerInfo* CYatSocket::FindWaitingPeer()
{
    PeerList peers;
    CollectPeers(peers, false);
    for (PeerInfo* peer : peers) {
        if (HasWaitingFrames(peer)) {
            return peer;
        }
    }
    return nullptr;
}

bool CYatSocket::IsAnyPeerOutOfStep()
{
    PeerList peers;
    CollectPeers(peers, false);
    for (PeerInfo* peer : peers) {
        if (IsOutOfStep(peer)) {
            return true;
        }
    }
    return false;
}

// --- close -------------------------------------------------------------------

void CYatSocket::WaitInFlight(const char* stage)
{
    // Thirty rounds of 100 ms give requests three quiet seconds. After that one log line is
    // written and the wait goes on without a limit, since freeing peers under a running request
    // would leave it with dangling pointers.
    for (int i = 0; i < 30 && GetRequestsInFlight() > 0; ++i) {
        Sleep(100);
    }
    if (GetRequestsInFlight() > 0) {
        YatLogPrintf("socket close: %s: requests still inside, waiting", stage);
        while (GetRequestsInFlight() > 0) {
            Sleep(100);
        }
    }
}

void CYatSocket::RemoveAllPeers()
{
    PeerList peers;
    CollectPeers(peers, true);
    // A request that found a peer before the table was emptied still runs.
    WaitInFlight("peers");
    for (PeerInfo* peer : peers) {
        FreePeer(peer);
    }
}

// Can be called on a socket that never started or is already closed, as the handles are tested
// before use. It must not be called from the worker or from inside a Request, because it waits for
// both to finish and would wait for itself. The state is reset, so the object can be started
// again.
void CYatSocket::Close()
{
    if (m_stopEvent) {
        // Set first: it wakes the worker, sends blocked in SendAll and requests waiting for a
        // reply, which could otherwise hold up the waits below until their own time-outs.
        SetEvent(m_stopEvent);
    }
    if (m_thread) {
        // The worker ends at the stop event within one step of its loop,
        // and before anything it uses is freed.
        HWND window = AtomicRead(m_window);
        if (window) {
            PostMessageA(window, WM_QUIT, 0, 0);
        } else {
            PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        }
        if (WaitForSingleObject(m_thread, 200) != WAIT_OBJECT_0) {
            YatLogPrintf("socket close: worker %lu still running, waiting", static_cast<unsigned long>(m_threadId));
            WaitForSingleObject(m_thread, INFINITE);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
        m_threadId = 0;
    }
    AtomicWrite(m_window, HWND{});
    MarkPeersClosing();
    WaitInFlight("requests");
    if (m_socket != INVALID_SOCKET) {
        closesocket(m_socket);
    }
    m_socket = INVALID_SOCKET;
    m_socketValue = 0;
    SetSerial(0);
    AtomicWrite(m_receivedBytes, 0u);
    m_readNotifications = 0;
    m_greetingPending = false;
    m_ended = false;
    m_startReads = 0;
    // A request that comes in from now on finds no peer; the count is
    // left to the requests that hold it.
    RemoveAllPeers();
    // The events go last, because requests wait on their handles and have left by now.
    CloseHandleAndClear(m_writableEvent);
    CloseHandleAndClear(m_stopEvent);
    CloseHandleAndClear(m_readyEvent);
    m_notifyWindow = nullptr;
    m_notifyThread = 0;
}

// --- events ------------------------------------------------------------------

bool CYatSocket::PostSocketEvent(SocketEventHeader* header, MessageRecord* record)
{
    // On success the receiver owns both pointers and frees them; on false they remain with the
    // caller, which deletes them.
    WPARAM w = reinterpret_cast<WPARAM>(header);
    LPARAM l = reinterpret_cast<LPARAM>(record);
    // One receiver: the window when there is one, else the thread.
    if (m_notifyWindow) {
        return PostMessageA(m_notifyWindow, WM_SOCKET_NOTIFY, w, l) != 0;
    }
    if (m_notifyThread) {
        return PostThreadMessageA(m_notifyThread, WM_SOCKET_NOTIFY, w, l) != 0;
    }
    return false;
}

void CYatSocket::OnSocketError()
{
    if (m_notifyWindow || m_notifyThread) {
        PostConnectionEvent(SOCKET_EVENT_ERROR);
    }
}

void CYatSocket::OnSocketClose()
{
    if (m_notifyWindow || m_notifyThread) {
        PostConnectionEvent(SOCKET_EVENT_CLOSED);
    }
}

void* CYatSocket::CreatePeerEvent()
{
    // Manual reset, so a signal set before the waiter arrives is kept until TakeReply, a new
    // request or WaitPeerSignal resets it.
    return CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

void CYatSocket::DeletePeerEvent(void* event)
{
    if (event) {
        CloseHandle(static_cast<HANDLE>(event));
    }
}

void CYatSocket::SetPeerEvent(PeerInfo* peer)
{
    if (peer && peer->Event) {
        SetEvent(static_cast<HANDLE>(peer->Event));
    }
}

void CYatSocket::ResetPeerEvent(PeerInfo* peer)
{
    if (peer && peer->Event) {
        ResetEvent(static_cast<HANDLE>(peer->Event));
    }
}

int CYatSocket::WaitPeerSignal(int timeoutMs, const char* host, int port)
{
    CString key;
    PeerInfo* peer = FindPeer(host, port, key);
    if (!peer || !peer->Event) {
        return 0;
    }
    // The peer's event stands first here, so WAIT_OBJECT_0 means the greeting came; a stop, a
    // time-out and a failed wait all give 0. A negative time-out becomes 0, so -1 is a single look
    // and not INFINITE.
    HANDLE handles[2] = {static_cast<HANDLE>(peer->Event), m_stopEvent};
    DWORD r =
        WaitForMultipleObjects(m_stopEvent ? 2 : 1, handles, FALSE, timeoutMs < 0 ? 0 : static_cast<DWORD>(timeoutMs));
    if (r != WAIT_OBJECT_0) {
        return 0;
    }
    ResetPeerEvent(peer);
    return 1;
}

int CYatSocket::SignalPeer(PeerInfo* peer)
{
    if (m_greetingMode == 0) {
        return 0;
    }
    SetPeerEvent(peer);
    return 1;
}

// --- receiving ---------------------------------------------------------------

int CYatSocket::RecvBytes(SOCKET socket, void* buffer, int length, CString& senderHost, int& senderPort)
{
    // A TCP read names no sender, so the empty host and port 0 make PickPeer fall back to the
    // first peer, unless one was stored under that very key.
    senderHost = "";
    senderPort = 0;
    int n = recv(socket, static_cast<char*>(buffer), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int CYatSocket::ReceiveChunk()
{
    // The frames behind a bad frame come before anything read after them.
    if (PeerInfo* waiting = FindWaitingPeer()) {
        return HandleWaitingFrames(waiting) ? RECEIVE_TAKEN : RECEIVE_BAD_FRAME;
    }
    const int chunk = GetRecvChunkSize();
    m_chunk.resize(static_cast<size_t>(chunk > 0 ? chunk : 4096));
    CString host;
    int port = 0;
    int n = RecvBytes(m_socket, m_chunk.data(), static_cast<int>(m_chunk.size()), host, port);
    if (n < 0) {
        return WSAGetLastError() == WSAEWOULDBLOCK ? RECEIVE_EMPTY : RECEIVE_FAILED;
    }
    if (n == 0) {
        return RECEIVE_CLOSED;
    }
    // A plain read and write suffices, because while the worker runs it alone changes the count;
    // the atomics serve GetReceivedBytes on other threads. The sum wraps at 2^32.
    AtomicWrite(m_receivedBytes, AtomicRead(m_receivedBytes) + static_cast<unsigned>(n));
    PeerInfo* peer = PickPeer(host, port);
    if (!peer || FilterReceivedData(peer, m_chunk.data(), n)) {
        return RECEIVE_TAKEN;
    }
    if (m_greetingPending) {
        // The first read of the connection is the peer's greeting, dropped unread.
        m_greetingPending = false;
        SignalPeer(peer);
        return RECEIVE_TAKEN;
    }
    return ReceivePeerData(peer, m_chunk.data(), static_cast<unsigned>(n)) ? RECEIVE_TAKEN : RECEIVE_BAD_FRAME;
}

int CYatSocket::OnReceive()
{
    ++m_readNotifications;
    return ReceiveChunk();
}

int CYatSocket::OnSend()
{
    if (m_writableEvent) {
        SetEvent(m_writableEvent);
    }
    return 1;
}

// --- sending -----------------------------------------------------------------

int CYatSocket::SendBytes(SOCKET socket, const void* data, int length, const char* host, int port)
{
    int n = send(socket, static_cast<const char*>(data), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

// Sends from the front of the buffer and discards what was taken, so a partial send goes on where
// it stopped: of 1000 bytes with 600 accepted, the next call gets the remaining 400. The result is
// the number of bytes sent, and callers compare it with the full length to detect a failure.
int CYatSocket::SendAll(CByteBuffer& data, const char* host, int port)
{
    int total = 0;
    while (data.GetSize() > 0) {
        int n = SendBytes(m_socket, data.GetData(), static_cast<int>(data.GetSize()), host, port);
        if (n < 0) {
            if (WSAGetLastError() != WSAEWOULDBLOCK || !m_stopEvent || !m_writableEvent) {
                break;
            }
            HANDLE handles[2] = {m_stopEvent, m_writableEvent};
            // The stop event stands first and so wins when both are set. Waiting longer than one
            // second for room in the send buffer counts as a failure.
            if (WaitForMultipleObjects(2, handles, FALSE, 1000) != WAIT_OBJECT_0 + 1) {
                break;
            }
            continue;
        }
        total += n;
        data.Discard(static_cast<unsigned>(n));
    }
    return total;
}

// --- requests ----------------------------------------------------------------

int CYatSocket::Request(const SocketEventHeader* options, const MessageRecord* request, MessageRecord* reply,
                        int* timedOut, int timeoutMs, int cipherOverride, int zipOverride, int crc, const char* host,
                        int port)
{
    // Counted before the peer is looked up; the other way round, Close could free the peer between
    // the two steps.
    CInFlight inFlight(&m_inFlight);
    if (!options || !request) {
        return 0;
    }
    PeerInfo* peer = PickPeer(host, port);
    if (!peer || peer->IsClosing()) {
        return 0;
    }
    if (timedOut) {
        *timedOut = 0;
    }
    CByteBuffer packets;
    if (!EncodeRequest(*request, cipherOverride, zipOverride, packets)) {
        return 0;
    }
    int32_t id = 0;
    int needsReply = options->NeedsReply ? 1 : 0;
    if (!SendMessageFrames(packets, needsReply, crc, host, port, &id)) {
        return 0;
    }
    if (!needsReply) {
        return 1;
    }
    DWORD start = GetTickCount();
    DWORD limit = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0;
    HANDLE handles[2] = {m_stopEvent, static_cast<HANDLE>(peer->Event)};
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. With a
        // limit of 5000 and 1200 ms spent, 3800 remain, so wake-ups for older replies do not
        // extend the total.
        DWORD spent = GetTickCount() - start;
        DWORD left = spent >= limit ? 0 : limit - spent;
        // The stop event at index 0 leaves the loop just as a time-out does, so a Close during the
        // wait also reports timedOut as 1.
        if (WaitForMultipleObjects(2, handles, FALSE, left) != WAIT_OBJECT_0 + 1) {
            break;
        }
        // A late reply to an older request may have set the event; only
        // this request's own reply ends the wait.
        if (TakeReply(peer, id, reply)) {
            return 1;
        }
    }
    if (timedOut) {
        *timedOut = 1;
    }
    return 0;
}
