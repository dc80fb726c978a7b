// A client of the game server for tests and tools: one blocking TCP
// connection on 127.0.0.1 speaking the wire protocol through base/.
#pragma once

#include "protocol.h"
#include "wire_stream.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CTestClient {
public:
    explicit CTestClient(const uint8_t key[16]);
    ~CTestClient();
    CTestClient(const CTestClient&) = delete;
    CTestClient& operator=(const CTestClient&) = delete;

    // Connects and, unless greeting is false, writes the client's greeting.
    bool Connect(int port, bool greeting = true);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    bool SendRaw(const std::string& bytes);

    // One request. With wait the reply (kind 2, the request's id) is awaited
    // for at most timeoutMs; notifications that arrive meanwhile are kept.
    bool Request(int type, const kobu_proto::CBody& body, bool wait, int* code = nullptr,
                 kobu_proto::CBody* reply = nullptr, int timeoutMs = 3000);
    // The next notification of this type not yet taken by this call.
    bool NextNotify(int type, kobu_proto::CBody* body = nullptr, int timeoutMs = 3000);
    // Reads whatever arrives within timeoutMs; false once the peer closed.
    bool Pump(int timeoutMs);
    // Waits until the server closes the connection.
    bool WaitClosed(int timeoutMs);

    // Every notification received, in order (never removed).
    const std::vector<WireMessage>& Notifications() const { return m_notes; }
    // Replies that matched no request, those still held included.
    int StrayReplies() const { return m_stray + static_cast<int>(m_replies.size()); }

    // The identity used in request bodies.
    int nUserId = 0, nRoomId = 1, nTableId = 1, nChair = 0;
    bool bLooker = false;
    kobu_proto::CBody Identity(int size) const;
    // The framework's requests.
    bool EnterGame(int* code, kobu_proto::CBody* reply);
    bool Ready();

private:
    int m_fd = -1;
    uint8_t m_key[16];
    std::unique_ptr<CWireStream> m_stream;
    std::vector<WireMessage> m_notes;
    std::vector<WireMessage> m_replies;
    std::map<int, size_t> m_cursor;
    int m_stray = 0;
    bool m_peerClosed = false;
};
