// CFormView: a view made from a child dialog template.
#include "mfc/dialog.h"
#include "mfc/frame.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BOOL CFormView::Create(const char*, const char*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context)
{
    const DLGTEMPLATE* tmpl = m_hWnd ? nullptr : AfxFindChildTemplate(m_nIDTemplate);
    if (!tmpl || !parent || !parent->m_hWnd) {
        if (!m_hWnd) {
            PostNcDestroy();  // as a window creation that failed
        }
        return FALSE;
    }
    // Attached before its first message, as every window of ours.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), tmpl, parent->m_hWnd, AfxChildDlgProc, 0);
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();  // never attached: no WM_NCDESTROY cleans up
        return FALSE;
    }
    if (!hWnd) {
        return FALSE;  // destroyed while being created: the object may be gone
    }
    RECT made;
    ::GetWindowRect(hWnd, &made);
    m_sizeTemplate = CSize(made.right - made.left, made.bottom - made.top);
    SetDlgCtrlID(static_cast<int>(id));
    if (style & WS_BORDER) {
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    }
    if (rect.right > rect.left && rect.bottom > rect.top) {
        ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (style & WS_VISIBLE) {
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    }
    JoinDocument(context);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    SetScrollSizes(MM_TEXT, m_sizeTemplate);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) {
        return FALSE;
    }
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) {
        return FALSE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}
