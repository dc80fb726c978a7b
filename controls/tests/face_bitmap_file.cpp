// Face picture files drawn for the chat display's tests.
#include "face_bitmap_file.h"

#include <cstdio>

bool WriteFaceBitmap(const std::string& path, int width, int height, COLORREF top, COLORREF bottom)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the section bottom-up, the same row order a BMP file uses, so the
    // pixels can be written to the file as they lie in memory.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) {
        return false;
    }
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, dib);
    HBRUSH topBrush = ::CreateSolidBrush(top);
    HBRUSH bottomBrush = ::CreateSolidBrush(bottom);
    RECT upper = {0, 0, width, height / 2};
    RECT lower = {0, height / 2, width, height};
    ::FillRect(dc, &upper, topBrush);
    ::FillRect(dc, &lower, bottomBrush);
    ::GdiFlush();
    ::SelectObject(dc, old);
    ::DeleteObject(topBrush);
    ::DeleteObject(bottomBrush);
    ::DeleteDC(dc);

    // BMP rows are padded to a multiple of four bytes, as the section's rows are. A width of 24
    // gives 72 bytes and needs no padding; a width of 5 gives 15 bytes, rounded up to 16.
    DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    info.bmiHeader.biSizeImage = imageSize;
    FILE* f = fopen(path.c_str(), "wb");
    bool ok = f && fwrite(&file, sizeof file, 1, f) == 1 && fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 &&
              fwrite(bits, imageSize, 1, f) == 1;
    if (f) {
        // fclose stands first so that it runs even after a failed write, and a failure to flush
        // the last bytes also makes the result false.
        ok = fclose(f) == 0 && ok;
    }
    ::DeleteObject(dib);
    return ok;
}
