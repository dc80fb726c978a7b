// The common base of the table's boards and the game state holder, and the
// plain geometry the boards' cores compute with.
#pragma once

class CBoardBase {
public:
    virtual ~CBoardBase() = default;
};

// A rectangle as Windows has it: right and bottom are outside.
struct BoardRect {
    int left;
    int top;
    int right;
    int bottom;
    bool operator==(const BoardRect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct BoardPoint {
    int x;
    int y;
    bool operator==(const BoardPoint&) const = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
BoardRect UnionBoardRects(const BoardRect& a, const BoardRect& b);
bool BoardRectsMeet(const BoardRect& a, const BoardRect& b);

// The table view as the boards see it.
struct TableGeometry {
    int Width;   // client width
    int Height;  // client height
    bool Small;  // the application's small-screen flag
};
