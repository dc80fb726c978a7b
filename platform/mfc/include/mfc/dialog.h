// CDialog: a window made from a dialog template resource of the program.
//
// The object is attached to its window before the window's first message
// (the creation hook around CreateDialogIndirectParam); the dialog procedure
// gives WM_INITDIALOG to OnInitDialog; the IDOK and IDCANCEL commands reach
// OnOK and OnCancel through the map. DoDataExchange, run by UpdateData (and
// by OnInitDialog), binds members to controls with DDX_Control.
//
// Modeless: Create. Modal: DoModal runs our own loop. The owner (the top-level
// window of the parent, else of the thread's main window) is disabled while
// it runs, unless it was disabled already, and gets its input back before the
// dialog goes. Every message passes AfxPreTranslateMessage, so the dialog's
// PreTranslateMessage and IsDialogMessage see its keys and the other windows
// of the thread keep handling their messages. EndDialog ends the loop with
// its result; the loop also ends when the dialog's window is destroyed from
// elsewhere or WM_QUIT arrives (result -1, WM_QUIT posted again for the loop
// outside). The dialog is shown once the loop first finds no message waiting.
//
// When Create or DoModal cannot make the window, PostNcDestroy runs as it
// does after a window's last message: a dialog that deletes itself there is
// gone. Windows only.
#pragma once

#include "mfc/app.h"
#include "mfc/wnd.h"

#include <string>

class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

    // The control with that id of the dialog, or null: the exchange fails.
    HWND PrepareCtrl(int id);
    // Marks the exchange as failed: UpdateData answers FALSE.
    void Fail() { m_bFailed = TRUE; }

    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;
};

// Subclasses control id of the dialog into control, which then gets the
// control's messages through its own map. A member bound already is left as
// it is.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    // parent: the window that owns the dialog; null: the thread's main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_pParentWnd(parent) {}
    explicit CDialog(const char* templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // A modeless dialog; shown when its template says WS_VISIBLE.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL Create(const char* templateName, CWnd* parent = nullptr);
    // The modal run of the constructor's template: the result of EndDialog,
    // or -1 when the dialog could not be made or ended otherwise.
    virtual INT_PTR DoModal();
    // Modal: ends the loop with result. Modeless: hides the dialog.
    void EndDialog(int result);

    // At WM_INITDIALOG: binds the controls (UpdateData(FALSE)); TRUE lets the
    // system give the focus to the first control.
    virtual BOOL OnInitDialog();
    // IDOK: takes the controls' data (UpdateData(TRUE)) and ends with IDOK.
    virtual void OnOK();
    // IDCANCEL: ends with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // FALSE when a step of the exchange failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The dialog keys (Tab, Enter, Escape, arrows, mnemonics) of the dialog
    // and its controls go to IsDialogMessage.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsDialogMessage(MSG* msg) { return ::IsDialogMessageA(m_hWnd, msg); }

private:
    const char* TemplateResource() const;
    BOOL CreateFromTemplate(const char* resource, HWND parent);
    void RunModalLoop(const bool& deleted);

    std::string m_templateName;
    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bInModalLoop = FALSE;
    INT_PTR m_nModalResult = -1;
    bool* m_pbDeleted = nullptr;  // set while DoModal runs: the object may be deleted under it

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of every dialog of ours: WM_INITDIALOG goes to
// OnInitDialog; everything else is left to the system.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
