// CScoreBoardCore: the score board's model and geometry. The captured point
// cards in 48 places (four suit rows of twelve), the two tabs (captured
// cards, score history) with their geometry, hit test and the tip timer's
// rule, and the score history: per-hand scores, totals, its columns and
// cells. The Windows shell (CTableView2) draws from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "seat_map.h"

class CRuleTable;

struct PointCardSlot {
    int Card;  // the card code shown, -1 while free
    int X;     // top-left corner in the pane
    int Y;
    int Present;
};

constexpr int SCORE_SLOT_ROWS = 4;
constexpr int SCORE_SLOT_COLUMNS = 12;
constexpr int SCORE_SLOT_COUNT = SCORE_SLOT_ROWS * SCORE_SLOT_COLUMNS;
// Point cards of a hand: 5s, 10s and kings of four suits in three decks.
constexpr int CAPTURED_CARDS_MAX = 36;
constexpr int SCORE_TAB_STRIP = 24;
constexpr int SCORE_TAB_INDENT = 12;
constexpr int SCORE_TAB_COUNT_MAX = 2;
constexpr int SCORE_TAB_POINTS = 0;
constexpr int SCORE_TAB_HISTORY = 1;
// The history holds hands 1..99 ([chair][hand], hand 0 unused).
constexpr int HISTORY_HANDS = 100;
constexpr int HISTORY_HAND_MAX = HISTORY_HANDS - 1;
constexpr int HISTORY_ROWS = 5;
constexpr int HISTORY_NAME_MIN_WIDTH = 75;
constexpr int HISTORY_TOTAL_WIDTH = 75;
constexpr int HISTORY_HAND_WIDTH = 60;
constexpr int HISTORY_INSERTED_WIDTH = 75;
constexpr int HISTORY_NAME_PIXELS_PER_BYTE = 7;
// Columns before the hands: names and totals.
constexpr int HISTORY_FIXED_COLUMNS = 2;
constexpr int HISTORY_COLUMNS_MAX = HISTORY_FIXED_COLUMNS + HISTORY_HAND_MAX;

// The tip timer that brings the first tab back.
constexpr int IDT_SCORE_TIP = 19;
constexpr int SCORE_TIP_MS = 7000;

// The place row of a card: 3 - suit (spades on top); -1 for a joker or a
// code outside 0..155.
int PointCardRow(int card);

// Where the corner total goes: the filled rectangle and the three texts.
struct PointsTotalPlan {
    int FillLeft, FillTop, FillRight, FillBottom;
    int FirstX, FirstY;    // "共"
    int SecondX, SecondY;  // "分"
    int NumberX, NumberY;
};
// From the client size and the measured sizes of "共分" (total font) and of
// the number (number font).
PointsTotalPlan PlanPointsTotal(int right, int bottom, int w1, int w2, int h2);

// A tab's outline: the four corners of its trapezoid.
struct TabOutline {
    int X[4];
    int Y[4];
};

// What a mouse move over the pane asks of the shell.
struct TabMouseResult {
    bool Changed;
    bool StartTipTimer;
};

class CScoreBoardCore {
public:
    CScoreBoardCore();
    virtual ~CScoreBoardCore() = default;

    // ---- places ----
    void LayoutCardSlots(int cx, int cy);
    int GetStepX() const { return m_stepX; }
    int GetStepY() const { return m_stepY; }
    // Every place free.
    void ClearPointCards();
    // A present place showing card, -1 when none.
    int FindCardSlot(int card) const;
    // The first free place of the card's row, with its corner; -1 (x and y
    // 0) when the row is full or the card has no row.
    int FindFreeCardSlot(int card, int& x, int& y) const;
    // The place taken, -1 when none was free (or the pane already shows
    // every point card a hand has).
    int AddPointCard(int card);
    // Each card of the list in order (count bounded to 36); no repaint.
    // Returns the number placed.
    int RestorePointCards(int count, const int32_t* cards);
    // Place 0..47 (nullptr outside).
    const PointCardSlot* GetSlot(int index) const;
    int CountPointCards() const;
    int GetPointsTotal(CRuleTable& rules) const;

    // ---- tabs ----
    // Appends a tab whose title is width pixels wide in the current-tab
    // font; the first one becomes current. FALSE past the second tab.
    bool AddTab(const std::string& title, int titleWidth);
    int GetTabCount() const { return m_tabCount; }
    int GetCurrentTab() const { return m_currentTab; }
    // Any index outside the tabs is refused.
    bool SetCurrentTab(int tab);
    const std::string& GetTabTitle(int tab) const;
    // x of the tab's left top corner and its width (0 outside).
    int TabX(int tab) const;
    int TabWidth(int tab) const;
    TabOutline GetTabOutline(int tab) const;
    // The tab under (x, y): -1 without tabs, the current one when no other
    // tab is hit.
    int HitTestTab(int x, int y) const;
    TabMouseResult OnMouseMove(int x, int y);
    // The tip timer fired: true when the first tab came back (repaint).
    bool OnTipTimer();

    // ---- history ----
    // A chair's score in a hand 1..99 (0 outside).
    int GetHandScore(int chair, int hand) const;
    void SetHandScore(int chair, int hand, int score);
    int GetTotal(int chair) const;
    void SetTotal(int chair, int total);
    // A hand's result: game 1..99 takes the four score changes, which are
    // added to the totals. FALSE (nothing changed) for any other game.
    bool RecordHandResult(int game, const int32_t* scoreChange);
    // The snapshot's history ([4][100]) and totals ([4]).
    void LoadHistory(const int32_t* history, const int32_t* totals);
    // The hands column n of a rebuild shows hands n - 1 .. 1: n < 1 takes
    // the current game number, plus one once that hand is over (also for
    // the first hand, so that its column stays). -1 past 99 (or below 0).
    static int HistoryTarget(int n, int gameNumber, bool gameRunning);
    // Hand columns made when the game is entered.
    static int InitialHandColumns(int gameNumber, bool gameRunning);
    // Column 0's width for the players' names (bytes).
    static int NameColumnWidth(const std::string* names, int count);
    // The columns the list has (kept by the shell as it adds them).
    void SetColumnCount(int columns) { m_columns = columns < 0 ? 0 : columns; }
    int GetColumnCount() const { return m_columns; }
    // Columns to add so that target n shows hands n - 1 .. 1; never more
    // than the hands need, never past 99 hands, none before the names' and
    // totals' columns exist (they are made when the game is entered).
    int ColumnsToAdd(int target) const;
    // A cell's text of a rebuild for target n: row 0 the header, rows 1..4
    // chairs 0..3; "" for cells beyond the hands.
    std::string HistoryCell(int row, int column, int target, const std::string* names) const;

private:
    PointCardSlot m_slots[SCORE_SLOT_COUNT];
    int m_stepX = 0;
    int m_stepY = 0;
    int m_tabCount = 0;
    int m_currentTab = -1;
    int m_tabWidths[SCORE_TAB_COUNT_MAX] = {};
    std::string m_tabTitles[SCORE_TAB_COUNT_MAX];
    int m_hands[CHAIR_COUNT][HISTORY_HANDS] = {};
    int m_totals[CHAIR_COUNT] = {};
    int m_columns = 0;
};
