// A hand's result as the table shows it: the dialog's lines (level change
// or not, bottom points, the next banker, red fives), the chat line, the
// history, what follows the dialog, and the re-synchronisation.
#include "hand_result_core.h"

#include <gtest/gtest.h>

#include <cstring>

#include "score_board_core.h"
#include "result_fixture.h"

namespace {

ResultNames Names()
{
    return TestResultNames();
}

// The record is zeroed first, so level change, red fives and end flags are off unless a test sets
// them. LevelsAfter gets a different value at each index, which lets an expected level show whose
// entry was read: next banker 2 has level 3.
GameResultInfo BaseResult()
{
    GameResultInfo r;
    std::memset(&r, 0, sizeof r);
    r.nNextBanker = 2;
    for (int i = 0; i < 8; ++i) {
        r.LevelsAfter[i] = i + 1;
    }
    r.nDefenderPoints = 85;
    // Indexed by chair, not by seat on the screen, and adding up to zero.
    const int change[4] = {-4, 4, -4, 4};
    for (int c = 0; c < 4; ++c) {
        r.ScoreChange[c] = change[c];
    }
    return r;
}

TEST(HandResult, NextBankerAndLevelWithoutLevelChange)
{
    const GameResultInfo r = BaseResult();
    const ResultTexts t = BuildResultTexts(r, 1, Names());
    EXPECT_FALSE(t.RedFiveForm);
    // Level 1 is written as ２, so the banker's level 3 reads ４ here.
    EXPECT_EQ(t.NextHand[0], "庄：西风\r\n");
    EXPECT_EQ(t.NextHand[1], "打：４\r\n");
    EXPECT_EQ(t.Summary[0], "");
    EXPECT_EQ(t.Summary[1], "闲家总抓分：85\r\n");
    // Own chair 1: seats 0..3 show chairs 2, 3, 0, 1.
    EXPECT_EQ(t.Score[0], "[左]南风\r\n：-4\r\n");
    // The position tag and the name belong to the seat, and the number follows the chair: seat 1
    // shows chair 3, whose change is 4.
    EXPECT_EQ(t.Score[1], "[上]西风\r\n：4\r\n");
    EXPECT_EQ(t.Score[3], "[下]东风\r\n：4\r\n");
    EXPECT_EQ(t.RedFive[0], "");
}

TEST(HandResult, LevelChangeCallsTheBankerAnew)
{
    GameResultInfo r = BaseResult();
    r.nLevelChange = 1;
    const ResultTexts t = BuildResultTexts(r, 0, Names());
    // nNextBanker is still 2, yet no name is shown, and this form of the line ends without a line
    // break. The level line reads ２ instead of the ４ that the banker's level 3 would give.
    EXPECT_EQ(t.NextHand[0], "庄：叫庄");
    EXPECT_EQ(t.NextHand[1], "打：２\r\n");
    const NextHandPlan p = PlanNextHand(r);
    EXPECT_NE(p.LevelChange, 0);
}

TEST(HandResult, BottomPointsOnlyWhenTheDefendersTookTheLastTrickWithPoints)
{
    // Rows two and three each drop one of the two conditions, the points and then the won trick,
    // and must leave the line empty. The last row repeats the product with other numbers, 25 x 2 =
    // 50.
    struct Case {
        int wonLast;
        int points;
        int multiplier;
        const char* line;
    } cases[] = {
        {1, 15, 4, "闲家抓底：15 x 4 =60\r\n"},
        {1, 0, 4, ""},
        {0, 15, 4, ""},
        {1, 25, 2, "闲家抓底：25 x 2 =50\r\n"},
    };
    for (const Case& c : cases) {
        GameResultInfo r = BaseResult();
        r.bDefendersWonLast = c.wonLast;
        r.nBottomPoints = c.points;
        r.nBottomMultiplier = c.multiplier;
        EXPECT_EQ(BuildResultTexts(r, 0, Names()).Summary[0], c.line);
    }
}

TEST(HandResult, RedFiveLinesByViewPosition)
{
    GameResultInfo r = BaseResult();
    r.bRedFive = 1;
    const int bonus[4] = {10, -10, 20, -20};
    for (int c = 0; c < 4; ++c) {
        r.RedFiveBonus[c] = bonus[c];
    }
    const ResultTexts t = BuildResultTexts(r, 3, Names());
    EXPECT_TRUE(t.RedFiveForm);
    // Own chair 3: seats 0..3 show chairs 0, 1, 2, 3.
    EXPECT_EQ(t.RedFive[0], "[左]南风\r\n：10\r\n");
    EXPECT_EQ(t.RedFive[3], "[下]东风\r\n：-20\r\n");
}

// A banker outside the chairs becomes -1 and takes level 1. A level that is out of range also
// becomes 1, even when it is too high: 40 is not cut to an upper limit, while the valid 4 stays.
TEST(HandResult, ValuesOutsideTheirRangesAreBounded)
{
    GameResultInfo r = BaseResult();
    r.nNextBanker = 9;
    r.LevelsAfter[0] = 0;
    r.LevelsAfter[1] = -3;
    r.LevelsAfter[2] = 40;
    const NextHandPlan p = PlanNextHand(r);
    EXPECT_EQ(p.NextBanker, -1);
    EXPECT_EQ(p.BankerLevel, 1);
    EXPECT_EQ(p.Levels[0], 1);
    EXPECT_EQ(p.Levels[1], 1);
    EXPECT_EQ(p.Levels[2], 1);
    EXPECT_EQ(p.Levels[3], 4);
    const ResultTexts t = BuildResultTexts(r, 7, Names());
    // With no valid banker the line keeps its label and break and just lacks the name. Own chair 7
    // leaves the score text empty.
    EXPECT_EQ(t.NextHand[0], "庄：\r\n");
    EXPECT_EQ(t.NextHand[1], "打：２\r\n");
    EXPECT_EQ(t.Score[0], "");
    r.nNextBanker = 1;
    r.LevelsAfter[1] = 0;
    // The tag's 255 is the COLORREF for RGB(255, 0, 0), and <> ends the colour. Level 0 is raised
    // to 1 and so reads ２.
    EXPECT_EQ(BuildNextGameChatLine(r, Names()), "<c=255>【下一局】<>庄：南风\r\n          打：２\r\n");
}

TEST(HandResult, HistoryTakesGames1To99)
{
    CScoreBoardCore board;
    const GameResultInfo r = BaseResult();
    // The return value is the number of the next game, 3 giving 4. Chair 1 gets its change of 4 in
    // game 3, and chair 0's total goes from -4 to -8 with the second result.
    EXPECT_EQ(ApplyResultToHistory(r, 3, board), 4);
    EXPECT_EQ(board.GetHandScore(1, 3), 4);
    EXPECT_EQ(board.GetTotal(0), -4);
    EXPECT_EQ(ApplyResultToHistory(r, 4, board), 5);
    EXPECT_EQ(board.GetTotal(0), -8);
    for (int game : {100, 250, 0, -1}) {
        // A refused game number returns -1 and must not touch the board, which the unchanged total
        // after the loop confirms.
        EXPECT_EQ(ApplyResultToHistory(r, game, board), -1) << game;
    }
    EXPECT_EQ(board.GetTotal(0), -8);
}

TEST(HandResult, AfterTheDialog)
{
    GameResultInfo r = BaseResult();
    AfterResult a = DecideAfterResult(r, true);
    EXPECT_TRUE(a.ResetForNextGame);
    EXPECT_FALSE(a.PostStart);
    r.nEndFlags = 3;
    a = DecideAfterResult(r, true);
    EXPECT_TRUE(a.PostStart);
    // The end flags are still 3 here, so the false argument alone is enough to stop both steps.
    a = DecideAfterResult(r, false);
    EXPECT_FALSE(a.ResetForNextGame);
    EXPECT_FALSE(a.PostStart);
    EXPECT_TRUE(MayResetForNextGame(false, false, 0));
    // From here each call changes one argument of the permitted case, showing that each blocks the
    // reset by itself.
    EXPECT_FALSE(MayResetForNextGame(true, false, 0));
    EXPECT_FALSE(MayResetForNextGame(false, true, 0));
    EXPECT_FALSE(MayResetForNextGame(false, false, 3));
}

TEST(HandResult, ResyncRestartsWithTheRestartLine)
{
    EXPECT_EQ(DecideResync(true), ResyncStep::RestoreBoard);
    EXPECT_EQ(DecideResync(false), ResyncStep::Restart);
    HallHandOver h;
    std::strcpy(h.ServerHost, "127.0.0.1");
    h.GameId = 23;
    h.UserId = 1004;
    h.TableId = 12;
    h.Chair = 3;
    h.LookerOn = 1;
    const CString line = BuildRestartLine(h);
    // Fields 8 and 9 of the '|'-separated line are 0 and 1.
    std::string s = static_cast<const char*>(line);
    // The line may come wrapped in quotes; they are cut off so that they don't stick to the first
    // and last fields.
    if (!s.empty() && s.front() == '"') {
        s = s.substr(1, s.size() - 2);
    }
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar = s.find('|'); bar != std::string::npos; bar = s.find('|', start)) {
        fields.push_back(s.substr(start, bar - start));
        start = bar + 1;
    }
    // The last field has no '|' after it, so the loop leaves it over.
    fields.push_back(s.substr(start));
    ASSERT_GE(fields.size(), 10u);
    EXPECT_EQ(fields[8], "0");
    EXPECT_EQ(fields[9], "1");
    EXPECT_EQ(fields[7], "3");
}

// A hand played out by the rules engine: its own result record.
TEST(HandResult, TextsOfAResultFromTheRules)
{
    GameResultInfo r;
    ASSERT_TRUE(PlayHandResult(11, r)) << "the hand was played out";
    const ResultTexts texts = BuildResultTexts(r, 0, Names());
    char expect[64];
    std::snprintf(expect, sizeof expect, "闲家总抓分：%d\r\n", r.nDefenderPoints);
    EXPECT_EQ(texts.Summary[1], expect);
    const NextHandPlan p = PlanNextHand(r);
    // Must hold before NextBanker is used as an index into the player names below.
    ASSERT_GE(p.NextBanker, 0);
    // After a level change the line calls for a banker and names nobody, so the name is compared
    // only without one.
    if (p.LevelChange == 0) {
        EXPECT_EQ(texts.NextHand[0], "庄：" + Names().Player[p.NextBanker] + "\r\n");
    }
    int sum = 0;
    for (int c = 0; c < 4; ++c) {
        sum += r.ScoreChange[c];
    }
    EXPECT_EQ(sum, 0);
    // rfind with position 0 tests for a prefix; the score that follows depends on the hand played.
    EXPECT_EQ(texts.Score[3].rfind("[下]东风\r\n：", 0), 0u);
}

}  // namespace

namespace {

// Gives the height of the first row with exactly this text, or -1 when there is none, which no
// planned row uses as its height.
int RowY(const std::vector<ResultRow>& rows, const std::string& text)
{
    for (const ResultRow& r : rows) {
        if (r.Text == text) {
            return r.Y;
        }
    }
    return -1;
}

TEST(ResultRows, BlocksAndTheirRows)
{
    GameResultInfo r = BaseResult();
    ResultTexts t = BuildResultTexts(r, 0, Names());
    std::vector<ResultRow> rows = PlanResultRows(t);
    // Only the total-points line above the next hand's block.
    EXPECT_EQ(RowY(rows, "下一局信息："), 95);
    EXPECT_EQ(RowY(rows, "闲家总抓分：85"), 65);
    EXPECT_EQ(RowY(rows, "红五方五奖励分："), -1);
    EXPECT_EQ(RowY(rows, "总输赢积分："), 155);
    // Total points, heading, banker and level, heading, four scores. Rows in a block are 15 apart
    // and blocks 30: the heading at 95 puts its two lines at 110 and 125, the next heading at 155
    // and the last score at 215.
    ASSERT_EQ(rows.size(), 1u + 1 + 2 + 1 + 4);
    EXPECT_EQ(rows.back().Y, 215);
    EXPECT_EQ(rows.back().Text, "[下]东风：-4");
    for (const ResultRow& row : rows) {
        EXPECT_EQ(row.X, 45);
        EXPECT_EQ(row.Text.find_first_of("\r\n"), std::string::npos) << row.Text;
    }
    // With the bottom and the red fives.
    r.bDefendersWonLast = 1;
    r.nBottomPoints = 10;
    r.nBottomMultiplier = 2;
    r.bRedFive = 1;
    t = BuildResultTexts(r, 0, Names());
    rows = PlanResultRows(t);
    // The bottom line adds one row, moving this heading from 95 to 110. The red-five heading and
    // its four rows then push the scores' heading on to 260.
    EXPECT_EQ(RowY(rows, "下一局信息："), 110);
    EXPECT_EQ(RowY(rows, "红五方五奖励分："), 170);
    EXPECT_EQ(RowY(rows, "总输赢积分："), 260);
    EXPECT_EQ(rows.back().Y, 320);
    EXPECT_EQ(ResultRowText("a\r\nb\n\rc"), "abc");
}

}  // namespace
