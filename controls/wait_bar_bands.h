// The wait bar's six bands: a gradient that peaks at the base colour in the
// base band and fades towards the end colour on both sides, rotated one band
// per animation tick, and the band positions across the strip. Portable.
#pragma once

#include "ctl_colour.h"

class CWaitBarBands {
public:
    static constexpr int kBands = 6;
    static constexpr int kBaseBand = 3;

    // Before SetColours every band has the end colour (white).
    CWaitBarBands();

    // Rebuilds the gradient: band kBaseBand gets base, each band further out
    // moves every channel one step towards end, never past it.
    void SetColours(COLORREF base, COLORREF end);
    // One tick: every colour moves one band to the right, the last to band 0.
    void Rotate();

    COLORREF Band(int i) const { return m_bands[i]; }
    COLORREF Base() const { return m_base; }
    COLORREF End() const { return m_end; }
    // Per-band change of red, green and blue.
    int Step(int channel) const { return m_steps[channel]; }

    // The horizontal extent [*from, *to) of band i on a strip whose client
    // rectangle runs from left to right: right / 6 pixels each, the last
    // reaching the right edge.
    static void BandSpan(int i, int left, int right, int* from, int* to);
    // (base - end) / kBaseBand rounded to the nearest integer, halves away
    // from zero.
    static int RoundedStep(int difference);

private:
    COLORREF m_bands[kBands];
    COLORREF m_base = 0;
    COLORREF m_end = CtlRgb(255, 255, 255);
    int m_steps[3] = {0, 0, 0};
};
