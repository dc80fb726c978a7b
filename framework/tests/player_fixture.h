// A seated player's record with the values the player list shows.
#pragma once

#include "hall_fixture.h"

#include <cstring>

inline GameUserInfo MakePlayer(int id, int chair, const char* name, const char* nick, int score, int silver,
                               const char* level)
{
    GameUserInfo u = MakeUser(id, chair, 0, name, nick);
    u.Score = score;
    u.Silver = silver;
    strncpy(u.LevelText, level, sizeof u.LevelText - 1);
    return u;
}
