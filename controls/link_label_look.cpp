// The link label's sizing to its text.
#include "link_label_look.h"

// Moves only the edges that the style does not hold: from 10..110, text 40 wide ends at 10..50,
// centred at 40..80, right-aligned at 70..110.
CRect CLinkLabelLook::SizeToText(const CRect& window, const CSize& text, DWORD style)
{
    CRect r(window);
    if (style & kCenterImage) {
        r.top = window.top + (window.Height() - text.cy) / 2;
    }
    r.bottom = r.top + text.cy;
    DWORD align = style & 0x1F;
    if (align == kCenter) {
        r.left = window.left + (window.Width() - text.cx) / 2;
        r.right = r.left + text.cx;
    } else if (align == kRight) {
        r.left = window.right - text.cx;
    } else {
        r.right = window.left + text.cx;
    }
    return r;
}
