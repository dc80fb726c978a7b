// The splitter's and the frame's layout arithmetic, worked out by hand from
// the layout rules: row and column sizes, pane and bar rectangles after a
// resize, hit tests, the limits of a bar drag and the docking of bars.
#include "mfc/framelayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call of LayoutRowCol: info, extent and gap go in, and expected lists the cur value of each
// entry afterwards.
struct RowColCase {
    const char* name;
    std::vector<SplitterRowCol> info;  // ideal and min; cur is the output
    int extent;
    int gap;
    std::vector<int> expected;
};

TEST(SplitterLayout, RowsAndColumnsFromIdealAndMinimumSizes)
{
    // Two traces: 1000 - 739 - 7 leaves 254 for the last column. At 300 the last one is hidden and
    // the first ends at 300 - 7 + 2 = 295, or 297 with a gap of 5. A hidden last column thus gives
    // its room back, less the gap plus 2.
    const RowColCase cases[] = {
        {"one column takes everything", {{100, 0}}, 300, 7, {300}},
        {"the last takes what is left", {{739, 0}, {0, 0}}, 1000, 7, {739, 254}},
        {"too small for both: the second gets 0, the first the rest less a bar", {{739, 0}, {0, 0}}, 300, 7, {295, 0}},
        {"the skin's gap", {{739, 0}, {0, 0}}, 300, 5, {297, 0}},
        {"below its minimum: hidden, the room and 2 go to the one before", {{200, 0}, {0, 100}}, 250, 7, {245, 0}},
        {"an ideal below the minimum starts at 0", {{30, 50}, {0, 0}}, 400, 7, {0, 393}},
        {"four rows with ideal heights", {{50, 0}, {150, 0}, {200, 0}, {0, 0}}, 600, 7, {50, 150, 200, 179}},
        {"an inner row of ideal 0 stays hidden", {{100, 0}, {0, 0}, {100, 0}, {0, 0}}, 400, 7, {100, 0, 100, 179}},
        {"room of exactly the gap goes to the column less the gap plus 2", {{93, 0}, {0, 0}}, 100, 7, {95, 0}},
        {"a row that does not fit gets the room left", {{300, 0}, {300, 0}, {0, 0}}, 310, 7, {300, 3, 0}},
        {"no room at all", {{10, 0}, {0, 0}}, -4, 7, {0, 0}},
    };
    for (const RowColCase& c : cases) {
        // A copy, because the layout writes cur into the array and the cases are const.
        std::vector<SplitterRowCol> info = c.info;
        CSplitterLayout::LayoutRowCol(info.data(), static_cast<int>(info.size()), c.extent, c.gap);
        std::vector<int> got;
        for (const SplitterRowCol& i : info) {
            got.push_back(i.cur);
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

SplitterMetrics PlatformMetrics()
{
    return SplitterMetrics{};  // bars and gaps 7, borders 2, no share
}

TEST(SplitterLayout, PaneRectanglesFollowTheClientSize)
{
    // One layout goes through all the sizes with its ideal set once. At width 800 the inside is
    // 2..798: the left pane ends at 302, the bar at 309, and the right pane takes the rest. At 200
    // the left pane gets 196 - 7 + 2 = 191, and the hidden one is an empty rectangle at 193 + 7 =
    // 200.
    CSplitterLayout layout;
    ASSERT_TRUE(layout.SetGrid(1, 2));
    layout.Column(0).ideal = 300;
    struct Case {
        int width;
        int height;
        LayoutRect left;
        LayoutRect right;
    } cases[] = {
        {800, 600, {2, 2, 302, 598}, {309, 2, 798, 598}},
        {500, 400, {2, 2, 302, 398}, {309, 2, 498, 398}},
        // Smaller than the ideal width: the right pane is hidden.
        {200, 100, {2, 2, 193, 98}, {200, 2, 200, 98}},
    };
    for (const Case& c : cases) {
        layout.Layout(c.width, c.height, PlatformMetrics());
        EXPECT_EQ(layout.Pane(0, 0), c.left) << c.width;
        EXPECT_EQ(layout.Pane(0, 1), c.right) << c.width;
        EXPECT_EQ(layout.Inside(), (LayoutRect{2, 2, c.width - 2, c.height - 2}));
    }
}

TEST(SplitterLayout, TwoByTwoPanesBarsAndHitTests)
{
    // Columns: 2 + 150 = 152 starts the bar and 159 the second column. Rows: 2 + 100 = 102 and
    // 109. Each bar runs through the whole inside, so the two cross.
    CSplitterLayout layout;
    ASSERT_TRUE(layout.SetGrid(2, 2));
    layout.Column(0).ideal = 150;
    layout.Row(0).ideal = 100;
    layout.Layout(400, 300, PlatformMetrics());
    EXPECT_EQ(layout.Pane(0, 0), (LayoutRect{2, 2, 152, 102}));
    EXPECT_EQ(layout.Pane(1, 1), (LayoutRect{159, 109, 398, 298}));
    EXPECT_EQ(layout.Pane(1, 0), (LayoutRect{2, 109, 152, 298}));
    EXPECT_EQ(layout.ColumnBar(0), (LayoutRect{152, 2, 159, 298}));
    EXPECT_EQ(layout.RowBar(0), (LayoutRect{2, 102, 398, 109}));

    // A hit is the row bar and then the column bar, with -1 for none; the crossing gives both.
    // Bars are half open: x 152 is on the column bar, 159 is already the next pane.
    struct Case {
        int x;
        int y;
        CSplitterLayout::Hit hit;
    } cases[] = {
        {155, 50, {-1, 0}}, {152, 50, {-1, 0}}, {159, 50, {-1, -1}}, {50, 105, {0, -1}},
        {155, 105, {0, 0}}, {50, 50, {-1, -1}}, {0, 105, {-1, -1}},  // the border is no bar
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }

    // A bar reaching into the panes by its share.
    SplitterMetrics shared = PlatformMetrics();
    // The share widens the bar on both sides, 152 - 2 = 150 to 159 + 2 = 161, and the hit test
    // follows the wider bar.
    shared.shareX = 2;
    layout.Layout(400, 300, shared);
    EXPECT_EQ(layout.ColumnBar(0), (LayoutRect{150, 2, 161, 298}));
    EXPECT_EQ(layout.HitTest(150, 50), (CSplitterLayout::Hit{-1, 0}));
}

TEST(SplitterLayout, GridLimits)
{
    // Rows and columns each run from 1 to 16; 0 and 17 are refused.
    CSplitterLayout layout;
    EXPECT_FALSE(layout.SetGrid(0, 1));
    EXPECT_FALSE(layout.SetGrid(1, 17));
    EXPECT_TRUE(layout.SetGrid(16, 16));
    EXPECT_EQ(layout.Rows(), 16);
}

TEST(SplitterLayout, DraggingAColumnBarKeepsBothMinimums)
{
    CSplitterLayout layout;
    ASSERT_TRUE(layout.SetGrid(1, 2));
    // The inside is 2..398. The bar's start can go no lower than 2 + 50 = 52 and no higher than
    // 398 - 80 - 7 = 311, which leaves each column its minimum.
    layout.Column(0) = {150, 50};
    layout.Column(1) = {0, 80};
    layout.Layout(400, 300, PlatformMetrics());
    ASSERT_EQ(layout.Column(0).cur, 150);
    ASSERT_EQ(layout.Column(1).cur, 239);
    struct Case {
        int pointer;
        int clamped;
    } cases[] = {{200, 200}, {10, 52}, {52, 52}, {390, 311}, {311, 311}};
    for (const Case& c : cases) {
        EXPECT_EQ(layout.ClampColumnBar(0, c.pointer), c.clamped) << c.pointer;
    }
    // The move stores new ideals and the next layout applies them: a bar at 311 makes the left
    // column 311 - 2 = 309 wide.
    layout.MoveColumnBar(0, layout.ClampColumnBar(0, 390));
    layout.Layout(400, 300, PlatformMetrics());
    EXPECT_EQ(layout.Column(0).cur, 309);
    EXPECT_EQ(layout.Column(1).cur, 80) << "the right column at its minimum";
    EXPECT_EQ(layout.Pane(0, 1), (LayoutRect{318, 2, 398, 298}));
}

TEST(SplitterLayout, DraggingAnInnerBarChangesOnlyItsNeighbours)
{
    CSplitterLayout layout;
    ASSERT_TRUE(layout.SetGrid(1, 3));
    // Columns 0 and 1 with the bar between them span 2..209, so bar 0 stops at 209 - 30 - 7 = 172.
    // Their ideals become 170 and 30, still 200 together, which is why the last column keeps 396 -
    // 200 - 14 = 182.
    layout.Column(0) = {100, 0};
    layout.Column(1) = {100, 30};
    layout.Layout(400, 300, PlatformMetrics());
    ASSERT_EQ(layout.Column(2).cur, 182);
    EXPECT_EQ(layout.ClampColumnBar(0, 250), 172);
    layout.MoveColumnBar(0, 172);
    EXPECT_EQ(layout.Column(0).ideal, 170);
    EXPECT_EQ(layout.Column(1).ideal, 30);
    layout.Layout(400, 300, PlatformMetrics());
    EXPECT_EQ(layout.Column(0).cur, 170);
    EXPECT_EQ(layout.Column(1).cur, 30);
    EXPECT_EQ(layout.Column(2).cur, 182) << "the far column keeps its size";
}

TEST(SplitterLayout, NoRoomForBothMinimumsLeavesTheBar)
{
    CSplitterLayout layout;
    ASSERT_TRUE(layout.SetGrid(1, 2));
    // The minimums need 200 + 7 + 250 = 457, but the inside is 396 wide. The right column is
    // hidden, the left gets 396 - 7 + 2 = 391, and the bar stays at 2 + 391 = 393 wherever the
    // pointer is.
    layout.Column(0) = {200, 200};
    layout.Column(1) = {0, 250};
    layout.Layout(400, 300, PlatformMetrics());
    ASSERT_EQ(layout.Column(0).cur, 391);
    ASSERT_EQ(layout.Column(1).cur, 0);
    EXPECT_EQ(layout.ClampColumnBar(0, 100), 393);
    EXPECT_EQ(layout.ClampColumnBar(0, 300), 393);
}

TEST(SplitterLayout, DraggingARowBar)
{
    CSplitterLayout layout;
    ASSERT_TRUE(layout.SetGrid(4, 1));
    layout.Row(0) = {50, 20};
    layout.Row(1) = {150, 40};
    layout.Row(2) = {200, 0};
    layout.Layout(300, 604, PlatformMetrics());  // inside height 600
    ASSERT_EQ(layout.Row(3).cur, 179);
    EXPECT_EQ(layout.RowBar(0), (LayoutRect{2, 52, 298, 59}));
    // Row bar 1 between rows 1 (min 40) and 2 (min 0): rows 1 and 2 span
    // 59..416.
    struct Case {
        // The lowest start is 59 + 40 = 99, the highest 416 - 7 = 409, as row 2 may shrink to 0.
        int pointer;
        int clamped;
    } cases[] = {{70, 99}, {300, 300}, {500, 409}};
    for (const Case& c : cases) {
        EXPECT_EQ(layout.ClampRowBar(1, c.pointer), c.clamped) << c.pointer;
    }
    // Row 1 becomes 300 - 59 = 241 and row 2 becomes 416 - 307 = 109; row 3 is not touched.
    layout.MoveRowBar(1, 300);
    layout.Layout(300, 604, PlatformMetrics());
    EXPECT_EQ(layout.Row(1).cur, 241);
    EXPECT_EQ(layout.Row(2).cur, 109);
    EXPECT_EQ(layout.Row(3).cur, 179);
    EXPECT_EQ(layout.ClampRowBar(3, 10), 10) << "no bar below the last row";
}

TEST(FrameLayout, BarsDockInOrderAndTheViewGetsTheRest)
{
    using B = CFrameLayout::Bar;
    struct Case {
        const char* name;
        LayoutRect client;
        std::vector<B> bars;
        std::vector<LayoutRect> expected;
        LayoutRect rest;
    } cases[] = {
        {"no bars", {0, 0, 800, 600}, {}, {}, {0, 0, 800, 600}},
        {"a bar at the top", {0, 0, 800, 600}, {{CFrameLayout::top, 40}}, {{0, 0, 800, 40}}, {0, 40, 800, 600}},
        {"top, left, bottom",
         {0, 0, 800, 600},
         {{CFrameLayout::top, 40}, {CFrameLayout::left, 100}, {CFrameLayout::bottom, 20}},
         {{0, 0, 800, 40}, {0, 40, 100, 600}, {100, 580, 800, 600}},
         {100, 40, 800, 580}},
        {"right", {10, 10, 200, 100}, {{CFrameLayout::right, 50}}, {{150, 10, 200, 100}}, {10, 10, 150, 100}},
        {"a bar larger than the client",
         {0, 0, 300, 50},
         {{CFrameLayout::top, 80}},
         {{0, 0, 300, 50}},
         {0, 50, 300, 50}},
        {"a negative size is none", {0, 0, 300, 50}, {{CFrameLayout::left, -5}}, {{0, 0, 0, 50}}, {0, 0, 300, 50}},
        {"an inverted client is empty", {0, 0, -10, -10}, {{CFrameLayout::top, 5}}, {{0, 0, 0, 0}}, {0, 0, 0, 0}},
    };
    // Each bar cuts its strip from what the bars before it left, so the order in the list decides
    // who gets the corners: a left bar after a 40-high top bar starts at y 40. Strips are held
    // between 0 and the room left.
    for (const Case& c : cases) {
        std::vector<LayoutRect> out(c.bars.size());
        LayoutRect rest = CFrameLayout::Dock(c.client, c.bars.data(), static_cast<int>(c.bars.size()), out.data());
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(rest, c.rest) << c.name;
    }
}

}  // namespace
