// The main window as a player meets it (frame_main.sh): the real CKobuApp
// started by the stand-in hall against the stand-in server. A thread timer
// follows the run: once the game is entered it writes the panes' layout,
// opens the rules page (the address OpenUrl gets), resizes the frame, sends
// ready; during the hand it closes the window and works the quit dialog
// and the countdown boxes as a player would, with a second close while
// each is open. Every step goes to YAT_FRAME_OUT, one line each; the
// script checks them. Screenshots go to YAT_SCREENSHOT_DIR.
#include "chat_view.h"
#include "frame_run_support.h"
#include "game_draw.h"
#include "game_records.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "main_frame.h"
#include "notify_records.h"
#include "player_info_dlg.h"
#include "player_view.h"
#include "rule_table.h"
#include "seat_map.h"
#include "table_view.h"
#include "yat_wincapture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kPollMs = 100;
constexpr DWORD kTrumpWaitMs = 40000;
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
    if (std::string(name) == "#32770") {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
}

// This thread's dialogs (a sliding notice is hidden while it starts).
std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindDialogByCaption(const char* caption)
{
    for (HWND window : ThreadDialogs()) {
        if (::IsWindowVisible(window) && WindowText(window) == caption) {
            return window;
        }
    }
    return nullptr;
}

HWND FindWithControl(int id)
{
    for (HWND window : ThreadDialogs()) {
        if (::GetDlgItem(window, id)) {
            return window;
        }
    }
    return nullptr;
}

// A countdown box: a dialog with the box's text control.
HWND FindCountdownBox()
{
    for (HWND window : ThreadDialogs()) {
        if (::IsWindowVisible(window) && ::GetDlgItem(window, kBoxTextId)) {
            return window;
        }
    }
    return nullptr;
}

// Dialogs of the thread that hold a control with this id.
int CountWithControl(int id)
{
    int n = 0;
    for (HWND window : ThreadDialogs()) {
        n += ::GetDlgItem(window, id) ? 1 : 0;
    }
    return n;
}

template <typename Record> void Inject(CKobuApp& app, int type, const Record& record, int cut = 0)
{
    std::vector<uint8_t> body(sizeof record);
    std::memcpy(body.data(), &record, sizeof record);
    app.GetGameNotifySink().OnServerNotify(type, body.data(), static_cast<int>(body.size()) - cut);
}

// The chat display's lines, each noted as "chat| line".
void NoteChat(CMainFrame* frame)
{
    CChatView* chat = frame->GetGameChatView();
    if (!chat || !chat->GetDisplay().GetSafeHwnd()) {
        Note("chat| (none)");
        return;
    }
    std::string text(64 * 1024, '\0');
    const int n = ::GetWindowTextA(chat->GetDisplay().m_hWnd, &text[0], static_cast<int>(text.size()));
    text.resize(n > 0 ? n : 0);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            Note("chat| %s", text.substr(start, end - start).c_str());
        }
        start = end + 1;
    }
}

int CountBoxes()
{
    int n = 0;
    for (HWND window : ThreadDialogs()) {
        n += ::IsWindowVisible(window) && ::GetDlgItem(window, kBoxTextId) ? 1 : 0;
    }
    return n;
}

int CountDialogs(const char* caption)
{
    int n = 0;
    for (HWND window : ThreadDialogs()) {
        n += ::IsWindowVisible(window) && WindowText(window) == caption ? 1 : 0;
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
    enum Step {
        kEntering,
        kSettingsOk,
        kSettingsOkDone,
        kSettingsCancel,
        kSettingsCancelDone,
        kSkinMenu,
        kWaitTrump,
        kCheckFocus,
        kClosing,
        kQuitDialog1,
        kQuitAsked1,
        kQuitDialog2,
        kQuitAsked2,
        kCountdownBox,
        kCountdownLeftAlone,
        kLeaving,
        kLeft,
    };
    void NoteLayout(CMainFrame* frame, const char* when);
    void NoteInfoCard(CMainFrame* frame);
    void InjectNotifications();
    void InjectChat(CTableView* table);
    int m_step = kEntering;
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

void CFrameKobuApp::NoteInfoCard(CMainFrame* frame)
{
    CPlayerInfoDlg* card = frame->GetPlayerInfoDlg();
    if (!card || !card->GetSafeHwnd()) {
        Note("info card none");
        return;
    }
    RECT place;
    RECT players;
    RECT tableRect;
    card->GetWindowRect(&place);
    frame->GetGamePlayerView()->GetWindowRect(&players);
    frame->GetGameTableView()->GetWindowRect(&tableRect);
    Note("info card shown %d user %d right %ld players left %ld top %ld table top %ld watching %s",
         card->IsWindowVisible() ? 1 : 0, card->GetUser().UserId, place.right, players.left, place.top, tableRect.top,
         WindowText(::GetDlgItem(card->m_hWnd, IDC_INFO_WATCHING)).c_str());
}

void CFrameKobuApp::InjectNotifications()
{
    RequestIdentity asker = {1002, 1, 0, 1};
    // A seated player asks to see the cards: the pop-up.
    Inject(*this, REQ_ASK_LOOK, asker, 1);
    Note("look request short %d", CountWithControl(IDC_LOOK_AGREE));
    Inject(*this, REQ_ASK_LOOK, asker);
    Note("look request %d", CountWithControl(IDC_LOOK_AGREE));
    // An unwelcome watcher (the table's chair 2), then look requests refused.
    asker.UserId = 1003;
    Inject(*this, REQ_ASK_LOOK, asker);
    Note("look request unwelcome %d", CountWithControl(IDC_LOOK_AGREE));
    SetRejectKanPaiAsk(1);
    asker.UserId = 1004;
    Inject(*this, REQ_ASK_LOOK, asker);
    Note("look request refused %d", CountWithControl(IDC_LOOK_AGREE));
    SetRejectKanPaiAsk(0);
    // Another player asks to quit, a short body first; then an answer.
    QuitRequestRecord quit = {};
    quit.Identity = {1002, 1, 0, 1};
    std::strcpy(quit.Reason, "有事先走");
    Inject(*this, REQ_ASK_QUIT, quit, 1);
    Note("quit request short %d", CountWithControl(IDC_QUIT_AGREE));
    Inject(*this, REQ_ASK_QUIT, quit);
    Note("quit request %d", CountWithControl(IDC_QUIT_AGREE));
    if (HWND popup = FindWithControl(IDC_QUIT_AGREE)) {
        Note("quit request reason %s", WindowText(::GetDlgItem(popup, IDC_QUIT_REASON)).c_str());
    }
    QuitAnswerRecord answer = {};
    answer.Identity = {1003, 1, 0, 2};
    answer.Requester = 1001;
    answer.Agree = 1;
    Inject(*this, REQ_QUIT_ANSWER, answer, 1);
    answer.Agree = 0;
    answer.Identity.UserId = 1004;
    Inject(*this, REQ_QUIT_ANSWER, answer);
    answer.Agree = 1;
    answer.Identity.UserId = 1003;
    Inject(*this, REQ_QUIT_ANSWER, answer);
}

void CFrameKobuApp::InjectChat(CTableView* table)
{
    struct Line {
        int user;
        int chair;
        const char* text;
        int cut;
    } lines[] = {
        {1002, 1, "你好<>啊<c=255>", 0},  // the reset tag goes, other markup stays
        {1003, 2, "<z=3>", 0},            // a face: no bubble
        {1004, 3, "<><>", 0},             // nothing left: no bubble
        {2001, 3, "looker", 0},           // not the chair's player: no bubble
        {1004, 3, "short", 1},            // a short body: dropped
    };
    for (const Line& line : lines) {
        ChatRecord record = {};
        record.Identity = {line.user, 1, 0, line.chair};
        std::strncpy(record.Text, line.text, sizeof record.Text - 1);
        Inject(*this, REQ_CHAT, record, line.cut);
    }
    for (int chair = 1; chair < 4; ++chair) {
        Note("bubble chair %d '%s'", chair, table->GetBubbleText(ChairToSeat(chair, GetMyChair())).c_str());
    }
}

void CFrameKobuApp::Poll()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CTableView* table = frame ? frame->GetGameTableView() : nullptr;
    if (!table) {
        return;
    }
    switch (m_step) {
    case kEntering:
        if (table->IsEntered()) {
            Note("entered");
            Note("popup sound %d", FindSoundResource(IDS_SOUND_POPUP) ? 1 : 0);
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
            InjectNotifications();
            // The settings through the panel's command; its loop runs the
            // next steps.
            frame->PostMessage(WM_COMMAND, 1002, 0);
            Next();
        }
        break;
    case kSettingsOk:
    case kSettingsCancel:
        if (HWND dialog = FindDialogByCaption("设置")) {
            Note("settings shown quiet %d reject %d", ::IsDlgButtonChecked(dialog, IDC_SETTING_QUIET),
                 ::IsDlgButtonChecked(dialog, IDC_SETTING_REJECT_LOOK));
            if (m_step == kSettingsOk) {
                YatSaveWindowShot(dialog, "frame_settings.png");
                ::CheckDlgButton(dialog, IDC_SETTING_REJECT_LOOK, BST_CHECKED);
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            } else {
                // Toggled, then cancelled: nothing changes.
                ::CheckDlgButton(dialog, IDC_SETTING_QUIET, BST_UNCHECKED);
                ::CheckDlgButton(dialog, IDC_SETTING_REJECT_LOOK, BST_UNCHECKED);
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            Next();
        }
        break;
    case kSettingsOkDone:
    case kSettingsCancelDone:
        if (!FindDialogByCaption("设置") && Elapsed() > 300) {
            Note("settings %s silence %d reject %d colour %lu", m_step == kSettingsOkDone ? "ok" : "cancel",
                 GetSilence(), GetRejectKanPaiAsk(), static_cast<unsigned long>(GetBankerMarkColour()));
            if (m_step == kSettingsOkDone) {
                frame->PostMessage(WM_COMMAND, 1002, 0);
            } else {
                SetRejectKanPaiAsk(0);
                // The bar's skin button: the skin menu opens.
                CWnd* bar = frame->GetDialogBar();
                HWND button = ::GetDlgItem(bar->m_hWnd, IDC_SKIN_MENU_BUTTON);
                ::PostMessageA(bar->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SKIN_MENU_BUTTON, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
            }
            Next();
        }
        break;
    case kSkinMenu:
        if (HWND menu = YatFindThreadWindow("#32768")) {
            if (::IsWindowVisible(menu)) {
                RECT place;
                RECT frameRect;
                ::GetWindowRect(menu, &place);
                frame->GetWindowRect(&frameRect);
                RECT button;
                ::GetWindowRect(::GetDlgItem(frame->GetDialogBar()->m_hWnd, IDC_SKIN_MENU_BUTTON), &button);
                Note("skin menu right %ld screen %d top %ld button bottom %ld", place.right,
                     ::GetSystemMetrics(SM_CXSCREEN), place.top, button.bottom);
                ::EndMenu();
                // Ready through the start button, as a player does.
                table->SendMessage(WM_COMMAND, IDC_START, 0);
                Note("start pressed");
                Next();
            }
        } else if (Elapsed() > 3000) {
            Note("no skin menu");
            table->SendMessage(WM_COMMAND, IDC_START, 0);
            Note("start pressed");
            Next();
        }
        break;
    case kWaitTrump:
        // The trump decided: the hand is under way.
        if (!GetGameState().IsIdle() && !GetGameState().IsCallingPhase() && !table->GetCardBoard().IsDealing()) {
            Note("trump decided");
            // Hosting on and off by the table's buttons; Enter on the table.
            table->SendMessage(WM_COMMAND, IDC_HOST_ON, 0);
            table->SendMessage(WM_COMMAND, IDC_HOST_OFF, 0);
            table->SetFocus();
            ::PostMessageA(table->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
            Next();
        } else if (Elapsed() > kTrumpWaitMs) {
            Note("no trump decided");
            m_step = kClosing;
        }
        break;
    case kCheckFocus:
        if (Elapsed() > 500) {
            CChatView* chat = frame->GetGameChatView();
            HWND focus = ::GetFocus();
            HWND input = chat ? chat->GetInput().m_hWnd : nullptr;
            Note("enter focus in chat input %d", input && (focus == input || ::IsChild(input, focus)) ? 1 : 0);
            // The hall showed two users by now: the card holds the last.
            NoteInfoCard(frame);
            InjectChat(table);
            Next();
        }
        break;
    case kClosing:
        // The whole window during the hand, the bubble painted.
        YatSaveWindowShot(frame->m_hWnd, "frame_hand.png");
        Note("closing 1");
        frame->PostMessage(WM_CLOSE);
        Next();
        break;
    case kQuitDialog1:
    case kQuitDialog2:
        // The quit dialog; a second close while it is open changes nothing.
        if (HWND dialog = FindDialogByCaption("请求退出")) {
            Note("quit dialog ask button %s enabled %d", WindowText(::GetDlgItem(dialog, kQuitAskButton)).c_str(),
                 ::IsWindowEnabled(::GetDlgItem(dialog, kQuitAskButton)) ? 1 : 0);
            frame->PostMessage(WM_CLOSE);
            m_box = dialog;
            Next();
        }
        break;
    case kQuitAsked1:
    case kQuitAsked2:
        if (Elapsed() > 500 && m_box) {
            Note("second close dialogs %d", CountDialogs("请求退出"));
            if (m_step == kQuitAsked1) {
                // Painted by now.
                YatSaveWindowShot(m_box, "frame_quit_dialog.png");
            }
            // Ask the others: the dialog ends, the game goes on.
            ::PostMessageA(m_box, WM_COMMAND, kQuitAskButton, 0);
            m_box = nullptr;
        }
        if (!m_box && !FindDialogByCaption("请求退出") && Elapsed() > 1000) {
            Note("quit dialog closed window %d requests %d", ::IsWindow(frame->m_hWnd) ? 1 : 0,
                 GetGameState().GetQuitRequests(GetMyChair()));
            Note("closing %d", m_step == kQuitAsked1 ? 2 : 3);
            frame->PostMessage(WM_CLOSE);
            Next();
        }
        break;
    case kCountdownBox:
        // Two requests made: the countdown box instead of the dialog.
        if (HWND box = FindCountdownBox()) {
            Note("box text %s", WindowText(::GetDlgItem(box, kBoxTextId)).c_str());
            Note("boxes %d quit dialogs %d", CountBoxes(), CountDialogs("请求退出"));
            YatSaveWindowShot(box, "frame_countdown_box.png");
            frame->PostMessage(WM_CLOSE);
            m_box = box;
            Next();
        }
        break;
    case kCountdownLeftAlone:
        if (Elapsed() > 500 && !m_noted) {
            Note("second close boxes %d", CountBoxes());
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
    case kLeaving:
        if (Elapsed() > 1000) {
            // The next step runs inside the box's loop.
            Next();
            NoteChat(frame);
            if (IsQuitForbidden()) {
                // Leaving is forbidden: another player's leaving ends it.
                PlayerLeftInfo left = {};
                left.Chair = 2;
                left.Forced = 1;
                left.Score = -30;
                left.Silver = -500;
                Note("player left");
                const HWND window = frame->m_hWnd;
                Inject(*this, NTF_PLAYER_LEFT, left);
                Note("player left box closed window %d", ::IsWindow(window) ? 1 : 0);
            } else {
                Note("closing 4");
                frame->PostMessage(WM_CLOSE);
            }
        }
        break;
    case kLeft:
        if (HWND box = FindCountdownBox()) {
            Note("box text %s", WindowText(::GetDlgItem(box, kBoxTextId)).c_str());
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
