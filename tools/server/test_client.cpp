// The test client: blocking socket, poll with time-outs.
#include "test_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kobu_proto;

namespace {

}  // namespace

CTestClient::CTestClient(const uint8_t key[16])
{
    // sizeof is taken of the member array; the parameter key is really a pointer, and its size
    // would be that of an address.
    memcpy(m_key, key, sizeof m_key);
}

CTestClient::~CTestClient()
{
    Close();
}

bool CTestClient::Connect(int port, bool greeting)
{
    // Closing first lets one client connect again and again. Notifications, cursors and held
    // replies from the earlier connection are kept; just the stream and the closed flag start
    // afresh.
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0) {
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Close();
        return false;
    }
    int one = 1;
    // Turns off the delay TCP may put on small writes, so short requests leave at once and do not
    // upset timed tests.
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_stream.reset(new CWireStream(m_key, false));
    m_peerClosed = false;
    // Without the greeting the connection stays silent, and a test can choose the first bytes
    // itself through SendRaw.
    if (!greeting) {
        return true;
    }
    std::string bytes;
    CWireStream::BuildGreeting(GREETING, GREETING_SIZE, bytes);
    return SendRaw(bytes);
}

void CTestClient::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
    // The -1 makes a second Close harmless, which matters because Connect, its failure path and
    // the destructor all call it.
    m_fd = -1;
}

bool CTestClient::SendRaw(const std::string& bytes)
{
    size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        // send may take part of the data, hence the loop. MSG_NOSIGNAL makes a connection closed
        // by the peer an error return here instead of a SIGPIPE that would end the test process.
        ssize_t n = send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return m_fd >= 0;
}

bool CTestClient::Pump(int timeoutMs)
{
    if (m_fd < 0 || m_peerClosed) {
        return false;
    }
    pollfd p{m_fd, POLLIN, 0};
    // poll takes a negative time-out as "wait for ever", so a deadline already past becomes 0.
    // Running out of time returns true: the connection is still there, just quiet.
    int r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r <= 0) {
        return r == 0;
    }
    uint8_t buf[16384];
    ssize_t n = recv(m_fd, buf, sizeof buf, 0);
    if (n <= 0) {
        m_peerClosed = true;
        return false;
    }
    std::vector<WireMessage> messages;
    // One read may hold part of a frame or several frames, so true with no new message is normal.
    // A stream that Feed refuses is treated like a closed peer.
    if (!m_stream->Feed(buf, static_cast<unsigned>(n), messages)) {
        m_peerClosed = true;
        return false;
    }
    for (WireMessage& m : messages) {
        if (m.nKind == FRAME_REPLY) {
            m_replies.push_back(std::move(m));
        } else {
            // Notifications are only ever appended, which keeps the positions in m_cursor valid.
            m_notes.push_back(std::move(m));
        }
    }
    return true;
}

bool CTestClient::WaitClosed(int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (!m_peerClosed && NowMs() < end) {
        Pump(static_cast<int>(end - NowMs()));
    }
    return m_peerClosed;
}

bool CTestClient::Request(int type, const CBody& body, bool wait, int* code, CBody* reply, int timeoutMs)
{
    if (m_fd < 0) {
        return false;
    }
    std::string bytes;
    int32_t id = m_stream->Encode(FRAME_MESSAGE, 0, wait ? 1 : 0, type, body.Data(), body.Size(), bytes);
    if (!id || !SendRaw(bytes)) {
        return false;
    }
    if (!wait) {
        return true;
    }
    // One deadline covers the whole wait, so unrelated traffic cannot stretch it.
    const int64_t end = NowMs() + timeoutMs;
    for (;;) {
        for (size_t i = 0; i < m_replies.size(); ++i) {
            if (m_replies[i].nMessageId != id) {
                continue;
            }
            if (code) {
                *code = m_replies[i].nType;
            }
            if (reply) {
                *reply = CBody(m_replies[i].Body.data(), static_cast<int>(m_replies[i].Body.size()));
            }
            m_replies.erase(m_replies.begin() + static_cast<long>(i));
            return true;
        }
        // What is left matched no request that is still waiting, for example an answer that came
        // after its time-out. It is counted once and dropped.
        if (!m_replies.empty()) {
            m_stray += static_cast<int>(m_replies.size());
            m_replies.clear();
        }
        int64_t left = end - NowMs();
        if (left <= 0 || !Pump(static_cast<int>(left))) {
            return false;
        }
    }
}

bool CTestClient::NextNotify(int type, CBody* body, int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    // Each type has its own cursor, starting at 0. With notifications A, B, A, taking B moves B's
    // cursor to 2, and the next call for A still finds the first one. When nothing matches, the
    // cursor rests at the end, so later scans cover new arrivals only.
    size_t& cursor = m_cursor[type];
    for (;;) {
        for (; cursor < m_notes.size(); ++cursor) {
            if (m_notes[cursor].nType != type) {
                continue;
            }
            if (body) {
                *body = CBody(m_notes[cursor].Body.data(), static_cast<int>(m_notes[cursor].Body.size()));
            }
            ++cursor;
            return true;
        }
        int64_t left = end - NowMs();
        // With a time-out of 0 this returns before any Pump, so such a call sees just what has
        // already been received.
        if (left <= 0 || !Pump(static_cast<int>(left))) {
            return false;
        }
    }
}

CBody CTestClient::Identity(int size) const
{
    CBody b(size);
    b.Set(off::UserId, nUserId);
    b.Set(off::RoomId, nRoomId);
    b.Set(off::TableId, nTableId);
    b.Set(off::Chair, nChair);
    return b;
}

bool CTestClient::EnterGame(int* code, CBody* reply)
{
    CBody b(ENTER_GAME_SIZE);
    b.Set(off::EnterUserId, nUserId);
    b.Set(off::EnterRoom, nRoomId);
    b.Set(off::EnterTable, nTableId);
    b.Set(off::EnterChair, nChair);
    b.Set(off::EnterLooker, bLooker ? 1 : 0);
    b.SetText(off::EnterMachineId, "0123456789abcdef", 32);
    // True means that a reply came, not that the server let the player in; callers have to look at
    // code.
    return Request(REQ_ENTER_GAME, b, true, code, reply, 5000);
}

bool CTestClient::Ready()
{
    return Request(REQ_READY, Identity(TABLE_REQUEST_SIZE), false);
}
