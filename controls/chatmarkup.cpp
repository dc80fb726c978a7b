// The chat markup's pieces and tags.
#include "chatmarkup.h"

#include <climits>
#include <cstring>

const char kMarkupDefaultFace[] = "宋体";

namespace {

// Length of the character at text[i]: 2 for a GBK lead byte with a byte
// after it, else 1.
size_t CharLength(std::string_view text, size_t i)
{
    // A lead byte that ends the text counts as 1, so that a walk by this length never steps past
    // the end.
    return IsMarkupLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Position just after "k=" when its first occurrence counts, else npos.
size_t FindKey(std::string_view tag, char key)
{
    size_t previous = std::string_view::npos;  // start of the character before
    // Stepping by whole characters keeps a trail byte that happens to equal the key from matching.
    // A match needs two bytes, hence the bound i + 1.
    for (size_t i = 0; i + 1 < tag.size(); i += CharLength(tag, i)) {
        if (tag[i] == key && tag[i + 1] == '=') {
            if (previous == std::string_view::npos) {
                return std::string_view::npos;
            }
            char before = tag[previous];
            // A distance of 1 means that the character before was a single byte. In
            // "<c=255,s=200>" the 's' is at 7 and the ',' at 6, so the result is 9, where "200>"
            // starts.
            bool counts = (i - previous == 1) && (before == ' ' || before == ',' || before == '<');
            // The first occurrence decides alone: in "<xs=1,s=2>" the 's' after 'x' is refused and
            // the later one is not looked at.
            return counts ? i + 2 : std::string_view::npos;
        }
        previous = i;
    }
    return std::string_view::npos;
}

// A text value: from start to the first ',' after it, else to the first '>'
// (',' and '>' are never GBK trail bytes).
std::string_view ValueAt(std::string_view tag, size_t start)
{
    // FindKey returns at most the tag's size, so substr cannot throw; a key at the very end gives
    // an empty value.
    std::string_view rest = tag.substr(start);
    size_t end = rest.find(',');
    if (end == std::string_view::npos) {
        end = rest.find('>');
    }
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// Copies whole characters of value, at most limit bytes, and ends them.
void CopyBounded(char* out, size_t limit, std::string_view value)
{
    size_t kept = 0;
    while (kept < value.size() && value[kept] != '\0') {
        size_t n = CharLength(value, kept);
        // With a limit of 31, fifteen double-byte characters fill 30 bytes; a sixteenth would need
        // 32, so it is dropped whole instead of being cut in half.
        if (kept + n > limit) {
            break;
        }
        kept += n;
    }
    memcpy(out, value.data(), kept);
    // The terminator may land at out[limit], so the buffer must hold limit + 1 bytes.
    out[kept] = '\0';
}

}  // namespace

std::vector<std::string_view> SplitMarkupText(std::string_view text)
{
    std::vector<std::string_view> pieces;
    // A plain byte search is enough here: GBK trail bytes start at 0x40, above '<' (0x3C).
    size_t next = text.find('<');
    // Without a '<' this takes the whole text, so the result has at least one piece.
    // "abc<c=255,s=200>red<>black" gives "abc", "<c=255,s=200>red" and "<>black".
    pieces.push_back(text.substr(0, next));
    while (next != std::string_view::npos) {
        size_t start = next;
        next = text.find('<', start + 1);
        pieces.push_back(text.substr(start, next == std::string_view::npos ? next : next - start));
    }
    return pieces;
}

bool SplitMarkupSegment(std::string_view piece, std::string_view& tag, std::string_view& text)
{
    size_t close = piece.find('>');
    if (piece.empty() || piece[0] != '<' || close == std::string_view::npos) {
        tag = piece.substr(0, 0);
        text = piece;
        return false;
    }
    // "<>black" gives the tag "<>" and the text "black"; a tag without keys still counts as one
    // and brings back the defaults.
    tag = piece.substr(0, close + 1);
    text = piece.substr(close + 1);
    return true;
}

int ReadMarkupNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            // The cap is one above INT_MAX so that INT_MIN's magnitude, 2147483648, stays
            // distinct. Ten times the cap plus a digit still fits in long long.
            value = static_cast<long long>(INT_MAX) + 1;  // saturated; further digits change nothing
        }
    }
    if (negative) {
        // The capped value does not fit in an int, so it is mapped to INT_MIN directly instead of
        // being cast and negated.
        return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Starts from the defaults on each call, so nothing carries over from an earlier tag. Each key is
// searched for from the tag's start, which makes their order in the tag irrelevant.
void ParseMarkupTag(std::string_view tag, const MarkupLimits& limits, MarkupTag& out)
{
    MarkupCharFormat& f = out.format;
    f = MarkupCharFormat{};
    f.size = kMarkupDefaultSize;
    f.color = kMarkupDefaultColor;
    CopyBounded(f.face, kMarkupFaceBytes, kMarkupDefaultFace);
    out.hasPicture = false;
    out.picture = 0;

    size_t at = FindKey(tag, 's');
    if (at != std::string_view::npos) {
        f.size = ReadMarkupNumber(tag.substr(at));
        if (f.size > limits.maxFontSize) {
            f.size = limits.maxFontSize;
        }
    }
    at = FindKey(tag, 'c');
    if (at != std::string_view::npos) {
        // The number is the COLORREF in decimal: "c=255" gives 0x000000FF, which is red.
        f.color = static_cast<uint32_t>(ReadMarkupNumber(tag.substr(at)));
    }
    at = FindKey(tag, 'f');
    if (at != std::string_view::npos) {
        CopyBounded(f.face, kMarkupFaceBytes, ValueAt(tag, at));
    }
    at = FindKey(tag, 'l');
    if (at != std::string_view::npos) {
        // The target is stored whether or not "e=" has an 'l'; only that letter sets MARKUP_LINK.
        CopyBounded(f.linkTarget, kMarkupLinkBytes, ValueAt(tag, at));
    }
    at = FindKey(tag, 'e');
    if (at != std::string_view::npos) {
        std::string_view letters = ValueAt(tag, at);
        // Letters combine in any order and repeats change nothing: "ub" gives 0x4 | 0x1 = 0x5.
        // Unknown letters are skipped.
        for (size_t i = 0; i < letters.size(); i += CharLength(letters, i)) {
            switch (letters[i]) {
            case 'u':
                f.effects |= MARKUP_UNDERLINE;
                break;
            case 'b':
                f.effects |= MARKUP_BOLD;
                break;
            case 'i':
                f.effects |= MARKUP_ITALIC;
                break;
            case 'l':
                if (limits.linksAllowed) {
                    f.effects |= MARKUP_LINK;
                }
                break;
            default:
                break;
            }
        }
    }
    at = FindKey(tag, 'z');
    if (at != std::string_view::npos) {
        out.hasPicture = true;
        // Reads three characters at most, a sign included: "z=1234" gives 123 and "z=-123" gives
        // -12.
        out.picture = ReadMarkupNumber(tag.substr(at, 3));
    }
}
