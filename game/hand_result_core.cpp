/*
 * Turns one hand's result record into what the table shows and does next: the dialog's texts and
 * rows, the chat line, the history entry and the choices after the dialog. PlanNextHand bounds the
 * raw banker and levels first, and both text builders take these values from it instead of the
 * record. BuildResultTexts leaves line breaks in its lines, which PlanResultRows later drops while
 * giving each line its height. The functions keep no state between calls.
 */
#include "hand_result_core.h"

#include <cstdio>

#include "game_state_core.h"
#include "score_board_core.h"
#include "seat_map.h"

namespace {

// An outside value falls back to 1, not to the nearest bound: 14 gives 1, not 13. LevelName thus
// gets only levels that have a visible name.
int BoundLevel(int level)
{
    return level < 1 || level > LEVEL_MAX ? 1 : level;
}

// Serves formats with one to three numbers, since snprintf ignores arguments the format does not
// use. The text is cut at 127 bytes.
std::string Format(const char* format, int a, int b = 0, int c = 0)
{
    char text[128] = {};
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string FormatText(const char* format, const std::string& s)
{
    char text[256] = {};
    std::snprintf(text, sizeof text, format, s.c_str());
    return text;
}

// The break after the name disappears again in ResultRowText, so name "A" and value 5 end up as
// the single row "A：5".
std::string SeatLine(const std::string& name, int value)
{
    char text[256] = {};
    std::snprintf(text, sizeof text, "%s\r\n：%d\r\n", name.c_str(), value);
    return text;
}

}  // namespace

NextHandPlan PlanNextHand(const GameResultInfo& result)
{
    NextHandPlan plan = {};
    plan.NextBanker = IsValidChair(result.nNextBanker) ? result.nNextBanker : -1;
    for (int i = 0; i < 8; ++i) {
        plan.Levels[i] = BoundLevel(result.LevelsAfter[i]);
    }
    // Read from the bounded levels, so the record's own value never gets through.
    plan.BankerLevel = plan.NextBanker >= 0 ? plan.Levels[plan.NextBanker] : 1;
    plan.LevelChange = result.nLevelChange;
    return plan;
}

ResultTexts BuildResultTexts(const GameResultInfo& result, int ownChair, const ResultNames& names)
{
    ResultTexts t;
    const NextHandPlan next = PlanNextHand(result);
    t.RedFiveForm = result.bRedFive != 0;
    if (next.LevelChange == 0) {
        t.NextHand[0] = FormatText("庄：%s\r\n", next.NextBanker >= 0 ? names.Player[next.NextBanker] : "");
        t.NextHand[1] = FormatText("打：%s\r\n", CGameStateCore::LevelName(next.BankerLevel));
    } else {
        t.NextHand[0] = "庄：叫庄";
        t.NextHand[1] = FormatText("打：%s\r\n", CGameStateCore::LevelName(1));
    }
    // Otherwise the line stays empty and PlanResultRows gives it no row. 20 points with multiplier
    // 2 read "20 x 2 =40".
    if (result.bDefendersWonLast != 0 && result.nBottomPoints > 0) {
        t.Summary[0] = Format("闲家抓底：%d x %d =%d\r\n", result.nBottomPoints, result.nBottomMultiplier,
                              result.nBottomPoints * result.nBottomMultiplier);
    }
    t.Summary[1] = Format("闲家总抓分：%d\r\n", result.nDefenderPoints);
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        // Names are indexed by view position but the record's values by chair, so the two indexes
        // must not be swapped.
        const int chair = SeatToChair(seat, ownChair);
        if (chair < 0) {
            continue;
        }
        if (t.RedFiveForm) {
            t.RedFive[seat] = SeatLine(names.Seat[seat], result.RedFiveBonus[chair]);
        }
        t.Score[seat] = SeatLine(names.Seat[seat], result.ScoreChange[chair]);
    }
    return t;
}

std::string BuildNextGameChatLine(const GameResultInfo& result, const ResultNames& names)
{
    const NextHandPlan next = PlanNextHand(result);
    char text[320] = {};
    std::snprintf(text, sizeof text, "<c=255>【下一局】<>庄：%s\r\n          打：%s\r\n",
                  next.NextBanker >= 0 ? names.Player[next.NextBanker].c_str() : "",
                  CGameStateCore::LevelName(next.BankerLevel));
    return text;
}

int ApplyResultToHistory(const GameResultInfo& result, int gameNumber, CScoreBoardCore& board)
{
    if (!board.RecordHandResult(gameNumber, result.ScoreChange)) {
        return -1;
    }
    return gameNumber + 1;
}

AfterResult DecideAfterResult(const GameResultInfo& result, bool mainWindowAlive)
{
    if (!mainWindowAlive) {
        return {false, false};
    }
    return {true, (result.nEndFlags & 1) != 0};
}

bool MayResetForNextGame(bool dealRunning, bool gameRunning, int ownCardCount)
{
    return !dealRunning && !gameRunning && ownCardCount <= 0;
}

ResyncStep DecideResync(bool tableDataOk)
{
    return tableDataOk ? ResyncStep::RestoreBoard : ResyncStep::Restart;
}

CString BuildRestartLine(const HallHandOver& handOver)
{
    return FormatHallHandOver(handOver);
}

std::string ResultRowText(const std::string& line)
{
    std::string row;
    row.reserve(line.size());
    for (char c : line) {
        if (c != '\r' && c != '\n') {
            row += c;
        }
    }
    return row;
}

// Each step is added before its row is placed. With both summary lines these stand at 65 and 80,
// the next-hand block at 110 to 140 and the scores at 170 to 230; the red-five block moves the
// scores to 260 to 320.
std::vector<ResultRow> PlanResultRows(const ResultTexts& texts)
{
    std::vector<ResultRow> rows;
    int y = 50;
    auto add = [&](int step, const std::string& text) {
        y += step;
        rows.push_back({RESULT_TEXT_X, y, ResultRowText(text)});
    };
    for (const std::string& line : texts.Summary) {
        if (!line.empty()) {
            add(15, line);
        }
    }
    add(30, "下一局信息：");
    for (const std::string& line : texts.NextHand) {
        add(15, line);
    }
    if (texts.RedFiveForm) {
        add(30, "红五方五奖励分：");
        for (const std::string& line : texts.RedFive) {
            add(15, line);
        }
    }
    add(30, "总输赢积分：");
    // Unlike the summary, an empty line here still takes its row.
    for (const std::string& line : texts.Score) {
        add(15, line);
    }
    return rows;
}
