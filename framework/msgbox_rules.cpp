/*
 * Maps a box type to its icon and Cancel rule, and adjusts the box's rectangles in place without
 * touching a window.
 */
#include "msgbox_rules.h"

MsgBoxTypeRule GetMsgBoxTypeRule(int type)
{
    switch (type) {
    case MSGBOX_TYPE_INFORMATION:
        return {MSGBOX_ICON_ASTERISK, false};
    case MSGBOX_TYPE_ERROR:
        return {MSGBOX_ICON_HAND, false};
    case MSGBOX_TYPE_WARNING:
        return {MSGBOX_ICON_EXCLAMATION, false};
    case MSGBOX_TYPE_QUESTION:
        return {MSGBOX_ICON_QUESTION, true};
    case MSGBOX_TYPE_NOTICE:
        return {MSGBOX_ICON_ASTERISK, true};
    // Types are matched as whole values, not by flag bits, so any other combination lands here
    // with no icon and Cancel enabled.
    default:
        return {MSGBOX_ICON_NONE, true};
    }
}

void LayoutMsgBox(MsgBoxLayout& l, int extraHeight, int extraWidth, bool singleButton)
{
    if (extraHeight != 0) {
        l.Box.bottom += extraHeight;
        l.Ok.OffsetRect(0, extraHeight);
        l.Cancel.OffsetRect(0, extraHeight);
        l.Seconds.OffsetRect(0, extraHeight);
        l.Text.bottom += extraHeight;
    }
    if (extraWidth != 0) {
        l.Box.right += extraWidth;
        l.Text.right += extraWidth;
        l.Seconds.OffsetRect(extraWidth, 0);
        l.Ok.OffsetRect(extraWidth, 0);
        l.Cancel.OffsetRect(extraWidth, 0);
    }
    // Centring comes last because it needs the widened box and replaces Ok's horizontal shift. A
    // 300-wide box with an 80-wide button gives left = 110.
    if (singleButton) {
        int width = l.Ok.Width();
        int left = (l.Box.Width() - width) / 2;
        l.Ok = CRect(left, l.Ok.top, left + width, l.Ok.bottom);
    }
}
