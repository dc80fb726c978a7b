// The main window as a player meets it (frame_main.sh): the real CKobuApp
// started by the stand-in hall against the stand-in server. A thread timer
// follows the run: once the game is entered it writes the panes' layout,
// opens the rules page (the address OpenUrl gets), resizes the frame, sends
// ready; during the hand it closes the window and works the quit dialog
// and the countdown boxes as a player would, with a second close while
// each is open. Every step goes to YAT_FRAME_OUT, one line each; the
// script checks them. Screenshots go to YAT_SCREENSHOT_DIR.
#include "frame_run_support.h"
#include "game_records.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "main_frame.h"
#include "rule_table.h"
#include "table_view.h"
#include "yat_wincapture.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kPollMs = 100;
constexpr DWORD kAfterDealMs = 1500;
// Longer than the countdown boxes' 5 seconds.
constexpr DWORD kBoxGoneMs = 9000;
constexpr int kNarrowWidth = 600;
constexpr int kNarrowHeight = 500;
// The countdown box's text control (res/kobu_res.h IDC_MSGBOX_TEXT).
constexpr int kBoxTextId = 1010;
constexpr int kQuitAskButton = 3;

std::string WindowText(HWND window)
{
    char text[512] = {};
    if (window) {
        ::GetWindowTextA(window, text, sizeof text);
    }
    return text;
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    char name[32] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && ::IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
}

// This thread's visible dialogs.
std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindDialogByCaption(const char* caption)
{
    for (HWND window : ThreadDialogs()) {
        if (WindowText(window) == caption) {
            return window;
        }
    }
    return nullptr;
}

// A countdown box: a dialog with the box's text control.
HWND FindCountdownBox()
{
    for (HWND window : ThreadDialogs()) {
        if (::GetDlgItem(window, kBoxTextId)) {
            return window;
        }
    }
    return nullptr;
}

int CountDialogs(const char* caption)
{
    int n = 0;
    for (HWND window : ThreadDialogs()) {
        n += WindowText(window) == caption ? 1 : 0;
    }
    return n;
}

const char* ClassOf(CWnd* pane)
{
    return pane && pane->GetRuntimeClass() ? pane->GetRuntimeClass()->m_lpszClassName : "none";
}

class CFrameKobuApp : public CKobuApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override
    {
        Note("exit");
        return CKobuApp::ExitInstance();
    }
    void OpenUrl(const char* address) override { Note("open url %s", address ? address : "(null)"); }
    void Poll();

private:
    void NoteLayout(CMainFrame* frame, const char* when);
    int m_step = 0;
    DWORD m_stepStart = 0;
    HWND m_box = nullptr;
    bool m_noted = false;
    void Next()
    {
        ++m_step;
        m_stepStart = ::GetTickCount();
    }
    DWORD Elapsed() const { return ::GetTickCount() - m_stepStart; }
};

CRuleTable& g_rules = GetGameRules();
CFrameKobuApp theApp;

void CALLBACK PollProc(HWND, UINT, UINT_PTR, DWORD)
{
    theApp.Poll();
}

BOOL CFrameKobuApp::InitInstance()
{
    BOOL started = CKobuApp::InitInstance();
    Note("started %d screen %dx%d small %d", started, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
         IsSmallScreen());
    if (started && m_pMainWnd) {
        ::SetTimer(nullptr, 0, kPollMs, PollProc);
    }
    return started;
}

void CFrameKobuApp::NoteLayout(CMainFrame* frame, const char* when)
{
    RECT window;
    frame->GetWindowRect(&window);
    int table = 0;
    int right = 0;
    int minimum = 0;
    frame->GetOuterSplitter().GetColumnInfo(0, table, minimum);
    frame->GetOuterSplitter().GetColumnInfo(1, right, minimum);
    Note("layout %s zoomed %d frame %ld table %d right %d", when, ::IsZoomed(frame->m_hWnd) ? 1 : 0,
         window.right - window.left, table, right);
}

void CFrameKobuApp::Poll()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CTableView* table = frame ? frame->GetGameTableView() : nullptr;
    if (!table) {
        return;
    }
    switch (m_step) {
    case 0:
        if (table->IsEntered()) {
            Note("entered");
            NoteLayout(frame, "entered");
            CSplitterWnd& inner = frame->GetInnerSplitter();
            for (int row = 0; row < inner.GetRowCount(); ++row) {
                int height = 0;
                int minimum = 0;
                inner.GetRowInfo(row, height, minimum);
                Note("row %d %s %d", row, ClassOf(inner.GetPane(row, 0)), height);
            }
            CWnd* bar = frame->GetDialogBar();
            RECT barRect = {};
            if (bar && bar->GetSafeHwnd()) {
                bar->GetWindowRect(&barRect);
            }
            CWnd* skinButton = bar && bar->GetSafeHwnd() ? bar->GetDlgItem(IDC_SKIN_MENU_BUTTON) : nullptr;
            Note("bar id %d height %ld skin button %d", bar && bar->GetSafeHwnd() ? bar->GetDlgCtrlID() : 0,
                 barRect.bottom - barRect.top, skinButton && skinButton->GetSafeHwnd() ? 1 : 0);
            YatSaveWindowShot(frame->m_hWnd, "frame_entered.png");
            // The rules page through the panel's command.
            frame->SendMessage(WM_COMMAND, 1001, 0);
            // A frame narrower than 0.85 x the screen, then maximised again.
            frame->ShowWindow(SW_RESTORE);
            frame->MoveWindow(0, 0, kNarrowWidth, kNarrowHeight);
            NoteLayout(frame, "narrow");
            frame->ShowWindow(SW_MAXIMIZE);
            NoteLayout(frame, "maximised");
            CString text;
            RequestBody body = BuildIdentityBody(MakeRequestIdentity(GetHandOver()));
            Note("ready sent %d", GetGameConnection().SendPlayerReady(text, body.data()));
            Next();
        }
        break;
    case 1:
        if (table->IsDealAndCall() && !table->GetCardBoard().IsDealing() &&
            table->GetCardBoard().CountHandCards(OWN_SEAT) > 0) {
            Next();
        }
        break;
    case 2:
        if (Elapsed() > kAfterDealMs) {
            YatSaveWindowShot(frame->m_hWnd, "frame_hand.png");
            Note("closing 1");
            frame->PostMessage(WM_CLOSE);
            Next();
        }
        break;
    case 3:
    case 5:
        // The quit dialog; a second close while it is open changes nothing.
        if (HWND dialog = FindDialogByCaption("请求退出")) {
            Note("quit dialog ask button %s enabled %d", WindowText(::GetDlgItem(dialog, kQuitAskButton)).c_str(),
                 ::IsWindowEnabled(::GetDlgItem(dialog, kQuitAskButton)) ? 1 : 0);
            if (m_step == 3) {
                YatSaveWindowShot(dialog, "frame_quit_dialog.png");
            }
            frame->PostMessage(WM_CLOSE);
            m_box = dialog;
            Next();
        }
        break;
    case 4:
    case 6:
        if (Elapsed() > 500 && m_box) {
            Note("second close dialogs %d", CountDialogs("请求退出"));
            // Ask the others: the dialog ends, the game goes on.
            ::PostMessageA(m_box, WM_COMMAND, kQuitAskButton, 0);
            m_box = nullptr;
        }
        if (!m_box && !FindDialogByCaption("请求退出") && Elapsed() > 1000) {
            Note("quit dialog closed window %d requests %d", ::IsWindow(frame->m_hWnd) ? 1 : 0,
                 GetGameState().GetQuitRequests(GetMyChair()));
            Note("closing %d", m_step == 4 ? 2 : 3);
            frame->PostMessage(WM_CLOSE);
            Next();
        }
        break;
    case 7:
        // Two requests made: the countdown box instead of the dialog.
        if (HWND box = FindCountdownBox()) {
            Note("box text %s", WindowText(::GetDlgItem(box, kBoxTextId)).c_str());
            Note("box dialogs %d quit dialogs %d", static_cast<int>(ThreadDialogs().size()), CountDialogs("请求退出"));
            YatSaveWindowShot(box, "frame_countdown_box.png");
            frame->PostMessage(WM_CLOSE);
            m_box = box;
            Next();
        }
        break;
    case 8:
        if (Elapsed() > 500 && !m_noted) {
            Note("second close boxes %d", static_cast<int>(ThreadDialogs().size()));
            m_noted = true;
        }
        if (!::IsWindow(m_box) || !::IsWindowVisible(m_box)) {
            Note("box gone after %lu ms window %d", static_cast<unsigned long>(Elapsed()),
                 ::IsWindow(frame->m_hWnd) ? 1 : 0);
            Next();
        } else if (Elapsed() > kBoxGoneMs) {
            Note("box still open");
            Next();
        }
        break;
    case 9:
        if (Elapsed() > 1000) {
            if (IsQuitForbidden()) {
                Note("ending");
                frame->DestroyWindow();
                Next();
            } else {
                Note("closing 4");
                frame->PostMessage(WM_CLOSE);
                Next();
            }
        }
        break;
    case 10:
        if (HWND box = FindCountdownBox()) {
            Note("leaving");
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            Next();
        }
        break;
    default:
        break;
    }
}

}  // namespace
