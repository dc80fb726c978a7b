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

// Repaints rect of the host's window at once: the window is updated, rect
// invalidated and taken by a paint context, the table background and then
// draw are painted off-screen and the rectangle copied to the window.
// Nothing for an empty rectangle or without a window.
void RepaintTableRect(CTableHost& host, const RECT& rect, const std::function<void(CDC*)>& draw);
// The same straight to the window, without the off-screen picture.
void PaintTableRectDirect(CTableHost& host, const RECT& rect, const std::function<void(CDC*)>& draw);
