// The main frame's arithmetic and texts: the table column's width when the
// panes are made and after a resize, the right-hand column's rows, the
// rules page's address and which close box the quit count asks for.
#pragma once

#include <string>

// The dialog bar: template and control id 141, aligned at the top with a
// border at the bottom, tool tips and fly-by help.
constexpr unsigned DIALOG_BAR_ID = 141;
constexpr unsigned DIALOG_BAR_STYLE = 0x2830;
// Quit requests a player may make in a hand before the countdown boxes.
constexpr int QUIT_REQUESTS_BEFORE_BOX = 2;
// The right-hand column's rows, in pixels (the chat pane takes the rest).
constexpr int OPERATE_PANE_HEIGHT = 50;
constexpr int SCORE_PANE_HEIGHT = 150;
constexpr int PLAYER_PANE_HEIGHT = 200;
constexpr int PLAYER_PANE_HEIGHT_SMALL = 120;
constexpr int SMALL_SCREEN_TABLE_EXTRA = 60;
// The player details card's right edge lies this far left of the player list.
constexpr int PLAYER_INFO_GAP = 5;
// The skin's bar pictures and the splitters' bar style with them.
constexpr const char* kSplitterVerticalBitmap = "SplitterVerBK";
constexpr const char* kSplitterHorizontalBitmap = "SplitterHorBK";
constexpr int FRAME_SPLITTER_BAR_STYLE = 2;

// "%srules/%s.html" with the home address (ending in "/") and short name.
std::string MakeRulesPageUrl(const char* homePage, const char* shortName);
// The table column's width on a screen: width x 13 / 18, +60 when small.
int InitialTableWidth(int screenWidth, bool smallScreen);
// The table column's width after the frame is resized, or -1 when it is
// left as it is (a screen of 800 pixels or less): 0.75 x the frame's width
// when the frame is wider than 0.85 x the screen, else the frame's width
// (the right-hand column goes out of view); never below 0. A frame wider
// than the screen (a maximised one with its borders) counts as the screen.
int ResizedTableWidth(int frameWidth, int screenWidth);
// The player list's height.
int PlayerPaneHeight(bool smallScreen);

// What closing a running hand shows.
enum class CloseStep {
    QuitDialog,     // fewer than two quit requests made
    ForbiddenBox,   // the room forbids leaving: OK only, the game stays
    ForcedQuitBox,  // leaving costs: the question box
};
CloseStep PlanCloseStep(int quitRequestsMade, bool quitForbidden);
