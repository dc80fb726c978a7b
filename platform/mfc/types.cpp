// The rectangle rules of CRect that take more than one line.
#include "mfc/types.h"

#include <algorithm>
#include <utility>

// Works on each axis alone; equal edges are not swapped, so a rectangle without width stays empty.
void CRect::NormalizeRect()
{
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
}

BOOL CRect::IntersectRect(const RECT& a, const RECT& b)
{
    // Copies first: a or b may be this rectangle.
    const CRect ra(a);
    const CRect rb(b);
    // Touching edges meet nothing: with right 10 against left 10, 10 >= 10 clears the result and
    // returns FALSE.
    if (ra.IsRectEmpty() || rb.IsRectEmpty() || ra.left >= rb.right || rb.left >= ra.right || ra.top >= rb.bottom ||
        rb.top >= ra.bottom) {
        SetRectEmpty();
        return FALSE;
    }
    SetRect(std::max(ra.left, rb.left), std::max(ra.top, rb.top), std::min(ra.right, rb.right),
            std::min(ra.bottom, rb.bottom));
    return TRUE;
}

BOOL CRect::UnionRect(const RECT& a, const RECT& b)
{
    const CRect ra(a);
    const CRect rb(b);
    if (ra.IsRectEmpty()) {
        if (rb.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = rb;
        return TRUE;
    }
    // An empty operand must not reach the minimum and maximum below: {0, 0, 10, 10} with {50, 50,
    // 40, 60} would give {0, 0, 40, 60}.
    if (rb.IsRectEmpty()) {
        *this = ra;
        return TRUE;
    }
    SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
            std::max(ra.bottom, rb.bottom));
    return TRUE;
}
