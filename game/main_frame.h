// CMainFrame: the game's main window on the framework's frame. It makes the
// dialog bar and the panes, hands them out through the framework's
// accessors, decides whether the player may close a running hand, tells the
// panes when the game is entered, shows a user's details and re-skins its
// splitters. The outer splitter holds the table view on the left and, on
// the right, an inner splitter of four rows: the operation panel, the score
// board, the player list and the chat pane (a white pane instead when the
// chat cannot be made). Windows only.
#pragma once

#include "game_frame_wnd.h"
#include "main_frame_core.h"
#include "skin_splitter_wnd.h"

#include "mfc/frame.h"

class CChatView;
class COperateView2;
class CPlayerInfoDlg;
class CPlayerView;
class CTableView;
class CTableView2;
class CGameSkinManager;
class CGameNotifySink;
class CGameConnection;
struct GameUserInfo;

class CMainFrame : public CGameFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override;
    CWnd* GetDialogBar() override;
    CGameTableView* GetTableView() override;
    CGameChatView* GetChatView() override;
    CGamePlayerView* GetPlayerView() override;
    // The skin's bar pictures to both splitters, the table's skin.
    void OnSkinChanged() override;
    // The quit dialog while the own chair has made fewer than two quit
    // requests in this hand, then the framework's countdown boxes.
    BOOL CanCloseGame() override;

    // The panes (null until they exist; the chat view also with the
    // fallback pane in its cell).
    CTableView* GetGameTableView() { return m_tableView; }
    CTableView2* GetScoreBoard() { return m_scoreBoard; }
    CPlayerView* GetGamePlayerView() { return m_playerView; }
    CChatView* GetGameChatView() { return m_chatView; }
    COperateView2* GetOperateView() { return m_operateView; }
    // The player details card (null before its first use).
    CPlayerInfoDlg* GetPlayerInfoDlg() { return m_playerInfoDlg; }
    CDialogBar& GetBar() { return m_dialogBar; }
    CSplitterWnd& GetOuterSplitter() { return m_outerSplitter; }
    CSplitterWnd& GetInnerSplitter() { return m_innerSplitter; }
    BOOL IsClientCreated() const { return m_clientCreated; }
    CGameSkinManager* GetSkinManager();
    CGameNotifySink* GetNotifySink();
    CGameConnection* GetConnection();

    int OnCreate(CREATESTRUCTA* cs);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    // wParam: a GameUserInfo this process sent (the hall's record).
    LRESULT OnShowUserInfo(WPARAM wParam, LPARAM lParam);
    // The bar's skin button: the skin menu under it.
    void OnSkinMenuButton();

    // The operation panel's buttons and commands 1001, 1002 and 1004.
    void OnRulesPage();
    void OnGameSettings();
    void OnExitGame();
    void ShowPlayerInfoDlg(GameUserInfo* info);

protected:
    CTableView* m_tableView = nullptr;
    CTableView2* m_scoreBoard = nullptr;
    CPlayerView* m_playerView = nullptr;
    CChatView* m_chatView = nullptr;
    CPlayerInfoDlg* m_playerInfoDlg = nullptr;
    COperateView2* m_operateView = nullptr;
    CDialogBar m_dialogBar;
    CSkinSplitterWnd m_outerSplitter;
    CSkinSplitterWnd m_innerSplitter;
    BOOL m_clientCreated = FALSE;

    DECLARE_MESSAGE_MAP()
};
