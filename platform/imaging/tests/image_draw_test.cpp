// CYatImage drawing into DIB sections and a screen-compatible bitmap under
// Wine: alpha over a known background, stretched with smoothing, mirrored;
// empty images draw nothing. The last test keeps a screenshot.
#include "image_test_files.h"
#include "imaging/yat_image.h"
#include "test_scratch.h"
#include "yat_testcanvas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

namespace {

constexpr COLORREF kBackground = RGB(20, 100, 40);

// a over the background, each channel a * c + (1 - a) * b.
COLORREF Over(uint32_t p, COLORREF bg)
{
    int a = YatAlpha(p);
    auto mix = [a](int c, int b) { return (c * a + b * (255 - a) + 127) / 255; };
    return RGB(mix(YatRed(p), GetRValue(bg)), mix(YatGreen(p), GetGValue(bg)), mix(YatBlue(p), GetBValue(bg)));
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// 4 x 2: opaque red, half-transparent white, see-through blue, opaque
// yellow; below them opaque black, quarter blue, opaque white, opaque green.
CYatPixels Strip()
{
    CYatPixels p;
    p.Create(4, 2);
    p.Set(0, 0, YatPixel(255, 0, 0));
    p.Set(1, 0, YatPixel(255, 255, 255, 128));
    p.Set(2, 0, YatPixel(0, 0, 255, 0));
    p.Set(3, 0, YatPixel(255, 255, 0));
    p.Set(0, 1, YatPixel(0, 0, 0));
    p.Set(1, 1, YatPixel(0, 0, 255, 64));
    p.Set(2, 1, YatPixel(255, 255, 255));
    p.Set(3, 1, YatPixel(0, 255, 0));
    return p;
}

std::string WriteStripPng(const char* folder)
{
    std::string dir = ScratchFolder(folder);
    std::string path = dir + "strip.png";
    return WriteTestFile(path, EncodeTestPng(Strip(), PNG_FORMAT_RGBA)) ? path : std::string();
}

TEST(ImageDraw, NaturalSizeBlendsEachPixelByItsAlpha)
{
    std::string path = WriteStripPng("draw_natural");
    ASSERT_FALSE(path.empty());
    CYatImage image;
    ASSERT_TRUE(image.LoadFile(path));
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Height(), 2);
    CTestCanvas canvas(10, 6, kBackground);
    ASSERT_TRUE(canvas.Ready());
    ASSERT_TRUE(image.Draw(canvas.Dc(), 3, 2));
    CYatPixels strip = Strip();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            COLORREF want = Over(strip.At(x, y), kBackground);
            EXPECT_TRUE(Near(canvas.At(3 + x, 2 + y), want, 2))
                << x << "," << y << ": " << std::hex << canvas.At(3 + x, 2 + y) << " want " << want;
        }
    }
    // Nothing outside the picture changed.
    EXPECT_EQ(canvas.Count(kBackground, RECT{0, 0, 10, 6}), 10 * 6 - 8 + 1);  // the see-through pixel too
}

TEST(ImageDraw, StretchedPictureIsSmoothAndKeepsItsCorners)
{
    CYatPixels quad;
    quad.Create(2, 2);
    quad.Set(0, 0, YatPixel(255, 0, 0));
    quad.Set(1, 0, YatPixel(0, 0, 255));
    quad.Set(0, 1, YatPixel(0, 255, 0));
    quad.Set(1, 1, YatPixel(255, 255, 255));
    CYatImage image;
    image.SetPixels(quad);
    CTestCanvas canvas(48, 48, kBackground);
    ASSERT_TRUE(image.Draw(canvas.Dc(), 4, 4, 40, 40));
    EXPECT_EQ(canvas.At(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(43, 4), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(4, 43), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(43, 43), RGB(255, 255, 255));
    // The middle mixes all four; along the top edge red fades into blue.
    EXPECT_TRUE(Near(canvas.At(24, 24), RGB(128, 128, 128), 40)) << std::hex << canvas.At(24, 24);
    int previousRed = 256;
    for (int x = 4; x < 44; ++x) {
        int red = GetRValue(canvas.At(x, 4));
        EXPECT_LE(red, previousRed) << x;
        previousRed = red;
    }
    EXPECT_EQ(canvas.At(3, 24), kBackground);
    EXPECT_EQ(canvas.At(44, 24), kBackground);
    // A later draw at another size uses that size.
    CTestCanvas small(8, 8, kBackground);
    ASSERT_TRUE(image.Draw(small.Dc(), 0, 0, 2, 2));
    EXPECT_EQ(small.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(small.At(2, 2), kBackground);
}

TEST(ImageDraw, MirroredPictureSwapsLeftAndRight)
{
    CYatImage image;
    image.SetPixels(Strip());
    CTestCanvas before(4, 2, kBackground);
    ASSERT_TRUE(image.Draw(before.Dc(), 0, 0));
    image.MirrorLeftRight();
    CTestCanvas after(4, 2, kBackground);
    ASSERT_TRUE(image.Draw(after.Dc(), 0, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(after.At(x, y), before.At(3 - x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(after.At(0, 0), RGB(255, 255, 0));
}

TEST(ImageDraw, DrawsOntoAScreenCompatibleBitmap)
{
    // The program's off-screen pictures are bitmaps compatible with the
    // screen, not DIB sections.
    HDC screen = ::GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 12, 12);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(dc && bitmap);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(kBackground);
    RECT all = {0, 0, 12, 12};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    CYatImage image;
    image.SetPixels(Strip());
    EXPECT_TRUE(image.Draw(dc, 2, 2, 8, 4));
    EXPECT_EQ(::GetPixel(dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc, 9, 5), RGB(0, 255, 0));
    EXPECT_EQ(::GetPixel(dc, 1, 1), kBackground);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST(ImageDraw, MissingOrBrokenPictureDrawsNothing)
{
    std::string dir = ScratchFolder("draw_broken");
    ASSERT_FALSE(dir.empty());
    Bytes png = EncodeTestPng(Strip(), PNG_FORMAT_RGBA);
    png.resize(png.size() - 20);
    ASSERT_TRUE(WriteTestFile(dir + "cut.png", png));
    const std::string files[] = {dir + "missing.png", dir + "cut.png", dir};
    for (const std::string& file : files) {
        CYatImage image;
        image.SetPixels(Strip());
        EXPECT_FALSE(image.LoadFile(file)) << file;
        EXPECT_TRUE(image.IsEmpty()) << file;
        CTestCanvas canvas(8, 8, kBackground);
        EXPECT_FALSE(image.Draw(canvas.Dc(), 0, 0, 8, 8)) << file;
        EXPECT_EQ(canvas.Count(kBackground, RECT{0, 0, 8, 8}), 64) << file;
    }
    CYatImage image;
    image.SetPixels(Strip());
    CTestCanvas canvas(8, 8, kBackground);
    EXPECT_FALSE(image.Draw(canvas.Dc(), 0, 0, 0, 8));
    EXPECT_FALSE(image.Draw(canvas.Dc(), 0, 0, 8, -2));
    EXPECT_FALSE(image.Draw(nullptr, 0, 0, 8, 8));
    EXPECT_EQ(canvas.Count(kBackground, RECT{0, 0, 8, 8}), 64);
}

TEST(ImageDraw, ShippedSkinPicturesScreenshot)
{
    // The skin's pictures as the table draws them over the table colour:
    // the info panel, the logo, the bubbles (the upward one also mirrored)
    // and the result dialog's background.
    const char* dir = std::getenv("YAT_SKIN1_DIR");
    std::string skin = dir ? dir : YAT_SKIN1_DIR;
    CTestCanvas canvas(1130, 460, RGB(30, 96, 40));
    ASSERT_TRUE(canvas.Ready());
    const struct {
        const char* name;
        int x, y, width, height;
        bool mirrored;
    } pictures[] = {
        {"info.png", 0, 0, 132, 88, false},           {"logo.png", 140, 10, 346, 281, false},
        {"chatup.png", 500, 0, 187, 144, false},      {"chatup.png", 700, 0, 187, 144, true},
        {"chatright.png", 500, 150, 187, 144, false}, {"chatbottom.png", 700, 150, 187, 144, false},
        {"result.bmp", 900, 0, 217, 334, false},
    };
    for (const auto& p : pictures) {
        CYatImage image;
        ASSERT_TRUE(image.LoadFile(skin + p.name)) << p.name;
        if (p.mirrored) {
            image.MirrorLeftRight();
        }
        EXPECT_TRUE(image.Draw(canvas.Dc(), p.x, p.y, p.width, p.height)) << p.name;
    }
    // The logo lets the table show through: its corner keeps the table colour.
    EXPECT_EQ(canvas.At(141, 11), RGB(30, 96, 40));
    EXPECT_TRUE(canvas.SavePng("imaging_skin_pictures.png"));
}

}  // namespace
