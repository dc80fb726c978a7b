// The chat pane's texts and its flood guard.
#include "chat_lines.h"

#include "game_requests.h"
#include "game_text.h"

#include <cstring>

// A null text must be caught first, since strlen cannot take one.
CString CutChatInput(const char* text)
{
    if (!text) {
        return CString();
    }
    int length = static_cast<int>(strlen(text));
    // GbkCutLength may give a length below CHAT_TEXT_MAX, so the copy is made by length and not up
    // to the NUL.
    return CString(text, GbkCutLength(text, length, CHAT_TEXT_MAX));
}

CString ChatTextTag(BOOL special)
{
    CString tag;
    if (special) {
        tag = "<c=255,e=b,s=300>";
    } else {
        tag.Format("<c=%d>", CHAT_TEXT_COLOUR);
    }
    return tag;
}

CString FormatOwnChatEcho(const char* text, BOOL special)
{
    CString line;
    // The temporary tag lives until Format returns, so its pointer holds for the whole call.
    line.Format(" 我说: %s%s<>\r\n", static_cast<const char*>(ChatTextTag(special)), text ? text : "");
    return line;
}

CString FormatFaceText(int n)
{
    CString text;
    text.Format("<><z=%d>", n);
    return text;
}

CString FormatFaceEcho(int n)
{
    CString line;
    line.Format(" 我说：%s\n", static_cast<const char*>(FormatFaceText(n)));
    return line;
}

CString FormatWelcomeLine(const char* areaName, const char* roomName, int tableId)
{
    CString line;
    // Table ids count from 0 and are shown from 1: tableId 0 reads as 第1桌.
    line.Format(" 欢迎来到<s=180,c=%d,e=b>%s\n<> 您的位置： %s 第%d桌\r\n", CHAT_AREA_COLOUR, areaName ? areaName : "",
                roomName ? roomName : "", tableId + 1);
    return line;
}

CString FormatLookerOnLine(const char* name, BOOL entered)
{
    CString line;
    // Both formats take the colour and then the name; a change to one must keep that order in the
    // other.
    line.Format(entered ? " <c=%d>%s进入旁观 \n" : " <c=%d>%s退出旁观 \n", CHAT_LOOKER_COLOUR, name ? name : "");
    return line;
}

CString FormatUserChatLine(const char* name, BOOL special, const char* text)
{
    CString line;
    // The user's text is an argument and never the format, so a percent sign in it stays plain
    // text.
    line.Format(" %s说: %s%s\n", name ? name : "", static_cast<const char*>(ChatTextTag(special)), text ? text : "");
    return line;
}

CString FormatUserCallLine(const char* caller, const char* called)
{
    CString line;
    line.Format(" %s呼叫 <c=%d>%s\n", caller ? caller : "", CHAT_CALLED_COLOUR, called ? called : "");
    return line;
}
