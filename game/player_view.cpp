// The game's player list.
#include "player_view.h"

#include "chat_lines_core.h"
#include "chat_view.h"
#include "connection.h"
#include "game_app.h"
#include "game_frame_wnd.h"
#include "game_lookreq_dlg.h"
#include "game_records.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "owner_draw_menu.h"
#include "quit_request_dlg.h"
#include "seat_map.h"
#include "table_view.h"
#include "yat_messages.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CPlayerView, CGamePlayerView)

BEGIN_MESSAGE_MAP(CPlayerView, CGamePlayerView)
ON_MESSAGE(WM_LOOK_ANSWER, OnAllowLook)               // LRESULT OnAllowLook(WPARAM watcher, LPARAM allow)
ON_COMMAND(ID_PLAYER_ALLOW_LOOK, OnAllowLookCommand)  // void OnAllowLookCommand()
ON_MESSAGE(WM_QUIT_ANSWER, OnQuitAnswer)              // LRESULT OnQuitAnswer(WPARAM requester, LPARAM agree)
END_MESSAGE_MAP()

CPlayerView::CPlayerView() : CGamePlayerView(IDD_PLAYER_VIEW) {}

CConnection* CPlayerView::GetGameConnection()
{
    // The connection belongs to the application; the callers here test for null before they send.
    CKobuApp* app = GetKobuApp();
    return app ? &app->GetGameConnection() : nullptr;
}

int CPlayerView::GetOwnCardCount()
{
    CGameFrameWnd* frame = GetGameFrame();
    CGameTableView* table = frame ? frame->GetTableView() : nullptr;
    // The frame hands out the framework's base type, so the run-time class is checked before the
    // cast. A missing frame, a missing table or another kind of table counts as no cards.
    if (!table || !table->IsKindOf(RUNTIME_CLASS(CTableView))) {
        return 0;
    }
    return static_cast<CTableView*>(table)->GetCardBoard().CountHandCards(OWN_SEAT);
}

CChatView* CPlayerView::GetChatPane()
{
    CGameFrameWnd* frame = GetGameFrame();
    CGameChatView* chat = frame ? frame->GetChatView() : nullptr;
    return chat && chat->IsKindOf(RUNTIME_CLASS(CChatView)) ? static_cast<CChatView*>(chat) : nullptr;
}

void CPlayerView::OnPrepareUserMenu(COwnerDrawMenu* menu, int row)
{
    CGameApp* app = GetGameApp();
    if (!menu || !app) {
        return;
    }
    const int user = GetClickedUser();
    CString name = GetList().GetItemText(row, 0);
    // PlanAllowLookItem makes the decision from the user's and the player's state; this method
    // gathers that state and applies the result to the menu.
    AllowLookItem item =
        PlanAllowLookItem(name, app->IsLookerOn(user) != FALSE, app->IsLookerOnMode() != FALSE, GetOwnCardCount(),
                          app->GetUserChair(user), app->GetMyChair(), IsLookAllowed(user) != FALSE);
    if (item.changeText) {
        menu->SetItemText(ID_PLAYER_ALLOW_LOOK, item.text.c_str(), MF_BYCOMMAND);
    }
    // The state is set on both outcomes, so nothing is left from an earlier menu. The bar binds
    // tighter than the question mark, so a disabled item gets both MF_DISABLED and MF_GRAYED.
    menu->EnableMenuItem(ID_PLAYER_ALLOW_LOOK, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

void CPlayerView::OnAllowLookCommand()
{
    const int user = GetClickedUser();
    // The clicked user may have left the list while the menu was open; then there is nobody to
    // answer.
    if (GetList().FindItemByData(user) < 0) {
        return;
    }
    // The item is a toggle: a watcher allowed now gets 0, one not allowed gets 1. Sending the
    // message takes the same path as an answer from the look request, and OnAllowLook has finished
    // when it returns.
    SendMessage(WM_LOOK_ANSWER, static_cast<WPARAM>(user), IsLookAllowed(user) ? 0 : 1);
}

LRESULT CPlayerView::OnAllowLook(WPARAM wParam, LPARAM lParam)
{
    const int watcher = static_cast<int>(wParam);
    const int allow = lParam != 0 ? 1 : 0;
    CConnection* connection = GetGameConnection();
    // The server comes first: when there is no connection or the send fails, the allowed watchers
    // and the chat stay as they were, so neither shows an answer that did not go out.
    if (!connection || !connection->SendLookAnswer(watcher, allow)) {
        return 0;
    }
    if (allow) {
        GetAllowedWatchers().Allow(watcher);
    } else {
        GetAllowedWatchers().Revoke(watcher);
    }
    CGameApp* app = GetGameApp();
    CChatView* chat = GetChatPane();
    if (app && chat) {
        LookAnswerRecord record;
        // Fields not set below go to the chat pane as zero instead of stack leftovers.
        std::memset(&record, 0, sizeof record);
        record.Identity = MakeRequestIdentity(app->GetHandOver());
        record.Watcher = watcher;
        record.Allow = allow;
        chat->ShowLookResult(record);
    }
    return 0;
}

BOOL CPlayerView::ShowQuitRequest(int requesterId, const char* reason)
{
    auto* dialog = new CQuitRequestDlg(this);
    dialog->SetRequester(requesterId);
    // The size bounds the read, as the field need not end in a NUL. Requester and reason are set
    // before the window is made, because the notice's OnInitDialog puts the reason in its box.
    dialog->SetReason(reason, QUIT_REASON_MAX + 1);
    return OpenAnswerNotice(dialog, IDD_QUIT_REQUEST, QUIT_REQUEST_WIDTH, QUIT_REQUEST_HEIGHT);
}

LRESULT CPlayerView::OnQuitAnswer(WPARAM wParam, LPARAM lParam)
{
    const int requester = static_cast<int>(wParam);
    const int agree = lParam != 0 ? 1 : 0;
    CGameApp* app = GetGameApp();
    if (app) {
        // Unlike a look answer, the line is written before the send and does not depend on it. It
        // names this player, the answer and the requester.
        app->ShowChatText(
            FormatQuitAnswerLine(app->GetUserName(app->GetMyUserId()), agree != 0, app->GetUserName(requester))
                .c_str());
    }
    if (CConnection* connection = GetGameConnection()) {
        connection->SendQuitAnswer(requester, agree);
    }
    return 0;
}
