// The game's lines in the chat display (hand number and base score, hosting
// on and off, a player ready, trump caller and banker, look answers, quit
// answers) as chat markup, and the reset tag taken out of a text that goes
// into a table bubble. Pure functions over names and numbers. The next
// hand's line is BuildNextGameChatLine (hand_result_core.h); the own echo
// is the framework's FormatOwnChatEcho (chat_lines.h).
#pragma once

#include <cstddef>
#include <string>

// Colours written into the markup (decimal COLORREF).
constexpr int CHAT_RED = 255;
constexpr int CHAT_SYSTEM_COLOUR = 4953725;
constexpr int CHAT_READY_COLOUR = 8421504;
constexpr int CHAT_ANSWER_COLOUR = 2906200;

// Copies text without every "<>" pair into out (at most outSize - 1 bytes,
// always terminated, a double-byte character never split); true when
// anything was copied.
bool StripChatMarkup(const char* text, char* out, size_t outSize);

// "【第n局】<>基础分<c=255>score<>分\r\n"
std::string FormatGameNumberLine(int handNumber, int baseScore);
// Hosting switched on or off.
std::string FormatHostedLine(bool on);
// "<c=8421504> name 已经开始\r\n"
std::string FormatPlayerReadyLine(const char* displayName);
// The trump caller ("系统" for chair -1) and the banker by their chairs'
// player names; a chair outside 0..3 shows no name.
std::string FormatTrumpCallerLine(int callerChair, int bankerChair, const std::string (&playerNames)[4]);
// " <c=2906200>owner允许watcher看牌 \r\n" ("禁止" when not allowed).
std::string FormatLookResultLine(const char* owner, bool allowed, const char* watcher);
// " <c=2906200>own答应requester的退出请求 \r\n" ("拒绝" when not agreed).
std::string FormatQuitAnswerLine(const char* own, bool agreed, const char* requester);

// The player list's item "允许看牌" for a clicked user: during a hand of a
// seated own user, a looker-on's item reads "禁止%s看牌" when the looker-on
// is allowed, else "允许%s看牌" (changeText), and is enabled only for a
// looker-on who watches the own chair; otherwise the menu's text stays and
// the item is disabled.
struct AllowLookItem {
    bool enabled;
    bool changeText;
    std::string text;
};
AllowLookItem PlanAllowLookItem(const char* rowName, bool clickedIsLookerOn, bool ownIsLookerOn, int ownCardCount,
                                int watchedChair, int ownChair, bool allowed);
