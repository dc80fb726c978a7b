/*
 * Draws pictures with transparent parts and repaints single rectangles of the table.
 * DrawTransparentBitmap selects a bitmap and hands it to DrawTransparent, which works from the key
 * colour on each call; CMaskAtlas prepares the mask once when a picture is added, so drawing is an
 * AND blit and an OR blit. RepaintTableRect composes background and boards in the host's kept
 * CPaintBuffer, or in a temporary COffscreen, and copies the result to the window. These classes
 * keep their bitmaps selected and put the old ones back before deleting them.
 */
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
    // At equal sizes the source can be blitted directly, which saves the temporary stretched copy.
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
    // The bitmap is destroyed before copy, so it must be out of the DC first.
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
    // With the origin moved, a rectangle starting at (100, 60) puts view point (120, 80) on bitmap
    // pixel (20, 20).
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
    // The origin is back at zero for this blit because the bitmap starts at pixel (0, 0);
    // afterwards it is moved again so that drawing can go on.
    BOOL ok = dst->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dc, 0, 0, SRCCOPY);
    ::SetViewportOrgEx(m_dc.GetSafeHdc(), -m_rect.left, -m_rect.top, nullptr);
    return ok;
}

namespace {

constexpr DWORD kRopSourceAndNotMask = 0x00220326;  // DSna: dest AND NOT source

}  // namespace

CDC* CPaintBuffer::Get(CDC* like, const CSize& size)
{
    // m_old is set only after both the DC and the bitmap were made, so it also marks the buffer as
    // usable. A reused buffer still holds the last paint.
    if (m_old && m_size == size) {
        return &m_dc;
    }
    Release();
    if (!like || size.cx <= 0 || size.cy <= 0 || !m_dc.CreateCompatibleDC(like) ||
        !m_bitmap.CreateCompatibleBitmap(like, size.cx, size.cy)) {
        Release();
        return nullptr;
    }
    m_old = m_dc.SelectObject(m_bitmap.GetSafeHandle());
    m_size = size;
    return &m_dc;
}

void CPaintBuffer::Release()
{
    if (m_old) {
        m_dc.SelectObject(m_old);
    }
    m_old = nullptr;
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
    m_size = CSize(0, 0);
}

bool CMaskAtlas::Create(int width, int height)
{
    Release();
    HDC screen = ::GetDC(nullptr);
    CDC* like = CDC::FromHandle(screen);
    bool made = width > 0 && height > 0 && m_pictures.CreateCompatibleDC(like) && m_masks.CreateCompatibleDC(like) &&
                m_pictureBitmap.CreateCompatibleBitmap(like, width, height) &&
                m_maskBitmap.CreateCompatibleBitmap(like, width, height);
    ::ReleaseDC(nullptr, screen);
    if (!made) {
        Release();
        return false;
    }
    m_oldPicture = m_pictures.SelectObject(m_pictureBitmap.GetSafeHandle());
    m_oldMask = m_masks.SelectObject(m_maskBitmap.GetSafeHandle());
    // Monochrome sources: white becomes the background colour, black the
    // text colour.
    for (CDC* dc : {&m_pictures, &m_masks}) {
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetTextColor(RGB(0, 0, 0));
    }
    m_width = width;
    m_height = height;
    m_ready = true;
    return true;
}

void CMaskAtlas::Release()
{
    if (m_oldPicture) {
        m_pictures.SelectObject(m_oldPicture);
    }
    if (m_oldMask) {
        m_masks.SelectObject(m_oldMask);
    }
    m_oldPicture = nullptr;
    m_oldMask = nullptr;
    m_pictures.DeleteDC();
    m_masks.DeleteDC();
    m_pictureBitmap.DeleteObject();
    m_maskBitmap.DeleteObject();
    m_ready = false;
    m_width = m_height = 0;
    m_nextX = m_nextY = m_rowHeight = 0;
}

bool CMaskAtlas::Place(int w, int h, AtlasCell& cell)
{
    cell = AtlasCell{false, 0, 0, 0, 0};
    if (!m_ready || w <= 0 || h <= 0 || w > m_width) {
        return false;
    }
    // A cell that would pass the right edge opens a new row below the tallest cell of this one. At
    // width 300, two 143 x 23 cells reach x = 286 and a third goes to (0, 23).
    if (m_nextX + w > m_width) {
        m_nextX = 0;
        m_nextY += m_rowHeight;
        m_rowHeight = 0;
    }
    if (m_nextY + h > m_height) {
        return false;
    }
    cell = AtlasCell{true, m_nextX, m_nextY, w, h};
    m_nextX += w;
    m_rowHeight = h > m_rowHeight ? h : m_rowHeight;
    return true;
}

AtlasCell CMaskAtlas::AddMasked(HBITMAP picture, HBITMAP mask, int w, int h)
{
    AtlasCell cell;
    if (!picture || !mask || !Place(w, h, cell)) {
        return AtlasCell{false, 0, 0, 0, 0};
    }
    CDC source;
    if (!source.CreateCompatibleDC(&m_pictures)) {
        return AtlasCell{false, 0, 0, 0, 0};
    }
    HGDIOBJ old = source.SelectObject(picture);
    m_pictures.BitBlt(cell.X, cell.Y, w, h, &source, 0, 0, SRCCOPY);
    source.SelectObject(mask);
    // Where the mask is white the picture turns black, so the later OR adds nothing there.
    m_pictures.BitBlt(cell.X, cell.Y, w, h, &source, 0, 0, kRopSourceAndNotMask);
    m_masks.BitBlt(cell.X, cell.Y, w, h, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    return cell;
}

AtlasCell CMaskAtlas::AddKeyed(HBITMAP picture, COLORREF key, int w, int h)
{
    CSize size = GetBitmapSize(picture);
    AtlasCell cell;
    if (size.cx <= 0 || size.cy <= 0 || !Place(w, h, cell)) {
        return AtlasCell{false, 0, 0, 0, 0};
    }
    CDC source;
    CBitmap mask;
    if (!source.CreateCompatibleDC(&m_pictures) || !mask.CreateBitmap(w, h, 1, 1, nullptr)) {
        return AtlasCell{false, 0, 0, 0, 0};
    }
    HGDIOBJ old = source.SelectObject(picture);
    // Plain pixel replication keeps the key colour exact at the edges.
    m_pictures.SetStretchBltMode(COLORONCOLOR);
    m_pictures.StretchBlt(cell.X, cell.Y, w, h, &source, 0, 0, size.cx, size.cy, SRCCOPY);
    // Colour to monochrome: pixels of the background colour become white.
    source.SelectObject(mask.GetSafeHandle());
    // The key becomes the background colour for one blit only, so matching pixels turn white in
    // the mask. Back at white, the same DC expands the mask to plain white and black.
    COLORREF oldBk = m_pictures.SetBkColor(key);
    // The mask comes from the stretched picture, so both agree pixel for pixel.
    source.BitBlt(0, 0, w, h, &m_pictures, cell.X, cell.Y, SRCCOPY);
    m_pictures.SetBkColor(oldBk);
    m_pictures.BitBlt(cell.X, cell.Y, w, h, &source, 0, 0, kRopSourceAndNotMask);
    m_masks.BitBlt(cell.X, cell.Y, w, h, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    return cell;
}

void CMaskAtlas::DrawPart(CDC* dst, const AtlasCell& cell, int dx, int dy, int w, int h, int x, int y)
{
    // A part reaching past its cell is dropped whole rather than cut, since a neighbouring picture
    // could show.
    if (!dst || !m_ready || !cell.Ready || dx < 0 || dy < 0 || w <= 0 || h <= 0 || dx + w > cell.W || dy + h > cell.H) {
        return;
    }
    // The mask keeps the table where it is white and clears it elsewhere, then the picture is ORed
    // in: a table pixel T gives T AND white OR black = T outside, and T AND black OR P = P inside.
    // The other order would wipe out the picture.
    dst->BitBlt(x, y, w, h, &m_masks, cell.X + dx, cell.Y + dy, SRCAND);
    dst->BitBlt(x, y, w, h, &m_pictures, cell.X + dx, cell.Y + dy, SRCPAINT);
}

void CMaskAtlas::Draw(CDC* dst, const AtlasCell& cell, int x, int y)
{
    DrawPart(dst, cell, 0, 0, cell.W, cell.H, x, y);
}

namespace {

// The window updated, then rect invalidated and taken by a paint context.
// The window updated, then rect (cut to the table) invalidated and taken by
// a paint context.
template <typename Paint> void PaintTableRect(CTableHost& host, const RECT& wanted, Paint paint)
{
    CWnd* wnd = host.GetTableWnd();
    CSize size = host.GetTableSize();
    RECT table = {0, 0, size.cx, size.cy};
    CRect rect;
    if (!wnd || !wnd->GetSafeHwnd() || !::IntersectRect(&rect, &wanted, &table)) {
        return;
    }
    // Older damage is painted first by the window itself. Otherwise CPaintDC would validate it
    // along with rect, and it would stay unpainted.
    wnd->UpdateWindow();
    wnd->InvalidateRect(&rect, FALSE);
    CPaintDC dc(wnd);
    paint(&dc, rect);
}

}  // namespace

void RepaintTableRect(CTableHost& host, const RECT& wanted, const std::function<void(CDC*)>& draw)
{
    PaintTableRect(host, wanted, [&](CDC* dc, const CRect& rect) {
        CPaintBuffer* buffer = host.GetPaintBuffer();
        // The kept buffer covers the whole table, so rect has the same coordinates in it as in the
        // window. The clip is saved and restored because it would otherwise carry over into the
        // next repaint.
        CDC* mem = buffer ? buffer->Get(dc, host.GetTableSize()) : nullptr;
        if (mem) {
            // Only the rectangle: the clip box also tells the boards which
            // cards to skip.
            int saved = ::SaveDC(mem->GetSafeHdc());
            ::IntersectClipRect(mem->GetSafeHdc(), rect.left, rect.top, rect.right, rect.bottom);
            host.DrawTableBackground(mem, rect);
            if (draw) {
                draw(mem);
            }
            ::RestoreDC(mem->GetSafeHdc(), saved);
            dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), mem, rect.left, rect.top, SRCCOPY);
            return;
        }
        // Without the host's buffer a bitmap of just this rectangle serves for one paint; its
        // moved origin lets the same drawing code use view coordinates.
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

void PaintTableRectDirect(CTableHost& host, const RECT& wanted, const std::function<void(CDC*)>& draw)
{
    PaintTableRect(host, wanted, [&](CDC* dc, const CRect& rect) {
        // Background and boards reach the screen one after the other here, so the steps may be
        // seen; the paint context clips them to the invalidated rectangle.
        host.DrawTableBackground(dc, rect);
        if (draw) {
            draw(dc);
        }
    });
}
