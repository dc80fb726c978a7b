// CMainFrame: the game's main window on the framework's frame. It makes the
// panes, hands them out through the framework's accessors and, when the
// game is entered, loads the game state's skin bitmaps and tells the panes.
// So far its one pane is the table view. Windows only.
#pragma once

#include "game_frame_wnd.h"

class CTableView;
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
    BOOL IsClientCreated() const { return m_clientCreated; }
    CGameSkinManager* GetSkinManager();
    CGameNotifySink* GetNotifySink();
    CGameConnection* GetConnection();

    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);

protected:
    CTableView* m_tableView = nullptr;
    BOOL m_clientCreated = FALSE;

    DECLARE_MESSAGE_MAP()
};
