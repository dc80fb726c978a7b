// CYatSocket: the game-server TCP connection. Connects with a time-out (or
// takes over a connected socket), writes the greeting, and runs a worker
// thread whose hidden "Yat Socket Window" receives the socket's select
// notifications: it reads the stream, puts messages together and posts
// each notification or connection event as WM_SOCKET_NOTIFY to its one
// receiver (the notify window when set, else the notify thread), which owns
// and frees it. Request sends a message and, when it needs a reply, blocks
// until the reply, a Close or its time-out. Windows only.
#pragma once

#include "mfc/winsys.h"

#include "yat_messages.h"
#include "yat_socket_core.h"

#include <vector>


extern const char YAT_SOCKET_WINDOW_CLASS[];  // "Yat Socket Window"

// Registers the hidden window's class (1 also when it is there already).
int RegisterSocketWindowClass();
void UnregisterSocketWindowClass();
// IPv4 address of host (dotted or a name; "" is the any-address) and port.
// 0 with WSAEINVAL when the name cannot be resolved or the host is longer
// than 127 characters.
int ResolveAddress(const char* host, int port, sockaddr_in* address);

// What one bounded step of reading came to (CYatSocket::OnReceive).
enum {
    RECEIVE_EMPTY = 0,      // nothing was waiting in the socket
    RECEIVE_TAKEN = 1,      // bytes were read or frames handled; more may follow
    RECEIVE_BAD_FRAME = 2,  // a bad frame, dropped; the bytes behind it wait
    RECEIVE_CLOSED = 3,     // everything was read and the peer closed its end
    RECEIVE_FAILED = 4,     // the read failed: the connection is lost
};
// Seconds the socket has been connected, 0xFFFFFFFF while not connected,
// -1 for no handle or when the option cannot be read.
int GetConnectTime(SOCKET socket);
// 1 while the socket holds an established TCP connection.
int IsSocketConnected(SOCKET socket);

class CYatSocket : public CYatSocketCore {
public:
    CYatSocket(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags, int crcOnSend, int maxPacket);
    ~CYatSocket() override;

    virtual int Connect(const char* host, int port, int timeoutSeconds, HWND notifyWindow, DWORD notifyThread,
                        int greetingMode, const void* greeting, int greetingLength, int greetingWaitMs);
    virtual void Close();
    virtual int Attach(SOCKET socket, HWND notifyWindow, DWORD notifyThread, int greetingMode, const void* greeting,
                       int greetingLength, int greetingWaitMs, const char* host, int port, int timeoutSeconds);
    // Sends request; with options->NeedsReply 1 waits up to timeoutMs for the
    // reply and moves it into *reply (the caller frees its body). 0 on
    // failure; *timedOut is 1 when the wait ended without the reply.
    virtual int Request(const SocketEventHeader* options, const MessageRecord* request, MessageRecord* reply,
                        int* timedOut, int timeoutMs, int cipherOverride, int zipOverride, int crc,
                        const char* host = nullptr, int port = 0);
    virtual SOCKET GetSocket() { return m_socket; }
    int IsAlive() override;
    virtual int Start(SOCKET socket, HWND notifyWindow, DWORD notifyThread, int greetingMode, const void* greeting,
                      int greetingLength, int greetingWaitMs, const char* host, int port, int timeoutSeconds,
                      int skipConnect);
    virtual SOCKET CreateSocket();
    virtual int ConnectSocket(const char* host, int port, int timeoutSeconds, int skip);
    virtual int Bind(const char* host, int port);
    virtual HWND CreateNotifyWindow();
    virtual int WaitThreadReady(DWORD threadId);
    virtual void Run();
    // Post SOCKET_EVENT_ERROR / SOCKET_EVENT_CLOSED.
    virtual void OnSocketError();
    virtual void OnSocketClose();
    // One read notification: one bounded step of reading (ReceiveChunk);
    // its RECEIVE_* result.
    virtual int OnReceive();
    virtual int OnSend();
    virtual int RecvBytes(SOCKET socket, void* buffer, int length, CString& senderHost, int& senderPort);
    virtual int SendBytes(SOCKET socket, const void* data, int length, const char* host, int port);
    // The frames still waiting behind a bad frame, else one read of
    // GetRecvChunkSize() bytes and its frames: never more, so that the
    // worker is back at its message loop while the peer still sends (the
    // socket posts the next read notification while bytes remain).
    virtual int ReceiveChunk();
    int SendAll(CByteBuffer& data, const char* host, int port) override;
    virtual int GetRecvChunkSize() { return 4096; }
    virtual int FilterReceivedData(PeerInfo* peer, const uint8_t* data, int length) { return 0; }
    virtual int WaitPeerSignal(int timeoutMs, const char* host, int port);
    virtual int SignalPeer(PeerInfo* peer);

    void RemoveAllPeers() override;
    DWORD GetWorkerThreadId() const { return m_threadId; }
    unsigned GetReceivedBytes() const { return AtomicRead(m_receivedBytes); }

protected:
    bool PostSocketEvent(SocketEventHeader* header, MessageRecord* record) override;
    void* CreatePeerEvent() override;
    void DeletePeerEvent(void* event) override;
    void SetPeerEvent(PeerInfo* peer) override;
    void ResetPeerEvent(PeerInfo* peer) override;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void WaitInFlight(const char* stage);
    bool IsStopping() const;
    // The worker's handling of one select notification.
    void OnSelect(HWND window, int event, int error);
    void OnReadNotification(HWND window);
    void OnCloseNotification(HWND window);
    // A bad frame's SOCKET_EVENT_ERROR; after a length word that put the
    // stream out of step it is the connection's last event.
    void ReportBadFrame();
    // The one event that ends the connection (SOCKET_EVENT_*).
    void ReportEnd(int type);
    // The end after the last byte was read: closed, or lost when the
    // connection has no peer any more.
    void ReportClose();
    // Posts a select notification of this event to the worker's own window.
    bool PostSelf(HWND window, int event);
    PeerInfo* FindWaitingPeer();
    bool IsAnyPeerOutOfStep();

    SOCKET m_socket = INVALID_SOCKET;
    int m_greetingMode = 0;
    HWND m_notifyWindow = nullptr;
    DWORD m_notifyThread = 0;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_writableEvent = nullptr;
    HWND volatile m_window = nullptr;
    HANDLE m_readyEvent = nullptr;
    volatile unsigned m_receivedBytes = 0;
    unsigned m_readNotifications = 0;
    // Worker thread only while it runs: the bytes of one read, whether the
    // next data is the peer's greeting (mode 1), whether the connection's
    // last event was posted (nothing is read or reported then), and the
    // reads left that the worker makes of its own after the select.
    std::vector<uint8_t> m_chunk;
    bool m_greetingPending = false;
    bool m_ended = false;
    int m_startReads = 0;
};
