// Shared fixtures of the rules tests: a hand-driven clock, counted player
// records, seated tables and scratch folders.
#pragma once

#include "rule_table.h"
#include "test_scratch.h"

#include <string>

// A millisecond clock that moves only when a test moves it.
struct FakeClock {
    DWORD now = 1000;
    static DWORD Read(void* context) { return static_cast<FakeClock*>(context)->now; }
    void Attach(CGameRule& table) { table.SetClock(&FakeClock::Read, this); }
};

// A player record that counts its deletions.
class TestPlayer : public CRulePlayer {
public:
    static int s_deleted;
    TestPlayer(int userId, int score, int silver)
    {
        nUserId = userId;
        nScore = score;
        nSilver = silver;
    }
    ~TestPlayer() override { ++s_deleted; }
};

// Seats four players (user ids 101..104) with the given scores and silver.
void SeatFour(CRuleTable& table, const int scores[4], const int silver[4]);
void SeatFour(CRuleTable& table);

// StartGame with permissive limits; individual limits can be overridden.
struct StartArgs {
    int rateArg = 10, minSilver = 0, feeUnit = 0, lossCap = 0, lossFeePercent = 0, winCap = 0;
    int feeMode = 0, feeAmount = 0, rateCap = 0, playTimeCap = 0, baseScore = 0;
    int minScore = -1000000, maxScore = 1000000, maxPlayerGames = 1000, maxTableGames = 1000;
};
int Start(CRuleTable& table, int* failedChair, const StartArgs& args = StartArgs());

// ScratchFolder(name): a fresh empty folder of this run, outside the tree,
// for files written by a test; ends with a separator.
std::string ReadWholeFile(const std::string& path);
