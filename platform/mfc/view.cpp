// CView and CScrollView: views of a document, painting through OnDraw, the
// active view of their frame, scrolling over a total size.
#include "mfc/frame.h"
#include "mfc/gdi.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
END_MESSAGE_MAP()

CView::~CView()
{
    // The document refers to its views, so this one signs off before its memory goes.
    if (m_pDocument) {
        m_pDocument->RemoveView(this);
    }
}

// Climbs from the window's parent and returns the nearest frame. Windows without a permanent
// object are passed over, so a foreign window in between doesn't stop the search. Without a
// window, or without a frame above it, the result is null and callers must check for that.
CFrameWnd* CView::GetParentFrame() const
{
    for (HWND hWnd = m_hWnd ? ::GetParent(m_hWnd) : nullptr; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return static_cast<CFrameWnd*>(wnd);
        }
    }
    return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class name chosen by a derived view is kept. The brush argument is a system colour index,
    // which by the system's convention is passed as the index plus one.
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    }
    // The thin border is exchanged for the sunken client edge; leaving both set would draw two
    // frames.
    if (cs.style & WS_BORDER) {
        cs.style &= ~static_cast<DWORD>(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    // No name at this point means that the registration failed, and FALSE stops the creation.
    return cs.lpszClass != nullptr;
}

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   CCreateContext* context)
{
    if (!CWnd::Create(className, windowName, style, rect, parent, id, context)) {
        return FALSE;  // an auto-deleting view is gone
    }
    // Joins only once the window exists, so a failed creation never adds the view to the document.
    JoinDocument(context);
    return TRUE;
}

void CView::JoinDocument(CCreateContext* context)
{
    // A missing context or document is allowed and leaves a view that belongs to no document.
    if (context && context->m_pCurrentDoc) {
        context->m_pCurrentDoc->AddView(this);
    }
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, NMHDR* notify, LRESULT* result)
{
    // The view's own map comes first, so a view can override a command that its document also
    // handles.
    if (CWnd::OnCmdMsg(nID, nCode, notify, result)) {
        return TRUE;
    }
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, notify, result);
}

BOOL CView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DESTROY) {
        // Whatever the derived maps do with WM_DESTROY, the frame must not
        // keep routing commands to a view that is going.
        CFrameWnd* frame = GetParentFrame();
        // Only the active view clears the entry. If another view is active, destroying this one
        // must leave it alone. The message then goes on to the normal dispatch either way.
        if (frame && frame->GetActiveView() == this) {
            frame->SetActiveView(nullptr);
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CView::PostNcDestroy()
{
    // This is the last call for the window, so the object can go, but nothing may touch a member
    // after the delete.
    if (m_bAutoDelete) {
        delete this;
    }
}

void CView::OnPaint()
{
    // The paint DC lives until the end of this method. OnPrepareDC runs before OnDraw because a
    // scrolling view moves the origin there.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnMouseActivate(WPARAM, LPARAM)
{
    // The default runs first because an answer that eats the click must be returned without
    // changing the active view.
    LRESULT answer = Default();
    if (answer == MA_NOACTIVATEANDEAT || answer == MA_ACTIVATEANDEAT) {
        return answer;
    }
    // A click makes the view its frame's active view.
    CFrameWnd* frame = GetParentFrame();
    if (frame) {
        frame->SetActiveView(this);
    }
    return answer;
}

// ---- scrolling ----

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_MESSAGE(WM_HSCROLL, OnHScrollMsg)
ON_MESSAGE(WM_VSCROLL, OnVScrollMsg)
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

// Missing steps are derived: a total of 1000 by 500 with zero page and line gives pages of 100 by
// 50 and lines of 10 by 5. Negative totals count as 0. Before the window exists the values are
// only stored.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    m_nMapMode = mapMode;
    m_totalDev = CSize(std::max<int>(total.cx, 0), std::max<int>(total.cy, 0));
    m_pageDev = CSize(page.cx > 0 ? page.cx : m_totalDev.cx / 10, page.cy > 0 ? page.cy : m_totalDev.cy / 10);
    m_lineDev = CSize(line.cx > 0 ? line.cx : m_pageDev.cx / 10, line.cy > 0 ? line.cy : m_pageDev.cy / 10);
    if (m_hWnd) {
        UpdateBars();
    }
}

// Moves the origin back by the scroll position, so OnDraw can use document coordinates: scrolled
// down by 30, a line drawn at y 30 appears at the top.
void CScrollView::OnPrepareDC(CDC* dc)
{
    ::SetViewportOrgEx(dc->GetSafeHdc(), -m_scrollPos.x, -m_scrollPos.y, nullptr);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // Zero is no mapping mode of the system, so it serves as the mark for a view that has no
    // scroll sizes to apply.
    if (m_nMapMode != 0) {
        UpdateBars();
    }
}

void CScrollView::UpdateBars()
{
    if (m_bInUpdateBars) {
        return;  // showing a bar resizes the client, which comes back here
    }
    m_bInUpdateBars = TRUE;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The client without the bars this view shows now.
    int width = client.right + (GetStyle() & WS_VSCROLL ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    int height = client.bottom + (GetStyle() & WS_HSCROLL ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    bool needH = m_totalDev.cx > width;
    bool needV = m_totalDev.cy > height;
    // One bar takes room from the other direction.
    if (needH && !needV) {
        // With a client of 300 by 200, a total of 400 by 190 and bars of 17, the height fits at
        // first. The horizontal bar leaves only 183, so the vertical one is needed too.
        needV = m_totalDev.cy > height - ::GetSystemMetrics(SM_CYHSCROLL);
    }
    if (needV && !needH) {
        needH = m_totalDev.cx > width - ::GetSystemMetrics(SM_CXVSCROLL);
    }
    int viewW = width - (needV ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    int viewH = height - (needH ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    // A needed bar implies that the total is greater than the visible part, so the upper limit
    // never falls below 0, as std::clamp requires. Without a bar the view returns to the start.
    int x = needH ? std::clamp<int>(m_scrollPos.x, 0, m_totalDev.cx - viewW) : 0;
    int y = needV ? std::clamp<int>(m_scrollPos.y, 0, m_totalDev.cy - viewH) : 0;
    ScrollTo(x, y);
    ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
    ::ShowScrollBar(m_hWnd, SB_VERT, needV);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE | SIF_POS | SIF_RANGE;
    if (needH) {
        // The range is inclusive. With a total of 400 and a page of 283 the last position is 399 -
        // 283 + 1 = 117, which is exactly 400 - 283.
        info.nMax = m_totalDev.cx - 1;
        info.nPage = static_cast<UINT>(viewW);
        info.nPos = x;
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    }
    if (needV) {
        info.nMax = m_totalDev.cy - 1;
        info.nPage = static_cast<UINT>(viewH);
        info.nPos = y;
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    }
    m_bInUpdateBars = FALSE;
}

void CScrollView::ScrollTo(int x, int y)
{
    // Old minus new, as the contents move against the position: going from 0 to 30 gives -30,
    // which shifts everything up.
    int dx = m_scrollPos.x - x;
    int dy = m_scrollPos.y - y;
    if (dx == 0 && dy == 0) {
        return;
    }
    m_scrollPos = CPoint(x, y);
    // The child controls move with the contents. Moved here rather than by
    // the scroll call, which leaves them alone while the window is hidden.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The window's rectangle is in screen coordinates, but a child is placed in its parent's
        // client coordinates, so both corners are mapped first.
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ScrollWindowEx(m_hWnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

int CScrollView::NewPosition(int bar, UINT code) const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, bar, &info)) {
        return 0;
    }
    int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int now = bar == SB_HORZ ? m_scrollPos.x : m_scrollPos.y;
    // Mirrors the range set in UpdateBars; a page longer than the range gives 0, which keeps the
    // clamp below valid.
    int last = std::max(info.nMax - static_cast<int>(info.nPage) + 1, 0);
    int next = now;
    switch (code) {
    case SB_LINEUP:
        // A small total can make the derived step 0, so at least one unit is moved or the arrow
        // would do nothing.
        next = now - std::max(line, 1);
        break;
    case SB_LINEDOWN:
        next = now + std::max(line, 1);
        break;
    case SB_PAGEUP:
        next = now - std::max(page, 1);
        break;
    case SB_PAGEDOWN:
        next = now + std::max(page, 1);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The position packed into the message has only 16 bits; nTrackPos holds the full value
        // for long contents.
        next = info.nTrackPos;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = last;
        break;
    default:
        break;
    }
    return std::clamp(next, 0, last);
}

LRESULT CScrollView::OnHScrollMsg(WPARAM wParam, LPARAM lParam)
{
    if (lParam || !(GetStyle() & WS_HSCROLL)) {
        return Default();  // a scroll bar control's, or no bar of ours
    }
    int x = NewPosition(SB_HORZ, LOWORD(wParam));
    // ScrollTo moves the contents but not the thumb, so the bar's position is set separately
    // afterwards.
    ScrollTo(x, m_scrollPos.y);
    ::SetScrollPos(m_hWnd, SB_HORZ, x, TRUE);
    return 0;
}

LRESULT CScrollView::OnVScrollMsg(WPARAM wParam, LPARAM lParam)
{
    if (lParam || !(GetStyle() & WS_VSCROLL)) {
        return Default();
    }
    int y = NewPosition(SB_VERT, LOWORD(wParam));
    ScrollTo(m_scrollPos.x, y);
    ::SetScrollPos(m_hWnd, SB_VERT, y, TRUE);
    return 0;
}

// ---- child templates ----

namespace {

// The head of an extended dialog template, up to its style.
struct DlgTemplateExHead {
    WORD dlgVer;
    WORD signature;
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
};
// In a plain template these two bytes are the upper half of the style, so this value together with
// version 1 marks the extended form.
constexpr WORD kExSignature = 0xFFFF;

}  // namespace

const DLGTEMPLATE* AfxFindChildTemplate(UINT id)
{
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA(id), RT_DIALOG);
    // The size check keeps the copy of the head below within the resource.
    if (!res || ::SizeofResource(inst, res) < sizeof(DlgTemplateExHead)) {
        return nullptr;
    }
    HGLOBAL mem = ::LoadResource(inst, res);
    const void* data = mem ? ::LockResource(mem) : nullptr;
    if (!data) {
        return nullptr;
    }
    DlgTemplateExHead head;
    memcpy(&head, data, sizeof head);
    DWORD style = 0;
    if (head.dlgVer == 1 && head.signature == kExSignature) {
        style = head.style;
    } else {
        memcpy(&style, data, sizeof style);  // a plain template starts with its style
    }
    // Only a pure child style is accepted, because the dialog is meant to sit inside another
    // window.
    if (!(style & WS_CHILD) || (style & WS_POPUP)) {
        return nullptr;
    }
    // Points into the module's own resource data, so the caller must neither change nor free it.
    return static_cast<const DLGTEMPLATE*>(data);
}

INT_PTR CALLBACK AfxChildDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    // The object's window procedure runs first; the dialog manager's
    // defaults do the rest, and the focus stays where it is at creation.
    return FALSE;
}
