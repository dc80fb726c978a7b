// The wait bar's gradient, rotation and band positions.
#include "wait_bar_bands.h"

#include <gtest/gtest.h>

namespace {

struct GradientCase {
    const char* name;
    COLORREF base;
    COLORREF end;
    COLORREF bands[6];
};

const GradientCase kGradients[] = {
    // The skin's defaults: steps -23, -26, -13 (red 46 against 115 ...).
    {"skin_defaults",
     0x1A462E,
     0x429473,
     {CtlRgb(115, 148, 65), CtlRgb(92, 122, 52), CtlRgb(69, 96, 39), CtlRgb(46, 70, 26), CtlRgb(69, 96, 39),
      CtlRgb(92, 122, 52)}},
    {"base_equals_end", 0x336699, 0x336699, {0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699}},
    // Base above end: bands fall and stop at the end channel (step 85: 255,
    // 170, 85, 0 for the bands 3, 2, 1, 0; band 4 to 5 the same way).
    {"falls_to_end",
     CtlRgb(255, 255, 255),
     CtlRgb(0, 0, 0),
     {CtlRgb(0, 0, 0), CtlRgb(85, 85, 85), CtlRgb(170, 170, 170), CtlRgb(255, 255, 255), CtlRgb(170, 170, 170),
      CtlRgb(85, 85, 85)}},
    // Rounded steps that would pass the end colour stop there: red falls by
    // 34 (101 / 3 rounded) to 98, stopped at 99; blue rises by 17 to 61,
    // stopped at 60; green has step 0.
    {"clamped_at_end",
     CtlRgb(200, 50, 10),
     CtlRgb(99, 50, 60),
     {CtlRgb(99, 50, 60), CtlRgb(132, 50, 44), CtlRgb(166, 50, 27), CtlRgb(200, 50, 10), CtlRgb(166, 50, 27),
      CtlRgb(132, 50, 44)}},
};

class WaitBarGradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(WaitBarGradient, BandsFadeFromTheBase)
{
    const GradientCase& c = GetParam();
    CWaitBarBands bar;
    bar.SetColours(c.base, c.end);
    for (int i = 0; i < CWaitBarBands::kBands; ++i) {
        EXPECT_EQ(bar.Band(i), c.bands[i]) << "band " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitBarGradient, ::testing::ValuesIn(kGradients),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitBarBands, StepsRoundHalvesAwayFromZero)
{
    struct {
        int difference;
        int step;
    } const cases[] = {{50, 17}, {-40, -13}, {-70, -23}, {0, 0}, {1, 0}, {2, 1}, {-1, 0}, {-2, -1}, {255, 85}};
    for (const auto& c : cases) {
        EXPECT_EQ(CWaitBarBands::RoundedStep(c.difference), c.step) << c.difference;
    }
    CWaitBarBands bar;
    bar.SetColours(0x1A462E, 0x429473);
    EXPECT_EQ(bar.Step(0), -23);
    EXPECT_EQ(bar.Step(1), -26);
    EXPECT_EQ(bar.Step(2), -13);
}

TEST(WaitBarBands, ColoursStartAsTheEndColour)
{
    CWaitBarBands bar;
    for (int i = 0; i < CWaitBarBands::kBands; ++i) {
        EXPECT_EQ(bar.Band(i), CtlRgb(255, 255, 255));
    }
    EXPECT_EQ(bar.End(), CtlRgb(255, 255, 255));
}

TEST(WaitBarBands, RotationMovesRightAndReturnsAfterSixTicks)
{
    CWaitBarBands bar;
    bar.SetColours(0x1A462E, 0x429473);
    COLORREF start[6];
    for (int i = 0; i < 6; ++i) {
        start[i] = bar.Band(i);
    }
    bar.Rotate();
    EXPECT_EQ(bar.Band(0), start[5]);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(bar.Band(i), start[i - 1]) << i;
    }
    // The base colour travels: band 4 after one tick.
    EXPECT_EQ(bar.Band(4), 0x1A462Eu);
    for (int tick = 1; tick < 6; ++tick) {
        bar.Rotate();
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bar.Band(i), start[i]) << i;
    }
}

TEST(WaitBarBands, BandSpans)
{
    struct {
        int right;
        int from[6];
        int to[6];
    } const cases[] = {
        {120, {0, 20, 40, 60, 80, 100}, {20, 40, 60, 80, 100, 120}},
        // The remainder goes to the last band.
        {125, {0, 20, 40, 60, 80, 100}, {20, 40, 60, 80, 100, 125}},
        // Narrower than six: only the last band has a width.
        {5, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 5}},
        {0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 6; ++i) {
            int from = -1;
            int to = -1;
            CWaitBarBands::BandSpan(i, 0, c.right, &from, &to);
            EXPECT_EQ(from, c.from[i]) << c.right << " band " << i;
            EXPECT_EQ(to, c.to[i]) << c.right << " band " << i;
        }
    }
}

}  // namespace
