// Window captures for UI tests (Windows only): BitBlt from the window's DC
// into a 32-bit top-down DIB section. BitBlt, not PrintWindow: under Wine
// PrintWindow only sends WM_PRINT, so child controls and windows that paint
// in WM_PAINT come out empty. The window must be shown and painted first
// (YatPumpMessages after UpdateWindow). Without a window manager a
// WS_CAPTION window has no frame on screen; capture pop-ups or client areas.
#pragma once

#include "mfc/winsys.h"
#include "yat_testimage.h"

// The whole window (GetWindowDC, the window rectangle's size); false and an
// empty image when the window or the capture fails.
bool YatCaptureWindow(HWND window, CTestImage& image);
// The client area only (GetDC, the client rectangle's size).
bool YatCaptureClient(HWND window, CTestImage& image);
// A bitmap's pixels (a colour or monochrome bitmap that no DC holds); false
// and an empty image when it cannot be read.
bool YatCaptureBitmap(HBITMAP bitmap, CTestImage& image);
// YatCaptureWindow, written as PNG to YatScreenshotPath(name).
bool YatSaveWindowShot(HWND window, const std::string& name);

// The calling thread's first top-level window of the class (a tracked
// menu's "#32768"), or null. Unlike FindWindow it never answers with another
// program's window on the same display.
HWND YatFindThreadWindow(const char* className);

// Handles every message waiting for this thread's windows, for at most
// timeoutMs milliseconds; returns early once the queue is empty.
void YatPumpMessages(DWORD timeoutMs = 1000);
