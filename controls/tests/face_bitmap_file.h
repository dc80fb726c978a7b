// Face picture files for the chat display's tests: bitmaps drawn with GDI
// and written as 24-bit BMP files. Windows only.
#pragma once

#include "mfc/winsys.h"

#include <string>

// A width x height bitmap file: the top half one colour, the bottom half
// another. False when the bitmap or the file cannot be made.
bool WriteFaceBitmap(const std::string& path, int width, int height, COLORREF top, COLORREF bottom);
