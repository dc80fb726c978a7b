#include "main_frame_core.h"

#include <gtest/gtest.h>

TEST(MainFrameCore, TableColumnOnScreens)
{
    struct Case {
        int screen;
        bool small;
        int width;
    } cases[] = {
        {1024, false, 739},  // 1024 x 13 / 18, truncated
        {800, true, 637},    // 577 + 60 on a small screen
        {1280, false, 924},
        {1920, false, 1386},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialTableWidth(c.screen, c.small), c.width) << c.screen;
    }
}

TEST(MainFrameCore, ResizeRule)
{
    struct Case {
        int frame;
        int screen;
        int width;
    } cases[] = {
        {1024, 1024, 768},  // maximised: 0.75 x the frame
        {871, 1024, 653},   // just wider than 0.85 x 1024 (870.4)
        {870, 1024, 870},   // not wider: the whole frame
        {600, 1024, 600},   // narrow: the whole frame
        {1032, 1024, 768},  // a maximised frame's borders are off the screen
        {800, 800, -1},     // a screen of 800 or less: left alone
        {1200, 800, -1},    // also with a wide frame
        {640, 640, -1},     // and a smaller screen
        {0, 1024, 0},       // an empty frame
        {-10, 1024, 0},     // never below 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResizedTableWidth(c.frame, c.screen), c.width) << c.frame << " on " << c.screen;
    }
}

TEST(MainFrameCore, PlayerListHeight)
{
    EXPECT_EQ(PlayerPaneHeight(false), 200);
    EXPECT_EQ(PlayerPaneHeight(true), 120);
}

TEST(MainFrameCore, RulesPageAddress)
{
    EXPECT_EQ(MakeRulesPageUrl("http://www.example.com/", "kobu"), "http://www.example.com/rules/kobu.html");
    EXPECT_EQ(MakeRulesPageUrl("https://h.example/base/", "x"), "https://h.example/base/rules/x.html");
    EXPECT_EQ(MakeRulesPageUrl(nullptr, "kobu"), "rules/kobu.html");
}

TEST(MainFrameCore, CloseStepFollowsTheQuitCount)
{
    struct Case {
        int made;
        bool forbidden;
        CloseStep step;
    } cases[] = {
        {0, false, CloseStep::QuitDialog},  {1, false, CloseStep::QuitDialog},    {0, true, CloseStep::QuitDialog},
        {1, true, CloseStep::QuitDialog},   {2, false, CloseStep::ForcedQuitBox}, {3, false, CloseStep::ForcedQuitBox},
        {2, true, CloseStep::ForbiddenBox}, {7, true, CloseStep::ForbiddenBox},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlanCloseStep(c.made, c.forbidden), c.step) << c.made << " " << c.forbidden;
    }
}
