#include "table_paint.h"

#include "game_draw.h"
#include "table_host.h"

#include "mfc/winsys.h"

BOOL DrawTransparent(CDC* dst, int x, int y, int width, int height, CDC* src, int sx, int sy, int w, int h,
                     COLORREF key)
{
    if (!dst || !src || !dst->GetSafeHdc() || !src->GetSafeHdc() || width <= 0 || height <= 0 || w <= 0 || h <= 0) {
        return FALSE;
    }
    if (w == width && h == height) {
        return BlitTransparent(dst, x, y, width, height, src, sx, sy, key);
    }
    CDC copy;
    CBitmap bitmap;
    if (!copy.CreateCompatibleDC(dst) || !bitmap.CreateCompatibleBitmap(dst, width, height)) {
        return FALSE;
    }
    HGDIOBJ old = copy.SelectObject(bitmap.GetSafeHandle());
    // Plain pixel replication keeps the key colour exact at the edges.
    copy.SetStretchBltMode(COLORONCOLOR);
    copy.StretchBlt(0, 0, width, height, src, sx, sy, w, h, SRCCOPY);
    BOOL ok = BlitTransparent(dst, x, y, width, height, &copy, 0, 0, key);
    copy.SelectObject(old);
    return ok;
}

CSize GetBitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) {
        return CSize(0, 0);
    }
    return CSize(info.bmWidth, info.bmHeight);
}

BOOL DrawTransparentBitmap(CDC* dst, int x, int y, int width, int height, HBITMAP bitmap, COLORREF key)
{
    CSize size = GetBitmapSize(bitmap);
    if (!dst || !dst->GetSafeHdc() || size.cx <= 0 || size.cy <= 0) {
        return FALSE;
    }
    CDC source;
    if (!source.CreateCompatibleDC(dst)) {
        return FALSE;
    }
    HGDIOBJ old = source.SelectObject(bitmap);
    BOOL ok = DrawTransparent(dst, x, y, width, height, &source, 0, 0, size.cx, size.cy, key);
    source.SelectObject(old);
    return ok;
}

COffscreen::COffscreen(CDC* like, const RECT& rect) : m_rect(rect)
{
    int width = m_rect.Width();
    int height = m_rect.Height();
    if (!like || width <= 0 || height <= 0) {
        return;
    }
    if (!m_dc.CreateCompatibleDC(like) || !m_bitmap.CreateCompatibleBitmap(like, width, height)) {
        return;
    }
    m_old = m_dc.SelectObject(m_bitmap.GetSafeHandle());
    ::SetViewportOrgEx(m_dc.GetSafeHdc(), -m_rect.left, -m_rect.top, nullptr);
    m_ready = true;
}

COffscreen::~COffscreen()
{
    if (m_old) {
        m_dc.SelectObject(m_old);
    }
}

BOOL COffscreen::CopyTo(CDC* dst)
{
    if (!m_ready || !dst) {
        return FALSE;
    }
    ::SetViewportOrgEx(m_dc.GetSafeHdc(), 0, 0, nullptr);
    BOOL ok = dst->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dc, 0, 0, SRCCOPY);
    ::SetViewportOrgEx(m_dc.GetSafeHdc(), -m_rect.left, -m_rect.top, nullptr);
    return ok;
}

namespace {

// The window updated, then rect invalidated and taken by a paint context.
template <typename Paint> void PaintTableRect(CTableHost& host, const RECT& rect, Paint paint)
{
    CWnd* wnd = host.GetTableWnd();
    if (!wnd || !wnd->GetSafeHwnd() || ::IsRectEmpty(&rect)) {
        return;
    }
    wnd->UpdateWindow();
    wnd->InvalidateRect(&rect, FALSE);
    CPaintDC dc(wnd);
    paint(&dc);
}

}  // namespace

void RepaintTableRect(CTableHost& host, const RECT& rect, const std::function<void(CDC*)>& draw)
{
    PaintTableRect(host, rect, [&](CDC* dc) {
        COffscreen off(dc, rect);
        if (!off.IsReady()) {
            return;
        }
        host.DrawTableBackground(off.Dc(), rect);
        if (draw) {
            draw(off.Dc());
        }
        off.CopyTo(dc);
    });
}

void PaintTableRectDirect(CTableHost& host, const RECT& rect, const std::function<void(CDC*)>& draw)
{
    PaintTableRect(host, rect, [&](CDC* dc) {
        host.DrawTableBackground(dc, rect);
        if (draw) {
            draw(dc);
        }
    });
}
