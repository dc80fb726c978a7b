// CConnection against the host build's stand-in server (started by
// run_connection_tests.sh with its log in YAT_CONN_SERVER_LOG): four players
// of one table, each a connection of its own, play the start of a hand
// through the game's requests; every request is found in the server's log
// with its id and length, and the replies are read as the game reads them.
// A looker-on's connection sends no request that acts for a chair.
#include "conn_test_env.h"
#include "connection.h"
#include "game_state_core.h"
#include "kobu_app.h"
#include "rule_table.h"
#include "seat_map.h"
#include "test_scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CConnTestEnvironment);

// Declares var in the calling scope and may skip the test from there, so it belongs in the test
// body itself, ahead of anything that uses the port. It expands to two statements and must not
// stand as the body of an unbraced if. A port of 0 counts as not set.
#define REQUIRE_PORT(var, name)                                                                                        \
    const int var = EnvPort(name);                                                                                     \
    if ((var) == 0) {                                                                                                  \
        GTEST_SKIP() << name << " not set (run the script)";                                                           \
    }

// The log of the server whose log path the environment variable names.
std::string ServerLog(const char* variable = "YAT_CONN_SERVER_LOG")
{
    // A log that cannot be opened gives an empty string and no error: counts expected to be 0
    // would then still hold, so a test also needs a count above 0 to show that the log was read.
    std::ifstream in(EnvText(variable), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of the server's log that hold every one of the parts.
int LogLines(const std::string& log, std::initializer_list<std::string> parts)
{
    // The parts may stand anywhere in the line and in any order. A line adds one however often a
    // part occurs in it.
    int n = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        bool all = true;
        for (const std::string& part : parts) {
            all = all && line.find(part) != std::string::npos;
        }
        n += all ? 1 : 0;
    }
    return n;
}

// The spaces on both sides keep a shorter id from matching inside a longer one: " id=12 " is not
// found in " id=112 " or " id=120 ".
std::string Id(int id)
{
    return " id=" + std::to_string(id) + " ";
}
// Unlike Id there is no closing space, so the length may be the last thing in its line.
std::string Len(int length)
{
    return " len=" + std::to_string(length);
}

// The connection with the clock's chair given by the test (the table view
// gives it in the program).
class CTestConnection : public CConnection {
public:
    using CConnection::CConnection;
    // The chair SendAutoPlay acts for; with -1 no clock runs and it sends nothing.
    int clockChair = -1;

protected:
    int GetClockChair() override { return clockChair; }
};

// One player with everything his connection needs. The connection is handed the addresses of host
// and state, so both are declared before it (built first, destroyed last), and a Seat must stay
// where it was made.
struct Seat {
    explicit Seat(int userId, int chair, int lookerOn = 0) : host(userId, chair, lookerOn), connection(&host)
    {
        connection.SetGameState(&state);
    }
    CTestHost host;
    CGameStateCore state;
    CTestConnection connection;
};

class GameConnectionTest : public ::testing::Test {
protected:
    // Brings one user as far as a seat at the table: key, connection, version check, entry, in
    // that order. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value; a failed step is recorded and the caller still gets a seat, never null.
    std::unique_ptr<Seat> Enter(int port, int userId, int chair, int lookerOn = 0)
    {
        auto seat = std::make_unique<Seat>(userId, chair, lookerOn);
        std::string folder = ScratchFolder("game_conn");
        std::string ini = folder + "kobu.ini";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before SetupCodec reads it.
        std::ofstream(ini, std::ios::binary) << "[SERVER]\r\nKey=" << EnvText("YAT_SERVER_KEY") << "\r\n";
        EXPECT_TRUE(seat->connection.SetupCodec(SystemProfile(), ini.c_str()));
        int proxyFailed = 0;
        EXPECT_TRUE(seat->connection.ConnectServer("", "127.0.0.1", port, proxyFailed));
        CString text;
        int major = 0;
        int minor = 0;
        EXPECT_TRUE(seat->connection.CheckVersion(text, major, minor));
        EXPECT_TRUE(seat->connection.EnterGame(text)) << static_cast<const char*>(text);
        return seat;
    }
    // Fetches the table of seat until done(state) holds (at most 10 s).
    bool WaitForTable(Seat& seat, const std::function<bool(const CGameStateCore&)>& done)
    {
        // A failed fetch uses up a round like an unmet condition does, so a lost connection ends
        // in false. On true the seat's state holds the very snapshot that met the condition, and
        // callers read it without another fetch. The number of rounds varies, and with it the
        // number of table requests in the log.
        for (int i = 0; i < 100; ++i) {
            if (seat.connection.RequestTableSnapshot() && done(seat.state)) {
                return true;
            }
            ::Sleep(100);
        }
        return false;
    }
};

// The hand's cards of a snapshot (its own hand), in hand order.
std::vector<int> HandOf(const CGameStateCore& state)
{
    // Slots outside 0..161 are left out, so the result is packed and its size is the number of
    // cards held. 162 is three decks of 54.
    std::vector<int> cards;
    for (int card : state.GetSnapshot().Hand) {
        if (card >= 0 && card < 162) {
            cards.push_back(card);
        }
    }
    return cards;
}

// The member answers 10 for a play; for the other two requests it must agree with the free
// function of the same name, which is what the unqualified calls here reach. No host is needed for
// this.
TEST(GameConnection, TimeOuts)
{
    CConnection connection;
    EXPECT_EQ(connection.GetRequestTimeout(REQ_PLAY_CARDS), 10);
    EXPECT_EQ(connection.GetRequestTimeout(REQ_GET_TABLE_DATA), GetRequestTimeout(REQ_GET_TABLE_DATA));
    EXPECT_EQ(connection.GetRequestTimeout(REQ_CALL_TRUMP), GetRequestTimeout(REQ_CALL_TRUMP));
    CString text;
    connection.GetReplyText(text, RC_DISCONNECTED);
    EXPECT_STREQ(text, kTextDisconnected);
}

// Host and state are in place and the arguments are ordinary ones, so the missing connection is
// what makes each call fail. The outputs must come back as they went in: next still -1, corrected
// still empty.
TEST(GameConnection, NothingGoesOutWithoutAConnection)
{
    CTestHost host(1001, 0);
    CGameStateCore state;
    CConnection connection(&host);
    connection.SetGameState(&state);
    int selected[HAND_LIST_LEN];
    int corrected[HAND_LIST_LEN];
    ClearCardList(selected);
    ClearCardList(corrected);
    selected[0] = 12;
    int next = -1;
    int trick = 0;
    EXPECT_FALSE(connection.SendPlayCards(selected, corrected, next, trick));
    EXPECT_EQ(next, -1);
    EXPECT_EQ(corrected[0], -1);
    EXPECT_FALSE(connection.RequestTableSnapshot());
    EXPECT_FALSE(connection.SendCallTrump(0, 0));
    CString text;
    const int bottom[6] = {0, 1, 2, 3, 4, 5};
    EXPECT_FALSE(connection.SendBuryBottom(text, bottom));
    EXPECT_STREQ(text, kTextDisconnected);
}

// The connection with the request contract replaced: every body it sends
// is kept, and the reply is the test's.
class CScriptedConnection : public CConnection {
public:
    using CConnection::CConnection;
    // One request as it was handed over. The body is a copy, so a test can read it after the
    // sending call has returned and its buffer is gone.
    struct Sent {
        int type;
        BOOL wait;
        std::vector<uint8_t> body;
    };
    std::vector<Sent> sent;
    // FALSE plays a time-out: the request is still recorded, but no reply is made and the three
    // reply settings below are not used.
    BOOL sendResult = TRUE;
    int replyCode = RC_OK;
    std::vector<uint8_t> replyBody;
    // False leaves the reply pointer null while the code and the length of replyBody are still
    // reported.
    bool giveReply = true;
    int clockChair = -1;

    // length works both ways: on entry the size of body, on return the size of the reply. The body
    // therefore has to be copied before length is overwritten.
    BOOL SendRequest(CString& errorText, int type, int& length, const void* body, int& code, uint8_t*& reply,
                     BOOL wait) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        sent.push_back({type, wait, std::vector<uint8_t>(bytes, bytes + length)});
        // Set before the early returns, so a time-out or an unwaited request leaves the caller
        // with null and not with a stray pointer.
        reply = nullptr;
        if (!sendResult) {
            code = RC_TIMEOUT;
            errorText = kTextTimedOut;
            return FALSE;
        }
        if (!wait) {
            code = 0;
            length = 0;
            return TRUE;
        }
        code = replyCode;
        length = static_cast<int>(replyBody.size());
        if (giveReply) {
            // The array passes to the caller; nothing in this class frees it. With an empty
            // replyBody the pointer is still not null, which differs from giveReply being false.
            reply = new uint8_t[replyBody.size() + 1];
            std::copy(replyBody.begin(), replyBody.end(), reply);
        }
        return TRUE;
    }

protected:
    int GetClockChair() override { return clockChair; }
};

// Lays the values out as 32-bit little-endian numbers, the form of the request and reply bodies:
// 162 becomes A2 00 00 00. The cast to unsigned comes before the shift so that a negative value
// gives its plain bit pattern, -1 being four FF bytes.
std::vector<uint8_t> Ints(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int v : values) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        }
    }
    return bytes;
}

// The identity is fixed at user 1001 on chair 2; the tests below look for these two numbers in the
// bodies sent.
struct ScriptedSeat {
    ScriptedSeat() : host(1001, 2), connection(&host) { connection.SetGameState(&state); }
    CTestHost host;
    CGameStateCore state;
    CScriptedConnection connection;
};

// The state starts with game number 77 and the reply carries 5, so the number found afterwards
// tells whether the reply was taken or the old table left alone.
TEST(GameConnectionReplies, TheTableSnapshotIsTakenOnlyWhole)
{
    struct Case {
        const char* name;
        int code;
        int length;
        bool give;
        BOOL result;
    };
    const Case cases[] = {
        {"whole", RC_OK, TABLE_SNAPSHOT_SIZE, true, TRUE},
        {"longer: its first 2960 bytes", RC_OK, TABLE_SNAPSHOT_SIZE + 40, true, TRUE},
        {"one byte short", RC_OK, TABLE_SNAPSHOT_SIZE - 1, true, FALSE},
        {"no body", RC_OK, 0, false, FALSE},
        {"refused", RC_FAILED, TABLE_SNAPSHOT_SIZE, true, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSeat seat;
        seat.state.GetSnapshot().nGameNumber = 77;
        seat.connection.replyCode = c.code;
        seat.connection.giveReply = c.give;
        seat.connection.replyBody.assign(c.length, 0);
        // The case without a body has an empty vector, which has no first byte to write.
        if (c.length >= 4) {
            seat.connection.replyBody[0] = 5;  // the game number
        }
        EXPECT_EQ(seat.connection.RequestTableSnapshot(), c.result);
        EXPECT_EQ(seat.state.GetGameNumber(), c.result ? 5 : 77);
        // Exactly one request in every case: a short or refused reply is not asked for again.
        ASSERT_EQ(seat.connection.sent.size(), 1u);
        EXPECT_EQ(seat.connection.sent[0].type, REQ_GET_TABLE_DATA);
        EXPECT_EQ(seat.connection.sent[0].body.size(), 32u);
        EXPECT_TRUE(seat.connection.sent[0].wait);
    }
}

// An accepted play's reply holds the next chair at +0 and the trick flag at +4. A corrected one
// holds a card count at +16 and the cards from +20. Each case checks what reaches next, trick and
// corrected, and that the rest stays untouched.
TEST(GameConnectionReplies, ThePlaysReply)
{
    struct Case {
        const char* name;
        BOOL sent;
        int code;
        std::vector<uint8_t> body;
        BOOL result;
        int next;
        int trick;
        std::vector<int> corrected;
    };
    std::vector<int> many;
    for (int i = 0; i < 50; ++i) {
        many.push_back(i);
    }
    // Five numbers of head, the last being the count 50, then fifty cards: 20 + 200 = 220 bytes.
    // The body really holds all the cards it counts, so only the limit of 45 can shorten the list.
    std::vector<uint8_t> fifty = Ints({0, 0, 0, 0, 50});
    for (int card : many) {
        std::vector<uint8_t> c = Ints({card});
        fifty.insert(fifty.end(), c.begin(), c.end());
    }
    // A chair such as 9 becomes -1 without turning the accepted play into a failure. The count
    // past the body says 3, but its 24 bytes hold one card after the 20-byte head, so only 40 is
    // kept. Card 162 is the first number beyond the decks and is dropped.
    const Case cases[] = {
        {"accepted", TRUE, RC_OK, Ints({1, 1}), TRUE, 1, 1, {}},
        {"accepted, a chair outside the table", TRUE, RC_OK, Ints({9, 0}), TRUE, -1, 0, {}},
        {"corrected", TRUE, RC_PLAY_CORRECTED, Ints({0, 0, 0, 0, 2, 40, 41}), FALSE, -1, -7, {40, 41}},
        {"corrected: a count past the body keeps what it holds",
         TRUE,
         RC_PLAY_CORRECTED,
         Ints({0, 0, 0, 0, 3, 40}),
         FALSE,
         -1,
         -7,
         {40}},
        {"corrected: at most 45 cards", TRUE, RC_PLAY_CORRECTED, fifty, FALSE, -1, -7,
         std::vector<int>(many.begin(), many.begin() + 45)},
        {"corrected: a card outside the decks", TRUE, RC_PLAY_CORRECTED, Ints({0, 0, 0, 0, 1, 162}), FALSE, -1, -7, {}},
        {"refused", TRUE, RC_FAILED, {}, FALSE, -1, -7, {}},
        {"timed out", FALSE, 0, {}, FALSE, -1, -7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSeat seat;
        seat.connection.sendResult = c.sent;
        seat.connection.replyCode = c.code;
        seat.connection.replyBody = c.body;
        int selected[HAND_LIST_LEN];
        int corrected[HAND_LIST_LEN];
        ClearCardList(selected);
        ClearCardList(corrected);
        selected[0] = 12;
        selected[1] = 25;
        selected[2] = 38;
        int next = -1;
        // A value none of the replies carries: finding -7 afterwards shows that trick was not
        // written at all.
        int trick = -7;
        EXPECT_EQ(seat.connection.SendPlayCards(selected, corrected, next, trick), c.result);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(trick, c.trick);
        // The whole list is compared, so the slots behind the last corrected card must still be
        // -1.
        for (int i = 0; i < HAND_LIST_LEN; ++i) {
            EXPECT_EQ(corrected[i], i < static_cast<int>(c.corrected.size()) ? c.corrected[i] : -1) << i;
        }
        // Three selected cards: 116 bytes, count 3, waited.
        ASSERT_EQ(seat.connection.sent.size(), 1u);
        const auto& body = seat.connection.sent[0].body;
        EXPECT_EQ(seat.connection.sent[0].type, REQ_PLAY_CARDS);
        // A play's body is 104 bytes plus 4 for each card, here 104 + 3 * 4 = 116, with the count
        // at +100.
        EXPECT_EQ(body.size(), 116u);
        EXPECT_EQ(GetLE32At(body, 100), 3);
        EXPECT_TRUE(seat.connection.sent[0].wait);
    }
}

// Reads the call's fields back from the 48-byte body. The first case has the deal finished and
// still expects flag 0, because a pass has no copies; the second and third differ only in the deal
// and so only in the flag.
TEST(GameConnectionReplies, TheCallCarriesTheDealFinishedFlagOnlyWithCopies)
{
    struct Case {
        int card, copies, dealFinished;
        int sentCard, suit, rank, sentCopies, flag;
    };
    // The expected suits and ranks fit blocks of 52 cards with the jokers behind them. 81 - 52 =
    // 29 = 2 * 13 + 3 gives suit 2 and rank 3 + 1 = 4; 157 - 156 = 1 gives the jokers' suit 4 and
    // rank 2.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1, 0, 0},      // a pass: card 0, suit 0, rank 1
        {81, 2, 0, 81, 2, 4, 2, 0},    // during the deal
        {81, 2, 1, 81, 2, 4, 2, 1},    // after the deal
        {157, 1, 1, 157, 4, 2, 1, 1},  // a big joker
    };
    for (const Case& c : cases) {
        ScriptedSeat seat;
        seat.state.SetDealFinished(c.dealFinished);
        EXPECT_TRUE(seat.connection.SendCallTrump(c.card, c.copies));
        ASSERT_EQ(seat.connection.sent.size(), 1u);
        const auto& body = seat.connection.sent[0].body;
        EXPECT_EQ(body.size(), 48u);
        EXPECT_TRUE(seat.connection.sent[0].wait);
        // The caller's own chair, 2 from ScriptedSeat.
        EXPECT_EQ(GetLE32At(body, 12), 2);
        EXPECT_EQ(GetLE32At(body, 16), c.sentCard);
        EXPECT_EQ(GetLE32At(body, 20), c.suit);
        EXPECT_EQ(GetLE32At(body, 24), c.rank);
        EXPECT_EQ(GetLE32At(body, 28), c.sentCopies);
        EXPECT_EQ(GetLE32At(body, 36), c.flag) << c.card << " " << c.copies;
    }
    // Only RC_OK is a taken call.
    ScriptedSeat refused;
    // The request itself succeeds here and only the server's answer is a refusal, which has to
    // come out as FALSE as well.
    refused.connection.replyCode = RC_FAILED;
    EXPECT_FALSE(refused.connection.SendCallTrump(81, 1));
}

// An automatic play is a play body with no cards, 104 bytes and count 0, sent without waiting. It
// names two people: the chair whose clock runs and the player who asks.
TEST(GameConnectionReplies, TheAutomaticPlayNamesTheChairInTurn)
{
    ScriptedSeat seat;
    seat.connection.clockChair = 1;
    EXPECT_TRUE(seat.connection.SendAutoPlay());
    ASSERT_EQ(seat.connection.sent.size(), 1u);
    const auto& body = seat.connection.sent[0].body;
    EXPECT_EQ(body.size(), 104u);
    EXPECT_FALSE(seat.connection.sent[0].wait);
    // +0 and +12 the chair in turn (its player's user id), +24 and +28 me.
    EXPECT_EQ(GetLE32At(body, 0), seat.host.GetUserTables().GetPlayerUserId(1));
    EXPECT_EQ(GetLE32At(body, 12), 1);
    EXPECT_EQ(GetLE32At(body, 24), 2);
    EXPECT_EQ(GetLE32At(body, 28), 1001);
    EXPECT_EQ(GetLE32At(body, 100), 0);
    // Without a clock running nothing goes out.
    seat.connection.clockChair = -1;
    EXPECT_FALSE(seat.connection.SendAutoPlay());
    // Still the one request from before, so the refused call did not reach SendRequest.
    EXPECT_EQ(seat.connection.sent.size(), 1u);
}

// The steps build on each other: all ready, the deal, four passes, the bury, then the plays.
// ASSERT guards what later steps depend on, EXPECT the rest. The log is counted once at the end,
// so an added or dropped request anywhere above changes the expected counts.
TEST_F(GameConnectionTest, AHandStartsThroughTheGameRequests)
{
    REQUIRE_PORT(port, "YAT_SERVER_PORT");
    std::unique_ptr<Seat> seats[4];
    for (int chair = 0; chair < 4; ++chair) {
        seats[chair] = Enter(port, 1001 + chair, chair);
    }
    Seat& first = *seats[0];

    // The requests without an answer that a hand does not need.
    EXPECT_TRUE(first.connection.SendLookAnswer(2001, 1));
    EXPECT_TRUE(first.connection.SendQuitRequest("家里有事，先走一步。"));
    EXPECT_TRUE(seats[1]->connection.SendQuitAnswer(1001, 0));
    EXPECT_TRUE(first.connection.SendOfflineTimeout());
    EXPECT_TRUE(first.connection.SendResume());

    // Ready: the caller's body (own identity, 16 zero bytes).
    for (auto& seat : seats) {
        CString text;
        IdentityRequest body = BuildIdentityRequest(seat->host.GetHandOver());
        EXPECT_TRUE(seat->connection.SendPlayerReady(text, &body));
    }
    ASSERT_TRUE(WaitForTable(first, [](const CGameStateCore& s) { return s.IsCallingPhase() != FALSE; }));
    // 162 cards less the 6 of the bottom, shared by four: 39.
    EXPECT_EQ(HandOf(first.state).size(), 39u);
    const int banker = first.state.GetBanker();
    // banker indexes seats below, so a value outside 0..3 must end the test here.
    ASSERT_TRUE(IsValidChair(banker));

    // Everybody passes: a pass is answered RC_OK.
    for (auto& seat : seats) {
        EXPECT_TRUE(seat->connection.SendCallTrump(0, 0));
    }
    Seat& bankerSeat = *seats[banker];
    // Polled through the banker's own connection, since a snapshot shows its owner's hand and only
    // the banker's grows by the bottom: 39 + 6 = 45.
    ASSERT_TRUE(WaitForTable(bankerSeat, [](const CGameStateCore& s) { return s.IsBottomPhase() != FALSE; }));
    std::vector<int> hand = HandOf(bankerSeat.state);
    ASSERT_EQ(hand.size(), 45u);
    CString text;
    // The first six cards in hand order are the ones buried.
    EXPECT_TRUE(bankerSeat.connection.SendBuryBottom(text, hand.data()));
    ASSERT_TRUE(WaitForTable(bankerSeat, [](const CGameStateCore& s) { return (s.GetTableFlags() & 0x100) != 0; }));
    // Read again because the old list still names the six buried cards, and the throw below is
    // chosen from this list.
    hand = HandOf(bankerSeat.state);
    ASSERT_EQ(hand.size(), 39u);

    // A player out of turn: refused, no cards named instead.
    Seat& other = *seats[(banker + 1) % 4];
    int selected[HAND_LIST_LEN];
    int corrected[HAND_LIST_LEN];
    ClearCardList(selected);
    ClearCardList(corrected);
    // Up to now only the first seat and the banker have fetched the table, so this player's hand
    // may not be known yet.
    ASSERT_TRUE(other.connection.RequestTableSnapshot());
    ASSERT_FALSE(HandOf(other.state).empty());
    selected[0] = HandOf(other.state)[0];
    int next = -1;
    int trick = -1;
    EXPECT_FALSE(other.connection.SendPlayCards(selected, corrected, next, trick));
    EXPECT_EQ(next, -1);
    EXPECT_TRUE(std::all_of(corrected, corrected + HAND_LIST_LEN, [](int c) { return c == -1; }));

    // The banker leads a throw of a plain suit's highest and lowest card: the
    // others hold cards between them, so the server names the card to play.
    CRuleTable& rules = GetGameRules();
    const int trump = bankerSeat.state.GetTrumpSuit();
    const int level = bankerSeat.state.GetLevel();
    int low = -1;
    int high = -1;
    // Takes the first suit that offers a usable throw. Cards that play as another suit or count as
    // trump are left out, since they would change what kind of play it is. Ranks at least 4 apart
    // are needed: 2 and 6 will do, 2 and 5 will not.
    for (int suit = 0; suit < 4 && low < 0; ++suit) {
        std::vector<int> plain;
        for (int card : hand) {
            if (GetCardSuit(card) == suit && rules.GetPlaySuit(card, trump, level) == suit &&
                !rules.IsTrump(suit, GetCardRank(card), 0, trump, level)) {
                plain.push_back(card);
            }
        }
        auto rank = [](int a, int b) { return GetCardRank(a) < GetCardRank(b); };
        std::sort(plain.begin(), plain.end(), rank);
        if (plain.size() >= 2 && GetCardRank(plain.back()) - GetCardRank(plain.front()) >= 4) {
            low = plain.front();
            high = plain.back();
        }
    }
    // Without such a suit the test fails here; it does not go on with card -1.
    ASSERT_GE(low, 0) << "no plain suit to throw";
    // Only selected needs clearing: the refused play was just checked to have left corrected at -1
    // throughout.
    ClearCardList(selected);
    selected[0] = high;
    selected[1] = low;
    next = -1;
    EXPECT_FALSE(bankerSeat.connection.SendPlayCards(selected, corrected, next, trick));
    EXPECT_EQ(next, -1);
    const int named =
        static_cast<int>(std::count_if(corrected, corrected + HAND_LIST_LEN, [](int c) { return c != -1; }));
    ASSERT_GT(named, 0);
    // Relies on the named cards standing at the front of the list without gaps, as does the copy
    // into again below.
    for (int i = 0; i < named; ++i) {
        EXPECT_TRUE(corrected[i] == low || corrected[i] == high) << corrected[i];
    }
    // The cards named instead are taken.
    next = -1;
    trick = -1;
    int again[HAND_LIST_LEN];
    ClearCardList(again);
    std::copy(corrected, corrected + named, again);
    ClearCardList(corrected);
    EXPECT_TRUE(bankerSeat.connection.SendPlayCards(again, corrected, next, trick));
    // The play goes round to the next lower chair.
    EXPECT_EQ(next, (banker + 3) % 4);
    // Only the banker has played, so the trick is not complete.
    EXPECT_EQ(trick, 0);

    // The server plays for the chair in turn when asked (not before its time).
    first.connection.clockChair = next;
    // TRUE only says that the request went out; no answer is waited for.
    EXPECT_TRUE(first.connection.SendAutoPlay());
    first.connection.clockChair = -1;
    EXPECT_FALSE(first.connection.SendAutoPlay());

    ::Sleep(300);
    // The pause before this gives the server time to log the requests nobody waited for, such as
    // the automatic play.
    const std::string log = ServerLog();
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_LOOK_ANSWER), Len(40)}), 1);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_ASK_QUIT), Len(80)}), 1);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_QUIT_ANSWER), Len(40)}), 1);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_OFFLINE_TIMEOUT), Len(16)}), 1);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_RESUME), Len(32)}), 1);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_READY), Len(32)}), 4);
    // At least, not exactly: WaitForTable asks as often as it has to.
    EXPECT_GE(LogLines(log, {"in ", Id(REQ_GET_TABLE_DATA), Len(32)}), 4);
    EXPECT_GE(LogLines(log, {"out ", "kind=2", Id(RC_OK), Len(2960)}), 4);
    // One pass from each of the four seats, and no other call.
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_CALL_TRUMP), Len(48)}), 4);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_BURY_BOTTOM), Len(160)}), 1);
    // The refused single and the throw, then the cards named instead.
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_PLAY_CARDS), Len(108)}), named == 1 ? 2 : 1);
    EXPECT_EQ(LogLines(log, {"out ", "kind=2", Id(RC_FAILED)}), 1);
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_PLAY_CARDS), Len(112)}), named == 2 ? 2 : 1);
    EXPECT_EQ(LogLines(log, {"out ", "kind=2", Id(RC_PLAY_CORRECTED)}), 1);
    // The automatic play, a body without cards. The second SendAutoPlay had no clock chair and
    // must not show up.
    EXPECT_EQ(LogLines(log, {"in ", Id(REQ_PLAY_CARDS), Len(104)}), 1);
    for (auto& seat : seats) {
        seat->connection.SendLeaveTable(seat->host.GetHandOver().UserId, seat->host.GetHandOver().Chair);
        seat->connection.CloseConnection();
    }
}

// Runs against a server and log of its own. The arguments are ones a seated player could send, so
// that looking on is the reason for each refusal.
TEST_F(GameConnectionTest, ALookerOnSendsNothingThatActsForAChair)
{
    REQUIRE_PORT(port, "YAT_LOOKER_SERVER_PORT");
    std::unique_ptr<Seat> looker = Enter(port, 2001, 0, 1);
    CTestConnection& c = looker->connection;
    // Taken after entering, so that what the entry itself logged is not counted below.
    const std::string before = ServerLog("YAT_LOOKER_SERVER_LOG");
    CString text;
    IdentityRequest body = BuildIdentityRequest(looker->host.GetHandOver());
    EXPECT_FALSE(c.SendPlayerReady(text, &body));
    EXPECT_FALSE(c.SendResume());
    EXPECT_FALSE(c.SendOfflineTimeout());
    EXPECT_FALSE(c.SendCallTrump(0, 0));
    int selected[HAND_LIST_LEN];
    int corrected[HAND_LIST_LEN];
    ClearCardList(selected);
    ClearCardList(corrected);
    selected[0] = 3;
    int next = -1;
    int trick = 0;
    EXPECT_FALSE(c.SendPlayCards(selected, corrected, next, trick));
    // A clock has to run, otherwise SendAutoPlay would refuse for want of a chair in turn and show
    // nothing about looking on.
    c.clockChair = 1;
    EXPECT_FALSE(c.SendAutoPlay());
    const int bottom[6] = {0, 1, 2, 3, 4, 5};
    EXPECT_FALSE(c.SendBuryBottom(text, bottom));
    EXPECT_FALSE(c.SendQuitRequest("x"));
    EXPECT_FALSE(c.SendQuitAnswer(1001, 1));
    EXPECT_FALSE(c.SendLookAnswer(2002, 1));
    // What a looker-on may ask goes out: to look, and the table.
    EXPECT_TRUE(c.SendLookRequest());
    EXPECT_TRUE(c.RequestTableSnapshot());
    ::Sleep(300);
    const std::string after = ServerLog("YAT_LOOKER_SERVER_LOG");
    // The log only grows, so the new lines start at the old length. Were it shorter, substr would
    // throw.
    ASSERT_GE(after.size(), before.size());
    const std::string added = after.substr(before.size());
    const int chairRequests[] = {REQ_READY,       REQ_RESUME,   REQ_OFFLINE_TIMEOUT, REQ_CALL_TRUMP, REQ_PLAY_CARDS,
                                 REQ_BURY_BOTTOM, REQ_ASK_QUIT, REQ_QUIT_ANSWER,     REQ_LOOK_ANSWER};
    // Matched by id alone, so a request of any length would be found. REQ_PLAY_CARDS covers the
    // player's own play and the automatic one.
    for (int id : chairRequests) {
        EXPECT_EQ(LogLines(added, {"in ", Id(id)}), 0) << id;
    }
    // These two also show that the log was written and read, without which the zeros above would
    // prove nothing.
    EXPECT_EQ(LogLines(added, {"in ", Id(REQ_ASK_LOOK), Len(32)}), 1);
    EXPECT_EQ(LogLines(added, {"in ", Id(REQ_GET_TABLE_DATA), Len(32)}), 1);
    c.CloseConnection();
}

}  // namespace
