// The game's chat panes.
#include "chat_view.h"

#include "chat_lines_core.h"
#include "game_app.h"
#include "game_frame_wnd.h"
#include "game_records.h"
#include "game_requests.h"
#include "game_result.h"
#include "hand_result_core.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "notify_records.h"
#include "table_view.h"
#include "yat_messages.h"

#include <cstring>

// Gives the class run-time creation through its default constructor, and the type information that
// IsKindOf compares.
IMPLEMENT_DYNCREATE(CChatView, CGameChatView)

BEGIN_MESSAGE_MAP(CChatView, CGameChatView)
END_MESSAGE_MAP()

CChatView::CChatView() : CGameChatView(IDD_CHAT_VIEW) {}

void CChatView::OnInitialUpdate()
{
    CGameChatView::OnInitialUpdate();
    SetFaceButtonIcon(IDI_FACE_BUTTON);
}

// Sends the typed line, echoes it in the pane and, for a seated player on a normal screen, shows
// it in a bubble. The input is cleared and the guard time started only on the paths that finish,
// so both steps stand at the end of each.
void CChatView::SendChatText()
{
    CString typed;
    GetInput().GetWindowText(typed);
    CString text = CutChatInput(typed);
    if (text.GetLength() == 0) {
        return;
    }
    const DWORD now = GetNow();
    // Asked before anything goes out; MarkSent follows later with the same now, so the check alone
    // starts no guard time.
    if (!GetFloodGuard().MaySend(now)) {
        return;  // the text stays in the input
    }
    CGameApp* app = GetGameApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    // Without a connection nothing is sent, but the line is still echoed and handled as usual.
    if (connection) {
        connection->SendShortMessage(text);
    }
    AddLine(FormatOwnChatEcho(text, app && app->IsSpecialUser(app->GetMyUserId())));
    // No bubble for a looker-on, on a small screen or without an application; the line is finished
    // here. The test for a null app also protects the uses of app below.
    if (!app || app->IsLookerOnMode() || app->IsSmallScreen()) {
        GetInput().SetWindowText("");
        GetInput().AddString(text);
        GetFloodGuard().MarkSent(now);
        return;
    }
    ChatRecord record;
    // Zeroes the whole record first, so that fields not set below hold no stack contents.
    std::memset(&record, 0, sizeof record);
    record.Identity.UserId = app->GetMyUserId();
    record.Identity.Chair = app->GetMyChair();
    // A line of reset tags only was sent and echoed, but it stays in the
    // input and starts no guard time.
    if (!StripChatMarkup(text, record.Text, sizeof record.Text)) {
        return;
    }
    ShowOwnBubble(record);
    GetInput().SetWindowText("");
    GetInput().AddString(text);
    GetFloodGuard().MarkSent(now);
}

void CChatView::ShowOwnBubble(const ChatRecord& record)
{
    CGameFrameWnd* frame = GetGameFrame();
    CGameTableView* table = frame ? frame->GetTableView() : nullptr;
    // The run-time check makes the static_cast valid: a frame with another kind of table view
    // shows no bubble.
    if (table && table->IsKindOf(RUNTIME_CLASS(CTableView))) {
        static_cast<CTableView*>(table)->ShowChatBubble(record);
    }
}

// The pointer leads into the application's own state; callers must not delete it and must check
// for null.
CGameStateCore* CChatView::GetGameState()
{
    CKobuApp* app = GetKobuApp();
    return app ? &app->GetGameState() : nullptr;
}

void CChatView::ShowGameNumber()
{
    if (CGameStateCore* state = GetGameState()) {
        AddLine(FormatGameNumberLine(state->GetGameNumber(), state->GetBaseScore()).c_str());
    }
}

void CChatView::ShowNextGameInfo(const GameResultInfo& result)
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
    ResultNames names;
    // Copies all four names into strings of its own before the line is built, indexed by chair and
    // not by view position.
    for (int chair = 0; chair < 4; ++chair) {
        names.Player[chair] = static_cast<const char*>(app->GetPlayerName(chair));
    }
    AddLine(BuildNextGameChatLine(result, names).c_str());
}

void CChatView::ShowHostedState(BOOL on)
{
    if (CGameApp* app = GetGameApp()) {
        // The comparison turns any nonzero BOOL into true.
        app->ShowChatText(FormatHostedLine(on != FALSE).c_str());
    }
}

void CChatView::ShowPlayerReady(const uint8_t* record, int length)
{
    int userId = 0;
    CGameApp* app = GetGameApp();
    // A record from which the id cannot be read adds no line; userId is used only after a
    // successful read.
    if (app && ReadNotifyInt(record, length, 0, userId)) {
        AddLine(FormatPlayerReadyLine(app->GetUserDisplayName(userId)).c_str());
    }
}

// Reads caller and banker from the game state at the time of the call, so the state must be up to
// date before this runs.
void CChatView::ShowTrumpCaller()
{
    CGameApp* app = GetGameApp();
    CGameStateCore* state = GetGameState();
    if (!app || !state) {
        return;
    }
    std::string names[4];
    for (int chair = 0; chair < 4; ++chair) {
        names[chair] = static_cast<const char*>(app->GetPlayerName(chair));
    }
    AddLine(FormatTrumpCallerLine(state->GetLastCaller(), state->GetBanker(), names).c_str());
}

void CChatView::ShowLookResult(const LookAnswerRecord& record)
{
    if (CGameApp* app = GetGameApp()) {
        // The formatted string is a temporary: its c_str pointer is valid only until AddLine
        // returns.
        AddLine(FormatLookResultLine(app->GetUserName(record.Identity.UserId), record.Allow != 0,
                                     app->GetUserName(record.Watcher))
                    .c_str());
    }
}

void CChatView::FocusInput()
{
    // The input may have no window yet or any more; then the focus stays where it is.
    if (GetInput().m_hWnd) {
        GetInput().SetFocus();
    }
}

IMPLEMENT_DYNCREATE(CChatView2, CGameFormView)

BEGIN_MESSAGE_MAP(CChatView2, CGameFormView)
ON_WM_ERASEBKGND()  // BOOL OnEraseBkgnd(CDC* dc)
END_MESSAGE_MAP()

CChatView2::CChatView2() : CGameFormView(IDD_CHAT_VIEW2) {}

BOOL CChatView2::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}
