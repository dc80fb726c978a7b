// Sockets, the message dispatch and the framework's requests.
#include "game_server.h"

#include "yat_wire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kobu_proto;

namespace {

constexpr int MAX_CONNECTIONS = 64;
// 4u << 20 is 4,194,304 bytes. WriteTo compares this with what is left after the socket stops
// taking data, so a larger burst that the peer reads in time does no harm.
constexpr size_t MAX_PENDING_OUT = 4u << 20;  // a peer that reads nothing is closed

// Reads the present flags first, so that adding O_NONBLOCK leaves the others as they were.
bool SetNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

// The dispatch table: id, shortest body accepted, whether the connection
// must have entered the game first, handler.
const CGameServer::Handler CGameServer::s_handlers[] = {
    {REQ_CHECK_VERSION, 0, false, &CGameServer::OnCheckVersion},
    {REQ_ENTER_GAME, ENTER_GAME_SIZE, false, &CGameServer::OnEnterGame},
    {REQ_HEARTBEAT, HEARTBEAT_SIZE, true, &CGameServer::OnHeartbeat},
    {REQ_LEAVE_TABLE, LEAVE_TABLE_SIZE, true, &CGameServer::OnLeaveTable},
    {REQ_QUERY_GAME_RUNNING, TABLE_REQUEST_SIZE, true, &CGameServer::OnQueryRunning},
    {REQ_GET_TABLE_DATA, TABLE_REQUEST_SIZE, true, &CGameServer::OnGetTableData},
    {REQ_READY, TABLE_REQUEST_SIZE, true, &CGameServer::OnReady},
    {REQ_SEND_VALUE, 36, true, &CGameServer::OnSendValue},
    {REQ_CALL_PLAYER, CALL_PLAYER_SIZE, true, &CGameServer::OnCallPlayer},
    {REQ_CHAT, CHAT_SIZE, true, &CGameServer::OnChat},
    {REQ_ASK_LOOK, TABLE_REQUEST_SIZE, true, &CGameServer::OnAskLook},
    {REQ_LOOK_ANSWER, LOOK_ANSWER_SIZE, true, &CGameServer::OnLookAnswer},
    {REQ_PLAY_CARDS, PLAY_HEADER_SIZE, true, &CGameServer::OnPlayCards},
    {REQ_CALL_TRUMP, CALL_TRUMP_SIZE, true, &CGameServer::OnCallTrump},
    {REQ_BURY_BOTTOM, BURY_BOTTOM_SIZE, true, &CGameServer::OnBuryBottom},
    {REQ_RESUME, TABLE_REQUEST_SIZE, true, &CGameServer::OnResume},
    {REQ_ASK_QUIT, QUIT_REQUEST_SIZE, true, &CGameServer::OnAskQuit},
    {REQ_QUIT_ANSWER, QUIT_ANSWER_SIZE, true, &CGameServer::OnQuitAnswer},
    {REQ_OFFLINE_TIMEOUT, OFFLINE_TIMEOUT_SIZE, true, &CGameServer::OnOfflineTimeout},
};

// Opens no socket: that is left to Start. A caller that uses only AddLocalConnection and Deliver
// can do without Start and Run.
CGameServer::CGameServer(const CServerSettings& settings) : m_settings(settings), m_table(new CServerTable(settings)) {}

// Closes the descriptors directly and not through CloseConnection, so nobody is notified and no
// seat changes. Run must have returned before this.
CGameServer::~CGameServer()
{
    for (auto& entry : m_conns) {
        if (entry.second->nFd >= 0) {
            close(entry.second->nFd);
        }
    }
    if (m_listenFd >= 0) {
        close(m_listenFd);
    }
    for (int fd : m_wakeFds) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// Returns 1 when the server listens, or 0 with the reason in error. What was opened before a
// failure stays in the members, and the destructor closes it.
int CGameServer::Start(std::string& error)
{
    // Both ends must not block: the read end so that the loop in DrainCommands stops at an empty
    // pipe, the write end so that Stop and PostNotice cannot hang on a full one.
    if (pipe(m_wakeFds) != 0 || !SetNonBlocking(m_wakeFds[0]) || !SetNonBlocking(m_wakeFds[1])) {
        error = "cannot make the wake-up pipe";
        return 0;
    }
    m_listenFd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenFd < 0) {
        error = "cannot make a socket";
        return 0;
    }
    int one = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_settings.nPort));
    // Bound to the loopback address, so only programs on this machine can connect.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listenFd, 16) != 0 ||
        !SetNonBlocking(m_listenFd)) {
        error = "cannot listen on 127.0.0.1 port " + std::to_string(m_settings.nPort);
        return 0;
    }
    // With nPort 0 the system picks the port, and only the socket knows which; m_port therefore
    // comes from getsockname and not from the settings.
    socklen_t len = sizeof addr;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    return 1;
}

void CGameServer::Stop()
{
    // The flag is set before the byte is written, so that Run finds it set when the pipe wakes it.
    // A failed write on a full pipe can be ignored, because a full pipe wakes poll just as well.
    m_stop = true;
    if (m_wakeFds[1] >= 0) {
        char b = 1;
        ssize_t n = write(m_wakeFds[1], &b, 1);
        (void)n;
    }
}

void CGameServer::PostNotice(int type, int userId, int limit, const char* text)
{
    // Only builds and queues the notice; the connections are touched later, in DrainCommands on
    // Run's thread. The type decides which fields are filled, and a type not listed here is
    // dropped without a wake-up.
    CBody body(NOTICE_SIZE);
    switch (type) {
    case NTF_SILVER_SHORT:
    case NTF_SCORE_SHORT:
    case NTF_SCORE_OVER_LIMIT:
        body.Set(off::NoticeUserId, userId);
        break;
    case NTF_USER_ROUNDS_OVER_LIMIT:
        body.Set(off::NoticeUserId, userId);
        body.Set(off::NoticeUserLimit, limit);
        break;
    case NTF_TABLE_ROUNDS_OVER_LIMIT:
        body.Set(off::NoticeTableLimit, limit);
        break;
    case NTF_TABLE_OVER_TEXT:
        body.SetText(off::NoticeText, text ? text : "", NOTICE_SIZE - off::NoticeText);
        break;
    default:
        return;
    }
    {
        // The block ends the lock before the wake-up byte is written, so the woken thread need not
        // wait for it.
        std::lock_guard<std::mutex> guard(m_commandLock);
        m_commands.emplace_back(type, std::move(body));
    }
    if (m_wakeFds[1] >= 0) {
        char b = 1;
        ssize_t n = write(m_wakeFds[1], &b, 1);
        (void)n;
    }
}

void CGameServer::DrainCommands()
{
    char buf[64];
    // The pipe is emptied before the queue is taken. The other way round, a notice posted in
    // between would lose its wake-up byte and lie in the queue until some later one arrives.
    while (read(m_wakeFds[0], buf, sizeof buf) > 0) {
    }
    std::vector<std::pair<int, CBody>> commands;
    {
        // Swapping keeps the lock short: the sending below runs without it, and notices posted
        // meanwhile go into the emptied queue.
        std::lock_guard<std::mutex> guard(m_commandLock);
        commands.swap(m_commands);
    }
    for (auto& command : commands) {
        NotifyAll(command.first, command.second);
    }
}

// One pass polls, handles the wake-up pipe, the clients and new connections, runs the ticks and
// then sends what was queued. The lists are rebuilt on each pass because connections come and go.
void CGameServer::Run()
{
    std::vector<pollfd> fds;
    std::vector<int> ids;
    while (!m_stop) {
        fds.clear();
        ids.clear();
        // The listener is always fds[0] and the pipe fds[1], so the client at fds[i] has its id in
        // ids[i - 2]. Local connections without a socket are left out of both lists.
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_wakeFds[0], POLLIN, 0});
        for (auto& entry : m_conns) {
            Connection& c = *entry.second;
            if (c.nFd < 0) {
                continue;
            }
            short events = POLLIN;
            // POLLOUT is asked for only while output waits; an idle socket is nearly always
            // writable, and poll would return at once each time.
            if (!c.Out.empty()) {
                events |= POLLOUT;
            }
            fds.push_back({c.nFd, events, 0});
            ids.push_back(c.nId);
        }
        // The wait runs to the next deadline but is held between 0 and 100 ms: a deadline 30 ms
        // away gives 30, one already past gives 0, one 5000 ms away gives 100.
        int64_t wait = NextDeadline() - NowMs();
        if (wait < 0) {
            wait = 0;
        }
        if (wait > 100) {
            wait = 100;
        }
        int n = poll(fds.data(), fds.size(), static_cast<int>(wait));
        // After an interrupted poll n is -1, so the block for ready sockets is skipped but the
        // ticks below still run.
        if (n < 0 && errno != EINTR) {
            break;
        }
        if (m_stop) {
            break;
        }
        if (n > 0) {
            if (fds[1].revents & POLLIN) {
                DrainCommands();
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                // Looked up by id because handling an earlier entry in this pass may have closed
                // this one.
                Connection* c = FindConnection(ids[i - 2]);
                if (!c) {
                    continue;
                }
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    ReadFrom(*c);
                }
                // ReadFrom may have closed the connection, so c is fetched again before it is
                // written to.
                c = FindConnection(ids[i - 2]);
                if (c && (fds[i].revents & POLLOUT)) {
                    WriteTo(*c);
                }
            }
            if (fds[0].revents & POLLIN) {
                AcceptAll();
            }
        }
        OnTick();
        InjectTick();
        // Write what the handlers queued right away; poll covers the rest.
        std::vector<int> all;
        // WriteTo may close a connection and so erase it from m_conns; walking a copy of the ids
        // keeps the loop valid.
        for (auto& entry : m_conns) {
            all.push_back(entry.first);
        }
        for (int id : all) {
            if (Connection* c = FindConnection(id)) {
                if (c->nFd >= 0 && !c->Out.empty()) {
                    WriteTo(*c);
                }
            }
        }
    }
}

void CGameServer::AcceptAll()
{
    for (;;) {
        int fd = accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) {
            return;
        }
        // A connection over the limit is accepted and closed at once. Left in the queue, it would
        // keep the listener readable and poll would never wait.
        if (m_conns.size() >= MAX_CONNECTIONS || !SetNonBlocking(fd)) {
            close(fd);
            continue;
        }
        int one = 1;
        // Sends small frames without waiting to gather more data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::unique_ptr<Connection> c(new Connection);
        // Ids count upward while the system reuses descriptor numbers, so an old id does not lead
        // to a newer connection that got the same descriptor.
        c->nId = m_nextConnId++;
        c->nFd = fd;
        c->Stream.reset(new CWireStream(m_settings.Key, true, false));  // clients send no replies
        if (m_settings.bLog) {
            printf("conn=%d connected%s\n", c->nId, LogTime().c_str());
        }
        m_conns[c->nId] = std::move(c);
    }
}

void CGameServer::ReadFrom(Connection& c)
{
    // The id is copied because Dispatch or CloseConnection may destroy c; after either, only the
    // id may be used until a lookup succeeds.
    const int id = c.nId;
    uint8_t buf[8192];
    // At most 16 reads of 8192 bytes, 131,072 in all, are taken per call. Whatever remains keeps
    // the socket readable for the next poll.
    for (int round = 0; round < 16; ++round) {  // then the others get their turn
        ssize_t n = recv(c.nFd, buf, sizeof buf, 0);
        // A result of 0 means that the peer closed its side. The errors excepted here only mean
        // that there is nothing to read just now.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            CloseConnection(id);
            return;
        }
        if (n < 0) {
            return;
        }
        std::vector<WireMessage> messages;
        const bool hadGreeting = c.Stream->GreetingDone();
        int ok = c.Stream->Feed(buf, static_cast<unsigned>(n), messages);
        // The greeting is compared once, in the read that completes it; a wrong one is treated
        // like a broken stream.
        if (!hadGreeting && c.Stream->GreetingDone()) {
            const std::string& g = c.Stream->Greeting();
            if (g.size() != GREETING_SIZE || memcmp(g.data(), GREETING, GREETING_SIZE) != 0) {
                ok = 0;
            }
        }
        // If the stream breaks in the same read that completes the greeting, its messages are
        // dropped. If it breaks in a later read, the messages decoded before the break are still
        // dispatched, and then the connection is closed.
        if (!c.Stream->GreetingDone() || (!hadGreeting && !ok)) {
            messages.clear();  // nothing before a good greeting
        }
        for (const WireMessage& m : messages) {
            Connection* live = FindConnection(id);
            if (!live) {
                return;
            }
            Dispatch(*live, m);
        }
        if (!ok) {
            if (m_settings.bLog) {
                printf("conn=%d bad greeting or broken stream\n", id);
            }
            CloseConnection(id);
            return;
        }
        // The next round would use c again, so stop if the last message closed it.
        if (!FindConnection(id)) {
            return;
        }
    }
}

// Sends until the socket takes no more and leaves the rest in Out for the next POLLOUT. The
// connection may be closed on return, so a caller must not use c afterwards.
void CGameServer::WriteTo(Connection& c)
{
    while (!c.Out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would end
        // the process by default.
        ssize_t n = send(c.nFd, c.Out.data(), c.Out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            c.Out.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            break;
        }
        CloseConnection(c.nId);
        return;
    }
    if (c.Out.size() > MAX_PENDING_OUT) {
        CloseConnection(c.nId);
    }
}

// The pointer holds only until the connection is closed. Keep the id across calls that may close
// it, and look it up again.
CGameServer::Connection* CGameServer::FindConnection(int id)
{
    auto it = m_conns.find(id);
    return it == m_conns.end() ? nullptr : it->second.get();
}

// An nConn of 0 marks a chair without a connection, so a chair that is empty or whose player has
// dropped gives null, as does a number outside 0 to 3.
CGameServer::Connection* CGameServer::SeatConnection(int chair)
{
    if (chair < 0 || chair >= 4 || !m_seats[chair].nConn) {
        return nullptr;
    }
    return FindConnection(m_seats[chair].nConn);
}

void CGameServer::CloseConnection(int id)
{
    auto it = m_conns.find(id);
    if (it == m_conns.end()) {
        return;
    }
    // Taken out of the map first, so that the notices from DropFromTable do not go to it; the
    // local pointer keeps the object alive until the end of this method.
    std::unique_ptr<Connection> c = std::move(it->second);
    m_conns.erase(it);
    if (m_settings.bLog) {
        printf("conn=%d closed%s\n", id, LogTime().c_str());
        fflush(stdout);
    }
    if (c->nFd >= 0) {
        close(c->nFd);
    }
    // A connection that left by request has already been taken off the table and must not be
    // dropped twice.
    if (c->bEntered && !c->bLeft) {
        DropFromTable(*c, false);
    }
}

// Makes a connection without a socket for use inside the process: requests go in through Deliver,
// and output gathers in Out until TakeOutput clears it.
int CGameServer::AddLocalConnection()
{
    std::unique_ptr<Connection> c(new Connection);
    c->nId = m_nextConnId++;
    c->Stream.reset(new CWireStream(m_settings.Key, false, false));
    const int id = c->nId;
    m_conns[id] = std::move(c);
    return id;
}

void CGameServer::Deliver(int id, int type, int needsReply, const uint8_t* body, int length)
{
    Connection* c = FindConnection(id);
    if (!c || length < 0) {
        return;
    }
    // Built as if the stream had decoded it, so there is no greeting or framing, but Dispatch
    // makes its usual checks. A null body counts as an empty one.
    WireMessage m;
    m.nKind = FRAME_MESSAGE;
    m.nMessageId = 1;
    m.nNeedsReply = needsReply;
    m.nType = type;
    if (body && length > 0) {
        m.Body.assign(body, body + length);
    }
    Dispatch(*c, m);
}

size_t CGameServer::TakeOutput(int id)
{
    Connection* c = FindConnection(id);
    if (!c) {
        return 0;
    }
    size_t n = c->Out.size();
    c->Out.clear();
    return n;
}

// ---- messages ----

void CGameServer::LogLine(const char* dir, const Connection& c, int kind, int32_t msgId, int type, int length)
{
    if (!m_settings.bLog) {
        return;
    }
    printf("%s conn=%d chair=%d kind=%d msg=%d id=%d len=%d%s\n", dir, c.nId, c.nChair, kind, msgId, type, length,
           LogTime().c_str());
    fflush(stdout);
}

std::string CGameServer::LogTime() const
{
    if (!m_settings.bLogTime) {
        return std::string();
    }
    // Begins with a space so that it can be added to any log line: 250 ms after m_logStart it
    // gives " ms=250".
    return " ms=" + std::to_string(NowMs() - m_logStart);
}

// Only appends the encoded frame to Out; the socket is written later by Run. For a reply frame,
// type carries the result code.
void CGameServer::Send(Connection& c, int kind, int32_t replyTo, int type, const CBody& body)
{
    int32_t id = c.Stream->Encode(kind, replyTo, 0, type, body.Data(), body.Size(), c.Out);
    LogLine("out", c, kind, id, type, body.Size());
}

void CGameServer::Notify(Connection& c, int type, const CBody& body)
{
    // While a request that wants a reply is handled, notices to its sender are put aside, so that
    // the reply goes out first. Other connections get theirs at once.
    if (m_deferConn && c.nId == m_deferConn) {
        m_deferred.emplace_back(type, body);
        return;
    }
    Send(c, FRAME_MESSAGE, 0, type, body);
}

void CGameServer::NotifyAll(int type, const CBody& body, int exceptConn)
{
    // Notify only queues and closes nothing, so the map can be walked directly here.
    for (auto& entry : m_conns) {
        Connection& c = *entry.second;
        if (c.nId == exceptConn || !c.bEntered || c.bLeft) {
            continue;
        }
        Notify(c, type, body);
    }
}

// Finds the handler, checks the request, runs it, then sends the reply and after it the notices
// held back for the sender. A request that fails the checks still gets a reply if it asked for
// one.
void CGameServer::Dispatch(Connection& c, const WireMessage& m)
{
    LogLine("in ", c, m.nKind, m.nMessageId, m.nType, static_cast<int>(m.Body.size()));
    if (m.nKind != FRAME_MESSAGE) {
        return;  // the stream drops replies already: nothing here awaits one
    }
    const int id = c.nId;
    Reply reply;
    reply.nCode = RC_UNSUPPORTED;
    const Handler* handler = nullptr;
    for (const Handler& h : s_handlers) {
        if (h.nType == m.nType) {
            handler = &h;
        }
    }
    bool handled = false;
    if (!handler) {
        reply.nCode = RC_UNSUPPORTED;
    } else if (static_cast<int>(m.Body.size()) < handler->nMinLength ||
               (handler->bNeedsEntry && (!c.bEntered || c.bLeft))) {
        // A handler can thus count on at least nMinLength bytes, and, where the table asks for it,
        // on a connection that has entered and not left.
        reply.nCode = RC_FAILED;
    } else if (RefusedForTest(m.nType)) {
        // Tested only after the length and entry checks, so a request that fails those does not
        // count towards nNth.
        reply.nCode = RC_FAILED;
    } else {
        handled = true;
    }
    if (handled) {
        CBody body(m.Body.data(), static_cast<int>(m.Body.size()));
        // Set only when a reply is wanted. If a ready request starts the hand, for example, the
        // sender gets the result of OnReady before the notices of the start.
        m_deferConn = m.nNeedsReply ? id : 0;
        m_deferred.clear();
        reply.nCode = (this->*(handler->Fn))(c, body, reply);
        m_deferConn = 0;
    }
    Connection* live = FindConnection(id);
    if (!live) {
        return;
    }
    // --no-reply: the request is handled, its reply never sent (the
    // clients' time-outs).
    const bool muted = m_settings.nNoReplyType != 0 && m.nType == m_settings.nNoReplyType;
    if (m.nNeedsReply && !muted) {
        Send(*live, FRAME_REPLY, m.nMessageId, reply.nCode, reply.Body);
    }
    // These go through Send and not Notify, so they cannot be put aside again. They are sent even
    // when the reply itself is muted.
    std::vector<std::pair<int, CBody>> deferred;
    deferred.swap(m_deferred);
    for (auto& d : deferred) {
        Send(*live, FRAME_MESSAGE, 0, d.first, d.second);
    }
    InjectAfterRequest(id, m.nType);
}

// --refuse: the nth request of an id in a given hand fails unhandled.
bool CGameServer::RefusedForTest(int type)
{
    const std::vector<CServerSettings::Refusal>& rules = m_settings.Refusals;
    // The resize keeps earlier counts and starts new ones at 0, so counting goes on from request
    // to request.
    m_refusalCounts.resize(rules.size(), 0);
    bool refused = false;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].nType != type || !m_running || m_table->nGameNumber != rules[i].nHand) {
            continue;
        }
        // Equality refuses just one request: with nNth 2 the first passes, the second fails and
        // the third passes again. The loop does not stop at a match, so the other rules go on
        // counting.
        if (++m_refusalCounts[i] == rules[i].nNth) {
            refused = true;
        }
    }
    if (refused && m_settings.bLog) {
        printf("refused for the test: id=%d hand %d\n", type, m_table->nGameNumber);
        fflush(stdout);
    }
    return refused;
}

// Compares the body with what was recorded on entering. A looker has the chair it watches as
// nChair and passes too, so this alone does not prove a player's seat.
bool CGameServer::IsOwnIdentity(const Connection& c, const CBody& b) const
{
    return b.Get(off::UserId) == c.nUserId && b.Get(off::RoomId) == c.nRoomId && b.Get(off::TableId) == c.nTableId &&
           b.Get(off::Chair) == c.nChair;
}

bool CGameServer::IsSeatedPlayer(const Connection& c) const
{
    // The last test ties both sides together: the connection names the chair, and the chair must
    // name this connection as its holder.
    return c.bEntered && !c.bLeft && !c.bLooker && c.nChair >= 0 && c.nChair < 4 && m_seats[c.nChair].nConn == c.nId;
}

// ---- framework requests ----

int CGameServer::OnCheckVersion(Connection&, const CBody&, Reply& r)
{
    r.Body = CBody(VERSION_REPLY_SIZE);
    r.Body.Set(off::VersionMajor, m_settings.nVersionMajor);
    r.Body.Set(off::VersionMinor, m_settings.nVersionMinor);
    return RC_OK;
}

int CGameServer::OnEnterGame(Connection& c, const CBody& b, Reply& r)
{
    // All checks come before the first change, so a refused request leaves the connection and the
    // seats as they were and may be tried again. After leaving, though, a connection cannot enter
    // a second time.
    if (c.bEntered) {
        return c.bLeft ? RC_ENTER_FAILED : RC_EXISTS;
    }
    const int user = b.Get(off::EnterUserId);
    const int chair = b.Get(off::EnterChair);
    const bool looker = b.Get(off::EnterLooker) != 0;
    // User ids are positive (the server's own chairs use negative ones).
    if (user <= 0 || chair < 0 || chair >= 4) {
        return RC_ENTER_FAILED;
    }
    for (auto& entry : m_conns) {
        const Connection& other = *entry.second;
        if (other.nId != c.nId && other.bEntered && !other.bLeft && other.nUserId == user) {
            return RC_EXISTS;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // A dropped player has no connection for the loop above to find, but his seat keeps his
        // user id. If user 501 dropped from chair 1, he is refused at chair 2 and as a looker, but
        // may return to chair 1.
        if (m_seats[i].nUserId == user && (looker || i != chair)) {
            return RC_EXISTS;  // a dropped player elsewhere
        }
    }
    if (looker) {
        int lookers = 0;
        for (auto& entry : m_conns) {
            if (entry.second->bEntered && !entry.second->bLeft && entry.second->bLooker) {
                ++lookers;
            }
        }
        if (lookers >= m_settings.nMaxLookers) {
            return RC_NO_LOOKER_SEAT;
        }
    } else {
        Seat& seat = m_seats[chair];
        if (seat.nConn) {
            return RC_ENTER_FAILED;
        }
        // During a hand a dropped player gets his chair back; a chair that the
        // server plays (nobody held it, or its player left) may be taken.
        if (m_running && seat.bOffline && seat.nUserId != user) {
            return RC_ENTER_FAILED;
        }
    }
    c.bEntered = true;
    c.bLooker = looker;
    c.nUserId = user;
    c.nRoomId = b.Get(off::EnterRoom);
    c.nTableId = b.Get(off::EnterTable);
    c.nChair = chair;
    if (looker) {
        r.Body = Snapshot(chair, true);
        return RC_ENTER_OK;
    }
    Seat& seat = m_seats[chair];
    // Must be read before bOffline is cleared below; it decides whether the offline state is sent
    // out again for a returning player.
    const bool back = m_running && seat.bOffline;
    seat.nUserId = user;
    seat.nConn = c.nId;
    seat.bReady = false;
    seat.bOffline = false;
    // A player who enters an idle table gets an empty reply body; the snapshot is added only while
    // a hand runs. A looker gets one in either case.
    if (m_running) {
        r.Body = Snapshot(chair, false);
        LogSnapshotTrick(c, r.Body);
        if (back) {
            SendOfflineState(nullptr);
        }
    }
    return RC_ENTER_OK;
}

int CGameServer::OnHeartbeat(Connection& c, const CBody& b, Reply&)
{
    return b.Get(off::UserId) == c.nUserId ? RC_OK : RC_FAILED;
}

int CGameServer::OnLeaveTable(Connection& c, const CBody& b, Reply&)
{
    // Only a connection's own leave is taken; the client also reports
    // other users that the hall saw leave, which the server does not trust.
    if (b.Get(off::LeaveUserId) != c.nUserId || b.Get(off::LeaveChair) != c.nChair || b.Get(off::LeaveOther) != 0) {
        return RC_FAILED;
    }
    // The order matters: IsSeatedPlayer is false once bLeft is set, so setting it first would
    // leave the seat occupied. Once set, it keeps CloseConnection from dropping the player again.
    DropFromTable(c, true);
    c.bLeft = true;
    return RC_OK;
}

// A looker is only announced as gone. A player who leaves gives up the chair; one whose connection
// breaks keeps it during a hand but loses it at an idle table.
void CGameServer::DropFromTable(Connection& c, bool leaving)
{
    if (c.bLooker) {
        CBody left(16);
        left.Set(0, c.nUserId);
        c.bLeft = true;
        NotifyAll(NTF_LOOKER_LEFT, left, c.nId);
        return;
    }
    if (!IsSeatedPlayer(c)) {
        return;
    }
    const int chair = c.nChair;
    Seat& seat = m_seats[chair];
    if (leaving) {
        // m_running is passed by value before SeatLeaves ends the hand, so the notice still tells
        // whether one was under way.
        SeatLeaves(chair, m_running);
    } else if (m_running) {
        // A dropped connection: the chair waits for its player and the
        // server plays it meanwhile.
        seat.nConn = 0;
        // nUserId stays in the seat; OnEnterGame needs it to know the player when he returns.
        seat.bOffline = true;
        SendOfflineState(nullptr);
    } else {
        seat = Seat();  // idle table: the chair is free again
    }
}

// A player left the table: everybody else is told, and a hand under way
// ends with him.
void CGameServer::SeatLeaves(int chair, bool forced)
{
    Seat& seat = m_seats[chair];
    // The notice and the connection id are taken from the seat first, because resetting the seat
    // wipes both.
    CBody left(PLAYER_LEFT_SIZE);
    left.Set(off::LeftUserId, seat.nUserId);
    left.Set(off::LeftChair, chair);
    left.Set(off::LeftForced, forced ? 1 : 0);
    const int conn = seat.nConn;
    seat = Seat();
    if (m_running) {
        AbortHand();
    }
    // The leaver is excluded by id, since bLeft is not yet set when this runs from OnLeaveTable.
    NotifyAll(NTF_PLAYER_LEFT, left, conn);
}

int CGameServer::OnQueryRunning(Connection& c, const CBody& b, Reply&)
{
    if (!IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    // The answer is the reply code itself; the body stays empty.
    return m_running ? RC_GAME_RUNNING : RC_OK;
}

int CGameServer::OnGetTableData(Connection& c, const CBody& b, Reply& r)
{
    if (!IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    // A looker may ask as well; the flag passed to Snapshot tells it apart from the player of the
    // same chair.
    r.Body = Snapshot(c.nChair, c.bLooker);
    LogSnapshotTrick(c, r.Body);
    return RC_OK;
}

int CGameServer::OnReady(Connection& c, const CBody& b, Reply&)
{
    // Both checks are needed: a looker passes the identity check but holds no seat.
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b) || m_running) {
        return RC_FAILED;
    }
    Seat& seat = m_seats[c.nChair];
    if (seat.bReady) {
        return RC_FAILED;
    }
    seat.bReady = true;
    // Queued before TryStartHand, so the others hear of this player's ready before anything that
    // the start of the hand sends them.
    NotifyAll(REQ_READY, b.Record(TABLE_REQUEST_SIZE), c.nId);
    TryStartHand();
    return RC_OK;
}

int CGameServer::OnSendValue(Connection&, const CBody&, Reply&)
{
    return RC_UNSUPPORTED;  // nothing sends it
}

int CGameServer::OnCallPlayer(Connection& c, const CBody& b, Reply&)
{
    if (!IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    // Passed on under the request's own id to everybody else at the table. Only the identity is
    // checked, so lookers may call too.
    NotifyAll(REQ_CALL_PLAYER, b.Record(CALL_PLAYER_SIZE), c.nId);
    return RC_OK;
}

int CGameServer::OnChat(Connection& c, const CBody& b, Reply&)
{
    if (!IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    // The sender is left out and learns from the reply that his line was taken. Record also gets
    // the place and size of the text field.
    NotifyAll(REQ_CHAT, b.Record(CHAT_SIZE, off::ChatText, off::ChatTextSize), c.nId);
    return RC_OK;
}
