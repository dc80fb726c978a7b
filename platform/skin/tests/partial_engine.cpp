// A stand-in engine with one entry only, for the binding's tests.
#include "mfc/winsys.h"

extern "C" HBITMAP WINAPI skinppGetBitmapRes(LPCSTR)
{
    static HBITMAP bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    return bitmap;
}
