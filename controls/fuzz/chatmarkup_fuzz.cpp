// The chat markup on any text: the first two bytes choose the size cap and
// whether links are allowed, the rest is the markup. Pieces must join back
// into the text, every tag must read within its fields.
#include "chatmarkup.h"

#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    MarkupLimits limits;
    limits.maxFontSize = (data[0] << 4) | (data[1] & 0x0F);
    limits.linksAllowed = (data[1] & 0x10) != 0;
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    size_t joined = 0;
    bool first = true;
    for (std::string_view piece : SplitMarkupText(text)) {
        if (piece.data() != text.data() + joined) {
            __builtin_trap();
        }
        joined += piece.size();
        if (!first && (piece.empty() || piece[0] != '<' || piece.find('<', 1) != std::string_view::npos)) {
            __builtin_trap();
        }
        if (first && piece.find('<') != std::string_view::npos) {
            __builtin_trap();
        }
        first = false;

        std::string_view tag, rest;
        bool tagged = SplitMarkupSegment(piece, tag, rest);
        if (tag.size() + rest.size() != piece.size() || (tagged && tag.back() != '>')) {
            __builtin_trap();
        }
        MarkupTag parsed;
        ParseMarkupTag(tagged ? tag : piece, limits, parsed);
        const MarkupCharFormat& f = parsed.format;
        if (strnlen(f.face, sizeof f.face) > kMarkupFaceBytes ||
            strnlen(f.linkTarget, sizeof f.linkTarget) > kMarkupLinkBytes) {
            __builtin_trap();
        }
        if (f.size > limits.maxFontSize && f.size != kMarkupDefaultSize) {
            __builtin_trap();
        }
        if (parsed.hasPicture && (parsed.picture < -99 || parsed.picture > 999)) {
            __builtin_trap();
        }
        if (!limits.linksAllowed && (f.effects & MARKUP_LINK)) {
            __builtin_trap();
        }
    }
    if (joined != text.size()) {
        __builtin_trap();
    }
    return 0;
}
