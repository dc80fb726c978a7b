// CProxyConnector against a scripted proxy on 127.0.0.1: the replies no
// real proxy sends (or only sends when misconfigured). After the exchange
// the same script plays the game server behind the tunnel.
#include "socket_env.h"

#include <string>

namespace {

const char kTarget[] = "127.0.0.1";
// 31118 is 0x798E, which appears in the requests below as the bytes 0x79, 0x8e, high byte first.
// Nothing needs to listen there, since the scripted proxy plays the target itself.
const int kTargetPort = 31118;

std::vector<uint8_t> V(std::initializer_list<int> bytes)
{
    std::vector<uint8_t> v;
    for (int b : bytes) {
        v.push_back(static_cast<uint8_t>(b));
    }
    return v;
}

// Returns exactly n bytes or, after a failure or 3 seconds without them, an empty vector, so a
// short request shows up as a mismatch. With n 0 the connection is not touched.
std::vector<uint8_t> Read(CServerConn& c, int n)
{
    std::vector<uint8_t> v(static_cast<size_t>(n));
    if (n && !c.RecvExact(v.data(), n, 3000)) {
        v.clear();
    }
    return v;
}

// Reads one byte at a time so that it stops right behind the blank line: whatever follows already
// belongs to the tunnel and must stay unread for PlayGameServer. A failed read or 8192 bytes also
// end it, and the text so far is returned.
std::string ReadHttpRequest(CServerConn& c)
{
    std::string text;
    char ch;
    while (text.size() < 8192 && c.RecvExact(&ch, 1, 3000)) {
        text += ch;
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0) {
            break;
        }
    }
    return text;
}

// SOCKS5 request to 127.0.0.1:31118 by address.
const std::vector<uint8_t> kSocks5Connect = V({5, 1, 0, 1, 127, 0, 0, 1, 0x79, 0x8e});

using ProxyFake = TunnelFixture;

TEST_F(ProxyFake, Socks5ReplyWithADomainNameIsReadWholeBeforeTheTunnelIsReady)
{
    std::vector<uint8_t> offer, request;
    CTestServer& proxy = Server();
    proxy.Run([&](CServerConn& c) {
        offer = Read(c, 3);
        c.Send(V({5, 0}));
        request = Read(c, 10);
        // Address type 3 is a name with a length byte in front, so this reply has 5 + 12 + 2 = 19
        // bytes instead of the 10 of an IPv4 reply.
        std::vector<uint8_t> reply = V({5, 0, 0, 3, 12});
        AppendTo(reply, Bytes("game.example"));
        AppendTo(reply, V({0x79, 0x8e}));
        // The first write ends where an IPv4 reply would. A client that assumed that size would
        // report the tunnel ready and take the other 9 bytes for game data.
        c.Send(std::vector<uint8_t>(reply.begin(), reply.begin() + 10));
        Sleep(100);
        c.Send(std::vector<uint8_t>(reply.begin() + 10, reply.end()));
        PlayGameServer(c);
    });
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS5, "127.0.0.1", proxy.Port(), nullptr,
                                            nullptr, 5),
              1);
    ExpectTunnel(connector);
    // The script's thread fills offer and request. They can be read here because the echo in
    // ExpectTunnel comes only after the script has stored both.
    EXPECT_EQ(offer, V({5, 1, 0}));
    EXPECT_EQ(request, kSocks5Connect);
}

TEST_F(ProxyFake, Socks5Refusals)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> methodReply;
        std::vector<uint8_t> connectReply;  // when the method is accepted
        int error;
    } cases[] = {
        {"no acceptable method", V({5, 0xFF}), {}, PROXY_ERR_SOCKS5_METHOD},
        {"version 4", V({4, 0}), {}, PROXY_ERR_SOCKS5_METHOD},
        {"password asked, none set", V({5, 2}), {}, PROXY_ERR_SOCKS5_NO_AUTH},
        {"GSSAPI", V({5, 1}), {}, PROXY_ERR_SOCKS5_OTHER},
        {"connection refused", V({5, 0}), V({5, 5, 0, 1, 0, 0, 0, 0, 0, 0}), PROXY_ERR_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestServer proxy;
        proxy.Run([&](CServerConn& conn) {
            Read(conn, 3);
            conn.Send(c.methodReply);
            // An empty connectReply means that the method reply is already the refusal, so no
            // connect request will come and none is read.
            if (!c.connectReply.empty()) {
                Read(conn, 10);
                conn.Send(c.connectReply);
            }
            // The proxy keeps the connection open after refusing, so the client has to give up
            // because of the reply and not because the peer went away.
            conn.WaitClosed(5000);
        });
        CProxyConnector connector;
        DWORD start = GetTickCount();
        EXPECT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS5, "127.0.0.1", proxy.Port(), nullptr,
                                                nullptr, 5),
                  0);
        // Two seconds lie well below the connector's time-out of 5, so simply waiting it out would
        // fail here.
        EXPECT_LT(GetTickCount() - start, 2000u) << "a refusal ends the wait at once";
        EXPECT_EQ(connector.GetProxyError(), c.error);
        EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
    }
}

TEST_F(ProxyFake, EmptyCredentialsStillCount)
{
    std::vector<uint8_t> offer, auth;
    CTestServer& proxy = Server();
    proxy.Run([&](CServerConn& c) {
        offer = Read(c, 4);
        c.Send(V({5, 2}));
        auth = Read(c, 3);
        c.Send(V({1, 0}));
        Read(c, 10);
        c.Send(V({5, 0, 0, 1, 127, 0, 0, 1, 0x79, 0x8e}));
        PlayGameServer(c);
    });
    CProxyConnector connector;
    // Empty strings differ from the null pointers used elsewhere: they count as an account, so
    // authentication is offered and carried out.
    ASSERT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS5, "127.0.0.1", proxy.Port(), "", "", 5),
              1);
    ExpectTunnel(connector);
    // Version 5 and two methods: 2, user name and password, then 0, no authentication. With null
    // credentials only method 0 is offered.
    EXPECT_EQ(offer, V({5, 2, 2, 0}));
    // Version 1 of the password exchange, followed by a user name and a password of length zero.
    EXPECT_EQ(auth, V({1, 0, 0}));

    std::string request;
    CTestServer& http = Server();
    http.Run([&](CServerConn& c) {
        request = ReadHttpRequest(c);
        c.Send(Bytes("HTTP/1.1 200 OK\r\n\r\n"));
        c.WaitClosed(5000);
    });
    CProxyConnector web;
    ASSERT_EQ(web.ConnectThroughProxy(kTarget, kTargetPort, PROXY_HTTP, "127.0.0.1", http.Port(), "", "", 5), 1);
    // "Og==" is the Base64 form of a lone colon, which is what joining an empty user and an empty
    // password gives.
    EXPECT_NE(request.find("\r\nProxy-Authorization: Basic Og==\r\n"), std::string::npos) << request;
}

TEST_F(ProxyFake, Socks4ByAddressAndItsRefusal)
{
    std::vector<uint8_t> request;
    CTestServer& proxy = Server();
    proxy.Run([&](CServerConn& c) {
        request = Read(c, 9);
        // In a SOCKS4 reply the second byte is the result: 0x5a, or 90, grants the request, and
        // the 91 used further down refuses it.
        c.Send(V({0, 0x5a, 0, 0, 0, 0, 0, 0}));
        PlayGameServer(c);
    });
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS4, "127.0.0.1", proxy.Port(), nullptr,
                                            nullptr, 5),
              1);
    ExpectTunnel(connector);
    // Version 4, command 1 for connect, the port, the four address bytes and a zero that ends an
    // empty user id, 9 bytes in all.
    EXPECT_EQ(request, V({4, 1, 0x79, 0x8e, 127, 0, 0, 1, 0}));

    CTestServer& refusing = Server();
    refusing.Run([&](CServerConn& c) {
        Read(c, 9);
        c.Send(V({0, 91, 0, 0, 0, 0, 0, 0}));
        c.WaitClosed(5000);
    });
    CProxyConnector refused;
    EXPECT_EQ(refused.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS4, "127.0.0.1", refusing.Port(), nullptr,
                                          nullptr, 5),
              0);
    EXPECT_EQ(refused.GetProxyError(), PROXY_ERR_FAILED);
}

TEST_F(ProxyFake, NamesTheLocalResolverCannotFind)
{
    // SOCKS4 fails at once; SOCKS4A hands the name to the proxy.
    CProxyConnector socks4;
    DWORD start = GetTickCount();
    // The name has to fail in the local lookup, since a SOCKS4 request has room for an address
    // only. The .invalid domain is reserved and does not resolve.
    EXPECT_EQ(socks4.ConnectThroughProxy("yat-target.invalid", kTargetPort, PROXY_SOCKS4, "127.0.0.1", 9, nullptr,
                                         nullptr, 5),
              0);
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_EQ(socks4.GetProxyError(), PROXY_ERR_SOCKS4_RESOLVE);

    std::vector<uint8_t> request;
    CTestServer& proxy = Server();
    proxy.Run([&](CServerConn& c) {
        // 9 bytes of request with an empty user id, the 18 characters of the name and its closing
        // zero make 28.
        request = Read(c, 10 + 18);
        c.Send(V({0, 0x5a, 0, 0, 0, 0, 0, 0}));
        PlayGameServer(c);
    });
    CProxyConnector socks4a;
    ASSERT_EQ(socks4a.ConnectThroughProxy("yat-target.invalid", kTargetPort, PROXY_SOCKS4A, "127.0.0.1", proxy.Port(),
                                          nullptr, nullptr, 5),
              1);
    ExpectTunnel(socks4a);
    std::vector<uint8_t> expect = V({4, 1, 0x79, 0x8e, 0, 0, 0, 1, 0});
    AppendTo(expect, Bytes("yat-target.invalid"));
    expect.push_back(0);
    EXPECT_EQ(request, expect);
}

TEST_F(ProxyFake, HostNameOverTheLimitIsRefusedBeforeAnythingIsSent)
{
    CTestServer& proxy = Server();
    proxy.Run([&](CServerConn& c) { c.WaitClosed(1000); }, 500);
    // 300 characters would not fit the single length byte of a SOCKS5 name either, which ends at
    // 255.
    std::string name(300, 'a');
    CProxyConnector connector;
    EXPECT_EQ(connector.ConnectThroughProxy(name.c_str(), kTargetPort, PROXY_SOCKS5, "127.0.0.1", proxy.Port(), nullptr,
                                            nullptr, 5),
              0);
    // Waits for the script to finish before asking, so that a connection still on its way is not
    // overlooked.
    proxy.Join();
    EXPECT_FALSE(proxy.Accepted());
}

TEST_F(ProxyFake, HttpConnectWithLongCredentials)
{
    std::string request;
    CTestServer& proxy = Server();
    proxy.Run([&](CServerConn& c) {
        request = ReadHttpRequest(c);
        c.Send(Bytes("HTTP/1.0 200 Connection established\r\nProxy-agent: fake\r\n\r\n"));
        PlayGameServer(c);
    });
    // 31 + 1 + 31 characters make 63 bytes, which Base64 turns into 84 characters without padding.
    // An encoder that breaks lines after 76, as MIME does, would damage the header.
    std::string user(31, 'u'), password(31, 'p');
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_HTTP, "127.0.0.1", proxy.Port(), user.c_str(),
                                            password.c_str(), 5),
              1);
    ExpectTunnel(connector);
    const std::string token = "dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dTpwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw";
    // The same credentials go out under both header names, and the whole request is compared, so
    // the order of the headers counts too.
    EXPECT_EQ(request, "CONNECT 127.0.0.1:31118 HTTP/1.1\r\nHost: 127.0.0.1:31118\r\nAuthorization: Basic " + token +
                           "\r\nProxy-Authorization: Basic " + token + "\r\n\r\n");
}

TEST_F(ProxyFake, HttpAnswersThatFail)
{
    // Three ways to fail: a proper status other than 200, a finished header that is not HTTP, and
    // a header of more than 9000 bytes without its blank line, where the client has to stop by
    // itself.
    struct Case {
        const char* name;
        std::string answer;
    } cases[] = {
        {"407", "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n"},
        {"never ends", "HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestServer proxy;
        proxy.Run([&](CServerConn& conn) {
            ReadHttpRequest(conn);
            conn.Send(Bytes(c.answer.c_str()));
            // Stays connected for as long as the client's own time-out, so the proxy closing
            // cannot be what ends the wait.
            conn.WaitClosed(60000);
        });
        // A long time-out: the wait must end with the failed answer, well
        // before it, however loaded the machine is.
        CProxyConnector connector;
        DWORD start = GetTickCount();
        EXPECT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_HTTP, "127.0.0.1", proxy.Port(), nullptr,
                                                nullptr, 60),
                  0);
        EXPECT_LT(GetTickCount() - start, 20000u);
        EXPECT_EQ(connector.GetProxyError(), PROXY_ERR_FAILED);
    }
}

TEST_F(ProxyFake, DirectConnectionIsReadyWhenConnected)
{
    CTestServer& server = Server();
    server.Run(PlayGameServer);
    CProxyConnector connector;
    DWORD start = GetTickCount();
    // Without a proxy the target is the scripted server's own port, and the proxy host and port
    // are passed as null and 0.
    ASSERT_EQ(connector.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_NONE, nullptr, 0, nullptr, nullptr, 5),
              1);
    EXPECT_LT(GetTickCount() - start, 2000u);
    ExpectTunnel(connector);
}

TEST_F(ProxyFake, SilentProxyTimesOutAndAQuitIsPassedOn)
{
    CTestServer& silent = Server();
    silent.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    CProxyConnector connector;
    DWORD start = GetTickCount();
    EXPECT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS5, "127.0.0.1", silent.Port(), nullptr,
                                            nullptr, 1),
              0);
    // Slightly less than the one-second time-out, because GetTickCount advances in steps of 10 to
    // 16 ms.
    EXPECT_GE(GetTickCount() - start, 900u);
    EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);

    CTestServer& again = Server();
    again.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    // Puts WM_QUIT into this thread's queue before connecting. The wait has to notice it, give up
    // early although the proxy stays silent, and leave the message for the caller's own loop.
    PostQuitMessage(3);
    start = GetTickCount();
    EXPECT_EQ(connector.ConnectThroughProxy(kTarget, kTargetPort, PROXY_SOCKS5, "127.0.0.1", again.Port(), nullptr,
                                            nullptr, 5),
              0);
    EXPECT_LT(GetTickCount() - start, 1000u);
    MSG msg;
    // Also takes the message out of the queue, so that later tests on this thread do not meet it.
    // The exit code must still be the 3 that was posted.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the thread's loop still sees WM_QUIT";
    EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
