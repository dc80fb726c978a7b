// The communication thread and its wait dialog. CGameCommThread is a
// user-interface thread (made from its run-time class) that receives the
// connection's WM_SOCKET_NOTIFY and relays it to the main frame, so socket
// events queue up while the UI thread waits in a request; it also owns
// CGameCommDlg, the small status box with a moving wait bar, which keeps
// animating while the UI thread is blocked. Everything reaches the thread by
// posted thread messages, whose parameters then belong to it. Windows only.
#pragma once

#include "mfc/winsys.h"

#include "mfc/app.h"
#include "mfc/cstring.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"

#include <memory>

class CWaitBar;

// Dialog template and controls of the wait dialog.
constexpr UINT IDD_GAME_COMM = 142;
constexpr int IDC_COMM_WAITBAR = 1008;
constexpr int IDC_COMM_TEXT = 1009;

class CGameCommDlg : public CDialog {
public:
    static constexpr UINT_PTR kAutoHideTimer = 100;
    static constexpr UINT kBarStepMs = 200;

    CGameCommDlg();
    ~CGameCommDlg() override;

    using CDialog::Create;
    // Creates the hidden box on template 142 as a child of parent, starting
    // with the skin of skinPath (a skin.ini; may be empty).
    BOOL Create(CWnd* parent, const char* skinPath);
    // Repaints, sets the status text, brings the box up; seconds above 0
    // (re)starts the auto-hide timer.
    void ShowText(const char* text, int seconds);
    void ReloadSkin();
    void DrawBackground(CDC* dc, const RECT& rect);

    BOOL OnInitDialog() override;
    // Enter and Escape do nothing: the box cannot be closed by the keyboard.
    void OnOK() override {}
    void OnCancel() override {}

    // WM_GAME_SKIN(path): path is a registered heap copy (new[]), freed here.
    LRESULT OnSetSkin(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnShowWindow(BOOL show, UINT status);
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    UINT_PTR GetAutoHideTimer() const { return m_autoHideTimer; }
    HBITMAP GetBackground() const { return m_background; }
    CWaitBar* GetWaitBar() const { return m_waitBar.get(); }
    const CString& GetSkinPath() const { return m_skinPath; }

private:
    UINT_PTR m_autoHideTimer = 0;
    HBITMAP m_background = nullptr;
    std::unique_ptr<CWaitBar> m_waitBar;
    CString m_skinPath;

    DECLARE_MESSAGE_MAP()
};

// Sends the wait dialog its new skin (WM_GAME_SKIN with a registered heap
// copy of path) and waits for it; FALSE when the window is not there.
BOOL SendCommDlgSkin(HWND dialog, const char* skinPath);

class CGameCommThread : public CWinThread {
    DECLARE_DYNCREATE(CGameCommThread)
public:
    CGameCommThread();
    ~CGameCommThread() override;

    // Starts the thread from its run-time class with normal priority; the
    // creator owns the object (m_bAutoDelete is cleared) and stops it with
    // Stop. Null on failure.
    static CGameCommThread* Start(const char* skinPath);
    // Posts WM_COMM_QUIT and waits up to waitMs for the thread to end; then
    // deletes the object and clears thread. A thread that did not end is
    // left alone (FALSE): no terminate, no delete under it.
    static BOOL Stop(CGameCommThread*& thread, DWORD waitMs = 1000);

    // Posts from any thread.
    BOOL PostSetTarget(HWND target);
    // WM_COMM_SHOWTEXT with a registered heap copy of text.
    BOOL PostShowText(const char* text, int seconds);
    BOOL PostHideText();

    BOOL InitInstance() override;
    // Frees what is still queued for the thread (socket events, texts).
    int ExitInstance() override;

    // Thread messages.
    void OnSetTarget(WPARAM wParam, LPARAM lParam);
    void OnQuit(WPARAM wParam, LPARAM lParam);
    void OnSocketNotify(WPARAM wParam, LPARAM lParam);
    void OnShowText(WPARAM wParam, LPARAM lParam);

    // The wait dialog's window (the skin is sent there), null before the
    // thread made it.
    HWND GetDialogWindow() const { return m_dialogWindow; }
    CGameCommDlg& GetDialog() { return m_dialog; }
    HWND GetRelayTarget() const { return m_relayTarget; }
    // Set once InitInstance has made the windows (or failed).
    BOOL WaitReady(DWORD timeoutMs);

private:
    CWnd m_hiddenWindow;
    HWND m_relayTarget = nullptr;
    CGameCommDlg m_dialog;
    CString m_skinPath;
    HWND volatile m_dialogWindow = nullptr;
    HANDLE m_ready = nullptr;
    bool m_exiting = false;  // ExitInstance: events are freed, not relayed

    DECLARE_MESSAGE_MAP()
};
