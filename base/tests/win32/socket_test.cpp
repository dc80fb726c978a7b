// CYatSocket against scripted servers on 127.0.0.1.
#include "socket_env.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// The initialiser runs before main, which registers the environment in time for the first test.
// GoogleTest takes ownership of the object and deletes it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new CSocketEnvironment);

using Socket = SocketFixture;

// Unsigned subtraction keeps the result right when the tick count wraps to 0 between the two
// readings.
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
    // The first serial is not assumed to be 1. What counts is that the next connection gets n + 1,
    // although Close sets the current serial back to 0 in between.
    LONG n = sock.GetSerial();
    EXPECT_GE(n, 1);
    EXPECT_EQ(sock.IsAlive(), 1);
    sock.Close();
    // The script fills greeting on its own thread, so it is compared only after that thread has
    // ended.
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
    // The event belongs to no message, hence id 0 and an empty body. Serial and socket are what
    // tie it to a connection.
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
    // A reset is reported as an error and not as a close. The serial is still the current one,
    // because an event from the peer does not close the socket on this side.
    EXPECT_EQ(notice.type, SOCKET_EVENT_ERROR);
    EXPECT_EQ(notice.header.Serial, sock.GetSerial());
}

TEST_F(Socket, CloseOnAnIdleSocketAndTwice)
{
    // Closing a socket that was never connected has nothing to wait for and must return at once.
    DWORD start = GetTickCount();
    sock.Close();
    sock.Close();
    EXPECT_LT(Since(start), 100u);
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(sock.GetSerial(), 0);

    CTestServer& server = Server();
    server.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    // The second Close finds everything released and must change nothing. After that the same
    // object has to be able to connect again.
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
    // Binding a listener and closing it again yields a port number on which nobody listens now.
    int port = 0;
    SOCKET l = ListenLoopback(&port);
    closesocket(l);
    DWORD start = GetTickCount();
    EXPECT_EQ(ConnectTo(port), 0);
    EXPECT_LT(Since(start), 5000u);
    // A failed connect leaves the object as it was before, without socket or serial, so no Close
    // is needed after it.
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(sock.GetSerial(), 0);
    EXPECT_EQ(sock.Connect("yat-none.invalid", 31118, 2, nullptr, GetCurrentThreadId(), 0, nullptr, 0, 0), 0);
}

TEST_F(Socket, GreetingModeOneTakesThePeersGreetingAndDropsIt)
{
    std::atomic<bool> clientWrote{false};
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        // The peer's greeting is a little-endian length word, 5, followed by that many bytes.
        c.Send({5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'});
        uint8_t b;
        // A byte arriving within 300 ms would mean that the client wrote a greeting of its own.
        // The message is sent only after this check, so it cannot provoke the byte.
        clientWrote = c.RecvExact(&b, 1, 300);
        Sleep(100);
        c.Send(Joined(ServerFrames(FRAME_MESSAGE, 1, 211020, {1, 2, 3})));
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port(), 1, 3000), 1);
    // The first notice is the message and not the greeting. It also shows that exactly 9 bytes
    // were dropped, since any other number would put the frame reader out of step.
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
    // The peer sends nothing, so the wait for its greeting ends after 200 ms with 0. Unlike a
    // failed connect this leaves the socket open, and the caller still has to close it; here
    // TearDown does.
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
    // An ordinary socket, connected by the test itself. After Attach it belongs to sock, so the
    // test does not close it.
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a;
    ASSERT_TRUE(ResolveAddress("127.0.0.1", server.Port(), &a));
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::vector<uint8_t> g = GreetingBytes("kobu 12.0");
    // In mode 0 Attach writes the greeting just as Connect does, and the script receives the same
    // bytes.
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
        // The repeated fragment must be ignored: neither appended a second time nor taken as an
        // error. The pauses make it likely that the fragments arrive in separate reads.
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
    // seenType and seenNeedsReply are plain variables written by the script's thread, so they are
    // read only after Join.
    EXPECT_EQ(seenType, 201001);
    EXPECT_EQ(seenNeedsReply, 1);
    // The reply went to the waiting request alone. It is not posted as a notice as well, and the
    // repeated fragment raised no error event.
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
        // Fragment 2 is left out, so the third does not continue the first. The reply is dropped
        // and an error is posted.
        c.Send(frames[2]);
        c.WaitClosed(5000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    DWORD start = GetTickCount();
    // The error does not end the request early: it waits out its full 500 ms and then reports a
    // time-out. The 450 below allows for the coarse clock.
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
        // Reading both requests before answering guarantees that the first has already timed out
        // on the client when its reply is sent.
        if (!c.ReadMessage(first) || !c.ReadMessage(second)) {
            return;
        }
        // This reply arrives while the second request is waiting. Replies are matched by message
        // id and not by order, so 0xA1 must not complete it.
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
    // -1 stands for "not seen yet", which keeps it apart from the 0 that is expected.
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
    // The request returns as soon as it is written, possibly before the server has read it, so the
    // test polls for up to 100 times 20 ms.
    for (int i = 0; i < 100 && needsReply < 0; ++i) {
        Sleep(20);
    }
    EXPECT_EQ(needsReply, 0);
}

TEST_F(Socket, PeerThatStopsReadingFailsTheSend)
{
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestServer& server = Server();
    // A small receive buffer on a peer that does not read fills quickly, after which the client's
    // socket takes no more data.
    server.SetReceiveBuffer(4096);
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        WaitForSingleObject(release, 20000);
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    int timedOut = -1;
    // 8 MiB is meant to exceed what the buffers on both sides can take, so the send has to stall.
    std::vector<uint8_t> huge(8u << 20, 0x5A);
    DWORD start = GetTickCount();
    EXPECT_EQ(Ask(211000, huge, 5000, &timedOut, nullptr, nullptr, 0), 0);
    EXPECT_GE(Since(start), 900u) << "waits a second for the socket to take more";
    // The flag tells of a missing reply only. A send that fails leaves it at 0.
    EXPECT_EQ(timedOut, 0);
    // Lets the script go before Join, which would otherwise wait up to 20 seconds for it. The
    // handle is closed last, because the script may use it until then.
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
    // Closes the socket from a second thread about 300 ms into a request that would wait 10
    // seconds.
    std::thread closer([&] {
        Sleep(300);
        sock.Close();
    });
    int timedOut = -1;
    DWORD start = GetTickCount();
    EXPECT_EQ(Ask(201001, {1}, 10000, &timedOut), 0);
    DWORD spent = Since(start);
    closer.join();
    // A request ended by Close is reported like one that timed out, although most of its time was
    // left.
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
    // The window belongs to the test thread, so its messages arrive in the same queue as those
    // posted to the thread itself.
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
    // Both a window and a thread id are given; the window takes precedence.
    ASSERT_EQ(sock.Connect("127.0.0.1", server.Port(), 5, window, GetCurrentThreadId(), 0, g.data(),
                           static_cast<int>(g.size()), 0),
              1);
    int toWindow = 0, toThread = 0;
    DWORD start = GetTickCount();
    // Runs for the whole second even after the first notice, so that a second copy sent to the
    // thread would be counted too.
    while (GetTickCount() - start < 1000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_SOCKET_NOTIFY) {
                DispatchMessageA(&msg);
                continue;
            }
            (msg.hwnd == window ? toWindow : toThread)++;
            // Whoever takes the message owns both objects. FreeMessageRecord releases what the
            // record holds, and the record and the header are then deleted separately.
            auto* record = reinterpret_cast<MessageRecord*>(msg.lParam);
            FreeMessageRecord(record);
            delete record;
            delete reinterpret_cast<SocketEventHeader*>(msg.wParam);
        }
        Sleep(10);
    }
    EXPECT_EQ(toWindow, 1);
    EXPECT_EQ(toThread, 0);
    // The socket is closed first, so that its worker has stopped before the window it posts to
    // disappears.
    sock.Close();
    DestroyWindow(window);
}

TEST_F(Socket, MessageSentOneBytePerSegmentArrivesOnceAndWhole)
{
    std::vector<uint8_t> body = Pattern(100, 8);
    auto frames = ServerFrames(FRAME_MESSAGE, 1, 211110, body, 64);
    // Makes sure that the message really is split, so the test covers joining fragments as well as
    // joining bytes.
    ASSERT_EQ(frames.size(), 3u);
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        // With one byte per segment, length words, headers and bodies are all cut at every
        // position. The reader has to keep partial data between reads.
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
    // The message must be posted once, when its last fragment is complete, and not again for later
    // reads.
    EXPECT_FALSE(WaitNotice(notice, 200));
    EXPECT_GT(sock.GetReceivedBytes(), 200u);
}

TEST_F(Socket, FiftyFramesInOneWriteArriveAsFiftyPostsInOrder)
{
    std::vector<uint8_t> all;
    for (int i = 1; i <= 50; ++i) {
        // Each message has its own type, 221001 to 221050, and its number as the body, so a lost,
        // repeated or swapped one is seen at once.
        AppendTo(all, Joined(ServerFrames(FRAME_MESSAGE, i, 221000 + i, {static_cast<uint8_t>(i)})));
    }
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        // All 50 frames may arrive with a single read notification, so the reader has to go on
        // until no whole frame is left in its buffer.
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

// The types of the notices that come until none came for quietMs (the
// first may take up to firstMs).
std::vector<int32_t> NoticeTypes(int firstMs, int quietMs)
{
    std::vector<int32_t> types;
    Notice notice;
    // The quiet time starts anew with each notice. The call therefore returns quietMs after the
    // last one, and a test pays that wait even when everything arrived at once.
    for (int wait = firstMs; WaitNotice(notice, wait); wait = quietMs) {
        types.push_back(notice.type);
    }
    return types;
}

// SOCKET_EVENT_ERROR stands for a lost connection and also for a bad frame, so counting these
// events counts connection ends only where the peer sent no bad frame.
bool IsConnectionEvent(int32_t type)
{
    return type == SOCKET_EVENT_CLOSED || type == SOCKET_EVENT_ERROR;
}

// A bad frame is reported before the frames behind it, whether they come in
// the same write or later; the stream stays in step.
TEST_F(Socket, BadFramesAreReportedAsErrors)
{
    std::vector<uint8_t> packet = Pattern(20, 1);
    std::vector<uint8_t> badCrc = RawFrame(FrameHeader(FRAME_MESSAGE, 1, 1, 1), packet, 1);
    // Flips one bit after the frame was built, so the content no longer fits its checksum. The
    // length word in the first four bytes stays intact, which lets the reader find the next frame.
    badCrc[70] ^= 0x40;
    // A length word of 24 with 24 bytes behind it: complete as far as the length goes, but too
    // short to be a valid frame.
    std::vector<uint8_t> shortFrame = {24, 0, 0, 0};
    AppendTo(shortFrame, std::vector<uint8_t>(24, 0));
    // The good frames before and after the bad one have different types, 211021 and 211020, so the
    // order of the three notices can be checked.
    std::vector<uint8_t> before = Joined(ServerFrames(FRAME_MESSAGE, 6, 211021, {4, 1}));
    std::vector<uint8_t> good = Joined(ServerFrames(FRAME_MESSAGE, 7, 211020, {4, 2}));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"changed bit", badCrc},
        {"kind 3", RawFrame(FrameHeader(3, 1, 1, 1), packet, 1)},
        {"fragment 0", RawFrame(FrameHeader(FRAME_MESSAGE, 1, 0, 1), packet, 1)},
        {"24-byte frame", shortFrame},
        {"reply without request", Joined(ServerFrames(FRAME_REPLY, 3, 10, {1}))},
    };
    for (const Case& c : cases) {
        // In one write the reader already holds the good frame when it meets the bad one; in two
        // writes it has to carry on with the next read.
        for (bool oneWrite : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oneWrite ? ", one write" : ", two writes"));
            std::vector<uint8_t> first = before;
            AppendTo(first, c.bytes);
            if (oneWrite) {
                AppendTo(first, good);
            }
            CTestServer& server = Server();
            server.Run([&](CServerConn& conn) {
                conn.ReadGreeting();
                conn.Send(first);
                if (!oneWrite) {
                    Sleep(50);
                    conn.Send(good);
                }
                conn.WaitClosed(5000);
            });
            ASSERT_EQ(ConnectTo(server.Port()), 1);
            Notice notice;
            ASSERT_TRUE(WaitNotice(notice, 5000));
            EXPECT_EQ(notice.type, 211021);
            ASSERT_TRUE(WaitNotice(notice, 5000));
            EXPECT_EQ(notice.type, SOCKET_EVENT_ERROR);
            EXPECT_EQ(notice.header.Serial, sock.GetSerial());
            ASSERT_TRUE(WaitNotice(notice, 5000));
            EXPECT_EQ(notice.type, 211020);
            EXPECT_EQ(notice.body, (std::vector<uint8_t>{4, 2}));
            // There are exactly three notices. The bad frame causes one error and is not reported
            // again when more data arrives.
            EXPECT_FALSE(WaitNotice(notice, 100));
            // The same client socket serves all rows, so each connection is closed and its
            // leftover notices are removed before the next row starts.
            sock.Close();
            server.Join();
            DrainNotices(0);
        }
    }
}

// A length word of 0 or less, or past the maximum, leaves no frame boundary
// to find: one error, and nothing more from that connection, not even its
// close.
TEST_F(Socket, LengthWordOutOfStepIsTheConnectionsLastEvent)
{
    std::vector<uint8_t> before = Joined(ServerFrames(FRAME_MESSAGE, 1, 211021, {1}));
    std::vector<uint8_t> good = Joined(ServerFrames(FRAME_MESSAGE, 2, 211020, {2}));
    // Zero, -1 when read as a signed number, one more than the largest length allowed, and almost
    // 2 GiB.
    const uint32_t words[] = {0, 0xFFFFFFFFu, static_cast<uint32_t>(YAT_MAX_PACKET + FRAME_FIXED_SIZE + 1),
                              0x7FFFFFF0u};
    for (uint32_t word : words) {
        SCOPED_TRACE(word);
        std::vector<uint8_t> first = before;
        std::vector<uint8_t> bytes(4);
        PutLE32(bytes.data(), word);
        AppendTo(first, bytes);
        // One good frame directly behind the bad length and another in a later write. Neither may
        // be reported, because the reader can no longer tell where a frame begins.
        AppendTo(first, good);
        CTestServer& server = Server();
        server.Run([&](CServerConn& conn) {
            conn.ReadGreeting();
            conn.Send(first);
            Sleep(50);
            conn.Send(good);
            Sleep(50);
            conn.Close();
        });
        ASSERT_EQ(ConnectTo(server.Port()), 1);
        // The list is compared as a whole: the message before the bad word, one error, and no
        // closed event although the peer closes afterwards.
        EXPECT_EQ(NoticeTypes(5000, 300), (std::vector<int32_t>{211021, SOCKET_EVENT_ERROR}));
        sock.Close();
        server.Join();
    }
}

// However the connection ends, its end is one event, the last one. (A FIN
// and a RST right behind it bring two close notifications; an end that
// comes before the worker selected brings none under Wine.)
TEST_F(Socket, EachCloseIsOneEvent)
{
    std::vector<uint8_t> good = Joined(ServerFrames(FRAME_MESSAGE, 1, 211020, {3}));
    std::vector<uint8_t> many;
    for (int i = 1; i <= 2000; ++i) {
        AppendTo(many, Joined(ServerFrames(FRAME_MESSAGE, i, 211020, Pattern(100, i))));
    }
    enum End { kReset, kClose, kHalfCloseThenReset };
    // bytes is null when nothing is sent. messages is compared only for an orderly close, because
    // a reset may discard data that was not yet read; the reset rows leave it at 0.
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        End how;
        int32_t end;  // 0: either, as the two arrive
        size_t messages;
        int delayMs;  // after the greeting (0: before the worker may have selected)
    } cases[] = {
        {"reset", nullptr, kReset, SOCKET_EVENT_ERROR, 0, 100},
        {"reset after a message", &good, kReset, SOCKET_EVENT_ERROR, 0, 100},
        {"reset with much unread", &many, kReset, SOCKET_EVENT_ERROR, 0, 100},
        {"reset at once", &good, kReset, SOCKET_EVENT_ERROR, 0, 0},
        {"half close, then reset", nullptr, kHalfCloseThenReset, 0, 0, 100},
        {"a message, half close, then reset", &good, kHalfCloseThenReset, 0, 0, 100},
        {"orderly close", nullptr, kClose, SOCKET_EVENT_CLOSED, 0, 100},
        {"orderly close after a message", &good, kClose, SOCKET_EVENT_CLOSED, 1, 100},
        {"orderly close with much unread", &many, kClose, SOCKET_EVENT_CLOSED, 2000, 100},
        {"orderly close at once", &good, kClose, SOCKET_EVENT_CLOSED, 1, 0},
    };
    for (const Case& c : cases) {
        // The half close goes 0, 1 and 2 ms before the reset.
        int rounds = c.how == kHalfCloseThenReset ? 3 : 1;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(c.name);
            CTestServer& server = Server();
            server.Run([&](CServerConn& conn) {
                conn.ReadGreeting();
                Sleep(c.delayMs);
                if (c.bytes) {
                    conn.Send(*c.bytes);
                }
                if (c.how == kClose) {
                    conn.Close();
                    return;
                }
                if (c.how == kHalfCloseThenReset) {
                    conn.Shutdown();
                    // 0, 1 or 2 ms between FIN and RST, to hit the moments before, while and after
                    // the client handles the first of them.
                    Sleep(round);
                } else {
                    // Gives the data sent above 50 ms to travel before the reset; in the "at once"
                    // row the wait is 0.
                    Sleep(c.delayMs / 2);
                }
                conn.Reset();
            });
            ASSERT_EQ(ConnectTo(server.Port()), 1);
            std::vector<int32_t> types = NoticeTypes(5000, 300);
            int events = 0;
            for (int32_t type : types) {
                events += IsConnectionEvent(type) ? 1 : 0;
            }
            // Exactly one event ends the connection, and it is the last notice, so a receiver can
            // release what belongs to the connection when it sees it.
            EXPECT_EQ(events, 1);
            ASSERT_FALSE(types.empty());
            EXPECT_TRUE(IsConnectionEvent(types.back()));
            // After a half close followed by a reset either event is right, depending on which of
            // the two the client notices first.
            if (c.end) {
                EXPECT_EQ(types.back(), c.end);
            }
            if (c.how == kClose) {
                // Everything sent before an orderly close arrives first.
                EXPECT_EQ(types.size(), c.messages + 1);
            }
            sock.Close();
            server.Join();
        }
    }
    // A bad frame just before the close: its own error, then the close.
    std::vector<uint8_t> bad = RawFrame(FrameHeader(3, 1, 1, 1), Pattern(20, 1), 1);
    AppendTo(bad, good);
    CTestServer& server = Server();
    server.Run([&](CServerConn& conn) {
        conn.ReadGreeting();
        conn.Send(bad);
        conn.Close();
    });
    ASSERT_EQ(ConnectTo(server.Port()), 1);
    // Here two events are right: the error belongs to the bad frame and the close to the
    // connection. The good message between them shows that reading went on.
    EXPECT_EQ(NoticeTypes(5000, 500), (std::vector<int32_t>{SOCKET_EVENT_ERROR, 211020, SOCKET_EVENT_CLOSED}));
}

// Close ends the worker while the peer still sends: every read
// notification does a bounded share of the work and the worker looks at the
// stop event between any two.
TEST_F(Socket, CloseReturnsWhileThePeerStillFloods)
{
    // Fragments of a message that never ends (dropped past 1 MiB), and
    // filler behind a length word announcing ~2 GiB (out of step).
    std::vector<uint8_t> fragments;
    for (int i = 1; i <= 64; ++i) {
        // The final 0, where the complete frames above pass 1, marks that more fragments follow,
        // so the message stays unfinished.
        AppendTo(fragments, RawFrame(FrameHeader(FRAME_MESSAGE, 1, i, 0), Pattern(YAT_MAX_PACKET, i), 1));
    }
    std::vector<uint8_t> filler(256 * 1024, 0x5A);
    struct Case {
        const char* name;
        std::vector<uint8_t> head;
        const std::vector<uint8_t>* flood;
        bool renumber;  // the flood goes on with the next fragment numbers
    } cases[] = {
        {"fragments of one message", {}, &fragments, true},
        {"filler behind a 2 GiB frame", {0xF0, 0xFF, 0xFF, 0x7F}, &filler, false},
    };
    const DWORD floodMs = 8000;
    const size_t kPiece = 16 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<size_t> sent{0};
        std::atomic<bool> ranOut{false};
        CTestServer& server = Server();
        server.Run([&](CServerConn& conn) {
            conn.ReadGreeting();
            // Nothing for the first row. For the second, the bytes F0 FF FF 7F are the
            // little-endian length 0x7FFFFFF0, and the filler follows as its supposed content.
            conn.Send(c.head);
            std::vector<uint8_t> block = *c.flood;
            DWORD start = GetTickCount();
            for (int round = 0;; ++round) {
                // Limits the flood to 8 seconds if the client does not close. ranOut then records
                // that the script ended the flood and not Close.
                if (GetTickCount() - start >= floodMs) {
                    ranOut = true;
                    break;
                }
                // The numbering goes on from round to round, 65 to 128 in the second, because the
                // same numbers again would be repeats and not a longer message.
                if (c.renumber && round > 0) {
                    block.clear();
                    for (int i = 1; i <= 64; ++i) {
                        AppendTo(block, RawFrame(FrameHeader(FRAME_MESSAGE, 1, round * 64 + i, 0),
                                                 Pattern(YAT_MAX_PACKET, i), 1));
                    }
                }
                bool closed = false;
                for (size_t pos = 0; pos < block.size() && !closed; pos += kPiece) {
                    size_t end = std::min(pos + kPiece, block.size());
                    std::vector<uint8_t> piece(block.begin() + pos, block.begin() + end);
                    // A failed send is how the script learns that the client closed. Small pieces
                    // let it notice soon.
                    closed = !conn.Send(piece);
                    sent += closed ? 0 : piece.size();
                }
                if (closed) {
                    break;  // the client closed
                }
            }
            conn.WaitClosed(5000);
        });
        ASSERT_EQ(ConnectTo(server.Port()), 1);
        DWORD start = GetTickCount();
        // Waits until 256 KiB are out or 2 seconds have passed, so that Close meets a worker busy
        // reading. On a slow machine a single piece of 16 KiB is enough for the check below.
        while (sent < (256u << 10) && Since(start) < 2000) {
            Sleep(10);
        }
        EXPECT_GE(sent.load(), kPiece) << "the flood is under way";
        DWORD closeStart = GetTickCount();
        sock.Close();
        DWORD closeMs = Since(closeStart);
        // Far below the 8 seconds of the flood, so a worker that keeps reading while data arrives
        // cannot meet it.
        EXPECT_LT(closeMs, 1000u);
        server.Join();
        EXPECT_FALSE(ranOut) << "Close waited for the flood to end";
        DrainNotices(0);
    }
}

// The connect's own time-out holds against a listener that never accepts
// (its backlog full, the handshake never answered).
TEST_F(Socket, ConnectToAListenerThatNeverAcceptsTimesOut)
{
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a;
    // Port 0 lets the system pick a free port, which getsockname reports after the bind.
    ASSERT_TRUE(ResolveAddress("127.0.0.1", 0, &a));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    int size = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    int port = ntohs(a.sin_port);
    // Fill the backlog: connections until one is no longer answered.
    std::vector<SOCKET> fillers;
    bool full = false;
    while (!full && fillers.size() < 64) {
        SOCKET f = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long on = 1;
        // Non-blocking, so that connect returns at once and select below can limit the wait.
        ioctlsocket(f, FIONBIO, &on);
        connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(f, &writable);
        timeval tv{0, 300 * 1000};
        // select returns 0 when the socket did not become writable within 300 ms, which means that
        // the handshake got no answer and the backlog is full. The earlier sockets stay open to
        // keep their places.
        full = select(0, nullptr, &writable, nullptr, &tv) == 0;
    }
    ASSERT_TRUE(full);
    DWORD start = GetTickCount();
    EXPECT_EQ(sock.Connect("127.0.0.1", port, 1, nullptr, GetCurrentThreadId(), 0, nullptr, 0, 0), 0);
    DWORD spent = Since(start);
    // The lower bound shows that the attempt really waited for its one-second time-out and was not
    // simply refused.
    EXPECT_GE(spent, 900u) << "fails by the time-out";
    EXPECT_LT(spent, 5000u);
    EXPECT_EQ(sock.GetSocket(), INVALID_SOCKET);
    // The fillers may be closed only now; freeing a place earlier could let the tested connection
    // through.
    for (SOCKET f : fillers) {
        closesocket(f);
    }
    closesocket(listener);
}

// A host of more than 127 characters is refused before any lookup, by the
// one resolver that the game socket, the asynchronous socket and the proxy
// socket share.
TEST_F(Socket, HostsLongerThan127CharactersAreRefused)
{
    // 127.0.0.1 as one octal number, padded with leading zeros.
    std::string longest = std::string(127 - 12, '0') + "017700000001";
    ASSERT_EQ(longest.size(), 127u);
    sockaddr_in a;
    // 017700000001 in octal is 0x7F000001, that is 127.0.0.1. Leading zeros do not change the
    // value, so the length varies while the address stays valid.
    ASSERT_EQ(ResolveAddress(longest.c_str(), 7, &a), 1);
    EXPECT_EQ(a.sin_addr.s_addr, inet_addr("127.0.0.1"));
    EXPECT_EQ(ntohs(a.sin_port), 7);
    for (size_t length : {128u, 129u, 4096u}) {
        SCOPED_TRACE(length);
        // The same address with 128 or more characters: it would still resolve, so the refusal can
        // only come from the length.
        std::string host = std::string(length - 12, '0') + "017700000001";
        // Clears the error code, so that the WSAEINVAL read afterwards must have been set by this
        // call.
        WSASetLastError(0);
        EXPECT_EQ(ResolveAddress(host.c_str(), 7, &a), 0);
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
        EXPECT_EQ(sock.Connect(host.c_str(), 7, 1, nullptr, GetCurrentThreadId(), 0, nullptr, 0, 0), 0);
        CAsyncSocket async;
        ASSERT_TRUE(async.Create());
        EXPECT_FALSE(async.Connect(host.c_str(), 7));
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    }
    // The longest host still connects, through each of them.
    CTestServer& server = Server();
    server.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    EXPECT_EQ(sock.Connect(longest.c_str(), server.Port(), 5, nullptr, GetCurrentThreadId(), 0, nullptr, 0, 0), 1);
    CTestServer& other = Server();
    other.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    CAsyncSocket async;
    ASSERT_TRUE(async.Create());
    // A non-blocking connect usually reports WSAEWOULDBLOCK while it is under way, which here
    // means that the host was accepted.
    EXPECT_TRUE(async.Connect(longest.c_str(), static_cast<UINT>(other.Port())) || WSAGetLastError() == WSAEWOULDBLOCK);
}

// A request that comes in while Close removes the peers, and leaves after
// Close returned, takes its own count back out: the count never goes below
// zero, so the next Close still waits for requests inside.
class CRacingSocket : public CYatSocket {
public:
    CRacingSocket() : CYatSocket(nullptr, 0, 0, 0, 1, YAT_MAX_PACKET)
    {
        inside = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    // Releases a request that may still be held, then joins its thread: destroying a joinable
    // std::thread ends the program. This happens before the events are closed and before the base
    // class is torn down, since the thread uses both.
    ~CRacingSocket() override
    {
        SetEvent(release);
        if (racer.joinable()) {
            racer.join();
        }
        CloseHandle(inside);
        CloseHandle(release);
    }
    // Starts the race at a fixed point: the peers are already gone, but Close has not returned
    // yet. Only the first call does so, because assigning to a racer that is still joinable would
    // end the program.
    void RemoveAllPeers() override
    {
        CYatSocket::RemoveAllPeers();
        if (!raced) {
            raced = true;
            // A request on another thread, held at its peer lookup.
            holdLookup = true;
            racer = std::thread([this] {
                SocketEventHeader options;
                memset(&options, 0, sizeof options);
                MessageRecord request = MakeRecord(211000, {1});
                int timedOut = -1;
                result = Request(&options, &request, nullptr, &timedOut, 100, 0, 0, 1);
            });
            // Close goes on only when the request has reached its peer lookup and is therefore
            // counted as inside. The limit of 5 seconds keeps a failure from hanging the test.
            WaitForSingleObject(inside, 5000);
        }
    }
    PeerInfo* FindPeer(const char* host, int port, CString& key) override
    {
        // exchange lets exactly one lookup see true, so only the racing request is held and other
        // lookups pass straight through.
        if (holdLookup.exchange(false)) {
            SetEvent(inside);
            WaitForSingleObject(release, 5000);
        }
        // Runs after the release, when the peers have long been removed, so the request finds none
        // and fails.
        return CYatSocket::FindPeer(host, port, key);
    }

    HANDLE inside;
    HANDLE release;
    std::thread racer;
    std::atomic<bool> holdLookup{false};
    bool raced = false;
    std::atomic<int> result{-1};
};

TEST(SocketInFlight, RequestRacingTheCloseLeavesTheCountToItself)
{
    CRacingSocket racing;
    CTestServer server;
    server.Run([&](CServerConn& c) { c.WaitClosed(5000); });
    std::vector<uint8_t> g = GreetingBytes("kobu 12.0");
    ASSERT_EQ(racing.Connect("127.0.0.1", server.Port(), 5, nullptr, GetCurrentThreadId(), 0, g.data(),
                             static_cast<int>(g.size()), 0),
              1);
    racing.Close();
    // Close has returned and the held request still counts. If Close had set the count to 0, this
    // would read 0, and the request leaving later would take it to -1.
    EXPECT_EQ(racing.GetRequestsInFlight(), 1) << "the request is still inside";
    SetEvent(racing.release);
    // After the join both the result and the final count are settled. The request took off the one
    // it had added, which gives 0.
    racing.racer.join();
    EXPECT_EQ(racing.result, 0) << "no peer after Close";
    EXPECT_EQ(racing.GetRequestsInFlight(), 0);
    server.Join();
}

}  // namespace
