// CProxySocket: an asynchronous socket that reaches its target directly or
// through a SOCKS4, SOCKS4A, SOCKS5 or HTTP CONNECT proxy, running the
// proxy's exchange (CProxyHandshake) inside its own notifications; when the
// tunnel is up it calls OnSend(0). CProxyConnector adds the blocking
// ConnectThroughProxy, which pumps the thread's messages meanwhile.
// Windows only.
#pragma once

#include "mfc/asyncsocket.h"
#include "yat_proxy.h"

class CProxySocket : public CAsyncSocket {
public:
    CProxySocket();
    ~CProxySocket() override;

    void ConfigureProxy(int type);
    void ConfigureProxy(int type, const char* proxyHost, int proxyPort);
    void ConfigureProxy(int type, const char* proxyHost, int proxyPort, const char* user, const char* password);

    void Close() override;
    // While an exchange is under way: -1 with WSAEWOULDBLOCK.
    int Receive(void* buffer, int length, int flags = 0) override;
    int Send(const void* buffer, int length, int flags = 0) override;

    virtual int ConnectAddr(const SOCKADDR* address, int length);
    virtual int ConnectHost(const char* host, int port);
    virtual int AcceptConnection(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* length = nullptr);
    virtual int ListenViaProxy(const SOCKADDR* address, int length);
    virtual int StartListen(int backlog = 5);

    // The reason of the last failure (PROXY_ERR_*).
    int GetProxyError() const { return m_handshake.GetLastError(); }
    int GetProxyType() const { return m_handshake.GetType(); }
    const CString& GetTargetHost() const { return m_targetHost; }

protected:
    void OnReceive(int errorCode) override;
    void OnConnect(int errorCode) override;
    virtual void OnProxyFailed(int operation) {}
    virtual void OnProxyBound(const uint8_t* address, int addressLength, int port) {}

    // Closes and reports the failure of the exchange.
    void FailExchange(int error);
    // Sends all of data at once; false otherwise.
    bool SendWhole(const CByteBuffer& data);
    // Starts the exchange for the target and the connection to the proxy.
    int StartExchange(const char* host, uint32_t address, int port, int operation);

    CProxyHandshake m_handshake;
    CString m_targetHost;
};

class CProxyConnector : public CProxySocket {
public:
    CProxyConnector();
    ~CProxyConnector() override;

    // 1 when the tunnel to host:port is up within timeoutSeconds (each new
    // message restarts the wait), else 0 with the socket closed. A WM_QUIT
    // taken meanwhile is posted again for the thread's own loop.
    int ConnectThroughProxy(const char* host, int port, int proxyType, const char* proxyHost, int proxyPort,
                            const char* user, const char* password, int timeoutSeconds);
    int GetSendCount() const { return m_sendCount; }

protected:
    void OnSend(int errorCode) override;
    void OnConnect(int errorCode) override;
    void OnProxyFailed(int operation) override;
    void OnProxyBound(const uint8_t* address, int addressLength, int port) override {}

private:
    HANDLE m_event;
    int m_sendCount = 0;
    bool m_ready = false;
    bool m_failed = false;
};
