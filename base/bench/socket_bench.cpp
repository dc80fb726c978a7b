// Hand-run timing of the socket under Wine (not a test): request round
// trips on loopback (p50, p99) and stream-to-decode throughput, against an
// in-process server thread.
//   socket_bench.exe [round trips] [messages] [body bytes]
#include "test_server.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Seconds from the performance counter. The counter's frequency is fixed while Windows runs, so
// the static initializer asks for it once, on the first call.
double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Hands the calling thread's id to the socket, so call it from the thread whose message queue main
// prepared. Callers treat zero as failure.
int Connect(CYatSocket& sock, int port)
{
    std::vector<uint8_t> g = GreetingBytes("kobu 12.0");
    return sock.Connect("127.0.0.1", port, 5, nullptr, GetCurrentThreadId(), 0, g.data(), static_cast<int>(g.size()),
                        0);
}

void RoundTrips(int count)
{
    CTestServer server;
    server.Run([count](CServerConn& c) {
        c.ReadGreeting();
        for (int i = 0; i < count; ++i) {
            ReceivedMessage m;
            // A failed read ends the server's loop early, so that Join does not wait for requests
            // that never come.
            if (!c.ReadMessage(m)) {
                return;
            }
            c.SendReply(m.header.MessageId, 10, m.body);
        }
        c.WaitClosed(5000);
    });
    CYatSocket sock(TestKey(), 128, CODEC_AES, 0, 1, YAT_MAX_PACKET);
    if (!Connect(sock, server.Port())) {
        printf("round trips: connect failed\n");
        return;
    }
    std::vector<uint8_t> body(64, 0x42);
    std::vector<double> times;
    SocketEventHeader options;
    memset(&options, 0, sizeof options);
    options.NeedsReply = 1;
    MessageRecord request = MakeRecord(201001, body);
    for (int i = 0; i < count; ++i) {
        MessageRecord reply;
        memset(&reply, 0, sizeof reply);
        int timedOut = 0;
        double t0 = Now();
        int ok = sock.Request(&options, &request, &reply, &timedOut, 5000, 0, 0, 1);
        times.push_back(Now() - t0);
        // Freed on failure too; the memset above leaves a null body if Request never fills the
        // reply in.
        FreeMessageRecord(&reply);
        if (!ok) {
            printf("round trips: request %d failed\n", i);
            break;
        }
    }
    // Close comes before Join: the server thread sits in WaitClosed until the client goes away or
    // the wait runs out.
    sock.Close();
    server.Join();
    std::sort(times.begin(), times.end());
    if (times.empty()) {
        return;
    }
    // Needs sorted, non-empty times. With 5000 entries, 0.99 picks index 4950; the min keeps a q
    // near 1 within the last index. Seconds become microseconds.
    auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))] * 1e6; };
    printf("round trip, %zu requests of 64 bytes: p50 %.0f us, p99 %.0f us, max %.0f us\n", times.size(), at(0.50),
           at(0.99), times.back() * 1e6);
}

// Encodes the whole stream before the server starts, so the clock covers sending, receiving and
// decoding but not making the messages.
void Throughput(int messages, int bodyBytes)
{
    std::vector<uint8_t> stream;
    std::vector<uint8_t> body = Pattern(static_cast<size_t>(bodyBytes), 1);
    for (int i = 1; i <= messages; ++i) {
        AppendTo(stream, Joined(ServerFrames(FRAME_MESSAGE, i, 211110, body)));
    }
    volatile double sendStart = 0;
    CTestServer server;
    server.Run([&](CServerConn& c) {
        c.ReadGreeting();
        sendStart = Now();
        c.Send(stream);
        c.WaitClosed(30000);
    });
    CYatSocket sock(TestKey(), 128, CODEC_AES, 0, 1, YAT_MAX_PACKET);
    if (!Connect(sock, server.Port())) {
        printf("throughput: connect failed\n");
        return;
    }
    int got = 0;
    Notice notice;
    while (got < messages && WaitNotice(notice, 10000)) {
        // Notices of another type or size are skipped without being counted. A wait that times out
        // ends the loop, and the report then shows got below messages.
        if (notice.type == 211110 && notice.body.size() == body.size()) {
            ++got;
        }
    }
    double spent = Now() - sendStart;
    sock.Close();
    server.Join();
    double mb = static_cast<double>(stream.size()) / (1024.0 * 1024.0);
    printf("stream to decoded posts, %d of %d messages of %d bytes (%.1f MiB on the wire): %.3f s, %.1f MiB/s, "
           "%.0f messages/s\n",
           got, messages, bodyBytes, mb, spent, mb / spent, got / spent);
}

}  // namespace

int main(int argc, char** argv)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    RegisterSocketWindowClass();
    MSG msg;
    // Makes Windows create this thread's message queue before a socket is given the thread's id;
    // posting to a thread without a queue fails.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    int trips = argc > 1 ? atoi(argv[1]) : 5000;
    int messages = argc > 2 ? atoi(argv[2]) : 2000;
    int bodyBytes = argc > 3 ? atoi(argv[3]) : 16384;
    RoundTrips(trips);
    Throughput(messages, bodyBytes);
    Throughput(messages * 10, 100);
    UnregisterSocketWindowClass();
    WSACleanup();
    return 0;
}
