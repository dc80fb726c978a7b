// Text, number, colour and tiling helpers.
#include "game_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

TEST(LeadingInt, StandardConversionWithSaturation)
{
    // Leading blanks and tabs are skipped, then one sign, then digits up to the first other
    // character: "  42|x" stops at the bar. A blank after the sign ends the number before it
    // starts, so " - 3" is 0. Values out of range stop at the int limits instead of wrapping.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"123", 123},
        {"  42|x", 42},
        {"\t-7", -7},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"12ab", 12},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
        {" - 3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, LeadingInt(c.text)) << c.text;
    }
    // Null reads as 0, just like a text without digits, so callers cannot tell the two apart.
    EXPECT_EQ(0, LeadingInt(nullptr));
}

TEST(GbkCut, NeverSplitsACharacter)
{
    // "中文" is four GBK bytes; an ASCII letter before it shifts the pairs.
    const char* gbk = "中文";
    // Guards the test itself: the literals must be compiled as GBK. In UTF-8 the same two
    // characters take six bytes, and the cuts below would mean nothing.
    ASSERT_EQ(4u, strlen(gbk));
    const char* mixed = "a中文";
    struct Case {
        const char* text;
        int max;
        int cut;
    } cases[] = {
        {gbk, 4, 4},   {gbk, 3, 2},   {gbk, 2, 2},   {gbk, 1, 0},    {mixed, 2, 1},
        {mixed, 3, 3}, {mixed, 4, 3}, {"abc", 2, 2}, {"abc", 10, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cut, GbkCutLength(c.text, static_cast<int>(strlen(c.text)), c.max)) << c.max;
    }
    // A lead byte with nothing after it counts as one byte.
    const char lone[] = {'a', static_cast<char>(0xB0)};
    // The array has no terminating zero, so the length argument alone must keep the function from
    // looking for a trail byte.
    EXPECT_EQ(2, GbkCutLength(lone, 2, 5));
    // A GBK trail byte may be '|' or '\\': it stays with its lead byte.
    const char pipeTrail[] = {static_cast<char>(0x81), '|', 'x'};
    EXPECT_EQ(0, GbkCutLength(pipeTrail, 3, 1));
    EXPECT_EQ(2, GbkCutLength(pipeTrail, 3, 2));
}

TEST(FieldText, FieldSizeIsTheLimit)
{
    // A full field carries no terminator, so the array size has to end the text. In a longer field
    // the first zero ends it.
    char field[4] = {'a', 'b', 'c', 'd'};  // no terminating zero
    EXPECT_EQ(CString("abcd"), FieldText(field));
    char shorter[8] = "ab";
    EXPECT_EQ(CString("ab"), FieldText(shorter));

    char out[5];
    memset(out, 'x', sizeof out);
    // Five bytes leave room for four and the terminator, which is exactly two of the three
    // characters.
    CopyToField(out, sizeof out, "中文字");
    EXPECT_EQ(CString("中文"), FieldText(out));
    EXPECT_EQ(0, out[4]);
}

TEST(TrimBlanks, OnlyBlanksAtBothEnds)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  abc  ", "abc"}, {"abc", "abc"}, {"   ", ""}, {"", ""}, {" a b ", "a b"}, {"\tx ", "\tx"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // TrimBlanks is given a writable copy, not the literal. Its return value is what counts,
        // since the trimmed text need not begin where the buffer does.
        strcpy(buffer, c.in);
        EXPECT_STREQ(c.out, TrimBlanks(buffer)) << '"' << c.in << '"';
    }
}

TEST(ParseColor, ThreeNumbersOrOneForAll)
{
    // Chosen to differ from every parsed result, so a row that falls back to the default cannot
    // pass by chance.
    const COLORREF def = 0x123456;
    struct Case {
        const char* text;
        COLORREF color;
    } cases[] = {
        {"200 100 50", 200 | (100 << 8) | (50 << 16)},
        {"200", 200 | (200 << 8) | (200 << 16)},
        {"10 20", 10 | (20 << 8) | (20 << 16)},
        {"1   2   3", 1 | (2 << 8) | (3 << 16)},
        {"256 257 -1", 0 | (1 << 8) | (255 << 16)},  // low 8 bits of each
        {"", def},
        {"x", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color, ParseColor(c.text, def)) << c.text;
    }
    EXPECT_EQ(def, ParseColor(nullptr, def));
}

TEST(WealthTitle, ThresholdsAreHundredTimesPowersOfTwo)
{
    // The rows sit on both sides of the limits: 199 and 200, then 6400 = 100 * 64, 819200 = 100 *
    // 8192 and 26214400 = 100 * 262144, the last step. Above that the title stays the same, and
    // any debt has one title whatever its size.
    struct Case {
        int silver;
        const char* title;
    } cases[] = {
        {-1, "负债"},           {0, "待业"},           {99, "待业"},      {100, "临时工"},
        {199, "临时工"},        {200, "合同工"},       {6400, "经理"},    {26214399, "超级大富豪"},
        {26214400, "世界首富"}, {INT_MAX, "世界首富"}, {INT_MIN, "负债"}, {819200, "董事长"},
    };
    for (const Case& c : cases) {
        CString title;
        GetWealthTitle(c.silver, title);
        EXPECT_EQ(CString(c.title), title) << c.silver;
    }
}

TEST(IntToString, Decimal)
{
    EXPECT_EQ(CString("-12"), IntToString(-12));
    EXPECT_EQ(CString("2147483647"), IntToString(INT_MAX));
}

TEST(EnsureHttpPrefix, OnlyWhenNoSchemeIsGiven)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"www.example.com/a", "http://www.example.com/a"},
        {"http://x", "http://x"},
        {"HTTP://X", "HTTP://X"},
        {"https://x/notice", "https://x/notice"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"", "http://"},
        {"1http://x", "http://1http://x"},
    };
    for (const Case& c : cases) {
        CString address(c.in);
        EnsureHttpPrefix(address);
        EXPECT_EQ(CString(c.out), address) << c.in;
    }
}

TEST(ScaleByDpi, TruncatesTowardZero)
{
    // The scale is value * dpi / 96. 3 at 120 is 3.75 and gives 3, -3 gives -3 rather than -4, and
    // 7 at 144 is 10.5 and gives 10.
    struct Case {
        int value, dpi, scaled;
    } cases[] = {
        {100, 120, 125}, {100, 96, 100}, {3, 120, 3}, {-3, 120, -3}, {7, 144, 10}, {0, 120, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.scaled, ScaleByDpi(c.value, c.dpi)) << c.value << " at " << c.dpi;
    }
}

TEST(TileLayout, FirstColumnStartsInsideTheBitmap)
{
    // The grid starts at (0, 0), not at the rectangle. 70 lies 6 pixels into the second 64-pixel
    // column, leaving 64 - 6 = 58; 10 lies in the first 32-pixel row, leaving 22.
    std::vector<TilePiece> pieces = TileLayout(70, 10, 200, 50, 64, 32);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(70, pieces[0].x);
    EXPECT_EQ(6, pieces[0].srcX);
    EXPECT_EQ(58, pieces[0].width);
    EXPECT_EQ(10, pieces[0].srcY);
    EXPECT_EQ(22, pieces[0].height);
}

TEST(TileLayout, CoversTheRectangleOnceAndMatchesTheOriginGrid)
{
    struct Case {
        int left, top, right, bottom, width, height;
    } cases[] = {
        {0, 0, 64, 64, 64, 64}, {70, 10, 200, 50, 64, 32}, {-5, -7, 30, 20, 8, 6},
        {3, 3, 4, 4, 5, 5},     {0, 0, 100, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int w = c.right - c.left;
        int h = c.bottom - c.top;
        // One counter per pixel of the rectangle. A gap leaves a 0 and an overlap a 2, and both
        // fail at the end.
        std::vector<int> hits(static_cast<size_t>(w * h), 0);
        for (const TilePiece& p : TileLayout(c.left, c.top, c.right, c.bottom, c.width, c.height)) {
            ASSERT_GT(p.width, 0);
            ASSERT_GT(p.height, 0);
            // A piece must lie within one copy of the bitmap, since its source area may not run
            // past the right or lower edge.
            ASSERT_LE(p.srcX + p.width, c.width);
            ASSERT_LE(p.srcY + p.height, c.height);
            for (int y = p.y; y < p.y + p.height; ++y) {
                for (int x = p.x; x < p.x + p.width; ++x) {
                    ASSERT_TRUE(x >= c.left && x < c.right && y >= c.top && y < c.bottom);
                    ++hits[static_cast<size_t>((y - c.top) * w + (x - c.left))];
                    // The bitmap pixel shown is the one of the grid laid from (0, 0).
                    int sx = p.srcX + (x - p.x);
                    int sy = p.srcY + (y - p.y);
                    // In C++ the remainder of a negative number is negative, so the width is added
                    // before the second remainder: for x = -5 and width 8, -5 becomes 3.
                    EXPECT_EQ(((x % c.width) + c.width) % c.width, sx);
                    EXPECT_EQ(((y % c.height) + c.height) % c.height, sy);
                }
            }
        }
        for (int n : hits) {
            ASSERT_EQ(1, n) << c.left << "," << c.top;
        }
    }
    // A bitmap without width must yield no pieces rather than a division by zero, and so must a
    // rectangle whose left and right edges coincide.
    EXPECT_TRUE(TileLayout(0, 0, 10, 10, 0, 5).empty());
    EXPECT_TRUE(TileLayout(5, 0, 5, 10, 4, 4).empty());
}

}  // namespace

namespace {

// The number itself ends at the first tab, so the result is 5 for all three colours, the same as
// for the text "5".
TEST(ParseColor, OnlyBlanksSeparate)
{
    // A tab is no separator: green and blue are read from the whole text again.
    EXPECT_EQ(static_cast<COLORREF>(5 | (5 << 8) | (5 << 16)), ParseColor("5\t6\t7", 0));
}

}  // namespace
