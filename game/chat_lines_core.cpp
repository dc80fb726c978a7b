/*
 * Builds chat lines as markup text and strips reset tags from text meant for a bubble. The
 * formatters are independent and keep no state; each fills a fixed buffer with snprintf, which
 * cuts a line that is too long, and returns a copy. Null names become empty strings before they
 * reach a %s.
 */
#include "chat_lines_core.h"

#include <cstdio>

namespace {

const char* Text(const char* s)
{
    return s ? s : "";
}

// The format must take one %d first and then up to three %s; arguments it does not use are ignored
// by snprintf.
std::string Format(const char* format, int a, const char* b, const char* c = "", const char* d = "")
{
    char line[512] = {};
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

const char* ChairName(int chair, const std::string (&names)[4])
{
    return chair >= 0 && chair < 4 ? names[chair].c_str() : "";
}

}  // namespace

// Stops before the first character that would leave no room for the terminator. With outSize 5,
// "ab<>cde" gives "abcd", and a double-byte character after "abc" is dropped whole. Null text
// gives an empty out and false. Tags such as "<c=255>" are copied.
bool StripChatMarkup(const char* text, char* out, size_t outSize)
{
    if (!out || outSize == 0) {
        return false;
    }
    size_t n = 0;
    for (const char* p = text; p && *p;) {
        if (p[0] == '<' && p[1] == '>') {
            p += 2;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        // A lead byte directly before the terminator counts as one byte, so p never steps over the
        // end of the text.
        const size_t width = c >= 0x81 && p[1] != '\0' ? 2 : 1;
        if (n + width >= outSize) {
            break;
        }
        for (size_t i = 0; i < width; ++i) {
            out[n++] = *p++;
        }
    }
    out[n] = '\0';
    return n > 0;
}

std::string FormatGameNumberLine(int handNumber, int baseScore)
{
    char line[128] = {};
    std::snprintf(line, sizeof line, "【第%d局】<>基础分<c=%d>%d<>分\r\n", handNumber, CHAT_RED, baseScore);
    return line;
}

std::string FormatHostedLine(bool on)
{
    char line[256] = {};
    // Both formats take the same two colours, so one argument list serves either.
    std::snprintf(line, sizeof line,
                  on ? "<c=%d>【系统】<c=%d>游戏已进入系统托管状态，鼠标左键桌面解除!\r\n"
                     : "<c=%d>【系统】<c=%d>系统托管终止!\r\n",
                  CHAT_RED, CHAT_SYSTEM_COLOUR);
    return line;
}

std::string FormatPlayerReadyLine(const char* displayName)
{
    return Format("<c=%d> %s 已经开始\r\n", CHAT_READY_COLOUR, Text(displayName));
}

std::string FormatTrumpCallerLine(int callerChair, int bankerChair, const std::string (&playerNames)[4])
{
    // Only the caller has the special case for -1; a banker of -1 gets an empty name from
    // ChairName.
    const char* caller = callerChair == -1 ? "系统" : ChairName(callerChair, playerNames);
    char line[512] = {};
    std::snprintf(line, sizeof line, " 叫主：<c=%d>%s\r\n <>坐庄：<c=%d>%s\r\n\r\n", CHAT_RED, caller, CHAT_RED,
                  ChairName(bankerChair, playerNames));
    return line;
}

std::string FormatLookResultLine(const char* owner, bool allowed, const char* watcher)
{
    return Format(" <c=%d>%s%s%s看牌 \r\n", CHAT_ANSWER_COLOUR, Text(owner), allowed ? "允许" : "禁止", Text(watcher));
}

std::string FormatQuitAnswerLine(const char* own, bool agreed, const char* requester)
{
    return Format(" <c=%d>%s%s%s的退出请求 \r\n", CHAT_ANSWER_COLOUR, Text(own), agreed ? "答应" : "拒绝",
                  Text(requester));
}

AllowLookItem PlanAllowLookItem(const char* rowName, bool clickedIsLookerOn, bool ownIsLookerOn, int ownCardCount,
                                int watchedChair, int ownChair, bool allowed)
{
    AllowLookItem item = {false, false, std::string()};
    // An own card count of 0 counts as no hand running and leaves the item disabled with its text
    // unchanged.
    if (!clickedIsLookerOn || ownIsLookerOn || ownCardCount == 0) {
        return item;
    }
    item.enabled = watchedChair == ownChair;
    item.changeText = true;
    char text[256] = {};
    // The text offers the opposite of the present state: for a looker-on "A" who is allowed it
    // reads "禁止A看牌". It changes even when the item is disabled because another chair is watched.
    std::snprintf(text, sizeof text, allowed ? "禁止%s看牌" : "允许%s看牌", Text(rowName));
    item.text = text;
    return item;
}
