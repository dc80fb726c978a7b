/*
 * Draws bitmaps with transparent parts, tiles backgrounds, measures text, scales lengths to the
 * screen's resolution and plays sounds from the program's resources. Both kinds of transparent
 * drawing end in CombineThroughMask: BlitTransparent first derives a mask from a key colour, while
 * BlitTransparentMasked is given one. Device contexts passed in get their previous objects and
 * colours back.
 */
#include "game_draw.h"

#include "game_text.h"
#include "mfc/winsys.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr DWORD kRopSourceAndNotMask = 0x00220326;  // DSna: dest AND NOT source

// A memory DC with its own bitmap selected, both freed with it.
class CScratchBitmapDC {
public:
    // A colour bitmap compatible with like, or a monochrome one.
    CScratchBitmapDC(HDC like, int width, int height, bool monochrome)
    {
        m_dc = ::CreateCompatibleDC(like);
        // The colour bitmap is made from like, not from m_dc: a new memory DC holds a 1 by 1
        // monochrome bitmap, and one compatible with it would be monochrome too.
        m_bitmap =
            monochrome ? ::CreateBitmap(width, height, 1, 1, nullptr) : ::CreateCompatibleBitmap(like, width, height);
        if (m_dc && m_bitmap) {
            m_old = ::SelectObject(m_dc, m_bitmap);
        }
    }
    ~CScratchBitmapDC()
    {
        // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap
        // that is still selected.
        if (m_old) {
            ::SelectObject(m_dc, m_old);
        }
        if (m_bitmap) {
            ::DeleteObject(m_bitmap);
        }
        if (m_dc) {
            ::DeleteDC(m_dc);
        }
    }
    CScratchBitmapDC(const CScratchBitmapDC&) = delete;
    CScratchBitmapDC& operator=(const CScratchBitmapDC&) = delete;
    bool IsReady() const { return m_old != nullptr; }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// dst := (dst AND mask) OR (src AND NOT mask); the mask is white where the
// destination shows through.
BOOL CombineThroughMask(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, HDC mask, int maskX,
                        int maskY)
{
    // Works on a copy, so src keeps its pixels. Where the mask is white, image becomes src AND 0 =
    // 0, and the destination becomes (dst AND white) OR 0 = dst. Where it is black, image keeps
    // src, and the destination becomes (dst AND 0) OR src = src.
    CScratchBitmapDC image(dst, width, height, false);
    if (!image.IsReady()) {
        return FALSE;
    }
    // A monochrome source turns white into the target's background colour
    // and black into its text colour.
    ::BitBlt(image.Get(), 0, 0, width, height, src, srcX, srcY, SRCCOPY);
    ::SetBkColor(image.Get(), kWhite);
    ::SetTextColor(image.Get(), kBlack);
    ::BitBlt(image.Get(), 0, 0, width, height, mask, maskX, maskY, kRopSourceAndNotMask);

    COLORREF oldBk = ::SetBkColor(dst, kWhite);
    COLORREF oldText = ::SetTextColor(dst, kBlack);
    BOOL ok = ::BitBlt(dst, x, y, width, height, mask, maskX, maskY, SRCAND);
    // The blit stands before "&& ok", so it runs even when the first one failed; the result is
    // TRUE only if both worked.
    ok = ::BitBlt(dst, x, y, width, height, image.Get(), 0, 0, SRCPAINT) && ok;
    ::SetBkColor(dst, oldBk);
    ::SetTextColor(dst, oldText);
    return ok;
}

int ScreenPixelsPerInch(int index)
{
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, index) : 96;
    if (screen) {
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

}  // namespace

CSize GetTextSize(CDC* dc, CFont* font, const char* text)
{
    SIZE size = {0, 0};
    if (!dc || !dc->GetSafeHdc() || !text) {
        return CSize(size);
    }
    HDC h = dc->GetSafeHdc();
    // Without a font the text is measured in whatever font the DC currently holds.
    HGDIOBJ old = font ? ::SelectObject(h, font->GetSafeHandle()) : nullptr;
    ::GetTextExtentPoint32A(h, text, static_cast<int>(strlen(text)), &size);
    if (old) {
        ::SelectObject(h, old);
    }
    return CSize(size);
}

int ScaleX(int x)
{
    // Read once, at the first call; a later change of the screen's resolution is not seen until
    // the program restarts.
    static const int dpi = ScreenPixelsPerInch(LOGPIXELSX);
    return ScaleByDpi(x, dpi);
}

int ScaleY(int y)
{
    static const int dpi = ScreenPixelsPerInch(LOGPIXELSY);
    return ScaleByDpi(y, dpi);
}

void TileBitmap(CDC* dc, const RECT& rect, CBitmap* bitmap, COLORREF fill)
{
    if (!dc || !dc->GetSafeHdc()) {
        return;
    }
    HDC h = dc->GetSafeHdc();
    BITMAP info = {};
    // GetBitmap has to come before the size tests, because it fills info. If any test fails, the
    // whole rectangle gets the plain fill colour instead.
    if (!bitmap || !bitmap->GetSafeHandle() || !bitmap->GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        HBRUSH brush = ::CreateSolidBrush(fill);
        ::FillRect(h, &rect, brush);
        ::DeleteObject(brush);
        return;
    }
    HDC source = ::CreateCompatibleDC(h);
    HGDIOBJ old = ::SelectObject(source, bitmap->GetSafeHandle());
    for (const TilePiece& p : TileLayout(rect.left, rect.top, rect.right, rect.bottom, info.bmWidth, info.bmHeight)) {
        ::BitBlt(h, p.x, p.y, p.width, p.height, source, p.srcX, p.srcY, SRCCOPY);
    }
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

BOOL BlitTransparent(CDC* dst, int x, int y, int width, int height, CDC* src, int srcX, int srcY, COLORREF key)
{
    if (!dst || !src || !dst->GetSafeHdc() || !src->GetSafeHdc() || width <= 0 || height <= 0) {
        return FALSE;
    }
    HDC s = src->GetSafeHdc();
    // The mask is monochrome so that GDI does the colour comparison: source pixels equal to key
    // turn white and stay transparent, others turn black and are drawn.
    CScratchBitmapDC mask(s, width, height, true);
    if (!mask.IsReady()) {
        return FALSE;
    }
    // Colour to monochrome: pixels of the background colour become white.
    COLORREF oldBk = ::SetBkColor(s, key);
    ::BitBlt(mask.Get(), 0, 0, width, height, s, srcX, srcY, SRCCOPY);
    ::SetBkColor(s, oldBk);
    return CombineThroughMask(dst->GetSafeHdc(), x, y, width, height, s, srcX, srcY, mask.Get(), 0, 0);
}

// The two unnamed parameters have no effect; the bitmap is read from its top left corner.
BOOL BlitTransparentBitmap(CDC* dst, int x, int y, int width, int height, CBitmap* bitmap, int, int, COLORREF key)
{
    if (!dst || !dst->GetSafeHdc() || !bitmap || !bitmap->GetSafeHandle()) {
        return FALSE;
    }
    CDC source;
    if (!source.CreateCompatibleDC(dst)) {
        return FALSE;
    }
    HGDIOBJ old = source.SelectObject(bitmap->GetSafeHandle());
    BOOL ok = BlitTransparent(dst, x, y, width, height, &source, 0, 0, key);
    // Releases the caller's bitmap, which can be selected into only one DC at a time.
    source.SelectObject(old);
    return ok;
}

BOOL BlitTransparentMasked(CDC* dst, int x, int y, int width, int height, CDC* src, CDC* mask, int srcX, int srcY,
                           COLORREF)
{
    if (!dst || !src || !mask || !dst->GetSafeHdc() || !src->GetSafeHdc() || !mask->GetSafeHdc() || width <= 0 ||
        height <= 0) {
        return FALSE;
    }
    // The mask is read at the same offset as the source, so both images need the same layout, with
    // white marking the transparent parts.
    return CombineThroughMask(dst->GetSafeHdc(), x, y, width, height, src->GetSafeHdc(), srcX, srcY, mask->GetSafeHdc(),
                              srcX, srcY);
}

// The result points into the loaded program's own resource data, so it must not be freed. size is
// written only on success.
const void* FindSoundResource(UINT id, DWORD* size)
{
    HMODULE module = ::GetModuleHandleA(nullptr);
    // Resource type names are matched without regard to case.
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), "SOUND");
    if (!found) {
        return nullptr;
    }
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (bytes && size) {
        *size = ::SizeofResource(module, found);
    }
    return bytes;
}

BOOL PlaySoundResEx(UINT id, DWORD flags)
{
    const void* bytes = FindSoundResource(id);
    if (!bytes) {
        return FALSE;
    }
    // SND_MEMORY makes PlaySound take the pointer as the sound itself. Asynchronous play needs
    // that memory to outlast the call, which resource data does.
    return ::PlaySoundA(static_cast<const char*>(bytes), nullptr, flags | SND_MEMORY | SND_NODEFAULT);
}

BOOL PlaySoundRes(UINT id)
{
    // With SND_NOSTOP a sound already playing is not cut off; the new one is skipped and the
    // result is FALSE.
    return PlaySoundResEx(id, SND_ASYNC | SND_NOSTOP);
}
