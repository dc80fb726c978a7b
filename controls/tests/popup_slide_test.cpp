// The pop-up notice's tick machine: rise, stay, slide down, reversal during
// the rise, and the once-per-run hooks shared by every notice.
#include "popup_slide.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kBase = 1000;

// Ticks until the rise ends; the heights the window was moved to.
std::vector<int> Rise(CPopupSlide& slide, PopupNoticeShared& shared, int* ticks)
{
    // The tick count includes the closing riseDone tick, which brings no move, so the list is one
    // entry shorter: a notice 80 high takes 16 ticks and gives 15 heights.
    std::vector<int> heights;
    for (*ticks = 1; *ticks < 1000; ++*ticks) {
        CPopupSlide::Tick t = slide.OnTick(shared);
        if (t.riseDone) {
            EXPECT_FALSE(t.move);
            return heights;
        }
        EXPECT_TRUE(t.move);
        EXPECT_FALSE(t.finished);
        heights.push_back(slide.Rect().Height());
    }
    // ADD_FAILURE records the failure and still lets the helper return its list; the fatal ASSERT
    // macros need a function returning void.
    ADD_FAILURE() << "never risen";
    return heights;
}

std::vector<int> SlideDown(CPopupSlide& slide, PopupNoticeShared& shared, int* ticks)
{
    std::vector<int> heights;
    // The helper gives the order itself, so a test calls it right after a rise or in the middle of
    // one. From here on riseDone must stay false, even when the rise was cut short.
    slide.SlideDown();
    for (*ticks = 1; *ticks < 1000; ++*ticks) {
        CPopupSlide::Tick t = slide.OnTick(shared);
        EXPECT_FALSE(t.riseDone);
        if (t.finished) {
            EXPECT_FALSE(t.move);
            return heights;
        }
        EXPECT_TRUE(t.move);
        heights.push_back(slide.Rect().Height());
    }
    ADD_FAILURE() << "never finished";
    return heights;
}

TEST(PopupSlide, HeightEightyRisesInSixteenTicksAndShowsSeventyFive)
{
    PopupNoticeShared shared;
    CPopupSlide slide;
    slide.Start(700, kBase, 160, 80);
    EXPECT_EQ(slide.Rect(), CRect(700, kBase, 860, kBase));
    int ticks = 0;
    std::vector<int> up = Rise(slide, shared, &ticks);
    EXPECT_EQ(ticks, 16);  // 320 ms at 20 ms a tick
    ASSERT_EQ(up.size(), 15u);
    for (size_t i = 0; i < up.size(); ++i) {
        EXPECT_EQ(up[i], 5 * static_cast<int>(i + 1));
    }
    EXPECT_EQ(up.back(), 75);  // the window stays at the last move
    // The closing tick still advances the rectangle to the full 80 without asking for a move, so
    // the window shows 75 while Rect() says 80. That is why the first tick down, from 80 to 75,
    // changes nothing on screen.
    EXPECT_EQ(slide.Rect().top, kBase - 80);
    EXPECT_TRUE(slide.IsRising());

    std::vector<int> down = SlideDown(slide, shared, &ticks);
    // Fifteen moves go from 75 down to 5; the sixteenth tick reaches 0 and reports finished
    // instead of a move.
    EXPECT_EQ(ticks, 16);
    ASSERT_EQ(down.size(), 15u);
    EXPECT_EQ(down[0], 75);  // no change on the first tick
    for (size_t i = 1; i < down.size(); ++i) {
        EXPECT_EQ(down[i], down[i - 1] - 5);
    }
    EXPECT_EQ(slide.Rect().left, 700);
    EXPECT_EQ(slide.Rect().right, 860);
    EXPECT_EQ(slide.Rect().bottom, kBase);
}

TEST(PopupSlide, HeightOneHundredTwentyShowsOneHundredFifteen)
{
    PopupNoticeShared shared;
    CPopupSlide slide;
    slide.Start(0, kBase, 240, 120);
    int ticks = 0;
    std::vector<int> up = Rise(slide, shared, &ticks);
    // Each tick adds 5 pixels, so 120 / 5 = 24 ticks, and the last of them only reports the end.
    EXPECT_EQ(ticks, 24);
    EXPECT_EQ(up.back(), 115);
}

TEST(PopupSlide, SlideDownDuringTheRiseReversesAtOnce)
{
    PopupNoticeShared shared;
    CPopupSlide slide;
    slide.Start(0, kBase, 160, 80);
    for (int i = 0; i < 4; ++i) {
        slide.OnTick(shared);
    }
    EXPECT_EQ(slide.Rect().Height(), 20);
    int ticks = 0;
    std::vector<int> down = SlideDown(slide, shared, &ticks);
    // The way down continues from the 20 pixels reached, not from the full height: 15, 10, 5, then
    // the fourth tick reaches 0 and finishes.
    EXPECT_EQ(down, (std::vector<int>{15, 10, 5}));
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(slide.IsRising());
}

TEST(PopupSlide, SlideDownBeforeTheFirstTickEndsOnTheFirstTick)
{
    PopupNoticeShared shared;
    CPopupSlide slide;
    slide.Start(0, kBase, 160, 80);
    // No pixel is showing yet, so there is no height to take away and the next tick must finish
    // rather than go on rising.
    slide.SlideDown();
    EXPECT_TRUE(slide.OnTick(shared).finished);
}

TEST(PopupSlide, HooksFireAtTheirPointsOncePerProcess)
{
    PopupNoticeShared shared;
    CPopupSlide first;
    first.Start(0, kBase, 160, 90);
    // Rising: the half hook when 45 of 90 pixels show (the 9th tick).
    int upHalfTick = 0;
    for (int tick = 1;; ++tick) {
        CPopupSlide::Tick t = first.OnTick(shared);
        EXPECT_FALSE(t.slideDownHalf || t.slideDownTwoThirds);
        if (t.slideUpHalf) {
            // Ticks count from 1, so 0 means the hook has not fired yet.
            EXPECT_EQ(upHalfTick, 0) << "twice";
            upHalfTick = tick;
            EXPECT_EQ(first.Rect().Height(), 45);
        }
        if (t.riseDone) {
            break;
        }
    }
    EXPECT_EQ(upHalfTick, 9);
    EXPECT_FALSE(shared.slideUpHalfPending);

    // Down: two thirds at 60 shown, half at 45, each once; two thirds first.
    first.SlideDown();
    // No height is -1, so it marks a hook that has not fired; a second firing would find a real
    // height here and fail. From 90, the sixth tick down shows 60 and the ninth 45.
    int twoThirdsAt = -1;
    int halfAt = -1;
    for (;;) {
        CPopupSlide::Tick t = first.OnTick(shared);
        if (t.finished) {
            break;
        }
        if (t.slideDownTwoThirds) {
            EXPECT_EQ(twoThirdsAt, -1);
            twoThirdsAt = first.Rect().Height();
        }
        if (t.slideDownHalf) {
            EXPECT_EQ(halfAt, -1);
            halfAt = first.Rect().Height();
        }
    }
    EXPECT_EQ(twoThirdsAt, 60);
    EXPECT_EQ(halfAt, 45);

    // A second notice of the same process reaches the same points: no hook.
    CPopupSlide second;
    second.Start(0, kBase, 160, 90);
    for (;;) {
        CPopupSlide::Tick t = second.OnTick(shared);
        EXPECT_FALSE(t.slideUpHalf || t.slideDownHalf || t.slideDownTwoThirds);
        if (t.riseDone) {
            // The tick that ends the rise starts the way down, so one loop checks both directions
            // and leaves on finished.
            second.SlideDown();
        }
        if (t.finished) {
            break;
        }
    }
}

TEST(PopupSlide, ASecondNoticeCanTakeTheHooksTheFirstNeverReached)
{
    PopupNoticeShared shared;
    CPopupSlide first;
    first.Start(0, kBase, 160, 80);
    first.OnTick(shared);
    first.OnTick(shared);  // 10 of 80: below half
    first.SlideDown();
    EXPECT_FALSE(first.OnTick(shared).finished);
    EXPECT_TRUE(first.OnTick(shared).finished);
    // Sliding down from 5 pixels passes two thirds and half at once.
    EXPECT_FALSE(shared.slideDownTwoThirdsPending);
    EXPECT_FALSE(shared.slideDownHalfPending);
    // The first notice peaked at 10 pixels, short of the 40 that make half, so this hook is still
    // free for another notice.
    EXPECT_TRUE(shared.slideUpHalfPending);

    CPopupSlide second;
    second.Start(0, kBase, 160, 80);
    bool upHalf = false;
    for (int i = 0; i < 8; ++i) {
        // OnTick stands left of || so that it runs on each pass; the other way round, a hook seen
        // early would skip the remaining ticks. The eighth tick reaches 40 of 80.
        upHalf = second.OnTick(shared).slideUpHalf || upHalf;
    }
    EXPECT_TRUE(upHalf);
    EXPECT_FALSE(shared.slideUpHalfPending);
}

TEST(PopupSlide, NewNoticesStaggerLeftPerOpenNotice)
{
    EXPECT_EQ(CPopupSlide::DefaultLeft(1280, 0), 1030);
    EXPECT_EQ(CPopupSlide::DefaultLeft(1280, 1), 1020);
    EXPECT_EQ(CPopupSlide::DefaultLeft(1280, 3), 1000);
}

}  // namespace
