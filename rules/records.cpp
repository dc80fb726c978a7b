// The table records: the snapshot for one chair, the start of a game, the
// result of a game (which also scores the hand on the table) and the owner's
// full state dump.
#include "records.h"
#include "rule_table.h"
#include "play_util.h"

#include <cstring>

using namespace rules_detail;

namespace {

// 444 is the offset of nCardCount in TableStateInfo, which is where the generic part of the dump
// ends. The two must change together, since CGameRule::FillState copies exactly this many bytes.
enum { GENERIC_STATE_SIZE = 444, GENERIC_RESULT_SIZE = 560 };

// A buffer may be larger than the record but not smaller. sizeof is cast to int so that the
// comparison is signed: a negative size then fails, where an unsigned comparison would turn it
// into a huge number and pass.
template <typename Record> bool CanFill(void* record, int size)
{
    return record && size >= static_cast<int>(sizeof(Record));
}

// Call this only after CanFill has accepted the same buffer and size. The whole buffer is cleared
// first, so bytes behind the record go out as 0 and not as old memory. memcpy also works when the
// buffer is not aligned for the struct.
template <typename Record> void Store(void* record, int size, const Record& data)
{
    std::memset(record, 0, size);
    std::memcpy(record, &data, sizeof(data));
}

// Both arrays must hold at least n entries; nothing is checked here.
void CopyInts(int32_t* dst, const int* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i];
    }
}

// The fields the snapshot and the game start share, with the own hand.
template <typename Record> void FillCommonFields(CRuleTable& t, Record& r, int chair, int noHand)
{
    // This is a template because both records use the same field names at different offsets:
    // nTrumpSuit is at 36 in the snapshot and at 32 in the game start. Assigning by name keeps one
    // body right for both.
    r.nGameNumber = t.nGameNumber;
    r.nTargetLevel = t.nTargetLevel;
    r.nSilverRate = t.nSilverRate;
    r.nBaseScore = t.nBaseScore;
    r.nBanker = t.nBanker;
    r.nCurrentChair = t.GetCurrentChair();
    r.nFirstDealChair = t.nFirstDealChair;
    r.nFirstPlayChair = t.nFirstPlayChair;
    r.nTrumpSuit = t.nTrumpSuit;
    r.nLevel = t.nLevel;
    CopyInts(r.Levels, t.Levels, 8);
    r.nMoveSeconds = t.nMoveSeconds;
    r.nCallTrumpSeconds = t.nCallTrumpSeconds;
    r.nStartValue80 = t.nStartValue80;
    r.nStartValue84 = t.nStartValue84;
    r.nStartValue88 = t.nStartValue88;
    r.bAnyBit4000 = AnyHasBits(t.ChairAttributes, t.nChairCount, ATTR_BIT4000) ? 1 : 0;
    // The hand is given out only for a seated chair and when noHand is 0. Otherwise the list is
    // filled with NO_CARD, because the zeros left by memset would read as card code 0, which is a
    // valid card.
    if (!noHand && chair >= 0 && chair < t.nChairCount) {
        t.GetHandCards(chair, r.Hand, HAND_LIST_LEN);
    } else {
        FillList(r.Hand, HAND_LIST_LEN, NO_CARD);
    }
}

}  // namespace

// ---- sizes ----

int CGameRule::GetStateSize()
{
    return GENERIC_STATE_SIZE;
}
int CTrumpGameRule::GetStateSize()
{
    // The trump game sends the full struct, and its FillState refuses a buffer smaller than this.
    return static_cast<int>(sizeof(TableStateInfo));
}
int CGameRule::GetTableDataSize()
{
    return 0;
}
int CRuleTable::GetTableDataSize()
{
    return static_cast<int>(sizeof(TableSnapshotInfo));
}
int CGameRule::GetGameStartSize()
{
    return 0;
}
int CRuleTable::GetGameStartSize()
{
    return static_cast<int>(sizeof(GameStartInfo));
}
int CGameRule::GetResultSize()
{
    return GENERIC_RESULT_SIZE;
}
int CTrumpGameRule::GetResultSize()
{
    return static_cast<int>(sizeof(GameResultInfo));
}
int CRuleTable::GetResultSize()
{
    return static_cast<int>(sizeof(GameResultInfo));
}

int CGameRule::FillTableData(void*, int, int, int)
{
    return 0;
}
int CGameRule::FillGameStart(void*, int, int, int)
{
    return 0;
}

// ---- the snapshot ----

int CRuleTable::FillTableData(void* record, int size, int chair, int noHand)
{
    if (!CanFill<TableSnapshotInfo>(record, size)) {
        return 0;
    }
    // The record is built in a local variable and copied out at the end, so the caller's buffer is
    // written in one step, after the size check.
    TableSnapshotInfo r;
    std::memset(&r, 0, sizeof(r));
    FillCommonFields(*this, r, chair, noHand);
    r.dwTableFlags = static_cast<int32_t>(dwTableFlags);
    // nLastCaller is used as an index into Calls, so it is tested against both ends first. A value
    // outside the range means that there is no call to report.
    if (nLastCaller >= 0 && nLastCaller < MAX_CHAIRS) {
        r.nCaller = nLastCaller;
        r.nCalledCard = Calls[nLastCaller].nCard;
        r.nCalledCount = Calls[nLastCaller].nCount;
    } else {
        r.nCaller = 0;
        // Without a caller the record shows one card of the trump suit at the current level. Suit
        // 0 and level 2 give 0 * CARDS_PER_SUIT_BLOCK + 2 - 1 = 1.
        r.nCalledCard = nTrumpSuit * CARDS_PER_SUIT_BLOCK + nLevel - 1;
        r.nCalledCount = 1;
    }
    r.bRedFiveInRecord = bRedFiveInRecord;
    r.nPlaysInTrick = nPlaysInTrick;
    // The snapshot has room for four plays of 45 cards, less than the table keeps, so each row is
    // cut to HAND_LIST_LEN.
    for (int i = 0; i < 4; ++i) {
        r.PlayChair[i] = PlayChair[i];
        r.PlayTypes[i] = PlayTypes[i];
        CopyInts(r.PlayCards[i], PlayCards[i], HAND_LIST_LEN);
    }
    // In the snapshot just the banker sees the bottom cards. Other chairs, and a chair number that
    // is not valid, get NO_CARD in all six places.
    bool banker = ValidChair(chair) && chair == nBanker;
    for (int i = 0; i < 6; ++i) {
        r.Bottom[i] = banker ? Bottom[i] : NO_CARD;
    }
    int filled = 0;
    // The point cards of the chairs that are not on the banker's team are joined into one list in
    // chair order. With 5 cards at chair 1 and 3 at chair 3, entries 0 to 4 come from chair 1,
    // entries 5 to 7 from chair 3, and the count is 8. The limit of 36 covers all chairs together.
    for (int c = 0; c < nChairCount && c < MAX_CHAIRS; ++c) {
        if (IsSameTeam(c, nBanker)) {
            continue;
        }
        for (int j = 0; j < PointCardsWonCount[c] && j < PLAY_LIST_LEN && filled < 36; ++j) {
            r.DefenderPointCards[filled++] = PointCardsWon[c][j];
        }
    }
    r.nDefenderPointCards = filled;
    for (int c = 0; c < 4; ++c) {
        r.PointsWon[c] = PointsWon[c];
        r.HeartFivesTaken[c] = HeartFivesTaken[c];
        r.DiamondFivesTaken[c] = DiamondFivesTaken[c];
        r.HeartFivesLost[c] = HeartFivesLost[c];
        r.DiamondFivesLost[c] = DiamondFivesLost[c];
        r.HandCount[c] = GetHandCount(c);
    }
    for (int j = 0; j < 4; ++j) {
        CopyInts(r.History[j], History[j], 100);
    }
    CopyInts(r.Totals, Totals, 4);
    Store(record, size, r);
    return 1;
}

// ---- the start of a game ----

int CRuleTable::FillGameStart(void* record, int size, int chair, int noHand)
{
    if (!CanFill<GameStartInfo>(record, size)) {
        return 0;
    }
    GameStartInfo r;
    std::memset(&r, 0, sizeof(r));
    FillCommonFields(*this, r, chair, noHand);
    // This value was left by the last scored hand, in CRuleTable::FillResult.
    r.nLastLevelChange = nLastLevelChange;
    CopyInts(r.Bottom, Bottom, 6);
    Store(record, size, r);
    return 1;
}

// ---- the result ----

// The generic part: chairs, teams, units, scores before and after, silver
// capping and fees, score levels and the end flags.
int CGameRule::FillResult(GameResultInfo* result, int contextA, int contextB)
{
    if (!result) {
        return 0;
    }
    // The count is limited for the loops over the per-chair arrays, while the record gets
    // nChairCount as it is.
    int chairs = nChairCount < MAX_CHAIRS ? nChairCount : MAX_CHAIRS;
    result->nGameOver = nGameOverCode;
    result->nChairCount = nChairCount;
    result->nGameNumber = nGameNumber;
    result->nBanker = nBanker;
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        result->Teams[c] = Teams[c];
        result->PointsWon[c] = PointsWon[c];
        result->ChairUnits[c] = ChairUnits[c];
    }
    result->nBaseScore = nBaseScore;
    result->nSilverRate = nSilverRate;
    for (int c = 0; c < chairs; ++c) {
        CRulePlayer* player = ChairPlayer[c];
        // A seat without a player counts as 0 score and 0 silver.
        result->ScoreBefore[c] = player ? player->nScore : 0;
        result->SilverBefore[c] = player ? player->nSilver : 0;
        result->UnitsTimesBase[c] = ChairUnits[c] * nBaseScore;
        result->UnitsTimesRate[c] = ChairUnits[c] * nSilverRate;
    }
    AddScoreChanges(result);
    // From here the order matters: LevelUnits is ready before IsBankerKept and CalcScores get the
    // record, and ScoreLevelAfter is worked out from the score changes that CalcScores leaves.
    CalcLevelUnits(result, contextA, contextB, result->LevelUnits);
    result->nBankerKept = IsBankerKept(result) ? 1 : 0;
    CalcScores(result, contextA, result->ScoreChange, result->SilverChange);
    // Losses are capped before the fees are taken, so TakeFees works on the capped amounts.
    // Without a silver game or with a rate of 0 the three steps are skipped.
    if (bSilverGame && nSilverRate != 0) {
        CapLosses(result->SilverBefore, result->SilverChange);
        int total = TakeFees(result->SilverChange, result->Fees);
        CheckSilverBalance(result->SilverChange, result->Fees, total);
    }
    FillScoreLevels(result->ScoreBefore, result->ScoreChange, result->ScoreLevelAfter);
    // The flags are added to those already in the record. This method does not clear the record,
    // so the caller must pass one with nEndFlags set to a known value.
    result->nEndFlags |= CheckMatchEnd(result, 0) | CheckRoundEnd(result);
    return 1;
}

int CTrumpGameRule::FillResult(GameResultInfo* result, int contextA, int contextB)
{
    return CGameRule::FillResult(result, contextA, contextB);
}

int CRuleTable::FillResult(GameResultInfo* result, int contextA, int contextB)
{
    // Scoring changes the table itself: the red five counts, History, Totals and nLastLevelChange.
    // Running it twice for one hand would add these twice, which is why the finished record is
    // kept in LastResult.
    if (!result) {
        return 0;
    }
    // One hand is scored once: a second call hands back the same record.
    if (bResultBuilt && LastResult.nGameNumber == nGameNumber) {
        *result = LastResult;
        return 1;
    }
    // Clearing comes after the repeat check and before the first field, because the generic part
    // ORs into nEndFlags.
    std::memset(result, 0, sizeof(*result));

    CopyInts(result->Bottom, Bottom, BOTTOM_LIST_LEN);
    result->nDefenderPoints = GetDefenderPoints();
    if (DefendersWonLastTrick()) {
        result->bDefendersWonLast = 1;
        result->nBottomMultiplier = GetBottomMultiplier();
        result->nBottomPoints = GetBottomPoints(Bottom);
        // With 45 points from tricks, a multiplier of 2 and 20 points in the bottom, the defenders
        // end with 45 + 2 * 20 = 85.
        result->nDefenderPoints += result->nBottomMultiplier * result->nBottomPoints;
        int diamonds = 0;
        int hearts = CountRedFives(Bottom, &diamonds);
        // The current chair is taken as the winner of the last trick, so the hand must be scored
        // before the turn passes to another chair.
        int winner = GetCurrentChair();
        // Red fives in the bottom count as taken by the winner and lost by the banker. Both chairs
        // index arrays with four places in the record, hence the limits. The table's counts are
        // updated before they are copied and before RedFiveScore runs.
        if ((hearts > 0 || diamonds > 0) && winner >= 0 && winner < 4 && nBanker >= 0 && nBanker < 4) {
            HeartFivesTaken[winner] += hearts;
            DiamondFivesTaken[winner] += diamonds;
            HeartFivesLost[nBanker] += hearts;
            DiamondFivesLost[nBanker] += diamonds;
            result->bRedFive = 1;
        }
    }
    CopyInts(result->HeartFivesTaken, HeartFivesTaken, 4);
    CopyInts(result->DiamondFivesTaken, DiamondFivesTaken, 4);
    CopyInts(result->HeartFivesLost, HeartFivesLost, 4);
    CopyInts(result->DiamondFivesLost, DiamondFivesLost, 4);

    int scores[4] = {0, 0, 0, 0};
    if (nChairCount == 4) {
        RedFiveScore(scores);
    }
    for (int c = 0; c < 4; ++c) {
        result->RedFiveBonus[c] = scores[c] * nBaseScore;
    }

    int won = 0, wraps = 0;
    // The level change comes before the copy of Levels, so LevelsAfter shows the state after it,
    // and before ChooseNextBanker, which needs the value stored in won.
    result->nLevelChange = ApplyLevelChange(result, contextA, &won, &wraps);
    nLastLevelChange = result->nLevelChange;
    CopyInts(result->LevelsAfter, Levels, 8);
    result->nNextBanker = ChooseNextBanker(result, contextA, won);

    CGameRule::FillResult(result, contextA, contextB);

    // History has 100 places for each chair. A game number outside 0 to 99 is added neither to
    // History nor to Totals, so the two stay in step.
    if (nGameNumber >= 0 && nGameNumber < 100) {
        for (int j = 0; j < 4; ++j) {
            // Read only after the generic part has run, which settles both kinds of change. A
            // silver rate other than 0 selects silver, otherwise the score counts.
            int change = nSilverRate != 0 ? result->SilverChange[j] : result->ScoreChange[j];
            History[j][nGameNumber] = change;
            Totals[j] += change;
        }
    }
    LastResult = *result;
    bResultBuilt = 1;
    return 1;
}

int CRuleTable::StartGame(int* failedChair, int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8, int p9,
                          int p10, int p11, int p12, int p13, int p14, int p15)
{
    // Without this reset, a new hand under the same game number would get the old result back.
    bResultBuilt = 0;
    return CTrumpGameRule::StartGame(failedChair, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15);
}

// ---- the state dump ----

int CGameRule::FillState(void* record, int size, int chair, int noHand)
{
    // Only the generic 444 bytes are needed here, so the test does not use CanFill, which would
    // ask for the full struct.
    if (!record || size < GENERIC_STATE_SIZE) {
        return 0;
    }
    TableStateInfo r;
    std::memset(&r, 0, sizeof(r));
    r.nDepositBase = nDepositBase;
    r.nDepositFactor = nDepositFactor;
    r.nChairCount = nChairCount;
    r.dwRuleFlags = static_cast<int32_t>(dwRuleFlags);
    r.nMaxChairCounter = nMaxChairCounter;
    CopyInts(r.ChairData, ChairData, 8);
    CopyInts(r.ChairAttributes, ChairAttributes, 8);
    r.bAllBit2 = bAllBit2;
    r.bSilverGame = bSilverGame;
    r.bAllBit4000 = bAllBit4000;
    r.nStartRateArg = nStartRateArg;
    r.nMinSilver = nMinSilver;
    r.nFeeUnit = nFeeUnit;
    r.nLossCap = nLossCap;
    r.nLossFeePercent = nLossFeePercent;
    r.nRoundCount = nRoundCount;
    r.nGameNumber = nGameNumber;
    r.nBanker = nBanker;
    CopyInts(r.Teams, Teams, 8);
    CopyInts(r.Dice, Dice, 4);
    r.dwTableFlags = static_cast<int32_t>(dwTableFlags);
    r.nCurrentChair = GetCurrentChair();
    CopyInts(r.ChairTimeUsed, ChairTimeUsed, 8);
    CopyInts(r.ChairArray4, ChairArray4, 8);
    CopyInts(r.ChairArray5, ChairArray5, 8);
    CopyInts(r.ChairStatus, ChairStatus, 8);
    r.nBaseScore = nBaseScore;
    r.nSilverRate = nSilverRate;
    r.nGameOverCode = nGameOverCode;
    CopyInts(r.PointsWon, PointsWon, 8);
    CopyInts(r.ChairUnits, ChairUnits, 8);
    CopyInts(r.ChairActionCount, ChairActionCount, 8);
    // The time is measured only while a valid chair has the turn and a start tick is set;
    // otherwise nTurnMs stays 0.
    if (ValidChair(nCurrentChair) && dwAccountTick != 0) {
        r.nTurnMs = static_cast<int32_t>(Now() - dwAccountTick);
    }
    r.nLastEndFlags = nLastEndFlags;
    r.bHasChairMark = HasChairMark() ? 1 : 0;
    (void)chair;
    (void)noHand;
    // The full size is cleared though only the generic part is copied. CTrumpGameRule::FillState
    // reads the whole struct back and relies on the rest being 0.
    std::memset(record, 0, size);
    std::memcpy(record, &r, GENERIC_STATE_SIZE);
    return 1;
}

int CTrumpGameRule::FillState(void* record, int size, int chair, int noHand)
{
    // The full size is tested first, because the generic method would accept a buffer of 444 bytes
    // and the read below needs the whole struct.
    if (!CanFill<TableStateInfo>(record, size) || !CGameRule::FillState(record, size, chair, noHand)) {
        return 0;
    }
    TableStateInfo r;
    std::memcpy(&r, record, sizeof(r));
    r.nCardCount = nCardCount;
    r.nDeckCount = nDeckCount;
    r.nMaxHandCards = nMaxHandCards;
    r.nBottomCards = nBottomCards;
    r.nFaceSlots = nFaceSlots;
    r.nFaceStride = nFaceStride;
    r.nParam14 = nParam14;
    CopyInts(r.TractorLengths, TractorLengths, 16);
    r.nMoveSeconds = nMoveSeconds;
    r.nStartValue84 = nStartValue84;
    r.nStartValue88 = nStartValue88;
    r.nBidEndValue = nBidEndValue;
    r.nBidMin = nBidMin;
    r.nBidDefault = nBidDefault;
    r.nFirstDealChair = nFirstDealChair;
    r.nFirstPlayChair = nFirstPlayChair;
    bool banker = ValidChair(chair) && chair == nBanker;
    for (int i = 0; i < BOTTOM_LIST_LEN; ++i) {
        r.Bottom[i] = banker ? Bottom[i] : NO_CARD;
    }
    // Every row starts as NO_CARD, and then at most the row of the asking chair is filled. The
    // other hands are not given away in the dump.
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        FillList(r.Hands[c], PLAY_LIST_LEN, NO_CARD);
    }
    if (!noHand && ValidChair(chair)) {
        GetHandCards(chair, r.Hands[chair], PLAY_LIST_LEN);
    }
    // The count is kept within 0 to MAX_BIDS so that a reader can use it as a loop limit for Bids.
    // A negative count becomes 0.
    r.nBidCount = nBidCount < 0 ? 0 : (nBidCount > MAX_BIDS ? MAX_BIDS : nBidCount);
    for (int i = 0; i < MAX_BIDS; ++i) {
        r.Bids[i] = Bids[i];
    }
    r.nCurrentBid = nCurrentBid;
    r.nDealStartValue = nDealStartValue;
    r.nMarkedDealIndex = nMarkedDealIndex;
    r.nMarkedCard = nMarkedCard;
    r.nTrickPoints = nTrickPoints;
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        CopyInts(r.PointCardsWon[c], PointCardsWon[c], PLAY_LIST_LEN);
        r.PointCardsWonCount[c] = PointCardsWonCount[c];
    }
    r.nPlaysInTrick = nPlaysInTrick;
    r.nTargetLevel = nTargetLevel;
    r.nCallTrumpSeconds = nCallTrumpSeconds;
    r.nStartValue80 = nStartValue80;
    r.nTrumpSuit = nTrumpSuit;
    r.nLevel = nLevel;
    CopyInts(r.Levels, Levels, 8);
    r.nCallAnswers = nCallAnswers;
    r.nLastCaller = nLastCaller;
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        r.Calls[c] = Calls[c];
    }
    r.nDecidingCallCount = nDecidingCallCount;
    r.nWinningPlay = nWinningPlay;
    r.nLeadCount = nLeadCount;
    r.nLedSuit = nLedSuit;
    for (int i = 0; i < MAX_CHAIRS; ++i) {
        r.PlayChair[i] = PlayChair[i];
        r.PlayTypes[i] = PlayTypes[i];
        CopyInts(r.PlayCards[i], PlayCards[i], PLAY_LIST_LEN);
    }
    Store(record, size, r);
    return 1;
}
