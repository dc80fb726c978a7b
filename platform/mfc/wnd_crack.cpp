// The crackers of the rows whose handlers take windows, DCs or points, and
// the base handlers with a point.
#include "mfc/gdi.h"
#include "mfc/types.h"
#include "mfc/wnd.h"

namespace {

// A low word of 0xFFFB gives x = -5, not 65531.
CPoint PointOf(LPARAM lParam)
{
    // Signed: positions left of or above a window are negative.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

}  // namespace

// Casts the row's handler back to its real type, chosen by nSig, and unpacks the parameters to
// suit. The signature must match the handler's declaration, since the cast cannot check it. Void
// handlers report 0; an unknown signature returns FALSE with result untouched.
BOOL AfxDispatchWindowSig(CWnd* wnd, const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result)
{
    CCmdTarget* t = wnd;
    AFX_PMSG pfn = e->pfn;
    switch (e->nSig) {
    case AfxSig_bD:
        *result = (t->*AfxHandler<BOOL, CDC*>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return TRUE;
    case AfxSig_vwp:
        (t->*AfxHandler<void, UINT, CPoint>(pfn))(static_cast<UINT>(wParam), PointOf(lParam));
        *result = 0;
        return TRUE;
    case AfxSig_lp:
        *result = (t->*AfxHandler<LRESULT, CPoint>(pfn))(PointOf(lParam));
        return TRUE;
    case AfxSig_vWp:
        (t->*AfxHandler<void, CWnd*, CPoint>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
        *result = 0;
        return TRUE;
    case AfxSig_vW:
        (t->*AfxHandler<void, CWnd*>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        *result = 0;
        return TRUE;
    case AfxSig_bWww:
        *result = (t->*AfxHandler<BOOL, CWnd*, UINT, UINT>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                 LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    // The handler gets the control type as an offset from the first colour message:
    // WM_CTLCOLOREDIT gives 1 and WM_CTLCOLORSTATIC gives 6, equal to the CTLCOLOR_ constants.
    case AfxSig_hDWu:
        *result = reinterpret_cast<LRESULT>((t->*AfxHandler<HBRUSH, CDC*, CWnd*, UINT>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
            message - WM_CTLCOLORMSGBOX));
        return TRUE;
    case AfxSig_hDu:
        *result = reinterpret_cast<LRESULT>((t->*AfxHandler<HBRUSH, CDC*, UINT>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message - WM_CTLCOLORMSGBOX));
        return TRUE;
    case AfxSig_bWCDS:
        *result = (t->*AfxHandler<BOOL, CWnd*, COPYDATASTRUCT*>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                      reinterpret_cast<COPYDATASTRUCT*>(lParam));
        return TRUE;
    // Here the window comes from lParam, and wParam holds two values: the low word is the first
    // argument and the high word the flag.
    case AfxSig_vwWb:
        (t->*AfxHandler<void, UINT, CWnd*, BOOL>(pfn))(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                                       HIWORD(wParam));
        *result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

// This and the handlers below ignore their arguments, because Default() replays the recorded
// message. An override that passes a changed point to the base therefore does not change what
// Windows sees.
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

// The one base handler here whose result matters: the hit code must get back to Windows.
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
