// CMainFrame: the game's main window on the framework's frame. It makes the
// panes, hands them out through the framework's accessors and, when the
// game is entered, loads the game state's skin bitmaps and tells the panes.
// Two static splitters: the table view on the left, the right-hand column
// with the score board. Windows only.
#pragma once

#include "game_frame_wnd.h"
#include "skin_splitter_wnd.h"

class CTableView;
class CTableView2;
struct GameUserInfo;
class CGameSkinManager;
class CGameNotifySink;
class CGameConnection;

class CMainFrame : public CGameFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override;
    CGameTableView* GetTableView() override;
    // The skin's pictures to the panes.
    void OnSkinChanged() override;

    CTableView* GetGameTableView() { return m_tableView; }
    // The score board pane (null until the panes exist).
    CTableView2* GetScoreBoard() { return m_scoreBoard; }
    CSplitterWnd& GetOuterSplitter() { return m_outerSplitter; }
    CSplitterWnd& GetInnerSplitter() { return m_innerSplitter; }
    BOOL IsClientCreated() const { return m_clientCreated; }
    CGameSkinManager* GetSkinManager();
    CGameNotifySink* GetNotifySink();
    CGameConnection* GetConnection();

    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);

    // The operation panel's buttons and commands 1001, 1002 and 1004.
    void OnRulesPage();
    void OnGameSettings();
    void OnExitGame();
    void ShowPlayerInfoDlg(GameUserInfo* info);

protected:
    CSkinSplitterWnd m_outerSplitter;
    CSkinSplitterWnd m_innerSplitter;
    CTableView* m_tableView = nullptr;
    CTableView2* m_scoreBoard = nullptr;
    BOOL m_clientCreated = FALSE;

    DECLARE_MESSAGE_MAP()
};
