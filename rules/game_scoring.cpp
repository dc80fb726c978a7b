// The scoring frame of the generic table level: base score, silver rate,
// loss caps, fees, score levels, titles, player rows and summaries.
#include "game_rule.h"

#include <cstring>

namespace {

// Saturates a 64-bit result at the int limits instead of letting it wrap. Callers therefore widen
// to int64_t before they add or multiply; clamping a sum already made in int would come too late.
int ClampToInt(int64_t v)
{
    if (v > 0x7fffffffLL) {
        return 0x7fffffff;
    }
    if (v < -0x7fffffffLL - 1) {
        return -0x7fffffff - 1;
    }
    return static_cast<int>(v);
}

// Copies at most max - 1 characters of a title and zero-fills the rest.
void CopyTitle(char* dst, int max, const char* src)
{
    // max must be at least 1. The zero fill also supplies the terminator, because at most max - 1
    // characters are copied over it.
    memset(dst, 0, static_cast<size_t>(max));
    size_t len = strnlen(src, static_cast<size_t>(max - 1));
    memcpy(dst, src, len);
}

}  // namespace

int CGameRule::GetBaseScore(int explicitScore)
{
    // Zero or a negative value means no score was given, so the base score is then derived from
    // the seated players' scores.
    return explicitScore > 0 ? explicitScore : GetBaseScoreByLevel();
}

int CGameRule::GetBaseScoreByLevel()
{
    int scores[MAX_CHAIRS] = {0};
    for (int c = 0; c < nChairCount; ++c) {
        // An empty chair is not skipped; it enters the calculation with a score of 0.
        scores[c] = ChairPlayer[c] ? ChairPlayer[c]->nScore : 0;
    }
    return GetBaseScoreByMin(scores, 0, nChairCount, nDepositFactor);
}

int CGameRule::GetSilverFactor()
{
    int silver[MAX_CHAIRS] = {0};
    for (int c = 0; c < nChairCount; ++c) {
        silver[c] = ChairPlayer[c] ? ChairPlayer[c]->nSilver : 0;
    }
    // When bAllBit2 is set, 0 is passed in place of the table's deposit base.
    return GetSilverFactorByMin(silver, bAllBit2 ? 0 : nDepositBase, nChairCount);
}

// Multiplies the argument by the factor derived from the players' current silver, so the same
// argument can give another rate once silver has changed.
int CGameRule::GetSilverRate(int argument)
{
    int rate = ClampToInt(static_cast<int64_t>(argument) * GetSilverFactor());
    // The cap applies in fee modes 0 and 1 only, and a cap of 0 means no limit.
    if ((nFeeMode == 0 || nFeeMode == 1) && nRateCap != 0 && nRateCap < rate) {
        rate = nRateCap;
    }
    return rate;
}

int CGameRule::GetScoreLevel(int score, int factor)
{
    return GetLevelByScore(score, factor);
}

void CGameRule::FillScoreLevels(const int* scores, const int* changes, int* out)
{
    for (int c = 0; c < nChairCount; ++c) {
        out[c] = GetScoreLevel(ClampToInt(static_cast<int64_t>(scores[c]) + changes[c]), nDepositFactor);
    }
}

int CGameRule::SumOverChairs(const int* values)
{
    return SumInts(values, nChairCount);
}

// Limits each loss to what can be paid and takes the uncollectable part from the winners in
// proportion to their gains. With held 100, 500, 500 and changes -300, 200, 100, the loss becomes
// -100 and the excess 200 is cut as 134 and 67, leaving 66 and 33. The returned sum is then -1.
int CGameRule::CapLosses(const int* held, int* changes)
{
    int before[MAX_CHAIRS];
    int64_t gains = 0;
    int smallest = 0;
    for (int c = 0; c < nChairCount; ++c) {
        // Keeps the original gains, since changes shrinks while later losers are still being
        // handled and the shares must stay proportional to the first amounts.
        before[c] = changes[c];
        if (changes[c] > 0) {
            gains += changes[c];
        }
        // Negative holdings count as 0, so the cap is never negative and a winner can't be taken
        // for a loser below.
        int h = held[c] < 0 ? 0 : held[c];
        if (c == 0 || h < smallest) {
            smallest = h;
        }
    }
    for (int c = 0; c < nChairCount; ++c) {
        // With the rule flag each chair is limited by its own silver; without it the poorest
        // chair's holding limits every loss at the table.
        int cap = (dwRuleFlags & RULE_CAP_BY_OWN_SILVER) ? (held[c] < 0 ? 0 : held[c]) : smallest;
        if (changes[c] >= -cap) {
            continue;
        }
        int64_t excess = -static_cast<int64_t>(cap) - changes[c];
        changes[c] = -cap;
        // Without a winner there is nobody to cut, and the division by gains below would be by
        // zero.
        if (gains <= 0) {
            continue;
        }
        for (int w = 0; w < nChairCount; ++w) {
            if (before[w] <= 0) {
                continue;
            }
            // Rounding up puts the odd units on the winners' side, so that rounding does not pay
            // out more than the capped losers give.
            int64_t cut = (excess * before[w] + gains - 1) / gains;  // ceil
            int64_t left = changes[w] - cut;
            changes[w] = left < 0 ? 0 : static_cast<int>(left);
        }
    }
    return SumOverChairs(changes);
}

int CGameRule::GetFeeCapPercent()
{
    return 5;
}

// Deducts fees from changes, adds them to fees and returns the total. Mode 6 charges winners by
// size of gain, mode 1 charges each seated player a flat amount, and other modes charge nothing.
// The fees array is added to, so it must hold valid starting values.
int CGameRule::TakeFees(int* changes, int* fees)
{
    int64_t total = 0;
    if (nFeeMode == 6) {
        for (int c = 0; c < nChairCount; ++c) {
            int change = changes[c];
            if (change <= 0) {
                continue;
            }
            // Only full hundreds are charged: a gain of 199 counts as one hundred.
            int64_t hundreds = change / 100;
            int64_t base = static_cast<int64_t>(nFeeUnit) * hundreds;
            int64_t fee;
            if (change <= 100) {
                fee = 0;
            } else if (change <= 10000) {
                fee = base;
            } else if (change <= 100000) {
                // For nFeeUnit 1 and a gain of 30000, base is 300 and the multiplier rounds up to
                // 2, so the fee is 600. The multiplier reaches 5 at 100000, which is the fixed
                // value used above that.
                fee = ((change + 19999) / 20000) * base;  // ceil(c * 0.00005)
            } else {
                fee = base * 5;
            }
            // Limits the fee to 5 per full hundred; a gain of 30000 can lose at most 1500, however
            // large nFeeUnit is.
            int64_t cap = GetFeeCapPercent() * hundreds;
            if (fee > cap) {
                fee = cap;
            }
            changes[c] = static_cast<int>(change - fee);
            fees[c] += static_cast<int>(fee);
            total += fee;
        }
    } else if (nFeeMode == 1) {
        int64_t debt = 0;
        for (int c = 0; c < nChairCount; ++c) {
            if (!ChairPlayer[c]) {
                continue;
            }
            // What the player would own after this game's change, which decides whether the flat
            // fee can be paid.
            int64_t x = static_cast<int64_t>(changes[c]) + ChairPlayer[c]->nSilver;
            int64_t fee = nFeeAmount;
            if (x < nFeeAmount) {
                // A chair that cannot pay the whole fee pays what it has, never less than 0.
                int64_t paid = x < 0 ? 0 : x;
                debt += nFeeAmount - paid;
                fee = paid;
            }
            changes[c] = ClampToInt(changes[c] - fee);
            fees[c] = ClampToInt(fees[c] + fee);
            total += fee;
        }
        // Winners cover the unpaid fees, lowest chair first, out of what is left after their own
        // fee. With a fee of 50, a player owning 30 leaves a debt of 20; a winner of 100 pays 50
        // and then 20, keeping 30. Debt beyond the remaining gains is dropped.
        for (int c = 0; c < nChairCount && debt > 0; ++c) {
            if (changes[c] <= 0) {
                continue;
            }
            int64_t pay = changes[c] < debt ? changes[c] : debt;
            changes[c] = static_cast<int>(changes[c] - pay);
            fees[c] = ClampToInt(fees[c] + pay);
            debt -= pay;
            total += pay;
        }
    }
    return ClampToInt(total);
}

// Expects changes with the fees already deducted. If changes plus fees come out above zero, the
// game would create silver, so both arrays are cleared and 0 is returned; a negative sum is
// accepted.
int CGameRule::CheckSilverBalance(int* changes, int* fees, int totalFee)
{
    if (static_cast<int64_t>(totalFee) + SumOverChairs(changes) <= 0) {
        return 1;
    }
    for (int c = 0; c < nChairCount; ++c) {
        changes[c] = 0;
        fees[c] = 0;
    }
    return 0;
}

void CGameRule::ApplyResultToPlayers(GameResultInfo* result)
{
    if (!result) {
        return;
    }
    for (int c = 0; c < nChairCount; ++c) {
        CRulePlayer* player = ChairPlayer[c];
        if (!player) {
            continue;
        }
        // Computed from the result's before value, not the record's current one, so applying the
        // same result twice does not add the change twice.
        player->nScore = ClampToInt(static_cast<int64_t>(result->ScoreBefore[c]) + result->ScoreChange[c]);
        player->nScoreLevel = result->ScoreLevelAfter[c];
        if (bSilverGame && nSilverRate) {
            int64_t silver = static_cast<int64_t>(result->SilverBefore[c]) + result->SilverChange[c];
            player->nSilver = silver < 0 ? 0 : ClampToInt(silver);
        }
    }
}

// Changes only the result, not the player records. The level is taken from the record because the
// score stays as it was.
void CGameRule::ApplyNoChangeResult(GameResultInfo* result)
{
    if (!result) {
        return;
    }
    for (int c = 0; c < nChairCount; ++c) {
        result->ScoreChange[c] = 0;
        result->SilverChange[c] = 0;
        result->ScoreLevelAfter[c] = ChairPlayer[c] ? ChairPlayer[c]->nScoreLevel : 0;
    }
}

int CGameRule::FillLevelTitles(GameResultInfo* result, int, const CTitleMap& titles)
{
    int marked = AnyChairMarked();
    // A marked chair stops the title fill, and the caller gets the mark word instead of the chair
    // count.
    if (marked != 0) {
        return marked;
    }
    if (!result) {
        return 0;
    }
    for (int c = 0; c < nChairCount; ++c) {
        auto it = titles.find(result->ScoreLevelAfter[c]);
        // A level without an entry leaves that chair's title field untouched.
        if (it == titles.end()) {
            continue;
        }
        char text[32];
        LookupTitle(titles, it->first, text);
        CopyTitle(result->LevelTitles[c], 16, text);
    }
    return nChairCount;
}

void CGameRule::StoreSilverRate(GameResultInfo* result)
{
    if (result) {
        result->nOwnerSilverRate = GetSilverRate(nStartRateArg);
    }
}

int CGameRule::CompleteResult(GameResultInfo* result, int a, int b, int noChange, const CTitleMap& titles)
{
    if (!result) {
        return 0;
    }
    FillResult(result, a, b);
    if (noChange) {
        ApplyNoChangeResult(result);
    } else {
        ApplyResultToPlayers(result);
    }
    // Runs after either branch above, because the no-change branch rewrites the levels that the
    // titles are looked up by.
    FillLevelTitles(result, 0, titles);
    // Comes after the players are updated, so the stored rate reflects their silver after this
    // game.
    StoreSilverRate(result);
    return 1;
}

int CGameRule::FillResultHeader(GameResultInfo* result, int a, int, int value, ResultHeader* header, PlayerRow* rows)
{
    if (!result || !header || !rows) {
        return 0;
    }
    header->nChairCount = nChairCount;
    header->nTableId = nTableId;
    header->nValue = value;
    header->dwFlags =
        (AnyChairLacksBit4() ? RESULT_HDR_NOT_ALL_SILVER : 0) | (IsWinCapReached(result) ? RESULT_HDR_WIN_CAP : 0);
    for (int c = 0; c < nChairCount; ++c) {
        rows[c].nUserId = ChairPlayer[c] ? ChairPlayer[c]->nUserId : 0;
        rows[c].nTableId = nTableId;
        rows[c].nDepositBase = nDepositBase;
        rows[c].nChair = c;
        rows[c].nHeaderValue = value;
    }
    // Adds the result fields to the identity fields set above; rows must have room for nChairCount
    // entries.
    FillPlayerRows(result, a, rows);
    return 1;
}

int CGameRule::FillPlayerRows(GameResultInfo* result, int, PlayerRow* rows)
{
    if (!result || !rows) {
        return 0;
    }
    int seconds = 0;
    int minutes = 0;
    GetPlayTime(&seconds, &minutes);
    for (int c = 0; c < nChairCount; ++c) {
        PlayerRow& row = rows[c];
        row.nBaseScore = result->nBaseScore;
        row.nSilverRate = result->nSilverRate;
        row.nScoreBefore = result->ScoreBefore[c];
        row.nSilverBefore = result->SilverBefore[c];
        row.nMinutes = minutes;
        row.nSeconds = seconds;
        row.nOne = 1;
        row.nZero = 0;
        int change = result->ScoreChange[c];
        row.bScoreUp = change > 0;
        row.bScoreDown = change < 0;
        row.bScoreSame = change == 0;
        row.nScoreChange = change;
        row.nSilverChange = result->SilverChange[c];
        row.nScoreLevelAfter = result->ScoreLevelAfter[c];
        // Copies the title as stored in the result, so FillLevelTitles has to run before the rows
        // are built.
        memcpy(row.szTitle, result->LevelTitles[c], sizeof row.szTitle);
        row.nFee = result->Fees[c];
    }
    return nChairCount;
}

void CGameRule::AddPlayerTotals(const PlayerRow* rows)
{
    if (!rows) {
        return;
    }
    for (int c = 0; c < nChairCount; ++c) {
        if (ChairPlayer[c]) {
            // Adds to a running total, so each game's rows must be passed once only.
            ChairPlayer[c]->nPlayTime += rows[c].nMinutes;
        }
    }
}

int CGameRule::GetPlayTime(int* seconds, int* minutes)
{
    if (nPlayTimeCap <= 0) {
        // The default is stored in the member and stays in force for later calls.
        nPlayTimeCap = 60000;
    }
    int r = GetElapsedTime(Now(), GameStartTick, seconds, minutes, nPlayTimeCap);
    // After the tenth game only the return value is halved; seconds and minutes keep the full
    // figures.
    return nGameNumber <= 10 ? r : r / 2;
}

int CGameRule::AddScoreChanges(GameResultInfo*)
{
    // No per-chair additions in this game: the score changes come from
    // CalcScores alone.
    return 0;
}

// Losses are negative. With units -8, rate 100, silver 500, loss cap 300 and fee percent 5, the
// loss goes from -800 to -500 to -300 and the fee is 15. An empty chair has no silver, so its loss
// becomes 0.
int CGameRule::CapChairLoss(int chair, int units, int* fee)
{
    if (fee) {
        *fee = 0;
    }
    if (!ValidChair(chair)) {
        return 0;
    }
    int64_t loss = static_cast<int64_t>(units) * nSilverRate;
    int silver = ChairPlayer[chair] ? ChairPlayer[chair]->nSilver : 0;
    if (loss < -static_cast<int64_t>(silver)) {
        loss = -static_cast<int64_t>(silver);
    }
    if (nLossCap != 0 && loss < -static_cast<int64_t>(nLossCap)) {
        loss = -static_cast<int64_t>(nLossCap);
    }
    if (fee) {
        *fee = ClampToInt(loss * nLossFeePercent / -100);
    }
    return ClampToInt(loss);
}

int CGameRule::SplitAmount(int chair, int fromChair, int amount)
{
    if (!ValidChair(chair) || !ValidChair(fromChair) || chair == fromChair) {
        return 0;
    }
    int team = Teams[fromChair];
    int outside = 0;
    for (int c = 0; c < nChairCount; ++c) {
        outside += Teams[c] != team;
    }
    // Everyone shares one team, which includes the case of no teams assigned (all -1); this also
    // keeps the division below from dividing by zero.
    if (outside == 0) {
        return 0;
    }
    int share = amount / outside;
    // The remainder goes to one chair so that no unit is lost: 100 over three outside chairs gives
    // 34, 33 and 33.
    if (chair == NextChairNotInTeam(fromChair, team)) {
        share += amount % outside;
    }
    return share;
}

int CGameRule::FillChairSummary(ChairSummary* out, const CTitleMap& titles)
{
    if (!out) {
        return 0;
    }
    // All chairs are checked before anything is written, so a refusal leaves out unchanged.
    for (int c = 0; c < nChairCount; ++c) {
        if (!(ChairStatus[c] & CHAIR_SUMMARY_OK)) {
            return 0;
        }
    }
    out->nChairCount = nChairCount;
    for (int c = 0; c < nChairCount; ++c) {
        ChairSummaryEntry& e = out->Chairs[c];
        CRulePlayer* player = ChairPlayer[c];
        e.nUserId = player ? player->nUserId : 0;
        e.nChair = c;
        e.nScore = player ? player->nScore : 0;
        e.nSilver = player ? player->nSilver : 0;
        e.nScoreLevel = player ? player->nScoreLevel : 0;
        LookupTitle(titles, e.nScoreLevel, e.szTitle);
    }
    return 1;
}

int CGameRule::GetUserValue(int userId)
{
    auto it = Players.find(userId);
    // A result of 0 can mean an unknown user or a stored value of 0.
    return it != Players.end() ? it->second->nSeed2 : 0;
}

BOOL CGameRule::IsFeeFree()
{
    // One chair with the attribute is enough to make the condition hold for the whole table.
    return (dwRuleFlags & RULE_FEE_FREE) || AnyHasBits(ChairAttributes, nChairCount, ATTR_FEE_FREE);
}

BOOL CGameRule::AnyChairLacksBit4()
{
    return !AllHaveBit4(ChairAttributes, nChairCount);
}

BOOL CGameRule::IsWinCapReached(GameResultInfo* result)
{
    if (!result || !(dwRuleFlags & RULE_MARK_WIN_CAP) || nWinCap == 0) {
        return FALSE;
    }
    for (int c = 0; c < nChairCount; ++c) {
        // Reaching the cap exactly counts. This only reports; the change itself is not trimmed.
        if (result->SilverChange[c] >= nWinCap) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGameRule::AnyChairHasBit400()
{
    return AnyHasBits(ChairAttributes, nChairCount, ATTR_BIT400);
}

BOOL CGameRule::AnyChairHasBit80000()
{
    return AnyHasBits(ChairAttributes, nChairCount, ATTR_BIT80000);
}

BOOL CGameRule::AnyChairHasBit200()
{
    return AnyHasBits(ChairAttributes, nChairCount, ATTR_BIT200);
}

int CGameRule::AnyChairMarked()
{
    for (int c = 0; c < nChairCount; ++c) {
        // Bit 0 selects the chair, but the whole word is returned: a mark of 5 returns 5, while 4
        // is passed over. The lowest marked chair wins, and 0 can only mean none.
        if (ChairMarks[c] & 0x1) {
            return ChairMarks[c];
        }
    }
    return 0;
}

BOOL CGameRule::HasChairMark()
{
    return AnyChairMarked() != 0;
}
