// Gradient bands: segments, colour steps, clipping, rotation and the band
// rectangles.
#include "gradient_bands.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The colour of every pixel that the bands cover, in order.
std::vector<COLORREF> Pixels(const GradientBandArray& bands)
{
    std::vector<COLORREF> pixels;
    for (const GradientBand& b : bands) {
        EXPECT_GT(b.width, 0);
        pixels.insert(pixels.end(), static_cast<size_t>(b.width), b.colour);
    }
    return pixels;
}

GradientBandArray Bands(const CGradientBands& g, int total, int from, int to, int phase = 0,
                        int limit = CGradientBands::kNoLimit)
{
    GradientBandArray bands;
    g.CalcBands(bands, phase, total, from, to, limit);
    return bands;
}

const COLORREF kTeal = 0x808000;  // the pop-up notice's start colour
const COLORREF kWhite = 0xFFFFFF;
const COLORREF kBlack = 0;

TEST(GradientBands, StartEndStartOverOneHundred)
{
    CGradientBands g;
    g.SetColors({kTeal, kTeal, kWhite});
    g.SetDirection(CGradientBands::topToBottom);
    GradientBandArray bands = Bands(g, 100, 0, -1);
    // The upper half one band, the lower half one band per pixel: the largest
    // channel difference (red, 255) is cut to the segment's 50 pixels.
    ASSERT_EQ(bands.size(), 51u);
    EXPECT_EQ(bands[0], (GradientBand{kTeal, 50}));
    for (int u = 0; u < 50; ++u) {
        COLORREF expected = CtlRgb(u * 255 / 50, 0x80 + u * 127 / 50, 0x80 + u * 127 / 50);
        EXPECT_EQ(bands[static_cast<size_t>(u) + 1], (GradientBand{expected, 1})) << u;
    }
}

TEST(GradientBands, StepCountFollowsTheLargestChannelDifference)
{
    CGradientBands g;
    g.SetColors({CtlRgb(0, 0, 0), CtlRgb(10, 5, 0)});
    GradientBandArray bands = Bands(g, 100, 0, -1);
    ASSERT_EQ(bands.size(), 10u);
    for (int u = 0; u < 10; ++u) {
        EXPECT_EQ(bands[static_cast<size_t>(u)], (GradientBand{CtlRgb(u, u * 5 / 10, 0), 10})) << u;
    }
    // A falling channel truncates towards zero too: 10 -> 0 over 3 steps
    // gives 10, 7, 4 (10 - 3.33 truncated is 7), not 10, 6, 3.
    g.SetColors({CtlRgb(10, 0, 0), CtlRgb(0, 0, 0)});
    GradientBandArray limited = Bands(g, 30, 0, -1, 0, 3);
    ASSERT_EQ(limited.size(), 3u);
    EXPECT_EQ(limited[0].colour, CtlRgb(10, 0, 0));
    EXPECT_EQ(limited[1].colour, CtlRgb(7, 0, 0));
    EXPECT_EQ(limited[2].colour, CtlRgb(4, 0, 0));
}

TEST(GradientBands, EqualColoursGiveOneBandWhateverTheLength)
{
    CGradientBands g;
    g.SetColors({kTeal, kTeal});
    for (int length : {1, 2, 7, 120, 5000}) {
        GradientBandArray bands = Bands(g, length, 0, -1);
        ASSERT_EQ(bands.size(), 1u) << length;
        EXPECT_EQ(bands[0], (GradientBand{kTeal, length}));
    }
}

TEST(GradientBands, LengthsZeroAndOne)
{
    CGradientBands g;
    g.SetColors({kTeal, kTeal, kWhite});
    EXPECT_TRUE(Bands(g, 0, 0, -1).empty());
    EXPECT_TRUE(Bands(g, 0, 0, -1, 3).empty());
    // One pixel: the first segment ends at 0 and is empty; the second gives
    // its first step.
    GradientBandArray one = Bands(g, 1, 0, -1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (GradientBand{kTeal, 1}));
    EXPECT_EQ(Bands(g, 1, 0, -1, 1), one);  // a full turn is no rotation
}

TEST(GradientBands, SegmentBoundariesAreExactIntegers)
{
    // Three segments of 300 pixels end at 100, 200 and 300: the weights are
    // thirds, which as doubles would put the second end at 199.
    CGradientBands g;
    g.SetColors({kBlack, kWhite, kBlack, kWhite});
    std::vector<COLORREF> px = Pixels(Bands(g, 300, 0, -1));
    ASSERT_EQ(px.size(), 300u);
    EXPECT_EQ(px[0], kBlack);
    EXPECT_EQ(px[100], kWhite);
    EXPECT_EQ(px[200], kBlack);
    EXPECT_NE(px[199], kBlack);
}

TEST(GradientBands, ColourLimitIsSharedAmongSegments)
{
    CGradientBands g;
    g.SetColors({kBlack, kWhite});
    EXPECT_EQ(Bands(g, 1000, 0, -1, 0, 236).size(), 236u);
    EXPECT_EQ(Bands(g, 1000, 0, -1).size(), 255u);
    g.SetColors({kBlack, kWhite, kBlack});
    EXPECT_EQ(Bands(g, 1000, 0, -1, 0, 236).size(), 2u * 118u);
}

TEST(GradientBands, FewerThanTwoStopsAreRefused)
{
    CGradientBands g;
    EXPECT_FALSE(g.SetColors({kTeal}));
    EXPECT_EQ(g.GetColorCount(), 0);
    EXPECT_TRUE(Bands(g, 50, 0, -1).empty());
    EXPECT_TRUE(g.SetColors({kTeal, kWhite}));
    EXPECT_FALSE(g.SetColors(0, nullptr));
    EXPECT_EQ(g.GetColorCount(), 2);
}

// Any part [from, to), rotated or not, is the same pixels as that slice of
// the whole gradient (rotated), and the widths add up to the part's length.
TEST(GradientBands, PartsAndRotationsAreSlicesOfTheWhole)
{
    std::mt19937 random(20261219);
    for (int round = 0; round < 400; ++round) {
        int stops = 2 + static_cast<int>(random() % 4);
        std::vector<COLORREF> colours;
        for (int i = 0; i < stops; ++i) {
            colours.push_back(random() & 0xFFFFFF);
        }
        CGradientBands g;
        g.SetColors(stops, colours.data());
        int total = static_cast<int>(random() % 700);
        int limit = random() % 2 ? CGradientBands::kNoLimit : 236;
        std::vector<COLORREF> whole = Pixels(Bands(g, total, 0, -1, 0, limit));
        ASSERT_EQ(static_cast<int>(whole.size()), total);
        int from = total ? static_cast<int>(random() % static_cast<unsigned>(total + 1)) : 0;
        int to = from + (total - from ? static_cast<int>(random() % static_cast<unsigned>(total - from + 1)) : 0);
        int phase = static_cast<int>(random() % 1500) - 500;
        std::vector<COLORREF> part = Pixels(Bands(g, total, from, to, phase, limit));
        ASSERT_EQ(static_cast<int>(part.size()), to - from) << round;
        int turn = total ? ((phase % total) + total) % total : 0;
        for (int p = from; p < to; ++p) {
            int source = ((p - turn) % total + total) % total;
            ASSERT_EQ(part[static_cast<size_t>(p - from)], whole[static_cast<size_t>(source)])
                << "round " << round << " pixel " << p << " phase " << phase << " total " << total;
        }
    }
}

TEST(GradientBands, RotationOfASingleBandGradient)
{
    CGradientBands g;
    g.SetColors({kTeal, kTeal});
    GradientBandArray bands = Bands(g, 80, 10, 50, 30);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], (GradientBand{kTeal, 40}));
}

TEST(GradientBands, BandRectanglesFollowTheDirection)
{
    const RECT rect{10, 20, 110, 70};  // 100 wide, 50 high
    struct {
        int direction;
        int from;
        int to;
        RECT expected;
    } const cases[] = {
        {CGradientBands::leftToRight, 5, 15, {15, 20, 25, 70}},
        {CGradientBands::rightToLeft, 5, 15, {95, 20, 105, 70}},
        {CGradientBands::topToBottom, 5, 15, {10, 25, 110, 35}},
        {CGradientBands::bottomToTop, 5, 15, {10, 55, 110, 65}},
        {CGradientBands::leftToRight, 0, -1, {10, 20, 110, 70}},
        {CGradientBands::topToBottom, 10, -1, {10, 30, 110, 70}},
        {CGradientBands::bottomToTop, 0, -1, {10, 20, 110, 70}},
    };
    for (const auto& c : cases) {
        CGradientBands g;
        g.SetDirection(c.direction);
        RECT r = g.GetBandRect(rect, c.from, c.to);
        EXPECT_EQ(r.left, c.expected.left) << c.direction << " " << c.from;
        EXPECT_EQ(r.top, c.expected.top) << c.direction << " " << c.from;
        EXPECT_EQ(r.right, c.expected.right) << c.direction << " " << c.from;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.direction << " " << c.from;
    }
}

TEST(GradientBands, DrawModeFollowsTheDevice)
{
    using G = CGradientBands;
    EXPECT_EQ(G::ModeFor(false, 4), G::drawFirstColour);  // a 16-colour display
    EXPECT_EQ(G::ModeFor(false, 1), G::drawFirstColour);
    EXPECT_EQ(G::ModeFor(false, 8), G::drawSolid);
    EXPECT_EQ(G::ModeFor(false, 32), G::drawSolid);
    EXPECT_EQ(G::ModeFor(true, 8), G::drawPaletteBrushes);
    EXPECT_EQ(G::ModeFor(true, 4), G::drawPaletteBrushes);
}

}  // namespace
