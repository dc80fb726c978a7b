/*
 * Gives the result tests fixed names by chair and a result record that comes from a hand really
 * played through the rules engine.
 */
#include "result_fixture.h"

#include <cstring>

#include "table_fixture.h"

ResultNames TestResultNames()
{
    ResultNames n;
    const char* players[4] = {"东风", "南风", "西风", "北风"};
    const char* seats[4] = {"[左]南风", "[上]西风", "[右]北风", "[下]东风"};
    for (int i = 0; i < 4; ++i) {
        n.Player[i] = players[i];
        n.Seat[i] = seats[i];
    }
    return n;
}

bool PlayHandResult(uint32_t seed, GameResultInfo& r)
{
    CTableFixture fixture(seed);
    std::memset(&r, 0, sizeof r);
    if (!fixture.Start() || !fixture.PassAll() || !fixture.Bury()) {
        return false;
    }
    CRuleTable& t = fixture.Table();
    // The cap of 180 plays, 45 for each of the four chairs, ends the loop even if the game-over
    // code never becomes 1.
    for (int i = 0; i < 4 * 45 && t.nGameOverCode != 1; ++i) {
        if (!fixture.PlayOne()) {
            return false;
        }
    }
    return t.nGameOverCode == 1 && t.EndGame(&r, 0) >= 0;
}
