// CDialogBar: a bar of controls from a child dialog template, docked by its
// frame, with its borders drawn outside the template's area.
#include "mfc/frame.h"

#include <algorithm>

// Turns a child dialog template into a bar that tells its frame how much room it needs and passes
// its controls' commands on. Create measures the dialog, adds the borders and keeps the sum in
// m_sizeDefault, which the frame's RecalcLayout reads. WindowProc reserves the border space
// outside the client area and paints it; both steps and Create take the widths from BorderWidths,
// so they agree.
IMPLEMENT_DYNAMIC(CDialogBar, CWnd)

RECT CDialogBar::BorderWidths() const
{
    // PaintBorders draws two one-pixel lines a side whatever kBorder is, so the two must change
    // together.
    RECT b = {m_dwStyle & CBRS_BORDER_LEFT ? kBorder : 0, m_dwStyle & CBRS_BORDER_TOP ? kBorder : 0,
              m_dwStyle & CBRS_BORDER_RIGHT ? kBorder : 0, m_dwStyle & CBRS_BORDER_BOTTOM ? kBorder : 0};
    return b;
}

BOOL CDialogBar::Create(CWnd* parent, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    const DLGTEMPLATE* tmpl = m_hWnd ? nullptr : AfxFindChildTemplate(nIDTemplate);
    if (!tmpl || !parent || !parent->m_hWnd) {
        // No window will ever report its end for this object, so PostNcDestroy is called by hand.
        // A bar that already has a window is left alone.
        if (!m_hWnd) {
            PostNcDestroy();
        }
        return FALSE;
    }
    m_dwStyle = nStyle;  // the borders count from the first WM_NCCALCSIZE
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), tmpl, parent->m_hWnd, AfxChildDlgProc, 0);
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    // Here the hook did meet a window, so PostNcDestroy is not called by hand, and no member is
    // touched.
    if (!hWnd) {
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(nID));
    // The dialog manager sized the window to the template; the borders come
    // on top of that.
    RECT made;
    GetWindowRect(&made);
    RECT b = BorderWidths();
    m_sizeDefault = CSize(made.right - made.left + b.left + b.right, made.bottom - made.top + b.top + b.bottom);
    // SWP_FRAMECHANGED makes the system work out the client area again for the new size.
    SetWindowPos(nullptr, 0, 0, m_sizeDefault.cx, m_sizeDefault.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Must come before the layout, which skips bars without WS_VISIBLE.
    ShowWindow(SW_SHOWNOACTIVATE);
    if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        static_cast<CFrameWnd*>(parent)->RecalcLayout();
    }
    return TRUE;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam)) {
        return TRUE;
    }
    // The bar's controls are the frame's commands.
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        return FALSE;
    }
    LRESULT result = 0;
    // Without a control handle the high word only tells menu from accelerator; code 0 treats both
    // alike.
    int code = lParam ? HIWORD(wParam) : 0;
    return parent->OnCmdMsg(LOWORD(wParam), code, nullptr, &result);
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCALCSIZE) {
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // Both forms of the message start with the rectangle to shrink.
        RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        RECT b = BorderWidths();
        rect->left += b.left;
        rect->top += b.top;
        // Keeps a tiny bar from turning inside out: 0 to 3 with borders of 2 gives 2 to 2, not 2
        // to 1.
        rect->right = std::max(rect->right - b.right, rect->left);
        rect->bottom = std::max(rect->bottom - b.bottom, rect->top);
        return result;
    }
    if (message == WM_NCPAINT) {
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        PaintBorders();
        return result;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CDialogBar::PaintBorders()
{
    RECT b = BorderWidths();
    if (!b.left && !b.top && !b.right && !b.bottom) {
        return;
    }
    RECT window;
    GetWindowRect(&window);
    int w = window.right - window.left;
    int h = window.bottom - window.top;
    // The window DC has its origin at the window's corner and reaches the borders, so the lines
    // run from 0 to w and h.
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) {
        return;
    }
    // An etched edge: a shadow line, then a highlight line.
    HBRUSH shadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH light = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    auto line = [dc](int l, int t, int r, int bt, HBRUSH brush) {
        RECT rc = {l, t, r, bt};
        ::FillRect(dc, &rc, brush);
    };
    if (b.top) {
        line(0, 0, w, 1, shadow);
        line(0, 1, w, 2, light);
    }
    if (b.bottom) {
        // With h = 40 the shadow is row 38 and the highlight row 39.
        line(0, h - 2, w, h - 1, shadow);
        line(0, h - 1, w, h, light);
    }
    if (b.left) {
        line(0, 0, 1, h, shadow);
        line(1, 0, 2, h, light);
    }
    if (b.right) {
        line(w - 2, 0, w - 1, h, shadow);
        line(w - 1, 0, w, h, light);
    }
    ::ReleaseDC(m_hWnd, dc);
}
