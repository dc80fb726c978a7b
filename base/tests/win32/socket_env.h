// What every Windows socket test needs: Windows Sockets started, the socket
// window class registered and a message queue on the test thread.
#pragma once

#include "test_server.h"
#include "yat_proxy_socket.h"

#include <gtest/gtest.h>

#include <list>

class CSocketEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        RegisterSocketWindowClass();
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    void TearDown() override
    {
        UnregisterSocketWindowClass();
        WSACleanup();
    }
};

// A socket with the settings of the game connection and the test thread as
// its notify thread.
class SocketFixture : public ::testing::Test {
protected:
    SocketFixture() : sock(nullptr, 0, 0, 0, 1, YAT_MAX_PACKET) { sock.SetCodec(TestKey(), 128, CODEC_AES, 0); }
    void TearDown() override
    {
        sock.Close();
        servers.clear();  // their scripts see the close and end
        DrainNotices(0);
    }
    // A scripted server that lives until the socket was closed.
    CTestServer& Server()
    {
        servers.emplace_back();
        return servers.back();
    }
    int ConnectTo(int port, int greetingMode = 0, int greetingWaitMs = 0)
    {
        std::vector<uint8_t> greeting = GreetingBytes("kobu 12.0");
        return sock.Connect("127.0.0.1", port, 5, nullptr, GetCurrentThreadId(), greetingMode, greeting.data(),
                            static_cast<int>(greeting.size()), greetingWaitMs);
    }
    // One request; the reply's body goes to *body.
    int Ask(int32_t type, const std::vector<uint8_t>& body, int timeoutMs, int* timedOut, int32_t* code = nullptr,
            std::vector<uint8_t>* replyBody = nullptr, int needsReply = 1)
    {
        SocketEventHeader options;
        memset(&options, 0, sizeof options);
        options.NeedsReply = needsReply;
        MessageRecord request = MakeRecord(type, body);
        MessageRecord reply;
        memset(&reply, 0, sizeof reply);
        int r = sock.Request(&options, &request, &reply, timedOut, timeoutMs, 0, 0, 1);
        if (code) {
            *code = reply.Header.Type;
        }
        if (replyBody) {
            replyBody->clear();
            if (reply.BodyLength > 0) {
                replyBody->assign(reply.Body, reply.Body + reply.BodyLength);
            }
        }
        FreeMessageRecord(&reply);
        return r;
    }

    CYatSocket sock;
    std::list<CTestServer> servers;
};

// The game server behind the tunnel: greeting, one request, its echo.
inline void PlayGameServer(CServerConn& c)
{
    if (!c.ReadGreeting()) {
        return;
    }
    ReceivedMessage m;
    if (c.ReadMessage(m)) {
        c.SendReply(m.header.MessageId, 10, m.body);
    }
    c.WaitClosed(5000);
}

// A socket that takes over a proxy connector's tunnel.
class TunnelFixture : public SocketFixture {
protected:
    // Hands the connector's socket to the game socket and asks once.
    void ExpectTunnel(CProxyConnector& connector)
    {
        SOCKET s = connector.Detach();
        ASSERT_NE(s, INVALID_SOCKET);
        std::vector<uint8_t> g = GreetingBytes("kobu 12.0");
        ASSERT_EQ(
            sock.Attach(s, nullptr, GetCurrentThreadId(), 0, g.data(), static_cast<int>(g.size()), 0, nullptr, 0, 5),
            1);
        int timedOut = -1;
        std::vector<uint8_t> reply;
        std::vector<uint8_t> body = {0x31, 0x41, 0x59};
        EXPECT_EQ(Ask(201001, body, 5000, &timedOut, nullptr, &reply), 1);
        EXPECT_EQ(reply, body);
    }
};
