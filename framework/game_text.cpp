/*
 * Plain helpers for reading numbers and colours, cutting GBK text to fixed fields, naming amounts
 * and laying out tiles. They keep no state between calls. LeadingInt is the base of the colour
 * reader, and GbkCutLength sets the cut for CopyToField, whose fields FieldText reads back.
 */
#include "game_text.h"

#include <climits>
#include <cstring>
#include <string>

int LeadingInt(const char* text)
{
    if (!text) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    // One sign at most is taken, so "+-5" has no digits after its sign and gives 0.
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Held at 2147483648, one above INT_MAX, so that "-2147483648" still comes out exactly.
        // Clamping at each digit also keeps value * 10 far from overflowing, however long the
        // number is.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
        ++p;
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

int GbkCutLength(const char* text, int length, int maxBytes)
{
    if (!text || length <= 0 || maxBytes <= 0) {
        return 0;
    }
    int limit = length < maxBytes ? length : maxBytes;
    int i = 0;
    while (i < limit) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The trail byte is looked for within length, not limit, so a pair lying across the cut is
        // seen and left out whole: bytes D6 D0 with maxBytes 1 give 0. A lead byte that ends the
        // text counts as one byte.
        int step = (c >= 0x81 && c <= 0xFE && i + 1 < length) ? 2 : 1;
        if (i + step > limit) {
            break;
        }
        i += step;
    }
    return i;
}

void CopyToField(char* field, int size, const char* text)
{
    if (!field || size <= 0) {
        return;
    }
    // The field is cleared before text is read, so text must not lie inside it. The cut at size -
    // 1 leaves at least one of these zeros as the terminator.
    memset(field, 0, static_cast<size_t>(size));
    if (!text) {
        return;
    }
    int length = static_cast<int>(strlen(text));
    int n = GbkCutLength(text, length, size - 1);
    memcpy(field, text, static_cast<size_t>(n));
}

CString FieldText(const char* field, int size)
{
    if (!field || size <= 0) {
        return CString();
    }
    // The search stops at size, so a completely filled field without a NUL yields all its bytes
    // and nothing beyond them.
    const void* end = memchr(field, 0, static_cast<size_t>(size));
    int length = end ? static_cast<int>(static_cast<const char*>(end) - field) : size;
    return CString(field, length);
}

char* TrimBlanks(char* text)
{
    if (!text) {
        return text;
    }
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == ' ') {
        text[--length] = '\0';
    }
    size_t start = 0;
    while (text[start] == ' ') {
        ++start;
    }
    if (start > 0) {
        // The ranges overlap, hence memmove; the extra byte carries the NUL. " ab " is first cut
        // to length 3, then 3 bytes move from start 1.
        memmove(text, text + start, length - start + 1);
    }
    return text;
}

namespace {

// One step of the colour reader: the leading number of the current text,
// then the text after its first blank (trimmed) when there is one.
int NextColorValue(CString& current)
{
    int value = LeadingInt(current);
    int blank = current.Find(' ');
    // Without a blank the text stays, so the next call reads the same number again: "128" gives
    // 128 for all three colours, and "255 128" gives 255, 128, 128.
    if (blank >= 0) {
        std::string rest = current.Mid(blank + 1).str();
        TrimBlanks(rest.data());
        current = rest.c_str();
    }
    return value & 0xFF;
}

}  // namespace

COLORREF ParseColor(const char* text, COLORREF def)
{
    if (!text || !*text) {
        return def;
    }
    CString current(text);
    int red = NextColorValue(current);
    int green = NextColorValue(current);
    int blue = LeadingInt(current) & 0xFF;
    // Red sits in the lowest byte of a COLORREF: "255 128 0" becomes 0x0080FF. The masks keep each
    // part within its byte, so 256 counts as 0.
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

void GetWealthTitle(int silver, CString& text)
{
    // Thresholds 100 * 2^k, from the top.
    static const char* const kTitles[] = {
        "世界首富", "超级大富豪", "超级富豪", "大富豪", "富豪", "董事长", "副董事长", "董事",   "总裁",   "副总裁",
        "总经理",   "副总经理",   "经理",     "副经理", "主管", "副主管", "正式工",   "合同工", "临时工",
    };
    constexpr int kSteps = static_cast<int>(sizeof kTitles / sizeof kTitles[0]);
    static_assert(kSteps == 19, "thresholds 100 * 2^18 down to 100");
    if (silver < 0) {
        text = "负债";
        return;
    }
    for (int i = 0; i < kSteps; ++i) {
        // For 250 silver the test fails at 400 (i = 16) and holds at 200 (i = 17). Going from the
        // top makes the first match the highest title; 0 to 99 match none.
        long long threshold = 100LL << (kSteps - 1 - i);
        if (silver >= threshold) {
            text = kTitles[i];
            return;
        }
    }
    text = "待业";
}

CString IntToString(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

bool HasUrlScheme(const char* text)
{
    if (!text) {
        return false;
    }
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(text[0])) {
        return false;
    }
    // The scan stops at the NUL at the latest. "abc:80" stops at the colon and fails, because
    // "://" must follow directly.
    const char* p = text + 1;
    while (isAlpha(*p) || (*p >= '0' && *p <= '9') || *p == '+' || *p == '-' || *p == '.') {
        ++p;
    }
    return strncmp(p, "://", 3) == 0;
}

void EnsureHttpPrefix(CString& address)
{
    if (!HasUrlScheme(address)) {
        address = CString("http://") + address;
    }
}

int ScaleByDpi(int value, int dpi)
{
    double factor = dpi / 96.0;
    // The cast drops the fraction: 15 at 120 dpi is 18.75 and gives 18.
    return static_cast<int>(value * factor);
}

std::vector<TilePiece> TileLayout(int left, int top, int right, int bottom, int width, int height)
{
    std::vector<TilePiece> pieces;
    if (width <= 0 || height <= 0 || right <= left || bottom <= top) {
        return pieces;
    }
    // Offsets into the bitmap as if it tiled the surface from (0, 0), also
    // left of or above the origin.
    int firstX = ((left % width) + width) % width;
    int firstY = ((top % height) + height) % height;
    // Only the first row and column can start inside the bitmap. With width 100 and left 250, srcX
    // is 50, so the first piece ends at 300, a tile edge, and later ones start at 0. The step must
    // use the old srcX or srcY before it is reset.
    for (int y = top, srcY = firstY; y < bottom; y += height - srcY, srcY = 0) {
        int h = height - srcY;
        if (h > bottom - y) {
            h = bottom - y;
        }
        for (int x = left, srcX = firstX; x < right; x += width - srcX, srcX = 0) {
            int w = width - srcX;
            if (w > right - x) {
                w = right - x;
            }
            pieces.push_back(TilePiece{x, y, w, h, srcX, srcY});
        }
    }
    return pieces;
}
