// Dialogs from templates: creation with the object attached first, the dialog
// procedure, the modal loop and the data exchange.
#include "mfc/dialog.h"

namespace {

// The window that owns a modal dialog: the top-level window of its parent
// (else of the thread's main window); never the desktop.
HWND ModalOwner(CWnd* parent)
{
    if (!parent) {
        parent = AfxGetMainWnd();
    }
    HWND owner = CWnd::GetSafeHwnd(parent);
    while (owner && (::GetWindowLongPtrA(owner, GWL_STYLE) & WS_CHILD)) {
        owner = ::GetParent(owner);
    }
    if (owner == ::GetDesktopWindow()) {
        owner = nullptr;
    }
    return owner;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(const char* templateName, CWnd* parent) : m_pParentWnd(parent)
{
    if (templateName) {
        m_templateName = templateName;
    }
}

CDialog::~CDialog()
{
    if (m_pbDeleted) {
        *m_pbDeleted = true;
    }
}

const char* CDialog::TemplateResource() const
{
    return m_templateName.empty() ? MAKEINTRESOURCEA(m_templateId) : m_templateName.c_str();
}

// ---- creation ----

BOOL CDialog::CreateFromTemplate(const char* resource, HWND parent)
{
    HINSTANCE module = AfxGetInstanceHandle();
    HRSRC found = resource ? ::FindResourceA(module, resource, MAKEINTRESOURCEA(5) /* RT_DIALOG */) : nullptr;
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const DLGTEMPLATE* dialogTemplate = loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
    if (!dialogTemplate) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(module, dialogTemplate, parent, AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate()) {
        // Never attached: no WM_NCDESTROY will clean up after it.
        PostNcDestroy();
        return FALSE;
    }
    // A dialog destroyed while it was made (a control that failed, or its
    // own OnInitDialog) has had its PostNcDestroy: nothing of it is touched.
    return hWnd && ::IsWindow(hWnd);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (m_hWnd) {
        return FALSE;
    }
    m_templateId = templateId;
    m_templateName.clear();
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::Create(const char* templateName, CWnd* parent)
{
    if (m_hWnd) {
        return FALSE;  // one window per object
    }
    if (templateName && !IS_INTRESOURCE(templateName)) {
        m_templateName = templateName;
    }
    m_pParentWnd = parent ? parent : AfxGetMainWnd();
    return CreateFromTemplate(templateName, GetSafeHwnd(m_pParentWnd));
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
        return TRUE;
    }
    try {
        return static_cast<CDialog*>(wnd)->OnInitDialog();
    } catch (...) {
        return TRUE;  // a failed start leaves the dialog as the template made it
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// ---- the modal loop ----

INT_PTR CDialog::DoModal()
{
    if (m_hWnd) {
        return -1;
    }
    HWND owner = ModalOwner(m_pParentWnd);
    // Disabled before the dialog exists, so that no click reaches the owner
    // meanwhile; an owner disabled by an outer dialog is left to it.
    BOOL enableOwner = FALSE;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        enableOwner = TRUE;
    }
    bool deleted = false;
    m_pbDeleted = &deleted;
    m_nModalResult = -1;
    m_bInModalLoop = TRUE;
    INT_PTR result = -1;
    if (CreateFromTemplate(TemplateResource(), owner) && !deleted) {
        RunModalLoop(deleted);
    }
    HWND dialog = nullptr;
    if (!deleted) {
        result = m_nModalResult;
        m_bInModalLoop = FALSE;
        dialog = m_hWnd;
        if (dialog) {
            ::SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The owner gets its input back before the dialog goes, so that it (and
    // not another program's window) becomes active. It may be gone by now.
    if (enableOwner && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
        if (dialog && ::GetActiveWindow() == dialog) {
            ::SetActiveWindow(owner);
        }
    }
    if (dialog) {
        DestroyWindow();  // PostNcDestroy may delete the object
    }
    if (!deleted) {
        m_pbDeleted = nullptr;
    }
    return result;
}

void CDialog::RunModalLoop(const bool& deleted)
{
    BOOL showPending = !(GetStyle() & WS_VISIBLE);
    MSG msg;
    while (!deleted && m_bInModalLoop && m_hWnd) {
        if (showPending && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Shown once what was waiting has been handled.
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            showPending = FALSE;
            continue;
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The thread is to end: the loop outside must see it too.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got == -1) {
            return;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_bInModalLoop) {
        m_bInModalLoop = FALSE;
        // Wakes the loop should it wait (EndDialog from a message sent by
        // another thread is handled inside GetMessage).
        if (m_hWnd) {
            ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
        }
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) {
        return FALSE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}

// ---- data exchange ----

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id) : nullptr;
    if (!control) {
        Fail();
    }
    return control;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.GetSafeHwnd()) {
        return;
    }
    HWND hWnd = pDX->PrepareCtrl(id);
    if (hWnd && !control.SubclassWindow(hWnd)) {
        pDX->Fail();  // taken by another object already
    }
}
