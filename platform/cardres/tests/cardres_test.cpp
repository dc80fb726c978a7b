// jncardres.dll under Wine: every picture loads by its id with its size,
// faces show their suit's colour and differ in the part a hand leaves
// visible, masks mark exactly the faces' key-colour corners, and a face
// drawn through its mask with the framework's masked blit leaves the table
// showing at the corners. The last test keeps a screenshot of all faces.
#include "cardres/card_ids.h"
#include "game_draw.h"
#include "yat_testcanvas.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A COLORREF holds blue in its high byte and red in its low one, so the value reads as RGB(0, 255,
// 255).
constexpr COLORREF kKey = kCardKeyColour;
// Differs from the key colour, black, white and magenta, so a pixel on the canvas tells whether
// the table shows through there.
constexpr COLORREF kTable = RGB(30, 96, 40);

// The DLL beside the test program, as the client opens it.
class CardDll {
public:
    // The flags choose between a data file and an ordinary load with 0. A failed load leaves a
    // null handle, which the tests check through Get().
    explicit CardDll(DWORD flags) { m_module = ::LoadLibraryExA("jncardres.dll", nullptr, flags); }
    ~CardDll()
    {
        if (m_module) {
            ::FreeLibrary(m_module);
        }
    }
    // The destructor releases the handle, so a copy would free the same module twice.
    CardDll(const CardDll&) = delete;
    CardDll& operator=(const CardDll&) = delete;
    HMODULE Get() const { return m_module; }

private:
    HMODULE m_module = nullptr;
};

// The bitmap is deleted before the image is returned, so only the captured pixels are used
// afterwards. Callers find a failed load by an empty image or a wrong width.
CTestImage Load(HMODULE module, int id)
{
    CTestImage p;
    HBITMAP bitmap = ::LoadBitmapA(module, MAKEINTRESOURCEA(id));
    YatCaptureBitmap(bitmap, p);
    if (bitmap) {
        ::DeleteObject(bitmap);
    }
    return p;
}

// The upper limits on green and blue keep white out, and the key colour fails on its red of 0.
// Between this and IsDark lies a gap for blended edge pixels: RGB(120, 100, 100) counts as
// neither.
bool IsRed(COLORREF c)
{
    return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90;
}
bool IsDark(COLORREF c)
{
    return GetRValue(c) < 70 && GetGValue(c) < 70 && GetBValue(c) < 70;
}

class CardPictures : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the handle
    // without checking it. The fixture is built anew for each test, and the DLL is opened again
    // with it.
    void SetUp() override { ASSERT_NE(m_dll.Get(), nullptr) << "jncardres.dll beside the test"; }
    CardDll m_dll{LOAD_LIBRARY_AS_DATAFILE};
};

TEST_F(CardPictures, EveryIdLoadsWithItsSize)
{
    // A width of 0 means that the picture must load but its size is not checked, as for the spare
    // bitmap.
    struct Want {
        int id;
        int width;
        int height;
    };
    // The side mask takes the small card's measures swapped: 68 wide and 50 high.
    std::vector<Want> wants = {{kCardSpareBitmap, 0, 0},
                               {kCardLargeMask, kCardFaceWidth, kCardFaceHeight},
                               {kCardSideMask, kCardSmallHeight, kCardSmallWidth},
                               {kCardSmallMask, kCardSmallWidth, kCardSmallHeight}};
    for (int i = 0; i < kCardFaceCount; ++i) {
        // Adds the ids 28600 to 28653.
        wants.push_back({kCardFaceFirst + i, kCardFaceWidth, kCardFaceHeight});
    }
    for (const Want& w : wants) {
        CTestImage p = Load(m_dll.Get(), w.id);
        ASSERT_FALSE(p.IsEmpty()) << w.id;
        if (w.width) {
            EXPECT_EQ(p.Width(), w.width) << w.id;
            EXPECT_EQ(p.Height(), w.height) << w.id;
        }
    }
    // Nothing after the big joker.
    EXPECT_EQ(::LoadBitmapA(m_dll.Get(), MAKEINTRESOURCEA(kCardFaceFirst + kCardFaceCount)), nullptr);
}

TEST_F(CardPictures, LoadsFromAPlainlyLoadedDllToo)
{
    // Flags of 0 map the DLL as an ordinary module instead of a data file; its bitmaps must be
    // found through that handle as well.
    CardDll plain(0);
    ASSERT_NE(plain.Get(), nullptr);
    CTestImage p = Load(plain.Get(), kCardFaceFirst);
    EXPECT_EQ(p.Width(), kCardFaceWidth);
}

TEST_F(CardPictures, FacesShowTheirSuitColourInTheVisibleCorner)
{
    // The corner a hand leaves visible (the info panel shows 16 x 30 of it).
    for (int i = 0; i < kCardFaceCount; ++i) {
        CTestImage p = Load(m_dll.Get(), kCardFaceFirst + i);
        ASSERT_EQ(p.Width(), kCardFaceWidth);
        int red = 0;
        int dark = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The bool adds 0 or 1, so the sums count pixels out of the 16 * 30 = 480 in the
                // corner.
                red += IsRed(p.GetPixel(x, y));
                dark += IsDark(p.GetPixel(x, y));
            }
        }
        // Thirteen faces per suit: index 30 gives 30 / 13 = 2, hearts, so red. The jokers have no
        // suit; the big one, 53, is listed as red by hand and the small one, 52, falls to the dark
        // side.
        int suit = i < 52 ? i / 13 : -1;
        bool redCard = suit == 0 || suit == 2 || i == 53;
        if (redCard) {
            EXPECT_GT(red, 20) << "face " << i;
            // Not one pixel of the opposite colour is allowed, so a suit drawn in the wrong colour
            // fails even if the rest of the corner is right.
            EXPECT_EQ(dark, 0) << "face " << i;
        } else {
            EXPECT_GT(dark, 20) << "face " << i;
            EXPECT_EQ(red, 0) << "face " << i;
        }
    }
}

TEST_F(CardPictures, EveryFaceDiffersInItsVisibleCorner)
{
    std::vector<std::vector<COLORREF>> corners;
    for (int i = 0; i < kCardFaceCount; ++i) {
        CTestImage p = Load(m_dll.Get(), kCardFaceFirst + i);
        ASSERT_EQ(p.Width(), kCardFaceWidth);
        std::vector<COLORREF> corner;
        for (int y = 0; y < 30; ++y) {
            // Only 14 columns are compared, less than the 15 pixels that an overlapped card shows
            // in a hand, so the difference must lie inside the visible strip.
            for (int x = 0; x < 14; ++x) {
                corner.push_back(p.GetPixel(x, y));
            }
        }
        // Compares with the earlier faces only, which covers each pair once: 54 * 53 / 2 = 1431
        // comparisons.
        for (size_t j = 0; j < corners.size(); ++j) {
            EXPECT_NE(corner, corners[j]) << "faces " << j << " and " << i;
        }
        corners.push_back(corner);
    }
}

TEST_F(CardPictures, LargeMaskIsWhiteExactlyWhereEveryFaceHasTheKeyColour)
{
    CTestImage mask = Load(m_dll.Get(), kCardLargeMask);
    ASSERT_EQ(mask.Width(), kCardFaceWidth);
    int white = 0;
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            COLORREF c = mask.GetPixel(x, y);
            // A grey pixel would pass for card in the comparison with the faces below, so only the
            // two pure colours are let through.
            ASSERT_TRUE(c == RGB(255, 255, 255) || c == RGB(0, 0, 0)) << std::hex << c;
            white += c == RGB(255, 255, 255);
        }
    }
    // The two bounds are loose on purpose of shape: they rule out a mask without corners and one
    // that cuts into the card, not a particular rounding.
    EXPECT_GT(white, 8);    // the four round corners
    EXPECT_LT(white, 200);  // and nothing else
    EXPECT_EQ(mask.GetPixel(0, 0), RGB(255, 255, 255));
    // The middle of the 71 x 96 picture, which must belong to the card.
    EXPECT_EQ(mask.GetPixel(35, 48), RGB(0, 0, 0));
    for (int i = 0; i < kCardFaceCount; ++i) {
        CTestImage face = Load(m_dll.Get(), kCardFaceFirst + i);
        ASSERT_EQ(face.Width(), mask.Width());
        ASSERT_EQ(face.Height(), mask.Height());
        for (int y = 0; y < mask.Height(); ++y) {
            for (int x = 0; x < mask.Width(); ++x) {
                // Comparing the two conditions with each other checks both directions: a
                // key-coloured pixel inside the card fails, and so does a corner pixel where the
                // face has another colour. The assertion stops at the first mismatch, as one wrong
                // face could otherwise report thousands.
                ASSERT_EQ(face.GetPixel(x, y) == kKey, mask.GetPixel(x, y) == RGB(255, 255, 255))
                    << "face " << i << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(CardPictures, SmallMasksCutRoundCornersOnly)
{
    for (int id : {kCardSmallMask, kCardSideMask}) {
        CTestImage mask = Load(m_dll.Get(), id);
        ASSERT_FALSE(mask.IsEmpty()) << id;
        const int w = mask.Width();
        const int h = mask.Height();
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
            EXPECT_EQ(mask.GetPixel(x, y), RGB(255, 255, 255)) << id << " at " << x << "," << y;
        }
        // The middles of the top and left edges are black, so the white of the corners does not
        // run along those whole edges.
        EXPECT_EQ(mask.GetPixel(w / 2, 0), RGB(0, 0, 0)) << id;
        EXPECT_EQ(mask.GetPixel(0, h / 2), RGB(0, 0, 0)) << id;
        EXPECT_EQ(mask.GetPixel(w / 2, h / 2), RGB(0, 0, 0)) << id;
    }
}

// Selects a bitmap of the DLL into a memory DC for the framework's blits.
class SelectedPicture {
public:
    // A bitmap can be selected into only one memory DC at a time, so this object keeps its own
    // pair of both. If loading or selecting fails, m_old stays null and Ready() is false.
    SelectedPicture(HMODULE module, int id)
    {
        m_bitmap = ::LoadBitmapA(module, MAKEINTRESOURCEA(id));
        m_dc.CreateCompatibleDC(nullptr);
        if (m_bitmap) {
            m_old = m_dc.SelectObject(m_bitmap);
        }
    }
    // The old bitmap goes back first, because GDI does not delete one that is still selected into
    // a DC. The DC itself is a member and goes only after this body has run.
    ~SelectedPicture()
    {
        if (m_old) {
            m_dc.SelectObject(m_old);
        }
        if (m_bitmap) {
            ::DeleteObject(m_bitmap);
        }
    }
    // A copy would delete the same bitmap a second time.
    SelectedPicture(const SelectedPicture&) = delete;
    SelectedPicture& operator=(const SelectedPicture&) = delete;
    CDC* Dc() { return &m_dc; }
    bool Ready() const { return m_old != nullptr; }

private:
    HBITMAP m_bitmap = nullptr;
    // What the DC held before; it also serves as the sign that the selection worked.
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
};

TEST_F(CardPictures, MaskedBlitShowsTheTableAtTheCornersAndTheCardElsewhere)
{
    SelectedPicture mask(m_dll.Get(), kCardLargeMask);
    SelectedPicture face(m_dll.Get(), kCardFaceFirst + 11);  // the ace of diamonds
    ASSERT_TRUE(mask.Ready() && face.Ready());
    CTestCanvas canvas(90, 110, kTable);
    CDC target;
    // The canvas keeps ownership of its DC. It must be detached again before target is destroyed
    // or takes another one, since a CDC deletes the DC it still holds.
    target.Attach(canvas.Dc());
    EXPECT_TRUE(
        BlitTransparentMasked(&target, 5, 6, kCardFaceWidth, kCardFaceHeight, face.Dc(), mask.Dc(), 0, 0, kKey));
    target.Detach();
    EXPECT_EQ(canvas.At(5, 6), kTable);
    // The last column and row of the card: 71 - 1 = 70 and 96 - 1 = 95. With the first pixel this
    // checks two opposite corners.
    EXPECT_EQ(canvas.At(5 + 70, 6 + 95), kTable);
    EXPECT_EQ(canvas.At(5 + 60, 6 + 10), RGB(255, 255, 255));
    // The middle of the ace, where its red suit sign is expected; a blit that only cleared the
    // area would fail here.
    EXPECT_TRUE(IsRed(canvas.At(5 + 35, 6 + 48)));
    EXPECT_EQ(canvas.Count(kKey, RECT{0, 0, 90, 110}), 0);
    // The info panel's 16 x 30 corner through the small mask.
    SelectedPicture small(m_dll.Get(), kCardSmallMask);
    CTestCanvas corner(20, 34, kTable);
    target.Attach(corner.Dc());
    // Only the top left 16 x 30 of face and mask are used, so just one of the mask's round corners
    // falls inside the area.
    EXPECT_TRUE(BlitTransparentMasked(&target, 2, 2, 16, 30, face.Dc(), small.Dc(), 0, 0, kKey));
    target.Detach();
    EXPECT_EQ(corner.At(2, 2), kTable);
    EXPECT_EQ(corner.Count(kKey, RECT{0, 0, 20, 34}), 0);
    // The rectangle is the blitted area, 2 + 16 = 18 and 2 + 30 = 32. More than 200 of its 480
    // pixels must be white, so the card's ground has really been drawn.
    EXPECT_GT(corner.Count(RGB(255, 255, 255), RECT{2, 2, 18, 32}), 200);
}

TEST_F(CardPictures, SkinBacksThroughTheMasksShowNoKeyColour)
{
    // The shipped skin's backs are drawn through these masks: their
    // magenta corners must all fall where the masks let the table show.
    const struct {
        const char* file;
        int mask;
        int width;
        int height;
    } backs[] = {
        {"back_small0.bmp", kCardSideMask, kCardSmallHeight, kCardSmallWidth},
        {"back_small1.bmp", kCardSmallMask, kCardSmallWidth, kCardSmallHeight},
        {"back_small2.bmp", kCardSideMask, kCardSmallHeight, kCardSmallWidth},
        {"back_small3.bmp", kCardSmallMask, kCardSmallWidth, kCardSmallHeight},
        {"back_large3.bmp", kCardLargeMask, kCardFaceWidth, kCardFaceHeight},
    };
    for (const auto& b : backs) {
        std::string path = std::string(YAT_SKIN1_DIR) + b.file;
        // With sizes of 0 and no default-size flag the bitmap keeps the size it has in the file.
        HBITMAP back = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(back, nullptr) << path;
        CDC backDc;
        backDc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = backDc.SelectObject(back);
        SelectedPicture mask(m_dll.Get(), b.mask);
        CTestCanvas canvas(b.width + 4, b.height + 4, kTable);
        CDC target;
        target.Attach(canvas.Dc());
        // The key passed here is the faces' colour, not the magenta of the backs, so the magenta
        // corners can be hidden only by the mask.
        EXPECT_TRUE(BlitTransparentMasked(&target, 2, 2, b.width, b.height, &backDc, mask.Dc(), 0, 0, kKey));
        target.Detach();
        // Deselected before it is deleted, for GDI would otherwise refuse to delete it.
        backDc.SelectObject(old);
        ::DeleteObject(back);
        RECT all = {0, 0, b.width + 4, b.height + 4};
        EXPECT_EQ(canvas.Count(RGB(255, 0, 255), all), 0) << b.file;
        EXPECT_EQ(canvas.At(2, 2), kTable) << b.file;
        // Guards the two checks above, which an untouched canvas would pass as well: the middle
        // must show the back.
        EXPECT_NE(canvas.At(2 + b.width / 2, 2 + b.height / 2), kTable) << b.file;
    }
}

TEST_F(CardPictures, AllFacesScreenshot)
{
    // 13 columns of the suits, the jokers and the masks below, then a hand
    // of overlapping cards as the table lays it (15 pixels apart).
    constexpr int kStep = 76;
    // The size is 13 * 76 + 8 = 996 by 5 * 102 + 120 = 630: five rows of pictures, and room below
    // for the row of the hand and the backs.
    CTestCanvas canvas(13 * kStep + 8, 5 * 102 + 120, kTable);
    ASSERT_TRUE(canvas.Ready());
    CDC target;
    target.Attach(canvas.Dc());
    SelectedPicture mask(m_dll.Get(), kCardLargeMask);
    ASSERT_TRUE(mask.Ready());
    for (int i = 0; i < kCardFaceCount; ++i) {
        SelectedPicture face(m_dll.Get(), kCardFaceFirst + i);
        // Index 30 goes to column 30 % 13 = 4 and row 30 / 13 = 2, so to x = 308 and y = 208. The
        // jokers take columns 0 and 1 of the fifth row.
        int x = 4 + (i < 52 ? i % 13 : i - 52) * kStep;
        int y = 4 + (i < 52 ? i / 13 : 4) * 102;
        EXPECT_TRUE(
            BlitTransparentMasked(&target, x, y, kCardFaceWidth, kCardFaceHeight, face.Dc(), mask.Dc(), 0, 0, kKey));
    }
    const int masks[] = {kCardLargeMask, kCardSmallMask, kCardSideMask, kCardSpareBitmap};
    // Columns 3 to 6 of the jokers' row, starting at x = 232. These are copied plainly, without a
    // mask, so that the masks themselves can be seen.
    for (int k = 0; k < 4; ++k) {
        SelectedPicture picture(m_dll.Get(), masks[k]);
        ::BitBlt(canvas.Dc(), 4 + (3 + k) * kStep, 4 + 4 * 102, kCardFaceWidth, kCardFaceHeight,
                 picture.Dc()->GetSafeHdc(), 0, 0, SRCCOPY);
    }
    // Picture indexes, not bitmap ids: 12, 25, 38 and 51 are the four twos, 11, 24, 37 and 50 the
    // aces.
    const int hand[] = {52, 53, 12, 25, 38, 51, 11, 24, 37, 50, 10, 7, 2, 20, 33, 46, 3, 8};
    for (size_t k = 0; k < sizeof hand / sizeof hand[0]; ++k) {
        SelectedPicture face(m_dll.Get(), kCardFaceFirst + hand[k]);
        // Drawn from left to right, so each card covers all but 15 pixels of the one before. The
        // eighteenth starts at 4 + 17 * 15 = 259 and ends at 330, clear of the backs that begin at
        // 400.
        BlitTransparentMasked(&target, 4 + static_cast<int>(k) * 15, 4 + 5 * 102 + 10, kCardFaceWidth, kCardFaceHeight,
                              face.Dc(), mask.Dc(), 0, 0, kKey);
    }
    // The skin's backs as the table shows them: sideways, upright, large.
    const struct {
        const char* file;
        int mask, x, width, height;
    } backs[] = {
        {"back_small0.bmp", kCardSideMask, 400, kCardSmallHeight, kCardSmallWidth},
        {"back_small1.bmp", kCardSmallMask, 480, kCardSmallWidth, kCardSmallHeight},
        {"back_small3.bmp", kCardSmallMask, 540, kCardSmallWidth, kCardSmallHeight},
        {"back_large3.bmp", kCardLargeMask, 600, kCardFaceWidth, kCardFaceHeight},
    };
    for (const auto& b : backs) {
        std::string path = std::string(YAT_SKIN1_DIR) + b.file;
        HBITMAP back = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        CDC backDc;
        backDc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = backDc.SelectObject(back);
        SelectedPicture backMask(m_dll.Get(), b.mask);
        // The same y as the hand: 4 + 510 + 10 = 524, so a 96 pixel card ends at 620, inside the
        // 630 of the canvas.
        BlitTransparentMasked(&target, b.x, 4 + 5 * 102 + 10, b.width, b.height, &backDc, backMask.Dc(), 0, 0, kKey);
        backDc.SelectObject(old);
        ::DeleteObject(back);
    }
    target.Detach();
    // The picture is not compared with anything; the test fails only if the canvas, the large
    // mask, a face's blit or the saving does.
    EXPECT_TRUE(canvas.SavePng("cardres_faces.png"));
}

}  // namespace
