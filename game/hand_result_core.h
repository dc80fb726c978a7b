// A hand's result as the table shows it (the result dialog's lines, the
// chat's next-game line, the history entry, the next hand's banker and
// levels), what follows the dialog, and the re-synchronisation after a
// refused play. Plain C++ on the rules' result record.
#pragma once

#include <string>
#include <vector>

#include "game_result.h"
#include "hall_handover.h"

class CScoreBoardCore;

constexpr int RESULT_SOUND = 2010;

// The lines of the result dialog; the last eight by view position.
struct ResultTexts {
    bool RedFiveForm;
    std::string Summary[2];   // 0 bottom captured by the defenders, 1 their points
    std::string NextHand[2];  // 0 next banker, 1 level to play
    std::string RedFive[4];
    std::string Score[4];
};

// The next hand's table from a result: every value bounded.
struct NextHandPlan {
    int NextBanker;   // chair 0..3, -1 when the result names none
    int BankerLevel;  // that chair's level 1..13 (1 without a banker)
    int Levels[8];    // 1..13, a value below 1 (or past 13) is 1
    int LevelChange;  // non-zero: the banker is called anew, levels all 1
};
NextHandPlan PlanNextHand(const GameResultInfo& result);

// The names the texts use: player names by chair and seat names by view
// position.
struct ResultNames {
    std::string Player[4];
    std::string Seat[4];
};
// The chair shown at view position i is taken with ownChair.
ResultTexts BuildResultTexts(const GameResultInfo& result, int ownChair, const ResultNames& names);
// The chat's next-game line.
std::string BuildNextGameChatLine(const GameResultInfo& result, const ResultNames& names);

// The history takes the result when the game number is 1..99: every
// chair's score change, added to the totals. The column to rebuild for is
// game + 1, -1 when nothing was stored.
int ApplyResultToHistory(const GameResultInfo& result, int gameNumber, CScoreBoardCore& board);

// After the dialog: nothing when the main window is gone; otherwise reset
// for the next hand and, when the result asks for it (bit 0 of the end
// flags), make the player ready at once.
struct AfterResult {
    bool ResetForNextGame;
    bool PostStart;
};
AfterResult DecideAfterResult(const GameResultInfo& result, bool mainWindowAlive);
// The reset for the next hand runs only while no deal runs, no game runs
// and my hand is empty.
bool MayResetForNextGame(bool dealRunning, bool gameRunning, int ownCardCount);

// ---- re-synchronisation after a refused play ----
enum class ResyncStep {
    RestoreBoard,  // the table data came: load it and repaint
    Restart,       // mark restart, close the connection, close the window
};
ResyncStep DecideResync(bool tableDataOk);
// The command line of the new instance: the hand-over line as the
// framework writes it for a restart (a player, field 9 = 1).
CString BuildRestartLine(const HallHandOver& handOver);

// ---- the result dialog's rows ----
constexpr int RESULT_WIDTH = 217;
constexpr int RESULT_HEIGHT = 334;
constexpr int RESULT_RED_FIVE_HEIGHT = 384;
constexpr int RESULT_TEXT_X = 45;
struct ResultRow {
    int X;
    int Y;
    std::string Text;  // one row: no line breaks left in it
};
// The texts in their rows, top to bottom, with the block titles.
std::vector<ResultRow> PlanResultRows(const ResultTexts& texts);
// A line as one row: its CR and LF bytes dropped.
std::string ResultRowText(const std::string& line);
