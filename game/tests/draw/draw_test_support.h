// The table pane of the boards' Wine tests and benchmark: a child window of
// a pop-up that stands in for the table view (CTableHost with a plain
// background), owns a seat board and a card board and records what the
// boards ask of it.
#pragma once

#include "card_board.h"
#include "game_state_core.h"
#include "hall_records.h"
#include "seat_board.h"
#include "table_host.h"
#include "table_paint.h"

#include "skin/skin_engine.h"

#include "mfc/wnd.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

constexpr COLORREF kTableColour = RGB(20, 90, 40);

// The folder of the test program, ending in a backslash.
std::string TestProgramDir();

// The engine bound from the program's folder with skins\skin1 loaded (null
// when either fails); one per program.
CSkinEngineBinding* TestSkinEngine();

class CTestTablePane : public CWnd, public CTableHost {
public:
    CTestTablePane();
    ~CTestTablePane() override;

    // A pop-up parent at (0, 0) of the client size and the pane filling it;
    // the boards' pictures loaded (cards from hallDir, the program's folder
    // when empty).
    BOOL Open(int width, int height, BOOL small, const std::string& hallDir = std::string());
    void Close();
    HWND Parent() const { return m_parent.GetSafeHwnd(); }

    // The whole table as the view paints it, into dc.
    void PaintTable(CDC* dc);
    // Four named players at chairs 0..3.
    void SeatPlayers(const char* const names[4]);

    // ---- CTableHost ----
    CWnd* GetTableWnd() override { return this; }
    CSize GetTableSize() override { return CSize(m_width, m_height); }
    void DrawTableBackground(CDC* dc, const RECT& rect) override;
    BOOL IsSmallScreen() override { return small; }
    int GetMyChair() override { return myChair; }
    BOOL IsLookerOn() override { return lookerOn; }
    const GameUserInfo* GetPlayerRecord(int chair) override;
    CGameStateCore& GetGameState() override { return state; }
    void PlayGameSound(UINT soundId, DWORD mode) override { sounds.emplace_back(soundId, mode); }
    void ShowTableButton(UINT id, BOOL show) override { shown[id] = show; }
    void EnableTableButton(UINT id, BOOL enable) override { enabled[id] = enable; }
    BOOL IsTableButtonEnabled(UINT id) override { return enabled.count(id) ? enabled[id] : FALSE; }
    void ShowPlayButton(BOOL show) override { playButton = show; }
    void ShowBuryButton(BOOL show) override { buryButton = show; }
    void ShowCallButtons(BOOL show) override;
    void DisableCallButtons() override;
    void SendTableCommand(UINT id) override { commands.push_back(id); }
    void StartBankerClock() override { ++bankerClocks; }
    void StartTableClock() override { ++tableClocks; }
    void SetBottomWait(BOOL on) override { bottomWait = on; }
    BOOL IsBottomWait() override { return bottomWait; }
    void SetDealAndCall(BOOL on) override { dealAndCall = on; }
    void SendPass() override { ++passes; }
    BOOL SetTableTimer(UINT id, UINT periodMs) override;
    void KillTableTimer(UINT id) override;
    BOOL FindCardSlot(int card) override;
    BOOL FindFreeCardSlot(int card, POINT* place) override;
    void AddPointCard(int card) override { scoreCards.push_back(card); }
    CSeatBoard* GetSeatBoard() override { return &seats; }
    CPaintBuffer* GetPaintBuffer() override { return keepBuffer ? &m_buffer : nullptr; }

    // Timers that are armed now, with their periods.
    BOOL IsTimerArmed(UINT id) const { return timers.count(id) != 0; }

    CGameStateCore state;
    CSeatBoard seats;
    CCardBoard cards;
    int myChair = 0;
    BOOL lookerOn = FALSE;
    BOOL small = FALSE;
    BOOL bottomWait = FALSE;
    BOOL dealAndCall = FALSE;
    BOOL playButton = FALSE;
    BOOL buryButton = FALSE;
    BOOL callButtons = FALSE;
    // The kept paint buffer handed to the boards (else none).
    BOOL keepBuffer = TRUE;
    // Window timers armed for real (else only recorded).
    BOOL realTimers = FALSE;
    int bankerClocks = 0;
    int tableClocks = 0;
    int passes = 0;
    // Score board stand-in: free places while below scoreCapacity.
    int scoreCapacity = 0;
    std::vector<int> scoreCards;
    std::vector<std::pair<UINT, DWORD>> sounds;
    std::vector<UINT> commands;
    std::map<UINT, BOOL> shown;
    std::map<UINT, BOOL> enabled;
    std::map<UINT, UINT> timers;
    // Paints of the whole pane (WM_PAINT).
    int paints = 0;

    void OnPaint();
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    CWnd m_parent;
    CPaintBuffer m_buffer;
    int m_width = 0;
    int m_height = 0;
    GameUserInfo m_players[4] = {};
};
