// The chat markup's pieces, segments and tags, as tables of cases: the
// format's own examples, stray '<', keys that do not count, effect letters,
// values cut to their fields on whole GBK characters, and numbers past the
// int range.
#include "chatmarkup.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Copies the string views into strings, so that a result can be compared with a table row as a
// whole.
std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> out;
    for (std::string_view piece : SplitMarkupText(text)) {
        out.emplace_back(piece);
    }
    return out;
}

using Strings = std::vector<std::string>;

// A text with n '<' signs gives n + 1 pieces, and joining them gives the text back. That is why a
// text that begins with '<' has an empty first piece, and why the empty text still yields one
// piece.
TEST(ChatMarkup, TextIsCutBeforeEveryLessThanSign)
{
    struct Case {
        std::string text;
        Strings pieces;
    } cases[] = {
        {"", {""}},
        {"abc", {"abc"}},
        {"abc<c=255>def<>ghi", {"abc", "<c=255>def", "<>ghi"}},
        {"<>", {"", "<>"}},
        {"a<b", {"a", "<b"}},
        {"a<", {"a", "<"}},
        {"<<x>y", {"", "<", "<x>y"}},
        {"x>y<z", {"x>y", "<z"}},
        {"<a><b>", {"", "<a>", "<b>"}},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing row, and EXPECT lets the remaining rows run.
        EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
    }
}

// The tag ends at the first '>', so "<a>b>c" leaves "b>c" as text. Where there is no tag, the tag
// comes back empty and the whole piece is text, a lone '<' included.
TEST(ChatMarkup, APieceIsATagAndTextOnlyWhenItStartsWithLessThanAndHoldsGreaterThan)
{
    struct Case {
        std::string piece;
        bool hasTag;
        std::string tag, text;
    } cases[] = {
        {"<c=255>def", true, "<c=255>", "def"},
        {"<>", true, "<>", ""},
        {"<a>b>c", true, "<a>", "b>c"},
        {"<b", false, "", "<b"},
        {"<", false, "", "<"},
        {"abc", false, "", "abc"},
        {"a>b", false, "", "a>b"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Declared afresh for each row, so a tag found in one row cannot show up in the next.
        std::string_view tag, text;
        EXPECT_EQ(SplitMarkupSegment(c.piece, tag, text), c.hasTag) << c.piece;
        EXPECT_EQ(std::string(tag), c.tag) << c.piece;
        EXPECT_EQ(std::string(text), c.text) << c.piece;
    }
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit: "0x10" gives 0 and "12 34" gives 12. The row of zeros ending in 12 shows that the limit
// is on the value and not on the count of digits.
TEST(ChatMarkup, NumbersReadAsAtoiSaturatedAtTheIntRange)
{
    struct Case {
        std::string text;
        int value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"\t-7x", -7},
        {"+5", 5},
        {"-", 0},
        {"12 34", 12},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999999999", INT_MIN},
        {"00000000000000000000000000000012", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadMarkupNumber(c.text), c.value) << c.text;
    }
}

// Counts repetitions, not bytes. The cut rows below expect 15 Chinese characters to fit into 31
// bytes, so the literals must reach the compiler's output as two-byte GBK; at three bytes each
// they would need 45.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// Each key is looked up on its own across the whole tag, and only its first occurrence is judged.
// In "<xs=300,s=200>" the first "s=" follows a letter, so the size stays 180 and the later 200 is
// not used. In "<f=Arial s=200>" the face runs on to the '>', yet the same "s=200" also sets the
// size.
TEST(ChatMarkup, TagsStartFromTheDefaultsAndReadEachKeyAtItsFirstOccurrence)
{
    // The face a tag has when it names none.
    const std::string song = "宋体";
    // Several rows sit on a limit. Twenty two-byte characters make 40 bytes; a cut at 31 would
    // split the sixteenth, so 15 remain. For the link, one 'x' and 127 characters fill exactly 255
    // bytes. A picture number stops after three characters, so 1234 reads as 123.
    struct Case {
        const char* name;
        std::string tag;
        int maxSize;
        bool links;
        int size;
        uint32_t color;
        std::string face;
        std::string link;
        unsigned effects;
        bool hasPicture;
        int picture;
    } cases[] = {
        {"empty tag", "<>", 2000, true, 180, 0, song, "", 0, false, 0},
        {"colour", "<c=255>", 2000, true, 180, 255, song, "", 0, false, 0},
        {"first s decides", "<s=100,c=5,s=200>", 2000, true, 100, 5, song, "", 0, false, 0},
        {"s after a letter", "<xs=300>", 2000, true, 180, 0, song, "", 0, false, 0},
        {"first s does not count", "<xs=300,s=200>", 2000, true, 180, 0, song, "", 0, false, 0},
        {"blank before s, cap", "<c=255 s=9999>", 300, true, 300, 255, song, "", 0, false, 0},
        {"blank after <", "< s=200>", 2000, true, 200, 0, song, "", 0, false, 0},
        {"face to the >", "<f=Arial s=200>", 2000, true, 200, 0, "Arial s=200", "", 0, false, 0},
        {"face to the ,", "<f=Arial,s=200>", 2000, true, 200, 0, "Arial", "", 0, false, 0},
        {"empty face", "<f=>", 2000, true, 180, 0, "", "", 0, false, 0},
        {"GBK face", "<f=黑体>", 2000, true, 180, 0, "黑体", "", 0, false, 0},
        {"bold underline", "<e=bu>", 2000, true, 180, 0, song, "", MARKUP_BOLD | MARKUP_UNDERLINE, false, 0},
        {"all effects", "<e=libu>", 2000, true, 180, 0, song, "",
         MARKUP_BOLD | MARKUP_ITALIC | MARKUP_UNDERLINE | MARKUP_LINK, false, 0},
        {"link", "<e=l,l=abc>", 2000, true, 180, 0, song, "abc", MARKUP_LINK, false, 0},
        {"link not allowed", "<e=l,l=abc>", 2000, false, 180, 0, song, "abc", 0, false, 0},
        {"upper-case effects ignored", "<e=BUIL>", 2000, true, 180, 0, song, "", 0, false, 0},
        {"unknown letters ignored", "<e=xbz>", 2000, true, 180, 0, song, "", MARKUP_BOLD, false, 0},
        {"upper-case key ignored", "<C=255,S=200>", 2000, true, 180, 0, song, "", 0, false, 0},
        {"link with = in it", "<l=http://a.b/?s=1&c=2>", 2000, true, 180, 0, song, "http://a.b/?s=1&c=2", 0, false, 0},
        {"picture", "<z=7>", 2000, true, 180, 0, song, "", 0, true, 7},
        {"picture of three digits", "<z=1234>", 2000, true, 180, 0, song, "", 0, true, 123},
        {"picture and colour", "<c=5,z=12>", 2000, true, 180, 5, song, "", 0, true, 12},
        {"empty picture", "<z=>", 2000, true, 180, 0, song, "", 0, true, 0},
        {"signed picture", "<z=-5>", 2000, true, 180, 0, song, "", 0, true, -5},
        {"size malformed", "<s=abc>", 2000, true, 0, 0, song, "", 0, false, 0},
        {"colour with a blank", "<c= 255>", 2000, true, 180, 255, song, "", 0, false, 0},
        {"huge size capped", "<s=99999999999999999999>", 2000, true, 2000, 0, song, "", 0, false, 0},
        {"huge size, no cap", "<s=99999999999999999999>", INT_MAX, true, INT_MAX, 0, song, "", 0, false, 0},
        {"huge colour", "<c=99999999999>", 2000, true, 180, 0x7FFFFFFFu, song, "", 0, false, 0},
        {"huge negative colour", "<c=-99999999999>", 2000, true, 180, 0x80000000u, song, "", 0, false, 0},
        {"negative size", "<s=-5>", 2000, true, -5, 0, song, "", 0, false, 0},
        {"face cut to 31 bytes", "<f=" + std::string(40, 'a') + ">", 2000, true, 180, 0, std::string(31, 'a'), "", 0,
         false, 0},
        {"face cut on a whole character", "<f=" + Repeat("字", 20) + ">", 2000, true, 180, 0, Repeat("字", 15), "", 0,
         false, 0},
        {"face of 31 bytes kept", "<f=a" + Repeat("字", 15) + ">", 2000, true, 180, 0, "a" + Repeat("字", 15), "", 0,
         false, 0},
        {"link cut to 255 bytes", "<l=" + std::string(300, 'x') + ">", 2000, true, 180, 0, song, std::string(255, 'x'),
         0, false, 0},
        {"link cut on a whole character", "<l=x" + Repeat("字", 200) + ">", 2000, true, 180, 0, song,
         "x" + Repeat("字", 127), 0, false, 0},
        // 0xB0 0x73 is one GBK character whose trail byte is 's'.
        {"trail byte is no key", "<f=\xB0s=1 s=200>", 2000, true, 200, 0, "\xB0s=1 s=200", "", 0, false, 0},
        // 0x81 0x62: a trail byte 'b' is no effect letter.
        {"trail byte is no effect", "<e=\x81\x62i>", 2000, true, 180, 0, song, "", MARKUP_ITALIC, false, 0},
        {"no closing bracket", "<c=9,f=x", 2000, true, 180, 9, "x", "", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkupLimits limits;
        // The cap works only upwards: 9999 with a cap of 300 gives 300, while a size of -5 passes
        // unchanged.
        limits.maxFontSize = c.maxSize;
        // When links are not allowed only the link effect is withheld; the row "link not allowed"
        // still expects the target "abc".
        limits.linksAllowed = c.links;
        MarkupTag tag;
        ParseMarkupTag(c.tag, limits, tag);
        EXPECT_EQ(tag.format.size, c.size);
        // Colours are read as saturated ints and then held unsigned, so a huge negative one ends
        // as 0x80000000.
        EXPECT_EQ(tag.format.color, c.color);
        EXPECT_EQ(std::string(tag.format.face), c.face);
        EXPECT_EQ(std::string(tag.format.linkTarget), c.link);
        EXPECT_EQ(tag.format.effects, c.effects);
        EXPECT_EQ(tag.hasPicture, c.hasPicture);
        // The picture number is compared only when the tag has one; the 0 in the other rows is a
        // filler.
        if (c.hasPicture) {
            EXPECT_EQ(tag.picture, c.picture);
        }
    }
}

// A whole line through pieces, segments and tags: text after a tag keeps
// that tag's format up to the next '<'; a piece without a tag is plain.
TEST(ChatMarkup, ALineGivesItsRunsInOrder)
{
    struct Run {
        std::string text;
        bool tagged;
        uint32_t color;
        int size;
    };
    // Runs a line through all three steps and keeps what would be shown, with the format each text
    // gets.
    auto runs = [](const std::string& line) {
        std::vector<Run> out;
        for (std::string_view piece : SplitMarkupText(line)) {
            std::string_view tag, text;
            bool tagged = SplitMarkupSegment(piece, tag, text);
            MarkupTag parsed;
            // A piece without a tag is parsed as "<>", which yields the defaults, so it does not
            // take over the colour of the piece before it.
            ParseMarkupTag(tagged ? tag : std::string_view("<>"), MarkupLimits(), parsed);
            // Empty texts make no run: the empty piece ahead of a leading '<' and a tag with
            // nothing after it both vanish here.
            if (!text.empty()) {
                out.push_back({std::string(text), tagged, parsed.format.color, parsed.format.size});
            }
        }
        return out;
    };
    std::vector<Run> got = runs("abc<c=255>def<>ghi");
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // result.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "abc");
    EXPECT_FALSE(got[0].tagged);
    EXPECT_EQ(got[1].text, "def");
    EXPECT_TRUE(got[1].tagged);
    EXPECT_EQ(got[1].color, 255u);
    EXPECT_EQ(got[1].size, 180);
    EXPECT_EQ(got[2].text, "ghi");
    // The "<>" brings the colour back from 255 to the default 0.
    EXPECT_EQ(got[2].color, 0u);

    got = runs("a<b");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "a");
    // A '<' that is never closed stays in the text, so the reader sees it as typed.
    EXPECT_EQ(got[1].text, "<b");
    EXPECT_FALSE(got[1].tagged);

    EXPECT_TRUE(runs("").empty());
    // The line splits into an empty piece and "<>", and neither has text to show.
    EXPECT_TRUE(runs("<>").empty());
}

}  // namespace
