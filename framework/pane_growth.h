// CPaneGrowth: the one-pixel growth of a form pane. A pane placed by its
// parent moves one pixel left and up and grows two pixels wider and higher,
// so that its border lies outside the parent's visible area. The growth is
// applied once: a placement that repeats the rectangle the pane already has
// (a parent passing back what it read from the pane) is kept as it is.
// Portable.
#pragma once

#include "yat_types.h"

// The window-position flags the growth looks at (SWP_NOSIZE, SWP_NOMOVE).
constexpr UINT PANE_SWP_NOSIZE = 0x0001;
constexpr UINT PANE_SWP_NOMOVE = 0x0002;

class CPaneGrowth {
public:
    // Adjusts a placement about to be applied; the parts the flags leave
    // alone are not touched. TRUE when it grew the placement.
    BOOL Apply(UINT flags, int& x, int& y, int& cx, int& cy);

private:
    BOOL m_havePosition = FALSE;
    BOOL m_haveSize = FALSE;
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;
};
