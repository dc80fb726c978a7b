// The end of a hand: defenders' points with the bottom, level steps, the
// stops and skips of the level ladder, passing "A", red-five swings, the next
// banker and the units.
#include "rules2_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const int H = SUIT_HEARTS, D = SUIT_DIAMONDS, C = SUIT_CLUBS;

// Levels use the card face numbers, 1 for "2" up to 13 for "A". The banker is chair 0, so chairs 0
// and 2 play against chairs 1 and 3.
struct LevelCase {
    const char* name;
    int points;             // captured by the defenders (chair 1)
    int bankerLevel;        // chairs 0 and 2
    int defenderLevel;      // chairs 1 and 3
    int heartFivesLost1;    // heart fives lost by chair 1
    int diamondFivesLost0;  // diamond fives lost by chair 0
    int levelsAfter[4];
    int nextBanker;  // -1: drawn at random (a round ended)
    int wraps;
    int units[4];
};

// Steps skip "3" and "5", so three steps from "2" end at 6, the "7". A climb halts on reaching
// "10" or "K", but one that starts there moves on. Each heart five counts 2 and each diamond five
// 1: two heart fives at 60 points give 1 + 4 = 5 steps, from 1 to 8. Both winners gain those
// units, but of the losers only the chair that lost the fives pays them, hence 5, -5, 5, -1.
TEST(HandEnd, LevelTable)
{
    const LevelCase cases[] = {
        {"p=0 from 2: 4, 6, 7", 0, 1, 1, 0, 0, {6, 1, 6, 1}, 2, 0, {3, -3, 3, -3}},
        {"p=0 stops at 10", 0, 8, 1, 0, 0, {9, 1, 9, 1}, 2, 0, {3, -3, 3, -3}},
        {"p=0 stops at K", 0, 11, 1, 0, 0, {12, 1, 12, 1}, 2, 0, {3, -3, 3, -3}},
        {"p=0 from 10 goes on to K", 0, 9, 1, 0, 0, {12, 1, 12, 1}, 2, 0, {3, -3, 3, -3}},
        {"p=0 from K passes A", 0, 12, 5, 0, 0, {1, 5, 1, 5}, -1, 2, {3, -3, 3, -3}},
        {"p=0 from A wraps at once", 0, 13, 5, 0, 0, {1, 5, 1, 5}, -1, 2, {3, -3, 3, -3}},
        {"p=5: two steps", 5, 1, 1, 0, 0, {5, 1, 5, 1}, 2, 0, {2, -2, 2, -2}},
        {"p=55: two steps", 55, 5, 1, 0, 0, {7, 1, 7, 1}, 2, 0, {2, -2, 2, -2}},
        {"p=60: one step", 60, 5, 1, 0, 0, {6, 1, 6, 1}, 2, 0, {1, -1, 1, -1}},
        {"p=115: one step", 115, 3, 1, 0, 0, {5, 1, 5, 1}, 2, 0, {1, -1, 1, -1}},
        {"p=120: defenders win, no step", 120, 3, 1, 0, 0, {3, 1, 3, 1}, 3, 0, {-1, 1, -1, 1}},
        {"p=175: no step", 175, 3, 1, 0, 0, {3, 1, 3, 1}, 3, 0, {-1, 1, -1, 1}},
        {"p=180: defenders one step", 180, 3, 1, 0, 0, {3, 3, 3, 3}, 3, 0, {-2, 2, -2, 2}},
        {"p=240: defenders two steps", 240, 3, 3, 0, 0, {3, 6, 3, 6}, 3, 0, {-3, 3, -3, 3}},
        {"p=300: defenders three", 300, 3, 6, 0, 0, {3, 9, 3, 9}, 3, 0, {-4, 4, -4, 4}},
        {"p=400: three levels, five units", 400, 3, 1, 0, 0, {3, 6, 3, 6}, 3, 0, {-5, 5, -5, 5}},
        {"two heart fives lost by chair 1", 60, 1, 1, 2, 0, {8, 1, 8, 1}, 2, 0, {5, -5, 5, -1}},
        {"red five swing against the banker", 120, 5, 7, 0, 1, {3, 8, 3, 8}, 3, 0, {-2, 2, -1, 2}},
        {"falling at 2 stays at 2", 120, 1, 1, 0, 2, {1, 5, 1, 5}, 3, 0, {-3, 3, -1, 3}},
        {"falling from 6 skips 5 and 3", 100, 1, 5, 1, 0, {6, 1, 6, 1}, 2, 0, {3, -3, 3, -1}},
    };
    for (const LevelCase& c : cases) {
        // A fresh table is needed for each row, because FillResult changes the levels and applies
        // a hand's result once.
        CRuleTable table;
        Prepare(table, 0, c.bankerLevel);
        table.nGameNumber = 3;
        table.nBanker = 0;
        table.AssignTeams();
        // The two sides need different levels, so these values are written after Prepare and
        // replace what it set for the four chairs.
        for (int chair = 0; chair < 4; ++chair) {
            table.Levels[chair] = chair % 2 == 0 ? c.bankerLevel : c.defenderLevel;
        }
        table.PointsWon[1] = c.points;
        // A lost five is recorded together with the chair that took it, so both counters are set
        // to the same number.
        table.HeartFivesLost[1] = c.heartFivesLost1;
        table.HeartFivesTaken[0] = c.heartFivesLost1;
        table.DiamondFivesLost[0] = c.diamondFivesLost0;
        table.DiamondFivesTaken[1] = c.diamondFivesLost0;
        // With the last trick on the banker's side the bottom adds nothing, and the defenders'
        // points stay equal to the row's value.
        table.SetCurrentChair(2);  // the banker's side won the last trick
        GameResultInfo result;
        std::memset(&result, 0, sizeof(result));
        ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
        EXPECT_EQ(result.nDefenderPoints, c.points) << c.name;
        EXPECT_EQ(result.bDefendersWonLast, 0) << c.name;
        EXPECT_EQ(result.nLevelChange, c.wraps) << c.name;
        for (int chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(result.LevelsAfter[chair], c.levelsAfter[chair]) << c.name << " chair " << chair;
            EXPECT_EQ(result.LevelUnits[chair], c.units[chair]) << c.name << " chair " << chair;
            EXPECT_EQ(result.ScoreChange[chair], c.units[chair]) << c.name;
        }
        // When the banker's side holds, the deal passes to the partner, chair 2, and this still
        // counts as the bank being kept. When the defenders win, chair 3 is next.
        if (c.nextBanker >= 0) {
            EXPECT_EQ(result.nNextBanker, c.nextBanker) << c.name;
            EXPECT_EQ(result.nBankerKept, c.nextBanker == 2 ? 1 : 0) << c.name;
            EXPECT_EQ(result.nEndFlags & 2, 0) << c.name;
        } else {
            EXPECT_TRUE(result.nNextBanker >= 0 && result.nNextBanker < 4) << c.name;
            EXPECT_EQ(result.nEndFlags & 2, 2) << c.name;
            // The result keeps the levels the hand ended with, such as 5 for the defenders, while
            // the table's own eight entries have already gone back to 1.
            for (int chair = 0; chair < 8; ++chair) {
                EXPECT_EQ(table.Levels[chair], 1) << c.name;  // the round starts again at "2"
            }
        }
        EXPECT_EQ(table.nLastLevelChange, c.wraps) << c.name;
    }
}

// The defenders' tricks give 100 + 40 = 140; the banker's own 60 points stay out. The bottom holds
// 5 + 5 + 10 = 20 and counts twice, which makes 180 and earns the defenders one step. Its red
// fives are booked as taken by chair 3, who won the last trick, and as lost by the banker.
TEST(HandEnd, BottomCountsDoubleForTheDefendersWithItsRedFives)
{
    CRuleTable table;
    Prepare(table, 0, 1);
    table.nGameNumber = 2;
    table.nBanker = 0;
    table.AssignTeams();
    table.PointsWon[1] = 100;
    table.PointsWon[3] = 40;
    table.PointsWon[0] = 60;
    const int bottom[6] = {Card(H, 4), Card(D, 4, 1), Card(C, 9), Card(C, 1), Card(C, 2), Card(C, 3)};
    std::memcpy(table.Bottom, bottom, sizeof(bottom));
    table.SetCurrentChair(3);  // a defender took the last trick
    GameResultInfo result;
    std::memset(&result, 0, sizeof(result));
    ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
    EXPECT_EQ(result.bDefendersWonLast, 1);
    EXPECT_EQ(result.nBottomMultiplier, 2);
    EXPECT_EQ(result.nBottomPoints, 20);
    EXPECT_EQ(result.nDefenderPoints, 140 + 40);
    EXPECT_EQ(result.bRedFive, 1);
    EXPECT_EQ(result.HeartFivesTaken[3], 1);
    EXPECT_EQ(result.DiamondFivesTaken[3], 1);
    EXPECT_EQ(result.HeartFivesLost[0], 1);
    EXPECT_EQ(result.DiamondFivesLost[0], 1);
    EXPECT_EQ(std::memcmp(result.Bottom, bottom, sizeof(bottom)), 0);
    // banker lost 2 + 1: its side -3 levels, defenders +3 on top of one step
    EXPECT_EQ(result.LevelsAfter[0], 1);
    EXPECT_EQ(result.LevelsAfter[1], 7);  // one step and three: "4", "6", "7", "8"
    EXPECT_EQ(result.RedFiveBonus[0], -3);
    EXPECT_EQ(result.RedFiveBonus[1], 3);
    // The banker's partner has no share in the red-five loss, while both defenders get the full
    // gain.
    EXPECT_EQ(result.RedFiveBonus[2], 0);
    EXPECT_EQ(result.RedFiveBonus[3], 3);
    EXPECT_EQ(result.nNextBanker, 3);
}

// Building the result twice for one hand changes the table once.
TEST(HandEnd, ResultIsAppliedOnce)
{
    CRuleTable table;
    Prepare(table, 0, 5);
    table.nGameNumber = 4;
    table.nBanker = 1;
    table.AssignTeams();
    table.PointsWon[0] = 30;
    table.SetCurrentChair(1);
    GameResultInfo first, second;
    std::memset(&first, 0, sizeof(first));
    ASSERT_EQ(table.FillResult(&first, 0, 0), 1);
    int levels[8], totals[4];
    std::memcpy(levels, table.Levels, sizeof(levels));
    std::memcpy(totals, table.Totals, sizeof(totals));
    // History is indexed by chair and then by game number. The defenders' 30 points are worth two
    // units to the banker, chair 1.
    EXPECT_EQ(table.History[1][4], first.ScoreChange[1]);
    EXPECT_EQ(first.ScoreChange[1], 2);
    // The second buffer starts with different bytes from the first, so the memcmp below holds only
    // if FillResult sets the whole structure and leaves nothing of the caller's data.
    std::memset(&second, 0x5a, sizeof(second));
    ASSERT_EQ(table.FillResult(&second, 0, 0), 1);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(first)), 0);
    EXPECT_EQ(std::memcmp(levels, table.Levels, sizeof(levels)), 0);
    EXPECT_EQ(std::memcmp(totals, table.Totals, sizeof(totals)), 0);
    // players' scores are set from the record, so CompleteResult twice agrees
    CTitleMap titles;
    GameResultInfo third;
    std::memset(&third, 0, sizeof(third));
    // The hand has already been applied by the calls above, so the score must stay at its starting
    // 1000 plus the two units, however often the result is completed.
    table.CompleteResult(&third, 0, 0, 0, titles);
    int score = table.ChairPlayer[1]->nScore;
    table.CompleteResult(&third, 0, 0, 0, titles);
    EXPECT_EQ(table.ChairPlayer[1]->nScore, score);
    EXPECT_EQ(score, 1000 + 2);
}

// At game number 100 the hand is still scored, with three units for zero defender points, but the
// running totals stay untouched.
TEST(HandEnd, HistoryStopsAtGameHundred)
{
    CRuleTable table;
    Prepare(table, 0, 5);
    table.nGameNumber = 100;
    table.nBanker = 0;
    table.AssignTeams();
    table.SetCurrentChair(0);
    GameResultInfo result;
    std::memset(&result, 0, sizeof(result));
    ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
    EXPECT_EQ(result.ScoreChange[0], 3);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(table.Totals[c], 0);
    }
}

}  // namespace

namespace {

// A new hand opens a new result: after a start or a full reset of the table.
TEST(HandEnd, NextHandScoresAgain)
{
    CRuleTable table;
    Prepare(table, 0, 1);
    table.nGameNumber = 1;
    table.nBanker = 0;
    table.AssignTeams();
    table.SetCurrentChair(0);
    GameResultInfo result;
    std::memset(&result, 0, sizeof(result));
    ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
    EXPECT_EQ(table.Levels[0], 6);
    table.ResetAll();
    Prepare(table, 0, 1);
    // The first hand was number 1, so a result reporting 0 below cannot be the earlier one handed
    // back again.
    table.nGameNumber = 0;
    table.nBanker = 0;
    table.AssignTeams();
    table.SetCurrentChair(0);
    std::memset(&result, 0, sizeof(result));
    ASSERT_EQ(table.FillResult(&result, 0, 0), 1);
    EXPECT_EQ(result.nGameNumber, 0);
    EXPECT_EQ(result.LevelsAfter[0], 6);
    // Prepare has put the level back to 1, so reaching 6 shows that the second result was applied
    // to the table and not just reported.
    EXPECT_EQ(table.Levels[0], 6);
}

}  // namespace
