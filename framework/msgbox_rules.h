// What the countdown message boxes decide without a window: the icon and
// button rule of each box type, the seconds counter and the layout changes
// of the extra sizes and the single button.
#pragma once

#include "mfc/types.h"

// Box types: the system message-box style values.
enum : int {
    MSGBOX_TYPE_INFORMATION = 0,  // MB_OK
    MSGBOX_TYPE_ERROR = 16,       // MB_ICONHAND
    MSGBOX_TYPE_QUESTION = 33,    // MB_ICONQUESTION | MB_OKCANCEL
    MSGBOX_TYPE_WARNING = 48,     // MB_ICONEXCLAMATION
    MSGBOX_TYPE_NOTICE = 65,      // MB_ICONASTERISK | MB_OKCANCEL
};

enum MsgBoxIcon {
    MSGBOX_ICON_NONE,
    MSGBOX_ICON_ASTERISK,
    MSGBOX_ICON_HAND,
    MSGBOX_ICON_EXCLAMATION,
    MSGBOX_ICON_QUESTION
};

struct MsgBoxTypeRule {
    MsgBoxIcon Icon;
    // Cancel and the title bar's Close enabled; the counter's end then
    // answers Cancel, else OK.
    bool CancelEnabled;
};
MsgBoxTypeRule GetMsgBoxTypeRule(int type);

constexpr int MSGBOX_DEFAULT_SECONDS = 10;

// The seconds counter. A tick takes one second off; the box closes when
// the seconds reach 0 and shows the seconds otherwise, so "0" is never
// shown. A counter given 0 or less closes at its first tick.
class CMsgBoxCountdown {
public:
    explicit CMsgBoxCountdown(int seconds = MSGBOX_DEFAULT_SECONDS) : m_seconds(seconds) {}
    void Set(int seconds) { m_seconds = seconds; }
    int Seconds() const { return m_seconds; }
    // TRUE when this tick ends the counter.
    bool Tick()
    {
        if (m_seconds > 0) {
            --m_seconds;
        }
        return m_seconds <= 0;
    }

private:
    int m_seconds;
};

// The box's window and the controls it moves, each in the box's client
// coordinates except Box (screen coordinates, the window rectangle).
struct MsgBoxLayout {
    CRect Box;
    CRect Ok;
    CRect Cancel;
    CRect Seconds;
    CRect Text;
};
// Extra height grows the box and the text downwards and moves the buttons
// and the seconds down; extra width grows them to the right and moves the
// buttons and the seconds right; a single button is centred on the box's
// outer width (the division truncating).
void LayoutMsgBox(MsgBoxLayout& layout, int extraHeight, int extraWidth, bool singleButton);
