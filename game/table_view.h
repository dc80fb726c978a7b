// CTableView: the card-table pane, the main frame's left column. A form on
// dialog 140 (its fifteen buttons, created hidden) over the framework's
// table view base; it is the boards' host (CTableHost), paints the whole
// table double-buffered (background with the logo, info panel, seats,
// cards), loads the seats when the game is entered and starts the deal on
// a game start. Windows only.
#pragma once

#include "card_board.h"
#include "game_table_view.h"
#include "seat_board.h"
#include "table_host.h"

#include "mfc/controls.h"

class CGameState;
class CKobuApp;

constexpr int TABLE_BUTTON_COUNT = 15;
constexpr COLORREF DEFAULT_TABLE_COLOUR = 0x4000;

class CTableView : public CGameTableView, public CTableHost {
    DECLARE_DYNCREATE(CTableView)
public:
    CTableView();
    ~CTableView() override;

    // ---- the framework's table view ----
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void ResetTable() override;
    // The base's background, then the logo.
    void DrawTableBackground(CDC* dc, const RECT& rect) override;

    // ---- entry points ----
    // The table's skin: colour, cloth, the boards' pictures.
    void LoadTableSkin();
    // A game start (the game state holds the start record): the ready
    // marks cleared, the deal started, the whole view painted again.
    void OnGameStart();
    // Hosted mode on: the hosted flag, the view painted again.
    void OnHostOn();
    // A small face of the card picture index at (x, y) through the small
    // card mask (the info panel's call cards); nothing before the card
    // pictures are loaded.
    void DrawSmallCallFace(CDC* dc, int image, int x, int y, int width, int height);
    // The seat whose clock runs, -1 when none.
    int GetClockSeat();

    BOOL IsEntered() const { return m_entered; }
    BOOL IsHosted() const { return m_hosted; }
    BOOL IsDealAndCall() const { return m_dealAndCall; }
    BOOL GetReadyMark(int seat) const { return seat >= 0 && seat < 4 ? m_readyMarks[seat] : FALSE; }
    CButton* GetTableButton(UINT id);
    CCardBoard& GetCardBoard() { return m_cardBoard; }

    // ---- CTableHost ----
    CWnd* GetTableWnd() override { return GetSafeHwnd() ? this : nullptr; }
    CSize GetTableSize() override { return CSize(GetStoredWidth(), GetStoredHeight()); }
    BOOL IsSmallScreen() override;
    int GetMyChair() override;
    BOOL IsLookerOn() override;
    const GameUserInfo* GetPlayerRecord(int chair) override;
    CGameStateCore& GetGameState() override;
    void PlayGameSound(UINT soundId, DWORD mode) override;
    void ShowTableButton(UINT id, BOOL show) override;
    void EnableTableButton(UINT id, BOOL enable) override;
    BOOL IsTableButtonEnabled(UINT id) override;
    void ShowPlayButton(BOOL show) override;
    void ShowBuryButton(BOOL show) override;
    void ShowCallButtons(BOOL show) override;
    void DisableCallButtons() override;
    void SendTableCommand(UINT id) override;
    void StartBankerClock() override;
    void StartTableClock() override { StartClock(); }
    void SetBottomWait(BOOL on) override { m_bottomWait = on; }
    BOOL IsBottomWait() override { return m_bottomWait; }
    void SetDealAndCall(BOOL on) override { m_dealAndCall = on; }
    void SendPass() override;
    BOOL SetTableTimer(UINT id, UINT periodMs) override;
    void KillTableTimer(UINT id) override;
    CSeatBoard* GetSeatBoard() override { return &m_seatBoard; }

    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

protected:
    virtual CKobuApp* GetKobuApplication();
    CGameState* GetState();

    CButton m_buttons[TABLE_BUTTON_COUNT];
    CSeatBoard m_seatBoard;
    CFont m_buttonFont;
    CCardBoard m_cardBoard;
    BOOL m_playLaidOut = FALSE;
    int m_playActive = 0;
    BOOL m_readyMarks[4] = {};
    BOOL m_dealAndCall = FALSE;
    BOOL m_hosted = FALSE;
    BOOL m_bottomWait = FALSE;
    BOOL m_entered = FALSE;

    DECLARE_MESSAGE_MAP()
};
