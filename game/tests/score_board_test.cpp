// The score board's model: places and their layout, captured cards by
// suit row, the points total, tabs and their hit test, the tip timer, and
// the history's columns and cells.
#include "score_board_core.h"

#include <gtest/gtest.h>

#include "rule_table.h"

namespace {

// Suit s, rank r (1 "2" .. 13 "A"), copy k.
int Card(int suit, int rank, int copy = 0)
{
    // A suit takes 39 codes and each copy 13 of them: Card(3, FIVE) is 117 + 3 = 120 and Card(2,
    // KING) is 78 + 11 = 89. Suits 0..3 end at 155, so the codes 156..161 belong to no suit.
    return suit * 39 + rank - 1 + 13 * copy;
}
// Ranks count from the "2", so each is one less than the number on the card.
constexpr int FIVE = 4, TEN = 9, KING = 12;

// Forty-eight places in four rows of twelve, numbered row by row, so place r * 12 + c is column c
// of row r. Columns start at 4 and are 20 apart; rows start at 24 and are 32 apart.
TEST(ScoreBoard, LayoutOfA300By150Pane)
{
    CScoreBoardCore b;
    b.LayoutCardSlots(300, 150);
    EXPECT_EQ(b.GetStepX(), 20);
    EXPECT_EQ(b.GetStepY(), 32);
    const int rowY[4] = {24, 56, 88, 120};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 12; ++c) {
            const PointCardSlot* s = b.GetSlot(r * 12 + c);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->X, 4 + 20 * c);
            EXPECT_EQ(s->Y, rowY[r]);
            EXPECT_EQ(s->Present, 0);
        }
    }
    // Numbers just outside 0..47 give null, so callers have to check before they use a place.
    EXPECT_EQ(b.GetSlot(-1), nullptr);
    EXPECT_EQ(b.GetSlot(48), nullptr);
}

TEST(ScoreBoard, CardsFillTheirSuitRowFromTheLeft)
{
    CScoreBoardCore b;
    b.LayoutCardSlots(300, 150);
    // Spades top row, hearts, clubs, diamonds bottom row; in capture order.
    struct Case {
        // The row starts at (3 - suit) * 12: 0 for suit 3, 12 for suit 2, 24 for suit 1 and 36 for
        // suit 0. Rank does not matter within a row, where the order of arrival decides.
        int card;
        int slot;
    } cases[] = {
        {Card(3, FIVE), 0}, {Card(0, KING), 36}, {Card(3, TEN, 1), 1},  {Card(2, FIVE, 2), 12},
        {Card(1, TEN), 24}, {Card(0, FIVE), 37}, {Card(3, KING, 2), 2}, {Card(2, KING), 13},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        // Asking for a free place must not take it: AddPointCard right after has to land on the
        // same one.
        const int free = b.FindFreeCardSlot(c.card, x, y);
        EXPECT_EQ(free, c.slot) << c.card;
        EXPECT_EQ(x, b.GetSlot(c.slot)->X);
        EXPECT_EQ(y, b.GetSlot(c.slot)->Y);
        EXPECT_EQ(b.AddPointCard(c.card), c.slot);
        EXPECT_EQ(b.FindCardSlot(c.card), c.slot);
    }
    EXPECT_EQ(b.CountPointCards(), 8);
    // The lookup goes by the exact code, so another copy of a captured five is not found.
    EXPECT_EQ(b.FindCardSlot(Card(3, FIVE, 1)), -1);
    b.ClearPointCards();
    EXPECT_EQ(b.CountPointCards(), 0);
    EXPECT_EQ(b.FindCardSlot(Card(3, FIVE)), -1);
}

TEST(ScoreBoard, FullRowAndCardsWithoutARowPlaceNothing)
{
    CScoreBoardCore b;
    b.LayoutCardSlots(300, 150);
    for (int i = 0; i < 12; ++i) {
        // Only three different codes are used, four times each; a repeated code takes a place of
        // its own and is not merged.
        EXPECT_EQ(b.AddPointCard(Card(2, FIVE, i % 3)), 12 + i);
    }
    // Filled beforehand to show that a failed search sets both coordinates to 0 and does not leave
    // old ones behind.
    int x = 7, y = 7;
    EXPECT_EQ(b.FindFreeCardSlot(Card(2, KING), x, y), -1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(b.AddPointCard(Card(2, KING)), -1);
    // 156 and 161 are in the deck but have no suit row; the others are not cards at all. Integer
    // division rounds toward zero, so -1 / 39 is 0, and without a check of the sign -1 would count
    // as suit 0.
    for (int bad : {-1, 156, 161, 162, 1000, -40}) {
        EXPECT_EQ(b.FindFreeCardSlot(bad, x, y), -1) << bad;
        EXPECT_EQ(b.AddPointCard(bad), -1) << bad;
        EXPECT_EQ(b.FindCardSlot(bad), -1) << bad;
    }
    EXPECT_EQ(b.CountPointCards(), 12);
}

TEST(ScoreBoard, CapturedCardsBoundedAt36)
{
    CScoreBoardCore b;
    b.LayoutCardSlots(357, 150);
    // 48 cards, 12 per suit: only the first 36 are placed.
    int32_t cards[48];
    for (int i = 0; i < 48; ++i) {
        // Suits take turns while ranks run 1..12, so the first 36 cards put nine in each row.
        cards[i] = Card(i % 4, (i / 4) % 13 + 1);
    }
    EXPECT_EQ(b.RestorePointCards(48, cards), 36);
    EXPECT_EQ(b.CountPointCards(), 36);
    // The row of suit 0 still has three free places, so it is the limit of 36 cards on the whole
    // board that refuses this one.
    EXPECT_EQ(b.AddPointCard(Card(0, FIVE)), -1);
    b.ClearPointCards();
    // A zero or negative count, or no list, places nothing and returns 0.
    EXPECT_EQ(b.RestorePointCards(0, cards), 0);
    EXPECT_EQ(b.RestorePointCards(-5, cards), 0);
    EXPECT_EQ(b.RestorePointCards(3, nullptr), 0);
    const int32_t some[3] = {Card(1, FIVE), -1, Card(1, KING)};
    EXPECT_EQ(b.RestorePointCards(3, some), 2);
    // The -1 between the two cards is skipped without leaving a gap: they take places 24 and 25 of
    // their row.
    EXPECT_EQ(b.FindCardSlot(Card(1, KING)), 25);
}

TEST(ScoreBoard, PointsTotalFromTheRules)
{
    CScoreBoardCore b;
    CRuleTable rules;
    EXPECT_EQ(b.GetPointsTotal(rules), 0);
    b.AddPointCard(Card(3, FIVE));
    b.AddPointCard(Card(2, TEN));
    b.AddPointCard(Card(0, KING, 2));
    // A five counts 5, a ten and a king 10 each: 5 + 10 + 10 = 25.
    EXPECT_EQ(b.GetPointsTotal(rules), 25);
    // 共 at x, the number half of 共分 further, 分 after the number.
    const PointsTotalPlan p = PlanPointsTotal(300, 150, 32, 22, 20);
    // The text is 32 + 22 = 54 wide and ends 2 short of the right edge, so it starts at 244. The
    // number follows at 244 + 16 = 260 and the last character at 282.
    EXPECT_EQ(p.FirstX, 300 - 54 - 2);
    EXPECT_EQ(p.FillLeft, p.FirstX - 2);
    EXPECT_EQ(p.FillTop, 130);
    EXPECT_EQ(p.NumberX, p.FirstX + 16);
    EXPECT_EQ(p.SecondX, p.FirstX + 16 + 22);
    EXPECT_EQ(p.FirstY, 132);
    EXPECT_EQ(p.SecondY, 133);
    EXPECT_EQ(p.NumberY, 130);
}

// Each test gets a new board on which SetUp has added both tabs and left the first one current.
class ScoreTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without tabs there is no current one to fall back on, so the hit test answers -1.
        EXPECT_EQ(b.HitTestTab(5, 5), -1);
        EXPECT_TRUE(b.AddTab("抓分榜", 50));
        // The first tab added becomes current by itself, and adding the second does not change
        // that.
        EXPECT_EQ(b.GetCurrentTab(), 0);
        EXPECT_TRUE(b.AddTab("战绩榜", 50));
        // Two tabs are the limit; a third is refused.
        EXPECT_FALSE(b.AddTab("x", 10));
    }
    CScoreBoardCore b;
};

// A tab's body is its text width plus 10, here 60, with a slope of 12 on either side. The second
// body therefore starts at 12 + 60 + 12 = 84 and its outline runs from 72 to 156.
TEST_F(ScoreTabs, Geometry)
{
    EXPECT_EQ(b.TabX(0), 12);
    EXPECT_EQ(b.TabWidth(0), 60);
    EXPECT_EQ(b.TabX(1), 84);
    const TabOutline o = b.GetTabOutline(1);
    EXPECT_EQ(o.X[0], 72);
    EXPECT_EQ(o.X[1], 84);
    EXPECT_EQ(o.X[2], 144);
    EXPECT_EQ(o.X[3], 156);
    EXPECT_EQ(o.Y[0], 24);
    EXPECT_EQ(o.Y[1], 0);
    EXPECT_EQ(b.GetTabTitle(1), "战绩榜");
    EXPECT_EQ(b.GetTabTitle(2), "");
    EXPECT_EQ(b.TabWidth(5), 0);
}

TEST_F(ScoreTabs, HitTestAndMouse)
{
    // First tab current: the second one is hit on its body, not past it.
    EXPECT_EQ(b.HitTestTab(100, 10), 1);
    EXPECT_EQ(b.HitTestTab(30, 10), 0);
    // A point on no tab answers with the current one, so moving the mouse away does not switch
    // tabs.
    EXPECT_EQ(b.HitTestTab(300, 10), 0);
    EXPECT_EQ(b.HitTestTab(100, 30), 0);
    // Reaching the second tab switches to it and asks for the tip timer. Further moves on it ask
    // for neither, so the timer is not restarted each time.
    TabMouseResult m = b.OnMouseMove(100, 10);
    EXPECT_TRUE(m.Changed);
    EXPECT_TRUE(m.StartTipTimer);
    EXPECT_EQ(b.GetCurrentTab(), 1);
    m = b.OnMouseMove(110, 12);
    EXPECT_FALSE(m.Changed);
    EXPECT_FALSE(m.StartTipTimer);
    // The first tab's lower-right corner lies under the second tab's slope:
    // (x + w + 10, 22) is inside the first tab's trapezoid but not its
    // hexagon.
    EXPECT_EQ(b.HitTestTab(12 + 60 + 9, 21), 1);
    EXPECT_FALSE(b.OnMouseMove(12 + 60 + 9, 21).Changed);
    EXPECT_EQ(b.HitTestTab(40, 10), 0);
    m = b.OnMouseMove(40, 10);
    EXPECT_TRUE(m.Changed);
    // Going back to the first tab needs no timer, since the timer's only effect is to bring that
    // tab back.
    EXPECT_FALSE(m.StartTipTimer);
    EXPECT_EQ(b.GetCurrentTab(), 0);
}

// OnTipTimer returns true only when it really changed the tab, so a late or repeated tick on the
// first tab is harmless.
TEST_F(ScoreTabs, TipTimerBringsTheFirstTabBack)
{
    EXPECT_FALSE(b.OnTipTimer());
    b.OnMouseMove(100, 10);
    EXPECT_TRUE(b.OnTipTimer());
    EXPECT_EQ(b.GetCurrentTab(), 0);
    EXPECT_FALSE(b.OnTipTimer());
    EXPECT_FALSE(b.SetCurrentTab(2));
    EXPECT_FALSE(b.SetCurrentTab(-1));
    EXPECT_EQ(b.GetCurrentTab(), 0);
}

TEST(ScoreHistory, TargetOfARebuild)
{
    struct Case {
        // A positive n is taken as it is. Otherwise the game number counts, plus one when no hand
        // is running: game 3 gives 3 while running and 4 when idle. Game 0 stays 0, and a result
        // above 99 or a negative game gives -1.
        int n, game;
        bool running;
        int target;
    } cases[] = {
        {0, 0, false, 0},   {0, 1, true, 1},  {0, 1, false, 2},   {0, 3, false, 4},
        {0, 3, true, 3},    {4, 9, false, 4}, {99, 0, false, 99}, {100, 0, false, -1},
        {0, 99, false, -1}, {-3, 5, true, 5}, {0, -7, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CScoreBoardCore::HistoryTarget(c.n, c.game, c.running), c.target)
            << c.n << " " << c.game << " " << c.running;
    }
}

TEST(ScoreHistory, ColumnsAreAddedOnceAndBounded)
{
    CScoreBoardCore b;
    EXPECT_EQ(b.ColumnsToAdd(9), 0) << "no columns before the game is entered";
    // Two columns, the name and the total, always come before the hands.
    b.SetColumnCount(2 + CScoreBoardCore::InitialHandColumns(0, false));
    EXPECT_EQ(b.GetColumnCount(), 6);
    EXPECT_EQ(b.ColumnsToAdd(5), 0);
    // A target t needs t + 1 columns, two fixed ones and t - 1 hands, so target 6 lacks one of its
    // 7 columns here.
    EXPECT_EQ(b.ColumnsToAdd(6), 1);
    b.SetColumnCount(b.GetColumnCount() + b.ColumnsToAdd(6));
    // The same hand again (a second result, a resize) adds nothing.
    EXPECT_EQ(b.ColumnsToAdd(6), 0);
    EXPECT_EQ(b.ColumnsToAdd(3), 0);
    EXPECT_EQ(b.ColumnsToAdd(9), 3);
    EXPECT_EQ(b.ColumnsToAdd(100), 0);
    EXPECT_EQ(b.ColumnsToAdd(-1), 0);
    // 100 columns already meet the largest target, 99; with one fewer, exactly one is added.
    b.SetColumnCount(2 + 98);
    EXPECT_EQ(b.ColumnsToAdd(99), 0);
    b.SetColumnCount(2 + 97);
    EXPECT_EQ(b.ColumnsToAdd(99), 1);
    // Rejoining at hand 8 after it ended: hands 8..1.
    EXPECT_EQ(CScoreBoardCore::InitialHandColumns(8, false), 8);
    // While hand 8 is still running only the seven before it get a column.
    EXPECT_EQ(CScoreBoardCore::InitialHandColumns(8, true), 7);
    EXPECT_EQ(CScoreBoardCore::InitialHandColumns(1, false), 5);
    EXPECT_EQ(CScoreBoardCore::InitialHandColumns(500, false), 99);
}

TEST(ScoreHistory, CellsNewestFirstAndTheFirstHandKept)
{
    CScoreBoardCore b;
    const std::string names[4] = {"东风", "南风", "西风", "北风"};
    const int32_t first[4] = {3, -3, 3, -3};
    const int32_t second[4] = {-6, 6, -6, 6};
    const int32_t third[4] = {2, -2, 2, -2};
    ASSERT_TRUE(b.RecordHandResult(1, first));
    // A rebuild after the first hand (game number 1, idle) still shows it.
    int target = CScoreBoardCore::HistoryTarget(0, 1, false);
    // Target 2 puts hand 1 in the first hand column: column c shows hand target + 1 - c.
    EXPECT_EQ(b.HistoryCell(0, 2, target, names), "第1局");
    EXPECT_EQ(b.HistoryCell(1, 2, target, names), "3");
    ASSERT_TRUE(b.RecordHandResult(2, second));
    ASSERT_TRUE(b.RecordHandResult(3, third));
    target = 4;
    EXPECT_EQ(b.HistoryCell(0, 0, target, names), "  用户名");
    EXPECT_EQ(b.HistoryCell(0, 1, target, names), "累计积分");
    EXPECT_EQ(b.HistoryCell(0, 2, target, names), "第3局");
    EXPECT_EQ(b.HistoryCell(0, 3, target, names), "第2局");
    EXPECT_EQ(b.HistoryCell(0, 4, target, names), "第1局");
    // Column 5 would be hand 4 + 1 - 5 = 0, which does not exist, so the cell is empty.
    EXPECT_EQ(b.HistoryCell(0, 5, target, names), "");
    EXPECT_EQ(b.HistoryCell(2, 0, target, names), "南风");
    // Row 0 is the heading, so row 2 is chair 1, and its total is -3 + 6 - 2 = 1.
    EXPECT_EQ(b.HistoryCell(2, 1, target, names), "1");
    EXPECT_EQ(b.HistoryCell(2, 3, target, names), "6");
    EXPECT_EQ(b.HistoryCell(4, 4, target, names), "-3");
    EXPECT_EQ(b.HistoryCell(5, 1, target, names), "");
    EXPECT_EQ(b.HistoryCell(-1, 1, target, names), "");
    EXPECT_EQ(b.HistoryCell(1, 2, 1, names), "");
}

TEST(ScoreHistory, GameNumbersOutsideTheHistoryChangeNothing)
{
    CScoreBoardCore b;
    const int32_t change[4] = {5, 5, 5, 5};
    // Hands are numbered 1..99. A refused number must leave the totals alone too, or they would no
    // longer match the sum of the hands.
    for (int game : {0, 100, 150, -1}) {
        EXPECT_FALSE(b.RecordHandResult(game, change)) << game;
    }
    EXPECT_EQ(b.GetTotal(0), 0);
    EXPECT_TRUE(b.RecordHandResult(99, change));
    EXPECT_EQ(b.GetHandScore(0, 99), 5);
    EXPECT_EQ(b.GetHandScore(0, 100), 0);
    EXPECT_EQ(b.GetHandScore(4, 99), 0);
    // The setters have no result to check: a chair or hand outside the table is dropped silently.
    b.SetHandScore(-1, 5, 9);
    b.SetHandScore(0, 100, 9);
    b.SetTotal(7, 9);
    EXPECT_EQ(b.GetTotal(7), 0);
    // The snapshot's history and totals.
    int32_t history[4][100] = {};
    // Indexed by chair and then hand, 100 to a row. LoadHistory gets only a pointer to the first
    // element, so the row length must stay 100.
    history[2][7] = -12;
    const int32_t totals[4] = {1, 2, 3, 4};
    b.LoadHistory(&history[0][0], totals);
    EXPECT_EQ(b.GetHandScore(2, 7), -12);
    // Loading replaces what was recorded: hand 99 held 5 before and now holds the snapshot's 0.
    EXPECT_EQ(b.GetHandScore(0, 99), 0);
    EXPECT_EQ(b.GetTotal(3), 4);
    const std::string names[4] = {"a", "abcdefghijklmn", "", "b"};
    // The longest name has 14 letters, and 14 * 7 = 98. With only the one-letter name counted, the
    // width stays at its minimum of 75.
    EXPECT_EQ(CScoreBoardCore::NameColumnWidth(names, 4), 98);
    EXPECT_EQ(CScoreBoardCore::NameColumnWidth(names, 1), 75);
}

}  // namespace
