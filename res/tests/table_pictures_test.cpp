// The program's own table pictures, loaded from the resources linked into
// this test as the client links them: each id with its size and key
// colour, the digit cells and red-five icons all different, and every
// picture drawn with the framework's key-colour blit over the table (a
// screenshot keeps them).
#include "game_draw.h"
#include "game_lookreq_dlg.h"
#include "hand_result_core.h"
#include "kobu_res.h"
#include "notify_records.h"
#include "table_sounds.h"
#include "table_timers_core.h"
#include "yat_testcanvas.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

CTestImage Load(int id)
{
    CTestImage p;
    HBITMAP bitmap = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    YatCaptureBitmap(bitmap, p);
    if (bitmap) {
        ::DeleteObject(bitmap);
    }
    return p;
}

// The pixels of a picture, to compare pictures.
std::vector<COLORREF> All(const CTestImage& p)
{
    std::vector<COLORREF> all;
    for (int y = 0; y < p.Height(); ++y) {
        all.insert(all.end(), p.Row(y), p.Row(y) + p.Width());
    }
    return all;
}

TEST(TablePictures, EachLoadsWithItsSizeAndKeyColour)
{
    for (const PictureCase& c : kPictures) {
        CTestImage p = Load(c.id);
        ASSERT_FALSE(p.IsEmpty()) << c.id;
        EXPECT_EQ(p.Width(), c.width) << c.id;
        EXPECT_EQ(p.Height(), c.height) << c.id;
        // Key colour in a corner, and a picture in the middle.
        EXPECT_EQ(p.GetPixel(0, 0), c.key) << c.id;
        EXPECT_NE(p.GetPixel(c.width / 2, c.height / 2), c.key) << c.id;
        int keyed = 0;
        for (COLORREF v : All(p)) {
            keyed += v == c.key;
        }
        EXPECT_LT(keyed, c.width * c.height * 3 / 4) << c.id;
    }
}

TEST(TablePictures, ClockCellsHoldTenDifferentDigits)
{
    CTestImage p = Load(160);  // the clock digits
    ASSERT_EQ(p.Width(), 143);
    std::set<std::vector<COLORREF>> cells;
    for (int cell = 0; cell < 10; ++cell) {
        std::vector<COLORREF> pixels;
        int lit = 0;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 13; ++x) {
                COLORREF v = p.GetPixel(cell * 13 + x, y);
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
        CTestImage p = Load(id);
        ASSERT_EQ(p.Width(), 30) << id;
        icons.insert(All(p));
        // The card's face (round its suit mark) is never the white key.
        EXPECT_NE(p.GetPixel(4, 14), kWhite) << id;
        EXPECT_NE(p.GetPixel(18, 24), kWhite) << id;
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

// Every sound the client plays by id is a PCM WAVE resource of its own.
TEST(ClientSounds, EverySoundPlayedIsAWaveResource)
{
    std::vector<UINT> ids = {
        SOUND_DEAL,          SOUND_PLAY,   SOUND_DEAL_CALLABLE, SOUND_CALL_SHOWN,    SOUND_REFUSED,       SOUND_FLY,
        SOUND_TRUMP_DECIDED, SOUND_BOTTOM, SOUND_TRICK_WON,     SOUND_PLAY_RED_FIVE, SOUND_RED_FIVE_SEEN, SOUND_CLICK,
        TRICK_CLEAR_SOUND,   RESULT_SOUND, CALL_SOUND_ID,       IDS_SOUND_MSGBOX,    ANSWER_NOTICE_SOUND};
    for (int seconds = 0; seconds <= 6; ++seconds) {
        ids.push_back(static_cast<UINT>(COUNTDOWN_SOUND_BASE + seconds));
    }
    std::set<const void*> seen;
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        DWORD size = 0;
        const auto* bytes = static_cast<const unsigned char*>(FindSoundResource(id, &size));
        ASSERT_NE(bytes, nullptr);
        ASSERT_GT(size, 44u);
        EXPECT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(bytes + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(bytes[20] | (bytes[21] << 8), 1);  // PCM
        seen.insert(bytes);
    }
    // One resource for each id.
    EXPECT_EQ(seen.size(), std::set<UINT>(ids.begin(), ids.end()).size());
}

}  // namespace
