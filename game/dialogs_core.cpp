// The game dialogs' plans and texts.
#include "dialogs_core.h"

#include <cstdint>
#include <cstdio>

#include "game_text.h"

namespace {

// Turns a position and size into the left, top, right and bottom edges that BoardRect holds.
BoardRect At(int x, int y, int w, int h)
{
    return {x, y, x + w, y + h};
}

std::string Number(int value)
{
    return std::to_string(value);
}

// The record's counters summed without overflow.
int64_t Games(int wins, int losses, int draws)
{
    return static_cast<int64_t>(wins) + losses + draws;
}

// whole must not be 0; both rate functions test for that first. The double arithmetic keeps the
// fraction: 1 of 3 gives "33.33%".
std::string Percent(int64_t part, int64_t whole)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(part) / static_cast<double>(whole) * 100.0);
    return text;
}

// Takes the field as an array reference, so its size N reaches FieldText; a plain pointer would
// not compile.
template <int N> std::string Field(const char (&field)[N])
{
    return std::string(static_cast<const char*>(FieldText(field)));
}

}  // namespace

// Four buttons in a row with five equal gaps, the outer margins included. For cx 500 and w 80 the
// gap is (500 - 320) / 5 = 36, and the buttons start at 36, 152, 268 and 384. A remainder of the
// division widens the right margin.
std::array<BoardRect, 4> PlanOperateButtons(int cx, int cy, int w, int h)
{
    const int gap = (cx - 4 * w) / 5;
    const int y = (cy - h) / 2;
    std::array<BoardRect, 4> places = {};
    for (int i = 0; i < 4; ++i) {
        places[i] = At(i * w + (i + 1) * gap, y, w, h);
    }
    return places;
}

// Disconnects are not part of the total, which is wins, losses and draws; no games gives "0.00%"
// instead of a division by zero.
std::string FormatDisconnectRate(int disconnects, int wins, int losses, int draws)
{
    const int64_t games = Games(wins, losses, draws);
    return games == 0 ? std::string("0.00%") : Percent(disconnects, games);
}

// Draws count as games: 2 wins, 1 loss and 1 draw give "50.00%". A player without games shows
// "100%", without decimals.
std::string FormatWinRate(int wins, int losses, int draws)
{
    const int64_t games = Games(wins, losses, draws);
    return games == 0 ? std::string("100%") : Percent(wins, games);
}

// Fills the texts by their INFO_ index, so the order of the lines does not matter.
PlayerInfoTexts BuildPlayerInfoTexts(const GameUserInfo& user)
{
    PlayerInfoTexts texts;
    texts[INFO_NAME] = Field(user.Name);
    texts[INFO_NICKNAME] = Field(user.NickName);
    CString wealth;
    GetWealthTitle(user.Silver, wealth);
    texts[INFO_WEALTH] = static_cast<const char*>(wealth);
    texts[INFO_SILVER] = Number(user.Silver) + "两";
    texts[INFO_LEVEL] = Field(user.LevelText);
    texts[INFO_SCORE] = Number(user.Score);
    texts[INFO_EXPERIENCE] = Number(user.Experience);
    texts[INFO_DISCONNECT_RATE] = FormatDisconnectRate(user.Disconnects, user.Wins, user.Losses, user.Draws);
    texts[INFO_NET_SPEED] = Number(user.NetSpeed);
    texts[INFO_WINS] = Number(user.Wins);
    texts[INFO_LOSSES] = Number(user.Losses);
    texts[INFO_DRAWS] = Number(user.Draws);
    texts[INFO_WIN_RATE] = FormatWinRate(user.Wins, user.Losses, user.Draws);
    // Both marks show "是" when set and stay empty otherwise.
    texts[INFO_FRIEND] = user.FriendMark != 0 ? "是" : "";
    texts[INFO_UNWELCOME] = user.UnwelcomeMark != 0 ? "是" : "";
    texts[INFO_WATCHING] = Field(user.WatchText);
    return texts;
}

// The count of requests left never drops below 0, and the ask button is enabled exactly while it
// is above 0.
QuitDialogPlan PlanQuitDialog(int requestsMade, bool leaveBlocked)
{
    QuitDialogPlan plan = {};
    const int left = requestsMade < QUIT_REQUEST_LIMIT ? QUIT_REQUEST_LIMIT - requestsMade : 0;
    plan.AskText = "请求退出(" + Number(left) + ")";
    plan.AskEnabled = requestsMade < QUIT_REQUEST_LIMIT;
    plan.ForceShown = !leaveBlocked;
    // With leaving blocked there are two buttons, placed further in, and Force keeps the empty
    // rectangle from the initialisation; otherwise three share the row at y 115.
    if (leaveBlocked) {
        plan.Ask = At(62, 115, 82, 25);
        plan.Cancel = At(187, 115, 80, 25);
    } else {
        plan.Ask = At(22, 115, 82, 25);
        plan.Force = At(127, 115, 80, 25);
        plan.Cancel = At(227, 115, 80, 25);
    }
    return plan;
}

// The limit counts bytes, not characters; GbkCutLength decides where to cut.
std::string CutQuitReason(const std::string& text)
{
    return text.substr(0, GbkCutLength(text.data(), static_cast<int>(text.size()), QUIT_REASON_BYTES));
}

std::string FormatQuitChatLine(const std::string& userName)
{
    // The colour is cast to int so that it is written as a decimal number, the form the chat
    // markup uses.
    return " <c=" + Number(static_cast<int>(QUIT_CHAT_COLOUR)) + ">" + userName + "请求退出 \r\n";
}
