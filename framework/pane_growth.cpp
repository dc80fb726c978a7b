/*
 * Grows a pane's placement by one pixel on each side and remembers the grown rectangle to
 * recognise it when it comes back.
 */
#include "pane_growth.h"

BOOL CPaneGrowth::Apply(UINT flags, int& x, int& y, int& cx, int& cy)
{
    bool moves = (flags & PANE_SWP_NOMOVE) == 0;
    bool sizes = (flags & PANE_SWP_NOSIZE) == 0;
    if (!moves && !sizes) {
        return FALSE;
    }
    bool samePosition = !moves || (m_havePosition && x == m_x && y == m_y);
    bool sameSize = !sizes || (m_haveSize && cx == m_cx && cy == m_cy);
    // Placing (0, 0, 100, 50) stores (-1, -1, 102, 52); those four values coming back match and
    // stay unchanged.
    if (samePosition && sameSize) {
        return FALSE;  // already grown
    }
    if (moves) {
        x -= 1;
        y -= 1;
        m_x = x;
        m_y = y;
        m_havePosition = TRUE;
    }
    if (sizes) {
        cx += 2;
        cy += 2;
        m_cx = cx;
        m_cy = cy;
        m_haveSize = TRUE;
    }
    return TRUE;
}
