// The window DCs made from a CWnd (MFC style: CPaintDC dc(this)); a null
// window stands for the screen, as a null HWND does.
#include "mfc/gdi.h"

#include "mfc/wnd.h"

namespace {

HWND SafeHwnd(CWnd* wnd)
{
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

}  // namespace

CPaintDC::CPaintDC(CWnd* wnd) : CPaintDC(SafeHwnd(wnd)) {}

CClientDC::CClientDC(CWnd* wnd) : CClientDC(SafeHwnd(wnd)) {}

CWindowDC::CWindowDC(CWnd* wnd) : CWindowDC(SafeHwnd(wnd)) {}
