/*
 * Stores a picture as one block of 32-bit pixels, row after row, and resamples it to other sizes.
 * Single-pixel access is bounds checked, while Row hands out a bare pointer for loops that stay
 * within the width. YatResample works on each axis separately, using weights from MakeTaps. It
 * filters alpha like any colour, so pictures with transparency should go through Premultiply
 * first.
 */
#include "imaging/yat_pixels.h"

#include <algorithm>
#include <cmath>

// The old content goes even when the size is refused, so a failed call leaves an empty picture.
bool CYatPixels::Create(int width, int height, uint32_t value)
{
    Clear();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), value);
    return true;
}

void CYatPixels::Clear()
{
    m_pixels.clear();
    // clear() alone would keep the memory reserved.
    m_pixels.shrink_to_fit();
    m_width = m_height = 0;
}

uint32_t CYatPixels::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void CYatPixels::Set(int x, int y, uint32_t value)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = value;
}

uint32_t* CYatPixels::Row(int y)
{
    if (y < 0 || y >= m_height) {
        return nullptr;
    }
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
}

const uint32_t* CYatPixels::Row(int y) const
{
    if (y < 0 || y >= m_height) {
        return nullptr;
    }
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
}

void CYatPixels::MirrorLeftRight()
{
    for (int y = 0; y < m_height; ++y) {
        uint32_t* row = Row(y);
        std::reverse(row, row + m_width);
    }
}

// Not to be run twice on the same pixels, as see-through ones would darken again. With alpha 128,
// a colour of 200 becomes (25600 + 127) / 255 = 100. No result exceeds alpha, since 255 gives
// exactly a.
void CYatPixels::Premultiply()
{
    for (uint32_t& p : m_pixels) {
        int a = YatAlpha(p);
        if (a == 255) {
            continue;
        }
        // Rounded a * c / 255.
        auto scale = [a](int c) { return (c * a + 127) / 255; };
        p = YatPixel(scale(YatRed(p)), scale(YatGreen(p)), scale(YatBlue(p)), a);
    }
}

bool CYatPixels::IsOpaque() const
{
    // Also true for an empty picture.
    return std::all_of(m_pixels.begin(), m_pixels.end(), [](uint32_t p) { return YatAlpha(p) == 255; });
}

namespace {

// The source pixels that make one output pixel along one axis, and their
// weights (summing to 1).
struct Tap {
    // Source index that weights[0] belongs to; the others follow without gaps.
    int first = 0;
    std::vector<float> weights;
};

// Tent filter: its half-width is one source pixel when growing, one output
// pixel (in source pixels) when shrinking, so shrinking averages.
std::vector<Tap> MakeTaps(int srcSize, int dstSize)
{
    std::vector<Tap> taps(static_cast<size_t>(dstSize));
    const double ratio = static_cast<double>(srcSize) / dstSize;
    const double radius = std::max(1.0, ratio);
    for (int i = 0; i < dstSize; ++i) {
        // Maps pixel centres, not corners, so the picture does not shift. Going from 4 to 2
        // pixels, output 0 has its centre at 0.5 * 2 - 0.5 = 0.5, midway between sources 0 and 1.
        const double centre = (i + 0.5) * ratio - 0.5;
        // lo and hi take just the pixels strictly inside the tent. In that example the radius is
        // 2, giving -1 to 2 with raw weights 0.25, 0.75, 0.75, 0.25 and a sum of 2.
        int lo = static_cast<int>(std::floor(centre - radius)) + 1;
        int hi = static_cast<int>(std::ceil(centre + radius)) - 1;
        Tap& tap = taps[static_cast<size_t>(i)];
        std::vector<double> raw;
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            double w = 1.0 - std::abs(j - centre) / radius;
            if (w < 0) {
                w = 0;
            }
            raw.push_back(w);
            sum += w;
        }
        // Pixels beyond an edge repeat the edge pixel.
        tap.first = std::clamp(lo, 0, srcSize - 1);
        int last = std::clamp(hi, 0, srcSize - 1);
        tap.weights.assign(static_cast<size_t>(last - tap.first + 1), 0.0f);
        for (int j = lo; j <= hi; ++j) {
            int at = std::clamp(j, 0, srcSize - 1) - tap.first;
            // Adds rather than assigns, because several j can land on one edge pixel. In the
            // example -1 folds onto 0, so the weights become 0.5, 0.375 and 0.125. Dividing by the
            // sum keeps flat areas at their brightness.
            tap.weights[static_cast<size_t>(at)] += static_cast<float>(raw[static_cast<size_t>(j - lo)] / sum);
        }
    }
    return taps;
}

int ToByte(float v)
{
    int i = static_cast<int>(std::lround(v));
    return std::clamp(i, 0, 255);
}

}  // namespace

bool YatResample(const CYatPixels& src, int width, int height, CYatPixels& out)
{
    // Create empties out before src is read, so the two must be different objects.
    if (src.IsEmpty() || !out.Create(width, height)) {
        out.Clear();
        return false;
    }
    // An exact copy, with no filtering or rounding.
    if (width == src.Width() && height == src.Height()) {
        out = src;
        return true;
    }
    const std::vector<Tap> across = MakeTaps(src.Width(), width);
    const std::vector<Tap> down = MakeTaps(src.Height(), height);

    // Rows first, into four floats a pixel (B, G, R, A), then columns.
    std::vector<float> mid(static_cast<size_t>(src.Height()) * static_cast<size_t>(width) * 4);
    for (int y = 0; y < src.Height(); ++y) {
        const uint32_t* row = src.Row(y);
        float* line = mid.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Tap& tap = across[static_cast<size_t>(x)];
            float* acc = line + static_cast<size_t>(x) * 4;
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const uint32_t p = row[static_cast<size_t>(tap.first) + k];
                const float w = tap.weights[k];
                acc[0] += w * static_cast<float>(YatBlue(p));
                acc[1] += w * static_cast<float>(YatGreen(p));
                acc[2] += w * static_cast<float>(YatRed(p));
                acc[3] += w * static_cast<float>(YatAlpha(p));
            }
        }
    }
    // The sums stay in floats between the passes, so each channel is rounded only once, in ToByte.
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down[static_cast<size_t>(y)];
        uint32_t* row = out.Row(y);
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const float* p =
                    mid.data() +
                    ((static_cast<size_t>(tap.first) + k) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                for (int c = 0; c < 4; ++c) {
                    acc[c] += tap.weights[k] * p[c];
                }
            }
            row[x] = YatPixel(ToByte(acc[2]), ToByte(acc[1]), ToByte(acc[0]), ToByte(acc[3]));
        }
    }
    return true;
}
