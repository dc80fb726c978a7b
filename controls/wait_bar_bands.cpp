// The wait bar's band colours and positions.
#include "wait_bar_bands.h"

namespace {

int Channel(COLORREF c, int channel)
{
    return channel == 0 ? CtlRed(c) : channel == 1 ? CtlGreen(c) : CtlBlue(c);
}

// One band further from the base: the neighbour's channel less the step,
// stopped at the end colour's channel on the side the step moves towards.
int Fade(int neighbour, int step, int end)
{
    // A positive step means the base lies above the end, so the channel falls. With base 200, end
    // 99 and step 34 the bands go 200, 166, 132, and then 98 is held at 99.
    int value = neighbour - step;
    if (step >= 0) {
        return value < end ? end : value;
    }
    return value > end ? end : value;
}

COLORREF FadeColour(COLORREF neighbour, const int* steps, COLORREF end)
{
    return CtlRgb(Fade(CtlRed(neighbour), steps[0], CtlRed(end)), Fade(CtlGreen(neighbour), steps[1], CtlGreen(end)),
                  Fade(CtlBlue(neighbour), steps[2], CtlBlue(end)));
}

}  // namespace

CWaitBarBands::CWaitBarBands()
{
    for (COLORREF& band : m_bands) {
        band = m_end;
    }
}

int CWaitBarBands::RoundedStep(int difference)
{
    int magnitude = difference < 0 ? -difference : difference;
    // Adding half the divisor before the integer division rounds to nearest: 50 gives 103 / 6 =
    // 17. Working on the magnitude keeps both signs symmetric, so -40 gives -13.
    int rounded = (2 * magnitude + kBaseBand) / (2 * kBaseBand);
    return difference < 0 ? -rounded : rounded;
}

void CWaitBarBands::SetColours(COLORREF base, COLORREF end)
{
    m_base = base;
    m_end = end;
    for (int channel = 0; channel < 3; ++channel) {
        m_steps[channel] = RoundedStep(Channel(base, channel) - Channel(end, channel));
    }
    m_bands[kBaseBand] = base;
    // Both loops run outwards because each band is derived from its inner neighbour, which must be
    // set first.
    for (int i = kBaseBand - 1; i >= 0; --i) {
        m_bands[i] = FadeColour(m_bands[i + 1], m_steps, end);
    }
    for (int i = kBaseBand + 1; i < kBands; ++i) {
        m_bands[i] = FadeColour(m_bands[i - 1], m_steps, end);
    }
}

void CWaitBarBands::Rotate()
{
    COLORREF last = m_bands[kBands - 1];
    // Copying from the top down reads each band before it is overwritten.
    for (int i = kBands - 1; i > 0; --i) {
        m_bands[i] = m_bands[i - 1];
    }
    m_bands[0] = last;
}

void CWaitBarBands::BandSpan(int i, int left, int right, int* from, int* to)
{
    // For right = 125 the width is 20 and the last band takes 100 to 125.
    int width = right / kBands;
    *from = left + width * i;
    *to = i == kBands - 1 ? right : *from + width;
}
