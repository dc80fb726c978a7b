// The scoring frame: base score, silver rate, loss caps, fees, score levels,
// titles, player rows and summaries.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// gtest builds a new fixture for every test, so changes to table do not carry over.
class Scoring : public ::testing::Test {
protected:
    // Both lists need four entries, one per chair, since SeatFour gets bare pointers without a
    // length.
    void Seat(std::vector<int> scores, std::vector<int> silver) { SeatFour(table, scores.data(), silver.data()); }
    CRuleTable table;
};

TEST_F(Scoring, BaseScore)
{
    Seat({150, 70, 900, 1000}, {0, 0, 0, 0});
    // A positive argument is taken as the base score; 0 or less asks for one derived from the
    // smallest score at the table.
    EXPECT_EQ(7, table.GetBaseScore(7));
    EXPECT_EQ(4, table.GetBaseScore(0));  // smallest score 70: ladder index 3
    EXPECT_EQ(4, table.GetBaseScore(-3));
    // The factor raises what each step demands. At twice 60 the score of 70 no longer reaches the
    // step it had, and the result drops from 4 to 3.
    table.nDepositFactor = 2;  // 70 < 2 * 60
    EXPECT_EQ(3, table.GetBaseScore(0));
    table.RemoveUser(102, 1);  // an empty chair counts as 0
    EXPECT_EQ(1, table.GetBaseScore(0));
}

TEST_F(Scoring, SilverRateWithAndWithoutCap)
{
    Seat({0, 0, 0, 0}, {350, 1000, 800, 900});
    struct {
        // Each row sets all the inputs again, so one table can serve every row. The rate is
        // argument * silver factor * (depositBase / 10 + 1) in integer division: 10 * 2 * (20 / 10
        // + 1) = 60, while -1 / 10 is 0 and leaves 10 * 2 * 1 = 20.
        int feeMode, rateCap, depositBase, attr, argument, rate;
    } cases[] = {
        {0, 0, -1, 0, 10, 20},                                  // factor 2 (350 / 100 = 3 -> 2) times (-1 / 10 + 1)
        {0, 15, -1, 0, 10, 15},                                 // capped
        {1, 15, -1, 0, 10, 15},        {0, 25, -1, 0, 10, 20},  // cap above the rate
        {6, 15, -1, 0, 10, 20},                                 // no cap in fee mode 6
        {0, 0, 20, 0, 10, 60},                                  // deposit base 20: times 3
        {0, 0, 20, ATTR_BIT2, 10, 20},                          // every chair with 0x2: the base is not used
    };
    for (const auto& c : cases) {
        table.nFeeMode = c.feeMode;
        table.nRateCap = c.rateCap;
        table.nDepositBase = c.depositBase;
        // Sets the cached flag directly instead of the chairs' attributes.
        table.bAllBit2 = c.attr == ATTR_BIT2;
        EXPECT_EQ(c.rate, table.GetSilverRate(c.argument)) << c.feeMode << " " << c.rateCap << " " << c.depositBase;
    }
}

TEST_F(Scoring, CapLossesBySmallestHolding)
{
    // The smallest silver at the table, 100, limits both losers, although chair 1 holds 500. The
    // winners are cut by the same total, so the changes still add up to 0.
    int held[4] = {100, 500, 500, 500};
    int changes[4] = {-300, -300, 300, 300};
    EXPECT_EQ(0, table.CapLosses(held, changes));
    int expected[4] = {-100, -100, 100, 100};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(expected[c], changes[c]) << c;
    }
}

TEST_F(Scoring, CapLossesByOwnSilver)
{
    // With this rule a loser is limited by its own silver alone. Chair 0 pays 100 and chair 1 its
    // full 300, so 200 is missing, and each winner gives up 200 * 300 / 600 = 100.
    table.dwRuleFlags |= RULE_CAP_BY_OWN_SILVER;
    int held[4] = {100, 500, 500, 500};
    int changes[4] = {-300, -300, 300, 300};
    EXPECT_EQ(-400 + 400, table.CapLosses(held, changes));
    int expected[4] = {-100, -300, 200, 200};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(expected[c], changes[c]) << c;
    }
}

TEST_F(Scoring, CapLossesEdgeCases)
{
    // Uneven winners: each cut is rounded up and no winner goes below 0.
    int held[4] = {50, 1000, 1000, 1000};
    // The loss shrinks from 200 to 50, so 150 must come off the gains. Rounding both cuts up takes
    // 128 + 23 = 151, which leaves the sum at -1: the rounding may destroy a unit of silver but
    // does not create one.
    int changes[4] = {-200, 0, 170, 30};
    table.CapLosses(held, changes);
    EXPECT_EQ(-50, changes[0]);
    EXPECT_EQ(170 - 128, changes[2]);  // ceil(150 * 170 / 200)
    EXPECT_EQ(30 - 23, changes[3]);    // ceil(150 * 30 / 200)
    // No winners: losers are capped and nothing is divided by zero.
    int held2[4] = {10, 10, 10, 10};
    int losses[4] = {-50, -5, 0, -20};
    // The return value is the sum of the changes after capping: -10 - 5 + 0 - 10.
    EXPECT_EQ(-25, table.CapLosses(held2, losses));
    EXPECT_EQ(-10, losses[0]);
    EXPECT_EQ(-5, losses[1]);
}

TEST_F(Scoring, FeeModeSix)
{
    table.nFeeMode = 6;
    table.nFeeUnit = 1;
    // The rows sit on both sides of the steps. At 20000 the fee is 1 per hundred, 200; at 20001 it
    // is 2 per full hundred, 400. Losses and gains up to 100 are free. The last row checks that
    // the fee does not overflow: 2000000000 * 5 would not fit a 32-bit int, so the division by 100
    // has to come first.
    struct {
        int change, fee;
    } cases[] = {
        {-500, 0},    {0, 0},       {100, 0},     {101, 1},       {5000, 50},     {10000, 100},
        {10001, 100}, {20000, 200}, {20001, 400}, {100000, 5000}, {100001, 5000}, {2000000000, 100000000},
    };
    for (const auto& c : cases) {
        int changes[4] = {c.change, 0, 0, 0};
        int fees[4] = {0, 0, 0, 0};
        EXPECT_EQ(c.fee, table.TakeFees(changes, fees)) << c.change;
        EXPECT_EQ(c.fee, fees[0]) << c.change;
        // The fee is taken out of the change as well as reported in fees, so callers must not
        // subtract it again.
        EXPECT_EQ(c.change - c.fee, changes[0]) << c.change;
    }
    // The cap: at most 5 per full hundred.
    table.nFeeUnit = 10;
    int changes[4] = {5000, 20000, -100, 0};
    int fees[4] = {0, 0, 0, 0};
    // 5000 has 50 full hundreds, which at 10 each would be 500; the cap of 5 each leaves 250. For
    // 20000 the cap gives 200 * 5 = 1000.
    EXPECT_EQ(250 + 1000, table.TakeFees(changes, fees));
    EXPECT_EQ(250, fees[0]);
    EXPECT_EQ(1000, fees[1]);
    EXPECT_EQ(0, fees[2]);
    EXPECT_EQ(4750, changes[0]);
}

TEST_F(Scoring, FeeModeOneAndOtherModes)
{
    Seat({0, 0, 0, 0}, {100, 5, 0, 300});
    table.nFeeMode = 1;
    table.nFeeAmount = 20;
    int changes[4] = {50, -3, -10, -100};
    int fees[4] = {0, 0, 0, 0};
    // chair 0 pays 20; chair 1 has 2 and pays them; chair 2 has -10 and pays
    // nothing; chair 3 pays 20. The shortfall of 38 falls on chair 0's gain.
    EXPECT_EQ(20 + 2 + 0 + 20 + 30, table.TakeFees(changes, fees));
    // Chair 0 has 30 of its gain left after its own fee, less than the shortfall of 38, so it pays
    // 20 + 30 and the table collects 72 of the 80 due.
    EXPECT_EQ(50, fees[0]);
    EXPECT_EQ(0, changes[0]);
    EXPECT_EQ(2, fees[1]);
    EXPECT_EQ(-5, changes[1]);
    EXPECT_EQ(0, fees[2]);
    EXPECT_EQ(20, fees[3]);

    // This mode takes no fee and leaves both arrays as they were.
    table.nFeeMode = 3;
    int same[4] = {10, 20, 30, 40};
    int none[4] = {0, 0, 0, 0};
    EXPECT_EQ(0, table.TakeFees(same, none));
    EXPECT_EQ(10, same[0]);
    EXPECT_EQ(5, table.GetFeeCapPercent());
}

TEST_F(Scoring, SilverBalance)
{
    int changes[4] = {-100, 40, 40, 10};
    int fees[4] = {0, 5, 5, 0};
    // The changes add up to -10 and the fees to 10, so the silver lost by chair 0 is fully
    // accounted for and the arrays stay as they are.
    EXPECT_EQ(1, table.CheckSilverBalance(changes, fees, 10));
    EXPECT_EQ(40, changes[1]);
    // These changes add up to +10: more would be paid out than was lost. The check then clears
    // changes and fees for all chairs, not just for the winners.
    int over[4] = {-100, 60, 40, 10};
    EXPECT_EQ(0, table.CheckSilverBalance(over, fees, 10));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(0, over[c]);
        EXPECT_EQ(0, fees[c]);
    }
}

TEST_F(Scoring, ChairLossAndSplits)
{
    Seat({0, 0, 0, 0}, {50, 1000, 1000, 1000});
    table.nSilverRate = 20;
    int fee = -1;
    // Three units at rate 20 would cost 60, but chair 0 has 50. Fee starts at -1 to show that it
    // is set to 0 when no fee applies.
    EXPECT_EQ(-50, table.CapChairLoss(0, -3, &fee));  // limited to its silver
    EXPECT_EQ(0, fee);
    table.nLossCap = 30;
    table.nLossFeePercent = 10;
    // The loss cap of 30 is stricter than both the 60 due and the chair's silver; 10 percent of
    // the capped 30 gives the fee of 3.
    EXPECT_EQ(-30, table.CapChairLoss(1, -3, &fee));
    EXPECT_EQ(3, fee);
    // A chair outside the table loses nothing.
    EXPECT_EQ(0, table.CapChairLoss(6, -3, &fee));

    table.nBanker = 0;
    table.AssignTeams();  // {0, 1, 0, 1}
    // A chair on the paying team gets no share. The 101 is split between the two opponents as 50
    // each with 1 left over, so the shares 51 and 50 add up to the full amount.
    EXPECT_EQ(0, table.SplitAmount(0, 0, 101));
    EXPECT_EQ(51, table.SplitAmount(3, 0, 101));  // first opponent after chair 0 takes the rest
    EXPECT_EQ(50, table.SplitAmount(1, 0, 101));
    EXPECT_EQ(0, table.SplitAmount(9, 0, 101));
    // With everyone on one team there are no opponents to divide by, and the split must give 0
    // instead of dividing by zero.
    for (int& team : table.Teams) {
        team = 0;
    }
    EXPECT_EQ(0, table.SplitAmount(1, 0, 101));  // nobody outside the team
}

TEST_F(Scoring, ScoreLevelsTitlesAndPlayers)
{
    Seat({5, 100, 200, 90000}, {100, 100, 0, 100});
    table.bSilverGame = 1;
    table.nSilverRate = 10;
    GameResultInfo result;
    memset(&result, 0, sizeof result);
    int scores[4] = {5, 100, 200, 90000};
    int changes[4] = {5, -100, 40, 10};
    for (int c = 0; c < 4; ++c) {
        result.ScoreBefore[c] = scores[c];
        result.ScoreChange[c] = changes[c];
        result.SilverBefore[c] = table.ChairPlayer[c]->nSilver;
        result.SilverChange[c] = c == 2 ? -30 : 10;
    }
    // The levels come from score before plus change: 10, 0, 240 and 90010. They must be filled
    // before the titles, which are looked up by these levels.
    table.FillScoreLevels(result.ScoreBefore, result.ScoreChange, result.ScoreLevelAfter);
    int levels[4] = {1, 0, 5, 19};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(levels[c], result.ScoreLevelAfter[c]);
    }

    CTitleMap titles;
    SetTitle(titles, 1, "A very long title text");
    SetTitle(titles, 19, "Top");
    // Old text in the record shows that a level without a title leaves the field alone, so callers
    // have to clear it beforehand.
    memcpy(result.LevelTitles[2], "keep", 5);
    EXPECT_EQ(4, table.FillLevelTitles(&result, 0, titles));
    EXPECT_STREQ("A very long tit", result.LevelTitles[0]);  // 15 characters
    EXPECT_STREQ("", result.LevelTitles[1]);
    EXPECT_STREQ("keep", result.LevelTitles[2]);  // no title for level 5
    EXPECT_STREQ("Top", result.LevelTitles[3]);

    // Writes the result back to the players. Chair 2 would end at 0 - 30 silver and is held at 0.
    table.ApplyResultToPlayers(&result);
    EXPECT_EQ(10, table.ChairPlayer[0]->nScore);
    EXPECT_EQ(1, table.ChairPlayer[0]->nScoreLevel);
    EXPECT_EQ(110, table.ChairPlayer[0]->nSilver);
    EXPECT_EQ(0, table.ChairPlayer[2]->nSilver);  // never below 0
    EXPECT_EQ(0, table.ChairPlayer[1]->nScore);

    // Chair 3's score of 90010 would give level 19. The 17 expected below proves that a discarded
    // hand takes the level stored with the player instead of working it out again.
    table.ChairPlayer[3]->nScoreLevel = 17;
    table.ApplyNoChangeResult(&result);
    EXPECT_EQ(0, result.ScoreChange[0]);
    EXPECT_EQ(0, result.SilverChange[3]);
    EXPECT_EQ(17, result.ScoreLevelAfter[3]);

    // A chair mark changes the return value from the chair count 4 to the mark itself, so the
    // value is not a plain success count.
    table.ChairMarks[2] = 0x3;
    EXPECT_EQ(0x3, table.FillLevelTitles(&result, 0, titles));
    EXPECT_TRUE(table.HasChairMark());

    table.nStartRateArg = 10;
    table.StoreSilverRate(&result);
    EXPECT_EQ(10, result.nOwnerSilverRate);  // smallest silver 0 -> factor 1
}

TEST_F(Scoring, ResultHeaderRowsAndSummary)
{
    Seat({10, 20, 30, 40}, {1, 2, 3, 4});
    FakeClock clock;
    clock.Attach(table);
    table.nTableId = 12;
    table.nDepositBase = 7;
    table.GameStartTick = 1000;
    table.nGameNumber = 3;
    // 125000 ticks after the start are 125 seconds and 2 whole minutes; the remaining 5 seconds
    // are dropped from nMinutes.
    clock.now = 1000 + 125000;
    GameResultInfo result;
    memset(&result, 0, sizeof result);
    result.nBaseScore = 5;
    result.nSilverRate = 2;
    for (int c = 0; c < 4; ++c) {
        result.ScoreBefore[c] = table.ChairPlayer[c]->nScore;
        result.SilverBefore[c] = table.ChairPlayer[c]->nSilver;
    }
    result.ScoreChange[0] = 15;
    result.ScoreChange[1] = -15;
    result.SilverChange[2] = 700;
    result.Fees[2] = 9;
    memcpy(result.LevelTitles[0], "Title", 6);
    table.dwRuleFlags |= RULE_MARK_WIN_CAP;
    // Equal to chair 2's gain of 700, so the cap counts as reached. At 701 it is not, and without
    // RULE_MARK_WIN_CAP it is not reached even at 700.
    table.nWinCap = 700;
    // Chair 3 is left without the attribute, which is enough to set RESULT_HDR_NOT_ALL_SILVER.
    table.ChairAttributes[0] = table.ChairAttributes[1] = table.ChairAttributes[2] = ATTR_SILVER;

    ResultHeader header;
    memset(&header, 0, sizeof header);
    PlayerRow rows[4];
    memset(rows, 0, sizeof rows);
    EXPECT_EQ(1, table.FillResultHeader(&result, 0, 0, 55, &header, rows));
    EXPECT_EQ(4, header.nChairCount);
    EXPECT_EQ(12, header.nTableId);
    EXPECT_EQ(55, header.nValue);
    EXPECT_EQ(RESULT_HDR_NOT_ALL_SILVER | RESULT_HDR_WIN_CAP, header.dwFlags);
    EXPECT_EQ(101, rows[0].nUserId);
    EXPECT_EQ(12, rows[0].nTableId);
    EXPECT_EQ(7, rows[0].nDepositBase);
    EXPECT_EQ(3, rows[3].nChair);
    EXPECT_EQ(55, rows[3].nHeaderValue);
    EXPECT_EQ(5, rows[1].nBaseScore);
    EXPECT_EQ(2, rows[1].nSilverRate);
    EXPECT_EQ(20, rows[1].nScoreBefore);
    EXPECT_EQ(2, rows[1].nSilverBefore);
    EXPECT_EQ(125, rows[1].nSeconds);
    EXPECT_EQ(2, rows[1].nMinutes);
    EXPECT_EQ(1, rows[0].nOne);
    // The up, down and same marks follow the sign of the score change. Chair 2 counts as same
    // although its silver rose by 700.
    EXPECT_EQ(1, rows[0].bScoreUp);
    EXPECT_EQ(1, rows[1].bScoreDown);
    EXPECT_EQ(1, rows[2].bScoreSame);
    EXPECT_EQ(700, rows[2].nSilverChange);
    EXPECT_EQ(9, rows[2].nFee);
    EXPECT_STREQ("Title", rows[0].szTitle);
    EXPECT_EQ(0, rows[0].Reserved[0]);

    // Adds the rows to the players' running totals; the play time grows by the row's 2 minutes,
    // not by its 125 seconds.
    table.AddPlayerTotals(rows);
    EXPECT_EQ(2, table.ChairPlayer[0]->nPlayTime);

    table.nWinCap = 701;
    EXPECT_FALSE(table.IsWinCapReached(&result));
    table.dwRuleFlags &= ~RULE_MARK_WIN_CAP;
    table.nWinCap = 700;
    EXPECT_FALSE(table.IsWinCapReached(&result));

    CTitleMap titles;
    SetTitle(titles, 2, "Two");
    table.ChairPlayer[1]->nScoreLevel = 2;
    ChairSummary summary;
    memset(&summary, 0, sizeof summary);
    EXPECT_EQ(0, table.FillChairSummary(&summary, titles));  // not every chair may be shown
    // All four chairs need the bit before a summary is given. It is added with OR so that other
    // status bits survive.
    for (int& s : table.ChairStatus) {
        s |= CHAIR_SUMMARY_OK;
    }
    EXPECT_EQ(1, table.FillChairSummary(&summary, titles));
    EXPECT_EQ(4, summary.nChairCount);
    EXPECT_EQ(102, summary.Chairs[1].nUserId);
    EXPECT_EQ(20, summary.Chairs[1].nScore);
    EXPECT_EQ(2, summary.Chairs[1].nSilver);
    EXPECT_STREQ("Two", summary.Chairs[1].szTitle);
    EXPECT_STREQ("", summary.Chairs[0].szTitle);
}

TEST_F(Scoring, PlayTimeAndChairBits)
{
    FakeClock clock;
    clock.Attach(table);
    int s = -1, m = -1;
    EXPECT_EQ(0, table.GetPlayTime(&s, &m));  // not started
    EXPECT_EQ(60000, table.nPlayTimeCap);
    table.GameStartTick = 1000;
    // 60000 ticks after the start, exactly one minute. The call succeeds at game 10 and fails at
    // game 11 with the clock unchanged, so the game number is part of the condition.
    clock.now = 61000;
    table.nGameNumber = 10;
    EXPECT_EQ(1, table.GetPlayTime(&s, &m));
    EXPECT_EQ(60, s);
    EXPECT_EQ(1, m);
    table.nGameNumber = 11;
    EXPECT_EQ(0, table.GetPlayTime(&s, &m));

    EXPECT_FALSE(table.IsFeeFree());
    // One chair with the attribute is enough to make the table free of fees.
    table.ChairAttributes[3] = ATTR_FEE_FREE | ATTR_BIT200;
    EXPECT_TRUE(table.IsFeeFree());
    EXPECT_TRUE(table.AnyChairHasBit200());
    EXPECT_FALSE(table.AnyChairHasBit400());
    EXPECT_FALSE(table.AnyChairHasBit80000());
    // Cleared so that the next IsFeeFree result can come from the rule flag alone.
    table.ChairAttributes[3] = 0;
    table.dwRuleFlags |= RULE_FEE_FREE;
    EXPECT_TRUE(table.IsFeeFree());
    EXPECT_TRUE(table.AnyChairLacksBit4());
    EXPECT_FALSE(table.HasChairMark());
    EXPECT_EQ(0, table.AnyChairMarked());
    EXPECT_EQ(1, table.Reserved57());
    EXPECT_EQ(0, table.Reserved34());
    // The fifth value shows that just the four chairs are summed.
    EXPECT_EQ(10, table.SumOverChairs(std::vector<int>{1, 2, 3, 4, 100}.data()));
}

// A table whose hand result is fixed, to follow CompleteResult's steps.
class FixedResultTable : public CRuleTable {
public:
    // Replaces the real scoring with fixed changes: even chairs win 10 score and 20 silver, odd
    // chairs lose as much. The values before the hand are read from the players at the time of the
    // call, and fills counts how often CompleteResult asks.
    int FillResult(GameResultInfo* result, int, int) override
    {
        ++fills;
        for (int c = 0; c < 4; ++c) {
            result->ScoreBefore[c] = ChairPlayer[c]->nScore;
            result->SilverBefore[c] = ChairPlayer[c]->nSilver;
            result->ScoreChange[c] = c % 2 ? -10 : 10;
            result->SilverChange[c] = c % 2 ? -20 : 20;
            result->ScoreLevelAfter[c] = 2;
        }
        return 1;
    }
    int fills = 0;
};

TEST(CompleteResult, AppliesOrDiscardsTheHand)
{
    CTitleMap titles;
    SetTitle(titles, 2, "Two");
    SetTitle(titles, 0, "Zero");
    // Both runs start from a new table, since the first one changes the players.
    for (int noChange = 0; noChange <= 1; ++noChange) {
        FixedResultTable table;
        SeatFour(table);
        table.bSilverGame = 1;
        table.nSilverRate = 5;
        table.nStartRateArg = 3;
        GameResultInfo result;
        memset(&result, 0, sizeof result);
        EXPECT_EQ(1, table.CompleteResult(&result, 0, 0, noChange, titles));
        EXPECT_EQ(1, table.fills);
        EXPECT_EQ(3 * 8, result.nOwnerSilverRate);  // smallest silver 1000: factor 8
        if (noChange) {
            EXPECT_EQ(100, table.ChairPlayer[0]->nScore);
            EXPECT_EQ(0, result.ScoreChange[0]);
            // A discarded hand falls back to the player's stored level 0 instead of the 2 from
            // FillResult, and the title follows that level. The titles are therefore looked up
            // after the changes have been cleared.
            EXPECT_EQ(0, result.ScoreLevelAfter[0]);
            EXPECT_STREQ("Zero", result.LevelTitles[0]);
        } else {
            // The seats start with 100 and 200 score and 1000 silver, so a winner ends at 110 and
            // a loser at 190 and 980.
            EXPECT_EQ(110, table.ChairPlayer[0]->nScore);
            EXPECT_EQ(190, table.ChairPlayer[1]->nScore);
            EXPECT_EQ(980, table.ChairPlayer[1]->nSilver);
            EXPECT_EQ(2, table.ChairPlayer[2]->nScoreLevel);
            EXPECT_STREQ("Two", result.LevelTitles[3]);
        }
    }
    FixedResultTable table;
    // A null result is refused before FillResult is called, which the count of 0 confirms.
    EXPECT_EQ(0, table.CompleteResult(nullptr, 0, 0, 0, titles));
    EXPECT_EQ(0, table.fills);
}

}  // namespace
