/*
 * Draws through GDI into a bitmap whose pixels the program can read directly. The constructor sets
 * the bitmap up and fills it; At converts single pixels, and Count and SavePng are built on it,
 * while SameAs compares the raw memory. If setup fails, m_bits stays null and reads report
 * failure.
 */
#include "yat_testcanvas.h"

#include <algorithm>

CTestCanvas::CTestCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so pixel (x, y) is at y * m_width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = ::CreateCompatibleDC(nullptr);
    if (!m_bitmap || !m_dc) {
        return;
    }
    m_bits = static_cast<const uint32_t*>(bits);
    m_old = ::SelectObject(m_dc, m_bitmap);
    // Opaque text output without any text fills the rectangle with the background colour.
    RECT all{0, 0, width, height};
    COLORREF old = ::SetBkColor(m_dc, fill);
    ::ExtTextOutA(m_dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    ::SetBkColor(m_dc, old);
}

CTestCanvas::~CTestCanvas()
{
    // A bitmap cannot be deleted while it is selected into a DC.
    if (m_old) {
        ::SelectObject(m_dc, m_old);
    }
    if (m_dc) {
        ::DeleteDC(m_dc);
    }
    if (m_bitmap) {
        ::DeleteObject(m_bitmap);
    }
}

COLORREF CTestCanvas::At(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return CLR_INVALID;
    }
    ::GdiFlush();
    uint32_t p = m_bits[y * m_width + x];
    // The DIB holds 0x00RRGGBB: 0x00FF8000 becomes the COLORREF 0x000080FF.
    return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

int CTestCanvas::Count(COLORREF color, const RECT& r, bool equal) const
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            n += (At(x, y) == color) == equal;
        }
    }
    return n;
}

bool CTestCanvas::SameAs(const CTestCanvas& other) const
{
    ::GdiFlush();
    return m_bits && other.m_bits && m_width == other.m_width && m_height == other.m_height &&
           std::equal(m_bits, m_bits + m_width * m_height, other.m_bits);
}

bool CTestCanvas::SavePng(const std::string& name) const
{
    CTestImage image;
    if (!image.Create(m_width, m_height)) {
        return false;
    }
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            image.SetPixel(x, y, At(x, y));
        }
    }
    return image.WritePng(YatScreenshotPath(name));
}
