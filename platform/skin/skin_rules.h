// The engine's portable decisions: which picture a captionless push button
// gets, which frame of it a button state shows, and which names a skin may
// give its picture files.
#pragma once

#include <string>
#include <string_view>

class CSkinIni;

// Button states, in the order of the frames of a button picture: a strip of
// four equal frames side by side, left to right.
enum class SkinButtonState { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };
constexpr int kSkinButtonFrames = 4;

struct SkinFrame {
    int x;
    int y;
    int width;
    int height;
};

// Disabled wins over pressed, pressed over hot.
SkinButtonState ChooseButtonState(bool enabled, bool pushed, bool hot);

// The part of a bitmapWidth x bitmapHeight strip that shows the state; a
// strip narrower than four pixels shows itself whole in every state. An
// empty frame for an empty bitmap.
SkinFrame ButtonFrame(int bitmapWidth, int bitmapHeight, SkinButtonState state);

// The [BitmapResource] key of the picture of the button with this control
// id: [PushButtons] <id> when the skin names one, else "Button".
std::string ButtonBitmapKey(const CSkinIni& ini, int controlId);

// A picture's file name must name a file of the skin folder itself: not
// empty, no drive, no folder separator, not "." or "..".
bool IsSkinFileName(std::string_view name);

// The folder of a skin.ini path, ending in its separator ("" for a bare name).
std::string SkinFolderOf(std::string_view iniPath);
