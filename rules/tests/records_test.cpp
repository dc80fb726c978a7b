// The table records byte by byte at their offsets.
#include "records.h"
#include "rules2_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const int H = SUIT_HEARTS, D = SUIT_DIAMONDS, C = SUIT_CLUBS, S = SUIT_SPADES;

// Reads one 32-bit value in the machine's byte order. Copying the bytes avoids reading an int
// through a pointer of another type; offset + 4 must stay within the record.
int At(const std::vector<unsigned char>& record, int offset)
{
    int value;
    std::memcpy(&value, record.data() + offset, 4);
    return value;
}

// A table in the play phase: banker 2, hearts trump at level "5" called by
// chair 1 with two cards, one trick played, points and red fives counted.
void SetUpTable(CRuleTable& table)
{
    // Has to come first: it seats the players and sets the base score to 1, which is replaced by 3
    // below.
    Prepare(table, H, 4);
    table.nGameNumber = 7;
    table.nBanker = 2;
    // Teams follow from the banker, so nBanker must be set before this call. With banker 2, chairs
    // 0 and 2 are the banker's team and 1 and 3 the defenders.
    table.AssignTeams();
    table.nSilverRate = 20;
    table.nBaseScore = 3;
    table.dwTableFlags = TABLE_RUNNING | TABLE_PLAYING | TABLE_IN_TRICK;
    table.nFirstDealChair = 1;
    table.nFirstPlayChair = 2;
    table.ChairAttributes[3] = ATTR_BIT4000;
    std::vector<int> hands[4];
    // Hands of 2, 1, 3 and 0 cards give different counts per chair, so a swapped chair index shows
    // up in the records.
    hands[0] = {Card(C, 1), Card(C, 2)};
    hands[1] = {Card(D, 5)};
    hands[2] = {Card(S, 9), Card(S, 10), Card(S, 11)};
    hands[3] = {};
    LayOut(table, hands, {});
    const int bottom[6] = {10, 11, 12, 13, 14, 15};
    // LayOut was given no bottom, so the six codes are written directly. Their rising values
    // reveal a shifted or reversed copy.
    std::memcpy(table.Bottom, bottom, sizeof(bottom));
    table.nLastCaller = 1;
    // The first four values are the called card, its suit, its level and the number of cards
    // shown.
    table.Calls[1] = {Card(H, 4), H, 4, 2, 0, {0, 0, 0}};
    table.SetCurrentChair(1);
    table.nPlaysInTrick = 1;
    table.PlayChair[0] = 2;
    table.PlayTypes[0] = 1;
    table.PlayCards[0][0] = Card(S, 12);
    table.PointsWon[1] = 25;
    table.PointsWon[2] = 10;
    // A five, a ten and a king: 5 + 10 + 10 matches the 25 points of chair 1.
    const int won1[3] = {Card(C, 4), Card(D, 9), Card(H, 12)};
    std::memcpy(table.PointCardsWon[1], won1, sizeof(won1));
    table.PointCardsWonCount[1] = 3;
    // Copy 1 of the spade 10, because copy 0 is in chair 2's hand.
    table.PointCardsWon[2][0] = Card(S, 9, 1);
    table.PointCardsWonCount[2] = 1;
    table.DiamondFivesTaken[1] = 1;
    table.DiamondFivesLost[0] = 1;
    table.bRedFiveInRecord = 1;
    table.History[3][6] = -9;
    table.Totals[3] = -9;
}

TEST(Records, Sizes)
{
    CRuleTable table;
    EXPECT_EQ(table.GetTableDataSize(), 2960);
    EXPECT_EQ(table.GetGameStartSize(), 304);
    EXPECT_EQ(table.GetResultSize(), 876);
    EXPECT_EQ(table.GetStateSize(), 8480);
    // 100 bytes is less than the smallest of the three records, so each fill function must refuse
    // and return 0.
    std::vector<unsigned char> small(100, 0);
    EXPECT_EQ(table.FillTableData(small.data(), 100, 0, 0), 0);
    EXPECT_EQ(table.FillGameStart(small.data(), 100, 0, 0), 0);
    EXPECT_EQ(table.FillState(small.data(), 100, 0, 0), 0);
}

TEST(Records, SnapshotOffsets)
{
    CRuleTable table;
    SetUpTable(table);
    // The 0xee filler makes a field that was not written read as neither 0 nor -1, the two values
    // that stand for empty here.
    std::vector<unsigned char> r(2960, 0xee);
    ASSERT_EQ(table.FillTableData(r.data(), 2960, 2, 0), 1);
    EXPECT_EQ(At(r, 0), 7);
    EXPECT_EQ(At(r, 8), 20);
    EXPECT_EQ(At(r, 12), 3);
    EXPECT_EQ(At(r, 16), 2);
    EXPECT_EQ(At(r, 20), 1);
    EXPECT_EQ(At(r, 24), static_cast<int>(TABLE_RUNNING | TABLE_PLAYING | TABLE_IN_TRICK));
    EXPECT_EQ(At(r, 28), 1);
    EXPECT_EQ(At(r, 32), 2);
    EXPECT_EQ(At(r, 36), H);
    EXPECT_EQ(At(r, 40), 4);
    EXPECT_EQ(At(r, 44), 30);
    EXPECT_EQ(At(r, 48), 5);
    EXPECT_EQ(At(r, 52), 40);
    EXPECT_EQ(At(r, 56), 4);
    EXPECT_EQ(At(r, 60), 2);
    EXPECT_EQ(At(r, 64), 1);
    EXPECT_EQ(At(r, 68), 1);
    EXPECT_EQ(At(r, 72), Card(H, 4));
    EXPECT_EQ(At(r, 76), 2);
    EXPECT_EQ(At(r, 80), 0);
    EXPECT_EQ(At(r, 84), 1);
    EXPECT_EQ(At(r, 88), 0);
    EXPECT_EQ(At(r, 92), 1);
    EXPECT_EQ(At(r, 96), 2);
    EXPECT_EQ(At(r, 112), 1);
    EXPECT_EQ(At(r, 128), Card(S, 12));
    // Unused places in a card list hold -1. Each play takes 45 entries of 4 bytes, so play 1
    // starts 180 bytes on and the four plays end at 128 + 720 = 848, where the bottom begins.
    EXPECT_EQ(At(r, 132), -1);
    EXPECT_EQ(At(r, 128 + 180), -1);  // play 1's cards
    EXPECT_EQ(At(r, 848), 10);        // the banker sees the bottom
    EXPECT_EQ(At(r, 868), 15);
    // the defenders (chairs 1 and 3) captured three point cards
    EXPECT_EQ(At(r, 872), Card(C, 4));
    EXPECT_EQ(At(r, 880), Card(H, 12));
    // Unlike the hand and play lists, the captured cards are followed by 0, so the count at 1016
    // is needed to tell where they end. It is 3, not 4: chair 2's ten belongs to the banker's
    // team.
    EXPECT_EQ(At(r, 884), 0);
    EXPECT_EQ(At(r, 1016), 3);
    // Arrays per chair are addressed as start + 4 * chair, here chair 1.
    EXPECT_EQ(At(r, 1020 + 4), 25);
    EXPECT_EQ(At(r, 1020 + 8), 10);
    EXPECT_EQ(At(r, 1052 + 4), 1);  // diamond fives taken by chair 1
    EXPECT_EQ(At(r, 1084), 1);      // diamond fives lost by chair 0
    EXPECT_EQ(At(r, 1100), 4);
    EXPECT_EQ(At(r, 1128), 4);
    EXPECT_EQ(At(r, 1132), 0);
    // From here the four hand sizes are given to any viewer, while the cards at 1164 are those of
    // the asking chair.
    EXPECT_EQ(At(r, 1148), 2);
    EXPECT_EQ(At(r, 1152), 1);
    EXPECT_EQ(At(r, 1156), 3);
    EXPECT_EQ(At(r, 1160), 0);
    EXPECT_EQ(At(r, 1164), Card(S, 9));
    EXPECT_EQ(At(r, 1172), Card(S, 11));
    EXPECT_EQ(At(r, 1176), -1);
    // A history row has 100 entries, so chair 3, entry 6 lies 4 * 306 bytes in. Four rows take
    // 1600 bytes, which puts the totals at 2944.
    EXPECT_EQ(At(r, 1344 + 4 * (3 * 100 + 6)), -9);
    EXPECT_EQ(At(r, 2944 + 12), -9);

    // another chair: no bottom; a looker-on: no hand
    ASSERT_EQ(table.FillTableData(r.data(), 2960, 0, 0), 1);
    // The buffer still holds the banker's view, so the -1 values prove that hidden cards are
    // overwritten rather than skipped.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(r, 848 + 4 * i), -1);
    }
    EXPECT_EQ(At(r, 1164), Card(C, 1));
    ASSERT_EQ(table.FillTableData(r.data(), 2960, 0, 1), 1);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(At(r, 1164 + 4 * i), -1);
    }
}

TEST(Records, SnapshotWithoutACall)
{
    CRuleTable table;
    SetUpTable(table);
    // Calls[1] keeps its old contents; the last caller alone decides whether there is a call to
    // report.
    table.nLastCaller = -1;
    std::vector<unsigned char> r(2960, 0);
    ASSERT_EQ(table.FillTableData(r.data(), 2960, 1, 0), 1);
    EXPECT_EQ(At(r, 68), 0);
    // Without a call the record shows copy 0 of the level card in the trump suit, made from
    // nTrumpSuit and nLevel. The count of 1 below shows that the old call of two cards is not
    // used.
    EXPECT_EQ(At(r, 72), H * 39 + 4 - 1);
    EXPECT_EQ(At(r, 76), 1);
}

TEST(Records, GameStartOffsets)
{
    CRuleTable table;
    SetUpTable(table);
    table.nLastLevelChange = 1;
    std::vector<unsigned char> r(304, 0xee);
    ASSERT_EQ(table.FillGameStart(r.data(), 304, 0, 0), 1);
    EXPECT_EQ(At(r, 0), 7);
    EXPECT_EQ(At(r, 16), 2);
    EXPECT_EQ(At(r, 20), 1);
    EXPECT_EQ(At(r, 24), 1);
    EXPECT_EQ(At(r, 28), 2);
    EXPECT_EQ(At(r, 32), H);
    EXPECT_EQ(At(r, 36), 4);
    EXPECT_EQ(At(r, 40), 4);
    EXPECT_EQ(At(r, 72), 30);
    EXPECT_EQ(At(r, 76), 5);
    EXPECT_EQ(At(r, 80), 40);
    EXPECT_EQ(At(r, 84), 4);
    EXPECT_EQ(At(r, 88), 2);
    EXPECT_EQ(At(r, 92), 1);
    EXPECT_EQ(At(r, 96), 1);
    // The hand list has 45 places of 4 bytes, so it ends at 280, where the six bottom cards fill
    // the record up to 304.
    EXPECT_EQ(At(r, 100), Card(C, 1));
    EXPECT_EQ(At(r, 108), -1);
    EXPECT_EQ(At(r, 280), 10);
    EXPECT_EQ(At(r, 300), 15);
}

TEST(Records, ResultOffsets)
{
    CRuleTable table;
    SetUpTable(table);
    // chair 0, the banker's partner, took the last trick
    table.SetCurrentChair(0);
    std::vector<unsigned char> r(876, 0);
    GameResultInfo result;
    // Fields that FillResult does not touch must read as 0 in the checks below.
    std::memset(&result, 0, sizeof(result));
    ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
    std::memcpy(r.data(), &result, 876);
    EXPECT_EQ(At(r, 8), 4);
    EXPECT_EQ(At(r, 12), 7);
    EXPECT_EQ(At(r, 16), 2);
    EXPECT_EQ(At(r, 20), 0);  // chair 0 is on the banker's team
    EXPECT_EQ(At(r, 24), 1);
    EXPECT_EQ(At(r, 580), 25);  // defenders' captured points, bottom not counted
    EXPECT_EQ(At(r, 584), 0);
    EXPECT_EQ(At(r, 588), 0);
    EXPECT_EQ(At(r, 592), 0);
    EXPECT_EQ(At(r, 776), 0);
    EXPECT_EQ(At(r, 596), 10);
    EXPECT_EQ(At(r, 756), 0);  // p = 25: the banker's partner deals next
    EXPECT_EQ(At(r, 52), 1);
    // From level 4: 4 + 2 - 1 = 5.
    EXPECT_EQ(At(r, 724), 5);  // two steps less the lost diamond 5
    EXPECT_EQ(At(r, 724 + 8), 5);
    EXPECT_EQ(At(r, 724 + 4), 5);
    EXPECT_EQ(At(r, 88 + 4), 25);
    EXPECT_EQ(At(r, 56), 2 - 1);  // chair 0 lost the diamond 5 it played
    EXPECT_EQ(At(r, 56 + 8), 2);  // its partner, the banker, keeps its units
    EXPECT_EQ(At(r, 56 + 4), -2 + 1);
    // The score change is the base score times the chair's units, 3 * 1 for chair 0. The silver
    // change uses the silver rate instead, 20 * 2 for chair 2.
    EXPECT_EQ(At(r, 288), 3 * (2 - 1));
    EXPECT_EQ(At(r, 320 + 8), 20 * 2);
    EXPECT_EQ(At(r, 780), -3);  // chair 0 lost a diamond 5: -1 x base 3
    EXPECT_EQ(At(r, 784), 3);
    EXPECT_EQ(At(r, 812 + 4), 1);
    EXPECT_EQ(At(r, 844), 1);
}

TEST(Records, StateOffsets)
{
    CRuleTable table;
    SetUpTable(table);
    table.nBidCount = 1;
    // One bid by chair 3. It begins at 2748, after the bid count, and its third value 150 is found
    // 8 bytes further.
    table.Bids[0] = {3, 1, 150, {0, 0, 0, 0}};
    std::vector<unsigned char> r(8480, 0xee);
    ASSERT_EQ(table.FillState(r.data(), 8480, 2, 0), 1);
    EXPECT_EQ(At(r, 0), -1);
    EXPECT_EQ(At(r, 8), 4);
    EXPECT_EQ(At(r, 12), 0x45C0);
    EXPECT_EQ(At(r, 16), 3);
    // Arrays per chair have eight places in this record although four chairs play, so the next
    // array starts 32 bytes later, not 16.
    EXPECT_EQ(At(r, 52 + 12), ATTR_BIT4000);
    EXPECT_EQ(At(r, 124), 7);
    EXPECT_EQ(At(r, 128), 2);
    EXPECT_EQ(At(r, 132 + 8), 0);
    EXPECT_EQ(At(r, 180), static_cast<int>(TABLE_RUNNING | TABLE_PLAYING | TABLE_IN_TRICK));
    EXPECT_EQ(At(r, 184), 1);
    EXPECT_EQ(At(r, 316), 3);
    EXPECT_EQ(At(r, 320), 20);
    EXPECT_EQ(At(r, 328 + 4), 25);
    EXPECT_EQ(At(r, 436), 0);
    EXPECT_EQ(At(r, 444), 162);
    EXPECT_EQ(At(r, 448), 3);
    EXPECT_EQ(At(r, 468), 17);
    EXPECT_EQ(At(r, 472 + 8), 2);
    EXPECT_EQ(At(r, 536), 30);
    EXPECT_EQ(At(r, 556), 100);
    EXPECT_EQ(At(r, 560), 1);
    EXPECT_EQ(At(r, 564), 2);
    EXPECT_EQ(At(r, 568), 10);  // the banker's record
    EXPECT_EQ(At(r, 696), -1);  // chair 0's list is hidden
    // Each chair's card list has 64 entries, 256 bytes. Eight of them fill 696 to 2744, where the
    // bid count follows. The viewer's own list alone is shown.
    EXPECT_EQ(At(r, 696 + 256 * 2), Card(S, 9));
    EXPECT_EQ(At(r, 2744), 1);
    EXPECT_EQ(At(r, 2748), 3);
    EXPECT_EQ(At(r, 2756), 150);
    EXPECT_EQ(At(r, 3664 + 256 + 8), Card(H, 12));
    EXPECT_EQ(At(r, 5712 + 4), 3);
    EXPECT_EQ(At(r, 5744), 1);
    EXPECT_EQ(At(r, 5748), 0);
    EXPECT_EQ(At(r, 5768), 5);
    EXPECT_EQ(At(r, 5776), H);
    EXPECT_EQ(At(r, 5780), 4);
    EXPECT_EQ(At(r, 5820), 1);
    // A call takes 32 bytes, and its count is the fourth value, 12 bytes in.
    EXPECT_EQ(At(r, 5824 + 32 + 12), 2);  // chair 1's call: count
    EXPECT_EQ(At(r, 6096), 0);
    EXPECT_EQ(At(r, 6352), 2);
    EXPECT_EQ(At(r, 6384), 1);
    EXPECT_EQ(At(r, 6416), Card(S, 12));
    EXPECT_EQ(At(r, 8476), 0);
    // another chair's record hides the bottom and shows its own hand
    ASSERT_EQ(table.FillState(r.data(), 8480, 0, 0), 1);
    EXPECT_EQ(At(r, 568), -1);
    EXPECT_EQ(At(r, 696), Card(C, 1));
    EXPECT_EQ(At(r, 696 + 256 * 2), -1);
}

}  // namespace

namespace {

// A constant time keeps values taken from the clock equal between runs and machines, which the
// digest needs.
DWORD FixedClock(void*)
{
    return 123456;
}

// Continues the FNV-1a hash h over n bytes, so one digest can cover several records. Each byte is
// mixed in before the multiplication, and the unsigned arithmetic wraps at 32 bits. The order of
// the calls is part of the result.
uint32_t Fnv1a(const void* data, size_t n, uint32_t h)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 16777619u;
    }
    return h;
}

// The same state gives the same bytes on every build: the digest below was
// taken from the host build and the 32-bit Windows build must agree.
TEST(Records, SameBytesOnEveryBuild)
{
    CRuleTable table;
    // Installed before the table is set up, so that no real time can get into its state.
    table.SetClock(FixedClock, nullptr);
    SetUpTable(table);
    uint32_t h = 2166136261u;
    std::vector<unsigned char> snapshot(2960), start(304), state(8480);
    // Chair -1 is a viewer without a seat. Five viewers with and without a hand give ten rounds,
    // which cover both the shown and the hidden form of the card lists.
    for (int chair = -1; chair < 4; ++chair) {
        for (int noHand = 0; noHand < 2; ++noHand) {
            ASSERT_EQ(table.FillTableData(snapshot.data(), 2960, chair, noHand), 1);
            ASSERT_EQ(table.FillGameStart(start.data(), 304, chair, noHand), 1);
            ASSERT_EQ(table.FillState(state.data(), 8480, chair, noHand), 1);
            h = Fnv1a(snapshot.data(), snapshot.size(), h);
            h = Fnv1a(start.data(), start.size(), h);
            h = Fnv1a(state.data(), state.size(), h);
        }
    }
    GameResultInfo result;
    // The whole struct is hashed, so bytes that FillResult leaves alone need a fixed value too.
    std::memset(&result, 0, sizeof(result));
    // Chair 3 is a defender, so this result takes the other side of the last trick from the one
    // checked in ResultOffsets.
    table.SetCurrentChair(3);
    ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
    h = Fnv1a(&result, sizeof(result), h);
    // The stream prints the digest actually found in hex, ready to compare between builds. Any
    // change to a record's layout or contents changes it.
    EXPECT_EQ(h, 0x53a302cfu) << std::hex << h;
}

}  // namespace
