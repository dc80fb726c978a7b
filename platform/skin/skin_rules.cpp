/*
 * Plain decisions over numbers and strings that open no file, window or bitmap. The state
 * ChooseButtonState picks is also the index ButtonFrame multiplies by the frame width, so the
 * enum's values and the order of frames in the strip must change together. IsSkinFileName and
 * SkinFolderOf walk a name with the same GBK lead byte test and have to stay alike.
 */
#include "skin_rules.h"

#include "skin_ini.h"

SkinButtonState ChooseButtonState(bool enabled, bool pushed, bool hot)
{
    if (!enabled) {
        return SkinButtonState::Disabled;
    }
    if (pushed) {
        return SkinButtonState::Pressed;
    }
    return hot ? SkinButtonState::Hot : SkinButtonState::Normal;
}

SkinFrame ButtonFrame(int bitmapWidth, int bitmapHeight, SkinButtonState state)
{
    if (bitmapWidth <= 0 || bitmapHeight <= 0) {
        return {0, 0, 0, 0};
    }
    // Integer division drops the remainder: a strip 103 wide gives frames of 25, and columns 100
    // to 102 are in no frame.
    int width = bitmapWidth / kSkinButtonFrames;
    if (width == 0) {
        return {0, 0, bitmapWidth, bitmapHeight};
    }
    return {width * static_cast<int>(state), 0, width, bitmapHeight};
}

std::string ButtonBitmapKey(const CSkinIni& ini, int controlId)
{
    std::string key = ini.Get("PushButtons", std::to_string(controlId));
    // An empty value counts like a missing one, so "1052=" still gives "Button".
    return key.empty() ? std::string("Button") : key;
}

bool IsSkinFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // '\\' is also a GBK trail byte: a character's trail is skipped, never
    // taken for a separator.
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x81 && c <= 0xFE) {
            // A lead byte at the very end moves i past the size, which still ends the loop.
            ++i;
        } else if (c == '\\' || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

std::string SkinFolderOf(std::string_view iniPath)
{
    size_t cut = std::string_view::npos;
    for (size_t i = 0; i < iniPath.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(iniPath[i]);
        if (c >= 0x81 && c <= 0xFE) {
            ++i;  // as above: a trail byte is no separator
        } else if (c == '\\' || c == '/') {
            cut = i;
        }
    }
    return cut == std::string_view::npos ? std::string() : std::string(iniPath.substr(0, cut + 1));
}
