// Scripted peers for the socket tests: a listener on 127.0.0.1 with plain
// blocking Winsock, a script run on its own thread for each accepted
// connection, and the test thread's side of WM_SOCKET_NOTIFY.
#pragma once

#include "server_frames.h"
#include "test_receiver.h"
#include "yat_socket.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// One accepted connection, seen from the server.
class CServerConn {
public:
    explicit CServerConn(SOCKET s) : m_socket(s), m_receiver(TestKey(), 128) {}
    ~CServerConn() { Close(); }

    SOCKET Socket() const { return m_socket; }
    bool RecvExact(void* data, int n, int timeoutMs);
    // [u32 L][L bytes]
    bool ReadGreeting(std::vector<uint8_t>& greeting, int timeoutMs = 5000);
    bool ReadGreeting()
    {
        std::vector<uint8_t> greeting;
        return ReadGreeting(greeting);
    }
    // The greeting, then the first message.
    bool ReadFirstMessage(ReceivedMessage& message) { return ReadGreeting() && ReadMessage(message); }
    // The next message the client wrote.
    bool ReadMessage(ReceivedMessage& message, int timeoutMs = 5000);
    bool Send(const std::vector<uint8_t>& bytes);
    // One byte per segment.
    bool SendSlowly(const std::vector<uint8_t>& bytes);
    bool SendReply(int32_t messageId, int32_t code, const std::vector<uint8_t>& body)
    {
        return Send(Joined(ServerFrames(FRAME_REPLY, messageId, code, body)));
    }
    // Waits until the client closes its end (recv returns 0 or fails).
    bool WaitClosed(int timeoutMs);
    void Reset();     // RST instead of FIN
    void Shutdown();  // FIN, the socket still open
    void Close();

private:
    SOCKET m_socket;
    CTestReceiver m_receiver;
    size_t m_taken = 0;
};

class CTestServer {
public:
    using Script = std::function<void(CServerConn&)>;
    CTestServer();
    ~CTestServer();
    int Port() const { return m_port; }
    // Accepts one connection (within acceptMs) and runs the script on it, on a thread.
    void Run(Script script, int acceptMs = 5000);
    // Waits for the script to end.
    void Join();
    bool Accepted() const { return m_accepted; }
    // Receive buffer of the connections still to be accepted.
    void SetReceiveBuffer(int bytes)
    {
        setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
    }

private:
    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_accepted{false};
};

// Blocks in a plain listen/accept without a script (the test drives it).
SOCKET AcceptOne(SOCKET listener, int timeoutMs);
SOCKET ListenLoopback(int* port);

struct Notice {
    SocketEventHeader header;
    int32_t type = 0;
    std::vector<uint8_t> body;
};

// Takes the next WM_SOCKET_NOTIFY of this thread within the time, freeing
// the posted blocks as their receiver.
bool WaitNotice(Notice& notice, int timeoutMs);
// Frees whatever is still queued; returns how many notices there were.
int DrainNotices(int quietMs);

inline std::vector<uint8_t> GreetingBytes(const char* text)
{
    return std::vector<uint8_t>(text, text + strlen(text) + 1);
}
