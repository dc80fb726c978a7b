// The image button on real windows: its state colours and icons drawn in
// each state (normal, hover with its leave notification, focus, pressed,
// check-box mode), the grey second icon, the system colour change, a
// two-line caption, the disabled look, the dialog code and the tooltip.
#include "controls_misc_test_res.h"
#include "image_button.h"
#include "misc_test_host.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kYellow = RGB(255, 255, 0);

// A host that counts the clicks its children report.
class CClickHost : public CMiscTestHost {
public:
    // A control's notification code arrives in the high word of wParam. The message still goes on
    // to the base class, so counting does not alter how the command is handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED) {
            ++clicks;
        }
        return CMiscTestHost::OnCommand(wParam, lParam);
    }
    int clicks = 0;
};

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If this fails, the fatal failure in SetUp keeps the test body from running without a
        // host window. The pointer is then parked in the screen's corner, so that buttons start
        // without a hover.
        ASSERT_TRUE(m_host.CreateHost(300, 200, 200, 100));
        ::SetForegroundWindow(m_host);
        ::SetCursorPos(0, 0);
    }
    void Make(CImageButton& button, DWORD type, const CRect& rect, const char* caption = "")
    {
        // Each button gets its own control ID, counting up from 100. The type is only what is
        // asked for: the button turns it into BS_OWNERDRAW when it is created. A failure here ends
        // this helper but not the test that called it.
        ASSERT_TRUE(button.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, rect, &m_host, 100 + m_next++));
    }
    void Colours(CImageButton& button)
    {
        // The three background entries get different colours, so a single pixel in the corner
        // tells which state was drawn: green for hover or pressed, yellow for focus, white for
        // neither.
        button.SetColor(0, kGreen);
        button.SetColor(2, kWhite);
        button.SetColor(4, kYellow);
    }
    CTestImage Shot(CWnd& button, const char* name = nullptr)
    {
        // Forces a new drawing, so that the image shows the button's present state and not what an
        // earlier step left on the screen.
        button.Invalidate();
        CTestImage image = MiscCaptureClient(button);
        if (name) {
            // The saved picture shows the whole host window, while the returned image holds only
            // the button's client area, in the coordinates the tests check.
            YatSaveWindowShot(m_host, name);
        }
        return image;
    }
    // Puts the pointer on the button and reports a move there.
    void Hover(CImageButton& button)
    {
        CRect r;
        button.GetWindowRect(&r);
        ::SetCursorPos(r.left + 12, r.top + 12);
        // Sent directly, the move is handled before this call returns. The real pointer has to be
        // on the button first: Windows reports a leave at once if tracking is requested while the
        // pointer is elsewhere.
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
    }
    // Outlives the buttons, which are locals of the test bodies, so the children are destroyed
    // before their parent.
    CClickHost m_host;
    int m_next = 0;
};

TEST_F(ImageButtonTest, OwnerDrawnWithStateColoursAndIcons)
{
    CImageButton button;
    Make(button, BS_PUSHBUTTON, CRect(10, 10, 34, 34));
    // The low five bits hold the button type. BS_PUSHBUTTON was asked for, but the window has to
    // be owner-drawn for the class to paint it.
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    ASSERT_EQ(button.SetIconResource(IDI_MISC_RED, IDI_MISC_BLUE), 0);
    Colours(button);
    // Normal: background 2, icon 1 centred (16 x 16 in 24 x 24 at 4, 4).
    CTestImage normal = Shot(button, "image_button_normal.png");
    EXPECT_EQ(normal.GetPixel(0, 0), kWhite);
    // The icon covers columns and rows 4 to 19, so 3 and 20 are the nearest pixels that must still
    // show the background.
    EXPECT_EQ(normal.GetPixel(3, 12), kWhite);
    EXPECT_EQ(normal.GetPixel(4, 4), kBlue);
    EXPECT_EQ(normal.GetPixel(19, 19), kBlue);
    EXPECT_EQ(normal.GetPixel(20, 12), kWhite);

    // The pointer on it: background 0, icon 0, one leave notification asked.
    Hover(button);
    EXPECT_TRUE(button.IsHovering());
    CTestImage hover = Shot(button, "image_button_hover.png");
    EXPECT_EQ(hover.GetPixel(0, 0), kGreen);
    EXPECT_EQ(hover.GetPixel(12, 12), kRed);
    // With TME_QUERY the call requests nothing but fills the structure with the tracking now in
    // force, which names the window and the kind of notification waited for.
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(::TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, button.m_hWnd);
    EXPECT_TRUE(query.dwFlags & TME_LEAVE);
    // A second move asks for nothing new and stays hovering.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(13, 13));
    EXPECT_TRUE(button.IsHovering());

    // The pointer leaves: the system's leave notification ends the hover.
    ::SetCursorPos(0, 0);
    DWORD start = ::GetTickCount();
    // The leave notification is a posted message, so it arrives only while messages are pumped.
    // The unsigned difference of tick counts stays right even if the counter wraps, and the loop
    // gives up after three seconds.
    while (button.IsHovering() && ::GetTickCount() - start < 3000) {
        YatPumpMessages(20);
    }
    EXPECT_FALSE(button.IsHovering());
    CTestImage left = Shot(button);
    EXPECT_EQ(left.GetPixel(0, 0), kWhite);
    EXPECT_EQ(left.GetPixel(12, 12), kBlue);

    // Focused: background 4.
    button.SetFocus();
    CTestImage focused = Shot(button, "image_button_focus.png");
    EXPECT_EQ(focused.GetPixel(0, 0), kYellow);

    // Pressed: background 0, icon 0 moved by (1, 1).
    button.SendMessage(BM_SETSTATE, TRUE);
    CTestImage pressed = Shot(button, "image_button_pressed.png");
    // BM_SETSTATE only changes the highlight and causes no click. It is cleared before the checks,
    // so the next step starts from a released button.
    button.SendMessage(BM_SETSTATE, FALSE);
    // The icon moves from 4..19 to 5..20 in both directions: column 4 is uncovered, column 20 is
    // covered, and 21 is free again.
    EXPECT_EQ(pressed.GetPixel(0, 0), kGreen);
    EXPECT_EQ(pressed.GetPixel(4, 12), kGreen);
    EXPECT_EQ(pressed.GetPixel(5, 5), kRed);
    EXPECT_EQ(pressed.GetPixel(20, 20), kRed);
    EXPECT_EQ(pressed.GetPixel(21, 12), kGreen);
    // The other shift style: (0, 2).
    button.SetPressedShift(1);
    button.SendMessage(BM_SETSTATE, TRUE);
    CTestImage pressed2 = Shot(button);
    button.SendMessage(BM_SETSTATE, FALSE);
    // With a shift of (0, 2) the icon's top left corner is at (4, 6), so column 4 is covered again
    // and row 5 is not.
    EXPECT_EQ(pressed2.GetPixel(4, 6), kRed);
    EXPECT_EQ(pressed2.GetPixel(4, 5), kGreen);
}

TEST_F(ImageButtonTest, LosingTheFocusEndsTheHover)
{
    CImageButton button;
    CImageButton other;
    Make(button, BS_PUSHBUTTON, CRect(10, 10, 34, 34));
    Make(other, BS_PUSHBUTTON, CRect(50, 10, 74, 34));
    ASSERT_EQ(button.SetIconResource(IDI_MISC_RED, 0), 0);
    Colours(button);
    button.SetFocus();
    Hover(button);
    ASSERT_TRUE(button.IsHovering());
    // SetFocus sends the focus messages before it returns, so the hover has to be over without any
    // pumping and although the pointer is still on the button.
    other.SetFocus();
    EXPECT_FALSE(button.IsHovering());
    ::SetCursorPos(0, 0);  // a real move over the button would hover it again
    // Without a second icon, icon 0 shows in every state.
    CTestImage image = Shot(button);
    // Neither hovered nor focused any more, the button is back to background 2.
    EXPECT_EQ(image.GetPixel(0, 0), kWhite);
    EXPECT_EQ(image.GetPixel(12, 12), kRed);
    // Disabling moves the focus on and ends the hover.
    other.SetFocus();
    Hover(other);
    ASSERT_TRUE(other.IsHovering());
    other.EnableWindow(FALSE);
    EXPECT_FALSE(other.IsHovering());
    // Checks only that the disabled button has lost the focus, not which window received it.
    EXPECT_NE(::GetFocus(), other.m_hWnd);
}

TEST_F(ImageButtonTest, CheckBoxModeTogglesOnClickAndLooksPressedUnshifted)
{
    CImageButton button;
    Make(button, BS_AUTOCHECKBOX, CRect(10, 10, 34, 34));
    // The check-box type is gone from the window style, which holds BS_OWNERDRAW as the next line
    // shows, so the mode has to be remembered from the style given at creation.
    EXPECT_TRUE(button.IsCheckBoxMode());
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    ASSERT_EQ(button.SetIconResource(IDI_MISC_RED, IDI_MISC_BLUE), 0);
    Colours(button);
    EXPECT_EQ(button.GetCheck(), 0);
    button.SendMessage(BM_CLICK);
    YatPumpMessages(50);
    EXPECT_EQ(button.GetCheck(), 1);
    EXPECT_EQ(m_host.clicks, 1);  // the parent hears the click too
    // Windows itself reports no check state for an owner-drawn button, so the button has to answer
    // BM_GETCHECK from its own state.
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), 1);
    ::SetFocus(m_host);
    CTestImage checked = Shot(button, "image_button_checked.png");
    EXPECT_EQ(button.GetCheck(), 1) << "after the shot";
    EXPECT_EQ(checked.GetPixel(0, 0), kGreen);
    EXPECT_EQ(checked.GetPixel(4, 4), kRed);  // icon 0, not shifted
    // Column 20 would be red if the icon had been shifted by (1, 1), as it is on a pressed push
    // button.
    EXPECT_EQ(checked.GetPixel(20, 12), kGreen);
    button.SendMessage(BM_CLICK);
    YatPumpMessages(50);
    EXPECT_EQ(button.GetCheck(), 0);
    EXPECT_EQ(m_host.clicks, 2);
    EXPECT_EQ(::GetFocus(), button.m_hWnd);  // a click takes the focus
    CTestImage unchecked = Shot(button);
    // The click left the focus on the button, so an unchecked one shows background 4 and not 2.
    // Its icon is the second again, since it no longer looks pressed.
    EXPECT_EQ(unchecked.GetPixel(0, 0), kYellow);
    EXPECT_EQ(unchecked.GetPixel(12, 12), kBlue);
    // Indeterminate counts as checked.
    button.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    // GetCheck tells only checked from unchecked: BST_INDETERMINATE is 2 but is reported as 1.
    EXPECT_EQ(button.GetCheck(), 1);
    button.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    EXPECT_EQ(button.GetCheck(), 0);

    // Outside check-box mode SetCheck changes nothing and a click does not
    // check.
    CImageButton push;
    Make(push, BS_PUSHBUTTON, CRect(50, 10, 74, 34));
    EXPECT_FALSE(push.IsCheckBoxMode());
    push.SetCheck(1);
    push.SendMessage(BM_CLICK);
    YatPumpMessages(50);
    EXPECT_EQ(push.GetCheck(), 0);
    // The count goes on from the two clicks above. The push button's click reaches the parent
    // although it leaves the check alone.
    EXPECT_EQ(m_host.clicks, 3);
}

TEST_F(ImageButtonTest, GreySecondIconAndSystemColourChange)
{
    CImageButton button;
    Make(button, BS_PUSHBUTTON, CRect(10, 10, 34, 34));
    // The -2 in place of a second icon makes the button use a grey copy of the first one.
    ASSERT_EQ(button.SetIconResource(IDI_MISC_RED, -2), 0);
    Colours(button);
    // White has room for the full shade of -255 in each channel, so nothing is cut and the result
    // is black.
    EXPECT_EQ(button.OffsetColor(2, -255), 0);  // white to black
    CTestImage grey = Shot(button, "image_button_grey.png");
    EXPECT_EQ(grey.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(grey.GetPixel(12, 12), RGB(76, 76, 76));  // 0.299 x 255
    // A change of the system colours brings the defaults back.
    button.SendMessage(WM_SYSCOLORCHANGE);
    // The colours set above are lost here, so a program that uses its own has to set them again
    // after such a change.
    EXPECT_EQ(button.GetColor(0), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(button.GetColor(2), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(button.GetColor(1), ::GetSysColor(COLOR_BTNTEXT));
    CTestImage reset = Shot(button);
    EXPECT_EQ(reset.GetPixel(0, 0), ::GetSysColor(COLOR_BTNFACE));
    // Bad arguments.
    EXPECT_EQ(button.SetColor(6, 0), 3);
    EXPECT_EQ(button.OffsetColor(1, 300), 5);
    EXPECT_EQ(button.SetPressedShift(3), 6);
    // Although it returns an error, this call also drops the icons held so far, as the picture
    // below shows.
    EXPECT_EQ(button.SetIcon(nullptr, nullptr), 1);
    CTestImage none = Shot(button);
    EXPECT_EQ(none.GetPixel(12, 12), ::GetSysColor(COLOR_BTNFACE));  // no icon held
}

// The bounding box of the pixels that differ from background.
CRect InkBox(const CTestImage& image, COLORREF background)
{
    // The box starts inside out, so the first differing pixel sets all four sides. If there is
    // none, the width stays negative, which the caller's check for a width above 0 catches.
    CRect box(image.Width(), image.Height(), -1, -1);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y) != background) {
                // The type is spelled out because the box's sides are LONG and x is int, from
                // which std::min cannot deduce one type.
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom lie one past the last differing pixel, as usual for a CRect, so
                // Width and Height count pixels.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box;
}

TEST_F(ImageButtonTest, TwoLineCaptionIsCentredAsABlock)
{
    CImageButton button;
    // The button is 120 x 60, so a centred block has its middle at (60, 30). The two lines differ
    // in length.
    Make(button, BS_PUSHBUTTON, CRect(10, 10, 130, 70), "上一行\n下");
    button.SetColor(2, kWhite);
    button.SetColor(3, RGB(0, 0, 0));
    CTestImage image = Shot(button, "image_button_caption.png");
    CRect ink = InkBox(image, kWhite);
    ASSERT_GT(ink.Width(), 0);
    HDC dc = ::GetDC(button);
    // Measures with the font the button draws with, or the system font if none is set. The old
    // font is selected again before the DC is released.
    HGDIOBJ old = ::SelectObject(dc, button.GetFontHandle() ? static_cast<HGDIOBJ>(button.GetFontHandle())
                                                            : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(button, dc);
    EXPECT_GT(ink.Height(), tm.tmHeight);  // two lines
    // The box follows the strokes of the glyphs and not their cells, so its middle may lie a
    // little off the block's middle. Hence the tolerances.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 60.0, 2.5);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 3.5);

    // Disabled: the caption in the highlight and shadow colours.
    button.EnableWindow(FALSE);
    CTestImage disabled = Shot(button, "image_button_disabled.png");
    bool shadow = false;
    bool highlight = false;
    for (int y = 0; y < disabled.Height(); ++y) {
        for (int x = 0; x < disabled.Width(); ++x) {
            shadow = shadow || disabled.GetPixel(x, y) == ::GetSysColor(COLOR_BTNSHADOW);
            highlight = highlight || disabled.GetPixel(x, y) == ::GetSysColor(COLOR_BTNHIGHLIGHT);
        }
    }
    EXPECT_TRUE(shadow);
    // Colour 2 was set to white above, and a white highlight cannot be told from it. In that case
    // only the shadow check counts.
    EXPECT_TRUE(highlight || ::GetSysColor(COLOR_BTNHIGHLIGHT) == kWhite);
}

TEST_F(ImageButtonTest, IconBesideACaptionStandsAtTheMargin)
{
    CImageButton button;
    Make(button, BS_PUSHBUTTON, CRect(10, 10, 110, 40), "OK");
    ASSERT_EQ(button.SetIconResource(IDI_MISC_RED, 0), 0);
    button.SetColor(2, kWhite);
    CTestImage image = Shot(button, "image_button_icon_caption.png");
    EXPECT_EQ(image.GetPixel(2, 15), kWhite);
    EXPECT_EQ(image.GetPixel(3, 7), kRed);  // left margin 3, (30 - 16) / 2 = 7
    // The icon covers columns 3 to 18 and rows 7 to 22, so this is its last pixel. Column 19 is
    // where the caption's rectangle begins.
    EXPECT_EQ(image.GetPixel(18, 22), kRed);
    EXPECT_EQ(image.GetPixel(19, 15), kWhite);
}

TEST_F(ImageButtonTest, DialogCodeFollowsTheDefaultButtonFlag)
{
    CImageButton button;
    Make(button, BS_DEFPUSHBUTTON, CRect(10, 10, 34, 34));
    EXPECT_TRUE(button.IsDefaultButton());
    EXPECT_FALSE(button.IsCheckBoxMode());
    // A dialog uses this answer to find its default button. The window style says BS_OWNERDRAW and
    // cannot tell, so the button keeps the flag itself.
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    // A dialog sends this message when the default moves to another button. The type asked for
    // must change only the flag: stored in the window style as it is, it would end the owner
    // drawing.
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button.IsDefaultButton());
    LRESULT code = button.SendMessage(WM_GETDLGCODE);
    EXPECT_TRUE(code & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(code & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(button.IsDefaultButton());
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(ImageButtonTest, TooltipHasOneToolWithTheText)
{
    CImageButton button;
    Make(button, BS_PUSHBUTTON, CRect(10, 10, 34, 34));
    button.SetTooltipText(nullptr);
    // A null text creates no tooltip window. The window comes with the first real text.
    EXPECT_EQ(button.Tooltip().m_hWnd, nullptr);
    button.SetTooltipText("微笑");
    ASSERT_NE(button.Tooltip().m_hWnd, nullptr);
    EXPECT_EQ(button.Tooltip().GetToolCount(), 1);
    button.SetTooltipText("大笑");
    // The second text replaces the first one on the same tool. Adding a tool for each call would
    // make the count 2.
    EXPECT_EQ(button.Tooltip().GetToolCount(), 1);
    EXPECT_EQ(MiscToolText(button.Tooltip(), button, 1), "大笑");
}

}  // namespace
