// The server's settings: command line and settings file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kDefaultServerPort = 31118;
// The deployment's settings beside the program: [SERVER] Key= holds the
// message key, which must equal the client's setting.
constexpr const char* kServerSettingsFile = "kobu_server.ini";

// The client deals 156 cards (39 to each hand), one on each tick of a 90 ms
// window timer, before it opens its call window: 14.04 s, and 14.6 s where
// the timer fires on the 15.625 ms system tick (6 ticks, 93.75 ms a card).
// The server's allowance covers that, with room for the network.
constexpr int kDefaultDealMs = 15000;

struct CServerSettings {
    int nPort = kDefaultServerPort;  // 0: any free port (tests)
    uint8_t Key[16] = {};
    bool bKeySet = false;     // a key came from the settings or --key
    int nMoveSeconds = 30;    // GameStartInfo +72
    int nCallSeconds = 5;     // +76
    int nBottomSeconds = 40;  // +80
    int nAutoHost = 4;        // +84
    int nVersionMajor = 12;
    int nVersionMinor = 0;
    std::vector<int> FixedDeck;  // empty: shuffled decks
    bool bSeedSet = false;
    uint32_t nSeed = 0;
    bool bLog = false;             // one stdout line per message in and out
    bool bLogTime = false;         // each log line ends with " ms=N", milliseconds since the start
    int nAutoDelayMs = 1000;       // an automatic seat acts this long after its turn began
    int nGraceMs = 10000;          // a connected seat's time-out: its seconds plus this
    int nDealMs = kDefaultDealMs;  // the clients' deal animation, before the call window
    int nMaxLookers = 16;
    int nNoReplyType = 0;  // a request of this id is handled but never answered (0: none)

    // The table tests' faults and waits.
    struct Refusal {
        int nType = 0;  // request id
        int nHand = 0;  // the hand, counted from 1 since the start
        int nNth = 0;   // the nth request of that id in that hand
    };
    std::vector<Refusal> Refusals;  // --refuse ID:HAND:NTH: answered RC_FAILED, not handled
    int nOfflineDelayMs = -1;       // a dropped player's chair acts after this (-1: --auto-delay-ms)
    std::string InjectFile;  // --inject: messages a test sends (inject.h)
};

// Reads "--name value" options (and "--settings FILE", read where it
// stands, so later options override it). 1 on success; 0 with error set.
int ParseServerArgs(int argc, const char* const* argv, CServerSettings& s, std::string& error);
// Reads section [SERVER] of an INI file with the same names as the options.
int LoadServerSettingsFile(const char* path, CServerSettings& s, std::string& error);
// The test deal file: [Card] Made non-zero and Total "n|n|...|"; the deck
// must name every one of the 162 cards once. 1 on success.
int LoadTestDeck(const char* path, std::vector<int>& deck, std::string& error);
const char* ServerUsage();
