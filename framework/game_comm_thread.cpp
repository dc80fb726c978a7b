/*
 * Runs a second user-interface thread that owns the wait dialog, with its text, skin picture and
 * animated bar, and passes socket events on to a target window. Other threads drive it with posted
 * thread messages, while skin changes are sent straight to the dialog's window. Heap pointers in
 * these messages are registered in PostedPointers, and whoever takes one from there must free it
 * or hand it on. Start waits until the dialog exists or has failed, and Stop asks the thread to
 * quit and deletes its object only once the thread has ended.
 */
#include "game_comm_thread.h"

#include "game_text.h"
#include "posted_pointers.h"
#include "profile_store.h"
#include "wait_bar.h"
#include "yat_messages.h"
#include "yat_util.h"
#include "yat_wire.h"

#include <cstring>

namespace {

constexpr int kSkinPathCopy = 260;  // MAX_PATH
constexpr int kPictureNameMax = 258;
// A COLORREF holds blue, green, red from the high byte down: 0x1A462E is red 46, green 70, blue
// 26, and the background below is red 115, green 148, blue 66.
constexpr COLORREF kDefaultBarForeground = 0x1A462E;
constexpr COLORREF kDefaultBarBackground = 0x429473;

COLORREF ReadSkinColour(const char* skinIni, const char* key, COLORREF def)
{
    char text[64] = {};
    SystemProfile().GetString("CommColors", key, "", text, sizeof text, skinIni);
    return ParseColor(text, def);
}

// A registered heap copy of the skin path for WM_GAME_SKIN.
char* NewSkinPathCopy(const char* path)
{
    char* copy = new char[kSkinPathCopy];
    memset(copy, 0, kSkinPathCopy);
    CopyToField(copy, kSkinPathCopy, path);
    // OnSetSkin accepts only a registered pointer, so the copy must be entered before it is sent.
    PostedPointers().Register(WM_GAME_SKIN, copy);
    return copy;
}

// Sends WM_GAME_SKIN with a fresh copy; the dialog takes and frees it. A copy
// the receiver did not take (no window, or not ours) is freed here.
BOOL SendSkinCopy(HWND dialog, const char* path)
{
    char* copy = NewSkinPathCopy(path);
    BOOL sent = ::IsWindow(dialog) ? TRUE : FALSE;
    if (sent) {
        ::SendMessageA(dialog, WM_GAME_SKIN, reinterpret_cast<WPARAM>(copy), 0);
    }
    // SendMessage returns after the dialog has handled the message, so a copy that is still
    // registered was not taken. Take also removes the entry, so just one side deletes the copy.
    if (PostedPointers().Take(WM_GAME_SKIN, copy)) {
        delete[] copy;
        return FALSE;
    }
    return sent;
}

}  // namespace

// ---- the wait dialog ----

BEGIN_MESSAGE_MAP(CGameCommDlg, CDialog)
ON_MESSAGE(WM_GAME_SKIN, OnSetSkin)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CGameCommDlg::CGameCommDlg() : m_waitBar(new CWaitBar) {}

// OnDestroy normally frees the picture and clears the handle; this catches one that is still held.
CGameCommDlg::~CGameCommDlg()
{
    if (m_background) {
        ::DeleteObject(m_background);
    }
}

BOOL CGameCommDlg::Create(CWnd* parent, const char* skinPath)
{
    // The path must be stored before Create, because OnInitDialog runs inside that call and loads
    // the skin from it.
    m_skinPath = skinPath ? skinPath : "";
    return CDialog::Create(IDD_GAME_COMM, parent);
}

BOOL CGameCommDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_waitBar->SubclassDlgItem(IDC_COMM_WAITBAR, this);
    m_waitBar->StartAnimation(kBarStepMs);
    // The first skin takes the same way as later changes, through OnSetSkin.
    SendSkinCopy(m_hWnd, m_skinPath);
    return TRUE;
}

// With seconds at 0 or less no hide timer is started. A timed text sets it in milliseconds, 20
// seconds being 20000, and setting it again under the same id restarts the countdown.
void CGameCommDlg::ShowText(const char* text, int seconds)
{
    SetDlgItemText(IDC_COMM_TEXT, text ? text : "");
    // The text stands transparent on the background: the whole box is
    // erased and painted again, so nothing of the old text stays.
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::SetForegroundWindow(m_hWnd);
    ShowWindow(SW_SHOW);
    if (seconds > 0) {
        m_autoHideTimer = SetTimer(kAutoHideTimer, static_cast<UINT>(seconds) * 1000);
    }
}

LRESULT CGameCommDlg::OnSetSkin(WPARAM wParam, LPARAM)
{
    char* path = reinterpret_cast<char*>(wParam);
    if (!PostedPointers().Take(WM_GAME_SKIN, path)) {
        return 0;  // not a copy of this process
    }
    // The path is copied into the member before the heap copy goes.
    m_skinPath = path;
    delete[] path;
    ReloadSkin();
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    return 1;
}

// The picture name is relative to the folder of the skin file: for "C:\Skins\a.ini" and "back.bmp"
// it loads "C:\Skins\back.bmp". The old picture goes first, so a skin without a picture, or with
// one that cannot be loaded, leaves the plain button-face background.
void CGameCommDlg::ReloadSkin()
{
    char name[kPictureNameMax] = {};
    SystemProfile().GetString("BitmapResource", "CommDlgBK", "", name, sizeof name, m_skinPath);
    char folder[SPLIT_PATH_OUT_MAX] = {};
    SplitPath(m_skinPath, SPLIT_DRIVE | SPLIT_DIR, folder);
    if (m_background) {
        ::DeleteObject(m_background);
        m_background = nullptr;
    }
    if (name[0]) {
        CString picture;
        picture.Format("%s%s", folder, name);
        m_background = static_cast<HBITMAP>(
            ::LoadImageA(nullptr, picture, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    }
    m_waitBar->SetBarColours(ReadSkinColour(m_skinPath, "WaitBarfg", kDefaultBarForeground),
                             ReadSkinColour(m_skinPath, "WaitBarbg", kDefaultBarBackground));
}

void CGameCommDlg::DrawBackground(CDC* dc, const RECT& rect)
{
    BITMAP info;
    memset(&info, 0, sizeof info);
    if (m_background && ::GetObjectA(m_background, sizeof info, &info) && info.bmWidth > 0) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        HGDIOBJ old = memory.SelectObject(m_background);
        dc->SetStretchBltMode(COLORONCOLOR);
        dc->StretchBlt(0, 0, rect.right - rect.left, rect.bottom - rect.top, &memory, 0, 0, info.bmWidth, info.bmHeight,
                       SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a device context, so it is taken
        // out before the next skin change may free it.
        memory.SelectObject(old);
        return;
    }
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

BOOL CGameCommDlg::OnEraseBkgnd(CDC* dc)
{
    if (!m_background) {
        return CDialog::OnEraseBkgnd(dc);
    }
    CRect client;
    GetClientRect(&client);
    DrawBackground(dc, client);
    return TRUE;
}

void CGameCommDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawBackground(&dc, client);
    m_waitBar->DrawBar();
}

// The transparent mode and the hollow brush let the picture show behind the text. The brush is a
// stock object and needs no deletion.
HBRUSH CGameCommDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// The bar is animated only while the dialog is visible.
void CGameCommDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show) {
        m_waitBar->StartAnimation(kBarStepMs);
    } else {
        m_waitBar->StopAnimation();
    }
}

void CGameCommDlg::OnTimer(UINT_PTR id)
{
    if (id != kAutoHideTimer) {
        CDialog::OnTimer(id);
        return;
    }
    ShowWindow(SW_HIDE);
    // A window timer repeats until it is killed, and the hiding must happen once per text.
    KillTimer(kAutoHideTimer);
    m_autoHideTimer = 0;
}

// The timer must be stopped here, while the window still exists.
void CGameCommDlg::OnDestroy()
{
    if (m_background) {
        ::DeleteObject(m_background);
        m_background = nullptr;
    }
    if (m_autoHideTimer) {
        KillTimer(kAutoHideTimer);
        m_autoHideTimer = 0;
    }
    CDialog::OnDestroy();
}

BOOL SendCommDlgSkin(HWND dialog, const char* skinPath)
{
    return SendSkinCopy(dialog, skinPath);
}

// ---- the thread ----

IMPLEMENT_DYNCREATE(CGameCommThread, CWinThread)

BEGIN_MESSAGE_MAP(CGameCommThread, CWinThread)
ON_THREAD_MESSAGE(WM_COMM_SETTARGET, OnSetTarget)
ON_THREAD_MESSAGE(WM_COMM_QUIT, OnQuit)
ON_THREAD_MESSAGE(WM_SOCKET_NOTIFY, OnSocketNotify)
ON_THREAD_MESSAGE(WM_COMM_SHOWTEXT, OnShowText)
END_MESSAGE_MAP()

CGameCommThread::CGameCommThread() : m_ready(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CGameCommThread::~CGameCommThread()
{
    if (m_ready) {
        ::CloseHandle(m_ready);
    }
}

CGameCommThread* CGameCommThread::Start(const char* skinPath)
{
    // The thread starts suspended so that m_bAutoDelete and the skin path are set before
    // InitInstance can run.
    CWinThread* started = AfxBeginThread(RUNTIME_CLASS(CGameCommThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!started) {
        return nullptr;
    }
    auto* thread = static_cast<CGameCommThread*>(started);
    // The creator waits on the handle and deletes the object.
    thread->m_bAutoDelete = FALSE;
    thread->m_skinPath = skinPath ? skinPath : "";
    thread->ResumeThread();
    // The event is set after a failed start too, so the dialog handle decides between success and
    // failure.
    if (thread->WaitReady(10000) && thread->m_dialogWindow) {
        return thread;
    }
    // InitInstance failed (the thread ends) or never finished.
    if (::WaitForSingleObject(thread->m_hThread, 1000) == WAIT_OBJECT_0) {
        // The object is deleted only when its thread has ended; a thread that is still running
        // goes on using it.
        delete thread;
    }
    return nullptr;
}

// The caller's pointer is cleared before the wait, so it is null whatever the result. No thread
// counts as stopped. The quit message queues behind messages posted earlier, and handling those
// uses up part of waitMs.
BOOL CGameCommThread::Stop(CGameCommThread*& thread, DWORD waitMs)
{
    CGameCommThread* stopping = thread;
    thread = nullptr;
    if (!stopping) {
        return TRUE;
    }
    stopping->PostThreadMessage(WM_COMM_QUIT, 0, 0);
    if (::WaitForSingleObject(stopping->m_hThread, waitMs) != WAIT_OBJECT_0) {
        return FALSE;  // still running: its object is left alone
    }
    delete stopping;
    return TRUE;
}

BOOL CGameCommThread::PostSetTarget(HWND target)
{
    return PostThreadMessage(WM_COMM_SETTARGET, reinterpret_cast<WPARAM>(target), 0);
}

BOOL CGameCommThread::PostShowText(const char* text, int seconds)
{
    char* copy = NewPostedText(text);
    // The copy is registered before the post, because the thread may handle the message at once.
    // If the post fails, no one else will see the copy and it is freed here.
    PostedPointers().Register(WM_COMM_SHOWTEXT, copy);
    if (PostThreadMessage(WM_COMM_SHOWTEXT, reinterpret_cast<WPARAM>(copy), static_cast<LPARAM>(seconds))) {
        return TRUE;
    }
    PostedPointers().Forget(WM_COMM_SHOWTEXT, copy);
    delete[] copy;
    return FALSE;
}

BOOL CGameCommThread::PostHideText()
{
    // A null text is the sign to hide the dialog.
    return PostThreadMessage(WM_COMM_SHOWTEXT, 0, 0);
}

// The event is a manual-reset one, so once it is set every later wait succeeds at once.
BOOL CGameCommThread::WaitReady(DWORD timeoutMs)
{
    return m_ready && ::WaitForSingleObject(m_ready, timeoutMs) == WAIT_OBJECT_0;
}

BOOL CGameCommThread::InitInstance()
{
    const char* windowClass = AfxRegisterWndClass(0);
    BOOL made = windowClass && m_hiddenWindow.CreateEx(0, windowClass, "", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT,
                                                       CW_USEDEFAULT, CW_USEDEFAULT, nullptr, 0);
    if (made) {
        m_pMainWnd = &m_hiddenWindow;
        made = m_dialog.Create(&m_hiddenWindow, m_skinPath);
    }
    if (made) {
        // The handle is written before the event is set, since Start reads it as soon as its wait
        // ends.
        m_dialogWindow = m_dialog.m_hWnd;
    }
    ::SetEvent(m_ready);
    return made;
}

int CGameCommThread::ExitInstance()
{
    m_dialogWindow = nullptr;
    // From here on OnSocketNotify frees events instead of relaying them, so the loop below can use
    // the normal handlers to empty the queue.
    m_exiting = true;
    // What was posted here and not handled is ours to free.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd) {
            continue;
        }
        if (msg.message == WM_SOCKET_NOTIFY || msg.message == WM_COMM_SHOWTEXT) {
            DispatchThreadMessage(&msg);
        }
    }
    return CWinThread::ExitInstance();
}

void CGameCommThread::OnSetTarget(WPARAM wParam, LPARAM)
{
    m_relayTarget = reinterpret_cast<HWND>(wParam);
}

// Windows lets only the creating thread destroy a window, which is why Stop posts a message for
// this. The dialog goes before the hidden window that is its parent.
void CGameCommThread::OnQuit(WPARAM, LPARAM)
{
    if (m_dialog.m_hWnd) {
        m_dialog.DestroyWindow();
    }
    if (m_hiddenWindow.m_hWnd) {
        m_hiddenWindow.DestroyWindow();
    }
    ::PostQuitMessage(0);
}

// Takes the event over and hands it to the target window. It is registered anew before the post so
// that the receiver can take it in turn. Without a live target, while exiting, or when the post
// fails, the header and its record are freed together here.
void CGameCommThread::OnSocketNotify(WPARAM wParam, LPARAM lParam)
{
    auto* header = reinterpret_cast<SocketEventHeader*>(wParam);
    auto* record = reinterpret_cast<MessageRecord*>(lParam);
    if (!PostedPointers().Take(WM_SOCKET_NOTIFY, header)) {
        return;  // not an event of this process's connection
    }
    if (m_relayTarget && ::IsWindow(m_relayTarget) && !m_exiting) {
        PostedPointers().Register(WM_SOCKET_NOTIFY, header);
        if (::PostMessageA(m_relayTarget, WM_SOCKET_NOTIFY, wParam, lParam)) {
            return;
        }
        PostedPointers().Forget(WM_SOCKET_NOTIFY, header);
    }
    DeleteSocketEvent(header, record);
}

void CGameCommThread::OnShowText(WPARAM wParam, LPARAM lParam)
{
    char* text = reinterpret_cast<char*>(wParam);
    if (!text) {
        if (m_dialog.m_hWnd) {
            m_dialog.ShowWindow(SW_HIDE);
        }
        return;
    }
    if (!PostedPointers().Take(WM_COMM_SHOWTEXT, text)) {
        return;  // not a copy of this process
    }
    if (m_dialog.m_hWnd) {
        m_dialog.ShowText(text, static_cast<int>(lParam));
    }
    // The text is freed even when the dialog has no window, as happens when ExitInstance empties
    // the queue.
    delete[] text;
}
