// The gradient painter's drawing.
#include "gradient_painter.h"

// Turns the requested part of the gradient into solid fills laid side by side along the direction.
// The device's capabilities choose the mode first; CalcBands then yields colours and widths, and
// GetBandRect maps each running position to a rectangle.
void CGradientPainter::Draw(CDC* dc, const RECT& rect, int from, int to, int phase)
{
    if (!dc || !dc->GetSafeHdc()) {
        return;
    }
    DrawMode mode = ModeFor((dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0,
                            dc->GetDeviceCaps(BITSPIXEL) * dc->GetDeviceCaps(PLANES));
    if (mode == drawFirstColour) {
        if (!m_colours.empty()) {
            RECT part = GetBandRect(rect, from, to);
            dc->FillSolidRect(&part, m_colours[0]);
        }
        return;
    }
    int length = IsVertical() ? rect.bottom - rect.top : rect.right - rect.left;
    if (to == -1) {
        to = length;
    }
    // Only the gradient is scaled; from and to stay in rectangle pixels. Scale 2 on 100 pixels
    // gives total 200, so the rectangle shows its first half.
    int total = static_cast<int>(static_cast<float>(length) * m_scale);
    GradientBandArray bands;
    CalcBands(bands, phase, total, from, to, mode == drawPaletteBrushes ? kPaletteColourLimit : kNoLimit);
    int pos = from;
    for (const GradientBand& band : bands) {
        RECT r = GetBandRect(rect, pos, pos + band.width);
        if (mode == drawPaletteBrushes) {
            CBrush brush(band.colour);
            dc->FillRect(&r, &brush);
        } else {
            dc->FillSolidRect(&r, band.colour);
        }
        pos += band.width;
    }
}
