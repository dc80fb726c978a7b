/*
 * Seats four counted test players with known ids, scores and silver, starts a game from one bundle
 * of arguments, and reads written files back as raw bytes.
 */
#include "test_support.h"

#include <fstream>
#include <sstream>

int TestPlayer::s_deleted = 0;

void SeatFour(CRuleTable& table, const int scores[4], const int silver[4])
{
    for (int c = 0; c < 4; ++c) {
        table.SeatPlayer(c, new TestPlayer(101 + c, scores[c], silver[c]));
    }
}

void SeatFour(CRuleTable& table)
{
    const int scores[4] = {100, 200, 300, 400};
    const int silver[4] = {1000, 1000, 1000, 1000};
    SeatFour(table, scores, silver);
}

int Start(CRuleTable& table, int* failedChair, const StartArgs& a)
{
    // The arguments are plain numbers passed by position, so a swapped pair would still compile;
    // keep this order in step with StartGame.
    return table.StartGame(failedChair, a.rateArg, a.minSilver, a.feeUnit, a.lossCap, a.lossFeePercent, a.winCap,
                           a.feeMode, a.feeAmount, a.rateCap, a.playTimeCap, a.baseScore, a.minScore, a.maxScore,
                           a.maxPlayerGames, a.maxTableGames);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that can't be opened gives an empty string, not an error.
    ss << in.rdbuf();
    return ss.str();
}
