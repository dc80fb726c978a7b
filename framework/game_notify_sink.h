// CGameNotifySink: where every notification the server pushes ends. The main
// frame calls OnServerNotify with the message's type, body and the body's
// length; the sink turns each framework type into its effect on the user
// records, the chat pane, the hall or a countdown box. The game's sink
// derives from it, handles its own types first and passes the rest on. The
// panes are the main frame's (CGameFrameWnd).
// Bodies are read within their length (notify_records.h); one too short for
// its record is dropped. Keeps no state. UI thread only. Windows only.
#pragma once

#include "notify_records.h"

#include "mfc/wnd.h"

#include <cstdint>

class CGameApp;
class CGameChatView;

class CGameNotifySink {
public:
    virtual ~CGameNotifySink() = default;

    // The handler of the type; other types are ignored. The body is the
    // caller's and valid only during the call.
    virtual void OnServerNotify(int type, const uint8_t* body, int length);
    virtual void OnPlayersInfo(const uint8_t* body, int length);
    virtual void OnPlayerLeft(const uint8_t* body, int length);
    virtual void OnChatNotify(const uint8_t* body, int length);
    virtual void OnCallPlayer(const uint8_t* body, int length);
    virtual void OnHallForward(const uint8_t* body, int length);
    virtual void OnUserLeave(const uint8_t* body, int length);
    virtual void OnSilverShort(const uint8_t* body, int length);
    virtual void OnScoreShort(const uint8_t* body, int length);
    virtual void OnScoreOverLimit(const uint8_t* body, int length);
    virtual void OnUserRoundsOverLimit(const uint8_t* body, int length);
    virtual void OnTableRoundsOverLimit(const uint8_t* body, int length);
    virtual void OnTableOverText(const uint8_t* body, int length);

    // The thread's main window, or null.
    static CWnd* GetMainFrame();

protected:
    // The main frame's chat pane, or null.
    virtual CGameChatView* GetChatView();
    // The frame's player list updates its rows from a players-info body
    // (when the player list is part of the build).
    virtual void UpdatePlayerRows(const uint8_t* body, int length);
    // A looker-on left: the player list removes the user and clears the
    // record; without a player list the record's place is freed here.
    virtual void RemoveUser(int userId);
    // The table is over for this client: the frame's table-active flag
    // cleared and its table pane reset.
    virtual void ResetTable();
    // The countdown box of a table-over notice, when there is a main window.
    void ShowTableOver(int type, const uint8_t* body, int length);
};
