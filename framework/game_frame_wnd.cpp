/*
 * Runs the client's main window by turning messages from the hall, the socket, timers and the skin
 * engine into calls on the app, the connection and the panes. Start data is stored, then posted
 * messages lead through the notice timer and portraits to the enter request and the heartbeat.
 * Pointers in posted socket, notice and web page messages are used only after PostedPointers
 * accepts them for that message. Timer members hold the running timers' ids, with 0 for none.
 * Closing sends the leave request and tells the hall before the communication thread is stopped
 * and the window goes.
 */
#include "game_frame_wnd.h"

#include "game_app.h"
#include "game_comm_thread.h"
#include "game_connection.h"
#include "game_table_view.h"
#include "posted_pointers.h"
#include "skin_manager.h"
#include "yat_messages.h"
#include "yat_wire.h"
#include "yatlog.h"

#include "mfc/file.h"

#include <cstring>
#include <memory>

// The panes, the sink and the notice download are reached only when their
// headers are part of the build; without them the frame goes on without
// what they would show.
#if __has_include("game_chat_view.h")
#include "game_chat_view.h"
// The frame's header only forward-declares the pane classes, so code that calls their methods is
// compiled only under these macros.
#define YAT_HAVE_CHAT_VIEW 1
#endif
#if __has_include("game_player_view.h")
#include "game_player_view.h"
#define YAT_HAVE_PLAYER_VIEW 1
#endif
#if __has_include("game_notify_sink.h")
#include "game_notify_sink.h"
#define YAT_HAVE_NOTIFY_SINK 1
#endif
#if __has_include("notice_download.h")
#include "notice_download.h"
#define YAT_HAVE_NOTICE_DOWNLOAD 1
#endif

IMPLEMENT_DYNCREATE(CGameFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CGameFrameWnd, CFrameWnd)
ON_WM_CREATE()    // int OnCreate(CREATESTRUCTA* cs)
ON_WM_COPYDATA()  // BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data)
ON_WM_TIMER()     // void OnTimer(UINT_PTR id)
ON_WM_DESTROY()   // void OnDestroy()
ON_WM_CLOSE()     // void OnClose()
ON_MESSAGE(WM_GAME_START, OnGameStart)
ON_MESSAGE(WM_GAME_ENTER, OnGameEnter)
ON_MESSAGE(WM_SKIN_MENU, OnSkinMenu)
ON_MESSAGE(WM_GAME_SKIN, OnSkinCommand)
ON_MESSAGE(WM_NOTIFY_READY, OnNotifyReady)
ON_MESSAGE(WM_URL_OPENED, OnUrlOpened)
ON_MESSAGE(WM_SOCKET_NOTIFY, OnSocketNotify)
END_MESSAGE_MAP()

CGameFrameWnd* GetGameFrame()
{
    CWnd* main = AfxGetMainWnd();
    // The runtime class test makes the cast valid, also for frames derived from CGameFrameWnd.
    return main && main->IsKindOf(RUNTIME_CLASS(CGameFrameWnd)) ? static_cast<CGameFrameWnd*>(main) : nullptr;
}

CGameFrameWnd::~CGameFrameWnd()
{
#ifdef YAT_HAVE_NOTICE_DOWNLOAD
    FreeNoticeJobs(m_noticeJobs);
#endif
}

CGameConnection* CGameFrameWnd::GetConnection()
{
    CGameApp* app = GetGameApp();
    return app ? app->GetConnection() : nullptr;
}

BOOL CGameFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    // Without this style MFC does not add a document title to the caption.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return TRUE;
}

void CGameFrameWnd::ActivateFrame(int nCmdShow)
{
    ::SetMenu(m_hWnd, nullptr);
    CFrameWnd::ActivateFrame(nCmdShow);
}

BOOL CGameFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SKIN_MENU && msg->hwnd == m_hWnd) {
        return TRUE;  // posted: its rectangle pointer is nobody's
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

// ---- creation and timers ----

int CGameFrameWnd::OnCreate(CREATESTRUCTA* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    CGameApp* app = GetGameApp();
    if (CGameSkinManager* skins = app ? app->GetSkinManager() : nullptr) {
        skins->GetEngine().AttachWindow(m_hWnd, SKIN_ATTACH_FLAGS);
    }
    m_hallCheckTimer = StartFrameTimer(IDT_HALL_CHECK, HALL_CHECK_PERIOD_MS);
    return 0;
}

void CGameFrameWnd::OnTimer(UINT_PTR id)
{
    CGameApp* app = GetGameApp();
    // Both the constant and the stored id must match. KillTimer does not remove a WM_TIMER already
    // in the queue; such a late message finds the member at 0 or changed and does nothing.
    if (id == IDT_HALL_CHECK && id == m_hallCheckTimer) {
        CheckHallAlive();
    } else if (id == IDT_NOTICE && id == m_noticeTimer) {
        StartNotifyDownload();
    } else if (id == IDT_DELAYED_CLOSE && id == m_delayedCloseTimer) {
        // A Windows timer repeats until it is killed, so this one is stopped at its first tick to
        // post a single close.
        KillTimer(m_delayedCloseTimer);
        m_delayedCloseTimer = 0;
        if (m_tableActive && AfxGetMainWnd()) {
            PostMessage(WM_CLOSE);
        }
    } else if (id == IDT_APPLY_SKIN) {
        KillTimer(IDT_APPLY_SKIN);
        if (CGameSkinManager* skins = app ? app->GetSkinManager() : nullptr) {
            // Held in a string of its own, so the text stays valid while ApplySkin changes the
            // manager's paths.
            CString path = skins->GetPendingPath();
            ApplySkin(path);
        }
    } else if (id == IDT_HEARTBEAT && id == m_heartbeatTimer) {
        if (CGameConnection* connection = GetConnection()) {
            connection->SendHeartbeat();
        }
    }
    Default();
}

void CGameFrameWnd::CheckHallAlive()
{
    CGameApp* app = GetGameApp();
    HWND hall = app ? app->GetHallWindow() : nullptr;
    if (!hall || !::IsWindow(hall)) {
        // No close first: neither a leave request nor an exit report.
        YatLogPrintf("the hall window is gone");
        ::PostQuitMessage(0);
    }
}

void CGameFrameWnd::SetHeartbeatTimer(int seconds)
{
    if (m_heartbeatTimer) {
        KillTimer(m_heartbeatTimer);
        m_heartbeatTimer = 0;
    }
    // The default of 60 seconds becomes 60000 ms. The old timer was stopped above, so a new
    // interval replaces the earlier one.
    m_heartbeatTimer = StartFrameTimer(IDT_HEARTBEAT, static_cast<UINT>(seconds) * 1000u);
}

void CGameFrameWnd::OnDestroy()
{
    // The timers are stopped here because KillTimer needs the window handle, which is gone once
    // destruction is finished.
    UINT_PTR* timers[] = {&m_hallCheckTimer, &m_noticeTimer, &m_delayedCloseTimer, &m_heartbeatTimer};
    for (UINT_PTR* timer : timers) {
        if (*timer) {
            KillTimer(*timer);
            *timer = 0;
        }
    }
    CFrameWnd::OnDestroy();
}

// ---- socket events ----

LRESULT CGameFrameWnd::OnSocketNotify(WPARAM wParam, LPARAM lParam)
{
    auto* header = reinterpret_cast<SocketEventHeader*>(wParam);
    auto* record = reinterpret_cast<MessageRecord*>(lParam);
    // The header is not read before Take accepts the pointer, since a message parameter alone does
    // not prove that it points to a live event.
    if (!header || !PostedPointers().Take(WM_SOCKET_NOTIFY, header)) {
        return 0;  // not one of this process's events: not ours to free
    }
    // Freed on every path, also when a handler throws.
    struct EventOwner {
        SocketEventHeader* header;
        MessageRecord* record;
        ~EventOwner() { DeleteSocketEvent(header, record); }
    } owner{header, record};
    CGameConnection* connection = GetConnection();
    // An event with serial 3 that arrives while the connection has serial 4 is dropped, so the
    // late close of an old socket cannot report the new connection as lost. The owner above still
    // frees it.
    if (!record || !connection || header->Serial != connection->GetSerial()) {
        return 0;  // an earlier connection's event
    }
    int type = record->Header.Type;
    if (type == SOCKET_EVENT_CLOSED || type == SOCKET_EVENT_ERROR) {
        OnConnectionLost();
        return 0;
    }
#ifdef YAT_HAVE_NOTIFY_SINK
    CGameApp* app = GetGameApp();
    if (CGameNotifySink* sink = app ? app->GetNotifySink() : nullptr) {
        // A missing body or a negative length reaches the sink as length 0.
        int length = record->Body && record->BodyLength > 0 ? record->BodyLength : 0;
        sink->OnServerNotify(type, record->Body, length);
    }
#endif
    return 0;
}

void CGameFrameWnd::OnConnectionLost()
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
    // The running state is recorded before the connection is closed, and the choice of text below
    // reads this record.
    app->SetLostInGame(app->IsGameRunning());
    app->CloseConnection();
    CString text;
    // Only a player cut off during a game is told area and room for the way back; a looker-on, or
    // a player with no game running, gets the plain text.
    if (!app->IsLostInGame() || app->IsLookerOnMode()) {
        text = kLostText;
    } else {
        text.Format(kLostInGameFormat, app->GetAreaName().GetString(), app->GetRoomName().GetString());
    }
    if (CGameTableView* table = GetTableView()) {
        table->ResetTable();
    }
    if (AfxGetMainWnd()) {
        app->ShowMessageBoxModeless(text, kBoxOkCaption, kBoxCancelCaption, LOST_BOX_SECONDS, LOST_BOX_TYPE, 0, 0,
                                    FALSE, FALSE);
    }
}

// ---- hall records ----

BOOL CGameFrameWnd::OnCopyData(CWnd* wnd, COPYDATASTRUCT* data)
{
    CGameApp* app = GetGameApp();
    if (app && data) {
        unsigned kind = static_cast<unsigned>(data->dwData);
        intptr_t sender = reinterpret_cast<intptr_t>(CWnd::GetSafeHwnd(wnd));
        intptr_t hall = reinterpret_cast<intptr_t>(app->GetHallWindow());
        // The copies into structures below read a whole record from plain, so they depend on this
        // check having matched the size to the kind.
        if (data->lpData && AcceptHallRecord(kind, sender, hall, data->cbData)) {
            int length = static_cast<int>(data->cbData);
            // The sender's block may only be read, and only during this message, so the record is
            // decoded into a zeroed buffer of the same size.
            std::unique_ptr<uint8_t[]> plain(new uint8_t[data->cbData]());
            if (app->DecodeHallData(length, plain.get(), static_cast<const uint8_t*>(data->lpData))) {
                switch (kind) {
                case HALL_CD_START_DATA:
                    OnHallStartData(plain.get(), data->cbData);
                    break;
                case HALL_CD_LOOKER_JOINED:
                    OnHallUserEnter(plain.get(), data->cbData);
                    break;
                case HALL_CD_USER_LEFT: {
                    HallUserLeftRecord record;
                    std::memcpy(&record, plain.get(), sizeof record);
                    OnHallUserLeft(record);
                    break;
                }
                case HALL_CD_SHOW_USER: {
                    GameUserInfo user;
                    std::memcpy(&user, plain.get(), sizeof user);
                    ShowHallUserInfo(user);
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
    return static_cast<BOOL>(Default());
}

void CGameFrameWnd::OnHallStartData(const uint8_t* data, size_t size)
{
    CGameApp* app = GetGameApp();
    CGameConnection* connection = GetConnection();
    int serial = connection ? static_cast<int>(connection->GetSerial()) : 0;
    if (app && app->StoreStartDataOnce(data, size, serial)) {
        // Posted, not called: the hall waits in its WM_COPYDATA send until this handler returns,
        // and loading portraits and entering the game would hold it up. Data that
        // StoreStartDataOnce does not take starts nothing.
        PostMessage(WM_GAME_START);
    }
}

void CGameFrameWnd::OnHallUserEnter(const uint8_t* data, size_t size)
{
    CGameApp* app = GetGameApp();
    // The looker-on is stored with the app before any pane hears of it; a negative result means
    // that no pane is told.
    if (!app || app->AddLookerOn(data, size) < 0) {
        return;  // every looker-on place is taken
    }
    GameUserInfo user;
    std::memcpy(&user, data, sizeof user);
#ifdef YAT_HAVE_PLAYER_VIEW
    if (CGamePlayerView* players = GetPlayerView()) {
        players->AddUser(&user);
    }
#endif
#ifdef YAT_HAVE_CHAT_VIEW
    if (CGameChatView* chat = GetChatView()) {
        chat->OnLookerOnEnter(user);
    }
#endif
}

void CGameFrameWnd::OnHallUserLeft(const HallUserLeftRecord& record)
{
    CGameApp* app = GetGameApp();
    if (!app || !IsUserLeftForThisTable(record, app->GetHandOver(), m_tableActive)) {
        return;
    }
    if (!app->IsLookerOnMode()) {
        if (CGameConnection* connection = GetConnection()) {
            // The request carries the user and chair from the record, not the local player's own
            // as in OnClose. A looker-on sends none.
            connection->SendLeaveTable(record.UserId, record.Chair);
        }
    }
    if (CGameTableView* table = GetTableView()) {
        table->ResetTable();
    }
    OnPlayerQuit(record);
}

void CGameFrameWnd::ShowHallUserInfo(const GameUserInfo& user)
{
    // The pointer refers to a local variable of OnCopyData, so the message must be sent, not
    // posted; the scope object lives until the send has returned.
    CSentPointerScope scope(WM_SHOW_USERINFO, &user);
    SendMessage(WM_SHOW_USERINFO, reinterpret_cast<WPARAM>(&user), 0);
}

void CGameFrameWnd::OnPlayerQuit(const HallUserLeftRecord& record)
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
    CString text;
    text.Format(kPlayerQuitFormat, app->GetPlayerDisplayName(record.Chair).GetString());
    app->ShowCommStatusFor(text, PLAYER_QUIT_SECONDS);
    // A further player leaving during the wait restarts the full delay, and only one close timer
    // runs.
    if (m_delayedCloseTimer) {
        KillTimer(m_delayedCloseTimer);
    }
    m_delayedCloseTimer = StartFrameTimer(IDT_DELAYED_CLOSE, DELAYED_CLOSE_MS);
}

// ---- the game start ----

LRESULT CGameFrameWnd::OnGameStart(WPARAM, LPARAM)
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return 0;
    }
    UINT period = NoticePeriodMs(app->GetUserTables().GetNoticeInterval());
    if (m_noticeTimer) {
        KillTimer(m_noticeTimer);
        m_noticeTimer = 0;
    }
    // A period of 0 means no notices, and a timer from an earlier start has already been stopped.
    if (period) {
        m_noticeTimer = StartFrameTimer(IDT_NOTICE, period);
    }
    app->LoadPortraitImages();
    // Posted after the portraits are loaded, so they are there before the enter request is made.
    PostMessage(WM_GAME_ENTER);
    return 0;
}

LRESULT CGameFrameWnd::OnGameEnter(WPARAM, LPARAM)
{
    CGameApp* app = GetGameApp();
    CGameConnection* connection = GetConnection();
    CString text;
    if (connection && connection->EnterGame(text)) {
        // Sent, so whatever handles it has finished before the heartbeat starts.
        SendMessage(WM_GAME_ENTERED);
        StartHeartbeat();
        return 0;
    }
    // On refusal, text holds the reason. It is shown before the pause because Sleep blocks this
    // thread, then the close is posted.
    YatLogPrintf("enter refused: %s", text.GetString());
    if (app) {
        app->ShowCommStatus(text, TRUE);
    }
    ::Sleep(ENTER_REFUSED_PAUSE_MS);
    PostMessage(WM_CLOSE);
    return 0;
}

// ---- closing ----

void CGameFrameWnd::OnClose()
{
    if (m_closing) {
        return;  // a waited request or a box of the first close is open
    }
    m_closing = TRUE;
    CGameApp* app = GetGameApp();
    CGameConnection* connection = GetConnection();
    // The order of the tests matters: the server is asked only for a player with a connection, and
    // CanCloseGame opens its box only when a game is running.
    if (app && !app->IsLookerOnMode() && connection && connection->QueryGameRunning() && !CanCloseGame()) {
        // Cleared so that a later close asks again; when closing goes ahead the flag stays set.
        m_closing = FALSE;
        return;
    }
    if (app) {
        if (connection) {
            // The leave request goes out while the communication thread still runs; StopCommThread
            // comes after it and after the hall's notice, and Default then closes the window.
            connection->SendLeaveTable(app->GetMyUserId(), app->GetMyChair());
        }
        app->NotifyHallCopyData(static_cast<int32_t>(reinterpret_cast<INT_PTR>(m_hWnd)));
        app->StopCommThread();
    }
    Default();
}

BOOL CGameFrameWnd::CanCloseGame()
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return TRUE;
    }
    int seconds = QUIT_BOX_SECONDS;
    if (app->IsQuitForbidden()) {
        app->ShowMessageBox(kQuitForbiddenText, kBoxOkCaption, kBoxCancelCaption, seconds, QUIT_FORBIDDEN_BOX_TYPE, 0,
                            0, FALSE, FALSE);
        return FALSE;
    }
    int result = app->ShowMessageBox(kForcedQuitText, kBoxOkCaption, kBoxCancelCaption, seconds, FORCED_QUIT_BOX_TYPE,
                                     0, 0, FALSE, FALSE);
    // Only IDCANCEL keeps the window open; every other result of the box counts as consent.
    return result == IDCANCEL ? FALSE : TRUE;
}

// ---- skins ----

LRESULT CGameFrameWnd::OnSkinMenu(WPARAM wParam, LPARAM)
{
    // Only the engine's send on this thread: a send from another thread or
    // process carries a pointer into memory that is not ours.
    if ((::InSendMessageEx(nullptr) & ISMEX_SEND) != 0 || !wParam) {
        return 0;
    }
    const RECT* rect = reinterpret_cast<const RECT*>(wParam);
    CGameApp* app = GetGameApp();
    CGameSkinManager* skins = app ? app->GetSkinManager() : nullptr;
    if (!skins) {
        return 1;
    }
    RECT window;
    GetWindowRect(&window);
    int screen = ::GetSystemMetrics(SM_CXSCREEN);
    // The menu opens at the window's right edge but not beyond the primary screen: a right edge of
    // 1100 on a 1024 wide screen gives 1024. The rectangle's bottom counts from the window's top,
    // so top 50 and bottom 20 give y 70.
    int x = window.right < screen ? window.right : screen;
    int y = window.top + rect->bottom;
    CWnd* owner = GetDialogBar();
    UINT command = skins->TrackSkinMenu(x, y, owner ? owner : this);
    if (command > 0) {
        // Posted, so the skin engine's send returns before the command is carried out.
        PostMessage(WM_GAME_SKIN, command);
    }
    return 1;
}

LRESULT CGameFrameWnd::OnSkinCommand(WPARAM wParam, LPARAM)
{
    UINT command = static_cast<UINT>(wParam);
    CGameApp* app = GetGameApp();
    if (!app) {
        return 0;
    }
    CWaitCursor wait;
    // Tested before the skin manager is needed, so the web page opens without one too.
    if (command == kSkinCommandMore) {
        app->OpenUrl(app->GetMoreSkinsUrl());
        return 0;
    }
    CGameSkinManager* skins = app->GetSkinManager();
    if (!skins || command < kSkinCommandFirst || command > kSkinCommandLast) {
        return 0;
    }
    CString path = skins->GetSkinPathForCommand(command);
    if (path.IsEmpty()) {
        return 0;  // missing, or the current skin
    }
    ShowWindow(SW_MINIMIZE);
    skins->SetPendingPath(path);
    // The switch waits for the timer, which lets the minimising take effect first. Setting the
    // same id again replaces the timer, so of two quick choices only the last path is applied.
    SetTimer(IDT_APPLY_SKIN, APPLY_SKIN_MS);
    return 0;
}

void CGameFrameWnd::ApplySkin(const char* path)
{
    CGameApp* app = GetGameApp();
    CGameSkinManager* skins = app ? app->GetSkinManager() : nullptr;
    // Exceptions stop here so that the window, minimised by OnSkinCommand, is restored below in
    // any case.
    try {
        if (skins && path) {
            skins->SetSkinPath(path);
            if (CGameCommThread* comm = app->GetCommThread()) {
                SendCommDlgSkin(comm->GetDialogWindow(), path);
            }
            skins->SwitchSkin(path);
            OnSkinChanged();
        }
    } catch (...) {
        YatLogPrintf("the skin switch failed");
    }
    ShowWindow(SW_RESTORE);
    RECT window;
    GetWindowRect(&window);
    // Sent explicitly so that the panes are laid out again even when the restored size equals the
    // old one.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.right - window.left, window.bottom - window.top));
}

// ---- notices and web pages ----

void CGameFrameWnd::StartNotifyDownload()
{
#ifdef YAT_HAVE_NOTICE_DOWNLOAD
    ::StartNotifyDownload(m_hWnd, m_noticeJobs);
#endif
}

LRESULT CGameFrameWnd::OnNotifyReady(WPARAM wParam, LPARAM)
{
    auto* job = reinterpret_cast<NoticeJob*>(wParam);
    // The job is not deleted here: it stays in m_noticeJobs, which the destructor frees.
    if (job && PostedPointers().Take(WM_NOTIFY_READY, job)) {
        OnNoticeReady(job);
    }
    return 0;
}

void CGameFrameWnd::OnNoticeReady(NoticeJob* job)
{
#ifdef YAT_HAVE_NOTICE_DOWNLOAD
    CString text;
    if (ReadNoticeJob(job, text)) {
        ShowNotice(text);
    }
#endif
}

void CGameFrameWnd::ShowNotice(const char* text)
{
#ifdef YAT_HAVE_CHAT_VIEW
    if (CGameChatView* chat = GetChatView()) {
        chat->ShowSystemMessage(text);
    }
#endif
}

LRESULT CGameFrameWnd::OnUrlOpened(WPARAM wParam, LPARAM)
{
    auto* job = reinterpret_cast<OpenUrlJob*>(wParam);
    if (!job || !PostedPointers().Take(WM_URL_OPENED, job)) {
        return 0;
    }
    // Unlike a notice job, this one is in no list of the frame, so the handler frees it once it is
    // accepted.
    delete job;
    if (CGameApp* app = GetGameApp()) {
        app->ShowCommStatus(nullptr, FALSE);
    }
    return 0;
}
