// The seat and card boards drawn on a table pane under Wine: named pixels
// of panels, marks, faces and backs checked against the pictures they come
// from, hit testing, the deal driven by WM_TIMER to its end, the card DLL
// from a hall folder named by the machine INI and a missing one, partial
// repaints of the window, the point-card flight, and screenshots of the
// table at two sizes.
#include "draw_test_support.h"

#include "cardres/card_ids.h"
#include "machine_id.h"
#include "seat_map.h"
#include "table_sounds.h"
#include "table_timers.h"
#include "test_scratch.h"
#include "yat_testcanvas.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kNames[4] = {"东家", "南家", "西家", "北家"};

// A pixel of a bitmap (from the program's resources or any handle).
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return c;
}

// The first point of a bitmap (scanning rows) that is not of the key
// colour and not of the table colour; (-1, -1) when none.
POINT OpaquePoint(HBITMAP bitmap, COLORREF key, int fromX = 0, int fromY = 0)
{
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof(info), &info);
    for (int y = fromY; y < info.bmHeight; ++y) {
        for (int x = fromX; x < info.bmWidth; ++x) {
            COLORREF c = BitmapPixel(bitmap, x, y);
            if (c != key && c != kTableColour) {
                return POINT{x, y};
            }
        }
    }
    return POINT{-1, -1};
}

// A game start of game 1 for my chair: 39 cards, level "2", dealt from my
// chair first.
GameStartInfo MakeStart(int myChair)
{
    GameStartInfo start;
    std::memset(&start, 0, sizeof(start));
    start.nGameNumber = 1;
    start.nBanker = -1;
    start.nCurrentChair = myChair;
    start.nFirstDealChair = myChair;
    start.nTrumpSuit = -1;
    start.nLevel = 1;
    start.nMoveSeconds = 20;
    start.nCallTrumpSeconds = 5;
    start.nStartValue80 = 40;
    for (int i = 0; i < 45; ++i) {
        start.Hand[i] = i < 39 ? (i * 4) % 156 : -1;
    }
    for (int i = 0; i < 6; ++i) {
        start.Bottom[i] = -1;
    }
    return start;
}

// A 45-entry card list: n codes 0, step, 2 step, ... and -1 after.
std::vector<int> Series(int n, int step)
{
    std::vector<int> list(45, -1);
    for (int i = 0; i < n && i < 45; ++i) {
        list[i] = i * step;
    }
    return list;
}

class BoardsTest : public ::testing::Test {
protected:
    void Open(int width = 1024, int height = 768, BOOL small = FALSE)
    {
        ASSERT_NE(nullptr, TestSkinEngine()) << "the skin engine and skins beside the test";
        ASSERT_TRUE(pane.Open(width, height, small));
        pane.cards.SetFlightPause(0);
        pane.cards.SetActionPause(0, 0);
        pane.SeatPlayers(kNames);
        pane.seats.ClearPanels();
        pane.cards.LayoutDeck();
        pane.cards.ClearBottom();
        pane.cards.LayoutHands();
        pane.cards.LayoutPlayed();
        pane.seats.ClearClock();
    }

    // The table painted into a canvas of the pane's size.
    void Paint(CTestCanvas& canvas)
    {
        CDC* dc = CDC::FromHandle(canvas.Dc());
        pane.PaintTable(dc);
    }

    void StartGame()
    {
        GameStartInfo start = MakeStart(pane.myChair);
        pane.state.ApplyGameStart(&start);
        pane.state.MarkGameStarted();
        pane.cards.OnGameStart();
    }

    // The dealt table after the trump went to banker with six bottom cards.
    void DecideTrump(int banker)
    {
        StartGame();
        DealToEnd();
        int six[6] = {1, 2, 3, 4, 5, 6};
        pane.state.SetBanker(banker);
        pane.state.SetCallCard(MakeCardCode(2, 1));
        pane.state.SetBottom(six);
        pane.state.MarkTrumpDecided();
    }

    // The deal to its end, one WM_TIMER per card; at most limit ticks.
    int DealToEnd(int limit = 400)
    {
        int ticks = 0;
        while (pane.cards.IsDealing() && ticks < limit) {
            pane.SendMessage(WM_TIMER, IDT_DEAL, 0);
            ++ticks;
        }
        return ticks;
    }

    void Shot(const char* name)
    {
        pane.Invalidate(FALSE);
        pane.UpdateWindow();
        YatPumpMessages(200);
        EXPECT_TRUE(YatSaveWindowShot(pane.Parent(), name));
    }

    CTestTablePane pane;
};

// ---- the key-colour blits ----

// A 4 x 2 picture: key colour in the left column, red, green, blue after.
HBITMAP MakeKeyedPicture(COLORREF key)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, 2);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF row[4] = {key, RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            ::SetPixel(dc, x, y, row[x]);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

TEST(TransparentBlits, KeyColourKeepsTheTargetAtOneSizeAndStretched)
{
    constexpr COLORREF kKey = RGB(255, 0, 255);
    constexpr COLORREF kBack = RGB(10, 20, 30);
    HBITMAP picture = MakeKeyedPicture(kKey);
    CTestCanvas canvas(40, 20, kBack);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    ::SetTextColor(canvas.Dc(), RGB(1, 2, 3));
    ::SetBkColor(canvas.Dc(), RGB(4, 5, 6));
    ASSERT_TRUE(DrawTransparentBitmap(dc, 0, 0, 4, 2, picture, kKey));
    EXPECT_EQ(kBack, canvas.At(0, 0));
    EXPECT_EQ(RGB(200, 0, 0), canvas.At(1, 1));
    EXPECT_EQ(RGB(0, 0, 200), canvas.At(3, 0));
    // Stretched three times: the key column is three pixels of background.
    ASSERT_TRUE(DrawTransparentBitmap(dc, 10, 10, 12, 6, picture, kKey));
    for (int x = 10; x < 13; ++x) {
        EXPECT_EQ(kBack, canvas.At(x, 12)) << x;
    }
    EXPECT_EQ(RGB(200, 0, 0), canvas.At(13, 15));
    EXPECT_EQ(RGB(0, 200, 0), canvas.At(17, 10));
    EXPECT_EQ(kBack, canvas.At(22, 12));
    // The target's colours are as they were.
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(canvas.Dc()));
    EXPECT_EQ(RGB(4, 5, 6), ::GetBkColor(canvas.Dc()));
    // No picture, no size: nothing drawn.
    EXPECT_FALSE(DrawTransparentBitmap(dc, 30, 0, 4, 2, nullptr, kKey));
    EXPECT_FALSE(DrawTransparentBitmap(dc, 30, 0, 0, 2, picture, kKey));
    EXPECT_EQ(kBack, canvas.At(30, 0));

    // The same picture prepared in an atlas draws the same pixels.
    CMaskAtlas atlas;
    ASSERT_TRUE(atlas.Create(20, 4));
    AtlasCell cell = atlas.AddKeyed(picture, kKey, 12, 6);
    EXPECT_FALSE(cell.Ready);  // taller than the atlas
    cell = atlas.AddKeyed(picture, kKey, 8, 4);
    ASSERT_TRUE(cell.Ready);
    CTestCanvas second(20, 10, kBack);
    atlas.Draw(CDC::FromHandle(second.Dc()), cell, 2, 3);
    EXPECT_EQ(kBack, second.At(3, 4));
    EXPECT_EQ(RGB(200, 0, 0), second.At(4, 4));
    EXPECT_EQ(RGB(0, 0, 200), second.At(9, 6));
    EXPECT_EQ(kBack, second.At(10, 6));
    // Parts outside the cell are refused.
    atlas.DrawPart(CDC::FromHandle(second.Dc()), cell, 6, 0, 4, 4, 12, 0);
    EXPECT_EQ(kBack, second.At(12, 0));
    ::DeleteObject(picture);
}

// ---- the seat board ----

TEST_F(BoardsTest, SeatPanelShowsNamePointsRedFivesAndBankerIcon)
{
    Open();
    pane.seats.SetPoints(0, 35);  // chair 0 is seat 3 (own chair 0)
    pane.seats.SetHeartFivesTaken(0, 3);
    pane.seats.SetDiamondFivesLost(0, 1);
    pane.state.SetBanker(0);
    pane.seats.MarkBanker(0);
    CTestCanvas canvas(1024, 768, kTableColour);
    ASSERT_TRUE(canvas.Ready());
    Paint(canvas);

    CRect panel = pane.seats.GetPanelRect(3);
    const SeatPanel* record = pane.seats.GetPanel(3);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("东家", record->Name);
    // The name in white inside the panel, around its origin.
    CRect name(record->NamePos.x, record->NamePos.y, record->NamePos.x + 40, record->NamePos.y + 18);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), name), 10);
    // The points in yellow.
    CRect points(record->PointsPos.x, record->PointsPos.y, record->PointsPos.x + 30, record->PointsPos.y + 22);
    EXPECT_GT(canvas.Count(RGB(255, 255, 0), points), 10);
    // The banker side's background across the panel (pixel of the skin's
    // bmpHZhuang at its middle, stretched 1:1 horizontally at full length).
    HBITMAP banker = TestSkinEngine()->GetBitmapRes("bmpHZhuang");
    ASSERT_NE(nullptr, banker);
    // (229 x 24 stretched to 229 x 27: row 13 comes from row 13 * 24 / 27).
    EXPECT_EQ(BitmapPixel(banker, 2, 13 * 24 / 27), canvas.At(panel.left + 2, panel.top + 13));

    // Red fives: picture 316 (three heart fives taken) in slot 0, 323 (one
    // diamond five lost) in slot 1; one picture per counter.
    std::vector<PanelIcon> icons = pane.seats.PlanRedFiveIcons(3);
    ASSERT_EQ(2u, icons.size());
    EXPECT_EQ(316, icons[0].Resource);
    EXPECT_EQ(323, icons[1].Resource);
    for (const PanelIcon& icon : icons) {
        HBITMAP picture = pane.seats.Pictures().RedFive(icon.Resource);
        ASSERT_NE(nullptr, picture) << icon.Resource;
        POINT p = OpaquePoint(picture, RED_FIVE_KEY, 8, 8);
        ASSERT_GE(p.x, 0);
        EXPECT_EQ(BitmapPixel(picture, p.x, p.y), canvas.At(icon.X + p.x, icon.Y + p.y)) << icon.Resource;
    }
    // The banker icon right of the bottom panel, bottom-aligned with it.
    HBITMAP icon = pane.seats.Pictures().BankerIcon();
    ASSERT_NE(nullptr, icon);
    POINT p = OpaquePoint(icon, MARK_KEY, 6, 6);
    ASSERT_GE(p.x, 0);
    int x = panel.right + 5;
    int y = panel.bottom - BANKER_ICON_SIZE;
    EXPECT_EQ(BitmapPixel(icon, p.x, p.y), canvas.At(x + p.x, y + p.y));
    // Its key colour shows the table.
    EXPECT_EQ(kTableColour, canvas.At(x, y));
    canvas.SavePng("draw_seat_panel.png");
}

TEST_F(BoardsTest, ReadySeatNameTurnsYellowAndChairsOutsideAreIgnored)
{
    Open();
    pane.seats.MarkReady(1);  // own chair 0: chair 1 is seat 0
    pane.seats.MarkReady(7);
    pane.seats.MarkReady(-1);
    EXPECT_EQ(1, pane.seats.GetPanel(0)->Ready);
    EXPECT_EQ(0, pane.seats.GetPanel(1)->Ready);
    EXPECT_EQ(0, pane.seats.GetPanel(2)->Ready);
    CTestCanvas canvas(1024, 768, kTableColour);
    Paint(canvas);
    CRect panel = pane.seats.GetPanelRect(0);
    EXPECT_GT(canvas.Count(RGB(255, 255, 0), panel), 20);  // seat 0 ready: yellow name
    EXPECT_EQ(0, canvas.Count(RGB(255, 255, 0), pane.seats.GetPanelRect(2)));
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), pane.seats.GetPanelRect(2)), 20);
    // Out of range seats draw nothing and have no rectangles.
    EXPECT_TRUE(pane.seats.GetPanelRect(-1).IsRectEmpty());
    EXPECT_TRUE(pane.seats.GetClockRect(4).IsRectEmpty());
    CTestCanvas empty(1024, 768, kTableColour);
    pane.seats.DrawSeatPanel(CDC::FromHandle(empty.Dc()), -1);
    pane.seats.DrawSeatPanel(CDC::FromHandle(empty.Dc()), 4);
    EXPECT_EQ(1024 * 768, empty.Count(kTableColour, CRect(0, 0, 1024, 768)));
}

TEST_F(BoardsTest, ClockShowsTwoDigitGlyphs)
{
    Open();
    pane.state.SetTableFlags(0);
    pane.seats.CSeatBoardCore::StartClock(1, 5);
    CTestCanvas canvas(1024, 768, kTableColour);
    Paint(canvas);
    CRect clock = pane.seats.GetClockRect(1);
    HBITMAP digits = pane.seats.Pictures().Digits();
    ASSERT_NE(nullptr, digits);
    // "05": cell 0, then cell 5 fourteen pixels to the right; every pixel
    // of both cells is the strip's or (key) the table's.
    int mismatches = 0;
    int glyph = 0;
    for (int i = 0; i < 2; ++i) {
        int cell = i == 0 ? 0 : 5;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 13; ++x) {
                COLORREF source = BitmapPixel(digits, cell * 13 + x, y);
                COLORREF want = source == DIGIT_KEY ? kTableColour : source;
                glyph += source != DIGIT_KEY;
                mismatches += canvas.At(clock.left + i * CLOCK_DIGIT_STEP + x, clock.top + y) != want;
            }
        }
    }
    EXPECT_GT(glyph, 20);
    EXPECT_EQ(0, mismatches);
    // A hidden clock draws nothing.
    pane.seats.ClearClock();
    CTestCanvas hidden(1024, 768, kTableColour);
    Paint(hidden);
    EXPECT_EQ(clock.Width() * clock.Height(), hidden.Count(kTableColour, clock));
}

TEST_F(BoardsTest, GameStartAndSnapshotStartTheViewsClockAndBottomWait)
{
    Open();
    pane.myChair = 2;
    struct Case {
        int game;
        int levelChange;
        int tableClocks;
    } cases[] = {{1, 0, 0}, {2, 0, 1}, {2, 1, 0}, {5, 0, 1}};
    for (const Case& c : cases) {
        pane.tableClocks = 0;
        GameStartInfo start = MakeStart(2);
        start.nGameNumber = c.game;
        start.nBanker = 3;  // own chair 2: chair 3 is seat 0
        pane.state.ApplyGameStart(&start);
        pane.state.GetSnapshot().nClientLevelChange = c.levelChange;
        pane.seats.ResetForGameStart();
        EXPECT_EQ(c.tableClocks, pane.tableClocks) << c.game << " " << c.levelChange;
        EXPECT_EQ(c.tableClocks, pane.seats.GetPanel(0)->Banker) << c.game;
        EXPECT_EQ(c.tableClocks ? 0 : -1, pane.seats.GetClockSeat()) << c.game;
    }
    // A snapshot in the bottom phase with another banker switches the
    // bottom-wait picture on; with me as banker not.
    pane.state.MarkTrumpDecided();
    pane.state.SetBanker(3);
    pane.seats.LoadFromGameState();
    EXPECT_TRUE(pane.bottomWait);
    pane.bottomWait = FALSE;
    pane.state.SetBanker(2);
    pane.seats.LoadFromGameState();
    EXPECT_FALSE(pane.bottomWait);
}

TEST_F(BoardsTest, ShownMarksReachTheWindowAtOnce)
{
    Open();
    pane.UpdateWindow();
    YatPumpMessages(100);
    // Each mark's first opaque pixel on the window after its show.
    struct Case {
        const char* name;
        std::function<void()> show;
        CRect rect;
        HBITMAP picture;
    } cases[] = {
        {"ready", [&] { pane.seats.MarkReady(2); }, pane.seats.GetReadyMarkRect(1), pane.seats.Pictures().ReadyMark()},
        {"offline", [&] { pane.seats.ShowOfflineMark(2); }, pane.seats.GetOfflineMarkRect(2),
         pane.seats.Pictures().OfflineMark()},
        {"hosted", [&] { pane.seats.ShowHostedMark(3); }, pane.seats.GetHostedMarkRect(3),
         pane.seats.Pictures().HostedBanner()},
        {"bottom wait", [&] { pane.seats.ShowBottomWait(); }, pane.seats.GetBottomWaitRect(),
         pane.seats.Pictures().BottomWait()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.picture);
        POINT p = OpaquePoint(c.picture, MARK_KEY, c.rect.Width() / 3, c.rect.Height() / 3);
        ASSERT_GE(p.x, 0);
        // The pane's own paint draws none of these marks.
        pane.Invalidate(FALSE);
        pane.UpdateWindow();
        CTestImage shot;
        ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
        EXPECT_EQ(kTableColour, shot.GetPixel(c.rect.left + p.x, c.rect.top + p.y));
        c.show();
        ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
        EXPECT_EQ(BitmapPixel(c.picture, p.x, p.y), shot.GetPixel(c.rect.left + p.x, c.rect.top + p.y));
    }
    // The ready mark's panel shows the name in yellow.
    EXPECT_EQ(1, pane.seats.GetPanel(1)->Ready);
    // The clock drawn at its seat, then erased to the table.
    pane.seats.CSeatBoardCore::StartClock(0, 8);
    pane.seats.DrawCountdown();
    CRect clock = pane.seats.GetClockRect(0);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    int glyph = 0;
    for (int y = clock.top; y < clock.bottom; ++y) {
        for (int x = clock.left; x < clock.right; ++x) {
            glyph += shot.GetPixel(x, y) != kTableColour;
        }
    }
    EXPECT_GT(glyph, 20);
    pane.seats.EraseCountdown(0);
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    for (int y = clock.top; y < clock.bottom; ++y) {
        for (int x = clock.left; x < clock.right; ++x) {
            ASSERT_EQ(kTableColour, shot.GetPixel(x, y)) << x << "," << y;
        }
    }
    pane.seats.DrawCountdown();
    EXPECT_TRUE(YatSaveWindowShot(pane.Parent(), "draw_marks.png"));
}

// ---- the card board ----

TEST_F(BoardsTest, MyFaceAndSideBacksComeFromTheirPictures)
{
    Open();
    ASSERT_TRUE(pane.cards.Pictures().HasFaces());
    int hand[45];
    std::fill(hand, hand + 45, -1);
    hand[0] = 82;   // heart "6"
    hand[1] = 120;  // spade "A"
    pane.cards.SetHandCards(3, 2, hand);
    pane.cards.SetHandFaceDown(3, 0);
    pane.cards.SetHandPresent(0, 0);
    int side[45];
    std::fill(side, side + 45, -1);
    for (int i = 0; i < 10; ++i) {
        side[i] = 0;
    }
    pane.cards.SetHandCards(0, 10, side);
    pane.cards.SetHandFaceDown(0, 1);
    pane.cards.SetHandCards(1, 10, side);
    pane.cards.SetHandFaceDown(1, 1);
    CTestCanvas canvas(1024, 768, kTableColour);
    Paint(canvas);

    // The last card of my hand lies on top: its face at its place.
    int slot = pane.cards.LastCardSlot(3);
    ASSERT_GE(slot, 0);
    BoardRect card = pane.cards.GetCardRect(3, slot);
    HBITMAP face = pane.cards.Pictures().Face(GetCardImageIndex(pane.cards.GetHandPlace(3, slot)->Code));
    ASSERT_NE(nullptr, face);
    for (POINT p : {POINT{35, 48}, POINT{8, 8}, POINT{60, 85}}) {
        EXPECT_EQ(BitmapPixel(face, p.x, p.y), canvas.At(card.left + p.x, card.top + p.y)) << p.x << "," << p.y;
    }
    // Outside its rounded top-right corner the mask keeps the table.
    EXPECT_EQ(kTableColour, canvas.At(card.right - 1, card.top));

    // The left hand: sideways small backs of kind 0.
    HBITMAP back0 = TestSkinEngine()->GetBitmapRes("CardBack_Small0");
    ASSERT_NE(nullptr, back0);
    int first = pane.cards.FirstCardSlot(0);
    int last = pane.cards.LastCardSlot(0);
    BoardRect top = pane.cards.GetCardRect(0, last);
    EXPECT_EQ(BitmapPixel(back0, 34, 25), canvas.At(top.left + 34, top.top + 25));
    EXPECT_EQ(SMALL_CARD_H, top.right - top.left);
    EXPECT_GE(first, 0);
    // The top hand: upright backs of kind 1.
    HBITMAP back1 = TestSkinEngine()->GetBitmapRes("CardBack_Small1");
    BoardRect up = pane.cards.GetCardRect(1, pane.cards.FirstCardSlot(1));
    EXPECT_EQ(BitmapPixel(back1, 25, 34), canvas.At(up.left + 25, up.top + 34));
    canvas.SavePng("draw_faces_and_backs.png");
}

TEST_F(BoardsTest, HitTestingFindsTheTopmostCardUnderTheMouse)
{
    Open();
    std::vector<int> hand = Series(10, 3);
    pane.cards.SetHandCards(3, 10, hand.data());
    int first = pane.cards.FirstCardSlot(3);
    int last = pane.cards.LastCardSlot(3);
    BoardRect a = pane.cards.GetCardRect(3, first);
    BoardRect b = pane.cards.GetCardRect(3, first + 1);
    BoardRect z = pane.cards.GetCardRect(3, last);
    struct Case {
        int x, y, want;
    } cases[] = {
        {a.left + 2, a.top + 50, first},      // the visible strip of the first card
        {b.left + 2, b.top + 50, first + 1},  // the next card covers the first
        {z.right - 2, z.top + 50, last},      // the whole last card
        {z.right + 2, z.top + 50, -1},        // right of the hand
        {a.left - 2, a.top + 50, -1},         // left of it
        {a.left + 2, a.top - 14, -1},         // above the cards (not raised)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.want, pane.cards.HitTestCardAt(c.x, c.y)) << c.x << "," << c.y;
    }
    // A raised card answers above the row.
    pane.cards.SetSelected(3, first + 1, 1);
    EXPECT_EQ(first + 1, pane.cards.HitTestCardAt(b.left + 2, b.top - 10));
}

TEST_F(BoardsTest, DealRunsOnTimerTicksToItsEndAndArmsTheCallTimer)
{
    Open();
    StartGame();
    ASSERT_TRUE(pane.cards.IsDealing());
    EXPECT_TRUE(pane.IsTimerArmed(IDT_DEAL));
    EXPECT_EQ(DEAL_STEP_MS, pane.timers[IDT_DEAL]);
    EXPECT_TRUE(pane.callButtons);
    EXPECT_FALSE(pane.IsTableButtonEnabled(IDC_CALL_SUIT0));
    EXPECT_EQ(0, pane.state.GetDealFinished());
    // The first four cards go to positions 3, 2, 1, 0 in order.
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        int before[4];
        for (int p = 0; p < 4; ++p) {
            before[p] = pane.cards.CountHandCards(p);
        }
        pane.SendMessage(WM_TIMER, IDT_DEAL, 0);
        for (int p = 0; p < 4; ++p) {
            if (pane.cards.CountHandCards(p) == before[p] + 1) {
                order.push_back(p);
            }
        }
    }
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), order);
    Shot("draw_table_1024_dealing.png");

    int ticks = DealToEnd();
    EXPECT_EQ(152, ticks);
    EXPECT_FALSE(pane.cards.IsDealing());
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(39, pane.cards.CountHandCards(p)) << p;
    }
    int deck = 0;
    for (int k = 0; k < DECK_PLACES; ++k) {
        deck += pane.cards.GetDeckPlace(k)->Present;
    }
    EXPECT_EQ(6, deck);
    EXPECT_FALSE(pane.IsTimerArmed(IDT_DEAL));
    EXPECT_EQ(1, pane.state.GetDealFinished());
    ASSERT_TRUE(pane.IsTimerArmed(IDT_CALL_TRUMP));
    EXPECT_EQ(5000u, pane.timers[IDT_CALL_TRUMP]);
    EXPECT_TRUE(pane.cards.IsCallTimerArmed());
    // One deal sound per card of my hand (2000, or 2003 with a button).
    int dealSounds = 0;
    for (auto& s : pane.sounds) {
        dealSounds += s.first == SOUND_DEAL || s.first == SOUND_DEAL_CALLABLE;
    }
    EXPECT_EQ(39, dealSounds);
    // Ticks after the end change nothing.
    pane.SendMessage(WM_TIMER, IDT_DEAL, 0);
    EXPECT_EQ(39, pane.cards.CountHandCards(0));
    Shot("draw_table_1024_dealt.png");
}

// The server's call seconds give a window timer's period within its range.
static_assert(CallTrumpPeriodMs(5) == 5000u);
static_assert(CallTrumpPeriodMs(-3) == 0u);
static_assert(CallTrumpPeriodMs(0x7FFFFFFF) <= 0x7FFFFFFFu);
static_assert(CallTrumpPeriodMs(0x7FFFFFFF) >= 0x7FFFFFFFu - 1000u);

TEST_F(BoardsTest, LookerOnDealArmsNoCallTimer)
{
    Open();
    pane.lookerOn = TRUE;
    StartGame();
    EXPECT_EQ(156, DealToEnd());
    EXPECT_EQ(39, pane.cards.CountHandCards(3));
    EXPECT_FALSE(pane.IsTimerArmed(IDT_CALL_TRUMP));
    EXPECT_FALSE(pane.cards.IsCallTimerArmed());
    EXPECT_FALSE(pane.cards.EnableCallButtonFor(0));
}

TEST_F(BoardsTest, PartialRepaintsReachTheWindow)
{
    Open();
    // Through the host's kept buffer and through a picture of their own.
    for (BOOL keep : {TRUE, FALSE}) {
        SCOPED_TRACE(keep ? "kept buffer" : "own picture");
        pane.keepBuffer = keep;
        int list[45];
        std::fill(list, list + 45, -1);
        list[0] = 16;  // diamond "5"
        list[1] = 30;
        pane.cards.SetPlayedCards(1, 2, list);
        pane.UpdateWindow();
        YatPumpMessages(100);
        pane.cards.RedrawPlayed(1);
        CTestImage shot;
        ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
        BoardRect area = pane.cards.GetPlayedRect(1);
        const CardSprite* s = pane.cards.GetPlayedPlace(1, (45 - 2) / 2 + 1);
        ASSERT_NE(nullptr, s);
        ASSERT_TRUE(s->Present);
        HBITMAP face = pane.cards.Pictures().Face(GetCardImageIndex(s->Code));
        int x = area.left + s->X + 40;
        int y = area.top + s->Y + 60;
        EXPECT_EQ(BitmapPixel(face, 40, 60), shot.GetPixel(x, y));
        // Erased: the table again, while the model keeps the cards.
        pane.cards.ErasePlayed(1);
        ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
        EXPECT_EQ(kTableColour, shot.GetPixel(x, y));
        EXPECT_EQ(2, pane.cards.CountPlayed(1));
        // A repaint reaches only its rectangle: my hand's repaint leaves the
        // erased played area alone even though the model holds cards there.
        pane.cards.RedrawHand(3);
        ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
        EXPECT_EQ(kTableColour, shot.GetPixel(x, y));
    }
}

TEST_F(BoardsTest, ANewLeadErasesTheOtherPlayedAreasOnTheWindow)
{
    Open();
    int list[45];
    std::fill(list, list + 45, -1);
    for (int p = 0; p < 4; ++p) {
        list[0] = 12 + 13 * p;
        pane.cards.SetPlayedCards(p, 1, list);
    }
    pane.Invalidate(FALSE);
    pane.UpdateWindow();
    CTestImage shot;
    // The centre of each played card: a face pixel before, the table after.
    auto centre = [&](int p) {
        const CardSprite* s = pane.cards.GetPlayedPlace(p, p == 1 || p == 3 ? 22 : 0);
        BoardRect area = pane.cards.GetPlayedRect(p);
        return POINT{area.left + s->X + 35, area.top + s->Y + 48};
    };
    POINT points[4];
    for (int p = 0; p < 4; ++p) {
        points[p] = centre(p);
    }
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    for (int p = 0; p < 4; ++p) {
        EXPECT_NE(kTableColour, shot.GetPixel(points[p].x, points[p].y)) << p;
    }
    EXPECT_EQ(0b0111, pane.cards.ClearOtherPlayed(3));
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(kTableColour, shot.GetPixel(points[p].x, points[p].y)) << p;
        EXPECT_EQ(0, pane.cards.CountPlayed(p));
    }
    EXPECT_NE(kTableColour, shot.GetPixel(points[3].x, points[3].y));
    pane.cards.ErasePlayedAndClear();
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    EXPECT_EQ(kTableColour, shot.GetPixel(points[3].x, points[3].y));
    EXPECT_EQ(0, pane.cards.CountPlayed(3));
}

TEST_F(BoardsTest, PointCardsFlyToTheScoreBoardOnlyForDefenders)
{
    Open();
    pane.scoreCapacity = 10;
    pane.state.SetBanker(0);  // my chair: the banker's side is seats 3 and 1
    int cards[4][45];
    for (auto& row : cards) {
        std::fill(row, row + 45, -1);
    }
    cards[0][0] = 16;  // diamond "5"
    cards[1][0] = 8;   // diamond "10"
    cards[2][0] = 11;  // diamond "K"
    cards[3][0] = 2;   // diamond "4": no points
    for (int p = 0; p < 4; ++p) {
        pane.cards.SetPlayedCards(p, 1, cards[p]);
    }
    // Won by my partner (seat 1): nothing flies.
    pane.cards.FlyPointCards(1);
    EXPECT_TRUE(pane.scoreCards.empty());
    // Won by a defender (seat 0): the three point cards reach the board.
    pane.sounds.clear();
    pane.cards.FlyPointCards(0);
    std::vector<int> got = pane.scoreCards;
    std::sort(got.begin(), got.end());
    EXPECT_EQ((std::vector<int>{8, 11, 16}), got);
    EXPECT_EQ(3, std::count(pane.sounds.begin(), pane.sounds.end(),
                            std::make_pair(UINT(SOUND_FLY), DWORD(SOUND_MODE_ASYNC))));
    // Cards the board shows already do not fly again.
    pane.cards.FlyPointCards(2);
    EXPECT_EQ(3u, pane.scoreCards.size());
}

// ---- the notifications' view side ----

// The trump decided for a banker: who gets the bury button and who the
// bottom-wait picture.
TEST_F(BoardsTest, TrumpDecidedAsksTheViewByWhoIsBanker)
{
    struct Case {
        const char* name;
        int banker;  // chair (own chair 0)
        BOOL lookerOn;
        BOOL bury;
        BOOL bottomWait;
        int myCards;
    } cases[] = {
        {"I am banker", 0, FALSE, TRUE, FALSE, 45},
        {"another banker", 2, FALSE, FALSE, TRUE, 39},
        {"I watch the banker", 0, TRUE, FALSE, FALSE, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        pane.lookerOn = c.lookerOn;
        DecideTrump(c.banker);
        pane.dealAndCall = TRUE;
        pane.sounds.clear();
        pane.cards.OnTrumpDecided();
        EXPECT_EQ(c.bury, pane.buryButton);
        EXPECT_EQ(c.bottomWait, pane.bottomWait);
        EXPECT_FALSE(pane.callButtons);
        EXPECT_FALSE(pane.IsTableButtonEnabled(IDC_CALL_SUIT2));
        EXPECT_EQ(1, pane.bankerClocks);
        EXPECT_FALSE(pane.dealAndCall);
        EXPECT_EQ(c.myCards, pane.cards.CountHandCards(3));
        ASSERT_FALSE(pane.sounds.empty());
        EXPECT_EQ(SOUND_TRUMP_DECIDED, pane.sounds.back().first);
        if (c.bottomWait) {
            // The bottom-wait picture reached the window at once.
            CTestImage shot;
            ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
            CRect r = pane.seats.GetBottomWaitRect();
            HBITMAP picture = pane.seats.Pictures().BottomWait();
            POINT p = OpaquePoint(picture, MARK_KEY, 20, 10);
            ASSERT_GE(p.x, 0);
            EXPECT_EQ(BitmapPixel(picture, p.x, p.y), shot.GetPixel(r.left + p.x, r.top + p.y));
        }
        pane.Close();
        pane.bankerClocks = 0;
        pane.buryButton = FALSE;
        pane.bottomWait = FALSE;
    }
}

TEST_F(BoardsTest, BottomHandedOverShowsThePlayButtonsForTheBanker)
{
    Open();
    DecideTrump(0);
    pane.cards.OnTrumpDecided();
    ASSERT_EQ(45, pane.cards.CountHandCards(3));
    pane.state.MarkBottomBuried();
    pane.sounds.clear();
    pane.cards.OnBottomCards();
    EXPECT_EQ(39, pane.cards.CountHandCards(3));
    EXPECT_TRUE(pane.shown[IDC_HOST_ON]);
    EXPECT_TRUE(pane.shown[IDC_VIEW_BOTTOM]);
    EXPECT_TRUE(pane.playButton);
    ASSERT_FALSE(pane.sounds.empty());
    EXPECT_EQ(SOUND_BOTTOM, pane.sounds.back().first);
    int present = 0;
    for (int i = 0; i < BOTTOM_PLACES; ++i) {
        present += pane.cards.GetBottomPlace(i)->Present;
    }
    EXPECT_EQ(6, present);

    // The banker looks at the bottom: spread on the window, stacked again in
    // the model, the timer restores the picture.
    EXPECT_TRUE(pane.cards.ViewBottom());
    EXPECT_TRUE(pane.IsTimerArmed(IDT_BOTTOM_VIEW));
    EXPECT_EQ(BOTTOM_VIEW_MS, pane.timers[IDT_BOTTOM_VIEW]);
    EXPECT_FALSE(pane.cards.GetBottomPlace(0)->FaceUp);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    BoardRect bottom = pane.cards.GetBottomRect();
    HBITMAP face = pane.cards.Pictures().Face(GetCardImageIndex(pane.cards.GetBottomPlace(0)->Code));
    EXPECT_EQ(BitmapPixel(face, 5, 50), shot.GetPixel(bottom.left + 5, bottom.top + 50));
    // Not for another player's bottom.
    pane.state.SetBanker(1);
    pane.timers.clear();
    EXPECT_FALSE(pane.cards.ViewBottom());
    EXPECT_FALSE(pane.IsTimerArmed(IDT_BOTTOM_VIEW));
}

TEST_F(BoardsTest, AcceptedBuryHidesTheBottomAndShrinksMyHand)
{
    Open();
    DecideTrump(0);
    pane.cards.OnTrumpDecided();
    ASSERT_TRUE(pane.buryButton);
    int six[6] = {};
    // Five selected: no bury.
    for (int k = 0; k < 5; ++k) {
        pane.cards.SetSelected(3, k, 1);
    }
    EXPECT_FALSE(pane.cards.PrepareBury(six));
    pane.cards.SetSelected(3, 5, 1);
    std::vector<int> chosen;
    for (int k = 0; k < 6; ++k) {
        chosen.push_back(pane.cards.GetHandPlace(3, k)->Code);
    }
    ASSERT_TRUE(pane.cards.PrepareBury(six));
    EXPECT_EQ(chosen, std::vector<int>(six, six + 6));
    pane.cards.FinishBury();
    EXPECT_FALSE(pane.buryButton);
    EXPECT_EQ(39, pane.cards.CountHandCards(3));
    EXPECT_EQ(0, pane.cards.CountSelected(3));
    EXPECT_FALSE(pane.cards.GetBottomPlace(0)->Present);
    // The window shows the shrunk hand: the left end of the old 45 cards is
    // table again.
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    BoardRect hand = pane.cards.GetHandRect(3);
    EXPECT_EQ(kTableColour, shot.GetPixel(hand.left + 5, hand.top + 60));
    // A looker-on never buries, whatever is selected.
    for (int k = 10; k < 16; ++k) {
        pane.cards.SetSelected(3, k, 1);
    }
    pane.lookerOn = TRUE;
    EXPECT_FALSE(pane.cards.PrepareBury(six));
    pane.lookerOn = FALSE;
    EXPECT_TRUE(pane.cards.PrepareBury(six));
}

TEST_F(BoardsTest, AutoBurySelectsTheSixLightestAndSendsTheBuryCommand)
{
    Open();
    std::vector<int> hand = Series(45, 3);
    pane.cards.SetHandCards(3, 45, hand.data());
    pane.cards.SortHandRange(3, 1);
    pane.buryButton = TRUE;
    pane.cards.AutoBury();
    EXPECT_FALSE(pane.buryButton);
    EXPECT_EQ((std::vector<UINT>{IDC_BURY}), pane.commands);
    EXPECT_EQ(6, pane.cards.CountSelected(3));
    for (int k = 39; k < 45; ++k) {
        EXPECT_TRUE(pane.cards.IsSelected(3, k)) << k;
    }
    // Fewer than six cards: nothing selected, no command.
    pane.commands.clear();
    hand = Series(3, 3);
    pane.cards.SetHandCards(3, 3, hand.data());
    pane.cards.AutoBury();
    EXPECT_TRUE(pane.commands.empty());
}

TEST_F(BoardsTest, ReviewsPaintTheOtherBlocksAndKeepTheTrick)
{
    Open();
    int list[45];
    std::fill(list, list + 45, -1);
    for (int p = 0; p < 4; ++p) {
        list[0] = 8 + p * 39;  // the "10"s
        pane.cards.SetPlayedCards(p, 1, list);
    }
    pane.cards.SaveLastTrick();
    list[0] = 12;
    for (int p = 0; p < 4; ++p) {
        pane.cards.SetPlayedCards(p, 1, list);
    }
    pane.UpdateWindow();
    YatPumpMessages(100);
    pane.sounds.clear();
    pane.cards.ReviewLastTrick();
    EXPECT_TRUE(pane.IsTimerArmed(IDT_LAST_TRICK));
    EXPECT_EQ(REVIEW_MS, pane.timers[IDT_LAST_TRICK]);
    ASSERT_FALSE(pane.sounds.empty());
    EXPECT_EQ(SOUND_CLICK, pane.sounds[0].first);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(pane.GetSafeHwnd(), shot));
    for (int p = 0; p < 4; ++p) {
        const CardSprite* s = pane.cards.GetLastTrickPlace(p, p == 1 || p == 3 ? 22 : 0);
        ASSERT_TRUE(s && s->Present) << p;
        BoardRect area = pane.cards.GetPlayedRect(p);
        HBITMAP face = pane.cards.Pictures().Face(GetCardImageIndex(s->Code));
        EXPECT_EQ(BitmapPixel(face, 35, 48), shot.GetPixel(area.left + s->X + 35, area.top + s->Y + 48)) << p;
        // The model still holds the current trick.
        EXPECT_EQ(12, pane.cards.GetPlayedPlace(p, p == 1 || p == 3 ? 22 : 0)->Code) << p;
    }
    // A looker-on sees no reviews.
    pane.timers.clear();
    pane.lookerOn = TRUE;
    pane.cards.ReviewPointCards();
    EXPECT_FALSE(pane.IsTimerArmed(IDT_POINT_CARDS));
}

TEST_F(BoardsTest, CallStateShowsTheCopiesAndRestoreNeverPassesForALookerOn)
{
    Open();
    StartGame();
    DealToEnd();
    pane.state.SetLastCaller(2);  // seat 1
    pane.state.SetCallCard(MakeCardCode(3, 1));
    pane.state.SetCardsShown(2);
    pane.sounds.clear();
    pane.cards.OnCallState();
    EXPECT_EQ(2, pane.cards.CountPlayed(1));
    ASSERT_FALSE(pane.sounds.empty());
    EXPECT_EQ(std::make_pair(UINT(SOUND_CALL_SHOWN), DWORD(SOUND_MODE_ASYNC)), pane.sounds[0]);
    // Two copies shown: only three copies of another suit's level card may
    // outbid; my hand (every fourth code) holds at most one of each.
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_FALSE(pane.IsTableButtonEnabled(CallButtonForSuit(suit))) << suit;
    }

    // Re-entering in the calling phase: a player passes, a looker-on not.
    pane.cards.RestoreFromSnapshot();
    EXPECT_EQ(1, pane.passes);
    pane.lookerOn = TRUE;
    pane.cards.RestoreFromSnapshot();
    EXPECT_EQ(1, pane.passes);
}

TEST_F(BoardsTest, RestoredPlayShowsTheButtonsOfAPlayerOnly)
{
    struct Case {
        const char* name;
        BOOL lookerOn;
        int banker;
        int current;
        bool bottomPhase;
        bool viewBottom, play, reviews, hostOn, bury, bankerClock;
    } cases[] = {
        {"banker in turn", FALSE, 0, 0, false, true, true, true, true, false, false},
        {"defender waiting", FALSE, 1, 2, false, false, false, true, true, false, false},
        {"looker-on", TRUE, 0, 0, false, false, false, false, false, false, false},
        {"burying banker", FALSE, 0, 0, true, false, false, true, false, true, true},
        {"looker-on while burying", TRUE, 0, 0, true, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        pane.lookerOn = c.lookerOn;
        TableSnapshotInfo& snapshot = pane.state.GetSnapshot();
        for (int chair = 0; chair < 4; ++chair) {
            snapshot.HandCount[chair] = 20;
        }
        for (int i = 0; i < 45; ++i) {
            snapshot.Hand[i] = i < 20 ? i * 5 : -1;
        }
        int six[6] = {1, 2, 3, 4, 5, 6};
        pane.state.SetBottom(six);
        pane.state.SetBanker(c.banker);
        snapshot.nCurrentChair = c.current;
        pane.state.MarkGameStarted();
        pane.state.MarkTrumpDecided();
        if (!c.bottomPhase) {
            pane.state.MarkBottomBuried();
        }
        pane.cards.RestoreFromSnapshot();
        EXPECT_EQ(c.viewBottom, pane.shown[IDC_VIEW_BOTTOM] != FALSE);
        EXPECT_EQ(c.play, pane.playButton != FALSE);
        EXPECT_EQ(c.reviews, pane.shown[IDC_VIEW_LAST_TRICK] != FALSE);
        EXPECT_EQ(c.reviews, pane.shown[IDC_VIEW_POINT_CARDS] != FALSE);
        EXPECT_EQ(c.hostOn, pane.shown[IDC_HOST_ON] != FALSE);
        EXPECT_EQ(c.bury, pane.buryButton != FALSE);
        EXPECT_EQ(c.bankerClock, pane.bankerClocks == 1);
        EXPECT_EQ(0, pane.passes);
        EXPECT_EQ(c.lookerOn ? 0 : 20, pane.cards.IsHandFaceUp(3) ? pane.cards.CountHandCards(3) : 0);
        pane.Close();
        pane.shown.clear();
        pane.playButton = pane.buryButton = FALSE;
        pane.bankerClocks = 0;
    }
}

TEST_F(BoardsTest, PlaySoundWaitsAndMarksRedFives)
{
    Open();
    int cards[45];
    std::fill(cards, cards + 45, -1);
    cards[0] = 12;
    pane.cards.PlayCardsSound(cards);
    cards[1] = 81;  // heart "5"
    pane.cards.PlayCardsSound(cards);
    ASSERT_EQ(2u, pane.sounds.size());
    EXPECT_EQ(std::make_pair(UINT(SOUND_PLAY), DWORD(SOUND_MODE_SYNC)), pane.sounds[0]);
    EXPECT_EQ(std::make_pair(UINT(SOUND_PLAY_RED_FIVE), DWORD(SOUND_MODE_SYNC)), pane.sounds[1]);
}

// ---- the card DLL ----

TEST_F(BoardsTest, CardPicturesFromTheHallFolderOfTheMachineIni)
{
    std::string machineIni(GetMachineIniPath());
    char saved[MAX_PATH] = {};
    ::GetPrivateProfileStringA("SYSTEM", "ExePath", "\x01", saved, MAX_PATH, machineIni.c_str());
    std::string hall = ScratchFolder("hall");
    ASSERT_FALSE(hall.empty());
    ASSERT_TRUE(::CopyFileA((TestProgramDir() + "jncardres.dll").c_str(), (hall + "jncardres.dll").c_str(), FALSE));
    ASSERT_TRUE(::WritePrivateProfileStringA("SYSTEM", "ExePath", (hall + "GameHall.exe").c_str(), machineIni.c_str()));

    CCardPictures pictures;
    CCardBoard board;
    EXPECT_TRUE(board.LoadCardBitmaps(TestSkinEngine()));
    EXPECT_TRUE(board.Pictures().HasFaces());
    EXPECT_NE(nullptr, board.Pictures().Mask(CARD_MASK_SIDE));
    // The DLL was freed again: the folder's copy can go.
    EXPECT_TRUE(::DeleteFileA((hall + "jncardres.dll").c_str()));
    // Without it the faces and masks are empty, the skin's backs stay.
    EXPECT_FALSE(board.LoadCardBitmaps(TestSkinEngine()));
    EXPECT_FALSE(board.Pictures().HasFaces());
    EXPECT_EQ(nullptr, board.Pictures().Face(0));
    EXPECT_NE(nullptr, board.Pictures().SmallBack(3));

    ::WritePrivateProfileStringA("SYSTEM", "ExePath", std::string(saved) == "\x01" ? nullptr : saved,
                                 machineIni.c_str());
}

TEST_F(BoardsTest, MissingCardDllDrawsNoFaces)
{
    std::string empty = ScratchFolder("nohall");
    ASSERT_NE(nullptr, TestSkinEngine());
    ASSERT_TRUE(pane.Open(1024, 768, FALSE, empty));
    pane.SeatPlayers(kNames);
    pane.cards.LayoutHands();
    pane.cards.LayoutPlayed();
    int hand[45];
    std::fill(hand, hand + 45, -1);
    for (int i = 0; i < 5; ++i) {
        hand[i] = 40 + i;
    }
    pane.cards.SetHandCards(3, 5, hand);
    pane.cards.SetPlayedCards(0, 2, hand);
    EXPECT_FALSE(pane.cards.Pictures().HasFaces());
    CTestCanvas canvas(1024, 768, kTableColour);
    Paint(canvas);
    CRect hand3(pane.cards.GetHandRect(3).left, pane.cards.GetHandRect(3).top, pane.cards.GetHandRect(3).right,
                pane.cards.GetHandRect(3).bottom);
    EXPECT_EQ(hand3.Width() * hand3.Height(), canvas.Count(kTableColour, hand3));
}

// ---- screenshots ----

TEST_F(BoardsTest, TableScreenshotsWithPlayedCardsAndTheBottom)
{
    for (int size = 0; size < 2; ++size) {
        int w = size == 0 ? 1024 : 800;
        int h = size == 0 ? 768 : 600;
        CTestTablePane& p = pane;
        Open(w, h, size == 1);
        StartGame();
        for (int i = 0; i < 60; ++i) {
            p.SendMessage(WM_TIMER, IDT_DEAL, 0);
        }
        Shot(size == 0 ? "draw_table_1024_deal60.png" : "draw_table_800_deal60.png");
        DealToEnd();
        Shot(size == 0 ? "draw_table_1024_after_deal.png" : "draw_table_800_after_deal.png");
        // A trick in play: a card from every seat, and the bottom stacked.
        int six[6] = {3, 17, 44, 70, 101, 140};
        p.cards.SetBottomCards(six, 1);
        p.cards.SetBottomLayout(false);
        p.cards.ShowBottom(1);
        int played[4][45];
        for (auto& row : played) {
            std::fill(row, row + 45, -1);
        }
        played[0][0] = 16;
        played[0][1] = 29;
        played[1][0] = 8;
        played[1][1] = 21;
        played[2][0] = 11;
        played[2][1] = 24;
        played[3][0] = 12;
        played[3][1] = 25;
        for (int q = 0; q < 4; ++q) {
            p.cards.SetPlayedCards(q, 2, played[q]);
        }
        p.seats.SetPoints(1, 40);
        p.seats.SetHeartFivesTaken(1, 2);
        Shot(size == 0 ? "draw_table_1024_played.png" : "draw_table_800_played.png");
        p.cards.SetBottomLayout(true);
        p.cards.ShowBottom(1);
        Shot(size == 0 ? "draw_table_1024_bottom.png" : "draw_table_800_bottom.png");
        p.Close();
    }
}

}  // namespace
