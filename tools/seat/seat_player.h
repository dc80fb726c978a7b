// A player's seat at the stand-in game server without a window: it enters
// the table, says ready, passes on the calls, buries when it is the banker,
// leads and follows with the rules engine's help, and tells what happens as
// lines of text. The connection is the caller's (ISeatLink): the Windows
// program runs it over CYatSocket, the tests over a test client.
#pragma once

#include "protocol.h"
#include "rule_table.h"

#include <functional>
#include <string>
#include <vector>

class ISeatLink {
public:
    virtual ~ISeatLink() = default;
    // One request. With wait the reply's code and body come back; false
    // when the request could not be sent or no reply came.
    virtual bool Request(int type, const kobu_proto::CBody& body, bool wait, int* code, kobu_proto::CBody* reply) = 0;
};

// "S-A", "H-10", "sj" (small joker), "BJ"; "?" for no card.
std::string CardText(int code);
// The rank name of a level (1 = "2" ... 13 = "A").
std::string LevelText(int level);

class CSeatPlayer {
public:
    CSeatPlayer(ISeatLink& link, int userId, int chair, int hands, std::function<void(const std::string&)> say);

    // Enters the table and says ready; false (and said why) when refused.
    bool Join();
    // One notification of the server. false once the seat cannot go on.
    bool OnNotify(int type, const kobu_proto::CBody& body);
    // The connection ended (closed or broken).
    void OnClosed(bool error);

    // The hands asked for are over (the seat has left the table).
    bool Done() const { return m_done; }
    bool Failed() const { return m_failed; }
    int HandsPlayed() const { return m_hands; }
    int Chair() const { return m_chair; }
    const std::vector<int>& Hand() const { return m_hand; }
    // The last hand's result as received.
    const GameResultInfo& LastResult() const { return m_result; }
    // Plays refused by the server (a correct seat has none).
    int Refused() const { return m_refused; }

private:
    kobu_proto::CBody Identity(int size) const;
    bool Fail(const std::string& why);
    bool OnGameStart(const kobu_proto::CBody& body);
    bool OnTrumpDecided(const kobu_proto::CBody& body);
    bool OnCardsPlayed(const kobu_proto::CBody& body);
    bool OnTrickWon(const kobu_proto::CBody& body);
    bool OnGameResult(const kobu_proto::CBody& body);
    // Plays when the turn is this seat's and it has not played yet.
    bool PlayIfMyTurn();
    std::vector<int> Choose();
    bool SendPlay(std::vector<int> cards);
    // Bookkeeping of one play of the trick (any chair).
    void Played(int chair, const std::vector<int>& cards, int next, int complete);
    void Say(const std::string& line)
    {
        if (m_say) {
            m_say(line);
        }
    }

    ISeatLink& m_link;
    int m_userId, m_chair, m_handsWanted;
    std::function<void(const std::string&)> m_say;
    CRuleTable m_rules;

    bool m_done = false, m_failed = false, m_inHand = false, m_playing = false;
    int m_hands = 0, m_refused = 0;
    int m_level = 0, m_trump = -1, m_banker = -1;
    int m_turn = -1;  // the chair to play, -1 outside the play
    int m_playedInTrick = 0, m_trickNumber = 0;
    std::vector<int> m_hand;
    std::vector<int> m_lead;  // the trick's first play
    std::string m_trickText;
    GameResultInfo m_result = {};
};
