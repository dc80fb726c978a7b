// CYatSocket against scripted servers on 127.0.0.1.
#include "socket_env.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CSocketEnvironment);

using Socket = SocketFixture;

DWORD Since(DWORD start)
{
    return GetTickCount() - start;
}

TEST_F(Socket, GreetingComesFirstAndEachConnectionTakesTheNextSerial)
{
    std::vector<uint8_t> greeting;
    CTestServer& first = Server();
    first.Run([&](CServerConn& c) {
        c.ReadGreeting(greeting);
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(first.Port()), 1);
    LONG n = sock.GetSerial();
    EXPECT_GE(n, 1);
    EXPECT_EQ(sock.IsAlive(), 1);
    sock.Close();
    first.Join();
    EXPECT_EQ(greeting, GreetingBytes("kobu 12.0"));
    EXPECT_EQ(sock.GetSerial(), 0);
    EXPECT_EQ(sock.IsAlive(), 0);

    // The second connection's events carry its own serial.
    CTestServer& second = Server();
    second.Run([&](CServerConn& c) {
        c.ReadGreeting(greeting);
        c.Close();
    });
    ASSERT_EQ(ConnectTo(second.Port()), 1);
    EXPECT_EQ(sock.GetSerial(), n + 1);
    Notice notice;
    ASSERT_TRUE(WaitNotice(notice, 5000));
    EXPECT_EQ(notice.type, SOCKET_EVENT_CLOSED);
    EXPECT_EQ(notice.header.Serial, n + 1);
    EXPECT_EQ(notice.header.MessageId, 0);
    EXPECT_EQ(notice.header.Socket, static_cast<uint32_t>(sock.GetSocket()));
    EXPECT_TRUE(notice.body.empty());
}

TEST_F(Socket, ResetByThePeerIsAnError)
{
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        Sleep(200);  // in the middle of the connection
        c.Reset();
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    Notice notice;
    ASSERT_TRUE(WaitNotice(notice, 5000));
    EXPECT_EQ(notice.type, SOCKET_EVENT_ERROR);
    EXPECT_EQ(notice.header.Serial, sock.GetSerial());
}

TEST_F(Socket, CloseOnAnIdleSocketAndTwice)
{
    DWORD start = GetTickCount();
    sock.Close();
    sock.Close();
    EXPECT_LT(Since(start), 100u);
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(sock.GetSerial(), 0);

    CTestServer& server = Server();
    server.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    sock.Close();
    sock.Close();
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(sock.GetPeerCount(), 0);
    // Closed and started again.
    CTestServer& again = Server();
    again.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    EXPECT_EQ(ConnectTo(again.Port()), 1);
}

TEST_F(Socket, ConnectWhereNothingListensFails)
{
    int port = 0;
    SOCKET l = ListenLoopback(&port);
    closesocket(l);
    DWORD start = GetTickCount();
    EXPECT_EQ(ConnectTo(port), 0);
    EXPECT_LT(Since(start), 5000u);
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(sock.GetSerial(), 0);
    EXPECT_EQ(sock.Connect("yat-none.invalid", 31118, 2, nullptr, GetCurrentThreadId(), 0, nullptr, 0, 0), 0);
}

TEST_F(Socket, GreetingModeOneTakesThePeersGreetingAndDropsIt)
{
    std::atomic<bool> clientWrote{false};
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.Send({5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'});
        uint8_t b;
        clientWrote = c.RecvExact(&b, 1, 300);
        Sleep(100);
        c.Send(Joined(ServerFrames(FRAME_MESSAGE, 1, 211020, {1, 2, 3})));
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port(), 1, 3000), 1);
    Notice notice;
    ASSERT_TRUE(WaitNotice(notice, 5000));
    EXPECT_EQ(notice.type, 211020);
    EXPECT_EQ(notice.body, (std::vector<uint8_t>{1, 2, 3}));
    sock.Close();
    server.Join();
    EXPECT_FALSE(clientWrote) << "mode 1 writes no greeting";
}

TEST_F(Socket, GreetingModeOneWithoutGreetingFailsButStaysStarted)
{
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    EXPECT_EQ(ConnectTo(server.Port(), 1, 200), 0);
    EXPECT_NE(sock.GetSocket(), INVALID_SOCKET);
}

TEST_F(Socket, AttachTakesOverAConnectedSocketAndWritesTheGreeting)
{
    std::vector<uint8_t> greeting;
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting(greeting);
        ReceivedMessage m;
        if (c.ReadMessage(m)) {
            c.SendReply(m.header.MessageId, 10, m.body);
        }
        c.WaitClosed(5000);
    });
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a;
    ASSERT_TRUE(ResolveAddress("127.0.0.1", server.Port(), &a));
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::vector<uint8_t> g = GreetingBytes("kobu 12.0");
    ASSERT_EQ(sock.Attach(s, nullptr, GetCurrentThreadId(), 0, g.data(), static_cast<int>(g.size()), 0, nullptr, 0, 5),
              1);
    int timedOut = -1;
    std::vector<uint8_t> body;
    EXPECT_EQ(Ask(201001, {9, 8, 7}, 3000, &timedOut, nullptr, &body), 1);
    EXPECT_EQ(body, (std::vector<uint8_t>{9, 8, 7}));
    sock.Close();
    server.Join();
    EXPECT_EQ(greeting, g);
}

// --- requests ----------------------------------------------------------------

TEST_F(Socket, ReplyInFragmentsCompletesTheRequest)
{
    std::vector<uint8_t> body = Pattern(9000, 5);
    int32_t seenType = 0, seenNeedsReply = -1;
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        ReceivedMessage m;
        if (!c.ReadFirstMessage(m)) {
            return;
        }
        seenType = m.message.Type;
        seenNeedsReply = m.header.NeedsReply;
        auto frames = ServerFrames(FRAME_REPLY, m.header.MessageId, 10, body, 4000);
        // 9028 message bytes: three fragments; the second comes twice.
        c.Send(frames[0]);
        Sleep(20);
        c.Send(frames[1]);
        c.Send(frames[1]);
        Sleep(20);
        c.Send(frames[2]);
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    int32_t code = 0;
    std::vector<uint8_t> reply;
    EXPECT_EQ(Ask(201001, {1, 2, 3, 4}, 5000, &timedOut, &code, &reply), 1);
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(code, 10);
    EXPECT_EQ(reply, body);
    sock.Close();
    server.Join();
    EXPECT_EQ(seenType, 201001);
    EXPECT_EQ(seenNeedsReply, 1);
    EXPECT_EQ(DrainNotices(0), 0);
}

TEST_F(Socket, MissingReplyFragmentIsAnErrorAndTheRequestTimesOut)
{
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        ReceivedMessage m;
        if (!c.ReadFirstMessage(m)) {
            return;
        }
        auto frames = ServerFrames(FRAME_REPLY, m.header.MessageId, 10, Pattern(9000, 1), 4000);
        c.Send(frames[0]);
        c.Send(frames[2]);
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    DWORD start = GetTickCount();
    EXPECT_EQ(Ask(201001, {1}, 500, &timedOut), 0);
    EXPECT_EQ(timedOut, 1);
    EXPECT_GE(Since(start), 450u);
    Notice notice;
    ASSERT_TRUE(WaitNotice(notice, 2000));
    EXPECT_EQ(notice.type, SOCKET_EVENT_ERROR);
}

TEST_F(Socket, LateReplyGoesToNobodyAndTheNextRequestGetsItsOwn)
{
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        ReceivedMessage first, second;
        if (!c.ReadMessage(first) || !c.ReadMessage(second)) {
            return;
        }
        c.SendReply(first.header.MessageId, 10, {0xA1});
        Sleep(50);
        c.SendReply(second.header.MessageId, 10, {0xB2});
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    EXPECT_EQ(Ask(201001, {1}, 200, &timedOut), 0);
    EXPECT_EQ(timedOut, 1);
    std::vector<uint8_t> reply;
    EXPECT_EQ(Ask(201001, {2}, 3000, &timedOut, nullptr, &reply), 1);
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(reply, std::vector<uint8_t>{0xB2});
    EXPECT_EQ(DrainNotices(100), 0) << "a late reply is no error";
}

TEST_F(Socket, RequestWithoutReplyReturnsOnceWritten)
{
    std::atomic<int> needsReply{-1};
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        ReceivedMessage m;
        if (c.ReadMessage(m)) {
            needsReply = m.header.NeedsReply;
        }
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    DWORD start = GetTickCount();
    EXPECT_EQ(Ask(211000, {1}, 5000, &timedOut, nullptr, nullptr, 0), 1);
    EXPECT_LT(Since(start), 1000u);
    EXPECT_EQ(timedOut, 0);
    for (int i = 0; i < 100 && needsReply < 0; ++i) {
        Sleep(20);
    }
    EXPECT_EQ(needsReply, 0);
}

TEST_F(Socket, PeerThatStopsReadingFailsTheSend)
{
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestServer& server = Server();
    server.SetReceiveBuffer(4096);
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        WaitForSingleObject(release, 20000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    std::vector<uint8_t> huge(8u << 20, 0x5A);
    DWORD start = GetTickCount();
    EXPECT_EQ(Ask(211000, huge, 5000, &timedOut, nullptr, nullptr, 0), 0);
    EXPECT_GE(Since(start), 900u) << "waits a second for the socket to take more";
    EXPECT_EQ(timedOut, 0);
    SetEvent(release);
    sock.Close();
    server.Join();
    CloseHandle(release);
}

TEST_F(Socket, CloseFromAnotherThreadEndsAWaitingRequest)
{
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) { c.WaitClosed(10000); });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    std::thread closer([&] {
        Sleep(300);
        sock.Close();
    });
    int timedOut = -1;
    DWORD start = GetTickCount();
    EXPECT_EQ(Ask(201001, {1}, 10000, &timedOut), 0);
    DWORD spent = Since(start);
    closer.join();
    EXPECT_EQ(timedOut, 1);
    EXPECT_LT(spent, 2000u);
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    // Refused once closed, before the time-out flag is touched.
    timedOut = -1;
    EXPECT_EQ(Ask(201001, {1}, 100, &timedOut), 0);
    EXPECT_EQ(timedOut, -1);
}

// --- notifications -----------------------------------------------------------

TEST_F(Socket, WithANotifyWindowTheThreadGetsNothing)
{
    HWND window = CreateWindowExA(0, YAT_SOCKET_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        c.Send(Joined(ServerFrames(FRAME_MESSAGE, 1, 211020, {1})));
        c.WaitClosed(5000);
    });
    std::vector<uint8_t> g = GreetingBytes("kobu 12.0");
    ASSERT_EQ(sock.Connect("127.0.0.1", server.Port(), 5, window, GetCurrentThreadId(), 0, g.data(),
                           static_cast<int>(g.size()), 0),
              1);
    int toWindow = 0, toThread = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_SOCKET_NOTIFY) {
                DispatchMessageA(&msg);
                continue;
            }
            (msg.hwnd == window ? toWindow : toThread)++;
            auto* record = reinterpret_cast<MessageRecord*>(msg.lParam);
            FreeMessageRecord(record);
            delete record;
            delete reinterpret_cast<SocketEventHeader*>(msg.wParam);
        }
        Sleep(10);
    }
    EXPECT_EQ(toWindow, 1);
    EXPECT_EQ(toThread, 0);
    sock.Close();
    DestroyWindow(window);
}

TEST_F(Socket, MessageSentOneBytePerSegmentArrivesOnceAndWhole)
{
    std::vector<uint8_t> body = Pattern(100, 8);
    auto frames = ServerFrames(FRAME_MESSAGE, 1, 211110, body, 64);
    ASSERT_EQ(frames.size(), 3u);
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        c.SendSlowly(Joined(frames));
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    Notice notice;
    ASSERT_TRUE(WaitNotice(notice, 10000));
    EXPECT_EQ(notice.type, 211110);
    EXPECT_EQ(notice.body, body);
    EXPECT_EQ(notice.header.Serial, sock.GetSerial());
    EXPECT_EQ(notice.header.MessageId, 1);
    EXPECT_FALSE(WaitNotice(notice, 200));
    EXPECT_GT(sock.GetReceivedBytes(), 200u);
}

TEST_F(Socket, FiftyFramesInOneWriteArriveAsFiftyPostsInOrder)
{
    std::vector<uint8_t> all;
    for (int i = 1; i <= 50; ++i) {
        AppendTo(all, Joined(ServerFrames(FRAME_MESSAGE, i, 221000 + i, {static_cast<uint8_t>(i)})));
    }
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        c.Send(all);
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    for (int i = 1; i <= 50; ++i) {
        Notice notice;
        ASSERT_TRUE(WaitNotice(notice, 5000)) << i;
        EXPECT_EQ(notice.type, 221000 + i);
        EXPECT_EQ(notice.body, std::vector<uint8_t>{uint8_t(i)});
    }
}

TEST_F(Socket, BadFramesAreReportedAsErrors)
{
    std::vector<uint8_t> packet = Pattern(20, 1);
    std::vector<uint8_t> badCrc = RawFrame(FrameHeader(FRAME_MESSAGE, 1, 1, 1), packet, 1);
    badCrc[70] ^= 0x40;
    std::vector<uint8_t> good = Joined(ServerFrames(FRAME_MESSAGE, 7, 211020, {4, 2}));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool goodFollows;  // the stream is still in step after it
    } cases[] = {
        {"changed bit", badCrc, true},
        {"kind 3", RawFrame(FrameHeader(3, 1, 1, 1), packet, 1), true},
        {"fragment 0", RawFrame(FrameHeader(FRAME_MESSAGE, 1, 0, 1), packet, 1), true},
        {"reply without request", Joined(ServerFrames(FRAME_REPLY, 3, 10, {1})), true},
        {"length word 0", {0, 0, 0, 0}, false},
        {"length word past the maximum", {0xD9, 0x0F, 0, 0}, false},  // 4057
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestServer& server = Server();
        server.Run([&](CServerConn& conn) {
            conn.ReadGreeting();
            conn.Send(c.bytes);
            Sleep(50);
            conn.Send(good);
            conn.WaitClosed(5000);
        });
        ASSERT_EQ(ConnectTo(server.Port()), 1);
        Notice notice;
        ASSERT_TRUE(WaitNotice(notice, 5000));
        EXPECT_EQ(notice.type, SOCKET_EVENT_ERROR);
        EXPECT_EQ(notice.header.Serial, sock.GetSerial());
        bool more = WaitNotice(notice, 1000);
        if (c.goodFollows) {
            EXPECT_TRUE(more);
            EXPECT_EQ(notice.type, 211020);
        } else {
            // Out of step: every later read reports the error again.
            EXPECT_TRUE(more);
            EXPECT_EQ(notice.type, SOCKET_EVENT_ERROR);
        }
        sock.Close();
        server.Join();
        DrainNotices(0);
    }
}

}  // namespace
