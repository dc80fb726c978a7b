// The chat markup: plain text with tags in angle brackets that set the size,
// colour, face, effects and link target of the text after them and insert
// face pictures, e.g. "abc<c=255,s=200>red<>black". Cutting a text into
// pieces, a piece into its tag and text, and reading a tag. Portable.
//
// The text comes from other users too, so every copy is bounded by its
// field (face 31 bytes, link 255, whole GBK characters only) and numbers
// saturate at the int range. Keys and effect letters are found character by
// character in the GBK code page: a double-byte character's trail byte (which
// may be an ASCII letter) is never taken for one.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

enum : unsigned {
    MARKUP_BOLD = 0x1,
    MARKUP_ITALIC = 0x2,
    MARKUP_UNDERLINE = 0x4,
    MARKUP_LINK = 0x8,
};

constexpr int kMarkupDefaultSize = 180;  // twips (9 point)
constexpr uint32_t kMarkupDefaultColor = 0;
constexpr unsigned char kMarkupCharset = 134;  // GB2312
constexpr int kMarkupFaceBytes = 31;
constexpr int kMarkupLinkBytes = 255;
constexpr int kMarkupDefaultMaxFontSize = 2000;
extern const char kMarkupDefaultFace[];  // "宋体"

// The format a tag gives the text after it.
struct MarkupCharFormat {
    int size;        // twips
    uint32_t color;  // COLORREF, 0x00BBGGRR
    char face[kMarkupFaceBytes + 1];
    unsigned effects;  // MARKUP_*
    char linkTarget[kMarkupLinkBytes + 1];
};

// What the display allows at the moment a tag is read.
struct MarkupLimits {
    int maxFontSize = kMarkupDefaultMaxFontSize;
    bool linksAllowed = true;
};

struct MarkupTag {
    MarkupCharFormat format;
    bool hasPicture;
    int picture;  // face number of "z=", 0..999 or a negative from a sign
};

// The pieces of a text: the text before the first '<' (maybe empty), then
// each run from one '<' up to the next or to the end. Views into text.
std::vector<std::string_view> SplitMarkupText(std::string_view text);

// A piece that starts with '<' and holds a '>' is a tag (through its first
// '>') and the text after it: true. Otherwise false, and the whole piece is
// text.
bool SplitMarkupSegment(std::string_view piece, std::string_view& tag, std::string_view& text);

// Reads a tag (with its '<' and '>') from the defaults: 180 twips, black,
// "宋体", no effects, no link, no picture. Each key ("s=", "c=", "f=",
// "l=", "e=", "z=") counts at its first occurrence only, and only after a
// blank, a ',' or the '<'.
void ParseMarkupTag(std::string_view tag, const MarkupLimits& limits, MarkupTag& out);

// A decimal number as atoi reads it (blanks, a sign, digits up to the first
// other character; none gives 0), saturated at INT_MIN and INT_MAX.
int ReadMarkupNumber(std::string_view text);

// Whether byte c starts a double-byte GBK character (code page 936).
inline bool IsMarkupLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}
