// CGameConnection end to end against the stand-in game server on 127.0.0.1
// (started by run_conn_tests.sh, which names the ports and the key in the
// environment) and through real proxies: the key from settings, the connect
// with the greeting, the version check passed and refused, the request
// contract, the framework's requests as the server reads them, a time-out,
// and socket events through the communication thread to a UI window.
#include "conn_test_env.h"
#include "test_scratch.h"
#include "test_skip.h"
#include "yat_wincapture.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CConnTestEnvironment);

#define REQUIRE_PORT(var, name)                                                                                        \
    int var = EnvPort(name);                                                                                           \
    if (var <= 0) {                                                                                                    \
        YAT_SKIP_OR_FAIL(name << " is not set: run through run_conn_tests.sh with the host's kobu_server");            \
    }

// An INI file in this test's scratch folder.
std::string WriteIni(const char* folder, const char* name, const std::string& text)
{
    std::string path = ScratchFolder(folder) + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

class ConnectionTest : public ::testing::Test {
protected:
    // A connection of host with the key of the servers' settings, its
    // events to a communication thread that relays them to relay.
    std::unique_ptr<CGameConnection> NewConnection(CTestHost& host, CRelayWindow* relay = nullptr)
    {
        std::unique_ptr<CGameConnection> connection(new CGameConnection(nullptr, 0, 0, 0, &host));
        std::string ini = WriteIni("app", "kobu.ini", "[SERVER]\r\nKey=" + EnvText("YAT_SERVER_KEY") + "\r\n");
        EXPECT_TRUE(connection->SetupCodec(SystemProfile(), ini.c_str()));
        if (relay) {
            CGameCommThread* thread = StartCommThread();
            if (thread) {
                thread->PostSetTarget(relay->m_hWnd);
                connection->SetNotifyThread(thread->m_nThreadID);
            }
        }
        return connection;
    }
    CGameCommThread* StartCommThread()
    {
        CGameCommThread* thread = CGameCommThread::Start("");
        EXPECT_NE(thread, nullptr);
        if (thread) {
            m_threads.push_back(thread);
        }
        return thread;
    }
    BOOL Connect(CGameConnection& connection, int port)
    {
        int proxyFailed = 0;
        BOOL ok = connection.ConnectServer("", "127.0.0.1", port, proxyFailed);
        EXPECT_EQ(proxyFailed, 0);
        return ok;
    }
    void TearDown() override
    {
        for (CGameCommThread*& thread : m_threads) {
            EXPECT_TRUE(CGameCommThread::Stop(thread));
        }
    }
    std::vector<CGameCommThread*> m_threads;
};

TEST_F(ConnectionTest, ClosedConnectionAnswersDisconnectedWithoutSending)
{
    CTestHost host(1001, 0);
    CGameConnection connection(nullptr, 0, 0, 0, &host);
    CString text = "before";
    int length = 4;
    int code = 7;
    uint8_t* reply = reinterpret_cast<uint8_t*>(&length);
    const uint8_t body[4] = {1, 2, 3, 4};
    EXPECT_FALSE(connection.SendRequest(text, REQ_CHECK_VERSION, length, body, code, reply, TRUE));
    EXPECT_EQ(code, RC_DISCONNECTED);
    EXPECT_STREQ(text, "与服务器连接已经断开。");
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(connection.GetReceivedBytes(), 0u);
    // The framework's requests say the same through their results.
    EXPECT_FALSE(connection.SendHeartbeat());
    EXPECT_FALSE(connection.QueryGameRunning());
    CString versionText;
    int major = 0;
    int minor = 0;
    EXPECT_FALSE(connection.CheckVersion(versionText, major, minor));
    EXPECT_STREQ(versionText, "服务器繁忙，请稍候再试。");
}

TEST_F(ConnectionTest, KeyAndProxySettings)
{
    CTestHost host(1002, 0);
    CGameConnection connection(nullptr, 0, 0, 0, &host);
    std::string noKey = WriteIni("nokey", "kobu.ini", "[SERVER]\r\nKey=0011\r\n");
    EXPECT_FALSE(connection.SetupCodec(SystemProfile(), noKey.c_str()));
    std::string key = WriteIni("key", "kobu.ini", "[SERVER]\r\nKey= 000102030405060708090a0b0c0d0e0f \r\n");
    EXPECT_TRUE(connection.SetupCodec(SystemProfile(), key.c_str()));

    // A missing hall INI: no proxy, port 1080, SOCKS5, empty strings.
    connection.ReadProxySettings((ScratchFolder("nohall") + "GameHall.ini").c_str());
    const ProxySettings& p = connection.GetProxySettings();
    EXPECT_EQ(p.Need, 0);
    EXPECT_EQ(p.Port, 1080);
    EXPECT_EQ(p.Type, 3);
    EXPECT_STREQ(p.Host, "");
    EXPECT_STREQ(p.User, "");
    EXPECT_STREQ(p.Password, "");
    std::string hall =
        WriteIni("hall", "GameHall.ini",
                 "[PROXY]\r\nNeed=1\r\nPort=8080\r\nSock=4\r\nHost=proxy.example\r\nUser=u\r\npwd=p\r\n");
    connection.ReadProxySettings(hall.c_str());
    EXPECT_EQ(p.Need, 1);
    EXPECT_EQ(p.Port, 8080);
    EXPECT_EQ(p.Type, 4);
    EXPECT_STREQ(connection.GetProxyHost(), "proxy.example");
    EXPECT_STREQ(p.Password, "p");
}

TEST_F(ConnectionTest, ConnectGreetAndPassTheVersionCheck)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    CTestHost host(1003, 0);
    std::unique_ptr<CGameConnection> connection = NewConnection(host);
    int proxyFailed = 0;
    ASSERT_TRUE(connection->ConnectServer("", "127.0.0.1", port, proxyFailed));
    EXPECT_EQ(proxyFailed, 0);
    EXPECT_EQ(connection->GetConnectedPort(), port);
    EXPECT_STREQ(connection->GetConnectedHost(), "127.0.0.1");
    EXPECT_STREQ(connection->GetConnectedName(), "");
    CString text;
    int major = -1;
    int minor = -1;
    EXPECT_TRUE(connection->CheckVersion(text, major, minor)) << static_cast<const char*>(text);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -1);
    // The server took the greeting: the version reply came in.
    EXPECT_GT(connection->GetReceivedBytes(), 0u);
    connection->CloseConnection();
    int code = 0;
    int length = 0;
    uint8_t* reply = nullptr;
    EXPECT_FALSE(connection->SendRequest(text, REQ_CHECK_VERSION, length, nullptr, code, reply, TRUE));
    EXPECT_EQ(code, RC_DISCONNECTED);
}

TEST_F(ConnectionTest, VersionRefused)
{
    REQUIRE_PORT(v13, "YAT_SERVER_V13_PORT");
    REQUIRE_PORT(v123, "YAT_SERVER_V123_PORT");
    struct Case {
        int port;
        const char* text;
        int neededMajor;
        int neededMinor;
    } cases[] = {
        {v13, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 13, -1},
        {v123, "您的游戏程序需要更新。", -1, 3},
    };
    for (const Case& c : cases) {
        CTestHost host(1004, 0);
        std::unique_ptr<CGameConnection> connection = NewConnection(host);
        ASSERT_TRUE(Connect(*connection, c.port));
        CString text;
        int major = -1;
        int minor = -1;
        EXPECT_FALSE(connection->CheckVersion(text, major, minor));
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(major, c.neededMajor);
        EXPECT_EQ(minor, c.neededMinor);
    }
}

TEST_F(ConnectionTest, RefusedConnect)
{
    // A port nobody listens on.
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    const int closedPort = ntohs(a.sin_port);
    closesocket(s);

    CTestHost host(1005, 0);
    CGameConnection connection(nullptr, 0, 0, 0, &host);
    int proxyFailed = 0;
    EXPECT_FALSE(connection.ConnectServer("", "127.0.0.1", closedPort, proxyFailed));
    EXPECT_EQ(proxyFailed, 0);
    EXPECT_EQ(connection.GetConnectedPort(), 0);

    // The proxy is needed and unreachable: the flag names the proxy's fault.
    std::string hall =
        WriteIni("badproxy", "GameHall.ini",
                 "[PROXY]\r\nNeed=1\r\nSock=3\r\nHost=127.0.0.1\r\nPort=" + std::to_string(closedPort) + "\r\n");
    connection.ReadProxySettings(hall.c_str());
    EXPECT_FALSE(connection.ConnectServer("", "127.0.0.1", closedPort, proxyFailed));
    EXPECT_EQ(proxyFailed, 1);
    EXPECT_STREQ(connection.GetProxyHost(), "127.0.0.1");
}

// Replies as the contract hands them on: any code is a TRUE send, the text
// is the code's text or the caller's when the code has none.
TEST_F(ConnectionTest, WaitedRepliesAndTheirTexts)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    CTestHost host(1006, 3);
    std::unique_ptr<CGameConnection> connection = NewConnection(host);
    ASSERT_TRUE(Connect(*connection, port));
    const IdentityRequest identity = BuildIdentityRequest(host.GetHandOver());
    const SendValueRecord value = BuildSendValueRecord(host.GetHandOver(), 5);
    struct Case {
        int type;
        const void* body;
        int length;
        int code;
        const char* text;
        int replyLength;
    } cases[] = {
        {REQ_CHECK_VERSION, nullptr, 0, RC_OK, "caller's", 28},
        {201999, &value, static_cast<int>(sizeof value), RC_UNSUPPORTED, "不支持的请求。", 0},
        // Before entering the table.
        {REQ_SEND_VALUE, &value, static_cast<int>(sizeof value), RC_FAILED, "请求处理失败。", 0},
        {REQ_GET_TABLE_DATA, &identity, static_cast<int>(sizeof identity), RC_FAILED, "请求处理失败。", 0},
    };
    for (const Case& c : cases) {
        CString text = "caller's";
        int length = c.length;
        int code = 0;
        uint8_t* reply = nullptr;
        EXPECT_TRUE(connection->SendRequest(text, c.type, length, c.body, code, reply, TRUE)) << c.type;
        EXPECT_EQ(code, c.code) << c.type;
        EXPECT_STREQ(text, c.text) << c.type;
        EXPECT_EQ(length, c.replyLength) << c.type;
        EXPECT_EQ(reply != nullptr, c.replyLength > 0) << c.type;
        delete[] reply;
    }
    // A request that cannot be sent (a body length without a body): a code of
    // failure, never a success left from before.
    {
        CString text;
        int length = 8;
        int code = RC_OK;
        uint8_t* reply = nullptr;
        EXPECT_FALSE(connection->SendRequest(text, REQ_CHECK_VERSION, length, nullptr, code, reply, TRUE));
        EXPECT_EQ(code, RC_FAILED);
        EXPECT_STREQ(text, "请求发送失败。");
        EXPECT_EQ(reply, nullptr);
    }
    // Without wait: sent, no code, no reply.
    CString text;
    int length = static_cast<int>(sizeof identity);
    int code = 99;
    uint8_t* reply = reinterpret_cast<uint8_t*>(&code);
    EXPECT_TRUE(connection->SendRequest(text, REQ_READY, length, &identity, code, reply, FALSE));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(length, 0);
}

// Two players at the table: what one sends reaches the other through the
// server, its communication thread and its UI window, as the server read it.
TEST_F(ConnectionTest, EnterHeartbeatChatCallAndLeave)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    CTestHost hostA(2101, 1);
    CTestHost hostB(2102, 2);
    CRelayWindow relayA;
    CRelayWindow relayB;
    std::unique_ptr<CGameConnection> a = NewConnection(hostA, &relayA);
    std::unique_ptr<CGameConnection> b = NewConnection(hostB, &relayB);
    ASSERT_TRUE(Connect(*a, port));
    ASSERT_TRUE(Connect(*b, port));
    CString text;
    ASSERT_TRUE(a->EnterGame(text)) << static_cast<const char*>(text);
    EXPECT_EQ(hostA.m_rejoined, 0);  // no hand running: no snapshot
    EXPECT_FALSE(hostA.TableDataStored());
    ASSERT_TRUE(b->EnterGame(text)) << static_cast<const char*>(text);
    // A second enter on the same connection: the server's code and text.
    CString again;
    EXPECT_FALSE(b->EnterGame(again));
    EXPECT_STREQ(again, "对象已存在。");

    EXPECT_TRUE(a->SendHeartbeat());
    EXPECT_FALSE(a->QueryGameRunning());

    // 100 characters go out as their first 61.
    std::string line;
    for (int i = 0; i < 100; ++i) {
        line += static_cast<char>('a' + i % 26);
    }
    ASSERT_TRUE(a->SendShortMessage(line.c_str()));
    int chat = relayB.WaitFor(REQ_CHAT);
    ASSERT_GE(chat, 0);
    const std::vector<uint8_t>& record = relayB.events[chat].body;
    ASSERT_EQ(record.size(), sizeof(ChatRecord));
    EXPECT_EQ(GetLE32At(record, 0), 2101);
    EXPECT_EQ(GetLE32At(record, 12), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + offsetof(ChatRecord, Text))),
              line.substr(0, 61));
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + offsetof(ChatRecord, MachineId)), "YAT-TEST-MACHINE");

    // Calling B: its chair from A's tables; a user in neither table: -1.
    ASSERT_TRUE(a->SendCallPlayer(9002));
    int call = relayB.WaitFor(REQ_CALL_PLAYER);
    ASSERT_GE(call, 0);
    EXPECT_EQ(GetLE32At(relayB.events[call].body, 16), 9002);
    EXPECT_EQ(GetLE32At(relayB.events[call].body, 20), 2);
    ASSERT_TRUE(a->SendCallPlayer(777777));
    call = relayB.WaitFor(REQ_CALL_PLAYER);
    ASSERT_GE(call, 0);
    EXPECT_EQ(GetLE32At(relayB.events[call].body, 16), 777777);
    EXPECT_EQ(GetLE32At(relayB.events[call].body, 20), -1);

    // A leaves: the server takes only a leave whose +16 is 0 with the own
    // id and chair, and tells B.
    ASSERT_TRUE(a->SendLeaveTable(2101, 1));
    int left = relayB.WaitFor(211000);
    ASSERT_GE(left, 0);
    EXPECT_EQ(GetLE32At(relayB.events[left].body, 0), 2101);
    EXPECT_EQ(relayA.foreign + relayB.foreign, 0);
    ASSERT_TRUE(b->SendLeaveTable(2102, 2));
}

TEST_F(ConnectionTest, LookerOnEnterStoresTheSnapshot)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    CTestHost host(2301, 0, 1);
    std::unique_ptr<CGameConnection> connection = NewConnection(host);
    ASSERT_TRUE(Connect(*connection, port));
    CString text;
    ASSERT_TRUE(connection->EnterGame(text)) << static_cast<const char*>(text);
    EXPECT_EQ(host.m_rejoined, 0);
    EXPECT_TRUE(host.TableDataStored());
    memset(host.m_tableData, 0, sizeof host.m_tableData);
    EXPECT_TRUE(connection->RequestTableData());
    EXPECT_TRUE(host.TableDataStored());
    EXPECT_TRUE(connection->SendLeaveTable(2301, 0));
}

// A hand that runs (ready against three automatic chairs); the player drops
// and comes back: the enter reply's snapshot makes it a rejoin.
TEST_F(ConnectionTest, RejoinDuringARunningHand)
{
    REQUIRE_PORT(port, "YAT_SERVER_GAME_PORT");
    CTestHost host(2401, 0);
    CRelayWindow relay;
    std::unique_ptr<CGameConnection> first = NewConnection(host, &relay);
    ASSERT_TRUE(Connect(*first, port));
    CString text;
    ASSERT_TRUE(first->EnterGame(text)) << static_cast<const char*>(text);
    EXPECT_EQ(host.m_rejoined, 0);
    ASSERT_TRUE(first->SendReady(text));
    EXPECT_TRUE(text.IsEmpty());
    ASSERT_GE(relay.WaitFor(211040), 0) << "no game start";
    EXPECT_TRUE(first->QueryGameRunning());
    first->CloseConnection();

    std::unique_ptr<CGameConnection> second = NewConnection(host);
    ASSERT_TRUE(Connect(*second, port));
    ASSERT_TRUE(second->EnterGame(text)) << static_cast<const char*>(text);
    EXPECT_EQ(host.m_rejoined, 1);
    EXPECT_TRUE(host.TableDataStored());
}

// A waited request the server never answers: code 1030 after the request's
// time-out (5 s for the game-running query), while the wait dialog on the
// communication thread keeps animating.
TEST_F(ConnectionTest, TimeOutWhileTheWaitDialogAnimates)
{
    REQUIRE_PORT(port, "YAT_SERVER_MUTE_PORT");
    CTestHost host(2601, 0);
    std::unique_ptr<CGameConnection> connection = NewConnection(host);
    ASSERT_TRUE(Connect(*connection, port));
    CString text;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(connection->CheckVersion(text, major, minor));
    EXPECT_EQ(connection->GetRequestTimeout(REQ_QUERY_GAME_RUNNING), 5);

    CGameCommThread* thread = StartCommThread();
    ASSERT_NE(thread, nullptr);
    thread->PostShowText("正在连接游戏服务器......", 0);
    HWND dialog = thread->GetDialogWindow();
    // Pictures of the box while this thread is blocked in the request: the
    // first one, then more until one differs (a loaded machine may hold the
    // bar back for a while, never for the whole wait).
    CTestImage early;
    CTestImage late;
    std::thread watcher([&] {
        Sleep(500);
        YatCaptureWindow(dialog, early);
        for (int i = 0; i < 7; ++i) {
            Sleep(500);
            YatCaptureWindow(dialog, late);
            if (!late.IsEmpty() && !(early == late)) {
                break;
            }
        }
    });
    const IdentityRequest body = BuildIdentityRequest(host.GetHandOver());
    int length = static_cast<int>(sizeof body);
    int code = 0;
    uint8_t* reply = nullptr;
    text = "";
    DWORD start = GetTickCount();
    EXPECT_FALSE(connection->SendRequest(text, REQ_QUERY_GAME_RUNNING, length, &body, code, reply, TRUE));
    DWORD waited = GetTickCount() - start;
    watcher.join();
    EXPECT_EQ(code, RC_TIMEOUT);
    EXPECT_STREQ(text, "请求处理超时。");
    EXPECT_EQ(reply, nullptr);
    EXPECT_GE(waited, 4500u);
    EXPECT_LT(waited, 9000u);
    ASSERT_FALSE(early.IsEmpty());
    ASSERT_FALSE(late.IsEmpty());
    EXPECT_FALSE(early == late) << "the wait bar stood still while the UI thread waited";
    YatSaveWindowShot(dialog, "comm_dialog_during_request.png");
    EXPECT_TRUE(IsWindowVisible(dialog));
    thread->PostHideText();
    // The connection survives a time-out.
    EXPECT_TRUE(connection->CheckVersion(text, major, minor));
}

// The server drops the connection (a second greeting is a protocol fault):
// the close reaches the UI window through the communication thread.
TEST_F(ConnectionTest, ConnectionLossReachesTheUiWindow)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    CTestHost host(2701, 0);
    CRelayWindow relay;
    std::unique_ptr<CGameConnection> connection = NewConnection(host, &relay);
    ASSERT_TRUE(Connect(*connection, port));
    CString text;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(connection->CheckVersion(text, major, minor));
    ASSERT_EQ(connection->SendBytes(connection->GetSocket(), kGreeting, GREETING_LENGTH, nullptr, 0), GREETING_LENGTH);
    int closed = relay.WaitFor(SOCKET_EVENT_CLOSED);
    ASSERT_GE(closed, 0) << "no close event at the UI window";
    EXPECT_TRUE(relay.events[closed].body.empty());
    EXPECT_EQ(relay.foreign, 0);
    // The frame closes the connection at a loss; requests then fail at once.
    connection->CloseConnection();
    int length = 0;
    int code = 0;
    uint8_t* reply = nullptr;
    DWORD start = GetTickCount();
    EXPECT_FALSE(connection->SendRequest(text, REQ_CHECK_VERSION, length, nullptr, code, reply, TRUE));
    EXPECT_EQ(code, RC_DISCONNECTED);
    EXPECT_LT(GetTickCount() - start, 1000u);
}

// Through each real proxy to the server: the tunnel's socket is handed to
// the connection, which greets and checks the version through it.
TEST_F(ConnectionTest, ThroughRealProxies)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    struct Case {
        const char* env;
        int type;
        const char* user;
        const char* password;
    } cases[] = {
        {"YAT_MICROSOCKS_PORT", 3, "yat", "kobu-secret"},
        {"YAT_TINYPROXY_PORT", 4, "yat", "kobu-secret"},
        {"YAT_DANTE_PORT", 1, "", ""},
    };
    int tried = 0;
    for (const Case& c : cases) {
        int proxyPort = EnvPort(c.env);
        if (proxyPort <= 0) {
            if (RunningUnderCi()) {
                ADD_FAILURE() << c.env << " is not set: that proxy did not start";
            } else {
                printf("%s is not set: that proxy is left out\n", c.env);
            }
            continue;
        }
        ++tried;
        CTestHost host(2801, 0);
        std::unique_ptr<CGameConnection> connection = NewConnection(host);
        std::string hall = WriteIni("proxy", "GameHall.ini",
                                    "[PROXY]\r\nNeed=1\r\nSock=" + std::to_string(c.type) +
                                        "\r\nHost=127.0.0.1\r\nPort=" + std::to_string(proxyPort) +
                                        "\r\nUser=" + c.user + "\r\npwd=" + c.password + "\r\n");
        connection->ReadProxySettings(hall.c_str());
        int proxyFailed = 0;
        ASSERT_TRUE(connection->ConnectServer("", "127.0.0.1", port, proxyFailed)) << c.env;
        EXPECT_EQ(proxyFailed, 0);
        EXPECT_EQ(connection->GetProxyConnector().m_hSocket, INVALID_SOCKET) << "the connector gave the handle up";
        CString text;
        int major = 0;
        int minor = 0;
        EXPECT_TRUE(connection->CheckVersion(text, major, minor)) << c.env << " " << static_cast<const char*>(text);
        connection->CloseConnection();
        EXPECT_FALSE(connection->IsAlive());
    }
    if (tried == 0) {
        YAT_SKIP_OR_FAIL("no real proxy started");
    }
}

}  // namespace
