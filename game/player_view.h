// CPlayerView: the game's player list, the framework's player list on form
// IDD_PLAYER_VIEW with the game's decisions about lookers-on and quitting:
// the menu item ID_PLAYER_ALLOW_LOOK for a looker-on during a hand, every
// look answer (the item's or the look request's) told to the server, kept
// in the allowed watchers and written in the chat, and another player's
// quit request shown in a CQuitRequestDlg whose answer comes back here and
// goes to the server. Made by its run-time class. Windows only.
#pragma once

#include "game_player_view.h"

class CConnection;
class CChatView;

class CPlayerView : public CGamePlayerView {
    DECLARE_DYNCREATE(CPlayerView)
public:
    CPlayerView();
    ~CPlayerView() override = default;

    void OnPrepareUserMenu(COwnerDrawMenu* menu, int row) override;
    // The sliding pop-up of a requester and the reason (a 64-byte field);
    // FALSE when it cannot be shown.
    BOOL ShowQuitRequest(int requesterId, const char* reason);

    void OnAllowLookCommand();
    // WM_LOOK_ANSWER: wParam the watcher, lParam 1 allow, 0 deny.
    LRESULT OnAllowLook(WPARAM wParam, LPARAM lParam);
    // WM_QUIT_ANSWER: wParam the requester, lParam 1 agree, 0 refuse.
    LRESULT OnQuitAnswer(WPARAM wParam, LPARAM lParam);

protected:
    // The ways out of the pane; tests watch them.
    virtual CConnection* GetGameConnection();
    // Cards in the own hand on the frame's table view (0 without one).
    virtual int GetOwnCardCount();
    // The frame's chat pane when it is the game's.
    virtual CChatView* GetChatPane();

    DECLARE_MESSAGE_MAP()
};
