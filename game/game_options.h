// The game's own options, [GAMESET] of the program's INI: Silence (no game
// sounds) and RejectKanPaiAsk (lookers-on's requests to see the cards are
// ignored). Read at start, written back at exit as decimal text, so a value
// other than 0 or 1 goes back as it was read.
#pragma once

#include "profile_store.h"

constexpr const char* kGameSetSection = "GAMESET";
constexpr const char* kSilenceKey = "Silence";
constexpr const char* kRejectKanPaiAskKey = "RejectKanPaiAsk";

struct GameOptions {
    int Silence = 0;
    int RejectKanPaiAsk = 0;
};

// A missing file or key gives 0.
GameOptions LoadGameOptions(CProfileStore& profile, const char* iniPath);
// FALSE when a key could not be written.
BOOL SaveGameOptions(CProfileStore& profile, const char* iniPath, const GameOptions& options);
