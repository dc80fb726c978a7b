/*
 * Keeps one picture and draws it, alpha blended, at any requested size through a cached bitmap.
 * Draw asks PrepareCache for a bitmap of that size, which premultiplies a copy of the pixels,
 * resamples it and copies the result into a DIB section. Loading, replacing, clearing or mirroring
 * the pixels releases the cache first, and any new method that changes them must do the same.
 */
#include "imaging/yat_image.h"

#include <cstring>
#include <utility>

bool CYatImage::LoadFile(const std::string& path)
{
    Clear();
    return YatLoadImageFile(path, m_pixels);
}

bool CYatImage::LoadBytes(const void* data, size_t size)
{
    Clear();
    return YatDecodeImage(data, size, m_pixels);
}

void CYatImage::SetPixels(CYatPixels pixels)
{
    Clear();
    m_pixels = std::move(pixels);
}

void CYatImage::Clear()
{
    ReleaseCache();
    m_pixels.Clear();
}

void CYatImage::MirrorLeftRight()
{
    ReleaseCache();
    m_pixels.MirrorLeftRight();
}

void CYatImage::ReleaseCache()
{
    if (m_cache) {
        ::DeleteObject(m_cache);
        m_cache = nullptr;
    }
    m_cacheWidth = m_cacheHeight = 0;
}

bool CYatImage::PrepareCache(int width, int height)
{
    if (m_cache && m_cacheWidth == width && m_cacheHeight == height) {
        return true;
    }
    // Released before the work starts, so a failure below leaves no cache rather than one of the
    // wrong size.
    ReleaseCache();
    // Premultiplied before resampling, so see-through pixels lend no colour.
    CYatPixels premultiplied = m_pixels;
    premultiplied.Premultiply();
    CYatPixels sized;
    if (!YatResample(premultiplied, width, height, sized)) {
        return false;
    }
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top down, as the pixels
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) {
            ::DeleteObject(bitmap);
        }
        return false;
    }
    // One copy is enough: rows of 32-bit pixels have no padding, and both sides run top down.
    std::memcpy(bits, sized.Data(), static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    ::GdiFlush();
    m_cache = bitmap;
    m_cacheWidth = width;
    m_cacheHeight = height;
    return true;
}

bool CYatImage::Draw(HDC dc, int x, int y, int width, int height)
{
    if (!dc || IsEmpty() || width <= 0 || height <= 0 || !PrepareCache(width, height)) {
        return false;
    }
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) {
        return false;
    }
    HGDIOBJ old = ::SelectObject(source, m_cache);
    // AC_SRC_ALPHA expects premultiplied colours, which PrepareCache supplies.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Source and target sizes are equal, so nothing is stretched here.
    BOOL ok = ::AlphaBlend(dc, x, y, width, height, source, 0, 0, width, height, blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    return ok != FALSE;
}
