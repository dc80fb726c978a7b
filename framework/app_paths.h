// The application's paths, addresses and screen rule as plain text
// arithmetic: the program's and the hall's files from their folders, the
// advert and more-skins addresses, and which web addresses may be opened.
#pragma once

#include "mfc/cstring.h"
#include "yat_types.h"

// A screen of this height or less counts as small.
constexpr int SMALL_SCREEN_MAX_HEIGHT = 600;
inline BOOL IsSmallScreenHeight(int height)
{
    return height <= SMALL_SCREEN_MAX_HEIGHT;
}

// Folders end with a backslash.
CString MakeAppIniPath(const char* exeDir, const char* shortName);  // "%s%s.ini"
CString MakeTempDir(const char* exeDir);                            // "%stemp\"
CString MakeUserDataPath(const char* hallDir, int userId);          // "%susers\%d.dat"
CString MakePortraitDir(const char* hallDir);                       // "%sShare\Image\portrait\"
CString MakePortraitPath(const char* portraitDir, int portraitId);  // "%s%d_0.bmp"
// "%sskin/%s/" with the home-page base address and the short name.
CString MakeMoreSkinsUrl(const char* homePage, const char* shortName);
// The advert setting ([ADVERT] WWW1 or WWW3, at most 259 characters) with
// blanks trimmed; when that leaves nothing, "%s/advert/<kind>/%d/jn.htm"
// with the room's web host and the game id.
CString MakeAdvertUrl(const char* setting, const char* webHost, const char* kind, int gameId);
// Only http and https addresses are opened.
bool IsWebAddress(const char* address);
