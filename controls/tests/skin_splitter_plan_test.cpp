// The skinned splitter: its layout sizes over a few client widths, what each
// bar style paints, and the tiling of a bar bitmap.
#include "skin_splitter_plan.h"

#include <gtest/gtest.h>

namespace {

// Two columns as the main frame has them: the first asks for ideal pixels.
struct LayoutCase {
    int width;
    int ideal;
    int min;
    int first;   // width of column 0
    int second;  // width of column 1
    int secondLeft;
};

TEST(SkinSplitterPlan, TwoColumnsOverClientWidths)
{
    // Border 1 on each side, gap 5: the inside is width - 2.
    const LayoutCase cases[] = {
        {800, 200, 10, 200, 800 - 2 - 200 - 5, 1 + 200 + 5},
        {400, 200, 10, 200, 400 - 2 - 205, 206},
        // Six pixels after the first column: one after the gap, below the
        // second's minimum, so it is hidden and the first gets 1 + 2 more.
        {208, 200, 10, 203, 0, 1 + 203 + 5},
        {212, 200, 10, 200 + 5 + 2, 0, 1 + 207 + 5},
        // Too small for both: the second gets 0, the first the rest less
        // the gap's 5 - 2.
        {150, 200, 10, 148 - 3, 0, 1 + 145 + 5},
    };
    for (const LayoutCase& c : cases) {
        CSplitterLayout layout;
        ASSERT_TRUE(layout.SetGrid(1, 2));
        layout.Column(0).ideal = c.ideal;
        layout.Column(0).min = c.min;
        layout.Column(1).min = c.min;
        layout.Row(0).ideal = 300;
        layout.Layout(c.width, 300, CSkinSplitterPlan::Metrics());
        EXPECT_EQ(layout.Column(0).cur, c.first) << c.width;
        EXPECT_EQ(layout.Column(1).cur, c.second) << c.width;
        EXPECT_EQ(layout.Pane(0, 0).left, 1) << c.width;
        EXPECT_EQ(layout.Pane(0, 1).left, c.secondLeft) << c.width;
        EXPECT_EQ(layout.Row(0).cur, 298) << c.width;
        EXPECT_EQ(layout.ColumnBar(0).Width(), 5) << c.width;
    }
}

TEST(SkinSplitterPlan, WhatEachStylePaints)
{
    using P = CSkinSplitterPlan;
    struct {
        int style;
        int part;
        bool dc;
        P::Paint paint;
    } const cases[] = {
        {0, P::partBorder, true, {false, P::frameShadowHighlight, false, false, false}},
        {0, P::partBar, true, {true, P::frameNone, false, false, false}},
        {0, P::partBorder, false, {true, P::frameNone, false, false, false}},
        {1, P::partBorder, true, {false, P::frameGrayTextHighlight, false, false, false}},
        {1, P::partBar, true, {true, P::frameNone, true, false, false}},
        {1, P::partBar, false, {true, P::frameNone, false, false, false}},
        {1, P::partIntersection, true, {true, P::frameNone, false, false, false}},
        {2, P::partBorder, true, {}},
        {2, P::partBar, true, {true, P::frameNone, false, true, false}},
        {2, P::partBox, true, {true, P::frameNone, false, false, false}},
        {3, P::partBar, true, {true, P::frameNone, false, true, true}},
        {3, P::partBorder, true, {}},
        {4, P::partBorder, true, {false, P::frameBarColour, false, false, false}},
        {4, P::partBar, true, {true, P::frameNone, true, false, false}},
        {7, P::partBar, true, {}},
        {7, P::partBorder, true, {}},
        {7, P::partBar, false, {}},
        {-1, P::partBar, true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P::PaintFor(c.style, c.part, c.dc), c.paint) << c.style << " " << c.part << " " << c.dc;
    }
}

TEST(SkinSplitterPlan, HorizontalBarTilesFromTheClientOrigin)
{
    // A bar 300 x 5 at (0, 120) with a 16 x 16 bitmap: source row 8.
    std::vector<CSkinSplitterPlan::Tile> tiles = CSkinSplitterPlan::TileRect(RECT{0, 120, 300, 125}, 16, 16);
    ASSERT_EQ(tiles.size(), 19u);  // 18 whole columns and a cut one of 12
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].y, 120);
        EXPECT_EQ(tiles[i].height, 5);
        EXPECT_EQ(tiles[i].srcY, 8);
        EXPECT_EQ(tiles[i].srcX, 0);
        EXPECT_EQ(tiles[i].x, static_cast<int>(i) * 16);
    }
    EXPECT_EQ(tiles.back().width, 12);
}

TEST(SkinSplitterPlan, TilesCoverTheRectangleOnceWithTheAnchoredPattern)
{
    const RECT rects[] = {{203, 1, 208, 599}, {7, 9, 45, 50}, {0, 0, 16, 16}, {-5, -3, 20, 11}};
    const int sizes[][2] = {{16, 16}, {5, 32}, {7, 3}, {1, 1}};
    for (const RECT& r : rects) {
        for (const auto& s : sizes) {
            std::vector<CSkinSplitterPlan::Tile> tiles = CSkinSplitterPlan::TileRect(r, s[0], s[1]);
            int w = r.right - r.left;
            int h = r.bottom - r.top;
            std::vector<int> covered(static_cast<size_t>(w * h), 0);
            for (const auto& t : tiles) {
                ASSERT_GT(t.width, 0);
                ASSERT_GT(t.height, 0);
                ASSERT_LE(t.srcX + t.width, s[0]);
                ASSERT_LE(t.srcY + t.height, s[1]);
                for (int y = t.y; y < t.y + t.height; ++y) {
                    for (int x = t.x; x < t.x + t.width; ++x) {
                        ASSERT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom) << x << "," << y;
                        // The pattern pixel this point shows is fixed by its
                        // client position.
                        ASSERT_EQ(t.srcX + (x - t.x), ((x % s[0]) + s[0]) % s[0]);
                        ASSERT_EQ(t.srcY + (y - t.y), ((y % s[1]) + s[1]) % s[1]);
                        ++covered[static_cast<size_t>((y - r.top) * w + (x - r.left))];
                    }
                }
            }
            for (int n : covered) {
                ASSERT_EQ(n, 1);
            }
        }
    }
}

TEST(SkinSplitterPlan, NoBitmapOrEmptyRectangleGivesNoTiles)
{
    EXPECT_TRUE(CSkinSplitterPlan::TileRect(RECT{0, 0, 10, 10}, 0, 16).empty());
    EXPECT_TRUE(CSkinSplitterPlan::TileRect(RECT{0, 0, 10, 10}, 16, 0).empty());
    EXPECT_TRUE(CSkinSplitterPlan::TileRect(RECT{5, 5, 5, 10}, 16, 16).empty());
}

TEST(SkinSplitterPlan, WiderThanTallTakesTheHorizontalBitmap)
{
    EXPECT_TRUE(CSkinSplitterPlan::UsesHorizontalBitmap(RECT{0, 120, 300, 125}));
    EXPECT_FALSE(CSkinSplitterPlan::UsesHorizontalBitmap(RECT{200, 1, 205, 599}));
    EXPECT_FALSE(CSkinSplitterPlan::UsesHorizontalBitmap(RECT{0, 0, 5, 5}));
}

}  // namespace
