// The splitter's and the frame's layout arithmetic.
#include "mfc/framelayout.h"

#include <algorithm>
#include <climits>

namespace {

// Where entry index starts: origin, then each entry before it and its gap.
int StartOf(const std::vector<SplitterRowCol>& info, int index, int origin, int gap)
{
    // With origin 2, sizes 100 and 50 and gap 7, entry 2 starts at 2 + 107 + 57 = 166. A hidden
    // entry still adds its gap.
    int pos = origin;
    for (int i = 0; i < index; ++i) {
        pos += info[static_cast<size_t>(i)].cur + gap;
    }
    return pos;
}

// Where the pair (index, index + 1) ends: the last entry reaches the end of
// the inside, whatever size the last layout gave it.
int PairEnd(const std::vector<SplitterRowCol>& info, int index, int origin, int end, int gap)
{
    int next = index + 1;
    if (next == static_cast<int>(info.size()) - 1) {
        return end;
    }
    return StartOf(info, next, origin, gap) + info[static_cast<size_t>(next)].cur;
}

}  // namespace

bool CSplitterLayout::SetGrid(int rows, int cols)
{
    // A refused size leaves the old grid as it was. An accepted one resets every entry, so ideal
    // and minimum sizes must be set afterwards.
    if (rows < 1 || cols < 1 || rows > kMaxRowCol || cols > kMaxRowCol) {
        return false;
    }
    m_rows.assign(static_cast<size_t>(rows), SplitterRowCol{});
    m_cols.assign(static_cast<size_t>(cols), SplitterRowCol{});
    return true;
}

void CSplitterLayout::LayoutRowCol(SplitterRowCol* info, int count, int extent, int gap)
{
    if (count <= 0) {
        return;
    }
    for (int i = 0; i < count - 1; ++i) {
        // An ideal size below the minimum means hidden, not enlarged to the minimum.
        info[i].cur = info[i].ideal < info[i].min ? 0 : info[i].ideal;
    }
    info[count - 1].cur = INT_MAX;  // the last takes what is left
    int left = std::max(extent, 0);
    // With extent 200, gap 10, ideals of 80 and minimums of 20, three entries get 80, 80 and 20,
    // which with two gaps fill the 200.
    for (int i = 0; i < count; ++i) {
        SplitterRowCol& c = info[i];
        if (left <= 0) {
            c.cur = 0;  // no room at all
        } else if (left < c.min && i != 0) {
            // Too little for this one: hide it and give the room to the one
            // before.
            c.cur = 0;
            // With extent 195 in that example only 15 remain for the last entry: it is hidden and
            // the second grows to 80 + 15 + 2 = 97. The first entry has no neighbour to give to,
            // so it keeps even too little room.
            info[i - 1].cur += left + 2;
            left = 0;
        } else if (c.cur == 0 && i != 0) {
            // Hidden by its ideal size.
        } else if (c.cur > left) {
            c.cur = left;  // does not fit: the room left
            left = 0;
        } else {
            left -= c.cur;
        }
        if (i != count - 1) {
            // The gap before the next one.
            if (left > gap) {
                // Charged for a hidden entry as well, to match StartOf.
                left -= gap;
            } else {
                // No full gap fits, so the entry takes the rest and gives back all but 2 of a gap:
                // size 80 with 6 left and gap 10 becomes 86 - 8 = 78.
                c.cur += left;
                if (c.cur > gap - 2) {
                    c.cur -= gap - 2;
                }
                left = 0;
            }
        }
    }
}

void CSplitterLayout::Layout(int width, int height, const SplitterMetrics& metrics)
{
    // Kept for the queries and bar moves below, which work from the last layout; call Layout
    // before them.
    m_metrics = metrics;
    m_inside = {metrics.borderX, metrics.borderY, width - metrics.borderX, height - metrics.borderY};
    LayoutRowCol(m_cols.data(), Cols(), m_inside.Width(), metrics.gapX);
    LayoutRowCol(m_rows.data(), Rows(), m_inside.Height(), metrics.gapY);
}

int CSplitterLayout::ColumnStart(int col) const
{
    return StartOf(m_cols, col, m_inside.left, m_metrics.gapX);
}

int CSplitterLayout::RowStart(int row) const
{
    return StartOf(m_rows, row, m_inside.top, m_metrics.gapY);
}

LayoutRect CSplitterLayout::Pane(int row, int col) const
{
    int x = ColumnStart(col);
    int y = RowStart(row);
    // A hidden row or column gives an empty rectangle, not an invalid one.
    return {x, y, x + Column(col).cur, y + Row(row).cur};
}

LayoutRect CSplitterLayout::ColumnBar(int col) const
{
    int x = ColumnStart(col) + Column(col).cur;
    // The bar covers the gap and shareX more on each side: a column ending at 100 with gap 7 and
    // share 1 has its bar from 99 to 108.
    return {x - m_metrics.shareX, m_inside.top, x + m_metrics.gapX + m_metrics.shareX, m_inside.bottom};
}

LayoutRect CSplitterLayout::RowBar(int row) const
{
    int y = RowStart(row) + Row(row).cur;
    return {m_inside.left, y - m_metrics.shareY, m_inside.right, y + m_metrics.gapY + m_metrics.shareY};
}

CSplitterLayout::Hit CSplitterLayout::HitTest(int x, int y) const
{
    Hit hit;
    // The last column has no bar. Columns and rows are tested apart, so a point where two bars
    // cross reports both; among overlapping bars of one direction the first wins.
    for (int c = 0; c + 1 < Cols(); ++c) {
        if (ColumnBar(c).Contains(x, y)) {
            hit.colBar = c;
            break;
        }
    }
    for (int r = 0; r + 1 < Rows(); ++r) {
        if (RowBar(r).Contains(x, y)) {
            hit.rowBar = r;
            break;
        }
    }
    return hit;
}

int CSplitterLayout::Clamp(const std::vector<SplitterRowCol>& info, int index, int edge, int origin, int end, int gap)
{
    const SplitterRowCol& first = info[static_cast<size_t>(index)];
    const SplitterRowCol& second = info[static_cast<size_t>(index) + 1];
    int start = StartOf(info, index, origin, gap);
    int stop = PairEnd(info, index, origin, end, gap);
    // The edge is where the gap begins. For a pair from 0 to 200 with gap 10 and minimums of 20 it
    // may lie from 20 to 170.
    int lo = start + std::max(first.min, 0);
    int hi = stop - gap - std::max(second.min, 0);
    if (hi < lo) {
        return start + first.cur;  // no room for both: the bar stays
    }
    return std::clamp(edge, lo, hi);
}

void CSplitterLayout::Move(std::vector<SplitterRowCol>& info, int index, int edge, int origin, int end, int gap)
{
    int start = StartOf(info, index, origin, gap);
    int stop = PairEnd(info, index, origin, end, gap);
    // Only ideal sizes change; the panes move at the next Layout. Minimums are not checked here,
    // so an unclamped edge can hide an entry.
    info[static_cast<size_t>(index)].ideal = std::max(edge - start, 0);
    // The pair keeps its total: from 0 to 210 with gap 10, an edge at 60 gives 60 and 140, and
    // later entries stay put. The last entry needs no ideal size, as it takes what is left.
    if (index + 1 < static_cast<int>(info.size()) - 1) {
        info[static_cast<size_t>(index) + 1].ideal = std::max(stop - (edge + gap), 0);
    }
}

int CSplitterLayout::ClampColumnBar(int col, int left) const
{
    // An index without a bar, such as the last column, gives the position back unchanged.
    if (col < 0 || col + 1 >= Cols()) {
        return left;
    }
    return Clamp(m_cols, col, left, m_inside.left, m_inside.right, m_metrics.gapX);
}

int CSplitterLayout::ClampRowBar(int row, int top) const
{
    if (row < 0 || row + 1 >= Rows()) {
        return top;
    }
    return Clamp(m_rows, row, top, m_inside.top, m_inside.bottom, m_metrics.gapY);
}

void CSplitterLayout::MoveColumnBar(int col, int left)
{
    if (col >= 0 && col + 1 < Cols()) {
        Move(m_cols, col, left, m_inside.left, m_inside.right, m_metrics.gapX);
    }
}

void CSplitterLayout::MoveRowBar(int row, int top)
{
    if (row >= 0 && row + 1 < Rows()) {
        Move(m_rows, row, top, m_inside.top, m_inside.bottom, m_metrics.gapY);
    }
}

// Each bar takes a strip off what the earlier ones left, so order matters: in 640 by 480, a top
// bar of 30 spans the full width and a left bar of 100 then starts at y = 30. The out array must
// hold count entries.
LayoutRect CFrameLayout::Dock(const LayoutRect& client, const Bar* bars, int count, LayoutRect* out)
{
    LayoutRect rest = client;
    // An inverted client becomes empty, so the widths and heights below are never negative.
    rest.right = std::max(rest.right, rest.left);
    rest.bottom = std::max(rest.bottom, rest.top);
    for (int i = 0; i < count; ++i) {
        int size = std::max(bars[i].size, 0);
        LayoutRect r = rest;
        switch (bars[i].side) {
        case top:
            // A bar thicker than the room left is cut to it, and later bars on that axis get zero
            // thickness.
            r.bottom = rest.top + std::min(size, rest.Height());
            rest.top = r.bottom;
            break;
        case bottom:
            r.top = rest.bottom - std::min(size, rest.Height());
            rest.bottom = r.top;
            break;
        case left:
            r.right = rest.left + std::min(size, rest.Width());
            rest.left = r.right;
            break;
        case right:
            r.left = rest.right - std::min(size, rest.Width());
            rest.right = r.left;
            break;
        }
        out[i] = r;
    }
    return rest;
}
