// Trick winners (equal cards, ruffs, throws), turn passing, trick points,
// point cards, red fives and the automatic play; spades trump, level "8".
#include "rules2_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

const int T = SUIT_SPADES;
// Ranks sit one below the printed number: 1 is the "2", 4 the "5", 7 the "8", 12 the K and 13 the
// A.
const int L = 7;
const int S = SUIT_SPADES, H = SUIT_HEARTS, D = SUIT_DIAMONDS, C = SUIT_CLUBS;

// Builds a pair from copies 0 and 1 of one card; copy 2 also exists, so three equal cards can meet
// in one trick.
std::vector<int> Pair(int s, int r)
{
    return {Card(s, r, 0), Card(s, r, 1)};
}
// The first list is taken by value, so it can be extended and returned while the caller's own list
// stays as it was.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Records the four plays of a trick led by chair 0 (then chairs 3, 2, 1).
void RecordTrick(CRuleTable& table, const std::vector<int> plays[4])
{
    for (int i = 0; i < 4; ++i) {
        std::vector<int> list = List(plays[i]);
        // The turn steps of a real trick are skipped here, so the position in the trick is set by
        // hand before the play is recorded.
        table.nPlaysInTrick = i;
        // For i = 0 to 3 this gives chairs 0, 3, 2, 1; without the modulo the lead would go to
        // chair 4.
        table.RecordPlay((4 - i) % 4, list.data(), 0);
    }
}

struct TrickCase {
    const char* name;
    // Listed in the order of play, not by chair: plays[1] belongs to chair 3 and plays[3] to chair
    // 1.
    std::vector<int> plays[4];
    // Index into plays, so a winner of 3 means the last play, made by chair 1.
    int winner;
};

TEST(TrickWinner, Table)
{
    // A throw of a heart "10" pair and a single heart "7". To beat it a follow must be all trumps
    // and contain a pair as well as the single.
    const std::vector<int> throwPairSingle = Join(Pair(H, 9), {Card(H, 6)});
    // Between two ruffs of a throw the matched pair decides and the single doesn't count: spade
    // "2" "2" A loses to spade "6" "6" "4". With equal pairs, such as the diamond and the club
    // "8", the earlier ruff stays ahead even if a later single differs. A thrown tractor needs
    // consecutive trump pairs, so spade "4" "4" "5" "5" beats it and "4" "4" "6" "6" doesn't.
    const TrickCase cases[] = {
        {"equal cards: the earlier play wins", {{Card(H, 9)}, {Card(H, 9, 1)}, {Card(H, 9, 2)}, {Card(C, 13)}}, 0},
        {"highest of the led suit", {{Card(H, 9)}, {Card(H, 12)}, {Card(H, 3)}, {Card(H, 13)}}, 3},
        {"off-suit ace loses", {{Card(H, 2)}, {Card(D, 13)}, {Card(C, 13)}, {Card(H, 1)}}, 0},
        {"a ruff beats the led suit", {{Card(H, 9)}, {Card(S, 1)}, {Card(H, 13)}, {Card(D, 1)}}, 1},
        {"over-ruff", {{Card(H, 9)}, {Card(S, 1)}, {Card(H, 13)}, {Card(S, 3)}}, 3},
        {"equal ruffs: the earlier", {{Card(H, 9)}, {Card(S, 1)}, {Card(S, 1, 1)}, {Card(D, 2)}}, 1},
        {"equal off-suit level cards: the earlier", {{Card(H, 9)}, {Card(D, L)}, {Card(C, L)}, {Card(H, L)}}, 1},
        {"trump level card over off-suit level card", {{Card(H, 9)}, {Card(D, L)}, {Card(S, L)}, {Card(H, L)}}, 2},
        {"heart 5 over everything", {{BigJoker()}, {Card(H, 4)}, {Card(D, 4)}, {Card(S, 2)}}, 1},
        {"trump pair beats a led pair", {Pair(H, 8), Pair(S, 1), Pair(H, 13), {Card(S, 3), Card(S, 5)}}, 1},
        {"higher pair of the led suit",
         {Pair(H, 8), Pair(H, 9), {Card(H, 13), Card(H, 12)}, {Card(D, 1), Card(D, 2)}},
         1},
        {"two unpaired trumps do not beat a pair",
         {Pair(H, 8), {Card(S, 3), Card(S, 5)}, Pair(H, 3), {Card(C, 1), Card(C, 3)}},
         0},
        {"trump tractor beats a tractor",
         {Join(Pair(H, 8), Pair(H, 9)), Join(Pair(S, 3), Pair(S, 4)), Join(Pair(H, 12), Pair(H, 13)),
          Join(Pair(D, 1), Pair(D, 3))},
         1},
        {"higher tractor of the led suit",
         {Join(Pair(H, 8), Pair(H, 9)), Join(Pair(H, 12), Pair(H, 13)), Join(Pair(H, 1), Pair(H, 2)),
          Join(Pair(C, 5), Pair(C, 6))},
         1},
        {"throw ruffed by a matching all-trump follow",
         {throwPairSingle,
          Join(Pair(S, 1), {Card(S, 3)}),
          {Card(H, 1), Card(H, 2), Card(H, 3)},
          {Card(C, 1), Card(C, 3), Card(C, 4)}},
         1},
        {"three single trumps do not match the pair",
         {throwPairSingle,
          {Card(S, 1), Card(S, 3), Card(S, 4)},
          {Card(H, 1), Card(H, 2), Card(H, 3)},
          {Card(C, 1), Card(C, 3), Card(C, 4)}},
         0},
        {"a mixed follow does not beat the throw",
         {throwPairSingle,
          Join(Pair(S, 1), {Card(H, 1)}),
          {Card(H, 12), Card(H, 13), Card(H, 13, 1)},
          {Card(C, 1), Card(C, 3), Card(C, 4)}},
         0},
        {"two ruffs: the higher matched pair",
         {throwPairSingle,
          Join(Pair(S, 1), {Card(S, 13)}),
          Join(Pair(S, 5), {Card(S, 3)}),
          {Card(C, 1), Card(C, 3), Card(C, 4)}},
         2},
        {"two ruffs with equal pairs: the earlier",
         {throwPairSingle,
          Join(Pair(D, L), {Card(S, 13)}),
          Join(Pair(C, L), {Card(S, 3)}),
          {Card(C, 1), Card(C, 3), Card(C, 4)}},
         1},
        {"a trump throw stands",
         {Join(Pair(S, 9), {Card(S, 3)}),
          Join(Pair(H, 4), {BigJoker()}),
          {Card(S, 1), Card(S, 2), Card(S, 4)},
          {Card(C, 1), Card(C, 3), Card(C, 4)}},
         0},
        {"thrown tractor needs a trump tractor",
         {Join(Join(Pair(H, 8), Pair(H, 9)), {Card(H, 3)}), Join(Join(Pair(S, 3), Pair(S, 5)), {Card(S, 1)}),
          Join(Join(Pair(H, 1), Pair(H, 2)), {Card(H, 5)}), Join(Join(Pair(D, 1), Pair(D, 3)), {Card(D, 5)})},
         0},
        {"thrown tractor matched",
         {Join(Join(Pair(H, 8), Pair(H, 9)), {Card(H, 3)}), Join(Join(Pair(S, 3), Pair(S, 4)), {Card(S, 1)}),
          Join(Join(Pair(H, 1), Pair(H, 2)), {Card(H, 5)}), Join(Join(Pair(D, 1), Pair(D, 3)), {Card(D, 5)})},
         1},
    };
    for (const TrickCase& c : cases) {
        // A new table for each case keeps the winner and counters of one trick out of the next.
        CRuleTable table;
        Prepare(table, T, L);
        RecordTrick(table, c.plays);
        EXPECT_EQ(table.nWinningPlay, c.winner) << c.name;
        // The getter must agree with the stored field; both hold a play index, not a chair.
        EXPECT_EQ(table.GetTrickWinner(), c.winner) << c.name;
    }
}

// One trick played through the owner's sequence of operations.
TEST(Trick, TurnsPointsAndRedFives)
{
    CRuleTable table;
    Prepare(table, T, L);
    // With chair 0 as banker, chairs 0 and 2 play against chairs 3 and 1; the point and red five
    // checks below rest on that split.
    table.nBanker = 0;
    table.AssignTeams();
    std::vector<int> hands[4];
    hands[0] = {Card(H, 12), Card(H, 1)};  // leads the heart K
    hands[3] = {Card(H, 4), Card(C, 1)};   // heart 5 ruffs: chair 3 wins
    hands[2] = {Card(D, 4), Card(C, 2)};   // diamond 5 of the banker's side
    hands[1] = {Card(H, 9), Card(C, 3)};   // the heart "10", partner of the winner
    LayOut(table, hands, {});
    table.SetCurrentChair(0);
    table.nPlaysInTrick = 0;
    const int order[4] = {0, 3, 2, 1};
    const int cards[4] = {Card(H, 12), Card(H, 4), Card(D, 4), Card(H, 9)};
    for (int i = 0; i < 4; ++i) {
        int chair = order[i];
        ASSERT_EQ(table.GetCurrentChair(), chair);
        EXPECT_EQ(table.IsLeadTurn(), i == 0);
        std::vector<int> play = List({cards[i]});
        int out[64];
        // The check comes first, while the card is still in the hand; removal, recording, points
        // and the turn change follow in that order.
        ASSERT_EQ(table.CheckPlay(chair, play.data(), 1, 0, out), 1) << i;
        table.RemovePlayedCards(chair, play.data());
        table.RecordPlay(chair, play.data(), 1);
        int points = table.AddTrickPoints(0, play.data(), 0);
        // Points are paid out with the fourth play: heart K 10, heart 5 and diamond 5 with 5
        // apiece, and the heart "10" 10, which makes 30. The three plays before it return 0.
        EXPECT_EQ(points, i == 3 ? 10 + 5 + 5 + 10 : 0);
        DWORD flags = table.NextTurnState();
        // The flag stays set after the first three plays and is clear once the fourth closes the
        // trick.
        EXPECT_EQ((flags & TABLE_IN_TRICK) != 0, i < 3);
        if (i == 3) {
            EXPECT_EQ(table.nWinningPlay, 1);  // the heart 5 ruff
        }
        table.NextPlayer();
    }
    // The lead goes to the winner. Plain rotation after chair 1 would have given chair 0, so this
    // tells the two apart.
    EXPECT_EQ(table.GetCurrentChair(), 3);
    EXPECT_EQ(table.nPlaysInTrick, 0);
    EXPECT_EQ(table.PointsWon[3], 30);
    // All four cards of this trick carry points: the K, both fives and the "10".
    EXPECT_EQ(table.PointCardsWonCount[3], 4);
    // The trick's own total is back at zero after being credited, so the next trick doesn't count
    // these points again.
    EXPECT_EQ(table.nTrickPoints, 0);
    // the diamond 5 of chair 2 (an opponent of chair 3) changes hands; the
    // heart 5 was the winner's own
    EXPECT_EQ(table.DiamondFivesTaken[3], 1);
    EXPECT_EQ(table.DiamondFivesLost[2], 1);
    EXPECT_EQ(table.HeartFivesTaken[3] + table.HeartFivesLost[3], 0);
    EXPECT_EQ(table.bRedFiveSeen, 1);
    EXPECT_EQ(table.bRedFiveInRecord, 1);
    int played[64];
    EXPECT_EQ(table.GetPlayedCardsOf(2, played), 1);
    EXPECT_EQ(played[0], Card(D, 4));
    // Each hand still holds one of its two cards, so the game goes on.
    EXPECT_EQ(table.CheckGameOver(0, 0, 0), 0);
    EXPECT_EQ(table.nGameOverCode, 0);
}

TEST(Trick, RedFivesChangeHandsBetweenOpponentsOnly)
{
    // winner is a play index, while the four arrays are indexed by chair. In the third case play 1
    // is chair 3, which is why its diamond 5 appears in diamondsLost[3].
    struct Case {
        const char* name;
        std::vector<int> plays[4];
        int winner;
        int heartsTaken[4], diamondsTaken[4], heartsLost[4], diamondsLost[4];
    } cases[] = {
        {"an opponent's diamond 5 to the ruffing winner",
         {{Card(H, 12)}, {Card(H, 4)}, {Card(D, 4)}, {Card(H, 9)}},
         1,
         {0, 0, 0, 0},
         {0, 0, 0, 1},
         {0, 0, 0, 0},
         {0, 0, 1, 0}},
        {"the winner's own and its partner's fives count nowhere",
         {{Card(H, 4)}, {BigJoker()}, {Card(D, 4)}, {Card(H, 2)}},
         0,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
        {"both opponents lose their fives, equal heart 5s: the earlier wins",
         {{Card(H, 4)}, {Card(D, 4)}, {Card(H, 4, 1)}, {Card(H, 4, 2)}},
         0,
         {1, 0, 0, 0},
         {1, 0, 0, 0},
         {0, 1, 0, 0},
         {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        CRuleTable table;
        Prepare(table, T, L);
        // Recording the plays is enough to settle the red fives; no points or turn step is called
        // here.
        RecordTrick(table, c.plays);
        EXPECT_EQ(table.nWinningPlay, c.winner) << c.name;
        for (int chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(table.HeartFivesTaken[chair], c.heartsTaken[chair]) << c.name << chair;
            EXPECT_EQ(table.DiamondFivesTaken[chair], c.diamondsTaken[chair]) << c.name << chair;
            EXPECT_EQ(table.HeartFivesLost[chair], c.heartsLost[chair]) << c.name << chair;
            EXPECT_EQ(table.DiamondFivesLost[chair], c.diamondsLost[chair]) << c.name << chair;
        }
        // Adds up just the places where the cases above have a taken five: both kinds at chair 0
        // and diamonds at chair 3. A case with a taken five elsewhere needs its entry added here.
        // The second case plays two red fives and still expects 0, so the flag marks a change of
        // hands, not a five on the table.
        bool any = c.heartsTaken[0] + c.diamondsTaken[0] + c.diamondsTaken[3] > 0;
        EXPECT_EQ(table.bRedFiveSeen, any ? 1 : 0) << c.name;
    }
}

TEST(AutoPlay, LeadsOneCardAndFollowsWithTheHint)
{
    CRuleTable table;
    Prepare(table, T, L);
    std::vector<int> hands[4];
    hands[0] = {Card(C, 5), Card(H, 3), Card(H, 6)};
    hands[3] = {Card(D, 1), Card(H, 9), Card(C, 1)};
    hands[1] = {Card(C, 6)};
    hands[2] = {Card(C, 7)};
    LayOut(table, hands, {});
    table.SetCurrentChair(0);
    // The record is raw bytes: chair at 12, play type at 80, card count at 100 and 64 card codes
    // from 104. 104 + 64 * 4 = 360 gives the size.
    std::vector<unsigned char> req(360, 0);
    int chair = 0;
    std::memcpy(req.data() + 12, &chair, 4);
    ASSERT_EQ(table.MakeAutoPlay(req.data()), 1);
    int type, count, cards[64];
    std::memcpy(&type, req.data() + 80, 4);
    std::memcpy(&count, req.data() + 100, 4);
    std::memcpy(cards, req.data() + 104, sizeof(cards));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(cards[0], table.GetFirstHeldCard(0));
    // The one card is the sole valid entry; the other 63 slots must hold negative values.
    EXPECT_EQ(CountValid(cards, 64), 1);
    // a follow of a two-heart lead
    std::vector<int> lead = List({Card(H, 3), Card(H, 6)});
    // The lead goes through the same steps as a real turn, so that chair 3 is on turn as a
    // follower when the automatic play is asked for again.
    table.RemovePlayedCards(0, lead.data());
    table.RecordPlay(0, lead.data(), 256);
    table.NextTurnState();
    table.NextPlayer();
    chair = 3;
    std::memcpy(req.data() + 12, &chair, 4);
    ASSERT_EQ(table.MakeAutoPlay(req.data()), 1);
    std::memcpy(&count, req.data() + 100, 4);
    std::memcpy(cards, req.data() + 104, sizeof(cards));
    // Two cards were led, and chair 3 holds a single heart, so the play must be that heart plus
    // one filler.
    EXPECT_EQ(count, 2);
    int out[64];
    // The automatic play has to pass the same check as a play made by hand.
    EXPECT_EQ(table.CheckPlay(3, cards, count, 0, out), 1);
    // The heart may stand in either place; the order of the two cards is left open.
    EXPECT_TRUE(std::find(cards, cards + 2, Card(H, 9)) != cards + 2);
    // a record too short for the cards is refused untouched
    std::vector<unsigned char> shortRecord(104, 0x11);
    EXPECT_EQ(table.MakeAutoPlaySized(shortRecord.data(), 104), 0);
    EXPECT_EQ(shortRecord, std::vector<unsigned char>(104, 0x11));
    EXPECT_EQ(table.MakeAutoPlaySized(req.data(), 360), 1);
    // a chair out of range plays nothing
    chair = 12;
    std::memcpy(req.data() + 12, &chair, 4);
    table.MakeAutoPlay(req.data());
    std::memcpy(&count, req.data() + 100, 4);
    // The buffer is reused and held a count of 2 after the follow above, so a zero shows that the
    // field was really written.
    EXPECT_EQ(count, 0);
}

}  // namespace
