// CTestCanvas: a top-down 32-bit DIB section selected into a memory DC, for
// tests that draw and then read pixels back as COLORREF (0x00BBGGRR).
// Windows only.
#pragma once

#include "mfc/winsys.h"
#include "yat_testimage.h"

#include <cstdint>
#include <string>

class CTestCanvas {
public:
    CTestCanvas(int width, int height, COLORREF fill);
    ~CTestCanvas();
    CTestCanvas(const CTestCanvas&) = delete;
    CTestCanvas& operator=(const CTestCanvas&) = delete;

    bool Ready() const { return m_bits && m_dc && m_old; }
    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // CLR_INVALID outside the canvas.
    COLORREF At(int x, int y) const;
    // The pixels of rect that are (or, equal false, are not) of the colour.
    int Count(COLORREF color, const RECT& rect, bool equal = true) const;
    bool SameAs(const CTestCanvas& other) const;
    // The pixels as PNG in the screenshot folder.
    bool SavePng(const std::string& name) const;

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const uint32_t* m_bits = nullptr;
};
