// CFrameWnd: creation from a resource id, the client area's layout, the
// active view and the routing of commands through it.
#include "mfc/app.h"
#include "mfc/frame.h"
#include "mfc/splitter.h"

#include <vector>

// Creates a frame window with its view, lays out the bars and the main pane, and hands focus,
// title and commands to the active view. LoadFrame starts the chain: window creation runs
// OnCreate, OnCreateClient and CreateView, and the context naming the view class travels in the
// creation parameters. The view is born without a size, and RecalcLayout places it.
// InitialUpdateFrame comes after that, because it looks for the finished pane to make active.
// Focus, title and command routing all read m_pViewActive and cope with it being null.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// The children of parent in creation order (the oldest is lowest in the z
// order among them).
std::vector<HWND> ChildrenInCreationOrder(HWND parent)
{
    // The handles are copied out first, so a caller walks a fixed list and not live sibling links
    // that its own work could change.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// The view of a window, or null.
CView* ViewOf(HWND hWnd)
{
    // The lookup gives null for a window that has no permanent wrapper, and IsKindOf guards the
    // downcast.
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(wnd) : nullptr;
}

// The windows of the views under hWnd, depth first.
void CollectViews(HWND hWnd, std::vector<HWND>& views)
{
    for (HWND child : ChildrenInCreationOrder(hWnd)) {
        if (ViewOf(child)) {
            views.push_back(child);
        }
        // The search goes on below a view too, and through windows that are no views, such as
        // splitters; a parent view comes before the views inside it.
        CollectViews(child, views);
    }
}

}  // namespace

// One resource id serves for the title string, the icon and the menu. A second call on a live
// frame fails and changes nothing.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (m_hWnd) {
        return FALSE;
    }
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    m_nIDHelp = nIDResource;
    char text[256] = {};
    int n = ::LoadStringA(inst, nIDResource, text, static_cast<int>(sizeof text));
    // A missing string gives n = 0 and so an empty title, not a failure.
    CString title(text, n > 0 ? n : 0);
    // Only the part before the first line break is the title: "Editor\nText" gives "Editor".
    // Without a break Find is negative and the whole string counts.
    int end = title.Find('\n');
    m_strTitle = end >= 0 ? title.Left(end) : title;

    HICON icon = ::LoadIconA(inst, MAKEINTRESOURCEA(nIDResource));
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), icon);
    HMENU menu = ::LoadMenuA(inst, MAKEINTRESOURCEA(nIDResource));
    // OnCreate runs inside this call, so the view already exists when it returns TRUE. On failure
    // no member may be touched afterwards.
    if (!CreateEx(0, cls, m_strTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  GetSafeHwnd(parent), menu, context)) {
        // The object may be gone; a menu that no window took is freed.
        if (menu && ::IsMenu(menu)) {
            ::DestroyMenu(menu);
        }
        return FALSE;
    }
    // The view was created with an empty rectangle; this gives it its place.
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // LoadFrame brings its own class with the icon; this one serves a frame created without a
    // class name.
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    }
    // The panes paint themselves: the frame never paints over them.
    cs.style |= WS_CLIPCHILDREN;
    return cs.lpszClass != nullptr;
}

int CFrameWnd::OnCreate(CREATESTRUCTA* cs)
{
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    // The cast is unchecked: whoever creates the frame must pass a CCreateContext or null as the
    // creation parameter.
    CCreateContext* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) {
        // The -1 makes the system abandon the window, so a view that cannot be made also fails
        // LoadFrame.
        return -1;
    }
    return 0;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTA*, CCreateContext* context)
{
    // A frame without a view class is valid and simply starts with no pane.
    if (context && context->m_pNewViewClass) {
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_pNewViewClass) {
        return nullptr;
    }
    CObject* object = context->m_pNewViewClass->CreateObject();
    if (!object) {
        return nullptr;
    }
    // The runtime class may make any CObject, so the kind is checked before the downcast, and a
    // wrong object is freed here while it has no window.
    if (!object->IsKindOf(RUNTIME_CLASS(CView))) {
        delete object;
        return nullptr;
    }
    CView* view = static_cast<CView*>(object);
    // Set before Create, because a failed creation relies on it to free the view.
    view->m_bAutoDelete = TRUE;
    RECT none = {0, 0, 0, 0};
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, id, context)) {
        return nullptr;  // the view has deleted itself
    }
    context->m_pLastView = view;
    return view;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the children can lead back here through size messages; the flag ends such a nested
    // call at once.
    if (!m_hWnd || m_bInRecalcLayout) {
        return;
    }
    m_bInRecalcLayout = TRUE;
    RECT client;
    GetClientRect(&client);
    std::vector<HWND> barWnds;
    std::vector<CFrameLayout::Bar> bars;
    for (HWND child : ChildrenInCreationOrder(m_hWnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        // The bar's own style: a hidden frame's children are never visible.
        bool shown = ::GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE;
        if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CDialogBar)) || !shown) {
            continue;
        }
        const CDialogBar* bar = static_cast<const CDialogBar*>(wnd);
        DWORD s = bar->GetBarStyle();
        CFrameLayout::Bar b;
        // The first matching side wins, and a bar with none of these bits goes to the top. Top and
        // bottom bars give their height as thickness, left and right ones their width.
        if (s & CBRS_ALIGN_BOTTOM) {
            b = {CFrameLayout::bottom, bar->m_sizeDefault.cy};
        } else if (s & CBRS_ALIGN_LEFT) {
            b = {CFrameLayout::left, bar->m_sizeDefault.cx};
        } else if (s & CBRS_ALIGN_RIGHT) {
            b = {CFrameLayout::right, bar->m_sizeDefault.cx};
        } else {
            b = {CFrameLayout::top, bar->m_sizeDefault.cy};
        }
        barWnds.push_back(child);
        bars.push_back(b);
    }
    std::vector<LayoutRect> places(bars.size());
    // Bars dock in creation order and the pane gets the rest: a 640 by 480 client with one top bar
    // of 30 leaves 0, 30, 640, 480.
    LayoutRect rest = CFrameLayout::Dock(LayoutRect{client.left, client.top, client.right, client.bottom}, bars.data(),
                                         static_cast<int>(bars.size()), places.data());
    HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
    // One slot for each bar and one for the pane. Each call may return a different handle, so it
    // is stored again; null means the batch is lost, and then the remaining steps are skipped.
    HDWP dwp = ::BeginDeferWindowPos(static_cast<int>(bars.size()) + 1);
    for (size_t i = 0; i < bars.size() && dwp; ++i) {
        const LayoutRect& r = places[i];
        dwp = ::DeferWindowPos(dwp, barWnds[i], nullptr, r.left, r.top, r.Width(), r.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (pane && dwp) {
        dwp = ::DeferWindowPos(dwp, pane, nullptr, rest.left, rest.top, rest.Width(), rest.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (dwp) {
        ::EndDeferWindowPos(dwp);
    }
    // Cleared only after the batch has run, since that is when the children really move.
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no useful client area; skipping it keeps the panes' sizes for the
    // restore.
    if (type != SIZE_MINIMIZED) {
        RecalcLayout();
    }
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    // The frame keeps the focus itself only when there is no active view with a window.
    if (m_pViewActive && m_pViewActive->m_hWnd) {
        m_pViewActive->SetFocus();
        return;
    }
    CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        // The program's main frame first shows as the program was asked to
        // show (the application's show command); later, as it was.
        CWinApp* app = AfxGetApp();
        if (app && !IsWindowVisible() && (!app->m_pMainWnd || app->m_pMainWnd == this)) {
            nCmdShow = app->m_nCmdShow;
        } else {
            // SW_RESTORE brings back a minimized frame; SW_SHOW leaves size and state as they are.
            nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
        }
    }
    ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD)) {
        BringWindowToTop();
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    // A view that is already active is kept. The choice comes before the initial updates, so these
    // run with an active view in place.
    if (!m_pViewActive) {
        // The main pane, or the top-left pane of the splitters in it.
        CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)));
        // Splitters may be nested, so the walk goes on until the pane is something else or null.
        while (pane && pane->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) {
            pane = static_cast<CSplitterWnd*>(pane)->GetPane(0, 0);
        }
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            SetActiveView(static_cast<CView*>(pane));
        }
    }
    std::vector<HWND> views;
    CollectViews(m_hWnd, views);
    for (HWND hWnd : views) {
        // Looked up again: an initial update may destroy another view.
        if (CView* view = ViewOf(hWnd)) {
            view->OnInitialUpdate();
        }
    }
    OnUpdateFrameTitle(TRUE);
    if (makeVisible) {
        ActivateFrame(-1);
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    // With the style set, a document "Notes" in a frame titled "Editor" shows as "Notes - Editor".
    // An untitled document leaves the plain frame title.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc && !doc->GetTitle().IsEmpty()) {
        SetWindowText(doc->GetTitle() + " - " + m_strTitle);
    } else {
        SetWindowText(m_strTitle);
    }
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, NMHDR* notify, LRESULT* result)
{
    // Notifications stay with the window their control belongs to; commands
    // go to the active view first.
    if (!notify && m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, notify, result)) {
        return TRUE;
    }
    // Reached for notifications, and for commands the view did not take.
    return CWnd::OnCmdMsg(nID, nCode, notify, result);
}

void CFrameWnd::PostNcDestroy()
{
    // The object may be gone after this, so nothing may follow the delete.
    if (m_bAutoDelete) {
        delete this;
    }
}
