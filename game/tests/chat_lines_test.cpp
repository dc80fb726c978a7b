// The game's chat lines and the reset tag's removal for the table bubbles.
#include "chat_lines_core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One row for the table below. copied is the expected return value: it is false for the empty
// string and for input made up of nothing but tags, so the caller learns whether any text is left.
struct StripCase {
    const char* text;
    const char* expected;
    bool copied;
};

TEST(ChatLinesCore, StripChatMarkupDropsOnlyResetTags)
{
    // In "a<<>" the first '<' is followed by another '<', so it stays, and the pair after it goes,
    // which gives "a<". In "<<>>" the middle pair goes and the outer two characters close up to a
    // new "<>" that must stay: the text is read once and the result is not searched again. A
    // colour tag has characters between its brackets and is kept.
    const StripCase cases[] = {
        {"a<>b", "ab", true},
        {"<>", "", false},
        {"<><><>", "", false},
        {"a<<>", "a<", true},
        {"<c=255>red<>", "<c=255>red", true},
        {"<", "<", true},
        {">", ">", true},
        {"<<>>", "<>", true},
        {"你<>好", "你好", true},
        {"", "", false},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.text);
        char out[64];
        // Filled with a character other than NUL, so that the string compare passes only if the
        // function ends the text itself, also in the rows where it returns false.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(StripChatMarkup(c.text, out, sizeof out), c.copied);
        EXPECT_STREQ(out, c.expected);
    }
    // A null text still has to leave an empty string in the buffer, while a null buffer is refused
    // even though a size of 8 is given with it.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(StripChatMarkup(nullptr, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(StripChatMarkup("a", nullptr, 8));
}

TEST(ChatLinesCore, StripChatMarkupStaysInItsBufferAndKeepsCharactersWhole)
{
    // Room for three bytes and the NUL: "ab" then a double-byte character
    // that would not fit whole is left out.
    char out[5];
    std::memset(out, 'x', sizeof out);
    // The size passed is 4 although the array has 5 bytes, so out[4] is a guard that shows a write
    // past the given size. After "ab" one byte is free before the NUL, and the next character
    // needs two.
    EXPECT_TRUE(StripChatMarkup("ab<>你好", out, 4));
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(out[4], 'x');
    EXPECT_TRUE(StripChatMarkup("abcdef", out, 4));
    EXPECT_STREQ(out, "abc");
    char one[1] = {'x'};
    // A size of 1 holds the NUL alone, so nothing is copied and the result is false although the
    // text is not empty.
    EXPECT_FALSE(StripChatMarkup("abc", one, 1));
    EXPECT_EQ(one[0], '\0');
}

TEST(ChatLinesCore, GameNumberLine)
{
    EXPECT_EQ(FormatGameNumberLine(3, 40), "【第3局】<>基础分<c=255>40<>分\r\n");
    // Zero and negative numbers are printed as they come; the formatter sets no lower bound.
    EXPECT_EQ(FormatGameNumberLine(0, -5), "【第0局】<>基础分<c=255>-5<>分\r\n");
}

TEST(ChatLinesCore, HostedLines)
{
    EXPECT_EQ(FormatHostedLine(true), "<c=255>【系统】<c=4953725>游戏已进入系统托管状态，鼠标左键桌面解除!\r\n");
    EXPECT_EQ(FormatHostedLine(false), "<c=255>【系统】<c=4953725>系统托管终止!\r\n");
}

TEST(ChatLinesCore, ReadyLookAndQuitAnswerLines)
{
    EXPECT_EQ(FormatPlayerReadyLine("李四[小李]"), "<c=8421504> 李四[小李] 已经开始\r\n");
    // A null name counts as an empty one, so the spaces on both sides of it remain and stand next
    // to each other.
    EXPECT_EQ(FormatPlayerReadyLine(nullptr), "<c=8421504>  已经开始\r\n");
    EXPECT_EQ(FormatLookResultLine("张三", true, "看客"), " <c=2906200>张三允许看客看牌 \r\n");
    EXPECT_EQ(FormatLookResultLine("张三", false, "看客"), " <c=2906200>张三禁止看客看牌 \r\n");
    EXPECT_EQ(FormatQuitAnswerLine("张三", true, "王五"), " <c=2906200>张三答应王五的退出请求 \r\n");
    EXPECT_EQ(FormatQuitAnswerLine("张三", false, nullptr), " <c=2906200>张三拒绝的退出请求 \r\n");
}

TEST(ChatLinesCore, TrumpCallerByChairs)
{
    // Indexed by chair, 0 to 3: caller 1 gives the second name and banker 2 the third. A caller of
    // -1 is named as the system, but a banker of -1 gets an empty name, as do 4, -2 and 7, which
    // lie outside the array.
    const std::string names[4] = {"东风", "南风", "西风", "北风"};
    struct Case {
        int caller;
        int banker;
        const char* expected;
    } cases[] = {
        {1, 2, " 叫主：<c=255>南风\r\n <>坐庄：<c=255>西风\r\n\r\n"},
        {-1, 0, " 叫主：<c=255>系统\r\n <>坐庄：<c=255>东风\r\n\r\n"},
        {4, -1, " 叫主：<c=255>\r\n <>坐庄：<c=255>\r\n\r\n"},
        {-2, 7, " 叫主：<c=255>\r\n <>坐庄：<c=255>\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        EXPECT_EQ(FormatTrumpCallerLine(c.caller, c.banker, names), c.expected);
    }
}

}  // namespace

namespace {

TEST(ChatLinesCore, AllowLookItemDuringAHandOfASeatedOwnUser)
{
    // The own chair is the 3 passed in the call below, so a watchedChair of 3 means that the own
    // cards are being watched. The item's text names the change a click would make, the opposite
    // of the allowed state: allowed true gives the text that forbids.
    struct Case {
        const char* why;
        bool clickedIsLookerOn;
        bool ownIsLookerOn;
        int ownCards;
        int watchedChair;
        bool allowed;
        bool enabled;
        const char* text;  // null: the menu's own text stays
    } cases[] = {
        {"looker-on of the own chair", true, false, 25, 3, false, true, "允许看客看牌"},
        {"allowed looker-on of the own chair", true, false, 1, 3, true, true, "禁止看客看牌"},
        {"looker-on of another chair", true, false, 25, 0, false, false, "允许看客看牌"},
        {"looker-on of no chair", true, false, 25, -1, true, false, "禁止看客看牌"},
        {"a seated player", false, false, 25, 3, false, false, nullptr},
        {"between hands", true, false, 0, 3, false, false, nullptr},
        {"oneself watching", true, true, 25, 3, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AllowLookItem item =
            PlanAllowLookItem("看客", c.clickedIsLookerOn, c.ownIsLookerOn, c.ownCards, c.watchedChair, 3, c.allowed);
        EXPECT_EQ(item.enabled, c.enabled);
        // changeText and enabled are separate answers: for a looker-on of another chair the text
        // is still set while the item is disabled.
        EXPECT_EQ(item.changeText, c.text != nullptr);
        EXPECT_EQ(item.text, c.text ? c.text : "");
    }
    EXPECT_EQ(PlanAllowLookItem(nullptr, true, false, 5, 3, 3, false).text, "允许看牌");
}

}  // namespace
