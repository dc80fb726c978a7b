/*
 * Reads and writes the two option numbers through the profile store passed in, keeping no state
 * between calls.
 */
#include "game_options.h"

#include <cstdio>

GameOptions LoadGameOptions(CProfileStore& profile, const char* iniPath)
{
    GameOptions options;
    options.Silence = profile.GetInt(kGameSetSection, kSilenceKey, 0, iniPath);
    options.RejectKanPaiAsk = profile.GetInt(kGameSetSection, kRejectKanPaiAskKey, 0, iniPath);
    return options;
}

BOOL SaveGameOptions(CProfileStore& profile, const char* iniPath, const GameOptions& options)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", options.Silence);
    BOOL silence = profile.WriteString(kGameSetSection, kSilenceKey, text, iniPath);
    std::snprintf(text, sizeof text, "%d", options.RejectKanPaiAsk);
    BOOL reject = profile.WriteString(kGameSetSection, kRejectKanPaiAskKey, text, iniPath);
    // Both writes have run before their results are joined, so a failed first key does not keep
    // the second from being saved.
    return silence && reject;
}
