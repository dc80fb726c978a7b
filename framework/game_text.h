// Small text, number, colour and geometry helpers of the framework that need
// no window: the pieces of the settings readers, the records and the drawing
// helpers that are plain arithmetic.
#pragma once

#include "yat_types.h"
#include "mfc/cstring.h"

#include <cstddef>
#include <vector>

// The standard decimal conversion (leading white space and a sign, then
// digits; 0 when there are none), saturated at the int range instead of
// overflowing.
int LeadingInt(const char* text);

// The most bytes, at most maxBytes, of text (length bytes) that end on a
// character boundary: a GBK lead byte (0x81..0xFE) and its trail byte are
// never split.
int GbkCutLength(const char* text, int length, int maxBytes);

// Copies text into a field of size bytes, cut at a character boundary so
// that the NUL fits; the rest of the field is zeroed.
void CopyToField(char* field, int size, const char* text);

// A string field of a record, read with the field's size as the limit
// whether or not it holds a terminating zero.
CString FieldText(const char* field, int size);
template <int N> CString FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

// Removes the blanks (' ' only) at the end, then at the start; returns text.
char* TrimBlanks(char* text);

// "r g b" (or one number for all three) to a COLORREF; empty gives def.
COLORREF ParseColor(const char* text, COLORREF def);

// The wealth title of an amount of silver.
void GetWealthTitle(int silver, CString& text);

CString IntToString(int value);

// Puts "http://" in front of an address that names no scheme.
void EnsureHttpPrefix(CString& address);
// Whether text begins with a scheme and "://" (letters first, then letters,
// digits, '+', '-' or '.').
bool HasUrlScheme(const char* text);

// value * dpi / 96 in floating point, truncated toward zero.
int ScaleByDpi(int value, int dpi);

// One copy of a tiled bitmap: where it goes and where in the bitmap it starts.
struct TilePiece {
    int x, y, width, height;  // destination, clipped to the rectangle
    int srcX, srcY;           // first pixel read from the bitmap
};
// The copies that cover [left, right) x [top, bottom) with a width x height
// bitmap laid from the surface's origin. Empty for an empty rectangle or a
// bitmap without size.
std::vector<TilePiece> TileLayout(int left, int top, int right, int bottom, int width, int height);
