// CYatImage: a PNG or BMP picture of a file, drawn into a device context at
// any position and size, smoothed and blended by its alpha channel
// (Windows). An image that could not be loaded is empty and draws nothing.
// The decoding and resampling are CYatPixels' (yat_pixels.h).
#pragma once

#include "imaging/yat_pixels.h"
#include "mfc/winsys.h"

#include <string>

class CYatImage {
public:
    CYatImage() = default;
    ~CYatImage() { ReleaseCache(); }
    CYatImage(const CYatImage&) = delete;
    CYatImage& operator=(const CYatImage&) = delete;

    // Reads the file (PNG or BMP, told by its first bytes); false, and the
    // image empty, when it is missing or cannot be decoded.
    bool LoadFile(const std::string& path);
    // The same from bytes in memory.
    bool LoadBytes(const void* data, size_t size);
    // Takes the pixels (straight alpha) as they are.
    void SetPixels(CYatPixels pixels);
    void Clear();

    bool IsEmpty() const { return m_pixels.IsEmpty(); }
    int Width() const { return m_pixels.Width(); }
    int Height() const { return m_pixels.Height(); }
    const CYatPixels& Pixels() const { return m_pixels; }

    // Turns the picture round its vertical axis (kept for later draws).
    void MirrorLeftRight();

    // Draws the picture resampled to width x height at (x, y), each pixel
    // blended over what the context holds by its alpha. False when the
    // image is empty, a size is not positive or the blend fails.
    bool Draw(HDC dc, int x, int y, int width, int height);
    // At its own size.
    bool Draw(HDC dc, int x, int y) { return Draw(dc, x, y, Width(), Height()); }

private:
    // The premultiplied picture at the size last drawn, as a DIB section.
    bool PrepareCache(int width, int height);
    void ReleaseCache();

    CYatPixels m_pixels;
    HBITMAP m_cache = nullptr;
    int m_cacheWidth = 0;
    int m_cacheHeight = 0;
};
