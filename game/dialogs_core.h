// The portable parts of the game's small windows: where the operation
// panel's four buttons go, the player details card's value texts, and the
// quit dialog's plan (the request button's text and state, which buttons
// show and where, in unscaled pixels) with its chat line.
#pragma once

#include <array>
#include <string>

#include "board_base.h"
#include "hall_records.h"

// ---- operation panel ----
// The four buttons 1001..1004 from left to right, each w x h: equal gaps
// (cx - 4w) / 5 around them, vertically centred; both divisions truncate.
std::array<BoardRect, 4> PlanOperateButtons(int cx, int cy, int w, int h);

// ---- player details ----
// The value boxes in the order the card fills them.
enum PlayerInfoField {
    INFO_NAME,
    INFO_NICKNAME,
    INFO_WEALTH,
    INFO_SILVER,
    INFO_LEVEL,
    INFO_SCORE,
    INFO_EXPERIENCE,
    INFO_DISCONNECT_RATE,
    INFO_NET_SPEED,
    INFO_WINS,
    INFO_LOSSES,
    INFO_DRAWS,
    INFO_WIN_RATE,
    INFO_FRIEND,
    INFO_UNWELCOME,
    INFO_WATCHING,
    INFO_FIELD_COUNT
};
using PlayerInfoTexts = std::array<std::string, INFO_FIELD_COUNT>;

// disconnects / games x 100 as "%.2f%%"; "0.00%" with no games.
std::string FormatDisconnectRate(int disconnects, int wins, int losses, int draws);
// wins / games x 100 as "%.2f%%"; "100%" with no games.
std::string FormatWinRate(int wins, int losses, int draws);
// Every box's text from the record; strings read within their fields.
PlayerInfoTexts BuildPlayerInfoTexts(const GameUserInfo& user);

// ---- quit dialog ----
constexpr int QUIT_REQUEST_LIMIT = 2;
constexpr int QUIT_REASON_BYTES = 40;
constexpr unsigned QUIT_CHAT_COLOUR = 2906200;

struct QuitDialogPlan {
    std::string AskText;  // button 3
    bool AskEnabled;
    bool ForceShown;   // button 1, "强行退出"
    BoardRect Ask;     // button 3, unscaled pixels
    BoardRect Force;   // button 1 (empty when hidden)
    BoardRect Cancel;  // button 2, "继续游戏"
};
// requestsMade: the own chair's quit requests this hand; leaveBlocked: the
// hand does not let a player leave by force.
QuitDialogPlan PlanQuitDialog(int requestsMade, bool leaveBlocked);
// The reason as sent: at most QUIT_REASON_BYTES, never ending inside a GBK
// character.
std::string CutQuitReason(const std::string& text);
// The chat line of a sent request for the user's name.
std::string FormatQuitChatLine(const std::string& userName);
