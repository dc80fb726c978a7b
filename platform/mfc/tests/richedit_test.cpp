// The rich-text control under Wine: a line with a colour run appended the
// way the chat does it, each run's format read back; the selection's text in
// GBK; limits, event mask, read-only, lines and scrolling, the OLE interface.
// A picture of the control is kept in the screenshot folder.
#include "mfc/richedit.h"
#include "mfc/types.h"

#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs a real rich edit control in a small popup window that is built anew for each test. Text
// goes in through Append, and tests then select ranges and read back the text or format. Ranges
// count characters, not bytes, so a double-byte character takes one position. After each test the
// fixture repaints, saves a picture named after the test and destroys the windows.
const COLORREF kRed = RGB(255, 0, 0);

class RichEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the control is created, since its window class has to be registered by
        // then. A failed assertion in here skips the test body.
        ASSERT_TRUE(AfxInitRichEdit());
        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(m_parent.CreateEx(0, cls, "richedit", WS_POPUP | WS_VISIBLE, 20, 20, 320, 120, nullptr, nullptr));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                                  CRect(0, 0, 320, 120), &m_parent, 1005));
    }
    void TearDown() override
    {
        // Painting and pumping come before the picture, and the picture before the windows are
        // destroyed.
        m_edit.UpdateWindow();
        YatPumpMessages(100);
        YatSaveWindowShot(m_parent, std::string("mfc_richedit_") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        m_edit.DestroyWindow();
        m_parent.DestroyWindow();
    }

    // Appends text at the end in the given format (null: as it comes).
    void Append(const char* text, CHARFORMATA* format)
    {
        // Puts the caret at the end with nothing selected, so ReplaceSel inserts instead of
        // overwriting. GetSel then tells where the new text will begin.
        m_edit.SetSel(-1, -1);
        long start = 0;
        long end = 0;
        m_edit.GetSel(start, end);
        m_edit.ReplaceSel(text);
        if (format) {
            // Selects from the old end to the new one, so the format touches the appended text and
            // nothing before it.
            m_edit.SetSel(start, -1);
            EXPECT_TRUE(m_edit.SetSelectionCharFormat(*format));
        }
        // Keeps the selection highlight from changing the colours in the pictures.
        m_edit.HideSelection(TRUE, FALSE);
    }

    CWnd m_parent;
    CRichEditCtrl m_edit;
};

TEST_F(RichEdit, AppendedColourRunKeepsItsFormatAndTheRunsAroundItKeepTheirs)
{
    CHARFORMATA base = {};
    // Read before anything is appended, as the reference for the unformatted first run.
    m_edit.GetDefaultCharFormat(base);
    Append("plain ", nullptr);
    CHARFORMATA red = {};
    // The mask names the fields that count; without CFM_BOLD, for one, the bold effect below would
    // be ignored. The height is in twips, so 400 is 20 points.
    red.dwMask = CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_BOLD | CFM_CHARSET;
    red.crTextColor = kRed;
    red.yHeight = 400;
    red.dwEffects = CFE_BOLD;
    red.bCharSet = GB2312_CHARSET;
    strcpy(red.szFaceName, "宋体");
    Append("红色run", &red);
    Append(" tail", nullptr);

    // The ranges follow from the lengths: "plain " fills 0 to 6, two Chinese and three Latin
    // characters reach 11, and " tail" reaches 16.
    struct Run {
        long start, end;
        COLORREF color;
        LONG height;
        bool bold;
    } runs[] = {
        {0, 6, base.crTextColor, base.yHeight, (base.dwEffects & CFE_BOLD) != 0},
        {6, 11, kRed, 400, true},
        {11, 16, kRed, 400, true},  // text typed after a run takes its format
    };
    for (const Run& run : runs) {
        m_edit.SetSel(run.start, run.end);
        CHARFORMATA got = {};
        // The returned mask has a bit set only for attributes that are the same over the whole
        // selection.
        DWORD mask = m_edit.GetSelectionCharFormat(got);
        SCOPED_TRACE(run.start);
        EXPECT_TRUE(mask & CFM_COLOR);
        EXPECT_TRUE(mask & CFM_SIZE);
        EXPECT_EQ(got.crTextColor, run.color);
        EXPECT_EQ(got.yHeight, run.height);
        EXPECT_EQ((got.dwEffects & CFE_BOLD) != 0, run.bold);
        if (run.color == kRed) {
            EXPECT_STREQ(got.szFaceName, "宋体");
        }
    }
    // Over a mixed selection the colour is not the same throughout.
    m_edit.SetSel(3, 8);
    CHARFORMATA mixed = {};
    EXPECT_FALSE(m_edit.GetSelectionCharFormat(mixed) & CFM_COLOR);

    m_edit.SetSel(0, -1);
    EXPECT_EQ(m_edit.GetSelText(), CString("plain 红色run tail"));

    m_edit.SetSel(-1, -1);
    m_edit.UpdateWindow();
    YatPumpMessages(200);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(m_edit, shot));
    int redPixels = 0;
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            // Only exact red counts, so blended edge pixels are left out; the threshold below asks
            // just for visible red text.
            redPixels += shot.GetPixel(x, y) == kRed;
        }
    }
    EXPECT_GT(redPixels, 20);
    YatSaveWindowShot(m_parent, "mfc_richedit_colour_run.png");
}

TEST_F(RichEdit, SelectedTextIsReadWholeInGbk)
{
    Append("你好abc\r第二行", nullptr);
    // The line break takes one position, 5, so the second line starts at 6. The range 4 to 4 is
    // empty and must give an empty string.
    struct Case {
        long start, end;
        const char* text;
    } cases[] = {
        {0, 2, "你好"}, {1, 3, "好a"}, {2, 5, "abc"}, {6, 9, "第二行"}, {4, 4, ""},
    };
    for (const Case& c : cases) {
        m_edit.SetSel(c.start, c.end);
        EXPECT_EQ(m_edit.GetSelText(), CString(c.text)) << c.start << "-" << c.end;
    }
    // A whole line of double-byte text: twice as many bytes as positions.
    std::string wide;
    // 300 characters are 600 bytes in GBK, so a buffer sized by the selection's length would cut
    // the text in half.
    for (int i = 0; i < 300; ++i) {
        wide += "字";
    }
    m_edit.SetSel(0, -1);
    m_edit.Clear();
    EXPECT_EQ(m_edit.GetWindowTextLength(), 0);
    Append(wide.c_str(), nullptr);
    m_edit.SetSel(0, -1);
    EXPECT_EQ(m_edit.GetSelText(), CString(wide.c_str()));
}

TEST_F(RichEdit, LimitsMaskReadOnlyLinesAndOleInterface)
{
    m_edit.LimitText(1 << 24);
    // This limit does not fit in 16 bits; cut to a word it would read back as 0.
    EXPECT_EQ(m_edit.GetLimitText(), 1 << 24);

    m_edit.SetEventMask(ENM_LINK | ENM_CHANGE);
    EXPECT_EQ(m_edit.GetEventMask(), static_cast<DWORD>(ENM_LINK | ENM_CHANGE));

    EXPECT_TRUE(m_edit.SetReadOnly(TRUE));
    EXPECT_TRUE(m_edit.GetStyle() & ES_READONLY);
    EXPECT_TRUE(m_edit.SetReadOnly(FALSE));
    EXPECT_FALSE(m_edit.GetStyle() & ES_READONLY);

    std::string lines;
    for (int i = 0; i < 30; ++i) {
        lines += "line " + std::to_string(i) + "\r";
    }
    Append(lines.c_str(), nullptr);
    // 30 line breaks leave an empty line after the last one, which makes 31.
    EXPECT_EQ(m_edit.GetLineCount(), 31);
    // Scrolling is relative, so the view is first brought to the top; five lines down from 0 then
    // gives 5.
    m_edit.SetSel(0, 0);
    m_edit.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(m_edit.SendMessage(EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_TRUE(m_edit.LineScroll(5));
    EXPECT_EQ(m_edit.SendMessage(EM_GETFIRSTVISIBLELINE), 5);

    IRichEditOle* ole = m_edit.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->GetObjectCount(), 0);
    // Gives back the reference obtained from the control while the control still exists.
    ole->Release();
}

}  // namespace
