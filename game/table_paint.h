// Painting helpers shared by the seat and card boards (Windows): the
// key-colour blits with stretching, and the partial repaint of one
// rectangle of the table view through an off-screen picture.
#pragma once

#include "mfc/gdi.h"
#include "mfc/types.h"

#include <functional>

class CTableHost;

// Copies w x h of src at (sx, sy), stretched to width x height at (x, y),
// leaving dst as it was where the copy has the key colour (the mask method;
// the target's text and background colours are kept).
BOOL DrawTransparent(CDC* dst, int x, int y, int width, int height, CDC* src, int sx, int sy, int w, int h,
                     COLORREF key);
// The same from a whole bitmap (selected into a temporary memory DC).
BOOL DrawTransparentBitmap(CDC* dst, int x, int y, int width, int height, HBITMAP bitmap, COLORREF key);
// Width and height of a bitmap; (0, 0) without one.
CSize GetBitmapSize(HBITMAP bitmap);

// A memory DC over a bitmap of one rectangle of the view, addressed in view
// coordinates (the viewport is moved by the rectangle's corner).
class COffscreen {
public:
    COffscreen(CDC* like, const RECT& rect);
    ~COffscreen();
    COffscreen(const COffscreen&) = delete;
    COffscreen& operator=(const COffscreen&) = delete;
    bool IsReady() const { return m_ready; }
    CDC* Dc() { return &m_dc; }
    const CRect& Rect() const { return m_rect; }
    // Copies the rectangle to dst at the same view coordinates.
    BOOL CopyTo(CDC* dst);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    CRect m_rect;
    bool m_ready = false;
};

// A memory DC over a bitmap of the table's size, kept between paints
// (making and selecting a bitmap of the client's size costs more than a
// whole paint under Wine). Addressed in view coordinates.
class CPaintBuffer {
public:
    CPaintBuffer() = default;
    ~CPaintBuffer() { Release(); }
    CPaintBuffer(const CPaintBuffer&) = delete;
    CPaintBuffer& operator=(const CPaintBuffer&) = delete;
    // The DC over a bitmap of exactly size (made again when it changes);
    // null when it cannot be made.
    CDC* Get(CDC* like, const CSize& size);
    void Release();

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    CSize m_size = CSize(0, 0);
};

// One picture's place in a CMaskAtlas; Ready false when it is missing.
struct AtlasCell {
    bool Ready;
    int X;
    int Y;
    int W;
    int H;
};

// Pictures prepared once for the mask method: each blacked out where the
// table shows through, beside its mask (white through, black opaque), in
// two bitmaps of the screen's format kept selected in their own memory DCs.
// A picture then costs two blits and no selection (selecting a bitmap costs
// far more than blitting a card under Wine). Cells are placed left to right
// in rows of the atlas's width.
class CMaskAtlas {
public:
    CMaskAtlas() = default;
    ~CMaskAtlas() { Release(); }
    CMaskAtlas(const CMaskAtlas&) = delete;
    CMaskAtlas& operator=(const CMaskAtlas&) = delete;

    bool Create(int width, int height);
    void Release();
    bool IsReady() const { return m_ready; }

    // A picture with its monochrome mask, w x h from their corners.
    AtlasCell AddMasked(HBITMAP picture, HBITMAP mask, int w, int h);
    // A picture whose key colour lets the table through, stretched from its
    // whole size to w x h.
    AtlasCell AddKeyed(HBITMAP picture, COLORREF key, int w, int h);
    // The cell at (x, y) of dst, or w x h of it from (dx, dy) inside it.
    void Draw(CDC* dst, const AtlasCell& cell, int x, int y);
    void DrawPart(CDC* dst, const AtlasCell& cell, int dx, int dy, int w, int h, int x, int y);

private:
    bool Place(int w, int h, AtlasCell& cell);

    CDC m_pictures;
    CDC m_masks;
    CBitmap m_pictureBitmap;
    CBitmap m_maskBitmap;
    HGDIOBJ m_oldPicture = nullptr;
    HGDIOBJ m_oldMask = nullptr;
    bool m_ready = false;
    int m_width = 0;
    int m_height = 0;
    int m_nextX = 0;
    int m_nextY = 0;
    int m_rowHeight = 0;
};

// Repaints rect of the host's window at once: the window is updated, rect
// (cut to the table) invalidated and taken by a paint context, the table
// background and then draw are painted off-screen (the host's paint buffer,
// else a picture of the rectangle) and the rectangle copied to the window.
// Nothing for an empty rectangle or without a window.
void RepaintTableRect(CTableHost& host, const RECT& rect, const std::function<void(CDC*)>& draw);
// The same straight to the window, without the off-screen picture.
void PaintTableRectDirect(CTableHost& host, const RECT& rect, const std::function<void(CDC*)>& draw);
