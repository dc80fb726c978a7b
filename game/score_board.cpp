/*
 * Paints the captured-card pane and fills the score history list from a CScoreBoardCore, asking a
 * CScoreBoardSource for pictures, names and game state. Painting runs from OnDraw through DrawPane
 * to the cards, the total and the tabs, in a memory bitmap that is copied out in one go. History
 * changes reach the core first and then the list through UpdateGameColumn, which rewrites its
 * rows. OnGameEntered must have created the name and total columns before that method can add hand
 * columns. The source is borrowed and may be null, so its uses have fallbacks.
 */
#include "score_board.h"

#include <cstdio>
#include <cstring>

#include "game_draw.h"
#include "kobu_res.h"
#include "mfc/dialog.h"
#include "records.h"
#include "rule_table.h"
#include "yat_messages.h"

IMPLEMENT_DYNCREATE(CTableView2, CGameFormView)

BEGIN_MESSAGE_MAP(CTableView2, CGameFormView)
ON_WM_SIZE()                                // void OnSize(UINT type, int cx, int cy)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)  // LRESULT OnGameEntered(WPARAM, LPARAM)
ON_WM_TIMER()                               // void OnTimer(UINT_PTR id)
ON_WM_MOUSEMOVE()                           // void OnMouseMove(UINT flags, CPoint point)
END_MESSAGE_MAP()

namespace {

// Works on a copy of base, so one LOGFONT can serve several calls. Width 0 lets GDI pick the width
// that suits the new height. The returned pointer is the caller's own font object.
CFont* ScaledFont(CFont& font, const LOGFONTA& base, int height, int weight)
{
    LOGFONTA lf = base;
    lf.lfHeight = height;
    lf.lfWidth = 0;
    lf.lfWeight = weight;
    font.CreateFontIndirect(&lf);
    return &font;
}

}  // namespace

CTableView2::CTableView2() : CGameFormView(IDD_SCORE_BOARD) {}

CTableView2::~CTableView2()
{
    if (m_rowImages != nullptr) {
        ::ImageList_Destroy(m_rowImages);
    }
}

void CTableView2::DoDataExchange(CDataExchange* pDX)
{
    // Until the exchange has bound m_list it has no window, which is why the methods that use the
    // list test GetSafeHwnd first.
    CGameFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCORE_LIST, m_list);
}

void CTableView2::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // A zero scroll size leaves nothing to scroll; the cards are laid out to the client size
    // instead.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    LOGFONTA gui = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    ScaledFont(m_totalFont, gui, 16, FW_NORMAL);
    ScaledFont(m_numberFont, gui, 20, FW_BOLD);
    CreateTabs();
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    m_core.LayoutCardSlots(client.right, client.bottom);
}

// The order of the titles fixes the tab indices: the first becomes SCORE_TAB_POINTS, the second
// SCORE_TAB_HISTORY. Widths are measured in the bold font, so a tab keeps its width and its title
// still fits when it becomes current.
void CTableView2::CreateTabs()
{
    LOGFONTA own = {};
    HFONT paneFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    ::GetObjectA(paneFont != nullptr ? paneFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof own, &own);
    m_tabFont.CreateFontIndirect(&own);
    own.lfWeight = FW_BOLD;
    m_currentTabFont.CreateFontIndirect(&own);
    CClientDC dc(this);
    for (const char* title : {"抓分榜", "战绩榜"}) {
        const CSize size = GetTextSize(&dc, &m_currentTabFont, title);
        m_core.AddTab(title, size.cx);
    }
}

void CTableView2::OnGameStart()
{
    m_core.ClearPointCards();
    Redraw();
}

void CTableView2::AddPointCard(int card)
{
    // A negative index means no place was taken, so there is nothing new to paint.
    if (m_core.AddPointCard(card) >= 0) {
        Redraw();
    }
}

BOOL CTableView2::GetCardSlot(int index, int& x, int& y) const
{
    const PointCardSlot* slot = m_core.GetSlot(index);
    x = slot != nullptr ? slot->X : 0;
    y = slot != nullptr ? slot->Y : 0;
    return slot != nullptr ? TRUE : FALSE;
}

int CTableView2::GetPointsTotal() const
{
    // The core takes the rule table by non-const reference, so this const method hands it a local
    // one.
    CRuleTable rules;
    return m_core.GetPointsTotal(rules);
}

void CTableView2::AddHandResult(int game, const int32_t* scoreChange)
{
    if (m_core.RecordHandResult(game, scoreChange)) {
        // Target n lists hands n - 1 down to 1, so the hand just finished needs game + 1. After
        // hand 3 the target is 4, and column 2 shows hand 4 - (2 - 1) = 3.
        UpdateGameColumn(game + 1);
    }
}

// Adds the missing hand columns, then rewrites the rows. Columns are never removed here; those
// beyond the target's hands get empty text from HistoryCell. A negative target or a missing list
// window leaves the list as it is.
void CTableView2::UpdateGameColumn(int n)
{
    const int gameNumber = m_source != nullptr ? m_source->GetGameNumber() : 0;
    const bool running = m_source != nullptr && m_source->IsGameRunning();
    const int target = CScoreBoardCore::HistoryTarget(n, gameNumber, running);
    if (target < 0 || !m_list.GetSafeHwnd()) {
        return;
    }
    int columns = m_core.GetColumnCount();
    for (int add = m_core.ColumnsToAdd(target); add > 0; --add) {
        if (m_list.InsertColumn(columns, "", LVCFMT_CENTER, HISTORY_INSERTED_WIDTH) < 0) {
            // Stopping at the first failure keeps the stored count equal to the columns the
            // control really has.
            break;
        }
        ++columns;
    }
    m_core.SetColumnCount(columns);
    std::string names[CHAIR_COUNT];
    for (int c = 0; c < CHAIR_COUNT; ++c) {
        names[c] = m_source != nullptr ? m_source->GetPlayerName(c) : "";
    }
    // Deletes the rows but not the columns, whose widths therefore survive the rebuild.
    m_list.DeleteAllItems();
    for (int row = 0; row < HISTORY_ROWS; ++row) {
        // Column 0 is the item's own text and must be inserted before the row can take the texts
        // of the other columns.
        m_list.InsertItem(row, m_core.HistoryCell(row, 0, target, names).c_str());
        for (int column = 1; column < columns; ++column) {
            m_list.SetItemText(row, column, m_core.HistoryCell(row, column, target, names).c_str());
        }
    }
    m_list.Invalidate(TRUE);
    m_list.UpdateWindow();
    Redraw();
}

LRESULT CTableView2::OnGameEntered(WPARAM, LPARAM)
{
    const TableSnapshotInfo* snapshot = m_source != nullptr ? m_source->GetSnapshot() : nullptr;
    if (m_source != nullptr && m_source->RestoresSnapshot() && snapshot != nullptr) {
        m_core.RestorePointCards(snapshot->nDefenderPointCards, snapshot->DefenderPointCards);
    }
    // With columns already made, a repeated entry just refreshes the contents; creating them again
    // would double them.
    if (!m_list.GetSafeHwnd() || m_core.GetColumnCount() > 0) {
        UpdateGameColumn(0);
        return 0;
    }
    // The first argument is a mask, so the other extended styles of the list stay untouched.
    m_list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    // Rows 18 pixels high: a small-image list of that height.
    if (m_rowImages == nullptr) {
        m_rowImages = ::ImageList_Create(1, SCORE_ROW_HEIGHT, ILC_COLOR, 1, 0);
    }
    m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_rowImages));
    std::string names[CHAIR_COUNT];
    for (int c = 0; c < CHAIR_COUNT; ++c) {
        names[c] = m_source != nullptr ? m_source->GetPlayerName(c) : "";
    }
    const int gameNumber = m_source != nullptr ? m_source->GetGameNumber() : 0;
    const bool running = m_source != nullptr && m_source->IsGameRunning();
    int columns = 0;
    if (m_list.InsertColumn(columns, "", LVCFMT_CENTER, CScoreBoardCore::NameColumnWidth(names, CHAIR_COUNT)) >= 0) {
        ++columns;
    }
    if (m_list.InsertColumn(columns, "", LVCFMT_CENTER, HISTORY_TOTAL_WIDTH) >= 0) {
        ++columns;
    }
    // Makes the hand columns in their narrower width up front; later ones come from
    // UpdateGameColumn. Entering during hand 8 makes 7 columns, for hands 7 to 1.
    for (int i = CScoreBoardCore::InitialHandColumns(gameNumber, running); i > 0; --i) {
        if (m_list.InsertColumn(columns, "", LVCFMT_CENTER, HISTORY_HAND_WIDTH) < 0) {
            break;
        }
        ++columns;
    }
    // Must precede UpdateGameColumn, because ColumnsToAdd returns 0 while the stored count is
    // below the two fixed columns.
    m_core.SetColumnCount(columns);
    UpdateGameColumn(0);
    return 0;
}

void CTableView2::OnSize(UINT type, int cx, int cy)
{
    if (!StoreSize(cx, cy)) {
        return;
    }
    m_core.LayoutCardSlots(cx, cy);
    Invalidate(TRUE);
    UpdateGameColumn(0);
}

void CTableView2::OnTimer(UINT_PTR id)
{
    if (id != IDT_SCORE_TIP) {
        return;
    }
    // A window timer repeats until it is killed, and this one is meant to fire once for each
    // switch to the history.
    KillTimer(IDT_SCORE_TIP);
    if (m_core.OnTipTimer()) {
        Invalidate(TRUE);
    }
}

void CTableView2::OnMouseMove(UINT flags, CPoint point)
{
    const TabMouseResult r = m_core.OnMouseMove(point.x, point.y);
    if (r.StartTipTimer) {
        // Setting a timer with the same id replaces the running one, so the seven seconds count
        // from the latest switch.
        SetTimer(IDT_SCORE_TIP, SCORE_TIP_MS, nullptr);
    }
    if (r.Changed) {
        // No background erase is needed, since OnDraw covers the whole client area with its
        // bitmap.
        Invalidate(FALSE);
    }
    Default();
}

void CTableView2::OnDraw(CDC* dc)
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) {
        return;
    }
    // The DC goes before the bitmap, because GDI does not delete a bitmap that is still selected
    // into a DC.
    if (m_memDC.GetSafeHdc() != nullptr) {
        m_memDC.DeleteDC();
    }
    m_memBitmap.DeleteObject();
    m_memDC.CreateCompatibleDC(dc);
    // Made from the target dc: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    m_memBitmap.CreateCompatibleBitmap(dc, client.right, client.bottom);
    CBitmap* old = m_memDC.SelectObject(&m_memBitmap);
    DrawPane(&m_memDC, client);
    dc->BitBlt(0, 0, client.right, client.bottom, &m_memDC, 0, 0, SRCCOPY);
    // Puts the original bitmap back so that the next paint can delete m_memBitmap.
    m_memDC.SelectObject(old);
    // The list is a child window and not part of the bitmap, so it is shown or hidden to match the
    // tab just painted.
    PlaceList(m_core.GetCurrentTab() > 0);
}

// Paints from back to front: background, cards, total, strip, tabs. The total comes after the
// cards because its corner may overlap the last ones.
void CTableView2::DrawPane(CDC* dc, const RECT& client)
{
    RECT body = {client.left, client.top + SCORE_TAB_STRIP, client.right, client.bottom};
    if (m_source != nullptr) {
        m_source->TileBackground(dc, body);
    } else {
        dc->FillSolidRect(&body, RGB(0, 96, 48));
    }
    if (m_core.GetCurrentTab() == SCORE_TAB_POINTS) {
        DrawPointCards(dc);
        DrawPointsTotal(dc, client);
    }
    RECT strip = {client.left, 0, client.right, SCORE_TAB_STRIP};
    dc->FillSolidRect(&strip, SCORE_STRIP_COLOUR);
    DrawTabs(dc);
}

void CTableView2::PlaceList(bool show)
{
    if (!m_list.GetSafeHwnd()) {
        return;
    }
    if (!show) {
        // Acting only on a real change avoids a needless show or hide at each repaint.
        if (m_list.IsWindowVisible()) {
            ShowView(&m_list, SW_HIDE);
        }
        return;
    }
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(m_list.GetSafeHwnd(), client.left, client.top + SCORE_TAB_STRIP, client.right - client.left,
                 client.bottom - client.top - SCORE_TAB_STRIP, TRUE);
    if (!m_list.IsWindowVisible()) {
        ShowView(&m_list, SW_SHOW);
    }
}

// Index order matters where the steps are smaller than a card: each card covers part of its left
// neighbour, and a lower row covers the row above.
void CTableView2::DrawPointCards(CDC* dc)
{
    if (m_source == nullptr) {
        return;
    }
    for (int i = 0; i < SCORE_SLOT_COUNT; ++i) {
        const PointCardSlot* slot = m_core.GetSlot(i);
        if (slot->Present) {
            m_source->DrawCardFace(dc, slot->Card, slot->X, slot->Y);
        }
    }
}

void CTableView2::DrawPointsTotal(CDC* dc, const RECT& client)
{
    const int total = GetPointsTotal();
    if (total == 0) {
        return;
    }
    char number[16] = {};
    std::snprintf(number, sizeof number, "%d", total);
    // Both characters are measured as one string; PlanPointsTotal splits that width in half and
    // puts the number between them.
    const CSize first = GetTextSize(dc, &m_totalFont, "共分");
    const CSize second = GetTextSize(dc, &m_numberFont, number);
    const PointsTotalPlan p = PlanPointsTotal(client.right, client.bottom, first.cx, second.cx, second.cy);
    RECT fill = {p.FillLeft, p.FillTop, p.FillRight, p.FillBottom};
    dc->FillSolidRect(&fill, m_source != nullptr ? m_source->GetTableColour() : RGB(0, 96, 48));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(SCORE_TOTAL_COLOUR);
    CFont* oldFont = dc->SelectObject(&m_totalFont);
    // The length counts bytes, so 2 stands for one character in a double-byte code page.
    dc->TextOut(p.FirstX, p.FirstY, "共", 2);
    dc->TextOut(p.SecondX, p.SecondY, "分", 2);
    dc->SelectObject(&m_numberFont);
    dc->TextOut(p.NumberX, p.NumberY, number, static_cast<int>(std::strlen(number)));
    dc->SelectObject(oldFont);
    // DrawTabs uses the same DC next and sets no text colour of its own, so the old one must be
    // back by then.
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

// Fills the trapezoid, centres the title between its upper corners and outlines three sides,
// leaving the foot open. The title uses whichever font the caller has selected.
void CTableView2::DrawTab(CDC* dc, int tab, CBrush* brush)
{
    const TabOutline o = m_core.GetTabOutline(tab);
    POINT corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = {o.X[i], o.Y[i]};
    }
    CBrush* oldBrush = dc->SelectObject(brush);
    // Without a pen the fill draws no border; the DC's own pen is restored before the outline is
    // drawn.
    HGDIOBJ oldPen = dc->SelectObject(::GetStockObject(NULL_PEN));
    dc->Polygon(corners, 4);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    RECT title = {o.X[1], 0, o.X[2], SCORE_TAB_STRIP};
    const std::string& text = m_core.GetTabTitle(tab);
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->MoveTo(corners[0]);
    for (int i = 1; i < 4; ++i) {
        dc->LineTo(corners[i]);
    }
}

// Neighbouring tabs overlap at their feet, so the current tab is drawn last to lie on top. The
// base line then closes the open feet across the pane.
void CTableView2::DrawTabs(CDC* dc)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&m_tabFont);
    CBrush other(SCORE_TAB_OTHER_COLOUR);
    CBrush current(SCORE_TAB_CURRENT_COLOUR);
    const int currentTab = m_core.GetCurrentTab();
    for (int tab = 0; tab < m_core.GetTabCount(); ++tab) {
        if (tab != currentTab) {
            DrawTab(dc, tab, &other);
        }
    }
    if (currentTab >= 0) {
        dc->SelectObject(&m_currentTabFont);
        DrawTab(dc, currentTab, &current);
    }
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    dc->MoveTo(0, SCORE_TAB_STRIP);
    dc->LineTo(client.right, SCORE_TAB_STRIP);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
