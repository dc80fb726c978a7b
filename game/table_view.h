// CTableView: the card-table pane, the main frame's left column. A form on
// dialog 140 (its fifteen buttons, created hidden) over the framework's
// table view base; it is the boards' host (CTableHost), paints the whole
// table double-buffered, follows a hand through the game's notifications,
// starts the player's actions (ready, calls, bury, plays with the local
// check first, reviews, hosting) and runs the table's timers (seat clock,
// automatic and hosted play, call window, trick clear). Windows only.
#pragma once

#include "card_board.h"
#include "game_table_view.h"
#include "score_board.h"
#include "seat_board.h"
#include "table_host.h"
#include "table_paint.h"

#include "game_records.h"
#include "imaging/yat_image.h"
#include "mfc/controls.h"

struct GameResultInfo;
struct ChatRecord;

class CGameState;
class CKobuApp;

constexpr int TABLE_BUTTON_COUNT = 15;
constexpr COLORREF DEFAULT_TABLE_COLOUR = 0x4000;

class CTableView : public CGameTableView, public CTableHost, public CScoreBoardSource {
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
    // Hosted mode on and off (IDC_HOST_ON / IDC_HOST_OFF).
    void OnHostOn();
    void OnHostOff();
    // Enter on the table moves the focus into the frame's chat input.
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- the game's notifications (the game state already updated) ----
    void OnPlayerReady(int chair);
    void OnCallState();
    void OnTrumpDecided();
    void OnBottomCards();
    void OnCardsPlayed(const CardsPlayedInfo& info);
    void OnShowCards(const CardsPlayedInfo& info);
    void OnTrickWon(const TrickWonInfo& info);
    void OnGameResult(const GameResultInfo& result);
    void OnOfflineState(const OfflineStateInfo& info);
    void OnSeatCounters(const SeatCountersInfo& info);
    // The server restarted the clock of chair with seconds.
    void OnTurn(int chair, int seconds);
    void OnLookCards(const LookCardsInfo& info);
    void OnLookResult(int watcherId, int allow);
    // The call window (IDT_CALL_TRUMP) restarted or stopped.
    void RestartCallClock();
    void KillCallClock();
    void RedrawInfoPanel();

    // ---- actions ----
    // My selected cards played (never when the local check refuses them);
    // a corrected play sent again, bounded; a refused one re-synchronises.
    void PlaySelectedCards();
    BOOL CallTrump(int card);
    BOOL CanPlaySelection();
    void ClearSelection();
    void DoHostedAction();
    void OnCountdownExpired();
    // The table fetched again after a refused play; a failure restarts the
    // client. TRUE when the table came.
    BOOL ResyncTable();
    void ResetForNextGame(int nextBanker, int bankerLevel, const int* levels, int levelChange);
    // A table chat line above its sender's seat (not a looker-on's, not on
    // a small screen, not during the deal and the calls, never a face).
    void ShowChatBubble(const ChatRecord& record);
    CRect GetBubbleRect(int seat);
    void DrawBubble(CDC* dc, int seat);
    int GetBubbleChair(int seat) const { return seat >= 0 && seat < 4 ? m_bubbleChairs[seat] : -1; }
    const std::string& GetBubbleText(int seat) const { return m_bubbleTexts[seat >= 0 && seat < 4 ? seat : 0]; }
    int GetCorrectionCount() const { return m_corrections.Count(); }
    BOOL IsPlayActive() const { return m_playActive != 0; }
    BOOL IsResultShowing() { return m_cardBoard.GetResultShowing() != 0; }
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
    CPaintBuffer* GetPaintBuffer() override { return &m_paintBuffer; }
    BOOL FindCardSlot(int card) override;
    BOOL FindFreeCardSlot(int card, POINT* place) override;
    void AddPointCard(int card) override;

    // ---- the score board beside the view ----
    // The pane the view feeds (its source becomes this view); null to
    // forget it.
    void SetScoreBoard(CTableView2* board);
    // Null when none or its window is gone.
    CTableView2* GetScoreBoard();

    // ---- CScoreBoardSource ----
    BOOL DrawCardFace(CDC* dc, int card, int x, int y) override;
    void TileBackground(CDC* dc, const RECT& rect) override { CGameTableView::TileBackground(dc, rect); }
    COLORREF GetTableColour() override { return GetBackgroundColour(); }
    std::string GetPlayerName(int chair) override;
    int GetGameNumber() override;
    bool IsGameRunning() override;
    bool RestoresSnapshot() override;
    const TableSnapshotInfo* GetSnapshot() override;

    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnStart();
    void OnBuryBottom();
    void OnPlayCards();
    void OnCallSuit0() { CallSuit(0); }
    void OnCallSuit1() { CallSuit(1); }
    void OnCallSuit2() { CallSuit(2); }
    void OnCallSuit3() { CallSuit(3); }
    void OnViewBottom();
    void OnViewLastTrick();
    void OnViewPointCards();
    void OnLookRequest();
    void OnHostOnCommand() { OnHostOn(); }

protected:
    virtual CKobuApp* GetKobuApplication();
    CGameState* GetState();
    void CallSuit(int suit);
    // The hand at my seat: a card under the view point, -1 none.
    int HitTestOwnCard(CPoint point);
    void EnablePlayBySelection();
    void OnClockTick();
    void ArmTimer(UINT id, int seat = 0);
    void PlayOwnMove(int move);
    // The played seat's hand after its play, repainted.
    void TakePlayedFromHand(int seat, int cardsLeft, const int* cards);
    void EndTrickOnTable(int winnerSeat);
    void ShowOwnPlay(int n, const int* cards, int nextChair, int trickComplete);

    CButton m_buttons[TABLE_BUTTON_COUNT];
    CSeatBoard m_seatBoard;
    CPaintBuffer m_paintBuffer;
    CFont m_buttonFont;
    CCardBoard m_cardBoard;
    BOOL m_playLaidOut = FALSE;
    int m_playActive = 0;
    BOOL m_readyMarks[4] = {};
    BOOL m_dealAndCall = FALSE;
    BOOL m_hosted = FALSE;
    BOOL m_bottomWait = FALSE;
    BOOL m_entered = FALSE;
    BOOL m_bottomView = FALSE;
    BOOL m_pointReview = FALSE;
    BOOL m_lastTrickReview = FALSE;
    UINT m_resumeTimer = 0;
    UINT m_offlineTimer = 0;
    UINT m_callClock = 0;
    CPlayCorrections m_corrections;
    CYatImage m_bubbles[4];
    std::string m_bubbleTexts[4];
    int m_bubbleChairs[4] = {-1, -1, -1, -1};
    void RedrawBubbles();
    CTableView2* m_scoreBoard = nullptr;
    HWND m_scoreBoardWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};
