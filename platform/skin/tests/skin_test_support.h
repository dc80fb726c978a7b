// Helpers of the engine's Wine tests: the program's folder (where the DLL
// and the skins are copied), fixture skins written into scratch folders,
// and a 32-bit DIB to paint into and read back.
#pragma once

#include "mfc/winsys.h"
#include "skin/skin_engine.h"

#include <functional>
#include <string>

// The folder of the test program, ending in a backslash.
std::string ProgramFolder();

// A 24-bit BMP file of the given size, pixels from colourAt(x, y).
bool WriteBmp(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& colourAt);
// A four-frame button strip, frames frameWidth x height of the four
// colours (normal, hot, pressed, disabled); pixel (0, 0) of each frame is
// the key colour.
bool WriteButtonStrip(const std::string& path, int frameWidth, int height, const COLORREF (&colours)[4]);
bool WriteText(const std::string& path, const std::string& text);

constexpr COLORREF kKey = RGB(255, 0, 255);

// A top-down 32-bit DIB section selected into its own memory DC.
class CDibCanvas {
public:
    CDibCanvas(int width, int height, COLORREF fill);
    ~CDibCanvas();
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    // As COLORREF; CLR_INVALID outside.
    COLORREF Pixel(int x, int y) const;
    void Fill(const RECT& rect, COLORREF colour);

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const DWORD* m_bits = nullptr;
};
