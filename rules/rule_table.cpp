// CRuleTable: construction with this game's configuration, reset, teams and
// bankers, the special trumps of this variant, their order and adjacency,
// the owner's filters and the layout of a given deal.
#include "rule_table.h"

#include <cstring>

namespace kobu_config {
const int TractorLengths[16] = {0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// Delegates to the full constructor. Nearly all arguments are plain ints matched by position, so
// the compiler will not catch two that are swapped.
CRuleTable::CRuleTable()
    : CRuleTable(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, kobu_config::ChairCount,
                 kobu_config::RuleFlags, kobu_config::Option6, kobu_config::MaxChairCounter, kobu_config::CardCount,
                 kobu_config::DeckCount, kobu_config::MaxHandCards, kobu_config::BottomCards, kobu_config::FaceSlots,
                 kobu_config::FaceStride, kobu_config::Param14, kobu_config::TractorLengths, kobu_config::MoveSeconds,
                 kobu_config::StartValue84, kobu_config::StartValue88, kobu_config::BidEndValue, kobu_config::BidMin,
                 kobu_config::BidDefault, kobu_config::CallTrumpSeconds, kobu_config::StartValue80,
                 kobu_config::PointsPerLevel, kobu_config::DefenderWinPoints, kobu_config::LowestLevel,
                 kobu_config::HighestLevel)
{
}

CRuleTable::CRuleTable(int nTableId_, int nDepositBase_, int nDepositFactor_, int nChairCount_, DWORD dwRuleFlags_,
                       int nOption6_, int nMaxChairCounter_, int nCardCount_, int nDeckCount_, int nMaxHandCards_,
                       int nBottomCards_, int nFaceSlots_, int nFaceStride_, int nParam14_, const int* pTractorLengths,
                       int nMoveSeconds_, int nStartValue84_, int nStartValue88_, int nBidEndValue_, int nBidMin_,
                       int nBidDefault_, int nCallTrumpSeconds_, int nStartValue80_, int nPointsPerLevel_,
                       int nDefenderWinPoints_, int nLowestLevel_, int nHighestLevel_)
    : CTrumpGameRule(nTableId_, nDepositBase_, nDepositFactor_, nChairCount_, dwRuleFlags_, nOption6_,
                     nMaxChairCounter_, nCardCount_, nDeckCount_, nMaxHandCards_, nBottomCards_, nFaceSlots_,
                     nFaceStride_, nParam14_, pTractorLengths, nMoveSeconds_, nStartValue84_, nStartValue88_,
                     nBidEndValue_, nBidMin_, nBidDefault_, nCallTrumpSeconds_, nStartValue80_, nPointsPerLevel_,
                     nDefenderWinPoints_, nLowestLevel_, nHighestLevel_)
{
    // The base part is already built, while this class's own arrays still hold indeterminate
    // values. The call also sets nDeckCount to 3, whatever nDeckCount_ was.
    ResetRuleTable(1);
}

CRuleTable::~CRuleTable()
{
    ResetRuleTable(1);
}

void CRuleTable::Reset(int full)
{
    // The base goes first, so that on a full reset the deck count written by ResetRuleTable is the
    // one that stays.
    CTrumpGameRule::Reset(full);
    ResetRuleTable(full);
}

// With full nonzero it also wipes what lasts across hands: history, totals and the last level
// change. The red-five counters and flags are cleared either way. bResultBuilt and LastResult are
// not touched here.
void CRuleTable::ResetRuleTable(int full)
{
    if (full) {
        nLastLevelChange = 0;
        nDeckCount = 3;
        memset(History, 0, sizeof History);
        memset(Totals, 0, sizeof Totals);
    }
    memset(HeartFivesTaken, 0, sizeof HeartFivesTaken);
    memset(DiamondFivesTaken, 0, sizeof DiamondFivesTaken);
    memset(HeartFivesLost, 0, sizeof HeartFivesLost);
    memset(DiamondFivesLost, 0, sizeof DiamondFivesLost);
    bRedFiveInRecord = 0;
    bRedFiveSeen = 0;
}

int CRuleTable::SetupGame()
{
    return CCardGameRule::SetupGame();
}

// ---- teams and bankers ----

int CRuleTable::AssignTeams()
{
    if (!ValidChair(nBanker)) {
        return 0;
    }
    // Partners sit two chairs apart. With four chairs and banker 3 the partner is (3 + 2) % 4 = 1,
    // which gives Teams {1, 0, 1, 0}. Team 0 is thus the banker's side, not a fixed pair of
    // chairs, so the teams must be assigned again when the banker changes.
    int partner = (nBanker + 2) % nChairCount;
    for (int c = 0; c < nChairCount; ++c) {
        Teams[c] = (c == nBanker || c == partner) ? 0 : 1;
    }
    return 2;
}

BOOL CRuleTable::IsSameTeam(int a, int b)
{
    if (!ValidChair(a) || !ValidChair(b)) {
        return FALSE;
    }
    return Teams[a] == Teams[b];
}

int CRuleTable::GetFirstBanker()
{
    if (nGameNumber == 1) {
        return RandomInt(nChairCount);
    }
    return nBanker;
}

int CRuleTable::GetNextBanker(GameResultInfo* result)
{
    // Stores as well as reads: a valid chair in the result becomes nBanker. A null result or an
    // invalid chair leaves the present banker in place.
    if (result && ValidChair(result->nNextBanker)) {
        nBanker = result->nNextBanker;
    }
    return nBanker;
}

// ---- vocabulary ----

int CRuleTable::GetSuit(int code)
{
    return GetCardSuit(code);
}

int CRuleTable::GetRank(int code)
{
    return GetCardRank(code);
}

int CRuleTable::GetCount(const int* counts, int face)
{
    if (!counts || !ValidFace(face)) {
        return 0;
    }
    return counts[face];
}

// ---- special trumps ----

BOOL CRuleTable::IsLevelCard(int s, int r, int, int, int l)
{
    return s != SUIT_JOKER && r == l;
}

BOOL CRuleTable::IsSpecialThree(int s, int r, int, int t, int)
{
    // Two suits qualify: the trump suit and the one two places on, wrapping at four. With t = 3
    // these are suits 3 and (3 + 2) % 4 = 1.
    return r == RANK_3 && (s == t || s == (t + 2) % 4);
}

BOOL CRuleTable::IsJoker(int s, int, int, int, int)
{
    return s == SUIT_JOKER;
}

BOOL CRuleTable::IsHeartFive(int s, int r, int, int, int)
{
    return s == SUIT_HEARTS && r == RANK_5;
}

BOOL CRuleTable::IsDiamondFive(int s, int r, int, int, int)
{
    return s == SUIT_DIAMONDS && r == RANK_5;
}

// Asks the class tests in a fixed order, and the first match wins. The order matters where two
// fit: at level RANK_5 the heart five is TRUMP_LEVEL_CARD, not TRUMP_HEART_FIVE. An ordinary card
// of the trump suit gives TRUMP_NONE.
int CRuleTable::GetTrumpClass(int s, int r, int flag, int t, int l)
{
    bool plain = s >= SUIT_DIAMONDS && s <= SUIT_SPADES && r >= 1 && r <= 13;
    bool joker = s == SUIT_JOKER && (r == RANK_SMALL_JOKER || r == RANK_BIG_JOKER);
    if (!plain && !joker) {
        return TRUMP_NONE;
    }
    if (IsLevelCard(s, r, flag, t, l)) {
        return TRUMP_LEVEL_CARD;
    }
    if (IsSpecialThree(s, r, flag, t, l)) {
        return TRUMP_SPECIAL_THREE;
    }
    if (IsJoker(s, r, flag, t, l)) {
        return TRUMP_JOKER;
    }
    if (IsHeartFive(s, r, flag, t, l)) {
        return TRUMP_HEART_FIVE;
    }
    if (IsDiamondFive(s, r, flag, t, l)) {
        return TRUMP_DIAMOND_FIVE;
    }
    return TRUMP_NONE;
}

// True for the special trumps alone. A plain card of the trump suit gives false here; the filters
// below ask IsTrumpGroup instead.
BOOL CRuleTable::IsTrump(int s, int r, int flag, int t, int l)
{
    return GetTrumpClass(s, r, flag, t, l) != TRUMP_NONE;
}

// Compares by class first and looks at suit or rank only inside a class. A nonzero c turns a tie
// into CMP_HIGHER for the first card. A first card without a class gives CMP_NOT_COMPARABLE unless
// both cards are the same, so callers must be ready for that value.
int CRuleTable::CompareTrumps(int s1, int r1, int s2, int r2, int c, int d, int t, int l)
{
    if (s1 == s2 && r1 == r2) {
        return c ? CMP_HIGHER : CMP_EQUAL;
    }
    int k1 = GetTrumpClass(s1, r1, d, t, l);
    int k2 = GetTrumpClass(s2, r2, d, t, l);
    int tie = c ? CMP_HIGHER : CMP_EQUAL;
    // Between two level cards or two special "3"s: the one of the trump suit.
    auto suitTest = [&]() -> int {
        bool t1 = s1 == t, t2 = s2 == t;
        if (t1 != t2) {
            return t1 ? CMP_HIGHER : CMP_LOWER;
        }
        // Reached by two off-suit level cards: neither outranks the other, so c decides. Two
        // special threes of different suits do not get here, since one of them is in the trump
        // suit.
        return tie;
    };
    switch (k1) {
    case TRUMP_HEART_FIVE:
        return c ? CMP_HIGHER : (k2 != TRUMP_HEART_FIVE ? CMP_HIGHER : CMP_EQUAL);
    case TRUMP_DIAMOND_FIVE:
        if (k2 == TRUMP_HEART_FIVE) {
            return CMP_LOWER;
        }
        if (k2 == TRUMP_DIAMOND_FIVE) {
            return tie;
        }
        return CMP_HIGHER;
    case TRUMP_JOKER:
        if (k2 == TRUMP_HEART_FIVE || k2 == TRUMP_DIAMOND_FIVE) {
            return CMP_LOWER;
        }
        if (k2 == TRUMP_JOKER) {
            return r1 == r2 ? tie : (r1 > r2 ? CMP_HIGHER : CMP_LOWER);
        }
        if (k2 == TRUMP_SPECIAL_THREE || k2 == TRUMP_LEVEL_CARD) {
            return CMP_HIGHER;
        }
        return CMP_NOT_COMPARABLE;
    case TRUMP_SPECIAL_THREE:
        if (k2 == TRUMP_JOKER || k2 == TRUMP_DIAMOND_FIVE || k2 == TRUMP_HEART_FIVE) {
            return CMP_LOWER;
        }
        if (k2 == TRUMP_LEVEL_CARD) {
            return CMP_HIGHER;
        }
        if (k2 == TRUMP_SPECIAL_THREE) {
            return suitTest();
        }
        return CMP_NOT_COMPARABLE;
    case TRUMP_LEVEL_CARD:
        if (k2 == TRUMP_LEVEL_CARD) {
            return suitTest();
        }
        if (k2 == TRUMP_NONE) {
            return CMP_NOT_COMPARABLE;
        }
        return CMP_LOWER;
    default:
        return CMP_NOT_COMPARABLE;
    }
}

// Place of a special trump in the chain heart "5", diamond "5", big joker,
// small joker, trump-suit "3", partner "3", trump-suit level card, off-suit
// level cards; -1 for other cards.
static int TrumpChainPlace(int k, int s, int r, int t)
{
    switch (k) {
    case TRUMP_HEART_FIVE:
        return 0;
    case TRUMP_DIAMOND_FIVE:
        return 1;
    case TRUMP_JOKER:
        return r == RANK_BIG_JOKER ? 2 : 3;
    case TRUMP_SPECIAL_THREE:
        return s == t ? 4 : 5;
    case TRUMP_LEVEL_CARD:
        return s == t ? 6 : 7;
    default:
        return -1;
    }
}

// Adjacent means neighbouring places in the chain, in either direction. Big joker 2 and small
// joker 3 are adjacent, as are small joker 3 and the trump-suit three at 4. Two off-suit level
// cards share place 7, differ by 0 and so are not adjacent.
BOOL CRuleTable::AreTrumpsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l)
{
    int p1 = TrumpChainPlace(GetTrumpClass(s1, r1, d, t, l), s1, r1, t);
    int p2 = TrumpChainPlace(GetTrumpClass(s2, r2, d, t, l), s2, r2, t);
    if (p1 < 0 || p2 < 0) {
        return FALSE;
    }
    return p1 - p2 == 1 || p2 - p1 == 1;
}

// ---- filters for the owner ----

int CRuleTable::FilterTrumpCounts(const int* counts, int* out, int t, int l)
{
    if (!counts || !out) {
        return 0;
    }
    int faces = 0;
    for (int f = 0; f < FACE_TABLE_SIZE; ++f) {
        int r = f % FACE_STRIDE;
        if (r == 0 || !IsTrumpGroup(f / FACE_STRIDE, r, t, l)) {
            continue;
        }
        // Slots outside the trump group are not written, so out must come in zeroed if the caller
        // wants a complete count table. The return value counts different faces, not cards.
        out[f] = counts[f];
        faces += counts[f] != 0;
    }
    return faces;
}

// Keeps the order of the list. An entry of -1 ends it, while other invalid codes are skipped. No
// end mark is written to out, so the returned count tells how much is filled.
int CRuleTable::FilterTrumpList(const int* list, int* out, int t, int l)
{
    if (!list || !out) {
        return 0;
    }
    int k = 0;
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        int card = list[i];
        if (card == -1) {
            break;
        }
        if (!IsValidCardCode(card)) {
            continue;
        }
        if (IsTrumpGroup(GetSuit(card), GetRank(card), t, l)) {
            out[k++] = card;
        }
    }
    return k;
}

int CRuleTable::FilterSuitCounts(const int* counts, int* out, int ignored, int s, int t, int l)
{
    // The trump suit stands for the whole trump group, whatever suits its cards are printed in;
    // the other suits are reported without the cards that belong to that group.
    if (s == t) {
        return FilterTrumpCounts(counts, out, t, l);
    }
    if (!counts || !out || s < SUIT_DIAMONDS || s > SUIT_JOKER) {
        return 0;
    }
    int faces = 0;
    for (int r = 1; r <= 13; ++r) {
        int f = s * FACE_STRIDE + r;
        if (f >= FACE_TABLE_SIZE || IsTrumpGroup(s, r, t, l)) {
            continue;
        }
        out[f] = counts[f];
        faces += counts[f] != 0;
    }
    return faces;
}

int CRuleTable::FilterSuitList(const int* list, int* out, int max, int s, int t, int l)
{
    if (!list || !out) {
        return 0;
    }
    int k = 0;
    // Stops at max cards and, unlike FilterTrumpList, does not end at -1: short of max it looks
    // through all HAND_LIST_LEN entries, so the list must have that length.
    for (int i = 0; i < HAND_LIST_LEN && k < max; ++i) {
        int card = list[i];
        if (!IsValidCardCode(card)) {
            continue;
        }
        int cs = GetSuit(card), cr = GetRank(card);
        bool group = IsTrumpGroup(cs, cr, t, l);
        if (s == t ? group : (cs == s && !group)) {
            out[k++] = card;
        }
    }
    return k;
}

// ---- a given deal ----

int CRuleTable::BuildDeck(const int (*hands)[HAND_LIST_LEN], const int* bottom)
{
    // Entries are appended to DealList and nothing clears it here, so the caller must start from
    // an empty list. The returned value is the size of the whole list.
    if (!hands || !bottom) {
        return 0;
    }
    int rounds = GetCardsPerChair();
    if (rounds > HAND_LIST_LEN) {
        rounds = HAND_LIST_LEN;
    }
    // Laid out in dealing order from chair 0, so that Deal from position 0
    // with chair 0 dealt first gives every chair its own list back.
    for (int r = 0; r < rounds; ++r) {
        int chair = 0;
        for (int i = 0; i < nChairCount; ++i) {
            int card = hands[chair][r];
            // With 39 rounds and four chairs the first 156 entries are hands and the next 6 the
            // bottom. An invalid code adds no entry, so the cards after it move up one place and
            // no longer line up with their chairs.
            if (IsValidCardCode(card)) {
                DealList.push_back(DealItem{card, GetSuit(card), GetRank(card), CARD_IN_DECK, -1, 0, 0});
            }
            chair = GetNextChair(chair);
        }
    }
    for (int i = 0; i < nBottomCards; ++i) {
        int card = bottom[i];
        if (IsValidCardCode(card)) {
            DealList.push_back(DealItem{card, GetSuit(card), GetRank(card), CARD_IN_DECK, -1, 0, 0});
        }
    }
    return static_cast<int>(DealList.size());
}
