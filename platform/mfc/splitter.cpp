// CSplitterWnd: the static splitter's panes, its painting and the dragging
// of its bars.
#include "mfc/splitter.h"
#include "mfc/gdi.h"

// The run-time class lets LayoutPanes recognise a splitter nested in a pane of another splitter.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

namespace {

CRect ToCRect(const LayoutRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace

CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(7), m_cySplitter(7), m_cxSplitterGap(7), m_cySplitterGap(7), m_cxBorderShare(0), m_cyBorderShare(0),
      m_cxBorder(2), m_cyBorder(2)
{
}

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass) {
        // The brush is a system colour index plus one, the form a window class expects in place of
        // a real brush handle.
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    }
    cs.style |= WS_CLIPCHILDREN;  // the panes paint themselves
    return cs.lpszClass != nullptr;
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int nRows, int nCols, DWORD style, UINT nID)
{
    // SetGrid comes last, so a call refused for another reason leaves the grid alone. It must also
    // come before CreateEx, because creation can already send WM_SIZE, which lays out the rows and
    // columns.
    if (m_hWnd || !parent || !parent->m_hWnd || !m_layout.SetGrid(nRows, nCols)) {
        return FALSE;
    }
    RECT none = {0, 0, 0, 0};
    return CreateEx(0, nullptr, nullptr, style, none, parent, nID);
}

// Fills one cell with a view made from its run-time class. The cell must be inside the grid and
// still have no window under its id. No layout runs here, so the view keeps sizeInit until the
// next RecalcLayout.
BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE sizeInit, CCreateContext* context)
{
    if (!m_hWnd || !viewClass || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() ||
        ::GetDlgItem(m_hWnd, IdFromRowCol(row, col))) {
        return FALSE;
    }
    CObject* object = viewClass->CreateObject();
    if (!object) {
        return FALSE;
    }
    // The factory may return any CObject, so the type is checked before the cast. At this point
    // there is no window, and the object is still ours to delete.
    if (!object->IsKindOf(RUNTIME_CLASS(CView))) {
        delete object;
        return FALSE;
    }
    CView* view = static_cast<CView*>(object);
    view->m_bAutoDelete = TRUE;
    // The size belongs to the whole column and row: the last view created in either one decides
    // its ideal size.
    m_layout.Column(col).ideal = sizeInit.cx;
    m_layout.Row(row).ideal = sizeInit.cy;
    RECT rect = {0, 0, sizeInit.cx, sizeInit.cy};
    // On failure the view has deleted itself.
    return view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(IdFromRowCol(row, col)),
                        context);
}

// Only stores the wishes; the panes move at the next RecalcLayout. A row outside the grid is
// ignored.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row >= 0 && row < GetRowCount()) {
        m_layout.Row(row).ideal = cyIdeal;
        m_layout.Row(row).min = cyMin;
    }
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col >= 0 && col < GetColumnCount()) {
        m_layout.Column(col).ideal = cxIdeal;
        m_layout.Column(col).min = cxMin;
    }
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    bool valid = row >= 0 && row < GetRowCount();
    // This is the current size kept by the layout, not the ideal one set through SetRowInfo. An
    // invalid row gives zeros.
    cyCur = valid ? m_layout.Row(row).cur : 0;
    cyMin = valid ? m_layout.Row(row).min : 0;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    bool valid = col >= 0 && col < GetColumnCount();
    cxCur = valid ? m_layout.Column(col).cur : 0;
    cxMin = valid ? m_layout.Column(col).min : 0;
}

SplitterMetrics CSplitterWnd::Metrics() const
{
    SplitterMetrics m;
    m.barWidth = m_cxSplitter;
    m.barHeight = m_cySplitter;
    m.gapX = m_cxSplitterGap;
    m.gapY = m_cySplitterGap;
    m.shareX = m_cxBorderShare;
    m.shareY = m_cyBorderShare;
    m.borderX = m_cxBorder;
    m.borderY = m_cyBorder;
    return m;
}

void CSplitterWnd::RecalcLayout()
{
    // The growth of 2 equals the default border, so a pane with a sunken edge of its own covers
    // the border the splitter would draw around it.
    LayoutPanes(2);
}

// Computes the cells from the client size, moves the panes whose place has changed in one batch,
// then invalidates the bars. Cells without a window are skipped.
void CSplitterWnd::LayoutPanes(int paneGrowth)
{
    if (!m_hWnd) {
        return;
    }
    RECT client;
    GetClientRect(&client);
    m_layout.Layout(client.right, client.bottom, Metrics());
    HDWP dwp = ::BeginDeferWindowPos(GetRowCount() * GetColumnCount());
    for (int row = 0; row < GetRowCount(); ++row) {
        for (int col = 0; col < GetColumnCount(); ++col) {
            HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
            if (!pane) {
                continue;
            }
            LayoutRect r = m_layout.Pane(row, col);
            CWnd* wnd = CWnd::FromHandlePermanent(pane);
            bool grows = (::GetWindowLongPtrA(pane, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ||
                         (wnd && wnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)));
            // A hidden pane stays hidden: no growth makes a sliver of it.
            if (grows && r.Width() > 0 && r.Height() > 0) {
                // With a growth of 2, a pane at (0, 0, 100, 50) becomes (-2, -2, 102, 52).
                r = {r.left - paneGrowth, r.top - paneGrowth, r.right + paneGrowth, r.bottom + paneGrowth};
            }
            // The window rectangle comes in screen coordinates and is mapped to the splitter's
            // client area, as two points, to be comparable with r. Panes already in place are not
            // moved again.
            RECT now;
            ::GetWindowRect(pane, &now);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
            if (now.left == r.left && now.top == r.top && now.right == r.right && now.bottom == r.bottom) {
                continue;
            }
            if (dwp) {
                // Each call may return a different handle, so the result replaces the old one.
                // Null means the batch is lost and must not reach EndDeferWindowPos.
                dwp = ::DeferWindowPos(dwp, pane, nullptr, r.left, r.top, r.Width(), r.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    if (dwp) {
        ::EndDeferWindowPos(dwp);
    }
    DrawAllSplitBars(nullptr);
}

// Goes through bars, crossings and pane borders in that order, so later parts lie over earlier
// ones. A grid of 2 rows and 3 columns gives 2 column bars, 1 row bar, 2 crossings and up to 6
// borders.
void CSplitterWnd::DrawAllSplitBars(CDC* dc)
{
    int rows = GetRowCount();
    int cols = GetColumnCount();
    for (int col = 0; col + 1 < cols; ++col) {
        OnDrawSplitter(dc, splitBar, ToCRect(m_layout.ColumnBar(col)));
    }
    for (int row = 0; row + 1 < rows; ++row) {
        OnDrawSplitter(dc, splitBar, ToCRect(m_layout.RowBar(row)));
    }
    for (int row = 0; row + 1 < rows; ++row) {
        for (int col = 0; col + 1 < cols; ++col) {
            CRect cross;
            cross.IntersectRect(ToCRect(m_layout.ColumnBar(col)), ToCRect(m_layout.RowBar(row)));
            OnDrawSplitter(dc, splitIntersection, cross);
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            LayoutRect r = m_layout.Pane(row, col);
            // Inflating an empty cell would still give a frame: a width of 0 grows to 4 with the
            // default border.
            if (r.Width() <= 0 || r.Height() <= 0) {
                continue;
            }
            CRect border = ToCRect(r);
            border.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(dc, splitBorder, border);
        }
    }
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    // Without a DC the area is only invalidated; OnPaint later comes back here with a real DC. The
    // panes are left out, as they have their own painting.
    if (!dc) {
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    if (type == splitBorder) {
        // Sunken: a shadow and highlight frame around a dark and face one.
        CRect r(rect);
        // Draw3dRect takes the top-left colour first, then the bottom-right one. The two one-pixel
        // frames together fill the default border of 2.
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawAllSplitBars(&dc);
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

BOOL CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Child windows pass this message up to their parent, so wnd tells whether the mouse is really
    // over the splitter itself and not over a pane.
    if (wnd == this && hitTest == HTCLIENT) {
        POINT at;
        ::GetCursorPos(&at);
        ::ScreenToClient(m_hWnd, &at);
        CSplitterLayout::Hit hit = m_layout.HitTest(at.x, at.y);
        const char* shape = nullptr;
        if (hit.colBar >= 0 && hit.rowBar >= 0) {
            shape = IDC_SIZEALL;
        } else if (hit.colBar >= 0) {
            shape = IDC_SIZEWE;
        } else if (hit.rowBar >= 0) {
            shape = IDC_SIZENS;
        }
        if (shape) {
            ::SetCursor(::LoadCursor(nullptr, shape));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- dragging a bar ----

void CSplitterWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // At a crossing both indexes are set, and the drag then moves a column bar and a row bar
    // together.
    CSplitterLayout::Hit hit = m_layout.HitTest(point.x, point.y);
    if (hit.colBar < 0 && hit.rowBar < 0) {
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    m_trackCol = hit.colBar;
    m_trackRow = hit.rowBar;
    // The bar's edges: where its column ends and its row ends.
    int x = hit.colBar >= 0 ? m_layout.ColumnBar(hit.colBar).left + m_cxBorderShare : 0;
    int y = hit.rowBar >= 0 ? m_layout.RowBar(hit.rowBar).top + m_cyBorderShare : 0;
    m_trackEdge = CPoint(x, y);
    // The grab offset keeps the bar from jumping to the mouse. With an edge at 100 and a press at
    // 103 the offset is 3, so a move to 150 asks for an edge at 147.
    m_grab = CPoint(point.x - x, point.y - y);
    // With the capture, moves and the button release still arrive when the mouse leaves the
    // splitter.
    SetCapture();
    DrawTracker();
}

void CSplitterWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_trackCol < 0 && m_trackRow < 0) {
        CWnd::OnMouseMove(flags, point);
        return;
    }
    // Starting from the old edge keeps the coordinate of a direction that is not being dragged.
    CPoint edge = m_trackEdge;
    if (m_trackCol >= 0) {
        edge.x = m_layout.ClampColumnBar(m_trackCol, point.x - m_grab.x);
    }
    if (m_trackRow >= 0) {
        edge.y = m_layout.ClampRowBar(m_trackRow, point.y - m_grab.y);
    }
    if (edge != m_trackEdge) {
        // The tracker is inverted pixels, so it has to be drawn a second time at the old edge
        // before m_trackEdge changes.
        DrawTracker();  // off at the old place
        m_trackEdge = edge;
        DrawTracker();
    }
}

void CSplitterWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_trackCol < 0 && m_trackRow < 0) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    // The release may be at a point no move reported, so it goes through the same clamping first.
    OnMouseMove(flags, point);
    EndTracking(TRUE);
}

void CSplitterWnd::OnCancelMode()
{
    if (m_trackCol >= 0 || m_trackRow >= 0) {
        EndTracking(FALSE);
    }
    CWnd::OnCancelMode();
}

LRESULT CSplitterWnd::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    // The message names the window that gains the capture. Once EndTracking has cleared the
    // indexes, the change caused by its own release is ignored here.
    if ((m_trackCol >= 0 || m_trackRow >= 0) && reinterpret_cast<HWND>(lParam) != m_hWnd) {
        EndTracking(FALSE);  // another window took the mouse
    }
    return 0;
}

// Ends a drag, and moves the bars only when apply is set. The tracker is erased first, because
// DrawTracker needs the track indexes that are cleared below.
void CSplitterWnd::EndTracking(BOOL apply)
{
    if (m_bTrackerShown) {
        DrawTracker();
    }
    int col = m_trackCol;
    int row = m_trackRow;
    // Cleared first: releasing the capture reports a capture change.
    m_trackCol = -1;
    m_trackRow = -1;
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    if (!apply) {
        return;
    }
    if (col >= 0) {
        m_layout.MoveColumnBar(col, m_trackEdge.x);
    }
    if (row >= 0) {
        m_layout.MoveRowBar(row, m_trackEdge.y);
    }
    // Both bars are moved before this, so a drag at a crossing costs one layout.
    RecalcLayout();
}

// Toggles the tracker: the first call inverts the pixels and the second restores them, so calls
// must come in pairs with the same edge and indexes. When both bars are dragged, their overlap is
// inverted twice and looks unchanged.
void CSplitterWnd::DrawTracker()
{
    m_bTrackerShown = !m_bTrackerShown;
    // Drawn over the panes: a DC that does not clip the children.
    HDC dc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE);
    if (!dc) {
        return;
    }
    const LayoutRect& inside = m_layout.Inside();
    if (m_trackCol >= 0) {
        ::PatBlt(dc, m_trackEdge.x, inside.top, m_cxSplitter, inside.Height(), DSTINVERT);
    }
    if (m_trackRow >= 0) {
        ::PatBlt(dc, inside.left, m_trackEdge.y, inside.Width(), m_cySplitter, DSTINVERT);
    }
    ::ReleaseDC(m_hWnd, dc);
}
