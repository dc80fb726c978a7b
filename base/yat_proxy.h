// The proxy exchanges of the proxy socket without any socket: request
// builders and reply parsers for SOCKS4, SOCKS4A, SOCKS5 (RFC 1928, user
// name and password per RFC 1929) and HTTP CONNECT with Basic
// authentication. The socket sends what the exchange gives it and feeds it
// what it receives; Wanted() says how many bytes the exchange can take, so
// nothing behind a reply is taken from the tunnel.
#pragma once

#include "bytebuffer.h"
#include "mfc/cstring.h"

#include <cstdint>

enum {
    PROXY_NONE = 0,
    PROXY_SOCKS4 = 1,
    PROXY_SOCKS4A = 2,
    PROXY_SOCKS5 = 3,
    PROXY_HTTP = 4,
};

enum {
    PROXY_OP_NONE = 0,
    PROXY_OP_CONNECT = 1,
    PROXY_OP_LISTEN = 2,
};

// Last error codes.
enum {
    PROXY_ERR_NONE = 0,
    PROXY_ERR_START = 1,           // the connection to the proxy could not be started
    PROXY_ERR_FAILED = 2,          // refused, malformed reply, send or receive failed
    PROXY_ERR_SOCKS5_METHOD = 3,   // method reply not version 5, or no acceptable method
    PROXY_ERR_SOCKS5_OTHER = 4,    // a method other than 0 and 2
    PROXY_ERR_SOCKS5_AUTH = 5,     // user name and password refused
    PROXY_ERR_SOCKS5_NO_AUTH = 6,  // user name and password asked for, none set
    PROXY_ERR_SOCKS4_RESOLVE = 7,  // SOCKS4 target name not resolved locally
};

// Results of Feed.
enum {
    PROXY_FAIL = -1,     // GetLastError() says why; close the socket
    PROXY_WAIT = 0,      // everything given was taken; receive more
    PROXY_SEND = 1,      // send the bytes in out, then go on receiving
    PROXY_READY = 2,     // the tunnel is up (exchange ended)
    PROXY_BOUND = 3,     // BIND: the proxy listens at GetBound*(); go on receiving
    PROXY_ACCEPTED = 4,  // BIND: the peer has connected (exchange ended)
    PROXY_IDLE = 5,      // no exchange under way; the bytes belong to the owner
};

constexpr int PROXY_MAX_HOST = 255;
constexpr int PROXY_MAX_CREDENTIAL = 255;  // user name, password: one length byte each
constexpr int PROXY_MAX_HTTP_ANSWER = 8192;

class CProxyHandshake {
public:
    CProxyHandshake();
    ~CProxyHandshake();

    // Proxy settings: the type only; type and proxy (clears the credentials
    // flag); type, proxy and credentials (sets it, even for an empty user).
    void Configure(int type);
    void Configure(int type, const char* proxyHost, int proxyPort);
    void Configure(int type, const char* proxyHost, int proxyPort, const char* user, const char* password);

    // The target of the next exchange: a host name (may be empty when the
    // address is known), an IPv4 address in host byte order (0: the proxy
    // resolves the name), a port and the operation. Refuses, with last error
    // 1 and before anything is sent, a name over 255 bytes or with blanks or
    // control characters, a name-less target without address, or a bad port.
    int Start(const char* host, uint32_t address, int port, int operation);
    // The first request (step 0 -> 1); 0 with the last error set when it
    // cannot be made (the caller closes and reports the failure).
    int BuildFirstRequest(CByteBuffer& out);
    // Takes at most `length` bytes, never more than the replies need; sets
    // *consumed. out receives the next request when the result is PROXY_SEND.
    int Feed(const uint8_t* data, int length, int* consumed, CByteBuffer& out);
    // Bytes the exchange can take now (0 when it expects nothing).
    int Wanted() const;
    // Forgets the exchange (reply state, step and operation).
    void Reset();

    int GetLastError() const { return m_lastError; }
    void SetLastError(int error) { m_lastError = error; }
    int GetStep() const { return m_step; }
    int GetOperation() const { return m_operation; }
    int GetType() const { return m_type; }
    const CString& GetProxyHost() const { return m_proxyHost; }
    int GetProxyPort() const { return m_proxyPort; }
    bool UsesCredentials() const { return m_useCredentials; }
    // BIND results: the address bytes and port of the reply.
    const uint8_t* GetBoundAddress() const { return m_bound; }
    int GetBoundAddressLength() const { return m_boundLength; }
    int GetBoundPort() const { return m_boundPort; }

private:
    int Fail(int error);
    void ClearReply(int expected);
    void EndExchange();
    int OnReplyComplete(CByteBuffer& out);
    int FeedHttp(uint8_t c);
    int BuildSocks4(CByteBuffer& out);
    int BuildSocks5Connect(CByteBuffer& out);
    int BuildSocks5Auth(CByteBuffer& out);
    int BuildHttp(CByteBuffer& out);
    int Socks5ReplyLength() const;
    void TakeBound(const uint8_t* addr, int addrLength, const uint8_t* port);

    int m_type = PROXY_NONE;
    CString m_proxyHost;
    int m_proxyPort = 0;
    CString m_user;
    CString m_password;
    bool m_useCredentials = false;

    CString m_targetHost;
    uint32_t m_targetAddress = 0;
    int m_targetPort = 0;
    int m_step = 0;
    int m_operation = PROXY_OP_NONE;
    int m_lastError = PROXY_ERR_NONE;

    uint8_t m_reply[8 + PROXY_MAX_HOST];
    int m_expected = 0;
    int m_received = 0;
    CString m_http;
    bool m_statusLineOk = false;

    uint8_t m_bound[PROXY_MAX_HOST];
    int m_boundLength = 0;
    int m_boundPort = 0;
};
