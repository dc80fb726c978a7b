// CPoint, CSize and CRect: the coordinate classes of our MFC layer. Each
// derives from its Windows structure, so an object goes wherever the API
// takes a POINT, SIZE or RECT (a CRect also converts to LPRECT and LPCRECT).
// Portable: the host build defines the three structures itself, and the
// rectangle rules (empty, intersection, union, hit test) are our own code on
// both builds, written to give what the Windows functions of the same names
// give.
#pragma once

#include "mfc/wintypes.h"

#ifndef _WIN32
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;
typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;
#endif

class CSize;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(const POINT& pt) : POINT(pt) {}
    explicit CPoint(const SIZE& size) : POINT{size.cx, size.cy} {}

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(const POINT& pt) { Offset(pt.x, pt.y); }
    void Offset(const SIZE& size) { Offset(size.cx, size.cy); }
    void SetPoint(int newX, int newY)
    {
        x = newX;
        y = newY;
    }

    bool operator==(const POINT& pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(const POINT& pt) const { return !(*this == pt); }
    CPoint& operator+=(const SIZE& size)
    {
        Offset(size);
        return *this;
    }
    CPoint& operator-=(const SIZE& size)
    {
        Offset(-size.cx, -size.cy);
        return *this;
    }
    CPoint& operator+=(const POINT& pt)
    {
        Offset(pt);
        return *this;
    }
    CPoint& operator-=(const POINT& pt)
    {
        Offset(-pt.x, -pt.y);
        return *this;
    }
    CPoint operator+(const SIZE& size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(const SIZE& size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(const POINT& pt) const { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    // The distance from pt to this point.
    CSize operator-(const POINT& pt) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(const SIZE& size) : SIZE(size) {}
    explicit CSize(const POINT& pt) : SIZE{pt.x, pt.y} {}

    void SetSize(int newCX, int newCY)
    {
        cx = newCX;
        cy = newCY;
    }

    bool operator==(const SIZE& size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(const SIZE& size) const { return !(*this == size); }
    CSize& operator+=(const SIZE& size)
    {
        cx += size.cx;
        cy += size.cy;
        return *this;
    }
    CSize& operator-=(const SIZE& size)
    {
        cx -= size.cx;
        cy -= size.cy;
        return *this;
    }
    CSize operator+(const SIZE& size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(const SIZE& size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

inline CSize CPoint::operator-(const POINT& pt) const
{
    return CSize(x - pt.x, y - pt.y);
}

// A rectangle holds the points left <= x < right, top <= y < bottom; it is
// empty when right <= left or bottom <= top (the Windows rules).
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    CRect(const POINT& topLeft, const SIZE& size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }
    CRect(const POINT& topLeft, const POINT& bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Rounded towards zero, as the integer division of the sums.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(const POINT& pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
    BOOL EqualRect(const RECT& rect) const
    {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Swaps the edges of a rectangle given the wrong way round.
    void NormalizeRect();

    void OffsetRect(int dx, int dy)
    {
        left += dx;
        top += dy;
        right += dx;
        bottom += dy;
    }
    void OffsetRect(const POINT& pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(const SIZE& size) { OffsetRect(size.cx, size.cy); }
    // Moves every edge outwards (Deflate: inwards) by the amounts given.
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(const SIZE& size) { InflateRect(size.cx, size.cy); }
    void InflateRect(const RECT& edges) { InflateRect(edges.left, edges.top, edges.right, edges.bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(const SIZE& size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(const RECT& edges) { DeflateRect(edges.left, edges.top, edges.right, edges.bottom); }

    // This rectangle becomes the common part of a and b; when they have none
    // (or either is empty) it becomes (0, 0, 0, 0) and the result is FALSE.
    BOOL IntersectRect(const RECT& a, const RECT& b);
    // This rectangle becomes the smallest one holding a and b; an empty one
    // adds nothing. Both empty: (0, 0, 0, 0) and FALSE.
    BOOL UnionRect(const RECT& a, const RECT& b);

    bool operator==(const RECT& rect) const { return EqualRect(rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !EqualRect(rect); }
    CRect& operator+=(const POINT& pt)
    {
        OffsetRect(pt);
        return *this;
    }
    CRect& operator-=(const POINT& pt)
    {
        OffsetRect(-pt.x, -pt.y);
        return *this;
    }
    CRect& operator+=(const SIZE& size)
    {
        OffsetRect(size);
        return *this;
    }
    CRect& operator-=(const SIZE& size)
    {
        OffsetRect(-size.cx, -size.cy);
        return *this;
    }
    CRect& operator&=(const RECT& rect)
    {
        IntersectRect(*this, rect);
        return *this;
    }
    CRect& operator|=(const RECT& rect)
    {
        UnionRect(*this, rect);
        return *this;
    }
    CRect operator+(const POINT& pt) const
    {
        CRect r(*this);
        r += pt;
        return r;
    }
    CRect operator-(const POINT& pt) const
    {
        CRect r(*this);
        r -= pt;
        return r;
    }
    CRect operator+(const SIZE& size) const
    {
        CRect r(*this);
        r += size;
        return r;
    }
    CRect operator-(const SIZE& size) const
    {
        CRect r(*this);
        r -= size;
        return r;
    }
    CRect operator&(const RECT& rect) const
    {
        CRect r;
        r.IntersectRect(*this, rect);
        return r;
    }
    CRect operator|(const RECT& rect) const
    {
        CRect r;
        r.UnionRect(*this, rect);
        return r;
    }
};
