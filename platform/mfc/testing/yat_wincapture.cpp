/*
 * Copies what a window or bitmap shows into a CTestImage, and offers helpers to find a window and
 * let it paint. The capture functions each get a DC and a size and hand them to CaptureDc, which
 * does the copying and the colour conversion. On failure they leave the image empty, so a test
 * cannot mistake an older picture for a new one.
 */
#include "yat_wincapture.h"

namespace {

// Copies width x height pixels from (x, y) of source into image.
bool CaptureDc(HDC source, int x, int y, int width, int height, CTestImage& image)
{
    image = CTestImage();
    if (!source || !image.Create(width, height)) {
        return false;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP dib = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool ok = false;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memory, dib);
        ok = BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY) != FALSE;
        // GDI may batch its calls, so the copy must be finished before the bits are read directly.
        GdiFlush();
        if (ok) {
            // A 32-bit DIB pixel is 0x00RRGGBB in memory order B, G, R, 0.
            const auto* dibPixels = static_cast<const uint32_t*>(bits);
            for (int row = 0; row < height; ++row) {
                uint32_t* out = image.Row(row);
                const uint32_t* in = dibPixels + static_cast<size_t>(row) * static_cast<size_t>(width);
                for (int col = 0; col < width; ++col) {
                    uint32_t p = in[col];
                    // Swaps red and blue and keeps green: 0x00FF8040 becomes 0x004080FF.
                    out[col] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
                }
            }
        }
        // The DIB has to leave the DC before it can be deleted.
        SelectObject(memory, old);
    }
    if (dib) {
        DeleteObject(dib);
    }
    if (memory) {
        DeleteDC(memory);
    }
    if (!ok) {
        image = CTestImage();
    }
    return ok;
}

}  // namespace

bool YatCaptureWindow(HWND window, CTestImage& image)
{
    RECT rect;
    if (!IsWindow(window) || !GetWindowRect(window, &rect)) {
        image = CTestImage();
        return false;
    }
    HDC dc = GetWindowDC(window);
    // A window DC has its origin at the window's top-left corner, frame included, so the copy
    // starts at (0, 0) wherever the window is on screen.
    bool ok = CaptureDc(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, image);
    if (dc) {
        ReleaseDC(window, dc);
    }
    return ok;
}

bool YatCaptureBitmap(HBITMAP bitmap, CTestImage& image)
{
    BITMAP info = {};
    HDC memory = nullptr;
    HGDIOBJ old = nullptr;
    if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
        memory = CreateCompatibleDC(nullptr);
        // A bitmap can be in only one DC at a time. If another one holds it, the selection fails
        // and old stays null.
        old = memory ? SelectObject(memory, bitmap) : nullptr;
    }
    // A monochrome bitmap's bits become the DC's text (0) and background
    // (1) colours: black and white in a fresh DC.
    bool ok = old && CaptureDc(memory, 0, 0, info.bmWidth, info.bmHeight, image);
    if (old) {
        SelectObject(memory, old);
    }
    if (memory) {
        DeleteDC(memory);
    }
    // CaptureDc may not have run at all, so the caller's image is cleared here as well.
    if (!ok) {
        image = CTestImage();
    }
    return ok;
}

bool YatCaptureClient(HWND window, CTestImage& image)
{
    RECT rect;
    if (!IsWindow(window) || !GetClientRect(window, &rect)) {
        image = CTestImage();
        return false;
    }
    HDC dc = GetDC(window);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    bool ok = CaptureDc(dc, 0, 0, rect.right, rect.bottom, image);
    if (dc) {
        ReleaseDC(window, dc);
    }
    return ok;
}

bool YatSaveWindowShot(HWND window, const std::string& name)
{
    CTestImage image;
    return YatCaptureWindow(window, image) && image.WritePng(YatScreenshotPath(name));
}

void YatPumpMessages(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    MSG msg;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The time is checked between messages, so a slow handler can overrun it, and a timeout of
    // 0 handles none.
    while (GetTickCount() - start < timeoutMs && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

namespace {

// Carries the wanted name into the enumeration callback and the result back out, through its
// LPARAM.
struct ClassSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK FindClassWindow(HWND window, LPARAM param)
{
    ClassSearch* search = reinterpret_cast<ClassSearch*>(param);
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    // Window class names ignore case, and so does this comparison. Returning FALSE ends the
    // enumeration at the first match.
    if (lstrcmpiA(name, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND YatFindThreadWindow(const char* className)
{
    ClassSearch search{className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindClassWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
