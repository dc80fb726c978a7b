// The countdown boxes' rules without a window: type rules, the counter and
// the layout of extra sizes and the single button.
#include "msgbox_rules.h"

#include <gtest/gtest.h>

namespace {

// Tests the decisions behind the countdown boxes as plain calculations, with no window created. A
// type number yields an icon and whether Cancel is enabled, a counter reports at each tick whether
// the box should close, and a layout function shifts a set of rectangles in place. These three
// parts are independent of each other. The layout cases all start from a fresh copy of one
// template, so they can't influence one another.
TEST(MsgBoxRules, TypeDecidesIconAndCancel)
{
    // Types are matched as whole values, not as combined bits: 33 gives the question icon, but 32
    // alone gives none. Cancel is off just for 0, 16 and 48, and unknown types such as -1 leave it
    // enabled without an icon.
    struct Case {
        int type;
        MsgBoxIcon icon;
        bool cancel;
    } cases[] = {
        {0, MSGBOX_ICON_ASTERISK, false}, {16, MSGBOX_ICON_HAND, false},    {48, MSGBOX_ICON_EXCLAMATION, false},
        {33, MSGBOX_ICON_QUESTION, true}, {65, MSGBOX_ICON_ASTERISK, true}, {1, MSGBOX_ICON_NONE, true},
        {32, MSGBOX_ICON_NONE, true},     {64, MSGBOX_ICON_NONE, true},     {-1, MSGBOX_ICON_NONE, true},
    };
    for (const Case& c : cases) {
        MsgBoxTypeRule rule = GetMsgBoxTypeRule(c.type);
        EXPECT_EQ(c.icon, rule.Icon) << c.type;
        EXPECT_EQ(c.cancel, rule.CancelEnabled) << c.type;
    }
}

TEST(MsgBoxRules, FiveSecondsShowFourToOneAndEndOnTheFifthTick)
{
    CMsgBoxCountdown counter(5);
    EXPECT_EQ(5, counter.Seconds());
    // Ticks one to four return false and leave 4, 3, 2 and 1 to be shown. The tick that reaches 0
    // returns true.
    for (int shown = 4; shown >= 1; --shown) {
        EXPECT_FALSE(counter.Tick()) << shown;
        EXPECT_EQ(shown, counter.Seconds());
    }
    EXPECT_TRUE(counter.Tick()) << "the fifth tick ends it; 0 is never shown";
    EXPECT_EQ(0, counter.Seconds());
}

TEST(MsgBoxRules, CounterDefaultsAndNonPositiveSeconds)
{
    CMsgBoxCountdown fresh;
    EXPECT_EQ(10, fresh.Seconds());
    // A start value of 0 or less ends at once and stays unchanged, so -3 is still -3 after the
    // tick.
    for (int given : {0, -3}) {
        CMsgBoxCountdown counter(given);
        EXPECT_TRUE(counter.Tick()) << given << ": closes at the first tick, never counts below";
        EXPECT_EQ(given, counter.Seconds());
    }
}

MsgBoxLayout TemplateLayout()
{
    // The template at 1.5 pixels a dialog unit across, at (100, 50).
    MsgBoxLayout l;
    // The box is 274 by 120 in outer coordinates, while the other rectangles are relative to the
    // box itself. Its width, not its right edge, therefore enters the centring.
    l.Box = CRect(100, 50, 100 + 274, 50 + 120);
    l.Ok = CRect(58, 75, 133, 104);
    l.Cancel = CRect(142, 75, 217, 104);
    l.Seconds = CRect(225, 81, 250, 94);
    l.Text = CRect(58, 18, 253, 68);
    return l;
}

TEST(MsgBoxRules, ExtraSizesAndSingleButton)
{
    // Extra height moves the buttons and the seconds down and lowers the bottom of the text; extra
    // width does the same to the right. With a single button, only OK gets a new horizontal place,
    // centred in the final width. Cancel still moves by the plain offset, from 142 to 183 when the
    // box grows by 41.
    struct Case {
        const char* name;
        int height, width;
        bool single;
        CRect box, ok, cancel, seconds, text;
    } cases[] = {
        {"nothing", 0, 0, false, CRect(100, 50, 374, 170), CRect(58, 75, 133, 104), CRect(142, 75, 217, 104),
         CRect(225, 81, 250, 94), CRect(58, 18, 253, 68)},
        {"taller", 30, 0, false, CRect(100, 50, 374, 200), CRect(58, 105, 133, 134), CRect(142, 105, 217, 134),
         CRect(225, 111, 250, 124), CRect(58, 18, 253, 98)},
        {"wider", 0, 40, false, CRect(100, 50, 414, 170), CRect(98, 75, 173, 104), CRect(182, 75, 257, 104),
         CRect(265, 81, 290, 94), CRect(58, 18, 293, 68)},
        // (274 - 75) / 2 = 99, truncated
        {"single", 0, 0, true, CRect(100, 50, 374, 170), CRect(99, 75, 174, 104), CRect(142, 75, 217, 104),
         CRect(225, 81, 250, 94), CRect(58, 18, 253, 68)},
        // (315 - 75) / 2 = 120 on the widened box
        {"single and wider", 10, 41, true, CRect(100, 50, 415, 180), CRect(120, 85, 195, 114), CRect(183, 85, 258, 114),
         CRect(266, 91, 291, 104), CRect(58, 18, 294, 78)},
    };
    for (const Case& c : cases) {
        MsgBoxLayout l = TemplateLayout();
        LayoutMsgBox(l, c.height, c.width, c.single);
        EXPECT_EQ(c.box, l.Box) << c.name;
        EXPECT_EQ(c.ok, l.Ok) << c.name;
        EXPECT_EQ(c.cancel, l.Cancel) << c.name;
        EXPECT_EQ(c.seconds, l.Seconds) << c.name;
        EXPECT_EQ(c.text, l.Text) << c.name;
    }
}

}  // namespace
