// CMainFrame: the game's main window on the framework's frame. It makes the
// dialog bar and the panes, hands them out through the framework's
// accessors, decides whether the player may close a running hand, tells the
// panes when the game is entered, shows a user's details and re-skins its
// splitters. The outer splitter holds the table view on the left and, on
// the right, an inner splitter with the score board. Windows only.
#pragma once

#include "game_frame_wnd.h"
#include "main_frame_core.h"
#include "skin_splitter_wnd.h"

#include "mfc/frame.h"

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

    CTableView* GetGameTableView() { return m_tableView; }
    // The score board pane (null until the panes exist).
    CTableView2* GetScoreBoard() { return m_scoreBoard; }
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
    CDialogBar m_dialogBar;
    CSkinSplitterWnd m_outerSplitter;
    CSkinSplitterWnd m_innerSplitter;
    BOOL m_clientCreated = FALSE;

    DECLARE_MESSAGE_MAP()
};
