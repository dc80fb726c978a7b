// The arithmetic of the frame window's and the static splitter's layout,
// with no window calls: the sizes of a splitter's rows and columns from their
// ideal and minimum sizes, the rectangles of its panes and bars, which bar a
// point is on and how far a bar may be dragged; the docking of bars along a
// frame's sides. The window classes (mfc/frame.h, mfc/splitter.h) only apply
// the results. Portable.
#pragma once

#include <cstddef>
#include <vector>

// A rectangle in client coordinates: left <= x < right, top <= y < bottom.
struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const LayoutRect&) const = default;
};

// One row or column of a splitter: the size it asks for, the size below which
// it is hidden rather than shown, and the size the last layout gave it.
struct SplitterRowCol {
    int ideal = 0;
    int min = 0;
    int cur = 0;
};

// The sizes a splitter lays out with (pixels).
struct SplitterMetrics {
    int barWidth = 7;  // a column bar's tracker width
    int barHeight = 7;
    int gapX = 7;  // space between two columns
    int gapY = 7;
    int shareX = 0;  // how far a bar reaches into the panes on each side
    int shareY = 0;
    int borderX = 2;  // the client border on each side
    int borderY = 2;
};

class CSplitterLayout {
public:
    static constexpr int kMaxRowCol = 16;

    // Which bars a point is on: a column bar, a row bar, or both (their
    // intersection). -1 for none.
    struct Hit {
        int rowBar = -1;
        int colBar = -1;
        bool operator==(const Hit&) const = default;
    };

    // 1 to kMaxRowCol rows and columns; the info of each starts at zero.
    bool SetGrid(int rows, int cols);
    int Rows() const { return static_cast<int>(m_rows.size()); }
    int Cols() const { return static_cast<int>(m_cols.size()); }
    SplitterRowCol& Row(int row) { return m_rows.at(static_cast<std::size_t>(row)); }
    SplitterRowCol& Column(int col) { return m_cols.at(static_cast<std::size_t>(col)); }
    const SplitterRowCol& Row(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    const SplitterRowCol& Column(int col) const { return m_cols.at(static_cast<std::size_t>(col)); }

    // Sizes the rows and columns for a client area of width x height: the
    // client less the border on each side is the inside, laid out with the
    // gaps (LayoutRowCol).
    void Layout(int width, int height, const SplitterMetrics& metrics);
    const LayoutRect& Inside() const { return m_inside; }

    // After Layout: pane (row, col) at the running position, positions
    // advancing by size plus gap.
    LayoutRect Pane(int row, int col) const;
    // The bar right of column col (below row row), across the inside,
    // reaching the share into the panes on each side.
    LayoutRect ColumnBar(int col) const;
    LayoutRect RowBar(int row) const;
    Hit HitTest(int x, int y) const;

    // Dragging the bar right of column col: left is where the pointer would
    // put its left edge. The answer keeps both neighbours at their minimum
    // sizes; when they cannot both have them, the bar stays where it is.
    int ClampColumnBar(int col, int left) const;
    int ClampRowBar(int row, int top) const;
    // Takes a bar to a clamped position: the ideal sizes of its two
    // neighbours change (the last row or column takes what is left anyway).
    // Layout again to see the result.
    void MoveColumnBar(int col, int left);
    void MoveRowBar(int row, int top);

    // The layout of one direction over extent pixels with gap pixels between
    // neighbours: every one but the last starts at its ideal size (0 when the
    // ideal is below the minimum), the last takes what is left; one that
    // finds less room than its minimum is hidden and the room goes to the
    // one before it.
    static void LayoutRowCol(SplitterRowCol* info, int count, int extent, int gap);

private:
    int ColumnStart(int col) const;
    int RowStart(int row) const;
    static int Clamp(const std::vector<SplitterRowCol>& info, int index, int edge, int start, int end, int gap);
    static void Move(std::vector<SplitterRowCol>& info, int index, int edge, int start, int end, int gap);

    std::vector<SplitterRowCol> m_rows;
    std::vector<SplitterRowCol> m_cols;
    SplitterMetrics m_metrics;
    LayoutRect m_inside;
};

// Bars docked along a frame's sides, in order, each across what the bars
// before it left; the rest of the client area is the view's.
class CFrameLayout {
public:
    enum Side { top, bottom, left, right };
    struct Bar {
        Side side = top;
        int size = 0;  // height of a top or bottom bar, width of a side bar
    };

    // out receives one rectangle per bar; the result is the view's area.
    // A bar larger than the room left gets the room left.
    static LayoutRect Dock(const LayoutRect& client, const Bar* bars, int count, LayoutRect* out);
};
