// CConnection: the game's server connection, the framework's connection with
// the game's requests. Each request builds its body with the records of
// game_records.h, sends it through the framework's request contract and
// reads the reply. A looker-on sends no request that acts for a chair: such
// a request is refused here, before anything goes out. Windows only.
#pragma once

#include "game_connection.h"
#include "game_records.h"

class CGameStateCore;

class CConnection : public CGameConnection {
public:
    explicit CConnection(CGameConnectionHost* host = nullptr);
    ~CConnection() override;

    // The play waits 10 seconds; every other id the framework's time.
    int GetRequestTimeout(int type) override;
    // The framework's text for the code.
    void GetReplyText(CString& text, int code) override;

    // Where the table snapshot goes (the application's game state).
    void SetGameState(CGameStateCore* state) { m_gameState = state; }

    // The whole table again (waited); TRUE when the reply is RC_OK with a
    // whole snapshot, which is then copied into the game state.
    BOOL RequestTableSnapshot();
    // The caller's 32-byte body (own identity, 16 zero bytes); not waited.
    BOOL SendPlayerReady(CString& errorText, const void* body);
    BOOL SendLookRequest();
    BOOL SendLookAnswer(int watcherId, int allow);
    // The selected cards (45 entries, packed at the front), waited. TRUE when
    // accepted (nextChair and trickComplete set); FALSE with the corrected
    // cards (at most 45, packed at the front of corrected) when the server
    // names the cards to play instead; FALSE with corrected left as it was
    // (the caller cleared it) in every other case.
    BOOL SendPlayCards(const int* selected, int* corrected, int& nextChair, int& trickComplete);
    // The server plays for the chair whose clock runs; not waited.
    BOOL SendAutoPlay();
    // A call of copies of card (0, 0 passes); waited, TRUE on RC_OK.
    BOOL SendCallTrump(int card, int copies);
    // Waited, TRUE on RC_OK; the failed send's text in errorText.
    BOOL SendBuryBottom(CString& errorText, const int* bottom);
    // Nothing for a looker-on.
    BOOL SendResume();
    BOOL SendQuitRequest(const char* reason);
    BOOL SendQuitAnswer(int requesterId, int agree);
    // Nothing for a looker-on.
    BOOL SendOfflineTimeout();

protected:
    // The chair whose clock runs (from the table's seat board), -1 when none.
    virtual int GetClockChair();
    // The one way out for the game's requests: FALSE without sending for a
    // chair request of a looker-on or without a host. The reply (new[]) is
    // the caller's.
    BOOL SendGameRequest(CString& errorText, int id, const RequestBody& body, int& code, uint8_t*& reply,
                         int& replyLength, BOOL wait);
    BOOL SendGameRequest(int id, const RequestBody& body, BOOL wait);
    RequestIdentity OwnIdentity() const;
    BOOL IsLookerOn() const;

private:
    CGameStateCore* m_gameState = nullptr;
};
