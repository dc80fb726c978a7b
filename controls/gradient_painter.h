// CGradientPainter: fills a rectangle with the bands of CGradientBands, each
// band one solid fill. On a device of fewer than 8 bits per pixel (and no
// palette) the part is filled with the first colour only; a palette device
// limits the colours to 236 and fills with brushes. Windows only.
#pragma once

#include "gradient_bands.h"
#include "mfc/gdi.h"

class CGradientPainter : public CGradientBands {
public:
    // Paints the part [from, to) of the gradient along the direction (to
    // -1: the rectangle's whole length), rotated by phase.
    virtual void Draw(CDC* dc, const RECT& rect, int from = 0, int to = -1, int phase = 0);
};
