// Trump calls, counter-calls and passes, the decision of the trump and the
// banker, and the bottom given to the banker and buried.
#include "rules2_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Plays the stages before the first trick on a CRuleTable: calls and passes go in as raw request
// buffers, DecideTrump is asked until the awaited chairs have passed, and the banker then buries
// six cards. SetUpCalls lays out the same small hands for each test, so who can call what is
// known. DecideTrump has to succeed before BuryAndStartPlay, since it settles the banker and hands
// over the bottom. The log test also replaces the log's clock and folder and passes null for both
// at the end.
const int S = SUIT_SPADES, H = SUIT_HEARTS, D = SUIT_DIAMONDS, C = SUIT_CLUBS;

// A count of zero makes a pass: card, suit and rank are then written as 0. A call names the first
// copy of its card, so one club "2" is card 39 and a small joker (rank 1) is 156 + 1 - 1 = 156.
std::vector<unsigned char> CallRequest(int chair, int suit, int rank, int copies)
{
    std::vector<unsigned char> req(48, 0);
    int card = copies > 0 ? (suit == SUIT_JOKER ? 156 + rank - 1 : Card(suit, rank)) : 0;
    int fields[6] = {chair, card, copies > 0 ? suit : 0, copies > 0 ? rank : 0, copies, 0};
    // The six ints start at byte 12: chair at 12, card at 16, suit at 20, rank at 24, count at 28
    // and a zero at 32.
    std::memcpy(req.data() + 12, fields, sizeof(fields));
    return req;
}

// Game 1 at level "2": chair 0 holds one diamond "2", chair 1 two club "2"s
// and two diamond "2"s,
// chair 2 three heart "2"s, chair 3 two spade "2"s and three small jokers.
void SetUpCalls(CRuleTable& table)
{
    Prepare(table, 0, 1);
    table.nGameNumber = 1;
    // Chair 3 is the banker that has to remain when no call is accepted.
    table.nBanker = 3;
    table.AssignTeams();
    table.dwTableFlags = TABLE_RUNNING | TABLE_CALLING;
    std::vector<int> hands[4];
    hands[0] = {Card(D, 1), Card(D, 9)};
    hands[1] = {Card(C, 1), Card(C, 1, 1), Card(C, 9), Card(D, 1, 1), Card(D, 1, 2)};
    hands[2] = {Card(H, 1), Card(H, 1, 1), Card(H, 1, 2)};
    hands[3] = {Card(S, 1), Card(S, 1, 1), SmallJoker(0), SmallJoker(1), SmallJoker(2)};
    LayOut(table, hands, {Card(D, 5), Card(D, 6), Card(D, 7), Card(D, 8), Card(H, 4), Card(C, 12)});
}

// accepted is the value CallTrump must return for this request, 1 or 0.
struct Call {
    int chair, suit, copies, accepted;
};

struct CallSequence {
    const char* name;
    std::vector<Call> calls;
    int trump;   // decided suit, -1 for a random plain suit
    int banker;  // decided banker
};

TEST(CallTrump, SequencesDecideTrumpAndBanker)
{
    // Each accepted call replaces the one before, and the last one gives trump and banker. In the
    // chain, counts 1, 2 and 3 rise and are accepted; the two spades then fall short of three
    // hearts, so hearts and chair 2 stand. A larger count is not enough for jokers here: three
    // small jokers fail against two clubs.
    const CallSequence sequences[] = {
        {"no call: banker kept, random plain suit", {}, -1, 3},
        {"one card first call stands", {{0, D, 1, 1}}, D, 0},
        {"one-card counter refused", {{0, D, 1, 1}, {1, C, 1, 0}}, D, 0},
        {"two-card counter by another chair", {{0, D, 1, 1}, {1, C, 2, 1}}, C, 1},
        {"equal count of a higher suit refused", {{1, C, 2, 1}, {3, S, 2, 0}}, C, 1},
        {"three cards counter two", {{1, C, 2, 1}, {2, H, 3, 1}}, H, 2},
        {"own call again refused (same suit)", {{1, C, 1, 1}, {1, C, 2, 0}}, C, 1},
        {"own call again refused (other suit)", {{1, C, 1, 1}, {1, D, 2, 0}}, C, 1},
        {"joker counter refused without the joker bit", {{1, C, 2, 1}, {3, SUIT_JOKER, 3, 0}}, C, 1},
        {"copies not held refused", {{0, D, 2, 0}, {1, C, 3, 0}}, -1, 3},
        {"chain of counters", {{0, D, 1, 1}, {1, C, 2, 1}, {2, H, 3, 1}, {3, S, 2, 0}}, H, 2},
    };
    for (const CallSequence& seq : sequences) {
        CRuleTable table;
        SetUpCalls(table);
        for (const Call& call : seq.calls) {
            auto req = CallRequest(call.chair, call.suit, 1, call.copies);
            EXPECT_EQ(table.CallTrump(req.data()), call.accepted) << seq.name;
        }
        // passes: one per chair, a repeated pass counts once
        for (int chair : {0, 1, 1, 2}) {
            auto pass = CallRequest(chair, 0, 0, 0);
            EXPECT_EQ(table.CallTrump(pass.data()), 1);
            // The passes of chairs 0, 1 and 2 leave chair 3 awaited, so no decision may come yet,
            // not even at the fourth request, because chair 1 passed twice.
            EXPECT_EQ(table.DecideTrump(), 0) << seq.name;
        }
        // The fourth different chair passes. Chairs that called pass as well, which must not
        // withdraw their call.
        auto last = CallRequest(3, 0, 0, 0);
        table.CallTrump(last.data());
        ASSERT_EQ(table.DecideTrump(), 1) << seq.name;
        if (seq.trump >= 0) {
            EXPECT_EQ(table.nTrumpSuit, seq.trump) << seq.name;
        } else {
            EXPECT_TRUE(table.nTrumpSuit >= 0 && table.nTrumpSuit < 4) << seq.name;
        }
        EXPECT_EQ(table.nBanker, seq.banker) << seq.name;
        EXPECT_EQ(table.Teams[seq.banker], 0) << seq.name;
        EXPECT_EQ(table.Teams[(seq.banker + 2) % 4], 0) << seq.name;
        // The banker and the chair opposite form team 0, the neighbours team 1. With banker 3,
        // chairs 3 and 1 are team 0 and chair (3 + 1) % 4 = 0 is team 1.
        EXPECT_EQ(table.Teams[(seq.banker + 1) % 4], 1) << seq.name;
        EXPECT_EQ(table.GetCurrentChair(), seq.banker) << seq.name;
        EXPECT_EQ(table.dwTableFlags & (TABLE_CALLING | TABLE_BURYING), static_cast<DWORD>(TABLE_BURYING));
        // the banker took the six bottom cards
        EXPECT_EQ(table.GetCardOwner(Card(H, 4)), seq.banker) << seq.name;
        EXPECT_EQ(table.GetCardState(Card(H, 4)), CARD_HELD) << seq.name;
        // Without an accepted call nLastCaller is -1, so the condition also keeps Calls from being
        // indexed with it.
        EXPECT_EQ(table.nDecidingCallCount, seq.trump >= 0 ? table.Calls[table.nLastCaller].nCount : 0);
        // a late decision gives nothing twice
        int held = table.GetHandCount(seq.banker);
        EXPECT_EQ(table.DecideTrump(), 0);
        EXPECT_EQ(table.GetHandCount(seq.banker), held);
    }
}

TEST(CallTrump, ExcludedChairsAreNotAwaitedAndBadRequestsAreRefused)
{
    CRuleTable table;
    SetUpCalls(table);
    // With chair 2 excluded, the three passes below are enough for a decision.
    table.ChairCallExcluded[2] = 1;
    for (int chair : {0, 1, 3}) {
        auto pass = CallRequest(chair, 0, 0, 0);
        table.CallTrump(pass.data());
    }
    EXPECT_EQ(table.DecideTrump(), 1);

    CRuleTable other;
    SetUpCalls(other);
    auto badChair = CallRequest(7, C, 1, 1);
    EXPECT_EQ(other.CallTrump(badChair.data()), 0);
    // For a negative count the helper writes zero card, suit and rank, and the count -2 itself
    // reaches the table.
    auto negative = CallRequest(1, C, 1, -2);
    EXPECT_EQ(other.CallTrump(negative.data()), 0);
    auto mismatch = CallRequest(1, C, 1, 1);
    int wrongSuit = H;
    // Byte 20 is the suit field, so the request now names club card 39 together with hearts.
    std::memcpy(mismatch.data() + 20, &wrongSuit, 4);
    EXPECT_EQ(other.CallTrump(mismatch.data()), 0);
    // No refused request may leave a caller behind, or a later decision would rest on it.
    EXPECT_EQ(other.nLastCaller, -1);
}

TEST(Bottom, BuryChecksTheCardsAndStartsPlay)
{
    CRuleTable table;
    SetUpCalls(table);
    for (int chair = 0; chair < 4; ++chair) {
        auto pass = CallRequest(chair, 0, 0, 0);
        table.CallTrump(pass.data());
    }
    ASSERT_EQ(table.DecideTrump(), 1);
    ASSERT_EQ(table.nBanker, 3);
    // Five cards of its own and the six from the bottom.
    EXPECT_EQ(table.GetHandCount(3), 11);
    std::vector<unsigned char> req(160, 0);
    auto put = [&](std::vector<int> cards) {
        std::vector<int> list = List(cards, 32);
        // The whole list of 32 ints is rewritten from byte 16 on, so nothing of the previous
        // attempt stays in the reused request.
        std::memcpy(req.data() + 16, list.data(), 128);
    };
    // a card of another chair, a card twice, a code out of range
    put({Card(D, 5), Card(D, 6), Card(D, 7), Card(D, 8), Card(H, 4), Card(D, 1)});
    EXPECT_EQ(table.BuryAndStartPlay(req.data()), 0);
    put({Card(D, 5), Card(D, 5), Card(D, 7), Card(D, 8), Card(H, 4), Card(C, 12)});
    EXPECT_EQ(table.BuryAndStartPlay(req.data()), 0);
    put({Card(D, 5), Card(D, 6), Card(D, 7), Card(D, 8), Card(H, 4), 500});
    EXPECT_EQ(table.BuryAndStartPlay(req.data()), 0);
    // A refusal has to leave the hand whole, even when some of the listed cards were valid.
    EXPECT_EQ(table.GetHandCount(3), 11);
    EXPECT_FALSE(table.dwTableFlags & TABLE_PLAYING);
    // six of its own cards
    put({Card(D, 5), Card(S, 1), SmallJoker(0), Card(D, 8), Card(H, 4), Card(C, 12)});
    ASSERT_EQ(table.BuryAndStartPlay(req.data()), 1);
    EXPECT_EQ(table.GetHandCount(3), 5);
    EXPECT_EQ(table.GetCardState(Card(S, 1)), CARD_BURIED);
    // The new bottom keeps the order of the request and ends with -1 after the sixth card.
    EXPECT_EQ(table.Bottom[1], Card(S, 1));
    EXPECT_EQ(table.Bottom[6], -1);
    EXPECT_EQ(table.dwTableFlags & (TABLE_BURYING | TABLE_PLAYING), static_cast<DWORD>(TABLE_PLAYING));
    EXPECT_EQ(table.GetCurrentChair(), 3);
    EXPECT_EQ(table.GetBottomPoints(table.Bottom), 5 + 10);  // heart "5", club "K"
    EXPECT_EQ(table.GetBottomMultiplier(), 2);
}

}  // namespace

#include "test_support.h"
#include "yatlog.h"

namespace {

// A fixed time makes both the log's file name and the stamp on each line predictable.
YatLogTime LogClock()
{
    return {2012, 3, 2, 9, 5, 7};
}

// Refused calls write their line to the daily log.
TEST(CallTrump, RefusalsAreLogged)
{
    std::string folder = ScratchFolder("call_log");
    // The whole file is compared below, so lines from an earlier run would spoil the result.
    remove((folder + "Game20120302.log").c_str());
    YatLogSetFolder(folder.c_str());
    YatLogSetClock(LogClock);
    YatLogInit("Game", LOG_TO_FILE | LOG_CRLF);
    CRuleTable table;
    SetUpCalls(table);
    auto first = CallRequest(1, C, 1, 1);
    auto counter = CallRequest(0, D, 1, 1);  // one card against one: L1
    // Chair 1 holds two club "2"s and two diamond "2"s, so this request and the next are not
    // refused for want of cards.
    auto again = CallRequest(1, C, 1, 2);    // adding to its own call: L2
    auto other = CallRequest(1, D, 1, 2);    // countering its own call: L3
    EXPECT_EQ(table.CallTrump(first.data()), 1);
    EXPECT_EQ(table.CallTrump(counter.data()), 0);
    EXPECT_EQ(table.CallTrump(again.data()), 0);
    EXPECT_EQ(table.CallTrump(other.data()), 0);
    // The log is closed before its file is read back.
    YatLogTerm();
    // Otherwise the fixed clock and the scratch folder would stay set for later tests in the same
    // process.
    YatLogSetClock(nullptr);
    YatLogSetFolder(nullptr);
    // One line per refusal, in request order; the accepted first call writes none.
    EXPECT_EQ(ReadWholeFile(folder + "Game20120302.log"),
              "2012/03/02  09:05:07   反叫或者补叫失败。 chair 0 call main failed.\r\n"
              "2012/03/02  09:05:07   不允许补叫，补叫失败。 chair 1 call main failed.\r\n"
              "2012/03/02  09:05:07   不允许反自己，反叫失败。 chair 1 call main failed.\r\n");
}

}  // namespace

namespace {

// After the first game the call fixes only the trump, unless a round of
// levels has just ended.
TEST(CallTrump, CallerBecomesBankerOnlyInGameOneOrAfterARoundEnd)
{
    // The same call is played twice, first with no round end, then with nLastEndFlags at 2.
    for (int roundEnded = 0; roundEnded < 2; ++roundEnded) {
        CRuleTable table;
        SetUpCalls(table);
        table.nGameNumber = 5;
        table.nLastEndFlags = roundEnded ? 2 : 0;
        auto call = CallRequest(2, H, 1, 3);
        ASSERT_EQ(table.CallTrump(call.data()), 1);
        for (int chair = 0; chair < 4; ++chair) {
            auto pass = CallRequest(chair, 0, 0, 0);
            table.CallTrump(pass.data());
        }
        ASSERT_EQ(table.DecideTrump(), 1);
        EXPECT_EQ(table.nTrumpSuit, H);
        EXPECT_EQ(table.nDecidingCallCount, 3);
        // Chair 2 made the call that stands, yet it becomes banker only in the second run; in the
        // first, banker 3 stays and only the trump changes.
        EXPECT_EQ(table.nBanker, roundEnded ? 2 : 3);
        EXPECT_EQ(table.GetCurrentChair(), table.nBanker);
    }
}

}  // namespace
