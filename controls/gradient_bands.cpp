// Gradient bands: segments, colour steps and rotation.
#include "gradient_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Appends the part of a band [start, end) that lies in [from, to).
void AppendClipped(GradientBandArray& bands, COLORREF colour, int start, int end, int from, int to)
{
    // Band [10, 30) clipped to [20, 50) becomes 20 to 30, so a width of 10 is appended; a band
    // outside the range gives e <= s and adds nothing.
    int s = std::max(start, from);
    int e = std::min(end, to);
    if (e > s) {
        bands.push_back({colour, e - s});
    }
}

}  // namespace

BOOL CGradientBands::SetColors(std::initializer_list<COLORREF> colours)
{
    return SetColors(static_cast<int>(colours.size()), colours.begin());
}

BOOL CGradientBands::SetColors(int count, const COLORREF* colours)
{
    // Checked before either vector is touched, so a refused call keeps the earlier stops.
    if (count < 2 || !colours) {
        return FALSE;
    }
    m_colours.assign(colours, colours + count);
    // Three stops make two segments, hence weights {1, 1}; CalcPercentBands relies on one weight
    // for each segment.
    m_weights.assign(static_cast<size_t>(count - 1), 1);
    return TRUE;
}

RECT CGradientBands::GetBandRect(const RECT& rect, int from, int to) const
{
    int length = IsVertical() ? rect.bottom - rect.top : rect.right - rect.left;
    if (to == -1) {
        to = length;
    }
    switch (m_direction) {
    case rightToLeft:
        // The reversed directions measure back from the far edge: in a rectangle from 0 to 100,
        // [10, 30) becomes 70 to 90.
        return RECT{rect.right - to, rect.top, rect.right - from, rect.bottom};
    case topToBottom:
        return RECT{rect.left, rect.top + from, rect.right, rect.top + to};
    case bottomToTop:
        return RECT{rect.left, rect.bottom - to, rect.right, rect.bottom - from};
    default:
        return RECT{rect.left + from, rect.top, rect.left + to, rect.bottom};
    }
}

void CGradientBands::CalcBands(GradientBandArray& bands, int phase, int total, int from, int to, int colourLimit) const
{
    if (total > 0) {
        // The remainder keeps the sign of phase, so a negative one is lifted into range: with
        // total 100, -30 becomes 70 and 130 becomes 30.
        phase %= total;
        if (phase < 0) {
            phase += total;
        }
    }
    // A phase that is a multiple of total has been reduced to 0 by now and needs no rotation.
    if (total <= 0 || phase == 0 || m_colours.size() < 2) {
        CalcPercentBands(bands, total, from, to, colourLimit);
        return;
    }
    if (to == -1) {
        to = total;
    }
    GradientBandArray whole;
    // The whole length is computed, not just [from, to), because the requested part can draw on
    // both ends of the unrotated gradient.
    CalcPercentBands(whole, total, 0, total, colourLimit);
    // A single band looks the same however it is rotated.
    if (whole.size() < 2) {
        if (to > from) {
            bands.push_back({m_colours[0], to - from});
        }
        return;
    }
    // The rotated gradient: the part from total - phase on first, then the
    // rest; each piece is clipped to [from, to) where it lands.
    int cut = total - phase;
    int source = 0;  // position in the unrotated gradient
    GradientBandArray head;
    GradientBandArray tail;
    for (const GradientBand& band : whole) {
        int start = source;
        int end = source + band.width;
        source = end;
        // A band lying across the cut is split between the two lists: with total 100 and phase 30
        // the cut is 70, and a band from 60 to 80 puts 10 pixels in head and 10 in tail.
        if (end > cut) {  // from cut onwards: lands at start - cut
            int s = std::max(start, cut);
            head.push_back({band.colour, end - s});
        }
        if (start < cut) {  // before cut: lands at start + phase
            tail.push_back({band.colour, std::min(end, cut) - start});
        }
    }
    // Position in the rotated gradient. It advances by the full band width even when clipping
    // drops part of the band, so later bands still land in the right place.
    int pos = 0;
    for (const GradientBandArray* part : {&head, &tail}) {
        for (const GradientBand& band : *part) {
            AppendClipped(bands, band.colour, pos, pos + band.width, from, to);
            pos += band.width;
            if (pos >= to) {
                return;
            }
        }
    }
}

void CGradientBands::CalcPercentBands(GradientBandArray& bands, int total, int from, int to, int colourLimit) const
{
    if (to == -1) {
        to = total;
    }
    if (m_colours.empty()) {
        return;
    }
    if (m_colours.size() == 1) {
        if (to > from) {
            bands.push_back({m_colours[0], to - from});
        }
        return;
    }
    int segments = static_cast<int>(m_colours.size()) - 1;
    // The limit is shared by integer division: 236 over 3 segments gives 78 each. A share of 0 is
    // raised to one step in InterpolateColors.
    int limit = colourLimit == kNoLimit ? kNoLimit : colourLimit / segments;
    int64_t weightSum = 0;
    for (int w : m_weights) {
        weightSum += w;
    }
    int64_t weightSoFar = 0;
    int start = 0;
    for (int i = 0; i < segments; ++i) {
        weightSoFar += m_weights[static_cast<size_t>(i)];
        // Ends come from the running weight sum, so rounding does not build up: three equal
        // weights over 100 pixels end at 33, 66 and 100. The last segment takes total itself, and
        // the 64-bit product keeps long gradients from overflowing.
        int end =
            i == segments - 1 || weightSum <= 0 ? total : static_cast<int>(int64_t{total} * weightSoFar / weightSum);
        if (end > from) {
            // InterpolateColors counts from the start of its segment, so the requested range is
            // shifted to match.
            int segFrom = std::max(from, start) - start;
            int segTo = std::min(to, end) - start;
            if (segTo > segFrom) {
                InterpolateColors(bands, m_colours[static_cast<size_t>(i)], m_colours[static_cast<size_t>(i) + 1],
                                  end - start, segFrom, segTo, limit);
            }
            if (end >= to) {
                return;
            }
        }
        start = end;
    }
}

void CGradientBands::InterpolateColors(GradientBandArray& bands, COLORREF colour1, COLORREF colour2, int length,
                                       int from, int to, int stepLimit) const
{
    if (to == -1) {
        to = length;
    }
    int dr = CtlRed(colour2) - CtlRed(colour1);
    int dg = CtlGreen(colour2) - CtlGreen(colour1);
    int db = CtlBlue(colour2) - CtlBlue(colour1);
    // More steps than the largest channel difference would only repeat colours, and more than
    // length would give empty bands. The minimum of one covers equal colours and keeps the
    // divisions below valid.
    int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    steps = std::min(steps, stepLimit);
    steps = std::min(steps, length);
    steps = std::max(steps, 1);
    for (int u = 0; u < steps; ++u) {
        int start = static_cast<int>(int64_t{u} * length / steps);
        // With 7 pixels and 3 steps the bands are 0 to 2, 2 to 4 and 4 to 7; the last one takes up
        // the remainder. Its colour stops one step short of colour2, which is where the next
        // segment starts.
        int end = u == steps - 1 ? length : static_cast<int>(int64_t{u + 1} * length / steps);
        if (end <= from) {
            continue;
        }
        // Integer division truncates towards zero, as the design's floats do.
        COLORREF colour = CtlRgb(CtlRed(colour1) + u * dr / steps, CtlGreen(colour1) + u * dg / steps,
                                 CtlBlue(colour1) + u * db / steps);
        AppendClipped(bands, colour, start, end, from, to);
        if (end >= to) {
            return;
        }
    }
}
