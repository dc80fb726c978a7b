/*
 * Computes the union of two board rectangles and tests whether they overlap; right and bottom lie
 * outside, so rectangles that only share an edge do not meet.
 */
#include "board_base.h"

BoardRect UnionBoardRects(const BoardRect& a, const BoardRect& b)
{
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

bool BoardRectsMeet(const BoardRect& a, const BoardRect& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
