// The gradient painter on DIB sections: the pop-up's three stops, one flat
// colour, the directions and parts, a zero length.
#include "gradient_painter.h"
#include "mfc/gdi.h"
#include "yat_testimage.h"

#include <gtest/gtest.h>

namespace {

// A width x height 32-bit DIB section selected into a memory DC.
class CDibTarget {
public:
    CDibTarget(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height makes the DIB top-down, so its rows lie in memory in the same order
        // as the y coordinates the tests use.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // A new memory DC holds a 1 x 1 monochrome bitmap, so the DIB section has to be selected
        // before anything is painted.
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        // The bitmap that came with the DC is kept, since the destructor has to put it back.
        m_old = ::SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, width, height};
        m_dc.FillSolidRect(&all, 0x00FF00FF);  // magenta: not painted
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first. m_dc is a member and is destroyed after this body, so it is still valid here.
    ~CDibTarget()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
    }
    COLORREF Pixel(int x, int y) { return ::GetPixel(m_dc, x, y); }
    CTestImage Image()
    {
        // Reading through GetPixel gives COLORREF values (0x00BBGGRR) whatever the byte order of
        // the DIB's own memory.
        CTestImage image;
        image.Create(m_width, m_height);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                image.SetPixel(x, y, Pixel(x, y));
            }
        }
        return image;
    }
    CDC m_dc;

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    // Points into the DIB section's memory, which belongs to m_bitmap and goes with it.
    void* m_bits = nullptr;
};

const COLORREF kTeal = 0x808000;

TEST(GradientPainter, NoticeStopsTopToBottom)
{
    CDibTarget target(40, 100);
    CGradientPainter painter;
    painter.SetDirection(CGradientBands::topToBottom);
    painter.SetColors({kTeal, kTeal, 0xFFFFFF});
    painter.Draw(&target.m_dc, CRect(0, 0, 40, 100));
    for (int y = 0; y < 50; ++y) {
        ASSERT_EQ(target.Pixel(0, y), kTeal) << y;
        ASSERT_EQ(target.Pixel(39, y), kTeal) << y;
    }
    // One row per step in the lower half: row 50 + u has step u's colour.
    for (int u = 0; u < 50; ++u) {
        // The steps divide the way from the first stop without reaching the second. At u = 49 the
        // red is 49 * 255 / 50 = 249 and the other channels are 128 + 49 * 127 / 50 = 252, so the
        // last row is not quite white.
        COLORREF expected = CtlRgb(u * 255 / 50, 0x80 + u * 127 / 50, 0x80 + u * 127 / 50);
        ASSERT_EQ(target.Pixel(20, 50 + u), expected) << u;
    }
    target.Image().WritePng(YatScreenshotPath("gradient_notice.png"));
}

TEST(GradientPainter, EqualStopsAreOneFlatColour)
{
    CDibTarget target(60, 30);
    CGradientPainter painter;
    painter.SetDirection(CGradientBands::topToBottom);
    // Three equal stops still make two segments. Checking every pixel would show a seam where they
    // meet, at row 15.
    painter.SetColors({kTeal, kTeal, kTeal});
    painter.Draw(&target.m_dc, CRect(0, 0, 60, 30));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(target.Pixel(x, y), kTeal) << x << "," << y;
        }
    }
}

TEST(GradientPainter, DirectionsAndParts)
{
    struct {
        int direction;
        POINT first;  // where the first stop shows
        // The rectangle covers columns 10 to 109 and rows 0 to 9, so the far ends are 109 and 9.
        // The last step lies short of the end stop, which is why the loop asks only that it is no
        // longer black.
        POINT last;   // where the last step shows
    } const cases[] = {
        {CGradientBands::leftToRight, {10, 5}, {109, 5}},
        {CGradientBands::rightToLeft, {109, 5}, {10, 5}},
        {CGradientBands::topToBottom, {50, 0}, {50, 9}},
        {CGradientBands::bottomToTop, {50, 9}, {50, 0}},
    };
    for (const auto& c : cases) {
        CDibTarget target(120, 10);
        CGradientPainter painter;
        painter.SetDirection(c.direction);
        painter.SetColors({0x000000, 0x0000FF});  // black to red
        painter.Draw(&target.m_dc, CRect(10, 0, 110, 10));
        EXPECT_EQ(target.Pixel(c.first.x, c.first.y), 0x000000u) << c.direction;
        EXPECT_NE(target.Pixel(c.last.x, c.last.y), 0x000000u) << c.direction;
        EXPECT_EQ(target.Pixel(5, 5), 0x00FF00FFu) << c.direction << ": outside the rectangle";
        EXPECT_EQ(target.Pixel(115, 5), 0x00FF00FFu) << c.direction << ": outside the rectangle";
    }
    // Only [from, to) is painted.
    CDibTarget target(100, 4);
    CGradientPainter painter;
    // No direction is set here: the default runs from left to right, so 20 and 30 are columns. The
    // pixels on both sides of each end show that 20 is painted and 30 is not.
    painter.SetColors({kTeal, kTeal});
    painter.Draw(&target.m_dc, CRect(0, 0, 100, 4), 20, 30);
    EXPECT_EQ(target.Pixel(19, 1), 0x00FF00FFu);
    EXPECT_EQ(target.Pixel(20, 1), kTeal);
    EXPECT_EQ(target.Pixel(29, 1), kTeal);
    EXPECT_EQ(target.Pixel(30, 1), 0x00FF00FFu);
}

TEST(GradientPainter, ZeroLengthPaintsNothing)
{
    CDibTarget target(20, 20);
    CGradientPainter painter;
    painter.SetDirection(CGradientBands::topToBottom);
    painter.SetColors({kTeal, 0xFFFFFF});
    // Top and bottom are both 10, so the gradient has no length along its direction although it is
    // 20 wide. Row 10 must keep the magenta too.
    painter.Draw(&target.m_dc, CRect(0, 10, 20, 10));
    for (int y = 0; y < 20; ++y) {
        ASSERT_EQ(target.Pixel(5, y), 0x00FF00FFu) << y;
    }
}

}  // namespace
