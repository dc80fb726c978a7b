// The chat pane's texts and its flood guard, without a window: the input
// line cut to the bytes a chat record carries, the echo of the own lines and
// faces, and the framework's standard lines (welcome, other users' lines,
// calls, lookers-on coming and going), all as chat markup.
#pragma once

#include "yat_types.h"
#include "mfc/cstring.h"

// Milliseconds between two sends (lines and faces share them).
constexpr DWORD CHAT_FLOOD_GUARD_MS = 2000;
// Colours written into the markup (decimal COLORREF).
constexpr int CHAT_TEXT_COLOUR = 8421440;
constexpr int CHAT_AREA_COLOUR = 10715996;
constexpr int CHAT_LOOKER_COLOUR = 2906200;
constexpr int CHAT_CALLED_COLOUR = 32768;
// Size caps of the display, twips.
constexpr int CHAT_LINE_MAX_TWIPS = 300;
constexpr int CHAT_NOTICE_MAX_TWIPS = 3000;

// The last send time (system tick count; 0 = never) and the 2000 ms rule,
// measured as the unsigned difference so that the tick count may wrap.
class CChatFloodGuard {
public:
    BOOL MaySend(DWORD now) const { return m_last == 0 || now - m_last >= CHAT_FLOOD_GUARD_MS; }
    void MarkSent(DWORD now) { m_last = now; }
    DWORD GetLastSend() const { return m_last; }

private:
    DWORD m_last = 0;
};

// The input's text as it is sent: at most CHAT_TEXT_MAX bytes, cut before a
// GBK character that would not fit whole.
CString CutChatInput(const char* text);

// The tag of a chat text: ordinary, or red bold at 300 twips for a special user.
CString ChatTextTag(BOOL special);
// " 我说: <tag>text<>\r\n"
CString FormatOwnChatEcho(const char* text, BOOL special);
// The chat request's text of face n, "<><z=n>".
CString FormatFaceText(int n);
// " 我说：<face text>\n"
CString FormatFaceEcho(int n);
CString FormatWelcomeLine(const char* areaName, const char* roomName, int tableId);
CString FormatLookerOnLine(const char* name, BOOL entered);
CString FormatUserChatLine(const char* name, BOOL special, const char* text);
CString FormatUserCallLine(const char* caller, const char* called);
