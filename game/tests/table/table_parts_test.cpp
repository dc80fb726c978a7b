// The score board pane and the result dialog under Wine. The pane: point
// cards from jncardres.dll in their suit rows, the corner total, both tabs
// (mouse, tip timer), the history list's rows and columns. The dialog: a
// result of the rules engine, its size, button, placement in screen
// coordinates, the layered style set once, the colour key, dragging, and a
// main window closed during the modal loop. Screenshots of each.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "card_layout.h"
#include "cardres/card_ids.h"
#include "game_draw.h"
#include "kobu_res.h"
#include "records.h"
#include "result_dlg.h"
#include "score_board.h"
#include "result_fixture.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

namespace {

// The two greens differ so that a pixel count can tell the tiled background from the corner drawn
// on the table colour.
constexpr COLORREF kFelt = RGB(30, 96, 40);
constexpr COLORREF kTableColour = RGB(20, 70, 30);

// The card code: 39 per suit, 13 per copy within the suit, ranks from 1 for the two. The spade
// five is 3 * 39 + 4 - 1 = 120, and the third copy of the diamond king is 0 + 12 - 1 + 26 = 37.
int Card(int suit, int rank, int copy = 0)
{
    return suit * 39 + rank - 1 + 13 * copy;
}
constexpr int FIVE = 4, TEN = 9, KING = 12;

// The right and bottom edges are exclusive and cut to the image, so a rectangle reaching past it
// counts just what exists. The left and top are not cut and must not be negative.
int CountColour(const CTestImage& image, COLORREF colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1 && y < image.Height(); ++y) {
        for (int x = x0; x < x1 && x < image.Width(); ++x) {
            n += image.GetPixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// The card faces of jncardres.dll and the test's table.
class CTestSource : public CScoreBoardSource {
public:
    // The DLL is mapped as a data file, for its resources alone. If it is missing, the handles
    // stay null and HasPictures tells the tests so. One mask bitmap serves the different faces.
    CTestSource()
    {
        m_dll = ::LoadLibraryExA("jncardres.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        m_faceDC.CreateCompatibleDC(nullptr);
        m_maskDC.CreateCompatibleDC(nullptr);
        if (m_dll != nullptr) {
            m_mask = static_cast<HBITMAP>(
                ::LoadImageA(m_dll, MAKEINTRESOURCEA(kCardLargeMask), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        }
    }
    // The bitmaps came from LoadImage without sharing, so this object owns them and deletes them.
    // DrawCardFace has already selected them out of the DCs, which GDI requires before a bitmap
    // can be deleted.
    ~CTestSource() override
    {
        for (HBITMAP b : m_faces) {
            if (b != nullptr) {
                ::DeleteObject(b);
            }
        }
        if (m_mask != nullptr) {
            ::DeleteObject(m_mask);
        }
        if (m_dll != nullptr) {
            ::FreeLibrary(m_dll);
        }
    }
    bool HasPictures() const { return m_dll != nullptr && m_mask != nullptr; }

    // Draws through a face DC and a mask DC. An unknown card or missing pictures return FALSE
    // before anything is selected.
    BOOL DrawCardFace(CDC* dc, int card, int x, int y) override
    {
        const int index = GetCardImageIndex(card);
        if (index < 0 || !HasPictures()) {
            return FALSE;
        }
        // A face is loaded at its first use and kept, so repeated repaints do not load it again.
        if (m_faces[index] == nullptr) {
            m_faces[index] = static_cast<HBITMAP>(
                ::LoadImageA(m_dll, MAKEINTRESOURCEA(kCardFaceFirst + index), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        }
        HGDIOBJ oldFace = m_faceDC.SelectObject(m_faces[index]);
        HGDIOBJ oldMask = m_maskDC.SelectObject(m_mask);
        const BOOL done = BlitTransparentMasked(dc, x, y, kCardFaceWidth, kCardFaceHeight, &m_faceDC, &m_maskDC, 0, 0,
                                                kCardKeyColour);
        // Putting the old bitmaps back frees the face and the mask from the DCs for the next call
        // and for the destructor.
        m_faceDC.SelectObject(oldFace);
        m_maskDC.SelectObject(oldMask);
        ++drawn;
        return done;
    }
    void TileBackground(CDC* dc, const RECT& rect) override { dc->FillSolidRect(&rect, kFelt); }
    COLORREF GetTableColour() override { return kTableColour; }
    std::string GetPlayerName(int chair) override
    {
        static const char* names[4] = {"东风", "南风", "西风", "北风"};
        return IsValidChair(chair) ? names[chair] : "";
    }
    int GetGameNumber() override { return gameNumber; }
    bool IsGameRunning() override { return running; }
    bool RestoresSnapshot() override { return restores; }
    const TableSnapshotInfo* GetSnapshot() override { return &snapshot; }

    // Tests write these fields directly and the pane reads them through the getters above, so a
    // value must be set before the call or message that makes the pane ask for it.
    int gameNumber = 0;
    bool running = false;
    bool restores = false;
    int drawn = 0;
    TableSnapshotInfo snapshot = {};

private:
    HMODULE m_dll = nullptr;
    HBITMAP m_mask = nullptr;
    HBITMAP m_faces[kCardFaceCount] = {};
    CDC m_faceDC;
    CDC m_maskDC;
};

class ScoreBoardPane : public ::testing::Test {
protected:
    // Builds the pane without a frame or document. An ASSERT that fails in here leaves Open alone,
    // not the calling test.
    void Open(int width = 357, int height = 150)
    {
        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(m_parent.CreateEx(0, cls, "score", WS_POPUP | WS_VISIBLE, 30, 30, width, height, nullptr, nullptr));
        view = new CTableView2;
        // The source is in place before the window exists, so creation and the first update can
        // already ask it for data.
        view->SetSource(&source);
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &m_parent,
                                 AFX_IDW_PANE_FIRST));
        // Normally the MFC frame triggers this call. There is no frame here, so the test makes it.
        view->OnInitialUpdate();
        ::MoveWindow(view->GetSafeHwnd(), 0, 0, width, height, TRUE);
        YatPumpMessages(100);
    }
    // The view is not deleted here: destroying the parent destroys the child window, and MFC views
    // delete themselves at that point.
    void TearDown() override
    {
        if (m_parent.GetSafeHwnd()) {
            m_parent.DestroyWindow();
        }
    }
    // Redraws and pumps messages first, so the picture shows the state after the latest change. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    CTestImage Capture()
    {
        view->Redraw();
        YatPumpMessages(100);
        CTestImage image;
        EXPECT_TRUE(YatCaptureClient(view->GetSafeHwnd(), image));
        return image;
    }
    // Gives -1 when the list has no header, which no expected count equals.
    int HeaderColumns()
    {
        HWND header = reinterpret_cast<HWND>(view->GetList().SendMessage(LVM_GETHEADER));
        return header != nullptr ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : -1;
    }
    std::string Cell(int row, int column) { return static_cast<const char*>(view->GetList().GetItemText(row, column)); }

    CTestSource source;
    CWnd m_parent;
    CTableView2* view = nullptr;
};

TEST_F(ScoreBoardPane, CapturedCardsInTheirRowsAndTheTotal)
{
    ASSERT_TRUE(source.HasPictures()) << "jncardres.dll beside the test";
    Open();
    // No points: the corner shows no total.
    CTestImage image = Capture();
    EXPECT_EQ(CountColour(image, RGB(255, 255, 0), 250, 110, 357, 150), 0);
    EXPECT_EQ(image.GetPixel(200, 5), SCORE_STRIP_COLOUR);
    CScoreBoardCore& core = view->GetCore();
    // Beside the titles, low in each tab.
    EXPECT_EQ(image.GetPixel(core.TabX(0) + 2, 20), SCORE_TAB_CURRENT_COLOUR) << "the first tab is current";
    EXPECT_EQ(image.GetPixel(core.TabX(1) + 2, 20), SCORE_TAB_OTHER_COLOUR);

    // A spade five, a heart ten, a diamond king: 25 points.
    view->AddPointCard(Card(3, FIVE));
    view->AddPointCard(Card(2, TEN));
    view->AddPointCard(Card(0, KING, 2));
    // Each suit has a row of 12 places, spades first, then hearts, clubs and diamonds. The first
    // card of a suit takes the row's first place: 0, 12 and 36.
    EXPECT_EQ(view->FindCardSlot(Card(3, FIVE)), 0);
    EXPECT_EQ(view->FindCardSlot(Card(2, TEN)), 12);
    EXPECT_EQ(view->FindCardSlot(Card(0, KING, 2)), 36);
    EXPECT_EQ(view->GetPointsTotal(), 25);
    int x = 0, y = 0;
    // Place 0 holds the spade five, so the next spade goes to place 1. Asking for a free place
    // reports it without filling it.
    EXPECT_EQ(view->FindFreeCardSlot(Card(3, KING), x, y), 1);
    int sx = 0, sy = 0;
    ASSERT_TRUE(view->GetCardSlot(1, sx, sy));
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
    // Four rows of 12 give places 0 to 47, so 48 is the first one outside.
    EXPECT_FALSE(view->GetCardSlot(48, sx, sy));
    image = Capture();
    YatSaveWindowShot(m_parent.GetSafeHwnd(), "score_board_points.png");
    // Each card's face is white where the felt lay; a free place shows felt.
    // Each card's visible top (down to the next row) is mostly its white
    // face; a free place of an empty row is felt.
    const int stepY = core.GetStepY();
    for (int slot : {0, 12, 36}) {
        ASSERT_TRUE(view->GetCardSlot(slot, sx, sy));
        EXPECT_GT(CountColour(image, RGB(255, 255, 255), sx + 3, sy + 3, sx + 68, sy + stepY - 2), 600) << slot;
    }
    ASSERT_TRUE(view->GetCardSlot(29, sx, sy));
    // An exact match: 20 by 20 is 400 pixels, so a single pixel of a stray card would show.
    EXPECT_EQ(CountColour(image, kFelt, sx, sy, sx + 20, sy + 20), 400) << "the clubs row is empty";
    // The corner reads 共, a bold 25 and 分 in yellow on the table colour.
    EXPECT_GT(CountColour(image, RGB(255, 255, 0), 280, 120, 357, 150), 40);
    EXPECT_GT(CountColour(image, kTableColour, 280, 120, 357, 150), 40);

    // A new hand clears the places.
    view->OnGameStart();
    EXPECT_EQ(view->FindCardSlot(Card(3, FIVE)), -1);
    image = Capture();
    EXPECT_EQ(CountColour(image, RGB(255, 255, 0), 250, 110, 357, 150), 0);
    ASSERT_TRUE(view->GetCardSlot(0, sx, sy));
    EXPECT_EQ(CountColour(image, RGB(255, 255, 255), sx, sy, sx + 71, sy + 96), 0);
}

TEST_F(ScoreBoardPane, TabsFollowTheMouseAndTheTipTimer)
{
    Open();
    view->SendMessage(WM_GAME_ENTERED, 0, 0);
    CScoreBoardCore& core = view->GetCore();
    const int secondX = core.TabX(1) + 10;
    // Moving the mouse over a tab is enough to select it; no button is pressed.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(secondX, 10));
    EXPECT_EQ(core.GetCurrentTab(), 1);
    CTestImage image = Capture();
    YatSaveWindowShot(m_parent.GetSafeHwnd(), "score_board_history.png");
    EXPECT_TRUE(view->GetList().IsWindowVisible()) << "the second tab shows the list";
    RECT list = {};
    ::GetWindowRect(view->GetList().GetSafeHwnd(), &list);
    RECT pane = {};
    ::GetWindowRect(view->GetSafeHwnd(), &pane);
    // The list fills the pane's width and starts below the strip, so the tabs stay within reach of
    // the mouse.
    EXPECT_EQ(list.top - pane.top, SCORE_TAB_STRIP);
    EXPECT_EQ(list.right - list.left, pane.right - pane.left);
    EXPECT_EQ(image.GetPixel(core.TabX(1) + 2, 20), SCORE_TAB_CURRENT_COLOUR);

    // The first tab's corner under the second tab's slope keeps the second.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(core.TabX(0) + core.TabWidth(0) + 9, 21));
    EXPECT_EQ(core.GetCurrentTab(), 1);
    // The tip timer runs: it brings the first tab back and hides the list.
    view->SendMessage(WM_TIMER, IDT_SCORE_TIP, 0);
    EXPECT_EQ(core.GetCurrentTab(), 0);
    // KillTimer fails when no such timer exists, which is how the test sees that the handler had
    // already stopped it.
    EXPECT_FALSE(::KillTimer(view->GetSafeHwnd(), IDT_SCORE_TIP)) << "the timer killed itself";
    Capture();
    EXPECT_FALSE(view->GetList().IsWindowVisible());
    // Back on the second tab, then straight to the first by the mouse.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(secondX, 10));
    // Here KillTimer succeeds, which proves that the timer was running. It also removes it, so the
    // return to the first tab below can come from the mouse alone.
    EXPECT_TRUE(::KillTimer(view->GetSafeHwnd(), IDT_SCORE_TIP)) << "moving onto the second tab starts the timer";
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
    EXPECT_EQ(core.GetCurrentTab(), 0);
    Capture();
    EXPECT_FALSE(view->GetList().IsWindowVisible());
}

TEST_F(ScoreBoardPane, HistoryRowsNewestFirst)
{
    Open();
    view->SendMessage(WM_GAME_ENTERED, 0, 0);
    // Names, totals and four empty hand columns.
    EXPECT_EQ(HeaderColumns(), 6);
    // One heading row and a row per player, so chair 2 is found in row 3.
    ASSERT_EQ(view->GetList().GetItemCount(), 5);
    EXPECT_EQ(Cell(0, 0), "  用户名");
    EXPECT_EQ(Cell(0, 1), "累计积分");
    EXPECT_EQ(Cell(3, 0), "西风");
    // Changes per hand, by chair. Chair 0 ends at 3 - 6 + 2 = -1, the total expected in row 1.
    const int32_t scores[3][4] = {{3, -3, 3, -3}, {-6, 6, -6, 6}, {2, -2, 2, -2}};
    for (int game = 1; game <= 3; ++game) {
        source.gameNumber = game;
        view->AddHandResult(game, scores[game - 1]);
    }
    // Newest first: with n hands, hand g stands in column 2 + n - g. With 3 hands, hand 1 is in
    // column 4.
    EXPECT_EQ(Cell(0, 2), "第3局");
    EXPECT_EQ(Cell(0, 3), "第2局");
    EXPECT_EQ(Cell(0, 4), "第1局");
    EXPECT_EQ(Cell(1, 1), "-1");
    EXPECT_EQ(Cell(2, 3), "6");
    // A resize rebuilds the list from the game number: hand 1 stays.
    ::MoveWindow(view->GetSafeHwnd(), 0, 0, 340, 140, TRUE);
    YatPumpMessages(50);
    EXPECT_EQ(Cell(0, 4), "第1局");
    EXPECT_EQ(HeaderColumns(), 6);
    // Hands up to 7: columns added once each.
    for (int game = 4; game <= 7; ++game) {
        source.gameNumber = game;
        // Chair 0 gains 4 + 5 + 6 + 7 = 22 on top of -1, which makes the 21 expected below.
        const int32_t change[4] = {game, -game, game, -game};
        view->AddHandResult(game, change);
    }
    // Two fixed columns and seven hands. Up to four hands fit in the columns that were there from
    // the start, so hands 5 to 7 add one each.
    EXPECT_EQ(HeaderColumns(), 9);
    view->UpdateGameColumn(8);
    view->UpdateGameColumn(0);
    EXPECT_EQ(HeaderColumns(), 9) << "no column inserted twice";
    EXPECT_EQ(Cell(0, 2), "第7局");
    EXPECT_EQ(Cell(0, 8), "第1局");
    // A result past the history changes nothing.
    EXPECT_EQ(Cell(1, 1), "21");
    const int32_t big[4] = {100, 100, 100, 100};
    view->AddHandResult(100, big);
    EXPECT_EQ(Cell(1, 1), "21");
    // The list must be on the current tab to appear in the screenshot.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(view->GetCore().TabX(1) + 10, 10));
    Capture();
    YatSaveWindowShot(m_parent.GetSafeHwnd(), "score_board_seven_hands.png");
}

TEST_F(ScoreBoardPane, RejoinRestoresTheSnapshotsCards)
{
    Open();
    // The whole state is prepared before WM_GAME_ENTERED, the message on which the pane restores
    // it.
    source.restores = true;
    source.gameNumber = 4;
    source.running = true;
    source.snapshot.nDefenderPointCards = 40;  // more than a hand has
    // 36 cards over 4 suits make 9 per suit, which fits a row of 12. Many codes repeat, and each
    // repeat still has to take a place of its own for the count to reach 36.
    for (int i = 0; i < 36; ++i) {
        source.snapshot.DefenderPointCards[i] = Card(i % 4, i % 2 ? TEN : FIVE, (i / 8) % 3);
    }
    view->SendMessage(WM_GAME_ENTERED, 0, 0);
    EXPECT_EQ(view->GetCore().CountPointCards(), 36);
    // Hands 4 running: columns for three finished hands at least.
    EXPECT_EQ(HeaderColumns(), 2 + 4);
    Capture();
    YatSaveWindowShot(m_parent.GetSafeHwnd(), "score_board_restored.png");
}

// ---- the result dialog ----

std::function<bool(HWND)> g_step;
// The timer that runs the pending step, 0 when none is set. TearDown relies on that to know
// whether one is left over.
UINT_PTR g_timer = 0;
CResultDlg* g_dialog = nullptr;

// DoModal blocks the test, so the test's actions run from this timer, which the dialog's own
// message loop dispatches. Ticks before the dialog is visible return and leave the timer running.
void CALLBACK StepTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = g_dialog != nullptr ? g_dialog->GetSafeHwnd() : nullptr;
    if (dialog == nullptr || !::IsWindowVisible(dialog)) {
        return;
    }
    ::KillTimer(nullptr, g_timer);
    g_timer = 0;
    // The timer is stopped and the step moved out before it runs, because a step may pump messages
    // and must not be started a second time from inside itself.
    auto step = std::move(g_step);
    g_step = nullptr;
    if (step) {
        step(dialog);
    }
}

// Call this before DoModal. The dialog must outlive the modal loop, as its address is kept. With
// no window, SetTimer picks the id itself, so the returned id is the one to kill.
void RunWithStep(CResultDlg& dialog, std::function<bool(HWND)> step)
{
    g_dialog = &dialog;
    g_step = std::move(step);
    g_timer = ::SetTimer(nullptr, 0, 30, StepTick);
}

// The same argument is played for each caller, and tests that need a special case overwrite fields
// in their copy. Should the hand fail, the test is marked failed and the result is still returned.
GameResultInfo PlayedResult()
{
    GameResultInfo r;
    EXPECT_TRUE(PlayHandResult(11, r)) << "the hand was played out";
    return r;
}

ResultNames Names()
{
    return TestResultNames();
}

// The folder keeps its closing backslash, so a relative path can be appended directly. A path
// without a backslash gives an empty string, since npos + 1 wraps to 0.
std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of('\\') + 1);
}

class ResultDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        // The dialog positions expected in the tests come from this window: origin (20, 10), size
        // 700 by 560.
        ASSERT_TRUE(m_table.CreateEx(0, cls, "table", WS_POPUP | WS_VISIBLE, 20, 10, 700, 560, nullptr, nullptr));
        YatPumpMessages(50);
    }
    void TearDown() override
    {
        // A test that ended before its step ran leaves the timer set. The dialog was a local of
        // the test and is gone by now, so its pointer is dropped too.
        if (g_timer != 0) {
            ::KillTimer(nullptr, g_timer);
            g_timer = 0;
        }
        g_dialog = nullptr;
        if (m_table.GetSafeHwnd()) {
            m_table.DestroyWindow();
        }
    }
    CWnd m_table;
};

// Collected while the dialog is open and compared after DoModal returns, when the window no longer
// exists. The counts start at -1, which satisfies neither the zero nor the more-than-20
// expectations, so a failed capture cannot pass.
struct DialogSeen {
    RECT window = {};
    RECT button = {};
    LONG_PTR exStyle = 0;
    int layeredSets = -1;
    LRESULT hits[4] = {};
    int yellowAt95 = -1;
    int yellowAt110 = -1;
    int redFiveBlock = -1;
    int belowRows = -1;
    COLORREF key = 0;
    DWORD keyFlags = 0;
};

// Runs inside the modal loop. The button's rectangle is moved to be relative to the window, so
// that it does not depend on where the dialog was placed.
DialogSeen Inspect(HWND dialog, const char* shot)
{
    DialogSeen seen;
    ::GetWindowRect(dialog, &seen.window);
    ::GetWindowRect(::GetDlgItem(dialog, IDC_RESULT_CLOSE), &seen.button);
    ::OffsetRect(&seen.button, -seen.window.left, -seen.window.top);
    // Repaint a few times: the style stays set once.
    for (int i = 0; i < 3; ++i) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    seen.exStyle = ::GetWindowLongPtrA(dialog, GWL_EXSTYLE);
    // Read after the three repaints, so a style set again on painting would show as more than 1.
    seen.layeredSets = g_dialog->GetLayeredSets();
    BYTE alpha = 0;
    ::GetLayeredWindowAttributes(dialog, &seen.key, &alpha, &seen.keyFlags);
    // Four points given in window coordinates. WM_NCHITTEST expects screen coordinates, so the
    // window's origin is added.
    const POINT points[4] = {{5, 5}, {108, 60}, {200, 300}, {100, 160}};
    for (int i = 0; i < 4; ++i) {
        seen.hits[i] = ::SendMessageA(dialog, WM_NCHITTEST, 0,
                                      MAKELPARAM(seen.window.left + points[i].x, seen.window.top + points[i].y));
    }
    YatPumpMessages(50);
    CTestImage image;
    if (YatCaptureWindow(dialog, image)) {
        // Each band covers one height where yellow text may stand. Counting in separate bands
        // shows which lines were drawn and how far they were pushed down.
        seen.yellowAt95 = CountColour(image, RESULT_TEXT_COLOUR, 45, 95, 140, 108);
        seen.yellowAt110 = CountColour(image, RESULT_TEXT_COLOUR, 45, 110, 140, 123);
        seen.redFiveBlock = CountColour(image, RESULT_TEXT_COLOUR, 45, 170, 170, 183);
        seen.belowRows = CountColour(image, RESULT_TEXT_COLOUR, 45, 235, 170, 285);
    }
    YatSaveWindowShot(dialog, shot);
    return seen;
}

TEST_F(ResultDialog, APlayedHandsResult)
{
    const GameResultInfo result = PlayedResult();
    ASSERT_GE(result.nNextBanker, 0);
    CResultDlg dialog;
    dialog.LoadBackground(FALSE, ExeFolder().c_str());
    EXPECT_TRUE(dialog.HasBackground()) << "skins\\skin1\\result.bmp beside the test";
    GameResultInfo shown = result;
    // Without a last trick won by the defenders the bottom line is left out, which decides the
    // height of the lines that follow.
    shown.bDefendersWonLast = 0;
    dialog.SetTexts(BuildResultTexts(shown, 0, Names()));
    dialog.SetTableView(m_table.GetSafeHwnd(), 700, 560);
    DialogSeen seen;
    // Inspects first, then sends the command that a click on the close button would send. That
    // ends the modal loop with IDOK.
    RunWithStep(dialog, [&](HWND d) {
        seen = Inspect(d, "result_dialog.png");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_RESULT_CLOSE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(d, IDC_RESULT_CLOSE)));
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Right of the table's centre, vertically centred, in screen coordinates.
    EXPECT_EQ(seen.window.left, 20 + 350 + 108);
    EXPECT_EQ(seen.window.top, 10 + 280 - 167);
    EXPECT_EQ(seen.window.right - seen.window.left, 217);
    EXPECT_EQ(seen.window.bottom - seen.window.top, 334);
    // Centred across the dialog: (217 - 52) / 2 = 82. The top is 44 above the lower edge, 334 - 44
    // = 290.
    EXPECT_EQ(seen.button.left, 82);
    EXPECT_EQ(seen.button.top, 290);
    EXPECT_EQ(seen.button.right - seen.button.left, 52);
    EXPECT_EQ(seen.button.bottom - seen.button.top, 24);
    EXPECT_NE(seen.exStyle & WS_EX_LAYERED, 0);
    EXPECT_EQ(seen.layeredSets, 1);
    EXPECT_EQ(seen.key, RESULT_KEY_COLOUR);
    EXPECT_NE(seen.keyFlags & LWA_COLORKEY, 0u);
    for (LRESULT hit : seen.hits) {
        EXPECT_EQ(hit, HTCAPTION) << "any point drags the dialog";
    }
    // No bottom line: "下一局信息：" at y 95.
    EXPECT_GT(seen.yellowAt95, 20);
    EXPECT_EQ(seen.belowRows, 0) << "no red-five block: the rows end at y 215";
}

TEST_F(ResultDialog, RedFiveFormWithTheBottom)
{
    GameResultInfo result = PlayedResult();
    // The fields that decide the layout are set by hand, so the test does not depend on how the
    // played hand ended.
    result.bRedFive = 1;
    result.bDefendersWonLast = 1;
    result.nBottomPoints = 20;
    result.nBottomMultiplier = 4;
    for (int c = 0; c < 4; ++c) {
        result.RedFiveBonus[c] = c % 2 ? -30 : 30;
    }
    CResultDlg dialog;
    dialog.LoadBackground(TRUE, ExeFolder().c_str());
    EXPECT_TRUE(dialog.HasBackground());
    dialog.SetTexts(BuildResultTexts(result, 2, Names()));
    dialog.SetTableView(m_table.GetSafeHwnd(), 700, 560);
    DialogSeen seen;
    // A key message sent straight to the window skips the message loop, where dialogs normally
    // turn Escape into IDCANCEL, so that command is sent as well.
    RunWithStep(dialog, [&](HWND d) {
        seen = Inspect(d, "result_dialog_red_five.png");
        ::SendMessageA(d, WM_KEYDOWN, VK_ESCAPE, 0);
        ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // This form is 50 taller, 384 against 334. Half of it is 192, and the button keeps its 44 from
    // the lower edge: 384 - 44 = 340.
    EXPECT_EQ(seen.window.bottom - seen.window.top, 384);
    EXPECT_EQ(seen.window.top, 10 + 280 - 192);
    EXPECT_EQ(seen.button.top, 340);
    EXPECT_EQ(seen.layeredSets, 1);
    // The bottom line pushes "下一局信息：" to y 110; the red-five block shows.
    EXPECT_GT(seen.yellowAt110, 20);
    EXPECT_GT(seen.redFiveBlock, 20);
    // The same band is empty in the plain form, so yellow here comes from the extra block.
    EXPECT_GT(seen.belowRows, 20);
}

// Feeds the system's real input queue, which the window move loop listens to. It carries no
// coordinates, so SetCursorPos has to place the pointer beforehand.
void MouseInput(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof input);
}

// Non-zero while a drag is under way. It is also 0 before the drag starts, so CloseAfterDrag looks
// at the step count as well.
UINT_PTR g_dragTimer = 0;
int g_dragStep = 0;
POINT g_dragFrom = {};
RECT g_dragEnd = {};

// The drag's later steps, run by the system's move loop's dispatching.
void CALLBACK DragTick(HWND, UINT, UINT_PTR, DWORD)
{
    // Steps 1 to 5 move the pointer by 8 and 5 each, ending 40 right and 25 down. Step 6 releases
    // the button, without which the move loop would not end.
    ++g_dragStep;
    if (g_dragStep <= 5) {
        ::SetCursorPos(g_dragFrom.x + 8 * g_dragStep, g_dragFrom.y + 5 * g_dragStep);
        MouseInput(MOUSEEVENTF_MOVE);
        return;
    }
    MouseInput(MOUSEEVENTF_LEFTUP);
    ::KillTimer(nullptr, g_dragTimer);
    g_dragTimer = 0;
}

// Polls until the release has been sent. The final rectangle is taken before closing, since the
// window is gone once DoModal returns. The command is posted, so the dialog handles it after this
// callback has returned.
void CALLBACK CloseAfterDrag(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_dragTimer == 0 && g_dragStep > 5 && g_dialog != nullptr && g_dialog->GetSafeHwnd()) {
        ::KillTimer(nullptr, id);
        ::GetWindowRect(g_dialog->GetSafeHwnd(), &g_dragEnd);
        ::PostMessageA(g_dialog->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    }
}

TEST_F(ResultDialog, DraggedByTheMouse)
{
    CResultDlg dialog;
    dialog.LoadBackground(FALSE, ExeFolder().c_str());
    dialog.SetTexts(BuildResultTexts(PlayedResult(), 0, Names()));
    dialog.SetTableView(m_table.GetSafeHwnd(), 700, 560);
    RECT before = {};
    // This step only presses the button and starts the drag timer. The hit test answers HTCAPTION,
    // so the system's own move loop takes over, and later steps have to come from timers.
    RunWithStep(dialog, [&](HWND d) {
        ::SetForegroundWindow(d);
        ::GetWindowRect(d, &before);
        // A press on the picture (not the button), five moves, the release.
        g_dragFrom = {before.left + 60, before.top + 200};
        g_dragStep = 0;
        ::SetCursorPos(g_dragFrom.x, g_dragFrom.y);
        MouseInput(MOUSEEVENTF_LEFTDOWN);
        g_dragTimer = ::SetTimer(nullptr, 0, 30, DragTick);
        return true;
    });
    // Closed once the drag is over.
    const UINT_PTR closer = ::SetTimer(nullptr, 0, 50, CloseAfterDrag);
    dialog.DoModal();
    ::KillTimer(nullptr, closer);
    EXPECT_EQ(g_dragEnd.left - before.left, 40) << "the dialog followed the mouse";
    EXPECT_EQ(g_dragEnd.top - before.top, 25);
    EXPECT_EQ(g_dragEnd.right - g_dragEnd.left, 217);
}

// The main window goes away while the result is still on screen, and RunResultDialog has to report
// that to its caller.
TEST_F(ResultDialog, MainWindowClosedDuringTheModalLoop)
{
    CWnd* main = new CWnd;
    const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(main->CreateEx(0, cls, "main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    // The handle is saved because the object behind main is deleted during the loop. A handle can
    // still be tested afterwards, the pointer cannot.
    const HWND mainHandle = main->GetSafeHwnd();
    CResultDlg dialog;
    dialog.LoadBackground(FALSE, ExeFolder().c_str());
    dialog.SetTableView(nullptr, 700, 560);
    // Captured by reference, so that the pointer set to null here is the one checked after the
    // dialog closes.
    RunWithStep(dialog, [&](HWND d) {
        main->DestroyWindow();
        delete main;
        main = nullptr;
        ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        return true;
    });
    // False although the dialog itself was closed with IDOK: the answer tells whether the main
    // window is still there.
    EXPECT_FALSE(RunResultDialog(dialog, mainHandle));
    EXPECT_EQ(main, nullptr);

    // The counterpart with a living main window gives true. The missing picture shows that the
    // dialog also opens and closes without a background.
    CResultDlg second;
    second.LoadBackground(FALSE, "Z:\\nowhere\\");
    second.SetTableView(nullptr, 700, 560);
    EXPECT_FALSE(second.HasBackground()) << "a missing picture is not drawn";
    RunWithStep(second, [&](HWND d) {
        ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_TRUE(RunResultDialog(second, m_table.GetSafeHwnd()));
    // Without a view window the point is a screen point.
    EXPECT_EQ(second.GetPlacement().x, 350 + 108);
    EXPECT_EQ(second.GetPlacement().y, 280 - 167);
}

}  // namespace
