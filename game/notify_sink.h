// CNotifySink: the game's notification sink. It takes the game's own
// notifications first and passes the others to the framework's sink. Each
// body is read with the bounded readers of game_records.h (a body shorter
// than its record is dropped), the game state is updated, then the table
// view's handler runs; the player list and the chat pane get their parts
// (no chat lines with the fallback pane). Windows only.
#pragma once

#include "game_notify_sink.h"

class CGameStateCore;
class CChatView;
class CPlayerView;
class CTableView;
struct GameStartInfo;

enum : int {
    NTF_GAME_RESULT = 211080,
    NTF_TRICK_WON = 211090,
    NTF_GAME_START = 211040,
    NTF_LOOK_RESULT = 221160,
    NTF_CARDS_PLAYED = 221170,
    NTF_SHOW_CARDS = 221175,
    NTF_LOOK_CARDS = 221200,
    NTF_CALL_STATE = 225100,
    NTF_TRUMP_DECIDED = 225105,
    NTF_BOTTOM_CARDS = 225110,
    NTF_OFFLINE_STATE = 400104,
    NTF_SEAT_COUNTERS = 400105,
    NTF_TURN = 400109,
};

class CNotifySink : public CGameNotifySink {
public:
    void OnServerNotify(int type, const uint8_t* body, int length) override;
    // A body shorter than GameStartInfo is dropped.
    virtual void OnGameStart(const uint8_t* body, int length);
    // The framework's chat line, then the bubble above the sender's seat.
    void OnChatNotify(const uint8_t* body, int length) override;
    // The ready of a chair (a body of at least 16 bytes): also called by
    // the table view with its own ready body.
    virtual void OnPlayerReady(const uint8_t* body, int length);
    virtual void OnCallState(const uint8_t* body, int length);
    virtual void OnTrumpDecided(const uint8_t* body, int length);
    virtual void OnBottomCards(const uint8_t* body, int length);
    virtual void OnCardsPlayed(const uint8_t* body, int length);
    virtual void OnShowCards(const uint8_t* body, int length);
    virtual void OnTrickWon(const uint8_t* body, int length);
    virtual void OnGameResult(const uint8_t* body, int length);
    virtual void OnOfflineState(const uint8_t* body, int length);
    virtual void OnSeatCounters(const uint8_t* body, int length);
    virtual void OnTurn(const uint8_t* body, int length);
    virtual void OnLookCards(const uint8_t* body, int length);
    virtual void OnLookResult(const uint8_t* body, int length);
    // A watcher asks to see the own cards: the player list's pop-up, unless
    // look requests are refused (RejectKanPaiAsk) or the watcher is
    // unwelcome; then nothing is shown or sent.
    virtual void OnLookRequest(const uint8_t* body, int length);
    // Another player asks to quit: the player list's pop-up and a chat line.
    virtual void OnQuitRequest(const uint8_t* body, int length);
    // A player answered a quit request: a chat line.
    virtual void OnQuitAnswer(const uint8_t* body, int length);
    // The framework's handling, then the countdown box saying who left
    // (and what a forced exit cost), then the main window closes.
    void OnPlayerLeft(const uint8_t* body, int length) override;

    // Where the notifications go; the application's game state and the
    // main frame's table view unless a test gives its own.
    void SetGameState(CGameStateCore* state) { m_gameState = state; }

protected:
    virtual CTableView* GetTableView();
    virtual CPlayerView* GetGamePlayerView();
    // The game's chat pane; null with the fallback pane.
    virtual CChatView* GetGameChatView();

private:
    CGameStateCore* m_gameState = nullptr;
};
