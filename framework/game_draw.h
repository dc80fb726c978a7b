// Drawing, text-measuring and sound helpers of the framework (Windows):
// tiled and transparent blits, the screen's scale against 96 pixels per
// inch, and WAV resources played from memory.
#pragma once

#include "mfc/gdi.h"
#include "mfc/types.h"

// Width and height of text in font (the previous font is selected back).
CSize GetTextSize(CDC* dc, CFont* font, const char* text);

// x and y scaled by the screen's pixels per inch against 96 (measured once).
int ScaleX(int x);
int ScaleY(int y);

// Covers rect with copies of bitmap laid from the surface's origin; a
// bitmap without width fills rect with fill instead.
void TileBitmap(CDC* dc, const RECT& rect, CBitmap* bitmap, COLORREF fill);

// Copies width x height of src at (srcX, srcY) to (x, y), leaving dst as it
// was where the source has the key colour.
BOOL BlitTransparent(CDC* dst, int x, int y, int width, int height, CDC* src, int srcX, int srcY, COLORREF key);
// The same from a bitmap's (0, 0); the two ints are not used.
BOOL BlitTransparentBitmap(CDC* dst, int x, int y, int width, int height, CBitmap* bitmap, int unused1, int unused2,
                           COLORREF key);
// With a ready monochrome mask (white transparent, black opaque) read at the
// same point as the picture; the colour is not used.
BOOL BlitTransparentMasked(CDC* dst, int x, int y, int width, int height, CDC* src, CDC* mask, int srcX, int srcY,
                           COLORREF unused);

// The bytes of the program's WAV resource of type "SOUND" with this id;
// null when there is none.
const void* FindSoundResource(UINT id, DWORD* size = nullptr);
// Plays it from memory, asynchronously, without a default sound and without
// cutting a sound that plays. FALSE when it is missing or cannot play.
BOOL PlaySoundRes(UINT id);
// The same with the caller's flags (plus from memory, no default sound).
BOOL PlaySoundResEx(UINT id, DWORD flags);
