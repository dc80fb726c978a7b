// The arithmetic of a multi-colour linear gradient drawn as bands of solid
// colour: the stops, the segments between them (equal weights), the colour
// steps inside a segment and the rectangle of a band along the direction.
// Positions are integer arithmetic, so every build gives the same bands.
// Portable; CGradientPainter draws the bands.
#pragma once

#include "ctl_colour.h"
#include "mfc/types.h"

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <vector>

// One band: a colour and its width in pixels along the direction.
struct GradientBand {
    COLORREF colour = 0;
    int width = 0;
    bool operator==(const GradientBand&) const = default;
};
typedef std::vector<GradientBand> GradientBandArray;

class CGradientBands {
public:
    enum Direction { leftToRight = 0, rightToLeft = 1, topToBottom = 2, bottomToTop = 3 };
    // A colour limit that limits nothing.
    static constexpr int kNoLimit = INT_MAX;

    // How a device is painted: fewer than 8 bits per pixel without a
    // palette gets the first colour only; a palette device gets brushes of
    // at most kPaletteColourLimit colours; the rest solid fills.
    enum DrawMode { drawFirstColour, drawSolid, drawPaletteBrushes };
    static constexpr int kPaletteColourLimit = 236;
    static DrawMode ModeFor(bool paletteDevice, int bitsPerPixel)
    {
        return paletteDevice ? drawPaletteBrushes : bitsPerPixel < 8 ? drawFirstColour : drawSolid;
    }

    CGradientBands() = default;
    virtual ~CGradientBands() = default;

    // The stops, at least two (FALSE and nothing changed otherwise); every
    // segment between neighbours gets the same weight.
    BOOL SetColors(std::initializer_list<COLORREF> colours);
    BOOL SetColors(int count, const COLORREF* colours);
    int GetColorCount() const { return static_cast<int>(m_colours.size()); }
    COLORREF GetColor(int i) const { return m_colours[static_cast<std::size_t>(i)]; }

    void SetDirection(int direction) { m_direction = direction; }
    int GetDirection() const { return m_direction; }
    bool IsVertical() const { return m_direction == topToBottom || m_direction == bottomToTop; }
    // The gradient's total length is the rectangle's length times scale.
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }

    // The rectangle of the part [from, to) along the direction; to -1 is
    // the whole length.
    RECT GetBandRect(const RECT& rect, int from, int to) const;

    // The bands of [from, to) of a gradient total pixels long, rotated by
    // phase (its last phase pixels moved to its start).
    virtual void CalcBands(GradientBandArray& bands, int phase, int total, int from, int to, int colourLimit) const;
    // The bands of [from, to) (to -1: total) without rotation: each segment
    // through InterpolateColors, the colour limit shared out among them.
    virtual void CalcPercentBands(GradientBandArray& bands, int total, int from, int to, int colourLimit) const;
    // The steps from colour1 to colour2 over length pixels, those within
    // [from, to) (to -1: length): one step per unit of the largest channel
    // difference, at most stepLimit and at most length, at least one.
    virtual void InterpolateColors(GradientBandArray& bands, COLORREF colour1, COLORREF colour2, int length, int from,
                                   int to, int stepLimit) const;

protected:
    std::vector<COLORREF> m_colours;
    // Relative weight of each segment; the segments end at total x (the
    // weights so far) / (all weights).
    std::vector<int> m_weights;
    int m_direction = leftToRight;
    float m_scale = 1.0f;
};
