// The windows the engine skins: captionless push buttons get the skin's
// button pictures, dialogs that ask for it get the skin's background.
// Buttons are subclassed when a window is attached (its existing buttons)
// and, through a creation hook on its thread, as later ones are created;
// whether a button is painted is decided at each paint.
#include "engine.h"

#include "skin/skin_engine.h"
#include "yat_messages.h"

namespace {

// SetWindowSubclass knows a subclass by procedure and id together, so a removal must name the same
// pair it was installed with.
constexpr UINT_PTR kButtonSubclass = 1;
constexpr UINT_PTR kDialogSubclass = 2;
// Pixels of this colour in a button picture show what lies behind.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);

// Compares the whole class name, ignoring case. A name too long for the buffer is cut at 15
// characters and so cannot match.
bool IsButtonClass(HWND window)
{
    char name[16] = {};
    return GetClassNameA(window, name, sizeof(name)) > 0 && lstrcmpiA(name, "Button") == 0;
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    CSkinEngine& engine = CSkinEngine::Get();
    try {
        switch (message) {
        case WM_PAINT:
            // Decided before BeginPaint, which validates the update region: after it, the stock
            // button would find nothing left to paint.
            if (engine.IsSkinnedButton(window)) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                engine.PaintButton(window, dc);
                EndPaint(window, &paint);
                return 0;
            }
            break;
        case WM_PRINTCLIENT:
            if (engine.IsSkinnedButton(window)) {
                engine.PaintButton(window, reinterpret_cast<HDC>(wParam));
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // Claims the erase as done, because PaintButton lays down the backdrop itself. Erasing
            // first would flash the plain background before each picture.
            if (engine.IsSkinnedButton(window)) {
                return 1;
            }
            break;
        case WM_MOUSEMOVE: {
            engine.SetHot(window, true);
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            engine.RepaintButtonNow(window);
            return result;
        }
        case WM_MOUSELEAVE:
            // Cleared before the repaint, so that PaintButton no longer sees this button as hot.
            engine.SetHot(window, false);
            engine.RepaintButtonNow(window);
            break;
        case WM_LBUTTONUP:
        case WM_KEYUP: {
            // A release that ends a press is a click.
            bool pushed = (SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
            // The pushed state is read before the stock procedure runs, since handling the release
            // clears it. Space let go on a pushed button is a click; letting go Tab, or the mouse
            // after dragging off the button, is not.
            bool click = pushed && (message == WM_LBUTTONUP || wParam == VK_SPACE);
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            engine.RepaintButtonNow(window);
            // The stock procedure has notified the parent by now, and the parent's handler may
            // have destroyed the button.
            if (click && IsWindow(window)) {
                engine.OnButtonClicked(window);
            }
            return result;
        }
        // The stock button draws its new state at once, outside WM_PAINT,
        // for these: paint over it.
        case BM_SETSTATE:
        case BM_SETSTYLE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_KEYDOWN:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_CAPTURECHANGED:
        case WM_UPDATEUISTATE: {
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            engine.RepaintButtonNow(window);
            return result;
        }
        case WM_SETTEXT: {
            // A caption decides whether the button is ours to paint.
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            // With a caption, IsSkinnedButton turns false and the stock button takes over; without
            // one, the skin may. Either way the whole face must be redrawn.
            InvalidateRect(window, nullptr, TRUE);
            return result;
        }
        case WM_NCDESTROY:
            // This is the last message a window gets. It still goes on down the chain after the
            // engine has dropped the handle.
            engine.Forget(window);
            break;
        default:
            break;
        }
    } catch (...) {
        // Nothing of the engine's may break the program's window: the stock
        // button paints instead.
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Erases with the skin's tiled picture. When PaintDialogBackground has none to draw it returns
// false, and the dialog erases itself as usual.
LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    CSkinEngine& engine = CSkinEngine::Get();
    try {
        if (message == WM_ERASEBKGND && engine.PaintDialogBackground(window, reinterpret_cast<HDC>(wParam))) {
            return 1;
        }
        if (message == WM_NCDESTROY) {
            engine.Forget(window);
        }
    } catch (...) {
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// HCBT_CREATEWND comes before the window gets its first messages, so a button is subclassed before
// it can paint. The hook covers every window created on its thread, not just those under an
// attached one. The next hook's answer is returned, as it may refuse the creation.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        try {
            if (IsButtonClass(window)) {
                CSkinEngine::Get().SubclassButton(window);
            }
        } catch (...) {
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// EnumChildWindows reaches descendants at every depth, so no recursion is needed here. TRUE keeps
// the enumeration going.
BOOL CALLBACK SubclassChild(HWND child, LPARAM)
{
    if (IsButtonClass(child)) {
        CSkinEngine::Get().SubclassButton(child);
    }
    return TRUE;
}

}  // namespace

// Called from Attach, SetNoSkin and the creation hook, the first two with the lock already held; a
// critical section may be entered again by its own thread. The handle is recorded only when
// subclassing succeeds, so a failed try can be repeated.
void CSkinEngine::SubclassButton(HWND window)
{
    CLock lock(m_lock);
    if (m_noSkin.count(window) != 0 || m_buttons.count(window) != 0) {
        return;
    }
    if (SetWindowSubclass(window, ButtonProc, kButtonSubclass, 0)) {
        m_buttons.insert(window);
    }
}

// One hook per thread, however many of its windows are attached. A failed installation is not
// recorded, so the next Attach on that thread tries again.
void CSkinEngine::InstallHook(DWORD thread)
{
    if (m_hooks.count(thread) != 0) {
        return;
    }
    HHOOK hook = SetWindowsHookExA(WH_CBT, CreationHook, m_module, thread);
    if (hook != nullptr) {
        m_hooks.emplace(thread, hook);
    }
}

// Takes in the buttons that exist now, then hooks the thread for later ones. Attaching a window
// twice does no harm: the set, SubclassButton and InstallHook each ignore what they already have.
BOOL CSkinEngine::Attach(HWND window)
{
    if (!IsWindow(window)) {
        return FALSE;
    }
    CLock lock(m_lock);
    m_attached.insert(window);
    // The enumeration below leaves out the window itself, so a button attached directly is handled
    // here.
    if (IsButtonClass(window)) {
        SubclassButton(window);
    }
    EnumChildWindows(window, SubclassChild, 0);
    InstallHook(GetWindowThreadProcessId(window, nullptr));
    return TRUE;
}

// The flag reads opposite to the method's name: true lifts the exclusion, false imposes it.
BOOL CSkinEngine::SetNoSkin(HWND window, bool skinned)
{
    if (!IsWindow(window)) {
        return FALSE;
    }
    CLock lock(m_lock);
    if (skinned) {
        m_noSkin.erase(window);
        // The subclass is put back only on a thread that has the creation hook, that is, where
        // some window was attached.
        if (IsButtonClass(window) && m_hooks.count(GetWindowThreadProcessId(window, nullptr)) != 0) {
            SubclassButton(window);
        }
    } else {
        if (m_buttons.count(window) != 0) {
            RemoveWindowSubclass(window, ButtonProc, kButtonSubclass);
            m_buttons.erase(window);
        }
        // Remembered even for a window that has no subclass, so that a later Attach or the
        // creation hook passes it over in SubclassButton.
        m_noSkin.insert(window);
        if (m_hot == window) {
            m_hot = nullptr;
        }
    }
    InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

void CSkinEngine::BeforeHide(HWND window)
{
    CLock lock(m_lock);
    // A hidden button gets no mouse-leave: shown again, it must not look hot.
    if (m_hot != nullptr && (m_hot == window || IsChild(window, m_hot))) {
        m_hot = nullptr;
    }
}

// Keeps a snapshot of the window's client area, which PaintBackdrop later shows behind the buttons
// directly inside it. If a step fails, the earlier snapshot stays in use.
void CSkinEngine::SetBackgroundDC(HWND window, HDC dc)
{
    if (!IsWindow(window) || dc == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) {
        return;
    }
    // A copy, as the caller's context is gone after its paint.
    HBITMAP copy = CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (copy == nullptr) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, copy);
    BOOL copied = BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The copy must leave this context before it is kept: a bitmap can be selected into only one
    // context at a time, and PaintBackdrop selects it into its own.
    SelectObject(memory, old);
    DeleteDC(memory);
    if (!copied) {
        DeleteObject(copy);
        return;
    }
    CLock lock(m_lock);
    // Drops the window's former snapshot, as emplace would not replace it. Those of destroyed
    // windows go too, since a window without one of our procedures never reports its end to
    // Forget.
    for (auto it = m_backdrops.begin(); it != m_backdrops.end();) {
        if (it->first == window || !IsWindow(it->first)) {
            DeleteObject(it->second.bitmap);
            it = m_backdrops.erase(it);
        } else {
            ++it;
        }
    }
    m_backdrops.emplace(window, Backdrop{copy, client.right, client.bottom});
}

// Installs or removes DialogProc only when the state really changes, so repeated calls with the
// same flag merely cause a redraw.
void CSkinEngine::SetDialogErase(HWND dialog, bool on)
{
    if (!IsWindow(dialog)) {
        return;
    }
    CLock lock(m_lock);
    if (on && m_dialogs.count(dialog) == 0) {
        if (SetWindowSubclass(dialog, DialogProc, kDialogSubclass, 0)) {
            m_dialogs.insert(dialog);
        }
    } else if (!on && m_dialogs.count(dialog) != 0) {
        RemoveWindowSubclass(dialog, DialogProc, kDialogSubclass);
        m_dialogs.erase(dialog);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

// Clears every record kept under this handle. Windows reuses handle values, so a leftover entry
// would apply to some later, unrelated window. The snapshot bitmap is owned here and is deleted
// along with its entry.
void CSkinEngine::Forget(HWND window)
{
    CLock lock(m_lock);
    if (m_buttons.erase(window) != 0) {
        RemoveWindowSubclass(window, ButtonProc, kButtonSubclass);
    }
    if (m_dialogs.erase(window) != 0) {
        RemoveWindowSubclass(window, DialogProc, kDialogSubclass);
    }
    m_attached.erase(window);
    m_noSkin.erase(window);
    auto backdrop = m_backdrops.find(window);
    if (backdrop != m_backdrops.end()) {
        DeleteObject(backdrop->second.bitmap);
        m_backdrops.erase(backdrop);
    }
    if (m_hot == window) {
        m_hot = nullptr;
    }
}

bool CSkinEngine::IsSkinnedButton(HWND button)
{
    // The type is a number in the low style bits, not a set of flags, so it is masked out and
    // compared whole. BS_AUTOCHECKBOX, for example, is 3 and is turned away, while push buttons
    // are 0 and 1.
    LONG_PTR type = GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
        return false;
    }
    if (GetWindowTextLengthA(button) != 0) {
        return false;
    }
    CLock lock(m_lock);
    if (!m_skin || m_noSkin.count(button) != 0) {
        return false;
    }
    // A button whose control id leads to no loadable picture stays a stock button.
    return Bitmap(ButtonBitmapKey(m_skin->ini, GetDlgCtrlID(button))) != nullptr;
}

void CSkinEngine::SetHot(HWND button, bool hot)
{
    CLock lock(m_lock);
    // Leave tracking ends once WM_MOUSELEAVE is delivered, so it is requested each time a button
    // becomes hot, and not on further moves over the same button.
    if (hot && m_hot != button) {
        HWND previous = m_hot;
        m_hot = button;
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, button, 0};
        TrackMouseEvent(&track);
        if (previous != nullptr && IsWindow(previous)) {
            InvalidateRect(previous, nullptr, FALSE);
        }
    } else if (!hot && m_hot == button) {
        m_hot = nullptr;
    }
}

void CSkinEngine::OnButtonClicked(HWND button)
{
    HWND target = nullptr;
    {
        CLock lock(m_lock);
        if (!m_skin || !IsSkinnedButton(button)) {
            return;
        }
        int id = m_skin->ini.GetInt("SkinMenu", "Button", 0);
        if (id == 0 || GetDlgCtrlID(button) != id) {
            return;
        }
        // The walk does not stop at the first match, so the outermost attached window wins: for a
        // button in an attached panel inside an attached frame, the frame is asked. GetParent
        // gives a popup's owner, so the walk can also pass from a dialog to its owner.
        for (HWND window = GetParent(button); window != nullptr; window = GetParent(window)) {
            if (m_attached.count(window) != 0) {
                target = window;
            }
        }
    }
    // The lock has been released by now, so the target's handler can run a menu for as long as it
    // likes without blocking other threads' calls.
    if (target == nullptr) {
        return;
    }
    RECT rect;
    RECT frame;
    GetWindowRect(button, &rect);
    GetWindowRect(target, &frame);
    // From screen to window coordinates: a button at 110,60 in a window at 100,40 is reported at
    // 10,20.
    OffsetRect(&rect, -frame.left, -frame.top);
    // Sent, not posted: the rectangle lives on this stack.
    SendMessageA(target, WM_SKIN_MENU, reinterpret_cast<WPARAM>(&rect), 0);
}

// Draws straight into the button's context instead of invalidating it, so the picture covers what
// the stock procedure has just drawn without waiting for WM_PAINT.
void CSkinEngine::RepaintButtonNow(HWND button)
{
    if (!IsWindowVisible(button) || !IsSkinnedButton(button)) {
        return;
    }
    HDC dc = GetDC(button);
    if (dc != nullptr) {
        PaintButton(button, dc);
        ReleaseDC(button, dc);
    }
}

// Reads m_backdrops without locking, so the caller must hold the lock, as PaintButton does.
void CSkinEngine::PaintBackdrop(HWND button, HDC dc, const RECT& client)
{
    HWND parent = GetParent(button);
    auto backdrop = m_backdrops.find(parent);
    if (parent != nullptr && backdrop != m_backdrops.end()) {
        POINT origin = {0, 0};
        // The button's origin in its parent's client area is also its place in the snapshot: a
        // button at 30,12 copies from 30,12 onwards.
        MapWindowPoints(button, parent, &origin, 1);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, backdrop->second.bitmap);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, origin.x, origin.y, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        return;
    }
    // Without the parent's picture, the brush the parent gives its buttons.
    HBRUSH brush = nullptr;
    if (parent != nullptr) {
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button)));
    }
    // A brush obtained from the parent remains the parent's and is not deleted here.
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

void CSkinEngine::PaintButton(HWND button, HDC dc)
{
    RECT client;
    GetClientRect(button, &client);
    bool enabled = IsWindowEnabled(button) != FALSE;
    bool pushed = (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    CLock lock(m_lock);
    if (!m_skin) {
        return;
    }
    // Looked up again although IsSkinnedButton has just found it: the lock was free in between,
    // and the skin may have changed. Without a picture nothing is drawn.
    HBITMAP picture = Bitmap(ButtonBitmapKey(m_skin->ini, GetDlgCtrlID(button)));
    BITMAP info = {};
    if (picture == nullptr || GetObjectA(picture, sizeof(info), &info) == 0) {
        return;
    }
    SkinFrame frame = ButtonFrame(info.bmWidth, info.bmHeight, ChooseButtonState(enabled, pushed, m_hot == button));
    // The backdrop goes first, because the key-coloured pixels of the picture are skipped and
    // leave it showing.
    PaintBackdrop(button, dc, client);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    // The chosen frame is stretched to the button's client area when their sizes differ.
    TransparentBlt(dc, 0, 0, client.right, client.bottom, memory, frame.x, frame.y, frame.width, frame.height,
                   kKeyColour);
    SelectObject(memory, old);
    DeleteDC(memory);
}

bool CSkinEngine::PaintDialogBackground(HWND dialog, HDC dc)
{
    CLock lock(m_lock);
    HBITMAP picture = Bitmap("DialogBK");
    BITMAP info = {};
    // An empty size must be refused here, since the loops below step by it and would never end.
    if (picture == nullptr || GetObjectA(picture, sizeof(info), &info) == 0 || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        return false;
    }
    RECT client;
    GetClientRect(dialog, &client);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    // Tiles from the top left: a 128 by 128 picture fills a 300 by 200 dialog in three columns and
    // two rows, and the context clips what sticks out.
    for (int y = 0; y < client.bottom; y += info.bmHeight) {
        for (int x = 0; x < client.right; x += info.bmWidth) {
            BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        }
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    return true;
}
