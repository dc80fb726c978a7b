// The image button's colours, styles and layout.
#include "image_button_look.h"

#include <algorithm>

// Holds the button's colours and offsets and works out where its parts go, without touching a
// window. The setters check their argument first and return a result code, leaving the state as it
// was when they refuse. Even colour indexes are backgrounds and odd ones text, which is why the
// reset alternates face and text. ImagePosition narrows the caption rectangle it is given, so it
// has to run before CaptionBlock centres text in that rectangle.
void CImageButtonLook::SetDefaultColors(COLORREF face, COLORREF text)
{
    for (int i = 0; i < colourCount; ++i) {
        m_colours[i] = i % 2 == 0 ? face : text;
    }
}

int CImageButtonLook::SetColor(int index, COLORREF colour)
{
    if (index < 0 || index >= colourCount) {
        return invalidIndex;
    }
    m_colours[index] = colour;
    return ok;
}

int CImageButtonLook::OffsetColor(int index, int shade)
{
    if (index < 0 || index >= colourCount) {
        return invalidIndex;
    }
    if (shade < -255 || shade > 255) {
        return invalidShade;
    }
    COLORREF c = m_colours[index];
    int r = CtlRed(c);
    int g = CtlGreen(c);
    int b = CtlBlue(c);
    // The shade is cut to the smallest room left in a channel, so the differences between channels
    // survive: (250, 100, 20) with 40 moves by 5 to (255, 105, 25), with -40 by 20 down to (230,
    // 80, 0).
    int amount = shade > 0 ? std::min({shade, 255 - r, 255 - g, 255 - b}) : std::max({shade, -r, -g, -b});
    m_colours[index] = CtlRgb(r + amount, g + amount, b + amount);
    return ok;
}

int CImageButtonLook::SetPressedShift(int style)
{
    if (style == 0) {
        m_shift = CPoint(1, 1);
    } else if (style == 1) {
        m_shift = CPoint(0, 2);
    } else {
        return invalidPressedStyle;
    }
    return ok;
}

CImageButtonLook::StyleInfo CImageButtonLook::ReadStyle(DWORD style)
{
    StyleInfo info;
    info.type = static_cast<int>(style & kTypeMask);
    info.checkBox = (style & kCheckBoxBit) != 0;
    if (info.type == static_cast<int>(kDefPushButton)) {
        info.defaultButton = true;
        info.type = 0;
    }
    // The five type bits are cleared first, or bits of the old type would mix with the owner-draw
    // value: 0x50010001 becomes 0x5001000B.
    info.ownerDrawStyle = (style & ~kTypeMask) | kOwnerDraw;
    return info;
}

int CImageButtonLook::IconIndex(bool checkBox, bool pressed, bool hovering, bool hasSecondIcon)
{
    bool first = checkBox ? pressed : hovering || pressed;
    return first || !hasSecondIcon ? 0 : 1;
}

CPoint CImageButtonLook::ImagePosition(const CRect& item, int iconWidth, int iconHeight, bool hasCaption, bool shifted,
                                       CRect* caption) const
{
    CPoint at;
    if (hasCaption) {
        at.x = item.left + m_margin.x;
        if (caption) {
            caption->left += iconWidth + m_margin.x;
        }
    } else {
        at.x = item.left + (item.Width() - iconWidth) / 2;
    }
    // A 16 x 16 icon without a caption in a 100 x 30 item at (0, 0) lands at (42, 7), or (43, 8)
    // with a shift of (1, 1).
    at.y = item.top + (item.Height() - iconHeight) / 2;
    if (shifted) {
        at.x += m_shift.x;
        at.y += m_shift.y;
    }
    return at;
}

CRect CImageButtonLook::CaptionBlock(const CRect& caption, const CSize& text, bool shifted) const
{
    CRect r(caption);
    if (shifted) {
        r.OffsetRect(m_shift.x, m_shift.y);
    }
    int left = r.left + (r.Width() - text.cx) / 2;
    int top = r.top + (r.Height() - text.cy) / 2;
    return CRect(left, top, left + text.cx, top + text.cy);
}

DWORD CImageButtonLook::GrayPixel(DWORD pixel)
{
    DWORD colour = pixel & 0xFFFFFF;
    if (colour == 0) {
        return pixel;
    }
    // Pixels of a DIB are blue in the low byte.
    int blue = static_cast<int>(colour & 0xFF);
    int green = static_cast<int>((colour >> 8) & 0xFF);
    int red = static_cast<int>((colour >> 16) & 0xFF);
    // In thousandths, exact: the doubles 0.587 and 0.114 make some whole
    // levels come out just below themselves (green 160, blue 220 gives
    // 118.99...), which truncation would turn into the level below.
    DWORD grey = static_cast<DWORD>((299 * red + 587 * green + 114 * blue) / 1000);
    // Pure red 0x80FF0000 gives 76245 / 1000 = 76, hence 0x804C4C4C.
    return (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
}
