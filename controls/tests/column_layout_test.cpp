// Column layouts and the link label's colours and sizing.
#include "column_layout.h"
#include "link_label_look.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fields come in threes: caption, width, alignment. Each is closed by "|", so these eighteen
// fields make six columns.
const char kPlayerColumns[] = "用户名|100|0|昵称|50|0|级别|50|0|积分|80|0|银子|60|0|旁观对象|100|0|";

TEST(ColumnLayout, ThePlayerListLayout)
{
    std::vector<CColumnLayout::Column> columns = CColumnLayout::Parse(kPlayerColumns);
    ASSERT_EQ(columns.size(), 6u);
    const char* captions[] = {"用户名", "昵称", "级别", "积分", "银子", "旁观对象"};
    const int widths[] = {100, 50, 50, 80, 60, 100};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(columns[i].caption.GetString(), captions[i]);
        EXPECT_EQ(columns[i].width, widths[i]);
        EXPECT_EQ(columns[i].format, 0);
    }
    EXPECT_EQ(CColumnLayout::Find(kPlayerColumns, "昵称"), 1);
    EXPECT_EQ(CColumnLayout::Find(kPlayerColumns, "旁观对象"), 5);
    EXPECT_EQ(CColumnLayout::Find(kPlayerColumns, "100"), -1);  // widths are not captions
    // Part of a caption is no match; the whole field has to agree.
    EXPECT_EQ(CColumnLayout::Find(kPlayerColumns, "昵"), -1);
}

TEST(ColumnLayout, FieldsAreTakenInThrees)
{
    // An empty piece after the last "|" still counts as a field. "a|10|0|b|20|" therefore has six
    // and gives two columns, while the same text without the final bar has five and gives one.
    struct {
        const char* layout;
        size_t columns;
        int lastWidth;
        int lastFormat;
    } const cases[] = {
        {"a|10|0|b|20|1", 2, 20, 1},  // six fields, no final '|'
        {"a|10|0|b|20|", 2, 20, 0},   // the empty last field is the alignment
        {"a|10|0|b|20", 1, 10, 0},    // five fields: the last triple is cut
        {"", 0, 0, 0},
        {"|", 0, 0, 0},
        {"x|  42abc|2|", 1, 42, 2},  // atoi: leading blanks, digits up to the first other character
        {"x|wide|-1|", 1, 0, -1},    // no digits: 0
        {"x|+7|right|", 1, 7, 0},
    };
    for (const auto& c : cases) {
        std::vector<CColumnLayout::Column> columns = CColumnLayout::Parse(c.layout);
        ASSERT_EQ(columns.size(), c.columns) << c.layout;
        // back() must not be called on an empty vector, so rows that expect no columns check the
        // count alone.
        if (!columns.empty()) {
            EXPECT_EQ(columns.back().width, c.lastWidth) << c.layout;
            EXPECT_EQ(columns.back().format, c.lastFormat) << c.layout;
        }
    }
    EXPECT_TRUE(CColumnLayout::Parse(nullptr).empty());
    EXPECT_EQ(CColumnLayout::Find(nullptr, "a"), -1);
    EXPECT_EQ(CColumnLayout::Find("", "a"), -1);
    // An empty caption does not match in an empty layout, because there is no column to match.
    EXPECT_EQ(CColumnLayout::Find("", ""), -1);
}

TEST(ColumnLayout, AtMostTheFieldLimitIsRead)
{
    std::string layout;
    // 400 columns are 1200 fields, more than the limit. 1024 / 3 leaves 341 whole columns (1023
    // fields), so "c340" is the last. The one field left over holds "c341", which has no width or
    // alignment and is dropped.
    for (int i = 0; i < 400; ++i) {
        layout += "c" + std::to_string(i) + "|10|0|";
    }
    std::vector<CColumnLayout::Column> columns = CColumnLayout::Parse(layout.c_str());
    EXPECT_EQ(columns.size(), 341u);  // 1024 fields
    EXPECT_EQ(CColumnLayout::Find(layout.c_str(), "c340"), 340);
    EXPECT_EQ(CColumnLayout::Find(layout.c_str(), "c341"), -1);
}

TEST(ColumnLayout, FindIgnoresLatinCaseAndTakesTheFirst)
{
    const char layout[] = "Name|50|0|Score|40|1|name|30|0|";
    // Both "Name" at 0 and "name" at 2 would match when case is ignored, and the lower index wins.
    EXPECT_EQ(CColumnLayout::Find(layout, "NAME"), 0);
    EXPECT_EQ(CColumnLayout::Find(layout, "score"), 1);
    EXPECT_EQ(CColumnLayout::Find(layout, "Scor"), -1);
    EXPECT_EQ(CColumnLayout::Find(layout, "Scores"), -1);
}

TEST(ColumnLayout, DoubleByteCharactersAreComparedWhole)
{
    // 0x81 0x41 and 0x81 0x61 are two different GBK characters whose trail
    // bytes are 'A' and 'a': a byte-wise case fold would call them equal.
    EXPECT_FALSE(CColumnLayout::CaptionEquals("\x81\x41", "\x81\x61"));
    // A Latin letter that follows a double-byte character is still compared without case.
    EXPECT_TRUE(CColumnLayout::CaptionEquals("\x81\x41x", "\x81\x41X"));
    EXPECT_TRUE(CColumnLayout::CaptionEquals("积分", "积分"));
    EXPECT_FALSE(CColumnLayout::CaptionEquals("积分", "银子"));
    EXPECT_FALSE(CColumnLayout::CaptionEquals("ab", "abc"));
    const char layout[] = "\x81\x61|10|0|\x81\x41|10|0|";
    // A byte-wise fold would stop at column 0, whose caption differs only in the trail byte.
    EXPECT_EQ(CColumnLayout::Find(layout, "\x81\x41"), 1);
}

TEST(LinkLabelLook, TextColourFollowsHoverAndVisited)
{
    const COLORREF highlight = CtlRgb(10, 36, 106);
    CLinkLabelLook look(highlight);
    // COLORREF values have blue in the high byte: 0xEE0000 is RGB(0, 0, 238), a blue, and 0x8B1A55
    // is RGB(85, 26, 139), a purple.
    EXPECT_EQ(look.TextColour(false, false), 0xEE0000u);
    EXPECT_EQ(look.TextColour(false, true), 0x8B1A55u);
    EXPECT_EQ(look.TextColour(true, false), highlight);
    // Hover comes before visited: under the mouse both kinds of link take the same colour.
    EXPECT_EQ(look.TextColour(true, true), highlight);
    // A third argument of -1 means that no hover colour is given, and hovering then uses the
    // fourth. The next call passes a real third colour, which wins over the fourth.
    look.SetColors(0x0000FF, 0x00FF00, static_cast<COLORREF>(-1), 0x123456);
    EXPECT_EQ(look.TextColour(false, false), 0x0000FFu);
    EXPECT_EQ(look.TextColour(true, false), 0x123456u);
    look.SetColors(0x0000FF, 0x00FF00, 0xABCDEF, 0x123456);
    EXPECT_EQ(look.TextColour(true, false), 0xABCDEFu);
}

TEST(LinkLabelLook, SizeToText)
{
    // Worked positions: centred across is 10 + (100 - 30) / 2 = 45, right aligned is 110 - 30 =
    // 80, and centred down is 20 + (40 - 12) / 2 = 34.
    const CRect window(10, 20, 110, 60);  // 100 x 40
    const CSize text(30, 12);
    // The horizontal and vertical choices are independent, so 0x201 moves both ways. Without 0x200
    // the top edge stays at 20. The result always has the size of the text, 30 by 12.
    struct {
        DWORD style;
        CRect expected;
    } const cases[] = {
        {0x0, CRect(10, 20, 40, 32)},                                    // SS_LEFT: left edge kept
        {0x1, CRect(45, 20, 75, 32)},                                    // SS_CENTER
        {0x2, CRect(80, 20, 110, 32)},                                   // SS_RIGHT: right edge kept
        {0x200, CRect(10, 34, 40, 46)},                                  // SS_CENTERIMAGE: centred vertically
        {0x201, CRect(45, 34, 75, 46)}, {0x100, CRect(10, 20, 40, 32)},  // SS_NOTIFY changes nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CLinkLabelLook::SizeToText(window, text, c.style), c.expected) << std::hex << c.style;
    }
}

}  // namespace
