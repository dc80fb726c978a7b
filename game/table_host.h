// CTableHost: what the seat and card boards need of the table view they
// draw on. The table view implements it and owns the boards; tests give a
// plain pane. Windows only.
#pragma once

#include "mfc/gdi.h"
#include "mfc/types.h"
#include "mfc/wnd.h"

#include "kobu_res.h"

struct GameUserInfo;
class CGameStateCore;
class CSeatBoard;
class CPaintBuffer;

// The call button of a suit 0..3; 0 for anything else (jokers have none).
constexpr UINT CallButtonForSuit(int suit)
{
    return suit >= 0 && suit <= 3 ? IDC_CALL_SUIT0 + static_cast<UINT>(suit) : 0u;
}

class CTableHost {
public:
    virtual ~CTableHost() = default;

    // ---- the window and its picture ----
    // The window the boards draw in (null before it exists).
    virtual CWnd* GetTableWnd() = 0;
    // The client size the layouts use (the view's last non-zero size).
    virtual CSize GetTableSize() = 0;
    // The table's background (cloth, logo, hosted banner) for rect of dc.
    virtual void DrawTableBackground(CDC* dc, const RECT& rect) = 0;
    // The view's kept off-screen picture of its size, for the partial
    // repaints too; without one each repaint makes its own.
    virtual CPaintBuffer* GetPaintBuffer() { return nullptr; }

    // ---- the application ----
    virtual BOOL IsSmallScreen() = 0;
    // The own chair (a looker-on's is the chair it watches).
    virtual int GetMyChair() = 0;
    virtual BOOL IsLookerOn() = 0;
    // The player record of a chair 0..3, null for an empty or other chair.
    virtual const GameUserInfo* GetPlayerRecord(int chair) = 0;
    virtual CGameStateCore& GetGameState() = 0;
    // Plays a sound resource in one of the modes of table_sounds.h; id 0
    // stops the sound that plays.
    virtual void PlayGameSound(UINT soundId, DWORD mode) = 0;

    // ---- the view's buttons and flags ----
    virtual void ShowTableButton(UINT id, BOOL show) = 0;
    virtual void EnableTableButton(UINT id, BOOL enable) = 0;
    virtual BOOL IsTableButtonEnabled(UINT id) = 0;
    // The play button placed for me (or parked), the bury button shown for
    // me as banker, the four suit call buttons shown or hidden (the joker
    // buttons always hidden), and all six call buttons disabled.
    virtual void ShowPlayButton(BOOL show) = 0;
    virtual void ShowBuryButton(BOOL show) = 0;
    virtual void ShowCallButtons(BOOL show) = 0;
    virtual void DisableCallButtons() = 0;
    // A button's command as if clicked (IDC_BURY after the automatic bury).
    virtual void SendTableCommand(UINT id) = 0;
    // The banker's burying clock on the seat board and the view's clock.
    virtual void StartBankerClock() = 0;
    // The view's one-second clock.
    virtual void StartTableClock() = 0;
    virtual void SetBottomWait(BOOL on) = 0;
    virtual BOOL IsBottomWait() = 0;
    virtual void SetDealAndCall(BOOL on) = 0;
    // A pass in the calling phase (a waited request; never for a looker-on).
    virtual void SendPass() = 0;

    // ---- timers of the view's window ----
    virtual BOOL SetTableTimer(UINT id, UINT periodMs) = 0;
    virtual void KillTableTimer(UINT id) = 0;

    // ---- the score board's point-card places ----
    // Until the score board exists the host answers "no place".
    virtual BOOL FindCardSlot(int card) { return FALSE; }
    // A free place for card: its point relative to the score board.
    virtual BOOL FindFreeCardSlot(int card, POINT* place) { return FALSE; }
    virtual void AddPointCard(int card) {}

    // ---- the view's seat board (panels and marks on screen) ----
    virtual CSeatBoard* GetSeatBoard() = 0;
};
