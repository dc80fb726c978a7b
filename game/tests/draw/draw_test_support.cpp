/*
 * Gives the seat and card drawing objects a real window to work in, with the pane acting as host
 * to both. Open creates the windows before it loads pictures, and SeatPlayers then fills the
 * player records. The pane answers timer, player and card slot requests from plain members. A
 * paint message composes the whole table in a memory buffer and copies it to the screen in one
 * step.
 */
#include "draw_test_support.h"

#include "table_paint.h"
#include "table_timers.h"
#include "yat_util.h"

#include <cstring>

std::string TestProgramDir()
{
    char dir[MAX_PATH + SPLIT_PATH_OUT_MAX] = {};
    GetModuleDir(dir);
    // Callers append file names directly, so the path has to end in a separator.
    return dir;
}

CSkinEngineBinding* TestSkinEngine()
{
    static CSkinEngineBinding engine;
    static bool tried = false;
    static bool loaded = false;
    if (!tried) {
        // Set before loading, so a failure is remembered: later calls return null without trying
        // again.
        tried = true;
        std::string dir = TestProgramDir();
        loaded = engine.Bind((dir + "qmSkin.dll").c_str()) &&
                 engine.LoadSkin((dir + "skins\\skin1\\skin.ini").c_str(), 0) == kSkinLoaded;
    }
    return loaded ? &engine : nullptr;
}

BEGIN_MESSAGE_MAP(CTestTablePane, CWnd)
ON_WM_PAINT()  // void OnPaint()
ON_WM_TIMER()  // void OnTimer(UINT_PTR id)
END_MESSAGE_MAP()

CTestTablePane::CTestTablePane()
{
    seats.SetHost(this);
    cards.SetHost(this);
}

CTestTablePane::~CTestTablePane()
{
    Close();
}

BOOL CTestTablePane::Open(int width, int height, BOOL smallScreen, const std::string& hallDir)
{
    m_width = width;
    m_height = height;
    small = smallScreen;
    if (!m_parent.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, nullptr,
                           nullptr)) {
        return FALSE;
    }
    if (!CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_parent.GetSafeHwnd(), nullptr)) {
        return FALSE;
    }
    CSkinEngineBinding* engine = TestSkinEngine();
    seats.LoadMarkBitmaps(engine);
    // An empty hallDir falls back to the program's own folder.
    cards.LoadCardBitmaps(engine, hallDir.empty() ? TestProgramDir() : hallDir);
    cards.SyncContext();
    return TRUE;
}

void CTestTablePane::Close()
{
    // Timers go first, because KillTimer needs the live window. KillTableTimer would erase entries
    // from the map during this walk, so it is not used here. The handle checks let Close run again
    // from the destructor.
    for (auto& t : timers) {
        if (realTimers && GetSafeHwnd()) {
            KillTimer(t.first);
        }
    }
    timers.clear();
    if (GetSafeHwnd()) {
        DestroyWindow();
    }
    if (m_parent.GetSafeHwnd()) {
        m_parent.DestroyWindow();
    }
}

void CTestTablePane::SeatPlayers(const char* const names[4])
{
    for (int chair = 0; chair < 4; ++chair) {
        GameUserInfo& p = m_players[chair];
        std::memset(&p, 0, sizeof(p));
        // Must not be zero, since GetPlayerRecord takes a zero UserId as an empty chair.
        p.UserId = 1000 + chair;
        p.Chair = chair;
        // Copying one byte less than the field keeps the terminating zero from the memset; longer
        // names are cut.
        std::strncpy(p.Name, names[chair], sizeof(p.Name) - 1);
    }
    seats.LoadSeatPlayers();
}

const GameUserInfo* CTestTablePane::GetPlayerRecord(int chair)
{
    if (chair < 0 || chair >= 4 || m_players[chair].UserId == 0) {
        return nullptr;
    }
    return &m_players[chair];
}

void CTestTablePane::DrawTableBackground(CDC* dc, const RECT& rect)
{
    dc->FillSolidRect(&rect, kTableColour);
    // Half of 346 is 173, which centres the logo horizontally. An 800 by 600 pane puts it at 227,
    // 120, a little above the middle.
    seats.Pictures().Logo().Draw(dc->GetSafeHdc(), m_width / 2 - 173, m_height / 2 - 180, 346, 281);
}

void CTestTablePane::ShowCallButtons(BOOL show)
{
    callButtons = show;
    for (int suit = 0; suit < 4; ++suit) {
        shown[CallButtonForSuit(suit)] = show;
    }
}

void CTestTablePane::DisableCallButtons()
{
    // Relies on the button ids being consecutive.
    for (UINT id = IDC_CALL_JOKER1; id <= IDC_CALL_SUIT3; ++id) {
        enabled[id] = FALSE;
    }
}

BOOL CTestTablePane::SetTableTimer(UINT id, UINT periodMs)
{
    // Recorded even when no real timer starts; setting the same id again replaces its period.
    timers[id] = periodMs;
    // The tests send the ticks themselves unless they ask for real timers.
    return realTimers && GetSafeHwnd() ? SetTimer(id, periodMs) != 0 : TRUE;
}

void CTestTablePane::KillTableTimer(UINT id)
{
    timers.erase(id);
    if (realTimers && GetSafeHwnd()) {
        KillTimer(id);
    }
}

BOOL CTestTablePane::FindCardSlot(int card)
{
    for (int c : scoreCards) {
        if (c == card) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CTestTablePane::FindFreeCardSlot(int card, POINT* place)
{
    // A full board leaves place unwritten. Passing null for place just asks whether there is room.
    if (static_cast<int>(scoreCards.size()) >= scoreCapacity) {
        return FALSE;
    }
    if (place) {
        // The score board lies right of the table: its places are beyond
        // the pane's right edge.
        place->x = 10 + 20 * static_cast<int>(scoreCards.size());
        place->y = 100;
    }
    return TRUE;
}

void CTestTablePane::PaintTable(CDC* dc)
{
    cards.SyncContext();
    CRect all(0, 0, m_width, m_height);
    DrawTableBackground(dc, all);
    for (int seat = 0; seat < 4; ++seat) {
        seats.DrawSeatPanel(dc, seat);
    }
    cards.DrawDeck(dc);
    // Later drawing covers earlier. The bottom cards normally lie beneath the hands, but while the
    // result shows they are drawn after them.
    if (!cards.GetResultShowing()) {
        cards.DrawBottom(dc);
    }
    for (int p = 0; p < 4; ++p) {
        cards.DrawHand(dc, p);
    }
    for (int p = 0; p < 3; ++p) {
        cards.DrawPlayed(dc, p);
    }
    if (cards.GetResultShowing()) {
        cards.DrawBottom(dc);
    }
    cards.DrawPlayed(dc, 3);
    seats.PaintCountdown(dc);
    if (bottomWait) {
        seats.PaintBottomWait(dc);
    }
    if (dealAndCall) {
        seats.PaintCallPhasePicture(dc);
    }
}

void CTestTablePane::OnPaint()
{
    // Constructed before the buffer check, because it validates the window; otherwise Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    ++paints;
    CDC* mem = m_buffer.Get(&dc, CSize(m_width, m_height));
    if (!mem) {
        return;
    }
    PaintTable(mem);
    dc.BitBlt(0, 0, m_width, m_height, mem, 0, 0, SRCCOPY);
}

void CTestTablePane::OnTimer(UINT_PTR id)
{
    if (id == IDT_DEAL) {
        cards.DealStep();
    } else if (id == IDT_CALL_TRUMP) {
        // Window timers repeat, so this one is stopped to fire once. Stopping it before the call
        // keeps a timer that CallTimerFired might start under the same id.
        KillTableTimer(IDT_CALL_TRUMP);
        cards.CallTimerFired();
    }
}
