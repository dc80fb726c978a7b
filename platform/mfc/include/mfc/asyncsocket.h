// CAsyncSocket: a Windows Sockets handle whose select notifications arrive
// as virtual calls on the thread that created (or attached) it. Each thread
// has one hidden notification window; WSAAsyncSelect points the socket at
// it, and its window procedure turns the notification into OnReceive,
// OnSend, OnConnect, OnAccept, OnOutOfBandData or OnClose. The thread must
// pump messages for the notifications to arrive. Windows only.
#pragma once

#include "mfc/winsys.h"

// Initialises Windows Sockets 1.1 or later for the process; TRUE on success.
BOOL AfxSocketInit();

// The longest host name or dotted address AfxResolveAddress takes.
constexpr int AFX_MAX_HOST_LENGTH = 127;

// The one IPv4 resolver of the program: family IPv4, the port in network
// order; a dotted address as it is, else the first address of the name;
// null or "" is the any-address. FALSE with WSAEINVAL for a host longer
// than AFX_MAX_HOST_LENGTH (nothing is looked up) or a name that cannot be
// resolved.
BOOL AfxResolveAddress(const char* host, UINT port, sockaddr_in* address);

// Registers a class for hidden windows: style 0, this module, the arrow
// cursor, the window colour as background, no icon and no menu. TRUE when
// the class is there afterwards (also when it was registered before).
BOOL AfxRegisterHiddenWindowClass(const char* className, WNDPROC windowProc);

class CAsyncSocket {
public:
    enum {
        AllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
    };

    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // A new socket bound to the local port (0: any) and address (null: any),
    // reporting the given events to this thread.
    BOOL Create(UINT socketPort = 0, int socketType = SOCK_STREAM, long events = AllEvents,
                const char* socketAddress = nullptr);
    BOOL Attach(SOCKET socket, long events = AllEvents);
    // Gives the handle up without closing it; no more notifications reach this object.
    SOCKET Detach();
    BOOL AsyncSelect(long events = AllEvents);

    // FALSE with WSAEWOULDBLOCK while a non-blocking connect is in progress.
    BOOL Connect(const char* hostAddress, UINT hostPort);
    BOOL Connect(const SOCKADDR* address, int addressLength);
    BOOL Bind(UINT socketPort, const char* socketAddress = nullptr);
    BOOL Listen(int backlog = 5);
    virtual BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* addressLength = nullptr);
    virtual int Receive(void* buffer, int length, int flags = 0);
    virtual int Send(const void* buffer, int length, int flags = 0);
    virtual void Close();
    BOOL GetPeerName(SOCKADDR* address, int* addressLength);
    BOOL GetSockName(SOCKADDR* address, int* addressLength);

    static int GetLastError() { return WSAGetLastError(); }
    static void SetLastError(int error) { WSASetLastError(error); }
    // The object this thread has for the handle, or null.
    static CAsyncSocket* FromHandle(SOCKET socket);

    operator SOCKET() const { return m_hSocket; }

    SOCKET m_hSocket = INVALID_SOCKET;

protected:
    virtual void OnReceive(int errorCode) {}
    virtual void OnSend(int errorCode) {}
    virtual void OnOutOfBandData(int errorCode) {}
    virtual void OnAccept(int errorCode) {}
    virtual void OnConnect(int errorCode) {}
    virtual void OnClose(int errorCode) {}

private:
    friend struct CAsyncSocketDispatch;
    void Register();
    void Unregister();
};
