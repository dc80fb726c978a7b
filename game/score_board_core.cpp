/*
 * Holds the captured cards, the tabs and the score history as plain data and computes where and
 * what the window should show, without calling any window functions. Cards go into one row per
 * suit, and LayoutCardSlots moves the places without disturbing their contents. Tabs are appended
 * in order, and the mouse and timer methods tell the caller when to repaint. For the history,
 * HistoryTarget picks a target, ColumnsToAdd compares it with the stored column count, and
 * HistoryCell turns it into texts. Out-of-range arguments are mostly answered with a neutral value
 * instead of an error.
 */
#include "score_board_core.h"

#include <cstdio>

#include "rule_table.h"

namespace {

constexpr int kCardW = 71;
constexpr int kJokerFirst = 156;

bool IsPlacedCard(int card)
{
    return card >= 0 && card < kJokerFirst;
}

// Whether the pixel (x, y) lies inside the polygon (its centre, even-odd).
bool PixelInPolygon(const int* px, const int* py, int n, int x, int y)
{
    // Half-pixel centres never share a y with the whole-number corners. A scan line therefore
    // never passes through a corner, and horizontal edges are skipped before the division below
    // could meet a zero height.
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((py[i] > cy) != (py[j] > cy)) {
            // The x at which this edge crosses the pixel's row. For the edge from (0, 24) to (12,
            // 0) and y = 11, it is 12 * (24 - 11.5) / 24 = 6.25, so pixel 6 lies right of the edge
            // and pixel 5 left.
            const double xc = px[i] + (cy - py[i]) * (px[j] - px[i]) / static_cast<double>(py[j] - py[i]);
            if (cx < xc) {
                inside = !inside;
            }
        }
    }
    return inside;
}

}  // namespace

// A suit spans 39 consecutive codes and the order is reversed: codes 0..38 give row 3, codes
// 117..155 row 0.
int PointCardRow(int card)
{
    if (!IsPlacedCard(card)) {
        return -1;
    }
    return 3 - card / 39;
}

// Right-aligns label half, number, label half with a margin of 2 pixels. With right 400, w1 32 and
// w2 20, x is 346: the first character starts at 346, the number at 362, the second character at
// 382 and ends at 398. Halving w1 relies on two equally wide characters.
PointsTotalPlan PlanPointsTotal(int right, int bottom, int w1, int w2, int h2)
{
    PointsTotalPlan plan = {};
    const int x = right - (w1 + w2) - 2;
    plan.FillLeft = x - 2;
    plan.FillTop = bottom - h2;
    plan.FillRight = right;
    plan.FillBottom = bottom;
    plan.FirstX = x;
    plan.FirstY = bottom - h2 + 2;
    plan.SecondX = x + w1 / 2 + w2;
    plan.SecondY = bottom - h2 + 3;
    plan.NumberX = x + w1 / 2;
    plan.NumberY = bottom - h2;
    return plan;
}

CScoreBoardCore::CScoreBoardCore()
{
    for (PointCardSlot& s : m_slots) {
        s = {-1, 0, 0, 0};
    }
}

// Twelve columns have eleven gaps, and the division's remainder is shared by both sides. A width
// of 410 gives a step of 30 and a first x of (410 - 330 - 71) / 2 = 4. A height of 422 gives rows
// at 24, 124, 224 and 324, starting right below the tab strip. Cards already placed stay in their
// places.
void CScoreBoardCore::LayoutCardSlots(int cx, int cy)
{
    m_stepX = (cx - 73) / 11;
    m_stepY = (cy - 22) / 4;
    const int firstX = (cx - 11 * m_stepX - kCardW) / 2;
    for (int r = 0; r < SCORE_SLOT_ROWS; ++r) {
        for (int c = 0; c < SCORE_SLOT_COLUMNS; ++c) {
            PointCardSlot& s = m_slots[r * SCORE_SLOT_COLUMNS + c];
            s.X = firstX + c * m_stepX;
            s.Y = 24 + r * m_stepY;
        }
    }
}

void CScoreBoardCore::ClearPointCards()
{
    // The corners are left alone, so no new layout is needed after clearing.
    for (PointCardSlot& s : m_slots) {
        s.Present = 0;
        s.Card = -1;
    }
}

int CScoreBoardCore::FindCardSlot(int card) const
{
    if (!IsPlacedCard(card)) {
        return -1;
    }
    for (int i = 0; i < SCORE_SLOT_COUNT; ++i) {
        if (m_slots[i].Present && m_slots[i].Card == card) {
            return i;
        }
    }
    return -1;
}

int CScoreBoardCore::FindFreeCardSlot(int card, int& x, int& y) const
{
    x = 0;
    y = 0;
    const int row = PointCardRow(card);
    if (row < 0) {
        return -1;
    }
    // Places are freed only all together, so a row fills from the left without holes.
    for (int c = 0; c < SCORE_SLOT_COLUMNS; ++c) {
        const int i = row * SCORE_SLOT_COLUMNS + c;
        if (!m_slots[i].Present) {
            x = m_slots[i].X;
            y = m_slots[i].Y;
            return i;
        }
    }
    return -1;
}

// Accepts any code from 0 to 155 without asking whether it scores, and does not look for
// duplicates: a code added twice takes two places. FindCardSlot tells beforehand whether a card is
// shown.
int CScoreBoardCore::AddPointCard(int card)
{
    if (CountPointCards() >= CAPTURED_CARDS_MAX) {
        return -1;
    }
    int x = 0;
    int y = 0;
    const int i = FindFreeCardSlot(card, x, y);
    if (i >= 0) {
        m_slots[i].Card = card;
        m_slots[i].Present = 1;
    }
    return i;
}

// The cards join those already placed, so call ClearPointCards first for a fresh pane. The list
// must hold at least the smaller of count and 36 entries. A refused card is skipped and the rest
// still go in.
int CScoreBoardCore::RestorePointCards(int count, const int32_t* cards)
{
    if (count <= 0 || cards == nullptr) {
        return 0;
    }
    const int n = count > CAPTURED_CARDS_MAX ? CAPTURED_CARDS_MAX : count;
    int placed = 0;
    for (int k = 0; k < n; ++k) {
        if (AddPointCard(cards[k]) >= 0) {
            ++placed;
        }
    }
    return placed;
}

// Points into the core's own array, so later changes to the place show through the pointer.
const PointCardSlot* CScoreBoardCore::GetSlot(int index) const
{
    return index >= 0 && index < SCORE_SLOT_COUNT ? &m_slots[index] : nullptr;
}

int CScoreBoardCore::CountPointCards() const
{
    int n = 0;
    for (const PointCardSlot& s : m_slots) {
        n += s.Present ? 1 : 0;
    }
    return n;
}

int CScoreBoardCore::GetPointsTotal(CRuleTable& rules) const
{
    int total = 0;
    for (const PointCardSlot& s : m_slots) {
        if (s.Present) {
            total += rules.GetCardPoints(s.Card);
        }
    }
    return total;
}

bool CScoreBoardCore::AddTab(const std::string& title, int titleWidth)
{
    if (m_tabCount >= SCORE_TAB_COUNT_MAX) {
        return false;
    }
    // The extra 10 pixels leave 5 on each side of the centred title.
    m_tabWidths[m_tabCount] = titleWidth + 10;
    m_tabTitles[m_tabCount] = title;
    // Until the first tab exists the current index is -1, which HitTestTab relies on as its answer
    // for no tab.
    if (++m_tabCount == 1) {
        m_currentTab = 0;
    }
    return true;
}

bool CScoreBoardCore::SetCurrentTab(int tab)
{
    if (tab < 0 || tab >= m_tabCount) {
        return false;
    }
    m_currentTab = tab;
    return true;
}

const std::string& CScoreBoardCore::GetTabTitle(int tab) const
{
    // Static because a reference is returned; a local string would be gone by the time the caller
    // reads it.
    static const std::string kNone;
    return tab >= 0 && tab < m_tabCount ? m_tabTitles[tab] : kNone;
}

int CScoreBoardCore::TabX(int tab) const
{
    if (tab < 0 || tab >= m_tabCount) {
        return 0;
    }
    int x = SCORE_TAB_INDENT;
    for (int i = 0; i < tab; ++i) {
        x += m_tabWidths[i] + SCORE_TAB_INDENT;
    }
    return x;
}

int CScoreBoardCore::TabWidth(int tab) const
{
    return tab >= 0 && tab < m_tabCount ? m_tabWidths[tab] : 0;
}

// Each foot reaches one indent beyond the title box. With widths of 58, tab 0 spans 0..82 at the
// foot and tab 1 spans 70..152, so they overlap by 12 pixels.
TabOutline CScoreBoardCore::GetTabOutline(int tab) const
{
    const int x = TabX(tab);
    const int w = TabWidth(tab);
    return TabOutline{{x - SCORE_TAB_INDENT, x, x + w, x + w + SCORE_TAB_INDENT},
                      {SCORE_TAB_STRIP, 0, 0, SCORE_TAB_STRIP}};
}

int CScoreBoardCore::HitTestTab(int x, int y) const
{
    if (m_tabCount == 0) {
        return -1;
    }
    for (int i = 0; i < m_tabCount; ++i) {
        if (i == m_currentTab) {
            continue;
        }
        const int l = TabX(i);
        const int w = TabWidth(i);
        // The drawn trapezoid with its lower right corner cut off. From (l + w + 6, 12) down to (l
        // + w, 24) the edge follows the next tab's left slant, so neighbouring hit areas meet
        // without overlapping and the test order does not matter.
        const int px[5] = {l - 12, l, l + w, l + w + 6, l + w};
        const int py[5] = {24, 0, 0, 12, 24};
        if (PixelInPolygon(px, py, 5, x, y)) {
            return i;
        }
    }
    return m_currentTab;
}

// Away from the other tabs HitTestTab answers the current one, so ordinary movement reports no
// change. The timer is asked for on the switch to the history, not on later moves over it.
TabMouseResult CScoreBoardCore::OnMouseMove(int x, int y)
{
    TabMouseResult result = {false, false};
    const int hit = HitTestTab(x, y);
    if (hit >= 0 && hit != m_currentTab) {
        m_currentTab = hit;
        result.Changed = true;
        result.StartTipTimer = hit == SCORE_TAB_HISTORY;
    }
    return result;
}

bool CScoreBoardCore::OnTipTimer()
{
    // The mouse may have returned to the first tab before the timer fired; then nothing needs
    // repainting.
    if (m_currentTab != SCORE_TAB_POINTS && m_tabCount > 0) {
        m_currentTab = SCORE_TAB_POINTS;
        return true;
    }
    return false;
}

int CScoreBoardCore::GetHandScore(int chair, int hand) const
{
    if (!IsValidChair(chair) || hand < 1 || hand > HISTORY_HAND_MAX) {
        return 0;
    }
    return m_hands[chair][hand];
}

// Leaves the totals as they are, unlike RecordHandResult.
void CScoreBoardCore::SetHandScore(int chair, int hand, int score)
{
    if (IsValidChair(chair) && hand >= 1 && hand <= HISTORY_HAND_MAX) {
        m_hands[chair][hand] = score;
    }
}

int CScoreBoardCore::GetTotal(int chair) const
{
    return IsValidChair(chair) ? m_totals[chair] : 0;
}

void CScoreBoardCore::SetTotal(int chair, int total)
{
    if (IsValidChair(chair)) {
        m_totals[chair] = total;
    }
}

// Call it once per finished hand: a repeat overwrites the hand's score but adds to the totals
// again. scoreChange needs one entry per chair.
bool CScoreBoardCore::RecordHandResult(int game, const int32_t* scoreChange)
{
    if (game < 1 || game > HISTORY_HAND_MAX || scoreChange == nullptr) {
        return false;
    }
    for (int c = 0; c < CHAIR_COUNT; ++c) {
        m_hands[c][game] = scoreChange[c];
        m_totals[c] += scoreChange[c];
    }
    return true;
}

// Replaces the whole history; a null array counts as zeros. The source is flat, chair by chair:
// chair 2, hand 7 is at 2 * 100 + 7 = 207.
void CScoreBoardCore::LoadHistory(const int32_t* history, const int32_t* totals)
{
    for (int c = 0; c < CHAIR_COUNT; ++c) {
        for (int h = 0; h < HISTORY_HANDS; ++h) {
            m_hands[c][h] = history != nullptr ? history[c * HISTORY_HANDS + h] : 0;
        }
        m_totals[c] = totals != nullptr ? totals[c] : 0;
    }
}

// For n = 0 and game 5 the result is 5 while the hand runs (hands 4 to 1) and 6 once it is over
// (hands 5 to 1). Game 0 gives 0, a list without hands. An n of 1 or more is taken as it is,
// whatever the game's state.
int CScoreBoardCore::HistoryTarget(int n, int gameNumber, bool gameRunning)
{
    if (n < 1) {
        n = gameNumber;
        if (n >= 1 && !gameRunning) {
            ++n;
        }
    }
    if (n > HISTORY_HAND_MAX || n < 0) {
        return -1;
    }
    return n;
}

// Assumes at least game 5, so a new table starts with four hand columns. Game 8 gives 7 while
// running and 8 when over.
int CScoreBoardCore::InitialHandColumns(int gameNumber, bool gameRunning)
{
    int n = gameNumber < 0 ? 0 : (gameNumber > HISTORY_HAND_MAX ? HISTORY_HAND_MAX : gameNumber);
    int columns = (n > 5 ? n : 5) - 1;
    if (n >= 1 && !gameRunning) {
        ++columns;
    }
    return columns > HISTORY_HAND_MAX ? HISTORY_HAND_MAX : columns;
}

// Bytes stand in for the text width, so a two-byte character counts double. Ten bytes make 70 and
// are raised to 75; eleven make 77. The cap at 256 bytes limits the width to 1792.
int CScoreBoardCore::NameColumnWidth(const std::string* names, int count)
{
    size_t longest = 0;
    for (int i = 0; names != nullptr && i < count; ++i) {
        longest = names[i].size() > longest ? names[i].size() : longest;
    }
    const int width = static_cast<int>(longest > 256 ? 256 : longest) * HISTORY_NAME_PIXELS_PER_BYTE;
    return width > HISTORY_NAME_MIN_WIDTH ? width : HISTORY_NAME_MIN_WIDTH;
}

int CScoreBoardCore::ColumnsToAdd(int target) const
{
    if (target < 0 || target > HISTORY_HAND_MAX || m_columns < HISTORY_FIXED_COLUMNS) {
        return 0;
    }
    // Target n shows hands n - 1 .. 1 in columns 2 .. n.
    const int needed = HISTORY_FIXED_COLUMNS + (target > 1 ? target - 1 : 0);
    const int capped = needed > HISTORY_COLUMNS_MAX ? HISTORY_COLUMNS_MAX : needed;
    return capped > m_columns ? capped - m_columns : 0;
}

std::string CScoreBoardCore::HistoryCell(int row, int column, int target, const std::string* names) const
{
    char text[64] = {};
    if (row < 0 || row >= HISTORY_ROWS || column < 0) {
        return "";
    }
    // This is -1 for the header row, so row 0 has to be handled before chair is used as an index.
    const int chair = row - 1;
    if (column == 0) {
        if (row == 0) {
            return "  用户名";
        }
        return names != nullptr ? names[chair] : "";
    }
    if (column == 1) {
        if (row == 0) {
            return "累计积分";
        }
        std::snprintf(text, sizeof text, "%d", m_totals[chair]);
        return text;
    }
    // Newest hand first: with target 6, column 2 shows hand 5 and column 6 hand 1. Column 7 would
    // be hand 0 and stays empty.
    const int hand = target - (column - 1);
    if (target < 2 || hand < 1 || hand > HISTORY_HAND_MAX) {
        return "";
    }
    if (row == 0) {
        std::snprintf(text, sizeof text, "第%d局", hand);
    } else {
        std::snprintf(text, sizeof text, "%d", m_hands[chair][hand]);
    }
    return text;
}
