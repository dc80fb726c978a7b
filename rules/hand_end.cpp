// The end of a hand: the defenders' points, the level steps of each side, the
// red-five swings, the level ladder with its skipped and compulsory levels,
// the next banker, the score units and the end of a round of levels.
#include "rule_table.h"

namespace {

// RedFiveSwing finds partner and opponents by adding 2, 1 and 3 modulo 4, so the red-five rules
// apply to tables of exactly four chairs, with partners facing each other.
enum { RED_FIVE_CHAIRS = 4 };

// Levels "3" and "5" are never reached; "10" and "K" stop a rise.
enum { LEVEL_4 = 3, LEVEL_6 = 5, LEVEL_10 = 9, LEVEL_K = 12 };

}  // namespace

// ---- neutral bodies of the generic level ----

int CGameRule::CheckRoundEnd(GameResultInfo*)
{
    return 0;
}
int CGameRule::CalcLevelUnits(GameResultInfo*, int, int, int*)
{
    return 0;
}
BOOL CGameRule::IsBankerKept(GameResultInfo*)
{
    return FALSE;
}
int CGameRule::CalcScores(GameResultInfo*, int, int*, int*)
{
    return 0;
}

// ---- points and the last trick ----

int CTrumpGameRule::GetDefenderPoints()
{
    int points = 0;
    // The second bound keeps the index inside the per-chair array should the chair count exceed
    // it.
    for (int c = 0; c < nChairCount && c < MAX_CHAIRS; ++c) {
        if (!IsSameTeam(c, nBanker)) {
            points += PointsWon[c];
        }
    }
    return points;
}

BOOL CTrumpGameRule::DefendersWonLastTrick()
{
    // The current chair is taken as the winner of the last trick, so ask before the turn moves on.
    // An invalid chair or banker gives FALSE.
    int chair = GetCurrentChair();
    return ValidChair(chair) && ValidChair(nBanker) && !IsSameTeam(chair, nBanker);
}

// Looks for red fives in the bottom cards: hearts are the return value and diamonds go out through
// the pointer. A null list gives zero for both.
int CRuleTable::CountRedFives(const int* bottom, int* diamondFives)
{
    int hearts = 0, diamonds = 0;
    if (bottom) {
        int count = nBottomCards < BOTTOM_LIST_LEN ? nBottomCards : BOTTOM_LIST_LEN;
        for (int i = 0; i < count; ++i) {
            int card = bottom[i];
            // The code is checked before its rank is used, so empty or invalid places in the list
            // are passed over.
            if (!IsValidCardCode(card) || GetCardRank(card) != RANK_5) {
                continue;
            }
            if (GetCardSuit(card) == SUIT_HEARTS) {
                ++hearts;
            } else if (GetCardSuit(card) == SUIT_DIAMONDS) {
                ++diamonds;
            }
        }
    }
    if (diamondFives) {
        *diamondFives = diamonds;
    }
    return hearts;
}

// ---- level steps ----

int CTrumpGameRule::GetLevelSteps(GameResultInfo* result, int, int* won)
{
    if (won) {
        *won = 0;
    }
    if (!result || nPointsPerLevel <= 0) {
        return 0;
    }
    int p = result->nDefenderPoints;
    if (p <= 0) {
        return nDefenderWinPoints / nPointsPerLevel + 1;
    }
    if (p < nDefenderWinPoints) {
        int steps = (nDefenderWinPoints - p) / nPointsPerLevel;
        // A started level counts in full for the banker: at 45 of 80 points, 35 / 40 is 0 and
        // becomes 1. Testing p instead of the difference agrees with rounding up as long as the
        // winning points are a multiple of the points per level.
        if (p % nPointsPerLevel != 0) {
            ++steps;
        }
        return steps;
    }
    if (won) {
        *won = 1;
    }
    int steps = (p - nDefenderWinPoints) / nPointsPerLevel;
    // Defenders rise at most 3 levels from points; red fives are added later and are not held by
    // this cap.
    return steps > 3 ? 3 : steps;
}

int CRuleTable::GetLevelSteps(GameResultInfo* result, int ignored, int* won)
{
    return CTrumpGameRule::GetLevelSteps(result, ignored, won);
}

BOOL CTrumpGameRule::IsMustPlayLevel(int level)
{
    return level == LEVEL_10 || level == LEVEL_K;
}
BOOL CRuleTable::IsMustPlayLevel(int level)
{
    return CTrumpGameRule::IsMustPlayLevel(level);
}

// Climbs one step at a time, since skipped and compulsory levels can lie anywhere on the way. The
// count in wraps is increased, not set, so the caller zeroes it and can add up several chairs.
int CTrumpGameRule::RaiseLevel(int chair, int steps, int* wraps)
{
    if (chair < 0 || chair >= MAX_CHAIRS) {
        return 0;
    }
    int level = Levels[chair];
    for (int i = 0; i < steps; ++i) {
        // Level 1 goes straight to 3, and 3 to 5, so indexes 2 and 4 are stepped over.
        if (level == 1) {
            level = LEVEL_4;
        } else if (level == LEVEL_4) {
            level = LEVEL_6;
        } else {
            ++level;
        }
        // Passing the top starts again at the lowest level. Under RULE_STOP_AT_WRAP the remaining
        // steps are lost; otherwise they continue from there.
        if (level > nHighestLevel) {
            level = nLowestLevel;
            if (wraps) {
                ++*wraps;
            }
            if (dwRuleFlags & RULE_STOP_AT_WRAP) {
                break;
            }
        }
        // The test follows the step, so a chair stops on reaching a compulsory level but can leave
        // it next time. From level 8, three steps end at 9; from 9, two steps reach 11 if the top
        // allows it.
        if (IsMustPlayLevel(level)) {
            break;
        }
    }
    Levels[chair] = level;
    return level;
}

int CRuleTable::RaiseLevel(int chair, int steps, int* wraps)
{
    return CTrumpGameRule::RaiseLevel(chair, steps, wraps);
}

// Undoes the skips of RaiseLevel on the way down, but does not halt at compulsory levels and does
// not pass below 1. From level 6, two steps go to 5 and then 3.
int CRuleTable::LowerLevel(int chair, int steps)
{
    if (chair < 0 || chair >= MAX_CHAIRS) {
        return 0;
    }
    int level = Levels[chair];
    for (int i = 0; i < steps && level > 1; ++i) {
        if (level == LEVEL_4) {
            level = 1;
        } else if (level == LEVEL_6) {
            level = LEVEL_4;
        } else {
            --level;
        }
    }
    Levels[chair] = level;
    return level;
}

// Hook for a rule that limits the change of a hand; its first argument is the level before the
// hand. This body accepts the new level unchanged.
int CTrumpGameRule::AdjustLevel(int, int newLevel)
{
    return newLevel;
}

// ---- red fives ----

// Per chair, the swing of the red fives each chair lost: the loser -1 per
// point of swing (2 a heart "5", 1 a diamond "5"), its two opponents +1, and
// its partner -1 as well when partnerShares.
static void RedFiveSwing(const int* heartsLost, const int* diamondsLost, bool partnerShares, int* out)
{
    // The result is cleared in a pass of its own, because the next loop writes to other chairs'
    // entries as well as to c's.
    for (int c = 0; c < RED_FIVE_CHAIRS; ++c) {
        out[c] = 0;
    }
    for (int c = 0; c < RED_FIVE_CHAIRS; ++c) {
        // If chair 0 lost one heart five, the swing is 2: the result is -2, 2, -2, 2 with a
        // sharing partner and -2, 2, 0, 2 without.
        int swing = 2 * heartsLost[c] + diamondsLost[c];
        out[c] -= swing;
        if (partnerShares) {
            out[(c + 2) % 4] -= swing;
        }
        out[(c + 1) % 4] += swing;
        out[(c + 3) % 4] += swing;
    }
}

void CRuleTable::RedFiveLevelSteps(int* deltas)
{
    // For levels the partner shares the loss, since a side moves together; RedFiveScore charges
    // the loser alone. Both overwrite the array they are given, which needs room for four chairs.
    if (deltas) {
        RedFiveSwing(HeartFivesLost, DiamondFivesLost, true, deltas);
    }
}

void CRuleTable::RedFiveScore(int* scores)
{
    if (scores) {
        RedFiveSwing(HeartFivesLost, DiamondFivesLost, false, scores);
    }
}

// ---- the level change ----

int CTrumpGameRule::ApplyLevelChange(GameResultInfo*, int, int* won, int* wraps)
{
    if (won) {
        *won = 0;
    }
    if (wraps) {
        *wraps = 0;
    }
    return 0;
}

// Gathers the whole change per chair before touching Levels: red fives first, then the points
// steps, then one move up or down. The result is the number of wraps over all chairs.
int CRuleTable::ApplyLevelChange(GameResultInfo* result, int ignored, int* won, int* wraps)
{
    int defendersWon = 0;
    int wrapCount = 0;
    int steps = GetLevelSteps(result, ignored, &defendersWon);
    // The levels are saved here because AdjustLevel needs them after Levels has been overwritten.
    int oldLevels[MAX_CHAIRS];
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        oldLevels[c] = Levels[c];
    }
    int deltas[MAX_CHAIRS] = {};
    if (nChairCount == RED_FIVE_CHAIRS) {
        // Must come before the steps are added, since the swing overwrites deltas.
        RedFiveLevelSteps(deltas);
    }
    int chairs = nChairCount < MAX_CHAIRS ? nChairCount : MAX_CHAIRS;
    for (int c = 0; c < chairs; ++c) {
        bool bankerSide = IsSameTeam(c, nBanker) != FALSE;
        // The steps go to the winning side alone. If chairs 0 and 2 hold the bank and win 2 steps
        // while chair 1 lost a heart five, the deltas are 4, -2, 4, -2.
        if (defendersWon ? !bankerSide : bankerSide) {
            deltas[c] += steps;
        }
    }
    for (int c = 0; c < chairs; ++c) {
        // Netting first matters: going up and then down could stop at a compulsory level or count
        // a wrap that the net change does not reach. A delta of 0 leaves the level as it is.
        if (deltas[c] <= 0) {
            LowerLevel(c, -deltas[c]);
        } else {
            RaiseLevel(c, deltas[c], &wrapCount);
        }
    }
    for (int c = 0; c < chairs; ++c) {
        Levels[c] = AdjustLevel(oldLevels[c], Levels[c]);
    }
    if (won) {
        *won = defendersWon;
    }
    if (wraps) {
        *wraps = wrapCount;
    }
    return wrapCount;
}

// ---- the next banker ----

int CTrumpGameRule::ChooseNextBanker(GameResultInfo* result, int, int defendersWon)
{
    // After a wrap that ends the round the bank is drawn by lot, so nLevelChange must be filled in
    // before this call.
    if (result && result->nLevelChange != 0 && (dwRuleFlags & RULE_STOP_AT_WRAP)) {
        return RandomInt(nChairCount);
    }
    if (!ValidChair(nBanker)) {
        return nBanker;
    }
    int team = Teams[nBanker];
    // The bank stays with the banker's team, or passes to the next chair outside it if the
    // defenders won. When no valid chair is found, the banker stays.
    int next = defendersWon ? NextChairNotInTeam(nBanker, team) : NextChairInTeam(nBanker, team);
    return ValidChair(next) ? next : nBanker;
}

BOOL CTrumpGameRule::IsBankerKept(GameResultInfo* result)
{
    if (!result || !ValidChair(result->nNextBanker) || !ValidChair(nBanker)) {
        return FALSE;
    }
    // Kept refers to the side, not the chair: passing the bank to a partner also counts.
    return IsSameTeam(result->nNextBanker, nBanker);
}

// ---- units and scores ----

int CTrumpGameRule::CalcLevelUnits(GameResultInfo* result, int, int, int* units)
{
    if (!result || !units || nPointsPerLevel <= 0) {
        return 0;
    }
    int p = result->nDefenderPoints;
    int bankerUnits;
    if (p <= 0) {
        bankerUnits = nDefenderWinPoints / nPointsPerLevel + 1;
    } else if (p < nDefenderWinPoints) {
        bankerUnits = (nDefenderWinPoints - p) / nPointsPerLevel;
        if (p % nPointsPerLevel != 0) {
            ++bankerUnits;
        }
    } else {
        // Unlike GetLevelSteps, reaching the winning points already earns the defenders a unit,
        // and there is no cap: with 80 to win and 40 per level, 80 points give -1 and 240 give -5.
        bankerUnits = -((p - nDefenderWinPoints) / nPointsPerLevel + 1);
    }
    for (int c = 0; c < nChairCount && c < MAX_CHAIRS; ++c) {
        units[c] += IsSameTeam(c, nBanker) ? bankerUnits : -bankerUnits;
    }
    return 0;
}

int CRuleTable::CalcLevelUnits(GameResultInfo* result, int a, int b, int* units)
{
    // The points part comes first and checks its own arguments; the red-five swing is then added
    // on top for tables of four.
    CTrumpGameRule::CalcLevelUnits(result, a, b, units);
    if (!result || !units || nChairCount != RED_FIVE_CHAIRS) {
        return 0;
    }
    int scores[RED_FIVE_CHAIRS];
    RedFiveScore(scores);
    for (int c = 0; c < RED_FIVE_CHAIRS; ++c) {
        units[c] += scores[c];
    }
    return 0;
}

int CRuleTable::CalcScores(GameResultInfo* result, int, int* scoreChanges, int* silverChanges)
{
    if (!result) {
        return 0;
    }
    for (int c = 0; c < nChairCount && c < MAX_CHAIRS; ++c) {
        if (scoreChanges) {
            scoreChanges[c] = result->LevelUnits[c] * nBaseScore;
        }
        // A silver rate of 0 leaves silverChanges untouched, so the caller's earlier values
        // remain. LevelUnits must already hold the final units.
        if (silverChanges && nSilverRate != 0) {
            silverChanges[c] = result->LevelUnits[c] * nSilverRate;
        }
    }
    return 0;
}

// ---- the end of a round of levels ----

int CTrumpGameRule::CheckRoundEnd(GameResultInfo* result)
{
    // The same two conditions make ChooseNextBanker draw by lot; without both, the round goes on
    // and the result is 0.
    if (!result || result->nLevelChange == 0 || !(dwRuleFlags & RULE_STOP_AT_WRAP)) {
        return 0;
    }
    // Resets every entry, including chairs not in play, and reports the end of the round with 2.
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        Levels[c] = nLowestLevel;
    }
    return 2;
}

int CRuleTable::CheckRoundEnd(GameResultInfo* result)
{
    return CTrumpGameRule::CheckRoundEnd(result);
}
