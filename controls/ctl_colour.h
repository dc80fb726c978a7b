// COLORREF on every build (red in the low byte) and the channel helpers the
// portable control cores use. On Windows the type is the system's.
#pragma once

#include "mfc/wintypes.h"

#ifndef _WIN32
typedef DWORD COLORREF;
#endif

constexpr COLORREF CtlRgb(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int CtlRed(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int CtlGreen(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int CtlBlue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
