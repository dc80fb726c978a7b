/*
 * Builds the program's file paths and web addresses as plain strings, without touching the disk or
 * the network. Directory arguments and the home page must already end in their separator, because
 * the formats append the next part directly; the advert host is the exception, as its format
 * supplies the slash.
 */
#include "app_paths.h"

#include "game_text.h"

#include <cctype>

namespace {

constexpr int SETTING_TEXT_SIZE = 260;  // 259 characters and the NUL

// The prefix must be lower case, since only the text is folded. A text that is too short stops at
// its NUL, which matches no prefix character.
bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) {
            return false;
        }
    }
    return true;
}

}  // namespace

CString MakeAppIniPath(const char* exeDir, const char* shortName)
{
    CString path;
    path.Format("%s%s.ini", exeDir, shortName);
    return path;
}

CString MakeTempDir(const char* exeDir)
{
    CString path;
    path.Format("%stemp\\", exeDir);
    return path;
}

CString MakeUserDataPath(const char* hallDir, int userId)
{
    CString path;
    path.Format("%susers\\%d.dat", hallDir, userId);
    return path;
}

CString MakePortraitDir(const char* hallDir)
{
    CString path;
    path.Format("%sShare\\Image\\portrait\\", hallDir);
    return path;
}

CString MakePortraitPath(const char* portraitDir, int portraitId)
{
    CString path;
    path.Format("%s%d_0.bmp", portraitDir, portraitId);
    return path;
}

CString MakeMoreSkinsUrl(const char* homePage, const char* shortName)
{
    CString url;
    url.Format("%sskin/%s/", homePage, shortName);
    return url;
}

CString MakeAdvertUrl(const char* setting, const char* webHost, const char* kind, int gameId)
{
    char text[SETTING_TEXT_SIZE] = {};
    CopyToField(text, sizeof text, setting ? setting : "");
    TrimBlanks(text);
    // A setting that is null, empty or only blanks falls through to the built address.
    if (text[0] != '\0') {
        return text;
    }
    CString url;
    url.Format("%s/advert/%s/%d/jn.htm", webHost ? webHost : "", kind, gameId);
    return url;
}

bool IsWebAddress(const char* address)
{
    return address && (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"));
}
