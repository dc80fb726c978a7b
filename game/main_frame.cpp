/*
 * Builds the main window's panes, keeps them in step with size and skin, and carries out the
 * frame's commands. OnCreateClient puts a splitter of four rows into the right column of an outer
 * one and stores pointers to the panes, which the later handlers test before use. OnSize does
 * nothing until m_clientCreated says that this layout stands. Options, quit requests and plug-ins
 * are asked of the application object each time, and a null application is tolerated throughout.
 */
#include "main_frame.h"

#include "chat_view.h"
#include "game_draw.h"
#include "game_text.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "operate_view.h"
#include "player_info_dlg.h"
#include "player_view.h"
#include "posted_pointers.h"
#include "quit_dlg.h"
#include "score_board.h"
#include "setting_dlg.h"
#include "table_view.h"
#include "yat_messages.h"

#include "mfc/file.h"
#include "mfc/view.h"

#include <cstring>

namespace {
// The operation panel's commands; its third one (1003) does nothing.
constexpr UINT kCommandRules = 1001;
constexpr UINT kCommandSettings = 1002;
constexpr UINT kCommandExit = 1004;
}  // namespace

// Lets the document template create the frame from its runtime class alone.
IMPLEMENT_DYNCREATE(CMainFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CGameFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
ON_MESSAGE(WM_SHOW_USERINFO, OnShowUserInfo)
ON_COMMAND(kCommandRules, OnRulesPage)
ON_COMMAND(kCommandSettings, OnGameSettings)
ON_COMMAND(kCommandExit, OnExitGame)
ON_COMMAND(IDC_SKIN_MENU_BUTTON, OnSkinMenuButton)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// A result of -1 makes Windows give up the window. On success the frame stays topmost until
// CreateMainWindow takes that back at the end of start-up.
int CMainFrame::OnCreate(CREATESTRUCTA* cs)
{
    if (CGameFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    if (!m_dialogBar.Create(this, DIALOG_BAR_ID, DIALOG_BAR_STYLE, DIALOG_BAR_ID)) {
        return -1;
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

BOOL CMainFrame::OnCreateClient(CREATESTRUCTA*, CCreateContext* context)
{
    // A null context becomes an empty one, so the panes can be created either way. The original is
    // needed again below, for the document's own view.
    CCreateContext paneContext = context ? *context : CCreateContext();
    if (!m_outerSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) {
        return FALSE;
    }
    CKobuApp* app = GetKobuApp();
    const bool small = app && app->IsSmallScreen();
    const int tableWidth = InitialTableWidth(::GetSystemMetrics(SM_CXSCREEN), small);
    if (!m_outerSplitter.CreateView(0, 0, RUNTIME_CLASS(CTableView), CSize(tableWidth, 0), &paneContext)) {
        return FALSE;
    }
    m_tableView = static_cast<CTableView*>(m_outerSplitter.GetPane(0, 0));
    // The inner splitter is a child of the outer one and takes the id of cell (0, 1). That id is
    // how the outer splitter finds it as its right pane and lays it out.
    if (!m_innerSplitter.CreateStatic(&m_outerSplitter, 4, 1, WS_CHILD | WS_VISIBLE,
                                      static_cast<UINT>(m_outerSplitter.IdFromRowCol(0, 1)))) {
        return FALSE;
    }
    // Creation stops at the first failure. The fourth row is given no height of its own, because a
    // splitter's last row takes whatever is left.
    if (!m_innerSplitter.CreateView(0, 0, RUNTIME_CLASS(COperateView2), CSize(0, OPERATE_PANE_HEIGHT), &paneContext) ||
        !m_innerSplitter.CreateView(1, 0, RUNTIME_CLASS(CTableView2), CSize(0, SCORE_PANE_HEIGHT), &paneContext) ||
        !m_innerSplitter.CreateView(2, 0, RUNTIME_CLASS(CPlayerView), CSize(0, PlayerPaneHeight(small)),
                                    &paneContext)) {
        return FALSE;
    }
    // A failed chat view does not stop the start: the application is told first, then CChatView2
    // is tried in the same cell. Only if that fails too is the frame given up.
    const BOOL chat = m_innerSplitter.CreateView(3, 0, RUNTIME_CLASS(CChatView), CSize(0, 0), &paneContext);
    if (!chat) {
        if (app) {
            app->SetChatFallback(TRUE);
        }
        if (!m_innerSplitter.CreateView(3, 0, RUNTIME_CLASS(CChatView2), CSize(0, 0), &paneContext)) {
            return FALSE;
        }
    }
    m_operateView = static_cast<COperateView2*>(m_innerSplitter.GetPane(0, 0));
    m_scoreBoard = static_cast<CTableView2*>(m_innerSplitter.GetPane(1, 0));
    m_playerView = static_cast<CPlayerView*>(m_innerSplitter.GetPane(2, 0));
    // Null with the fallback view, which is of another class and must not be cast to this one. The
    // check below therefore leaves the chat out.
    m_chatView = chat ? static_cast<CChatView*>(m_innerSplitter.GetPane(3, 0)) : nullptr;
    if (!m_tableView || !m_scoreBoard || !m_operateView || !m_playerView) {
        return FALSE;
    }
    if (app) {
        // The framework's and the game's chat lines go to the chat view.
        app->SetChatPane(m_chatView);
    }
    m_tableView->SetScoreBoard(m_scoreBoard);
    // The document's own empty view is kept out of sight.
    if (context && context->m_pNewViewClass) {
        // The outer splitter already has the first pane id, so this view takes the next. A failure
        // here is ignored, as the view is never shown.
        if (CWnd* view = CreateView(context, AFX_IDW_PANE_FIRST + 1)) {
            view->ShowWindow(SW_HIDE);
        }
    }
    // Must come after the pane pointers are set, since it skips the views whose pointers are still
    // null.
    OnSkinChanged();
    m_clientCreated = TRUE;
    return TRUE;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CGameFrameWnd::OnSize(type, cx, cy);
    // Size messages also arrive while the window is being created, before there is a splitter to
    // lay out.
    if (!m_clientCreated || !m_outerSplitter.m_hWnd) {
        return;
    }
    RECT frame;
    GetWindowRect(&frame);
    const int width = ResizedTableWidth(frame.right - frame.left, ::GetSystemMetrics(SM_CXSCREEN));
    // A negative width means that the column keeps its present size.
    if (width < 0) {
        return;
    }
    // This only stores the wanted width; RecalcLayout is what moves the panes.
    m_outerSplitter.SetColumnInfo(0, width, 0);
    m_outerSplitter.RecalcLayout();
}

CWnd* CMainFrame::GetDialogBar()
{
    return &m_dialogBar;
}

CGameTableView* CMainFrame::GetTableView()
{
    return m_tableView;
}

CGameChatView* CMainFrame::GetChatView()
{
    return m_chatView;
}

CGamePlayerView* CMainFrame::GetPlayerView()
{
    return m_playerView;
}

void CMainFrame::OnSkinChanged()
{
    CKobuApp* app = GetKobuApp();
    if (app) {
        CSkinEngineBinding& engine = app->GetGameSkinManager().GetEngine();
        HBITMAP vertical = engine.GetBitmapRes(kSplitterVerticalBitmap);
        HBITMAP horizontal = engine.GetBitmapRes(kSplitterHorizontalBitmap);
        // Both splitters share the same two bitmaps. Without the application the bars are left as
        // they are, but the views below still load their skins.
        for (CSkinSplitterWnd* splitter : {&m_outerSplitter, &m_innerSplitter}) {
            splitter->SetBarStyle(FRAME_SPLITTER_BAR_STYLE);
            splitter->SetBarBitmaps(vertical, horizontal);
        }
    }
    if (m_tableView) {
        m_tableView->LoadTableSkin();
    }
    if (m_operateView) {
        m_operateView->LoadSkin();
    }
}

// The result decides whether the game may close. The game's own dialog comes up only when
// PlanCloseStep asks for it; in that dialog anything but OK keeps the game open.
BOOL CMainFrame::CanCloseGame()
{
    CKobuApp* app = GetKobuApp();
    if (!app) {
        return TRUE;
    }
    const int made = app->GetGameState().GetQuitRequests(app->GetMyChair());
    if (PlanCloseStep(made, app->IsQuitForbidden() != FALSE) != CloseStep::QuitDialog) {
        // The forbidden box or the forced-quit question, as the framework has them.
        return CGameFrameWnd::CanCloseGame();
    }
    // The pop-up sound, also when the game's sounds are silenced.
    PlaySoundRes(IDS_SOUND_POPUP);
    CQuitDlg dialog;
    return dialog.DoModal() == IDOK;
}

CGameSkinManager* CMainFrame::GetSkinManager()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetSkinManager() : nullptr;
}

CGameNotifySink* CMainFrame::GetNotifySink()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetNotifySink() : nullptr;
}

CGameConnection* CMainFrame::GetConnection()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetConnection() : nullptr;
}

LRESULT CMainFrame::OnGameEntered(WPARAM, LPARAM)
{
    if (CKobuApp* app = GetKobuApp()) {
        // Loaded before the panes hear of the entry, so that a pane painting in response finds the
        // pictures ready.
        app->GetGameState().LoadSkinBitmaps();
    }
    CWnd* panes[] = {m_chatView, m_playerView, m_tableView, m_scoreBoard};
    for (CWnd* pane : panes) {
        if (pane && pane->GetSafeHwnd()) {
            pane->SendMessage(WM_GAME_ENTERED);
        }
    }
    // Posted, not sent: the bar handles it only after this handler has returned, when the panes
    // have finished with theirs.
    if (m_dialogBar.GetSafeHwnd()) {
        m_dialogBar.PostMessage(WM_GAME_ENTERED);
    }
    return 0;
}

LRESULT CMainFrame::OnShowUserInfo(WPARAM wParam, LPARAM)
{
    // Only a record this process sent: anything else points nowhere we own.
    if (!wParam || !PostedPointers().IsRegistered(WM_SHOW_USERINFO, reinterpret_cast<void*>(wParam))) {
        return 0;
    }
    // A copy, because ShowPlayerInfoDlg may write the watched player's name into the record and
    // must not alter the sender's.
    GameUserInfo info;
    std::memcpy(&info, reinterpret_cast<const GameUserInfo*>(wParam), sizeof info);
    ShowPlayerInfoDlg(&info);
    return 0;
}

void CMainFrame::OnSkinMenuButton()
{
    CWnd* button = m_dialogBar.GetSafeHwnd() ? m_dialogBar.GetDlgItem(IDC_SKIN_MENU_BUTTON) : nullptr;
    if (!button || !button->GetSafeHwnd()) {
        return;
    }
    // The framework's skin menu takes the button's place in the frame's
    // window: the menu opens under it.
    RECT frame;
    RECT place;
    // Both rectangles are in screen coordinates; subtracting the frame's corner makes the place
    // relative to the frame. A button at 130 in a frame starting at 100 ends up at 30.
    GetWindowRect(&frame);
    button->GetWindowRect(&place);
    ::OffsetRect(&place, -frame.left, -frame.top);
    CSentPointerScope scope(WM_SKIN_MENU, &place);
    // It must be sent and not posted: the rectangle is a local and would be gone by the time a
    // posted message was handled.
    SendMessage(WM_SKIN_MENU, reinterpret_cast<WPARAM>(&place), 0);
}

void CMainFrame::OnRulesPage()
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
    CWaitCursor wait;
    app->OpenUrl(MakeRulesPageUrl(kGameHomePageUrl, app->GetShortName().GetString()).c_str());
}

void CMainFrame::OnGameSettings()
{
    CKobuApp* app = GetKobuApp();
    if (!app) {
        return;
    }
    CSettingDlg dialog(this);
    dialog.m_keepQuiet = app->GetSilence();
    dialog.m_rejectLook = app->GetRejectKanPaiAsk();
    dialog.m_swatchColour = app->GetBankerMarkColour();
    // Kept in a local because the frame object itself may be destroyed while the dialog runs, and
    // then no member may be read. The settings go to the application first, which needs no frame.
    const HWND frame = m_hWnd;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    app->SetSilence(dialog.m_keepQuiet);
    app->SetRejectKanPaiAsk(dialog.m_rejectLook);
    app->SetBankerMarkColour(dialog.m_swatchColour);
    // The frame may have gone during the dialog's loop.
    if (!::IsWindow(frame)) {
        return;
    }
    if (m_tableView && m_tableView->GetSafeHwnd()) {
        m_tableView->Invalidate();
    }
    if (m_scoreBoard && m_scoreBoard->GetSafeHwnd()) {
        m_scoreBoard->Invalidate();
        // The score board is repainted at once, while the table waits for its next paint message.
        m_scoreBoard->UpdateWindow();
    }
}

void CMainFrame::OnExitGame()
{
    // Takes the same way as the window's close button, so leaving by the panel skips none of its
    // questions.
    SendMessage(WM_CLOSE);
}

// Shows one modeless card that is created on first use and then reused for each later player.
void CMainFrame::ShowPlayerInfoDlg(GameUserInfo* info)
{
    CKobuApp* app = GetKobuApp();
    if (!info || !app) {
        return;
    }
    if (info->LookerOn != 0) {
        CString watched = app->GetPlayerName(info->Chair);
        CopyToField(info->WatchText, static_cast<int>(sizeof info->WatchText), watched.GetString());
    }
    if (!m_playerInfoDlg) {
        CPlayerInfoDlg* dialog = new CPlayerInfoDlg(this);
        // A failed creation deletes the card.
        if (!dialog->CreateCard(this)) {
            return;
        }
        // Stored only after the creation worked. A failed card has deleted itself, and keeping its
        // pointer would leave later calls with a dead object.
        m_playerInfoDlg = dialog;
    }
    if (!m_playerInfoDlg->GetSafeHwnd()) {
        return;
    }
    RECT card;
    m_playerInfoDlg->GetWindowRect(&card);
    // A missing pane leaves its rectangle at zero, so the card is still placed, counted from the
    // screen's origin.
    RECT players = {};
    RECT table = {};
    if (m_playerView && m_playerView->GetSafeHwnd()) {
        m_playerView->GetWindowRect(&players);
    }
    if (m_tableView && m_tableView->GetSafeHwnd()) {
        m_tableView->GetWindowRect(&table);
    }
    const int width = card.right - card.left;
    // The card's right edge ends PLAYER_INFO_GAP pixels left of the player list, its top level
    // with the table. With the list at 800 and a card 200 wide, x is 600 less the gap.
    m_playerInfoDlg->SetWindowPos(nullptr, players.left - PLAYER_INFO_GAP - width, table.top, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_playerInfoDlg->ShowUser(*info);
    m_playerInfoDlg->Invalidate();
    m_playerInfoDlg->ShowWindow(SW_SHOW);
}
