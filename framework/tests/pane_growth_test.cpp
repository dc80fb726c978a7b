// The form pane's one-pixel growth: applied to each placement the parent
// asks for, never a second time to the rectangle the pane already has.
#include "pane_growth.h"

#include <gtest/gtest.h>

namespace {

struct Placement {
    UINT flags;
    int x, y, cx, cy;
};

TEST(PaneGrowth, PlacementsInTurn)
{
    // The steps share one CPaneGrowth, so their order matters: 10, 10, 100, 50 grows to 9, 9, 102,
    // 52, which then passes unchanged. The size-only and position-only steps together leave 29,
    // 39, 202, 82 as the current rectangle. A placement that matches only its size, at 0, 0, is a
    // new request and grows.
    struct Step {
        const char* name;
        Placement in;
        Placement out;
        BOOL grown;
    } steps[] = {
        {"first placement", {0, 10, 10, 100, 50}, {0, 9, 9, 102, 52}, TRUE},
        {"the grown rectangle passed back", {0, 9, 9, 102, 52}, {0, 9, 9, 102, 52}, FALSE},
        {"the same request again", {0, 10, 10, 100, 50}, {0, 9, 9, 102, 52}, TRUE},
        {"a new size only", {PANE_SWP_NOMOVE, 0, 0, 200, 80}, {PANE_SWP_NOMOVE, 0, 0, 202, 82}, TRUE},
        {"a new position only", {PANE_SWP_NOSIZE, 30, 40, 0, 0}, {PANE_SWP_NOSIZE, 29, 39, 0, 0}, TRUE},
        {"neither moves nor sizes",
         {PANE_SWP_NOMOVE | PANE_SWP_NOSIZE, 5, 5, 5, 5},
         {PANE_SWP_NOMOVE | PANE_SWP_NOSIZE, 5, 5, 5, 5},
         FALSE},
        {"the current rectangle again", {0, 29, 39, 202, 82}, {0, 29, 39, 202, 82}, FALSE},
        {"a new place with the current size", {0, 0, 0, 202, 82}, {0, -1, -1, 204, 84}, TRUE},
    };
    CPaneGrowth growth;
    for (const Step& s : steps) {
        // Apply changes its arguments in place, so it gets a copy and the table's input stays
        // intact.
        Placement p = s.in;
        EXPECT_EQ(s.grown, growth.Apply(p.flags, p.x, p.y, p.cx, p.cy)) << s.name;
        EXPECT_EQ(s.out.x, p.x) << s.name;
        EXPECT_EQ(s.out.y, p.y) << s.name;
        EXPECT_EQ(s.out.cx, p.cx) << s.name;
        EXPECT_EQ(s.out.cy, p.cy) << s.name;
    }
}

}  // namespace
