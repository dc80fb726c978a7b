// The stand-in game server: one table of four chairs with lookers-on,
// Linux sockets on 127.0.0.1 with poll, every rule through the rules engine.
#pragma once

#include "inject.h"
#include "protocol.h"
#include "rule_table.h"
#include "settings.h"
#include "wire_stream.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct GameResultInfo;

// The rules object of the table; a fixed deck replaces the shuffle.
class CServerTable : public CRuleTable {
public:
    CServerTable(const CServerSettings& s);
    int Shuffle() override;

    std::vector<int> FixedDeck;
};

class CGameServer {
public:
    explicit CGameServer(const CServerSettings& settings);
    ~CGameServer();
    CGameServer(const CGameServer&) = delete;
    CGameServer& operator=(const CGameServer&) = delete;

    // Binds 127.0.0.1 at the settings' port (0: any free port). 1 on success.
    int Start(std::string& error);
    int GetPort() const { return m_port; }
    // Serves until Stop (from any thread).
    void Run();
    void Stop();
    // Pushes one of the table-over notices to everybody at the table (any
    // thread): type is one of NTF_SILVER_SHORT .. NTF_TABLE_OVER_TEXT.
    void PostNotice(int type, int userId, int limit, const char* text);

    // Connections without a socket, for the fuzz target: messages are handed
    // in directly and what the server sends piles up in the connection.
    int AddLocalConnection();
    void Deliver(int id, int type, int needsReply, const uint8_t* body, int length);
    void Tick() { OnTick(); }
    // Takes what was sent to the connection (0 bytes when it is gone).
    size_t TakeOutput(int id);

private:
    struct Connection {
        int nId = 0;
        int nFd = -1;
        std::unique_ptr<CWireStream> Stream;
        std::string Out;
        bool bEntered = false;
        bool bLooker = false;
        bool bLeft = false;         // left the table: requests are dropped
        bool bLookAllowed = false;  // a looker-on allowed to see the hand
        int nUserId = 0;
        int nRoomId = 0;
        int nTableId = 0;
        int nChair = -1;  // own chair, or the watched chair
    };
    struct Seat {
        int nUserId = 0;  // 0: nobody ever sat here
        int nConn = 0;    // connection id, 0 when not connected
        bool bReady = false;
        bool bOffline = false;  // dropped during a hand
        bool bPassed = false;   // answered the calls of this hand
        int nQuitAgree = 0;     // chairs that agreed to this chair's quit request
        bool bQuitAsked = false;
        std::vector<int> Correction;  // the play a throw that did not stand must become
    };
    struct Reply {
        int nCode = kobu_proto::RC_OK;
        kobu_proto::CBody Body;
    };
    typedef int (CGameServer::*HandlerFn)(Connection&, const kobu_proto::CBody&, Reply&);
    struct Handler {
        int nType;
        int nMinLength;
        bool bNeedsEntry;
        HandlerFn Fn;
    };
    static const Handler s_handlers[];

    // sockets
    void AcceptAll();
    void ReadFrom(Connection& c);
    void WriteTo(Connection& c);
    void CloseConnection(int id);
    Connection* FindConnection(int id);
    Connection* SeatConnection(int chair);
    void DrainCommands();

    // messages
    void Dispatch(Connection& c, const WireMessage& m);
    void Send(Connection& c, int kind, int32_t replyTo, int type, const kobu_proto::CBody& body);
    void Notify(Connection& c, int type, const kobu_proto::CBody& body);
    void NotifyAll(int type, const kobu_proto::CBody& body, int exceptConn = 0);
    void LogLine(const char* dir, const Connection& c, int kind, int32_t msgId, int type, int length);
    bool IsOwnIdentity(const Connection& c, const kobu_proto::CBody& body) const;
    bool IsSeatedPlayer(const Connection& c) const;
    bool RefusedForTest(int type);
    void LogSnapshotTrick(const Connection& c, const kobu_proto::CBody& snap) const;

    // framework requests
    int OnCheckVersion(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnEnterGame(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnHeartbeat(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnLeaveTable(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnQueryRunning(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnGetTableData(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnReady(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnSendValue(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnCallPlayer(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnChat(Connection& c, const kobu_proto::CBody& b, Reply& r);
    // game requests
    int OnAskLook(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnLookAnswer(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnPlayCards(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnCallTrump(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnBuryBottom(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnResume(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnAskQuit(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnQuitAnswer(Connection& c, const kobu_proto::CBody& b, Reply& r);
    int OnOfflineTimeout(Connection& c, const kobu_proto::CBody& b, Reply& r);

    // the table
    kobu_proto::CBody Snapshot(int chair, bool noHand);
    void TryStartHand();
    void StartHand();
    void AbortHand();
    void FinishHand();
    void ClearHand();
    bool IsAutomatic(int chair) const;
    bool InPhase(DWORD bit) const;
    int Pass(int chair);
    int CallFor(int chair, int card, int copies);
    void AfterCall();
    int BuryFor(int chair, const int* cards);
    void AutoBury(int chair);
    // Plays a 64-entry list for a chair that the engine accepted; fills the
    // reply fields; sends the notifications (not to exceptConn).
    void ApplyPlay(int chair, const int* list, int exceptConn, int* next, int* trickComplete);
    void AutoPlay(int chair, int exceptConn);
    void SendOfflineState(Connection* only);
    void SendLookCards(int chair);
    void OnTick();
    int64_t NextDeadline() const;
    void StartTurnClock();
    void SeatLeaves(int chair, bool forced);
    void DropFromTable(Connection& c, bool leaving);

    // --inject (inject.cpp): the file read again, a request's moment, the
    // lines due now; a line's targets and its action.
    bool InjectPoll();
    void InjectAfterRequest(int connId, int type);
    void InjectTick();
    bool InjectNames(const InjectLine& line, const Connection& c) const;
    void InjectFire(InjectLine& line);

    // " ms=N" after a log line with --log-time, else empty.
    std::string LogTime() const;

    CServerSettings m_settings;
    int64_t m_logStart = kobu_proto::NowMs();  // ms: the log's time 0
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    int m_nextConnId = 1;
    std::map<int, std::unique_ptr<Connection>> m_conns;

    std::mutex m_commandLock;
    std::vector<std::pair<int, kobu_proto::CBody>> m_commands;

    std::unique_ptr<CServerTable> m_table;
    Seat m_seats[4];
    bool m_running = false;     // a hand is under way
    bool m_resultDone = false;  // the hand's result was built
    int64_t m_phaseStart = 0;   // ms: the calls began
    int64_t m_turnStart = 0;    // ms: the current chair's turn began

    std::unique_ptr<CInjectPlan> m_inject;  // --inject: made on first use

    // Notifications to the requester wait until its reply is out.
    int m_deferConn = 0;
    std::vector<std::pair<int, kobu_proto::CBody>> m_deferred;

    std::vector<int> m_refusalCounts;  // per --refuse rule: its requests seen in its hand
};
