// The window procedure, the handle map, creation, subclassing, reflection
// and the wrappers of CWnd that do more than one call.
#include "mfc/wnd.h"

#include "mfc/threaddata.h"

#include <cstdio>
#include <list>
#include <mutex>
#include <string>

namespace {

// Everything here belongs to one thread, as do the windows themselves. The map ties handles to
// CWnd objects, current holds the message now being handled, and hook and pending serve a creation
// in progress.
struct WndThreadState {
    CHandleMap<CWnd, HWND> map;
    AFX_CURRENT_MESSAGE current;
    HHOOK hook = nullptr;
    CWnd* pending = nullptr;  // the window being created, until its hook call
};
CThreadData<WndThreadState> g_state;
// Stands in when a thread has no state, so GetCurrentMessage() can return a valid pointer in that
// case too.
const AFX_CURRENT_MESSAGE kNoMessage;

// This thread's state; null once the thread has ended (objects destroyed
// later then touch no map).
WndThreadState* State()
{
    return g_state.Get();
}

// One hook for the whole process, unlike the per-thread state above. OnDrawItem and OnMeasureItem
// ask it about menu items; a nonzero answer means the item is done and Default() is skipped.
AfxMenuItemHook g_menuHook = nullptr;

// The WM_CTLCOLOR messages have consecutive numbers, from MSGBOX (0x0132) to STATIC (0x0138), so a
// range test covers them.
bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

void AfxSetMenuItemHook(AfxMenuItemHook hook)
{
    g_menuHook = hook;
}

// ---- handle map ----

CWnd* CWnd::FromHandle(HWND hWnd)
{
    WndThreadState* st = State();
    return st ? st->map.FromHandle(hWnd) : nullptr;
}

// Finds only objects attached on the calling thread. A window owned by another thread gives null
// here, as does a null handle.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    WndThreadState* st = hWnd ? State() : nullptr;
    return st ? st->map.LookupPermanent(hWnd) : nullptr;
}

// Keeps the pairing one to one: it refuses a null handle, an object that already has a window, and
// a handle that already has a permanent object in this thread's map.
BOOL CWnd::Attach(HWND hWnd)
{
    WndThreadState* st = State();
    if (!hWnd || m_hWnd || !st || st->map.LookupPermanent(hWnd)) {
        return FALSE;
    }
    m_hWnd = hWnd;
    st->map.SetPermanent(hWnd, this);
    return TRUE;
}

// Breaks the link without destroying the window; the caller gets the handle back. The map entry is
// removed only if it names this object, so another object's entry for the same handle stays.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    WndThreadState* st = hWnd ? State() : nullptr;
    if (st && st->map.LookupPermanent(hWnd) == this) {
        st->map.RemovePermanent(hWnd);
    }
    m_hWnd = nullptr;
    return hWnd;
}

void AfxDeleteTempWindows()
{
    if (WndThreadState* st = State()) {
        st->map.DeleteTemp();
    }
}

size_t AfxPermanentWindowCount()
{
    WndThreadState* st = State();
    return st ? st->map.PermanentCount() : 0;
}

size_t AfxTemporaryWindowCount()
{
    WndThreadState* st = State();
    return st ? st->map.TemporaryCount() : 0;
}

// Destroys the window only if this thread's map still names this object. DestroyWindow sends
// WM_NCDESTROY back through AfxWndProc while the destructor runs, when the derived parts are
// already gone, so a derived class's overrides no longer take part.
CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The window must not outlive its object: its messages would reach
        // freed memory. Only the owning thread can destroy it.
        if (!::DestroyWindow(m_hWnd)) {
            // The window lives on, but the map must not keep a pointer to an object about to be
            // freed.
            Detach();
        }
    }
}

// ---- creation ----

LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Runs inside the window creation call, before the new window gets its first message. That is
    // how an object sees even WM_NCCREATE through its own handlers.
    WndThreadState* st = State();
    if (code == HCBT_CREATEWND && st && st->pending) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        CWnd* wnd = st->pending;
        // Cleared before anything else runs, so only the first window created is taken. Windows
        // that a control creates inside its own creation, or that PreSubclassWindow creates, are
        // not mistaken for this one.
        st->pending = nullptr;
        if (wnd->Attach(hWnd)) {
            wnd->PreSubclassWindow();
            WNDPROC old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
            // A class from AfxRegisterWndClass already has AfxWndProc as its procedure. Storing
            // that in m_pfnSuper would make DefWindowProc call AfxWndProc again without end, so
            // the field is left alone and ::DefWindowProcA serves instead.
            if (old != AfxWndProc) {
                ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
                wnd->m_pfnSuper = old;
            }
        }
    }
    return ::CallNextHookEx(st ? st->hook : nullptr, code, wParam, lParam);
}

// Must be paired with AfxUnhookWindowCreate right after the creation call. A nested creation finds
// the outer hook still installed and reuses it; by then the outer object is no longer pending.
void AfxHookWindowCreate(CWnd* wnd)
{
    WndThreadState* st = State();
    if (!st) {
        return;
    }
    if (!st->hook) {
        st->hook = ::SetWindowsHookExA(WH_CBT, AfxCbtHook, nullptr, ::GetCurrentThreadId());
    }
    st->pending = wnd;
}

// TRUE means the hook took the pending object; FALSE means no window got that far and the caller
// must clean up. With a child created in its parent's WM_CREATE, the child's call removes the
// hook, and the parent's later call finds neither hook nor pending object and still returns TRUE.
BOOL AfxUnhookWindowCreate()
{
    WndThreadState* st = State();
    if (!st) {
        return FALSE;
    }
    if (st->hook) {
        ::UnhookWindowsHookEx(st->hook);
        st->hook = nullptr;
    }
    if (st->pending) {
        st->pending = nullptr;
        return FALSE;
    }
    return TRUE;
}

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // One name per combination, registered once; names live for the process.
    static std::mutex lock;
    static std::list<std::string> names;  // stable c_str() pointers
    // With 16-digit pointers the longest name is 7 + 8 + 3 * 17 = 66 characters, so 96 bytes leave
    // room to spare.
    char name[96];
    snprintf(name, sizeof name, "YatWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
             static_cast<void*>(background), static_cast<void*>(icon));
    std::lock_guard<std::mutex> guard(lock);
    for (const std::string& n : names) {
        if (n == name) {
            return n.c_str();
        }
    }
    WNDCLASSA wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    // The name spells out the whole combination, so a class already registered under it is
    // accepted. Any other failure returns null and stores no name, so the next call tries again.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return nullptr;
    }
    names.emplace_back(name);
    return names.back().c_str();
}

// The last chance to change the creation parameters: CreateEx passes on whatever cs holds
// afterwards. Returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    }
    return cs.lpszClass != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, void* param)
{
    // The object is in use with another window, so this failure does not call PostNcDestroy, while
    // the failures below do. An override that deletes the object there leaves the caller's pointer
    // dead after FALSE.
    if (m_hWnd) {
        return FALSE;
    }
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = ::GetModuleHandleA(nullptr);
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate()) {
        // Never attached: no WM_NCDESTROY will clean up after it.
        PostNcDestroy();
    }
    // A window whose WM_CREATE failed was destroyed (and its object may
    // have deleted itself): nothing of this may be touched then.
    return hWnd != nullptr;
}

// Turns the rectangle into position and size: {10, 20, 110, 70} becomes x 10, y 20, width 100,
// height 50. The id travels in the menu parameter, which Windows reads as the control id for a
// child window.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, GetSafeHwnd(parent), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                    param);
}

// WS_CHILD is added whatever the caller passes, and the context reaches WM_CREATE as
// lpCreateParams.
BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

void CWnd::PreSubclassWindow() {}

// Attach comes before the procedure is swapped: AfxWndProc sends messages of a window without an
// object to ::DefWindowProcA, which would bypass the control's own behaviour.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd)) {
        return FALSE;
    }
    PreSubclassWindow();
    WNDPROC old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (old != AfxWndProc) {
        m_pfnSuper = old;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND hWnd = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return hWnd && SubclassWindow(hWnd);
}

// The old procedure goes back before the object lets go, for the same reason that SubclassWindow
// attaches first. The window stays alive and its handle is returned.
HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd) {
        return nullptr;
    }
    if (m_pfnSuper) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) {
        return FALSE;
    }
    // A permanent object may be deleted by PostNcDestroy inside the call.
    return ::DestroyWindow(m_hWnd);
}

// The last call made on the object, both after WM_NCDESTROY and after a creation that never
// attached. An override may therefore delete the object.
void CWnd::PostNcDestroy() {}

// Runs once the handlers are through with WM_NCDESTROY. Detach clears m_hWnd before PostNcDestroy,
// so a destructor started from there finds no window and does not destroy it a second time.
void CWnd::FinishNcDestroy()
{
    // If someone else has subclassed the window since, their procedure is on top and writing ours
    // back would cut it out of the chain.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == AfxWndProc) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

// ---- the window procedure ----

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd) {
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    return AfxCallWndProc(wnd, hWnd, message, wParam, lParam);
}

// Records the message for Default() and ReflectLastMsg, then puts the previous one back. Without
// that, a handler that sends another message and then calls Default() would replay the inner
// message instead of its own.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WndThreadState* st = State();
    AFX_CURRENT_MESSAGE saved = st ? st->current : kNoMessage;
    if (st) {
        st->current = {hWnd, message, wParam, lParam};
    }
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // A handler's failure ends that message, not the program.
        result = 0;
    }
    // Outside the try block, so the object is detached even when its WM_NCDESTROY handler threw.
    // wnd may be deleted by this call, and nothing below uses it.
    if (message == WM_NCDESTROY) {
        wnd->FinishNcDestroy();
    }
    if (st) {
        st->current = saved;
    }
    return result;
}

const AFX_CURRENT_MESSAGE* CWnd::GetCurrentMessage()
{
    WndThreadState* st = State();
    return st ? &st->current : &kNoMessage;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper) {
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived, not as the handler may have changed its arguments. It is
// meaningful only while a message is being handled.
LRESULT CWnd::Default()
{
    const AFX_CURRENT_MESSAGE& m = *GetCurrentMessage();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// FALSE sends the message on to DefWindowProc. WM_COMMAND and WM_NOTIFY leave early for their own
// routes and are not looked up in the map here.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && OnNotify(wParam, lParam, &r)) {
            *result = r;
            return TRUE;
        }
        return FALSE;
    }
    // One map row serves all the colour messages, so they share a key. The real message still goes
    // to the dispatcher, which derives the control type from it.
    UINT key = IsCtlColor(message) ? YAT_WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), key, 0, 0);
    // Each dispatcher returns FALSE for a signature it does not know, so the second is tried only
    // when the first declines the row.
    if (e) {
        return AfxDispatchNumeric(this, e, 0, wParam, lParam, result) ||
               AfxDispatchWindowSig(this, e, message, wParam, lParam, result);
    }
    // No row: the base handling, which offers the children their
    // notifications first.
    if (IsCtlColor(message)) {
        if (ReflectLastMsg(reinterpret_cast<HWND>(lParam), result)) {
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_DRAWITEM) {
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

// The control itself is offered the notification before the command route. For an accelerator on
// id 100, wParam is 0x00010064: the id is 100 and the code 1 is set to 0, so it matches the same
// row as the menu item.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control) {
        if (ReflectLastMsg(control)) {
            return TRUE;  // the child took it
        }
    } else {
        code = 0;  // a menu item or an accelerator is a plain command
    }
    LRESULT r = 0;
    return OnCmdMsg(id, code, nullptr, &r);
}

// Needs a non-null header, which OnWndMsg checks before calling.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom && ReflectLastMsg(header->hwndFrom, result)) {
        return TRUE;
    }
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(header->code), header, result);
}

// Offers the current message, not one passed in, to the child's object. It works only during the
// parent's handling of that message, and returns FALSE for a child without a permanent object on
// this thread.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd) {
        return FALSE;
    }
    const AFX_CURRENT_MESSAGE m = *GetCurrentMessage();
    LRESULT ignored = 0;
    return wnd->OnChildNotify(m.message, m.wParam, m.lParam, result ? result : &ignored);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks up the child's own map under reflected keys, so a control can answer what was sent to its
// parent. TRUE means the parent's handling stops. WM_DRAWITEM and WM_MEASUREITEM match no branch
// and yield FALSE.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* e =
            AfxFindMessageEntry(GetMessageMap(), YAT_WM_REFLECT_BASE + YAT_WM_COMMAND, HIWORD(wParam), 0);
        if (!e) {
            return FALSE;
        }
        LRESULT r = 0;
        AfxDispatchNumeric(this, e, 0, 0, 0, &r);
        // An _EX row answers whether the parent still gets the notification.
        return e->nSig == AfxSig_bv ? static_cast<BOOL>(r) : TRUE;
    }
    if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* e =
            AfxFindMessageEntry(GetMessageMap(), YAT_WM_REFLECT_BASE + YAT_WM_NOTIFY, header->code, 0);
        if (!e) {
            return FALSE;
        }
        return AfxDispatchNumeric(this, e, 0, 0, lParam, result);
    }
    if (IsCtlColor(message)) {
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), YAT_WM_REFLECT_BASE + YAT_WM_CTLCOLOR, 0, 0);
        if (!e) {
            return FALSE;
        }
        LRESULT r = 0;
        AfxDispatchWindowSig(this, e, message, wParam, lParam, &r);
        if (!r) {
            return FALSE;  // no brush: the parent decides
        }
        *result = r;
        return TRUE;
    }
    return FALSE;
}

// The child's brush wins; without one, the default procedure picks it.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT r = 0;
    if (ReflectLastMsg(GetSafeHwnd(wnd), &r)) {
        return reinterpret_cast<HBRUSH>(r);
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* dis)
{
    if (dis && dis->CtlType == ODT_MENU) {
        if (g_menuHook && g_menuHook(WM_DRAWITEM, GetCurrentMessage()->wParam, reinterpret_cast<LPARAM>(dis))) {
            return;
        }
    } else if (dis && ReflectLastMsg(dis->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT* mis)
{
    if (mis && mis->CtlType == ODT_MENU) {
        // No menu handle here: the menu layer finds the item by its record.
        if (g_menuHook && g_menuHook(WM_MEASUREITEM, GetCurrentMessage()->wParam, reinterpret_cast<LPARAM>(mis))) {
            return;
        }
    } else if (mis) {
        // Unlike DRAWITEMSTRUCT, this record carries no window handle, so the control is found by
        // its id.
        HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID));
        if (control && ReflectLastMsg(control)) {
            return;
        }
    }
    Default();
}

// ---- message pre-translation ----

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers the message to the target first, then to each parent up to and including stop. The first
// object that returns TRUE ends the walk.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hWnd = msg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(msg)) {
            return TRUE;
        }
        if (hWnd == stop || !(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) {
            break;  // up to the top-level window, never into its owner
        }
    }
    return FALSE;
}

// ---- wrappers that do more than one call ----

void CWnd::GetWindowText(CString& text) const
{
    // The length can be larger than the real text, so the buffer is sized by n plus a terminator,
    // but the string is cut to the count actually copied.
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::string buffer(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, buffer.data(), n + 1);
    text = CString(buffer.data(), got > 0 ? got : 0);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        text.Empty();
        return 0;
    }
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    // Removal comes first, so a bit named in both masks ends up set.
    DWORD wanted = (style & ~remove) | add;
    if (style == wanted) {
        return FALSE;
    }
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    // Windows caches frame data, so a style that alters the border needs SWP_FRAMECHANGED here to
    // show.
    if (flags) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetExStyle();
    DWORD wanted = (style & ~remove) | add;
    if (style == wanted) {
        return FALSE;
    }
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(wanted));
    if (flags) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    while (hWnd && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) {
        hWnd = ::GetParent(hWnd);
    }
    return FromHandle(hWnd);
}

void CWnd::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

HWND CWnd::AfterHandle(const CWnd* after)
{
    return after ? after->m_hWnd : nullptr;
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT area;
    HWND center = alternateOwner ? alternateOwner->m_hWnd : nullptr;
    if (!center) {
        center = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    // A hidden owner is no useful anchor for a top-level window; the work area is used instead.
    if (center && !(GetStyle() & WS_CHILD) && !::IsWindowVisible(center)) {
        center = nullptr;
    }
    if (center) {
        ::GetWindowRect(center, &area);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    int width = self.right - self.left;
    int height = self.bottom - self.top;
    // For an area from 100 to 900 and a width of 200, left is 100 + (800 - 200) / 2 = 400. A
    // window larger than the area starts before its edge.
    POINT at = {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
    // SetWindowPos takes a child's position in its parent's client coordinates, while the sum
    // above is in screen coordinates.
    if (GetStyle() & WS_CHILD) {
        ::ScreenToClient(::GetParent(m_hWnd), &at);
    }
    ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wParam, lParam);
        // Each child gets the message before its own children do. FromHandle lets the recursion
        // pass through windows that have no permanent object.
        if (deep && ::GetTopWindow(child)) {
            FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
    }
}
