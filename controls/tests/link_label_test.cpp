// Link labels bound to a dialog's static controls: their style, font and
// tooltip, the link colour, hover with the mouse capture until the pointer
// leaves the client area, and the cursor.
#include "controls_misc_test_res.h"
#include "link_label.h"
#include "misc_test_host.h"
#include "mfc/dialog.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

namespace {

// Whether image holds a pixel of colour.
bool HasColour(const CTestImage& image, COLORREF colour)
{
    // The match is exact, so text pixels blended with the background by smoothing do not count;
    // one pure pixel of the colour is enough.
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// Each test gets a dialog created from its template and a label bound to a control that already
// exists in it, so every check runs on the state left by the binding.
class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(IDD_MISC_LINKS, nullptr));
        // SWP_NOSIZE makes the two zero sizes ignored, and SWP_NOZORDER does the same for the null
        // insert-after window.
        m_dialog.SetWindowPos(nullptr, 100, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // The control exists only once the dialog is created, so the binding has to come second.
        ASSERT_TRUE(m_link.SubclassDlgItem(IDC_MISC_LINK, &m_dialog));
        ::SetCursorPos(0, 0);
    }
    void TearDown() override
    {
        // The label is a child of the dialog, so it goes first, while its parent window still
        // exists.
        m_link.DestroyWindow();
        m_dialog.DestroyWindow();
    }
    CTestImage Shot(const char* name = nullptr)
    {
        // Without this, a capture could show the pixels painted before the last state change.
        m_link.Invalidate();
        CTestImage image = MiscCaptureClient(m_link);
        // The saved file shows the whole dialog, while the returned image holds just the label's
        // client area.
        if (name) {
            YatSaveWindowShot(m_dialog, name);
        }
        return image;
    }
    CDialog m_dialog;
    CLinkLabel m_link;
};

TEST_F(LinkLabelTest, BindingAddsNotifyCopiesTheFontAndMakesTheTooltip)
{
    // A static control without SS_NOTIFY answers hit tests as transparent, so neither hovering nor
    // the cursor would work.
    EXPECT_TRUE(m_link.GetStyle() & SS_NOTIFY);
    EXPECT_STREQ(m_link.GetLinkText().GetString(), "查看详细资料");
    LOGFONTA dialogFont{};
    LOGFONTA linkFont{};
    ASSERT_TRUE(::GetObjectA(m_dialog.GetFontHandle(), sizeof(dialogFont), &dialogFont));
    ASSERT_TRUE(::GetObjectA(m_link.GetFontHandle(), sizeof(linkFont), &linkFont));
    EXPECT_NE(m_link.GetFontHandle(), m_dialog.GetFontHandle());  // its own copy
    EXPECT_EQ(linkFont.lfHeight, dialogFont.lfHeight);
    EXPECT_STREQ(linkFont.lfFaceName, dialogFont.lfFaceName);
    EXPECT_EQ(linkFont.lfUnderline, 0);
    ASSERT_NE(m_link.Tooltip().m_hWnd, nullptr);
    EXPECT_EQ(m_link.Tooltip().GetToolCount(), 1);
    EXPECT_EQ(MiscToolText(m_link.Tooltip(), m_link, 1), "查看详细资料");
}

TEST_F(LinkLabelTest, HoverColourUntilThePointerLeavesTheClientArea)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    CTestImage plain = Shot("link_label.png");
    // A COLORREF is laid out as 0x00BBGGRR, so 0xEE0000 is a blue: red 0, green 0, blue 238.
    EXPECT_TRUE(HasColour(plain, 0xEE0000));
    EXPECT_FALSE(HasColour(plain, highlight));

    // SendMessage calls the window procedure directly, so the state can be checked on the next
    // line without pumping messages.
    m_link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(m_link.IsHovering());
    EXPECT_EQ(::GetCapture(), m_link.m_hWnd);
    CTestImage hover = Shot("link_label_hover.png");
    EXPECT_TRUE(HasColour(hover, highlight));
    EXPECT_FALSE(HasColour(hover, 0xEE0000));

    // Still inside: nothing changes.
    m_link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 3));
    EXPECT_TRUE(m_link.IsHovering());
    EXPECT_EQ(::GetCapture(), m_link.m_hWnd);
    // Outside (seen through the capture): back to the link colour.
    m_link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-40, 90));
    // The coordinates travel as 16-bit words: -40 is sent as 0xFFD8 and has to be read back as a
    // signed value.
    EXPECT_FALSE(m_link.IsHovering());
    EXPECT_NE(::GetCapture(), m_link.m_hWnd);
    EXPECT_TRUE(HasColour(Shot(), 0xEE0000));

    // Colours set later; hover -1 keeps the highlight colour.
    m_link.SetColors(RGB(0, 128, 0), RGB(128, 0, 0));
    EXPECT_EQ(m_link.Look().Hover(), highlight);
    EXPECT_TRUE(HasColour(Shot(), RGB(0, 128, 0)));
}

TEST_F(LinkLabelTest, CursorSetOrLeftAlone)
{
    HCURSOR cross = ::LoadCursor(nullptr, IDC_CROSS);
    m_link.SetLinkCursor(cross);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // A non-zero answer to WM_SETCURSOR says the cursor has been chosen and stops further
    // processing.
    EXPECT_TRUE(
        m_link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), cross);
    // No cursor: the label leaves the current one.
    m_link.SetLinkCursor(nullptr);
    // A cursor different from both the arrow and the cross shows that neither earlier one is put
    // back.
    HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    ::SetCursor(wait);
    EXPECT_FALSE(
        m_link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), wait);
}

}  // namespace
