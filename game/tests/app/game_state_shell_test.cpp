// CGameState under Wine: the info panel and its numbers drawn into a DIB
// from test strips whose glyph cells each have their own colour, the info
// picture from a program folder (or missing), the 600-pixel screen's shift,
// the entry's fix-ups and the hosting on a time-out.
#include "game_state.h"
#include "test_scratch.h"
#include "yat_testcanvas.h"
#include "yat_testimage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kGlyphs = 14;
constexpr COLORREF kCanvas = RGB(1, 2, 3);
constexpr COLORREF kInfo = RGB(200, 180, 40);
constexpr COLORREF kLabel = RGB(90, 30, 160);

COLORREF GlyphColour(int strip, int glyph)
{
    return RGB(10 + glyph * 15, 40 * strip + 20, 200);
}

HBITMAP MakeBitmap(int width, int height)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

void Fill(HDC dc, int x, int y, int w, int h, COLORREF colour)
{
    RECT r = {x, y, x + w, y + h};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// The skin's bitmaps as the test draws them: three strips of 14 glyph cells
// and a banker label whose left 10 columns are the key colour.
class CTestSkin {
public:
    CTestSkin()
    {
        HDC dc = ::CreateCompatibleDC(nullptr);
        for (int s = 0; s < 3; ++s) {
            strips[s] = MakeBitmap(kGlyphs * GLYPH_WIDTH, GLYPH_HEIGHT);
            HGDIOBJ old = ::SelectObject(dc, strips[s]);
            for (int g = 0; g < kGlyphs; ++g) {
                Fill(dc, g * GLYPH_WIDTH, 0, GLYPH_WIDTH, GLYPH_HEIGHT, GlyphColour(s, g));
            }
            ::SelectObject(dc, old);
        }
        label = MakeBitmap(126, 29);
        HGDIOBJ old = ::SelectObject(dc, label);
        Fill(dc, 0, 0, 126, 29, kLabel);
        Fill(dc, 0, 0, 10, 29, SKIN_KEY_COLOUR);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    ~CTestSkin()
    {
        for (HBITMAP b : strips) {
            ::DeleteObject(b);
        }
        ::DeleteObject(label);
    }
    HBITMAP strips[3] = {};
    HBITMAP label = nullptr;
};

class CTestState : public CGameState {
public:
    CTestSkin* skin = nullptr;
    int screenHeight = 1024;
    BOOL lookerOn = FALSE;
    int fetched = 0;

protected:
    HBITMAP FetchSkinBitmap(const char* name) override
    {
        ++fetched;
        const std::string n = name;
        if (!skin) {
            return nullptr;
        }
        for (int s = 0; s < 3; ++s) {
            if (n == "num" + std::to_string(s + 1)) {
                return skin->strips[s];
            }
        }
        return n == "bmpZhuangXian" ? skin->label : nullptr;
    }
    CTableView* GetTableView() override { return nullptr; }
    BOOL IsLookerOn() override { return lookerOn; }
    int GetScreenHeight() override { return screenHeight; }
};

// A program folder holding skins\skin1\info.png, one colour.
std::string ProgramFolderWithInfo()
{
    std::string folder = ScratchFolder("game_state_program");
    ::CreateDirectoryA((folder + "skins").c_str(), nullptr);
    ::CreateDirectoryA((folder + "skins\\skin1").c_str(), nullptr);
    CTestImage info;
    info.Create(132, 88, kInfo);
    EXPECT_TRUE(info.WritePng(folder + "skins\\skin1\\info.png"));
    return folder;
}

// The glyph of strip at the centre of the cell drawn at (x, y).
::testing::AssertionResult GlyphAt(const CTestCanvas& canvas, int x, int y, int strip, int glyph)
{
    const COLORREF seen = canvas.At(x + GLYPH_WIDTH / 2, y + GLYPH_HEIGHT / 2);
    if (seen == GlyphColour(strip, glyph)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") 0x" << std::hex << seen << ", glyph "
                                         << std::dec << glyph << " of strip " << strip << " is 0x" << std::hex
                                         << GlyphColour(strip, glyph);
}

TEST(GameStateShell, NumbersAndLevels)
{
    CTestSkin skin;
    CTestState state;
    state.skin = &skin;
    state.LoadSkinBitmaps();
    CTestCanvas canvas(400, 300, kCanvas);
    ASSERT_TRUE(canvas.Ready());
    CDC* dc = CDC::FromHandle(canvas.Dc());

    struct Case {
        const char* name;
        int value;
        BOOL level;
        int strip;
        std::vector<std::pair<int, int>> glyphs;  // x offset, glyph
    };
    const Case cases[] = {
        {"level 9 is 1 then 0, 12 apart", 9, TRUE, 0, {{-6, 1}, {6, 0}}},
        {"level 10 is J", 10, TRUE, 1, {{0, 10}}},
        {"level 1 is 2", 1, TRUE, 1, {{0, 2}}},
        {"level 13 is A", 13, TRUE, 2, {{0, 13}}},
        {"level 17 wraps to 3 (4)", 17, TRUE, 2, {{0, 4}}},
        {"base score 150", 150, FALSE, 0, {{0, 1}, {12, 5}, {24, 0}}},
        {"zero", 0, FALSE, 1, {{0, 0}}},
        {"strip outside 0..2 is strip 2", 7, FALSE, 5, {{0, 7}}},
    };
    int y = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = 40;
        state.DrawNumber(dc, x, y, c.value, c.level, c.strip);
        const int strip = c.strip >= 0 && c.strip <= 2 ? c.strip : 2;
        // Each cell's left columns: the next cell overlaps the last column.
        for (auto [dx, glyph] : c.glyphs) {
            EXPECT_EQ(canvas.At(x + dx + 1, y + 1), GlyphColour(strip, glyph)) << dx;
        }
        // Nothing left of the first glyph.
        EXPECT_EQ(canvas.At(x + c.glyphs.front().first - 1, y + 1), kCanvas);
        y += GLYPH_HEIGHT + 4;
    }
    canvas.SavePng("game_state_numbers.png");
}

struct PanelCase {
    const char* name;
    int screenHeight;
    bool withPicture;
    int shift;
};

TEST(GameStateShell, InfoPanel)
{
    const std::string program = ProgramFolderWithInfo();
    const PanelCase cases[] = {
        {"screen 1024, picture", 1024, true, 0},
        {"screen 600 moves the numbers and the label", 600, true, 27},
        {"no picture", 768, false, 0},
    };
    CTestSkin skin;
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestState state;
        state.skin = &skin;
        state.screenHeight = c.screenHeight;
        EXPECT_EQ(state.LoadInfoPicture(c.withPicture ? program.c_str() : "Z:\\nowhere\\") != FALSE, c.withPicture);
        TableSnapshotInfo& s = state.GetSnapshot();
        s.nBaseScore = 150;
        s.nBanker = 1;
        s.Levels[1] = 9;
        s.Levels[2] = 0;
        s.nLevel = 0;
        state.LoadSkinBitmaps();
        EXPECT_EQ(state.GetLevel(), 1);
        CTestCanvas canvas(300, 160, kCanvas);
        state.DrawInfoPanel(CDC::FromHandle(canvas.Dc()));
        const int x = c.shift;
        // The picture at (0, 0), 132 x 88, never moved.
        EXPECT_EQ(canvas.At(4, 4), c.withPicture ? kInfo : kCanvas);
        EXPECT_EQ(canvas.At(130, 86), c.withPicture ? kInfo : kCanvas);
        // The base score from strip 0 at (x + 78, 18).
        EXPECT_TRUE(GlyphAt(canvas, x + 78, 18, 0, 1));
        EXPECT_TRUE(GlyphAt(canvas, x + 78 + 24, 18, 0, 0));
        // The banker label at (x + 3, 88), its keyed columns left out.
        EXPECT_EQ(canvas.At(x + 3 + 120, 89), kLabel);
        EXPECT_EQ(canvas.At(x + 3 + 5, 115), kCanvas);
        // The banker's level "10" from strip 1 at (x + 45, 93); the next
        // chair's level 0 drawn as "2" from strip 0 at (x + 103, 93).
        EXPECT_TRUE(GlyphAt(canvas, x + 45 - 6, 93, 1, 1));
        EXPECT_EQ(canvas.At(x + 45 + 6 + 10, 100), GlyphColour(1, 0));
        EXPECT_TRUE(GlyphAt(canvas, x + 103, 93, 0, 2));
        canvas.SavePng(std::string("game_state_panel_") + std::to_string(c.screenHeight) + ".png");
    }
}

TEST(GameStateShell, NothingDrawnWithoutTheSkinsBitmaps)
{
    CTestState state;
    state.LoadSkinBitmaps();
    state.GetSnapshot().nBaseScore = 5;
    CTestCanvas canvas(200, 130, kCanvas);
    state.DrawInfoPanel(CDC::FromHandle(canvas.Dc()));
    state.DrawNumber(CDC::FromHandle(canvas.Dc()), 10, 10, 3, FALSE, 0);
    // The program's own info picture may be there; the numbers and the
    // label are not.
    RECT right = {132, 0, 200, 130};
    EXPECT_EQ(canvas.Count(kCanvas, right), 68 * 130);
    RECT label = {0, 88, 132, 130};
    EXPECT_EQ(canvas.Count(kCanvas, label), 132 * 42);
}

TEST(GameStateShell, EnteringFixesTheSnapshotThenFetchesTheBitmaps)
{
    CTestState state;
    TableSnapshotInfo& s = state.GetSnapshot();
    s.dwTableFlags = 0x1 | 0x8;  // the bottom phase
    s.nCalledCount = 0;
    s.nLevel = 0;
    state.LoadSkinBitmaps();
    EXPECT_EQ(state.GetLevel(), 1);
    EXPECT_EQ(state.GetCardsShown(), 1);
    EXPECT_EQ(state.fetched, 4);
}

TEST(GameStateShell, HostingOnATimeOut)
{
    struct Case {
        BOOL lookerOn;
        int autoHost;
        int raised;
    };
    const Case cases[] = {{FALSE, 4, 1}, {FALSE, 0, 0}, {TRUE, 4, 0}};
    for (const Case& c : cases) {
        CTestState state;
        state.lookerOn = c.lookerOn;
        state.GetSnapshot().nStartValue84 = c.autoHost;
        state.AutoHostOnTimeout();
        EXPECT_EQ(state.GetTimeoutCount(), c.raised) << c.lookerOn << " " << c.autoHost;
    }
}

}  // namespace
