// CNotifySink: the game's notification sink. It takes the game's own
// notifications first and passes the others to the framework's sink. So
// far it handles the game start: the start record goes into the game state
// and the table view starts the deal. Windows only.
#pragma once

#include "game_notify_sink.h"

class CGameStateCore;
class CTableView;
struct GameStartInfo;

enum : int {
    NTF_GAME_START = 211040,
};

class CNotifySink : public CGameNotifySink {
public:
    void OnServerNotify(int type, const uint8_t* body, int length) override;
    // A body shorter than GameStartInfo is dropped.
    virtual void OnGameStart(const uint8_t* body, int length);

    // Where the notifications go; the application's game state and the
    // main frame's table view unless a test gives its own.
    void SetGameState(CGameStateCore* state) { m_gameState = state; }

protected:
    virtual CTableView* GetTableView();

private:
    CGameStateCore* m_gameState = nullptr;
};
