// The trump-calling trick level: reset, start and end of a game, match end,
// time-outs, and the order and adjacency of cards under a trump suit and a
// level.
#include "trump_game_rule.h"

#include <cstring>

CTrumpGameRule::CTrumpGameRule(int nTableId_, int nDepositBase_, int nDepositFactor_, int nChairCount_,
                               DWORD dwRuleFlags_, int nOption6_, int nMaxChairCounter_, int nCardCount_,
                               int nDeckCount_, int nMaxHandCards_, int nBottomCards_, int nFaceSlots_,
                               int nFaceStride_, int nParam14_, const int* pTractorLengths, int nMoveSeconds_,
                               int nStartValue84_, int nStartValue88_, int nBidEndValue_, int nBidMin_,
                               int nBidDefault_, int nCallTrumpSeconds_, int nStartValue80_, int nPointsPerLevel_,
                               int nDefenderWinPoints_, int nLowestLevel_, int nHighestLevel_)
    : CCardGameRule(nTableId_, nDepositBase_, nDepositFactor_, nChairCount_, dwRuleFlags_, nOption6_, nMaxChairCounter_,
                    nCardCount_, nDeckCount_, nMaxHandCards_, nBottomCards_, nFaceSlots_, nFaceStride_, nParam14_,
                    pTractorLengths, nMoveSeconds_, nStartValue84_, nStartValue88_, nBidEndValue_, nBidMin_,
                    nBidDefault_),
      nCallTrumpSeconds(nCallTrumpSeconds_), nStartValue80(nStartValue80_), nPointsPerLevel(nPointsPerLevel_),
      nDefenderWinPoints(nDefenderWinPoints_), nLowestLevel(nLowestLevel_), nHighestLevel(nHighestLevel_)
{
    // The base part is constructed already, so only the fields of this class are set here. Reset
    // covers both parts.
    ResetTrumpGameRule(1);
}

CTrumpGameRule::~CTrumpGameRule()
{
    ResetTrumpGameRule(1);
}

void CTrumpGameRule::Reset(int full)
{
    CCardGameRule::Reset(full);
    ResetTrumpGameRule(full);
}

// A full reset also clears what outlasts a game: target, trump suit and levels. With full at 0
// these survive, and only the calls and the current plays are cleared.
void CTrumpGameRule::ResetTrumpGameRule(int full)
{
    if (full) {
        nTargetLevel = 0;
        nTrumpSuit = 0;
        nLevel = 0;
        memset(Levels, 0, sizeof Levels);
    }
    nCallAnswers = 0;
    // Chair 0 is a real chair, so -1 marks that nobody has called. CallTrump and DecideTrump both
    // depend on it.
    nLastCaller = -1;
    memset(Calls, 0, sizeof Calls);
    nDecidingCallCount = 0;
    nWinningPlay = 0;
    nLeadCount = 0;
    nLedSuit = 0;
    for (int i = 0; i < MAX_CHAIRS; ++i) {
        PlayChair[i] = -1;
        PlayTypes[i] = 0;
        // Empty card entries hold -1, because 0 is the code GetCardCode gives for suit 0 with rank
        // 1.
        FillMinusOne(PlayCards[i], PLAY_LIST_LEN);
    }
}

// ---- games ----

int CTrumpGameRule::StartGame(int* failedChair, int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8, int p9,
                              int p10, int p11, int p12, int p13, int p14, int p15)
{
    int r = CGameRule::StartGame(failedChair, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15);
    nTrumpSuit = GetInitialTrumpSuit();
    // For game 1 the level comes from nLowestLevel and not from Levels, so it can be set before
    // InitLevels fills that table.
    nLevel = GetInitialLevel();
    InitLevels();
    return r;
}

int CTrumpGameRule::EndGame(GameResultInfo* result, int context)
{
    nTrumpSuit = GetNewTrumpSuit();
    // The next banker's level is read before the base class ends the game, and serves as the start
    // level that GetInitialLevel returns from game 2 on.
    nLevel = GetNextBankerLevel(result);
    return CCardGameRule::EndGame(result, context);
}

int CTrumpGameRule::CheckMatchEnd(GameResultInfo* result, int)
{
    // A target of 0 means that no target level is set. A result that changes levels does not end
    // the match here.
    if (!result || nTargetLevel == 0 || nRoundCount != 1 || result->nLevelChange != 0) {
        return 0;
    }
    int next = result->nNextBanker;
    if (!ValidChair(next)) {
        return 0;
    }
    // With a target of 5, a next banker at level 5 or below gives 1, and one at level 6 gives 0.
    return Levels[next] <= nTargetLevel ? 1 : 0;
}

int CTrumpGameRule::CanContinue()
{
    if (dwTableFlags & TABLE_RUNNING) {
        return 0;
    }
    // The same level condition stands in IsMatchOver. The two have to change together, or a match
    // could be reported as over and still be allowed to continue.
    if (nTargetLevel != 0 && nRoundCount == 1 && nTargetLevel >= nLevel) {
        return 0;
    }
    return 1;
}

BOOL CTrumpGameRule::IsMatchOver(int ignored, int rounds)
{
    if (CGameRule::IsMatchOver(ignored, rounds)) {
        return TRUE;
    }
    return nTargetLevel != 0 && nRoundCount == 1 && nTargetLevel >= nLevel;
}

DWORD CTrumpGameRule::EnterRunningState()
{
    // Both flags are set in one call, so a running game begins in the calling phase. DecideTrump
    // later clears TABLE_CALLING and leaves TABLE_RUNNING set.
    return SetTableFlags(TABLE_RUNNING | TABLE_CALLING);
}

int CTrumpGameRule::FindTimedOutChair(int defaultChair, int seconds)
{
    if ((dwTableFlags & TABLE_RUNNING) && (dwTableFlags & TABLE_CALLING)) {
        // The limit is in milliseconds, so 20 seconds become 20000. Zero or negative seconds give
        // a limit of 0, which is passed as soon as the tick has moved on.
        DWORD limit = seconds <= 0 ? 0u : static_cast<DWORD>(seconds) * 1000u;
        if (Now() - dwTableFlagsTick > limit) {
            // The calling phase has one clock for the table, started at dwTableFlagsTick, and no
            // single chair to wait for. The lowest chair that has not answered is reported; later
            // calls reach the next ones once its flag is set.
            for (int c = 0; c < nChairCount; ++c) {
                if (!(ChairStatus[c] & CHAIR_CALL_ANSWERED)) {
                    return c;
                }
            }
            return 0;
        }
        return defaultChair;
    }
    return CGameRule::FindTimedOutChair(defaultChair, seconds);
}

int CTrumpGameRule::GetCardCode(int suit, int rank)
{
    bool plain = suit >= SUIT_DIAMONDS && suit <= SUIT_SPADES && rank >= 1 && rank <= 13;
    bool joker = suit == SUIT_JOKER && (rank == RANK_SMALL_JOKER || rank == RANK_BIG_JOKER);
    if (!plain && !joker) {
        return -1;
    }
    // Suits lie nDeckCount * 13 codes apart, which leaves room for the copies from each deck. With
    // 2 decks, suit 1 and rank 5 give 1 * 26 + 4 = 30.
    return suit * nDeckCount * 13 + rank - 1;
}

int CTrumpGameRule::CompareSuits(int a, int b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}

// ---- trump classes ----

BOOL CTrumpGameRule::IsTrump(int s, int r, int, int, int)
{
    // This variant's special trumps are decided by CRuleTable.
    return s == SUIT_JOKER;
}

// IsTrump reports the special trumps; this adds the plain cards of suit t. Code that needs to know
// whether a card is trump at all should ask here.
BOOL CTrumpGameRule::IsTrumpGroup(int s, int r, int t, int l)
{
    return IsTrump(s, r, 0, t, l) || s == t;
}

// ---- comparisons ----

static bool FaceInRange(int face)
{
    return face >= 0 && face < FACE_TABLE_SIZE;
}

// The result describes face1 relative to face2. Special trumps beat plain trumps, and those beat
// the other suits; two faces of the same class go to the helper for that class. Identical faces
// are equal before c is looked at.
int CTrumpGameRule::CompareFaces(int face1, int face2, int c, int d, int t, int l)
{
    if (!FaceInRange(face1) || !FaceInRange(face2)) {
        return CMP_NOT_COMPARABLE;
    }
    int s1 = face1 / FACE_STRIDE, r1 = face1 % FACE_STRIDE;
    int s2 = face2 / FACE_STRIDE, r2 = face2 % FACE_STRIDE;
    if (s1 == s2 && r1 == r2) {
        return CMP_EQUAL;
    }
    BOOL g1 = IsTrumpGroup(s1, r1, t, l);
    BOOL g2 = IsTrumpGroup(s2, r2, t, l);
    if (g1 && g2) {
        BOOL sp1 = IsTrump(s1, r1, d, t, l);
        BOOL sp2 = IsTrump(s2, r2, d, t, l);
        if (sp1 && sp2) {
            return CompareTrumps(s1, r1, s2, r2, c, d, t, l);
        }
        if (sp1) {
            return CMP_HIGHER;
        }
        if (sp2) {
            return CMP_LOWER;
        }
        return ComparePlainTrumps(s1, r1, s2, r2, c, d, t, l);
    }
    if (g1) {
        return CMP_HIGHER;
    }
    if (g2) {
        return CMP_LOWER;
    }
    return ComparePlainCards(s1, r1, s2, r2, c, t, l);
}

int CTrumpGameRule::CompareCardFaces(int card1, int card2, int c, int d, int t, int l)
{
    return CompareFaces(GetCardFace(card1), GetCardFace(card2), c, d, t, l);
}

// Cards that rank equal are separated by suit number, which gives listings a fixed order. Passing
// c as 0 keeps the first argument from being favoured.
int CTrumpGameRule::CompareCardsBySuit(int card1, int card2, int t, int l)
{
    int r = CompareCardFaces(card1, card2, 0, 0, t, l);
    if (r != 0) {
        return r;
    }
    return CompareSuits(GetSuit(card1), GetSuit(card2));
}

int CTrumpGameRule::CompareTrumps(int, int, int, int, int, int, int, int)
{
    // Overridden by CRuleTable, whose special trumps these are.
    return CMP_NOT_COMPARABLE;
}

int CTrumpGameRule::ComparePlainTrumps(int, int r1, int, int r2, int c, int, int, int)
{
    if (r1 == r2) {
        return c ? CMP_HIGHER : CMP_EQUAL;
    }
    return r1 > r2 ? CMP_HIGHER : CMP_LOWER;
}

int CTrumpGameRule::ComparePlainCards(int s1, int r1, int s2, int r2, int c, int, int)
{
    if (s1 == s2) {
        if (r1 == r2) {
            return CMP_EQUAL;
        }
        return r1 > r2 ? CMP_HIGHER : CMP_LOWER;
    }
    // With c set, cards of different suits go to the first one, so a discard from another suit
    // does not beat the card before it. The result then depends on argument order: swapping the
    // two gives CMP_HIGHER again. With c at 0 the suit number decides.
    if (c) {
        return CMP_HIGHER;
    }
    return s1 > s2 ? CMP_HIGHER : CMP_LOWER;
}

int CTrumpGameRule::GetHighestFace(const int* counts, int d, int t, int l)
{
    int current = GetFirstFace(counts);
    if (current < 0) {
        return -1;
    }
    // Starting behind the first held face is enough, since lower indexes are empty. Equal faces do
    // not replace the current one.
    for (int i = current + 1; i < FACE_TABLE_SIZE; ++i) {
        if (counts[i] != 0 && CompareFaces(i, current, 0, d, t, l) > 0) {
            current = i;
        }
    }
    return current;
}

int CTrumpGameRule::GetLowestFace(const int* counts, int d, int t, int l)
{
    int current = FirstNonZeroIndex(counts, FACE_TABLE_SIZE);
    for (int i = 0; i < FACE_TABLE_SIZE; ++i) {
        if (counts[i] != 0 && CompareFaces(i, current, 0, d, t, l) < 0) {
            current = i;
        }
    }
    return current;
}

// Returns a card code rather than a face, or -1 if the list has no valid card. Of several equally
// low cards the first in the list is kept.
int CTrumpGameRule::GetLowestCard(const int* list, int n, int d, int t, int l)
{
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (!IsValidCardCode(list[i])) {
            continue;
        }
        if (current == -1 || CompareFaces(GetCardFace(list[i]), GetCardFace(current), 0, d, t, l) < 0) {
            current = list[i];
        }
    }
    return current;
}

int CTrumpGameRule::CompareByHighestFace(const int* counts1, const int* counts2, int t, int l)
{
    // A second play with fewer cards loses without its faces being compared, for instance 3 cards
    // against 4.
    if (GetCountsTotal(counts2) < GetCountsTotal(counts1)) {
        return CMP_HIGHER;
    }
    return CompareFaces(GetHighestFace(counts1, 0, t, l), GetHighestFace(counts2, 0, t, l), 1, 1, t, l);
}

int CTrumpGameRule::CompareByFirstFace(const int* counts1, const int* counts2, int t, int l)
{
    return CompareFaces(GetFirstFace(counts1), GetFirstFace(counts2), 1, 0, t, l);
}

// The first play keeps the lead unless the second beats it, so the order of the arguments matters.
// Pairs, triples and tractors can be beaten only by the same type. The lowest face stands for the
// whole play: 7 7 8 8 beats 5 5 6 6 of the same plain suit because 7 is above 5.
int CTrumpGameRule::ComparePlays(const int* counts1, int type1, const int* counts2, int type2, int t, int l)
{
    switch (type1) {
    case PLAY_SINGLE:
        return CompareFaces(GetLowestFace(counts1, 0, t, l), GetLowestFace(counts2, 0, t, l), 1, 0, t, l);
    case PLAY_PAIR:
    case PLAY_TRIPLE:
        if (type2 != type1) {
            return CMP_HIGHER;
        }
        return CompareFaces(GetLowestFace(counts1, 0, t, l), GetLowestFace(counts2, 0, t, l), 1, 0, t, l);
    case PLAY_TRACTOR_PAIRS:
    case PLAY_TRACTOR_TRIPLES:
        if (type2 != type1) {
            return CMP_HIGHER;
        }
        return CompareFaces(GetLowestFace(counts1, 1, t, l), GetLowestFace(counts2, 1, t, l), 1, 1, t, l);
    default:
        return CMP_NOT_COMPARABLE;
    }
}

// Both lists are read to the same length n, so the shorter play must be padded with empty entries.
int CTrumpGameRule::ComparePlayLists(int n, const int* list1, int type1, const int* list2, int type2, int t, int l)
{
    int counts1[FACE_TABLE_SIZE] = {0};
    int counts2[FACE_TABLE_SIZE] = {0};
    CardsToCounts(list1, n, counts1);
    CardsToCounts(list2, n, counts2);
    return ComparePlays(counts1, type1, counts2, type2, t, l);
}

// ---- adjacency ----

BOOL CTrumpGameRule::AreFacesAdjacent(int lower, int higher, int d, int t, int l)
{
    // The test has a direction: the second face must come directly above the first. Callers have
    // to pass the faces in ascending order.
    if (!FaceInRange(lower) || !FaceInRange(higher) || lower == higher) {
        return FALSE;
    }
    int s1 = lower / FACE_STRIDE, r1 = lower % FACE_STRIDE;
    int s2 = higher / FACE_STRIDE, r2 = higher % FACE_STRIDE;
    BOOL g1 = IsTrumpGroup(s1, r1, t, l);
    BOOL g2 = IsTrumpGroup(s2, r2, t, l);
    if (g1 && g2) {
        BOOL sp1 = IsTrump(s1, r1, d, t, l);
        BOOL sp2 = IsTrump(s2, r2, d, t, l);
        if (sp1 && sp2) {
            return AreTrumpsAdjacent(s1, r1, s2, r2, d, t, l);
        }
        // This is the one link between plain and special trumps: the top plain trump joins an
        // off-suit level card, unless RULE_TOP_TRUMP_NOT_ADJACENT is set.
        if (!sp1 && sp2) {
            return !(dwRuleFlags & RULE_TOP_TRUMP_NOT_ADJACENT) && lower == GetTopPlainTrumpFace(d, t, l) &&
                   IsOffSuitLevelCard(s2, r2, d, t, l);
        }
        // Special trumps rank above plain ones, so a special trump cannot be the lower neighbour
        // of a plain trump.
        if (sp1) {
            return FALSE;
        }
        return ArePlainTrumpsAdjacent(s1, r1, s2, r2, d, t, l);
    }
    if (!g1 && !g2) {
        return ArePlainCardsAdjacent(s1, r1, s2, r2, d, t, l);
    }
    return FALSE;
}

BOOL CTrumpGameRule::AreTrumpsAdjacent(int, int, int, int, int, int, int)
{
    // Overridden by CRuleTable, whose special trumps these are.
    return FALSE;
}

BOOL CTrumpGameRule::ArePlainTrumpsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l)
{
    if (s1 != s2) {
        return FALSE;
    }
    // This comes before the search for the next face, since that search skips special cards and
    // could join the two sides of the gap even when RULE_LEVEL_GAP_BREAKS forbids it.
    if (IsLevelGap(r1, r2, l)) {
        return !(dwRuleFlags & RULE_LEVEL_GAP_BREAKS);
    }
    return s2 * FACE_STRIDE + r2 == GetNextPlainTrumpFace(s1 * FACE_STRIDE + r1, d, t, l);
}

BOOL CTrumpGameRule::ArePlainCardsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l)
{
    if (s1 != s2) {
        return FALSE;
    }
    if (IsLevelGap(r1, r2, l)) {
        return !(dwRuleFlags & RULE_LEVEL_GAP_BREAKS);
    }
    return s2 * FACE_STRIDE + r2 == GetNextPlainFace(s1 * FACE_STRIDE + r1, t, l);
}

// True when just the level rank lies between the two: at level 6, ranks 5 and 7 form the gap. The
// order 7, 5 does not match.
BOOL CTrumpGameRule::IsLevelGap(int r1, int r2, int l)
{
    return r1 + 1 == l && r2 == l + 1;
}

BOOL CTrumpGameRule::IsOffSuitLevelCard(int s, int r, int d, int t, int l)
{
    return IsTrump(s, r, d, t, l) && s != t && s != SUIT_JOKER && r == l;
}

// Searches down from rank 13 past cards that count as special. If rank 13 is special and rank 12
// is not, the result is rank 12 of suit t. A trump suit outside the four plain ones gives -1.
int CTrumpGameRule::GetTopPlainTrumpFace(int d, int t, int l)
{
    if (t < SUIT_DIAMONDS || t > SUIT_SPADES) {
        return -1;
    }
    for (int r = 13; r >= 1; --r) {
        if (!IsTrump(t, r, d, t, l)) {
            return t * FACE_STRIDE + r;
        }
    }
    return -1;
}

// Steps over special trumps, so the result can lie more than one rank higher. It is -1 once no
// plain trump remains up to rank 13.
int CTrumpGameRule::GetNextPlainTrumpFace(int face, int d, int t, int l)
{
    if (t < SUIT_DIAMONDS || t > SUIT_SPADES || face < -1) {
        return -1;
    }
    int end = t * FACE_STRIDE + 13;
    for (int f = face + 1; f <= end; ++f) {
        int r = f % FACE_STRIDE;
        if (r == 0) {
            continue;
        }
        if (!IsTrump(f / FACE_STRIDE, r, d, t, l)) {
            return f;
        }
    }
    return -1;
}

int CTrumpGameRule::GetNextPlainFace(int face, int t, int l)
{
    if (!FaceInRange(face) || face / FACE_STRIDE >= SUIT_JOKER) {
        return -1;  // jokers are never plain
    }
    int s = face / FACE_STRIDE;
    int end = s * FACE_STRIDE + 13;
    for (int f = face + 1; f <= end; ++f) {
        // The whole trump group is skipped, so a face of the trump suit itself has no plain
        // successor and the result is -1.
        if (!IsTrumpGroup(s, f % FACE_STRIDE, t, l)) {
            return f;
        }
    }
    return -1;
}
