/*
 * Names the hall's ini file and reads proxy settings and 16-byte keys through the profile store
 * the caller passes in.
 */
#include "game_settings.h"

#include "game_text.h"
#include "yat_util.h"

// The pieces are joined as they stand, so hallDir must end with its own separator. Null gives
// plain GameHall.ini.
CString MakeHallIniPath(const char* hallDir)
{
    CString path;
    path.Format("%s%s.ini", hallDir ? hallDir : "", "GameHall");
    return path;
}

void ReadProxySettings(CProfileStore& profile, const char* iniPath, ProxySettings& s)
{
    s.Need = profile.GetInt("PROXY", "Need", 0, iniPath);
    s.Port = profile.GetInt("PROXY", "Port", 1080, iniPath);
    s.Type = profile.GetInt("PROXY", "Sock", 3, iniPath);
    profile.GetString("PROXY", "Host", "", s.Host, sizeof s.Host, iniPath);
    profile.GetString("PROXY", "User", "", s.User, sizeof s.User, iniPath);
    profile.GetString("PROXY", "pwd", "", s.Password, sizeof s.Password, iniPath);
}

BOOL ReadKeySetting(CProfileStore& profile, const char* iniPath, const char* section, const char* name, uint8_t key[16])
{
    // Room for more than 32 digits, so that a longer value is seen and refused.
    char text[40] = {};
    profile.GetString(section, name, "", text, sizeof text, iniPath);
    // Trimmed before decoding, so blanks around the value do not count against its 32 digits.
    TrimBlanks(text);
    return HexToBytes(text, key, 16) ? TRUE : FALSE;
}
