// The program's own table pictures, loaded from the resources linked into
// this test as the client links them: each id with its size and key
// colour, the digit cells and red-five icons all different, and every
// picture drawn with the framework's key-colour blit over the table (a
// screenshot keeps them).
#include "game_draw.h"
#include "kobu_res.h"
#include "yat_testcanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kTable = RGB(30, 96, 40);

struct PictureCase {
    int id;
    int width;
    int height;
    COLORREF key;
};

// The seat boards' marks (their ids are the seat board's), the red-five
// icons and the bottom mark.
const PictureCase kPictures[] = {
    {160, 143, 23, kGreen},
    {293, 260, 45, kMagenta},
    {295, 86, 39, kMagenta},
    {296, 37, 39, kMagenta},
    {300, 175, 30, kMagenta},
    {302, 146, 37, kMagenta},
    {307, 25, 25, kMagenta},
    {IDB_HEART_FIVES_TAKEN1, 30, 30, kWhite},
    {IDB_HEART_FIVES_TAKEN2, 30, 30, kWhite},
    {IDB_HEART_FIVES_TAKEN3, 30, 30, kWhite},
    {IDB_HEART_FIVES_LOST1, 30, 30, kWhite},
    {IDB_HEART_FIVES_LOST2, 30, 30, kWhite},
    {IDB_HEART_FIVES_LOST3, 30, 30, kWhite},
    {IDB_DIAMOND_FIVES_TAKEN1, 30, 30, kWhite},
    {IDB_DIAMOND_FIVES_TAKEN2, 30, 30, kWhite},
    {IDB_DIAMOND_FIVES_TAKEN3, 30, 30, kWhite},
    {IDB_DIAMOND_FIVES_LOST1, 30, 30, kWhite},
    {IDB_DIAMOND_FIVES_LOST2, 30, 30, kWhite},
    {IDB_DIAMOND_FIVES_LOST3, 30, 30, kWhite},
    {IDB_BOTTOM_MARK, 10, 10, kBlack},
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> at;
    COLORREF At(int x, int y) const { return at[static_cast<size_t>(y * width + x)]; }
};

Pixels Read(HBITMAP bitmap)
{
    Pixels p;
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) {
        return p;
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> raw(static_cast<size_t>(info.bmWidth * info.bmHeight));
    HDC screen = ::GetDC(nullptr);
    int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), raw.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (lines != info.bmHeight) {
        return p;
    }
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    for (uint32_t v : raw) {
        p.at.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    return p;
}

Pixels Load(int id)
{
    HBITMAP bitmap = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    Pixels p = Read(bitmap);
    if (bitmap) {
        ::DeleteObject(bitmap);
    }
    return p;
}

TEST(TablePictures, EachLoadsWithItsSizeAndKeyColour)
{
    for (const PictureCase& c : kPictures) {
        Pixels p = Load(c.id);
        ASSERT_FALSE(p.at.empty()) << c.id;
        EXPECT_EQ(p.width, c.width) << c.id;
        EXPECT_EQ(p.height, c.height) << c.id;
        // Key colour in a corner, and a picture in the middle.
        EXPECT_EQ(p.At(0, 0), c.key) << c.id;
        EXPECT_NE(p.At(c.width / 2, c.height / 2), c.key) << c.id;
        int keyed = 0;
        for (COLORREF v : p.at) {
            keyed += v == c.key;
        }
        EXPECT_LT(keyed, c.width * c.height * 3 / 4) << c.id;
    }
}

TEST(TablePictures, ClockCellsHoldTenDifferentDigits)
{
    Pixels p = Load(160);  // the clock digits
    ASSERT_EQ(p.width, 143);
    std::set<std::vector<COLORREF>> cells;
    for (int cell = 0; cell < 10; ++cell) {
        std::vector<COLORREF> pixels;
        int lit = 0;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 13; ++x) {
                COLORREF v = p.At(cell * 13 + x, y);
                pixels.push_back(v);
                lit += v != kGreen;
            }
        }
        EXPECT_GT(lit, 20) << "digit " << cell;
        cells.insert(pixels);
    }
    EXPECT_EQ(cells.size(), 10u);
}

TEST(TablePictures, RedFiveIconsAllDifferAndHoldNoKeyInside)
{
    std::set<std::vector<COLORREF>> icons;
    for (int id = IDB_HEART_FIVES_TAKEN1; id <= IDB_DIAMOND_FIVES_LOST3; ++id) {
        Pixels p = Load(id);
        ASSERT_EQ(p.width, 30) << id;
        icons.insert(p.at);
        // The card's face (round its suit mark) is never the white key.
        EXPECT_NE(p.At(4, 14), kWhite) << id;
        EXPECT_NE(p.At(18, 24), kWhite) << id;
    }
    EXPECT_EQ(icons.size(), 12u);
}

TEST(TablePictures, FaceButtonIconLoads)
{
    HICON icon = static_cast<HICON>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_FACE_BUTTON), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour = {};
    ::GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
}

TEST(TablePictures, KeyColourBlitOverTheTableScreenshot)
{
    CTestCanvas canvas(640, 140, kTable);
    ASSERT_TRUE(canvas.Ready());
    CDC target;
    target.Attach(canvas.Dc());
    int x = 4;
    int y = 4;
    for (const PictureCase& c : kPictures) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
        if (x + c.width > 636) {
            x = 4;
            y += 50;
        }
        EXPECT_TRUE(BlitTransparentBitmap(&target, x, y, c.width, c.height, &bitmap, 0, 0, c.key)) << c.id;
        x += c.width + 6;
    }
    target.Detach();
    // No key colour reaches the table, whatever the picture.
    EXPECT_EQ(canvas.Count(kMagenta, RECT{0, 0, 640, 140}), 0);
    EXPECT_EQ(canvas.Count(kGreen, RECT{0, 0, 640, 140}), 0);
    EXPECT_TRUE(canvas.SavePng("res_table_pictures.png"));
}

}  // namespace
