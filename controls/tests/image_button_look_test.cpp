// The image button's colours, styles, state choices and layout.
#include "image_button_look.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kFace = CtlRgb(0xD4, 0xD0, 0xC8);
const COLORREF kText = CtlRgb(0, 0, 0);

TEST(ImageButtonLook, DefaultColoursAlternateFaceAndText)
{
    CImageButtonLook look(kFace, kText);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(look.GetColor(i), i % 2 ? kText : kFace) << i;
    }
    // Two entries are disturbed in different ways, one set and one shaded, to show that
    // SetDefaultColors overwrites both.
    look.SetColor(2, 0x123456);
    look.OffsetColor(0, -20);
    look.SetDefaultColors(kFace, kText);
    EXPECT_EQ(look.GetColor(2), kFace);
    EXPECT_EQ(look.GetColor(0), kFace);
}

TEST(ImageButtonLook, OffsetColourIsCutSoNoChannelLeavesTheRange)
{
    // One shade is added to all three channels. If a channel has less room than that, the shade is
    // cut for all of them, which keeps the differences between the channels. For (250, 100, 100)
    // and 30 the red has room for 5, so each channel gains 5. For (10, 200, 30) and -50 the red
    // can lose only 10, giving (0, 190, 20).
    struct {
        COLORREF colour;
        int shade;
        // The code that OffsetColor returns: 0 when the shade is taken, 5 when it lies outside
        // -255 to 255 and the colour stays as it was.
        int result;
        COLORREF expected;
    } const cases[] = {
        {CtlRgb(250, 100, 100), 30, 0, CtlRgb(255, 105, 105)}, {CtlRgb(255, 255, 255), -255, 0, CtlRgb(0, 0, 0)},
        {CtlRgb(10, 200, 30), -50, 0, CtlRgb(0, 190, 20)},     {CtlRgb(10, 200, 30), 40, 0, CtlRgb(50, 240, 70)},
        {CtlRgb(10, 200, 30), 0, 0, CtlRgb(10, 200, 30)},      {CtlRgb(10, 200, 30), 255, 0, CtlRgb(65, 255, 85)},
        {CtlRgb(10, 200, 30), 256, 5, CtlRgb(10, 200, 30)},    {CtlRgb(10, 200, 30), -256, 5, CtlRgb(10, 200, 30)},
    };
    for (const auto& c : cases) {
        // A new look for each case, so that shades do not add up from one to the next.
        CImageButtonLook look(kFace, kText);
        look.SetColor(2, c.colour);
        EXPECT_EQ(look.OffsetColor(2, c.shade), c.result) << c.shade;
        EXPECT_EQ(look.GetColor(2), c.expected) << c.shade;
    }
}

TEST(ImageButtonLook, BadIndexesAndStylesChangeNothing)
{
    CImageButtonLook look(kFace, kText);
    // Valid indexes run from 0 to 5. The values just outside, 6 and -1, are refused, and 5 is
    // taken below.
    EXPECT_EQ(look.SetColor(6, 0x111111), CImageButtonLook::invalidIndex);
    EXPECT_EQ(look.SetColor(-1, 0x111111), CImageButtonLook::invalidIndex);
    EXPECT_EQ(look.OffsetColor(6, 10), CImageButtonLook::invalidIndex);
    EXPECT_EQ(look.SetColor(5, 0x111111), CImageButtonLook::ok);
    EXPECT_EQ(look.GetColor(5), 0x111111u);
    // Only the shift styles 0 and 1 are accepted. A refused style leaves the shift in force, here
    // the (1, 1) a new look starts with.
    EXPECT_EQ(look.SetPressedShift(2), CImageButtonLook::invalidPressedStyle);
    EXPECT_EQ(look.PressedShift(), CPoint(1, 1));
    EXPECT_EQ(look.SetPressedShift(1), CImageButtonLook::ok);
    EXPECT_EQ(look.PressedShift(), CPoint(0, 2));
    EXPECT_EQ(look.SetPressedShift(0), CImageButtonLook::ok);
    EXPECT_EQ(look.PressedShift(), CPoint(1, 1));
}

TEST(ImageButtonLook, StyleBits)
{
    // The type is the low bits of the style, and the check-box flag follows bit 0x2 of it: set in
    // 2, 3, 6 and 11, clear in 0, 1 and 9. The default flag is set for type 1 but not for other
    // odd types. Since 11 is the owner-draw type itself, a style read again after the change
    // reports a check box even if the button began as a push button, so the type has to be read
    // before it is replaced.
    struct {
        DWORD style;
        int type;
        bool checkBox;
        bool defaultButton;
        DWORD ownerDraw;
    } const cases[] = {
        {0x50010000, 0, false, false, 0x5001000B},  // BS_PUSHBUTTON, visible child
        {0x50010001, 0, false, true, 0x5001000B},   // BS_DEFPUSHBUTTON
        {0x50010002, 2, true, false, 0x5001000B},   // BS_CHECKBOX
        {0x50010003, 3, true, false, 0x5001000B},   // BS_AUTOCHECKBOX
        {0x50010006, 6, true, false, 0x5001000B},   // BS_3STATE
        {0x50010009, 9, false, false, 0x5001000B},  // BS_AUTORADIOBUTTON
        {0x5001000B, 11, true, false, 0x5001000B},  // already owner-drawn: bit 0x2 is set
    };
    for (const auto& c : cases) {
        CImageButtonLook::StyleInfo info = CImageButtonLook::ReadStyle(c.style);
        EXPECT_EQ(info.type, c.type) << std::hex << c.style;
        EXPECT_EQ(info.checkBox, c.checkBox) << std::hex << c.style;
        EXPECT_EQ(info.defaultButton, c.defaultButton) << std::hex << c.style;
        EXPECT_EQ(info.ownerDrawStyle, c.ownerDraw) << std::hex << c.style;
    }
    // BM_SETSTYLE keeps the button owner-drawn whatever type is asked for.
    for (DWORD type = 0; type < 0x20; ++type) {
        // The whole five-bit type field is replaced, not just added to: type 0x10 also ends as
        // 0xB, with bit 0x10 cleared.
        EXPECT_EQ(CImageButtonLook::KeepOwnerDraw(0x50010000 | type) & 0x1F, 0xBu) << type;
    }
    // Bits above the type field survive. The 0x2000 here is BS_MULTILINE, while type 1 becomes
    // 0xB.
    EXPECT_EQ(CImageButtonLook::KeepOwnerDraw(0x50012001), 0x5001200Bu);
}

TEST(ImageButtonLook, StateChoices)
{
    using L = CImageButtonLook;
    // Pressed: a checked check box looks pressed.
    EXPECT_TRUE(L::IsPressed(true, false, true));
    // The second flag is enough by itself, with or without a check box. The third counts only
    // together with the first, as the next line shows.
    EXPECT_TRUE(L::IsPressed(true, true, false));
    EXPECT_FALSE(L::IsPressed(false, false, true));
    EXPECT_TRUE(L::IsPressed(false, true, false));
    // Background: hover or pressed 0, else focused 4, else 2.
    EXPECT_EQ(L::BackgroundIndex(true, false, true), 0);
    // Index 0 wins over focus: the call above passes the focus flag as well and still gets 0, not
    // 4.
    EXPECT_EQ(L::BackgroundIndex(false, true, false), 0);
    EXPECT_EQ(L::BackgroundIndex(false, false, true), 4);
    EXPECT_EQ(L::BackgroundIndex(false, false, false), 2);
    // These two functions take two flags where BackgroundIndex takes three, so there is no focus
    // case: the text index is 1 or 3 and the text background 0 or 2.
    EXPECT_EQ(L::TextIndex(true, false), 1);
    EXPECT_EQ(L::TextIndex(false, false), 3);
    EXPECT_EQ(L::TextBackgroundIndex(false, true), 0);
    EXPECT_EQ(L::TextBackgroundIndex(false, false), 2);
    // Icons: {checkBox, pressed, hovering, second} -> index.
    struct {
        // Without a second icon the index is 0 in every row. With one, a plain button shows icon 0
        // when pressed or hovered and icon 1 otherwise. A check box ignores hovering and shows
        // icon 0 only when pressed.
        bool checkBox, pressed, hovering, second;
        int icon;
    } const icons[] = {
        {false, false, false, true, 1}, {false, false, true, true, 0}, {false, true, false, true, 0},
        {true, false, true, true, 1},   {true, true, false, true, 0},  {false, false, false, false, 0},
        {true, false, false, false, 0},
    };
    for (const auto& c : icons) {
        EXPECT_EQ(L::IconIndex(c.checkBox, c.pressed, c.hovering, c.second), c.icon)
            << c.checkBox << c.pressed << c.hovering << c.second;
    }
}

TEST(ImageButtonLook, IconAndCaptionPlacement)
{
    CImageButtonLook look(kFace, kText);
    const CRect item(0, 0, 24, 24);
    // A 16 x 16 icon without a caption is centred.
    CRect caption = item;
    // (24 - 16) / 2 = 4 both ways. The caption rectangle is passed in but stays whole, because the
    // flag says there is no caption. The calls below that pass no rectangle rely on the same flag.
    EXPECT_EQ(look.ImagePosition(item, 16, 16, false, false, &caption), CPoint(4, 4));
    EXPECT_EQ(caption, item);
    // Odd room: the halves are divided towards zero.
    EXPECT_EQ(look.ImagePosition(item, 17, 15, false, false, nullptr), CPoint(3, 4));
    // Pressed outside check-box mode: shifted.
    EXPECT_EQ(look.ImagePosition(item, 16, 16, false, true, nullptr), CPoint(5, 5));
    // With a caption: at the left margin, the caption starts after it.
    const CRect wide(0, 0, 100, 30);
    // ImagePosition rewrites this rectangle when there is a caption, so it has to start as the
    // full button.
    caption = wide;
    // The icon stands at the left margin of 3 and at (30 - 16) / 2 = 7 from the top. The caption
    // then starts at 3 + 16 = 19, with no gap added.
    EXPECT_EQ(look.ImagePosition(wide, 16, 16, true, false, &caption), CPoint(3, 7));
    EXPECT_EQ(caption, CRect(19, 0, 100, 30));
    // An icon taller than the button: negative offset, divided towards zero.
    EXPECT_EQ(look.ImagePosition(CRect(0, 0, 10, 10), 16, 15, false, false, nullptr), CPoint(-3, -2));
    // A two-line block centred in the caption rectangle.
    EXPECT_EQ(look.CaptionBlock(CRect(19, 0, 100, 30), CSize(40, 26), false), CRect(39, 2, 79, 28));
    // Unpressed, the left edge is 19 + (81 - 40) / 2 = 39 and the top (30 - 26) / 2 = 2. Pressed,
    // the whole block moves by (1, 1) and keeps its size.
    EXPECT_EQ(look.CaptionBlock(CRect(19, 0, 100, 30), CSize(40, 26), true), CRect(40, 3, 80, 29));
}

TEST(ImageButtonLook, GreyPixels)
{
    // The grey level is 0.299 red + 0.587 green + 0.114 blue, cut and not rounded: pure green
    // gives 149.685 and must end as 149. The last case adds up to exactly 119, so a sum that came
    // out a hair below would be cut to 118. The alpha byte passes through unchanged.
    struct {
        DWORD pixel;  // 0xAARRGGBB as a DIB holds it
        DWORD grey;
    } const cases[] = {
        {0x00000000, 0x00000000}, {0xFF000000, 0xFF000000},  // black stays black, alpha kept
        {0x00FFFFFF, 0x00FFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF},  // white stays white
        {0x00FF0000, 0x004C4C4C},                            // red: 76
        {0x0000FF00, 0x00959595},                            // green: 149
        {0x000000FF, 0x001D1D1D},                            // blue: 29
        {0x80102030, 0x801D1D1D},                            // 0.299*16 + 0.587*32 + 0.114*48 = 29.05
        {0x00000001, 0x00000000},                            // not black, grey level 0
        {0x0000A0DC, 0x00777777},                            // 0.587*160 + 0.114*220 is 119 exactly
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CImageButtonLook::GrayPixel(c.pixel), c.grey) << std::hex << c.pixel;
    }
}

}  // namespace
