// The framework's notification sink.
#include "game_notify_sink.h"

#include "game_app.h"
#include "game_chat_view.h"
#include "game_frame_wnd.h"
#include "game_table_view.h"
#include "yat_messages.h"

// The player list is reached when its header is part of the build; without
// it the sink keeps the tables right and goes on.
#if __has_include("game_player_view.h")
#include "game_player_view.h"
#define YAT_HAVE_PLAYER_VIEW 1
#endif

CWnd* CGameNotifySink::GetMainFrame()
{
    return AfxGetMainWnd();
}

// Looks the pane up anew at each call, so no pointer is kept that a closed frame could leave
// dangling.
CGameChatView* CGameNotifySink::GetChatView()
{
    CGameFrameWnd* frame = GetGameFrame();
    return frame ? frame->GetChatView() : nullptr;
}

// Clears the flag before it resets the pane. Without a frame there is nothing to reset; without a
// table pane only the flag changes.
void CGameNotifySink::ResetTable()
{
    CGameFrameWnd* frame = GetGameFrame();
    if (!frame) {
        return;
    }
    frame->SetTableActive(FALSE);
    if (CGameTableView* table = frame->GetTableView()) {
        table->ResetTable();
    }
}

void CGameNotifySink::OnServerNotify(int type, const uint8_t* body, int length)
{
    // REQ_CHAT and REQ_CALL_PLAYER are dispatched here too: chat and calls from the server arrive
    // under their request types. A derived sink can override one handler without repeating this
    // switch.
    switch (type) {
    case NTF_PLAYERS_INFO:
        OnPlayersInfo(body, length);
        break;
    case NTF_PLAYER_LEFT:
        OnPlayerLeft(body, length);
        break;
    case REQ_CHAT:
        OnChatNotify(body, length);
        break;
    case REQ_CALL_PLAYER:
        OnCallPlayer(body, length);
        break;
    case NTF_HALL_FORWARD:
        OnHallForward(body, length);
        break;
    case NTF_LOOKER_LEFT:
        OnUserLeave(body, length);
        break;
    case NTF_SILVER_SHORT:
        OnSilverShort(body, length);
        break;
    case NTF_SCORE_SHORT:
        OnScoreShort(body, length);
        break;
    case NTF_SCORE_OVER_LIMIT:
        OnScoreOverLimit(body, length);
        break;
    case NTF_USER_ROUNDS_OVER_LIMIT:
        OnUserRoundsOverLimit(body, length);
        break;
    case NTF_TABLE_ROUNDS_OVER_LIMIT:
        OnTableRoundsOverLimit(body, length);
        break;
    case NTF_TABLE_OVER_TEXT:
        OnTableOverText(body, length);
        break;
    default:
        break;
    }
}

void CGameNotifySink::OnPlayersInfo(const uint8_t* body, int length)
{
    std::vector<PlayerInfoEntry> entries;
    CGameApp* app = GetGameApp();
    if (!app || !ReadPlayersInfo(body, length, entries)) {
        return;
    }
    // The records are updated before the rows, because the player list takes only the user ids
    // from the body and reads the values to show from the records. In the other order the rows
    // would show the old values.
    ApplyPlayersInfo(app->GetUserTables(), entries);
    UpdatePlayerRows(body, length);
}

// The body is not read: the notice alone ends the table for this client. The table is reset first,
// then the status display is taken down and the connection closed.
void CGameNotifySink::OnPlayerLeft(const uint8_t* body, int length)
{
    ResetTable();
    CGameApp* app = GetGameApp();
    if (app) {
        app->ShowCommStatus(nullptr, FALSE);
        app->CloseConnection();
    }
}

void CGameNotifySink::OnChatNotify(const uint8_t* body, int length)
{
    CGameChatView* view = GetChatView();
    if (view) {
        view->OnUserChat(body, length);
    }
}

void CGameNotifySink::OnCallPlayer(const uint8_t* body, int length)
{
    CallNotice call;
    // Checked before either effect, so a body too short for a call neither reaches the chat pane
    // nor plays a sound.
    if (!ReadCallNotice(body, length, call)) {
        return;
    }
    CGameChatView* view = GetChatView();
    if (view) {
        view->OnUserCall(body, length);
    }
    CGameApp* app = GetGameApp();
    // Every call is handed to the chat pane, but the sound plays only for the player who is
    // called.
    if (app && call.CalledId == app->GetMyUserId()) {
        app->PlayGameSound(CALL_SOUND_ID, 1);
    }
}

void CGameNotifySink::OnHallForward(const uint8_t* body, int length)
{
    int value = 0;
    CGameApp* app = GetGameApp();
    if (!app || !ReadNotifyInt(body, length, 0, value)) {
        return;
    }
    HWND hall = app->GetHallWindow();
    CWnd* main = GetMainFrame();
    // The hall is a window outside this frame and may be gone while its handle is still stored,
    // hence the IsWindow test. The main window's handle goes along as WPARAM and the value read
    // from the body as LPARAM.
    if (hall && ::IsWindow(hall)) {
        ::PostMessageA(hall, WM_HALL_FORWARD, reinterpret_cast<WPARAM>(main ? main->m_hWnd : nullptr), value);
    }
}

void CGameNotifySink::OnUserLeave(const uint8_t* body, int length)
{
    int userId = 0;
    CGameApp* app = GetGameApp();
    // Id 0 stands for no user, and an unknown id has no record to remove; both end here, so a
    // repeated leave notice has no second effect.
    if (!app || !ReadNotifyInt(body, length, 0, userId) || userId == 0 || !app->FindUser(userId)) {
        return;
    }
    CGameChatView* view = GetChatView();
    if (view) {
        // The chat pane is told while the user's record still exists, since RemoveUser clears it
        // and a name could no longer be looked up.
        view->OnLookerOnLeave(body, length);
    }
    RemoveUser(userId);
}

void CGameNotifySink::UpdatePlayerRows(const uint8_t* body, int length)
{
#ifdef YAT_HAVE_PLAYER_VIEW
    CGameFrameWnd* frame = GetGameFrame();
    if (CGamePlayerView* players = frame ? frame->GetPlayerView() : nullptr) {
        players->UpdateUserRows(body, length);
    }
#endif
}

void CGameNotifySink::RemoveUser(int userId)
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
#ifdef YAT_HAVE_PLAYER_VIEW
    CGameFrameWnd* frame = GetGameFrame();
    if (CGamePlayerView* players = frame ? frame->GetPlayerView() : nullptr) {
        // FindUser may return null; the pane then does nothing. The return matters: the pane has
        // already cleared the record, so the tables are not asked to remove the looker-on again.
        players->RemoveUser(app->FindUser(userId));  // clears the record too
        return;
    }
#endif
    app->GetUserTables().RemoveLookerOn(userId);
}

// Shared by the six table-over handlers, which differ only in the type they pass. The type decides
// how the body is read and which text is made from it.
void CGameNotifySink::ShowTableOver(int type, const uint8_t* body, int length)
{
    int userId = 0;
    int limit = 0;
    CString serverText;
    CGameApp* app = GetGameApp();
    if (!app || !ReadTableOverNotice(type, body, length, userId, limit, serverText)) {
        return;
    }
    // Id 0 means the notice names no user, so the name stays empty instead of being looked up.
    CString name = userId ? app->GetUserName(userId) : CString();
    CString text = FormatTableOverText(type, name, limit, serverText);
    if (GetMainFrame()) {
        // The modeless box returns at once and closes the main window when it goes away, so this
        // notice also ends the program's stay at the table.
        app->ShowMessageBoxModeless(text, "确定", "取消", 30, 65, 0, 0, FALSE, TRUE);
    }
}

void CGameNotifySink::OnSilverShort(const uint8_t* body, int length)
{
    ShowTableOver(NTF_SILVER_SHORT, body, length);
}

void CGameNotifySink::OnScoreShort(const uint8_t* body, int length)
{
    ShowTableOver(NTF_SCORE_SHORT, body, length);
}

void CGameNotifySink::OnScoreOverLimit(const uint8_t* body, int length)
{
    ShowTableOver(NTF_SCORE_OVER_LIMIT, body, length);
}

void CGameNotifySink::OnUserRoundsOverLimit(const uint8_t* body, int length)
{
    ShowTableOver(NTF_USER_ROUNDS_OVER_LIMIT, body, length);
}

void CGameNotifySink::OnTableRoundsOverLimit(const uint8_t* body, int length)
{
    ShowTableOver(NTF_TABLE_ROUNDS_OVER_LIMIT, body, length);
}

void CGameNotifySink::OnTableOverText(const uint8_t* body, int length)
{
    ShowTableOver(NTF_TABLE_OVER_TEXT, body, length);
}
