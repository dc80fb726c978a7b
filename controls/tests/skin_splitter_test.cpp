// The skinned splitter on a real window: two rows and two columns laid out
// with its sizes, panes with a sunken edge grown by one pixel, and the bars
// painted in the flat and the bitmap styles.
#include "misc_test_host.h"
#include "mfc/gdi.h"
#include "skin_splitter_wnd.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

namespace {

// A 16 x 16 pattern whose every pixel tells its position.
COLORREF PatternPixel(int x, int y, int blue)
{
    return RGB(x * 16, y * 16, blue);
}

HBITMAP MakePattern(int blue)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ::SetPixel(dc, x, y, PatternPixel(x, y, blue));
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

class SkinSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(20, 20, 400, 300));
        ASSERT_TRUE(m_splitter.CreateStatic(&m_host, 2, 2));
        m_splitter.MoveWindow(0, 0, 400, 300);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                HWND pane = ::CreateWindowExA(WS_EX_CLIENTEDGE, "Static", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 0,
                                              0, 10, 10, m_splitter, nullptr, nullptr, nullptr);
                ::SetWindowLongPtrA(pane, GWLP_ID, m_splitter.IdFromRowCol(row, col));
            }
        }
        m_splitter.SetColumnInfo(0, 200, 10);
        m_splitter.SetRowInfo(0, 120, 10);
    }
    void TearDown() override
    {
        if (m_vertical) {
            ::DeleteObject(m_vertical);
        }
        if (m_horizontal) {
            ::DeleteObject(m_horizontal);
        }
    }
    CRect PaneRect(int row, int col)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(m_splitter, m_splitter.IdFromRowCol(row, col)), &r);
        m_splitter.ScreenToClient(&r);
        return r;
    }
    CMiscTestHost m_host;
    CSkinSplitterWnd m_splitter;
    HBITMAP m_vertical = nullptr;
    HBITMAP m_horizontal = nullptr;
};

TEST_F(SkinSplitterTest, LayoutWithThinBarsAndSunkenPanesGrownByOne)
{
    m_splitter.RecalcLayout();
    // Border 1, gap 5: column 0 at 1..201, column 1 from 206; the sunken
    // panes reach one pixel past their cells.
    EXPECT_EQ(PaneRect(0, 0), CRect(0, 0, 202, 122));
    EXPECT_EQ(PaneRect(0, 1), CRect(205, 0, 400, 122));
    EXPECT_EQ(PaneRect(1, 0), CRect(0, 125, 202, 300));
    EXPECT_EQ(PaneRect(1, 1), CRect(205, 125, 400, 300));
    int cur = 0;
    int min = 0;
    m_splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 400 - 2 - 200 - 5);
    // Too narrow for both columns: the second gets nothing.
    m_splitter.MoveWindow(0, 0, 150, 300);
    m_splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 145);
    m_splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 0);
}

TEST_F(SkinSplitterTest, FlatStylePaintsBarsInTheShadowColour)
{
    m_splitter.SetBarStyle(1);
    m_splitter.RecalcLayout();
    m_splitter.Invalidate();
    CTestImage image = MiscCaptureClient(m_splitter);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(image.GetPixel(203, 60), shadow);   // the column bar
    EXPECT_EQ(image.GetPixel(100, 123), shadow);  // the row bar
    // The intersection keeps the system's painting.
    EXPECT_EQ(image.GetPixel(203, 123), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(image.GetPixel(100, 60), 0xFFFFFFu);  // a pane
    YatSaveWindowShot(m_host, "skin_splitter_flat.png");
}

TEST_F(SkinSplitterTest, BitmapStyleTilesFromTheClientOrigin)
{
    m_vertical = MakePattern(0x40);
    m_horizontal = MakePattern(0xC0);
    m_splitter.SetBarStyle(2);
    m_splitter.SetBarBitmaps(m_vertical, m_horizontal);
    m_splitter.RecalcLayout();
    m_splitter.Invalidate();
    CTestImage image = MiscCaptureClient(m_splitter);
    // The column bar (x 202..204 uncovered, y 0..299 less the row bar) shows
    // the vertical pattern at (x mod 16, y mod 16).
    for (int y : {1, 37, 100, 200, 298}) {
        for (int x : {202, 203, 204}) {
            EXPECT_EQ(image.GetPixel(x, y), PatternPixel(x % 16, y % 16, 0x40)) << x << "," << y;
        }
    }
    // The row bar (y 122..124) the horizontal one.
    for (int x : {1, 50, 150, 250, 398}) {
        for (int y : {122, 123, 124}) {
            EXPECT_EQ(image.GetPixel(x, y), PatternPixel(x % 16, y % 16, 0xC0)) << x << "," << y;
        }
    }
    EXPECT_EQ(image.GetPixel(203, 123), ::GetSysColor(COLOR_BTNFACE));
    YatSaveWindowShot(m_host, "skin_splitter_bitmaps.png");
}

TEST_F(SkinSplitterTest, BitmapStyleWithoutBitmapsKeepsTheSystemBars)
{
    m_splitter.SetBarStyle(2);
    m_splitter.RecalcLayout();
    m_splitter.Invalidate();
    CTestImage image = MiscCaptureClient(m_splitter);
    EXPECT_EQ(image.GetPixel(203, 60), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(image.GetPixel(100, 123), ::GetSysColor(COLOR_BTNFACE));
}

}  // namespace
