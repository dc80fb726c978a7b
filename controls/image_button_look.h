// The image button's state that needs no window: its six state colours,
// the pressed shift, the style bits it reads and writes, which icon and
// colours each state shows, where the icon and the caption go, and the grey
// copy of an icon's pixels. Portable; CImageButton paints with it.
#pragma once

#include "ctl_colour.h"
#include "mfc/types.h"

class CImageButtonLook {
public:
    // State colour indexes.
    enum {
        colourBkHover = 0,  // background while hovering or pressed
        colourFgHover = 1,
        colourBkNormal = 2,
        colourFgNormal = 3,
        colourBkFocus = 4,
        colourFgFocus = 5,
        colourCount = 6,
    };
    // Results of the setters.
    enum { ok = 0, invalidIcon = 1, invalidIndex = 3, invalidShade = 5, invalidPressedStyle = 6 };
    static constexpr DWORD kTypeMask = 0x1F;
    static constexpr DWORD kCheckBoxBit = 0x2;
    static constexpr DWORD kOwnerDraw = 0xB;  // BS_OWNERDRAW
    static constexpr DWORD kDefPushButton = 0x1;

    // face and text: the system's button face and button text colours.
    CImageButtonLook(COLORREF face, COLORREF text) { SetDefaultColors(face, text); }

    void SetDefaultColors(COLORREF face, COLORREF text);
    int SetColor(int index, COLORREF colour);
    // Moves every channel of one colour by the same amount, cut so that no
    // channel leaves 0..255.
    int OffsetColor(int index, int shade);
    COLORREF GetColor(int index) const { return m_colours[index]; }
    // Style 0 shifts a pressed image and caption by (1, 1), style 1 by (0, 2).
    int SetPressedShift(int style);
    CPoint PressedShift() const { return m_shift; }
    CPoint ImageMargin() const { return m_margin; }

    // The style the button had before it became owner-drawn.
    struct StyleInfo {
        int type = 0;  // the low five bits; a default push button counts as 0
        bool checkBox = false;
        bool defaultButton = false;
        DWORD ownerDrawStyle = 0;  // the style with the owner-draw type
    };
    static StyleInfo ReadStyle(DWORD style);
    // BM_SETSTYLE: the style passed on, so that the button stays owner-drawn.
    static DWORD KeepOwnerDraw(DWORD style) { return (style & ~DWORD{0x14}) | kOwnerDraw; }

    static bool IsPressed(bool checkBox, bool selected, bool checked)
    {
        return checkBox ? selected || checked : selected;
    }
    static int BackgroundIndex(bool hovering, bool pressed, bool focused)
    {
        return hovering || pressed ? colourBkHover : focused ? colourBkFocus : colourBkNormal;
    }
    // The caption's text and background colour indexes.
    static int TextIndex(bool hovering, bool pressed) { return hovering || pressed ? colourFgHover : colourFgNormal; }
    static int TextBackgroundIndex(bool hovering, bool pressed)
    {
        return hovering || pressed ? colourBkHover : colourBkNormal;
    }
    // Icon 0 while pressed (and, outside check-box mode, while hovering);
    // otherwise icon 1 when there is one.
    static int IconIndex(bool checkBox, bool pressed, bool hovering, bool hasSecondIcon);

    // The icon's top-left corner in item; with a caption the icon stands at
    // the left margin and caption loses that room on its left.
    CPoint ImagePosition(const CRect& item, int iconWidth, int iconHeight, bool hasCaption, bool shifted,
                         CRect* caption) const;
    // A caption block of size text centred in caption (shifted when
    // pressed outside check-box mode).
    CRect CaptionBlock(const CRect& caption, const CSize& text, bool shifted) const;

    // A pixel of the grey copy of an icon: pure black stays black, other
    // pixels get the grey level 0.299 R + 0.587 G + 0.114 B, truncated.
    // Bits above the colour (alpha) are kept.
    static DWORD GrayPixel(DWORD pixel);

private:
    COLORREF m_colours[colourCount] = {};
    CPoint m_margin{3, 3};
    CPoint m_shift{1, 1};
};
