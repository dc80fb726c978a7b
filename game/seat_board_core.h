// CSeatBoardCore: the four seat panels (player, ready, banker, points,
// red-five counters, offline) and the seat clock, the decisions of a game
// start and of a table snapshot, and all the board's geometry. The Windows
// shell adds the pictures and fonts and draws from these.
#pragma once

#include <string>
#include <vector>

#include "board_base.h"
#include "seat_map.h"

class CGameStateCore;

// One seated player as the application's player records give it.
struct SeatPlayer {
    int UserId;
    int Chair;
    int RecordValue;  // the record's int at +68
    std::string Name;
};

// The red-five counters of a panel, in drawing order.
enum RedFiveKind { HEART_FIVES_TAKEN = 0, DIAMOND_FIVES_TAKEN = 1, HEART_FIVES_LOST = 2, DIAMOND_FIVES_LOST = 3 };
constexpr int RED_FIVE_KINDS = 4;
constexpr int RED_FIVE_MAX = 3;

struct SeatPanel {
    BoardPoint NamePos, PointsPos, LabelPos;
    int UserId;
    int Chair;
    int RecordValue;
    std::string Name;
    std::string DisplayText;
    BoardPoint IconPos[4];
    int IconSlots;  // slots computed by the last text layout
    int Ready;
    int Banker;
    int Points;
    int RedFives[RED_FIVE_KINDS];
    int Offline;
};

// The three text sizes a panel is laid out from (measured by the shell).
struct PanelTextSizes {
    int NameW, NameH;
    int PointsW, PointsH;
    int LabelW, LabelH;
};

// What a game start asks of the view.
struct SeatStartActions {
    bool StartViewClock;
};
// What a table snapshot asks of the view.
struct SeatLoadActions {
    bool ShowBottomWait;
    bool StartViewClock;
    bool BankerMarked;
};

// One picture of a panel: its resource and where it goes.
struct PanelIcon {
    int Resource;
    int X;
    int Y;
    bool operator==(const PanelIcon&) const = default;
};

constexpr int PANEL_THICKNESS = 27;
constexpr int ICON_RUN = 150;
constexpr int CLOCK_W = 30;
constexpr int CLOCK_H = 24;
constexpr int CLOCK_DIGIT_STEP = 14;
constexpr int BANKER_ICON_SIZE = 25;
constexpr int RED_FIVE_ICON_SIZE = 30;
// Mark pictures (width x height).
constexpr int HOSTED_MARK_W = 260, HOSTED_MARK_H = 45;
constexpr int READY_MARK_W = 86, READY_MARK_H = 39;
constexpr int OFFLINE_MARK_W = 37, OFFLINE_MARK_H = 39;
constexpr int BOTTOM_WAIT_W = 175, BOTTOM_WAIT_H = 30;
constexpr int CALL_PHASE_W = 146, CALL_PHASE_H = 37;

// Panel length: 229, 200 on a small screen.
int PanelLength(bool small);
BoardRect GetPanelRect(int seat, const TableGeometry& g);
// The red-five icons' run beside a panel (the banker's begins 30 further).
BoardRect GetIconArea(int seat, const TableGeometry& g, bool bankerSeat);
BoardRect GetClockRect(int seat, const TableGeometry& g, bool bottomPhase);
// Top-left of the banker icon beside the banker's panel.
BoardPoint GetBankerIconPos(int seat, const TableGeometry& g);
// Top-left corners of the marks; played is the seat's played-cards area.
BoardPoint GetHostedMarkPos(const BoardRect& played);
BoardPoint GetReadyMarkPos(int seat, const BoardRect& played);
BoardPoint GetOfflineMarkPos(int seat, const TableGeometry& g);
BoardPoint GetBottomWaitPos(const BoardRect& ownPlayed);
BoardPoint GetCallPhasePicturePos(const BoardRect& client, bool small, int screenHeight);
// The clock's two digit glyphs ("%02d" of the seconds, kept within 0..99).
void CountdownGlyphs(int seconds, int glyphs[2]);
// The 30 x 30 picture of a counter value 1..3, 0 for none.
int RedFiveIconResource(int kind, int count);

class CSeatBoardCore : public CBoardBase {
public:
    CSeatBoardCore();

    // The application's own chair (a looker-on's watched chair).
    void SetOwnChair(int chair) { m_ownChair = chair; }
    int GetOwnChair() const { return m_ownChair; }

    // ---- panels ----
    void LoadSeatPlayers(const SeatPlayer* players, int count);
    void ClearPanels();
    void SetAllReady(int value);
    void SetPoints(int chair, int value);
    void SetBankerFlag(int chair, int value);
    void SetHeartFivesTaken(int chair, int value) { SetRedFives(chair, HEART_FIVES_TAKEN, value); }
    void SetDiamondFivesTaken(int chair, int value) { SetRedFives(chair, DIAMOND_FIVES_TAKEN, value); }
    void SetHeartFivesLost(int chair, int value) { SetRedFives(chair, HEART_FIVES_LOST, value); }
    void SetDiamondFivesLost(int chair, int value) { SetRedFives(chair, DIAMOND_FIVES_LOST, value); }
    void SetOffline(int chair, int value);
    int GetOffline(int chair) const;
    // Sets the chair's ready flag: its seat (for the repaint), -1 for a
    // chair outside the table.
    int MarkReady(int chair);
    void MarkBanker(int bankerChair);
    // The panel of a seat 0..3 (nullptr outside).
    const SeatPanel* GetPanel(int seat) const;
    std::string GetSeatName(int seat) const;
    // The banker-side background: this seat or its partner is the banker.
    bool UsesBankerBackground(int seat) const;

    // ---- the clock ----
    void StartClock(int seat, int moveSeconds);
    void ClearClock();
    void TickClock() { --m_secondsLeft; }
    int GetClockSeat() const { return m_clockSeat; }
    void SetClockSeat(int seat) { m_clockSeat = IsValidSeat(seat) ? seat : -1; }
    int GetSecondsLeft() const { return m_secondsLeft; }
    void SetSecondsLeft(int seconds) { m_secondsLeft = seconds; }
    int IsClockShown() const { return m_clockShown; }
    void SetClockShown(int shown) { m_clockShown = shown; }
    int GetWarningSounds() const { return m_warningSounds; }
    void SetWarningSounds(int on) { m_warningSounds = on; }
    int IsClockRunning() const { return m_clockRunning; }
    void SetClockRunning(int on) { m_clockRunning = on; }
    int GetTrickComplete() const { return m_trickComplete; }
    void SetTrickComplete(int value) { m_trickComplete = value; }

    // ---- game level ----
    SeatStartActions ResetForGameStart(const CGameStateCore& state);
    SeatLoadActions LoadFromGameState(const CGameStateCore& state);

    // ---- panel layout ----
    // The text origins and icon slots of a seat's panel from its measured
    // texts; kept in the panel record.
    void LayoutPanelText(int seat, const TableGeometry& g, const PanelTextSizes& sizes);
    // The icon area of a seat with its banker flag.
    BoardRect IconAreaOf(int seat, const TableGeometry& g) const;
    // The red-five icons of a seat, in drawing order, in its slots.
    std::vector<PanelIcon> PlanRedFiveIcons(int seat) const;

private:
    void SetRedFives(int chair, int kind, int value);
    SeatPanel* PanelOfChair(int chair);

    int m_ownChair = 0;
    SeatPanel m_panels[SEAT_COUNT];
    int m_secondsLeft = 0;
    int m_clockSeat = -1;
    int m_clockShown = 0;
    int m_warningSounds = 0;
    int m_trickComplete = 0;
    int m_clockRunning = 0;
};
