// Trump calling, the decision of the trump suit, the bottom given to the
// banker and buried again, and the start values of a game's levels.
#include "rule_table.h"
#include "play_util.h"
#include "yatlog.h"

#include <cstring>

using namespace rules_detail;

namespace {

// Byte offsets of the call request record.
enum {
    CALL_REQ_CHAIR = 12,
    CALL_REQ_CARD = 16,
    CALL_REQ_SUIT = 20,
    CALL_REQ_RANK = 24,
    CALL_REQ_COUNT = 28,
    CALL_REQ_VALUE = 32,
};

// Byte offset of the 32 buried cards in the bury request record.
enum { BURY_REQ_CARDS = 16 };

// Copying the bytes out means the field needs no alignment inside the record. The record must
// reach at least sizeof(int) bytes past the offset, so a call request has to cover CALL_REQ_VALUE
// plus one int.
int ReadInt(const void* record, int offset)
{
    int value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(value));
    return value;
}

void LogFailed(int chair)
{
    YatLogPrintf(" 反叫或者补叫失败。 chair %ld call main failed.", static_cast<long>(chair));
}

}  // namespace

// ---- calls ----

int CTrumpGameRule::CallTrump(const void* request)
{
    if (!request) {
        return 0;
    }
    int c = ReadInt(request, CALL_REQ_CHAIR);
    int card = ReadInt(request, CALL_REQ_CARD);
    int s = ReadInt(request, CALL_REQ_SUIT);
    int r = ReadInt(request, CALL_REQ_RANK);
    int n = ReadInt(request, CALL_REQ_COUNT);
    int value = ReadInt(request, CALL_REQ_VALUE);
    // The chair indexes ChairStatus, HandCounts and Calls further down, so it is checked before
    // the first use.
    if (!ValidChair(c) || c >= MAX_CHAIRS || n < 0) {
        return 0;
    }

    // A count of zero means the chair passes. The flag makes repeated passes count once, which
    // matters because DecideTrump compares nCallAnswers with the number of chairs. A second pass
    // still returns 1 but leaves the counter alone.
    if (n == 0) {
        if (!(ChairStatus[c] & CHAIR_CALL_ANSWERED)) {
            ChairStatus[c] |= CHAIR_CALL_ANSWERED;
            ++nCallAnswers;
        }
        return 1;
    }

    // A call shows n copies of one card the chair holds.
    if (!IsValidCardCode(card) || GetCardSuit(card) != s || GetCardRank(card) != r || n > nDeckCount) {
        return 0;
    }
    int face = GetCardFaceOf(card);
    if (face <= 0 || face >= FACE_TABLE_SIZE || HandCounts[c][face] < n) {
        return 0;
    }

    // With no standing call this whole block is skipped, so a first call may show a single card.
    // Over a standing call the new one has to satisfy the flags, the copy count and then the suit
    // order.
    if (nLastCaller >= 0 && nLastCaller < MAX_CHAIRS) {
        if (dwRuleFlags & RULE_FIRST_CALL_FINAL) {
            YatLogPrintf(" 不允许补叫或反主，叫主失败。 chair %ld call main failed.", static_cast<long>(c));
            LogFailed(c);
            return 0;
        }
        const CallRecord& standing = Calls[nLastCaller];
        int h = standing.nSuit, f = standing.nRank, g = standing.nCount;
        // A chair that already holds the standing call needs permission from a flag:
        // RULE_ADD_TO_OWN_CALL to repeat its suit, RULE_COUNTER_OWN_CALL to change it. Passing
        // this test does not accept the call; the count checks below still apply.
        if (c == nLastCaller) {
            if (s == h && !(dwRuleFlags & RULE_ADD_TO_OWN_CALL)) {
                YatLogPrintf(" 不允许补叫，补叫失败。 chair %ld call main failed.", static_cast<long>(c));
                return 0;
            }
            if (s != h && !(dwRuleFlags & RULE_COUNTER_OWN_CALL)) {
                YatLogPrintf(" 不允许反自己，反叫失败。 chair %ld call main failed.", static_cast<long>(c));
                return 0;
            }
        }
        // Fewer copies lose, and equal counts are considered from two copies up. With one card
        // standing, another single card is refused here, while a pair goes on because 2 is more
        // than 1.
        if (n < g || (n == g && n < 2)) {
            LogFailed(c);
            return 0;
        }
        // At equal counts a joker call must show nDeckCount copies, and over another joker call it
        // also needs the higher rank. Other calls need a higher suit, so repeating the same suit
        // with the same count gives 0 from CompareSuits and is refused.
        if (n == g) {
            if (s == SUIT_JOKER) {
                if (!(dwRuleFlags & RULE_JOKER_CALL) || n < nDeckCount || (h == SUIT_JOKER && !(r > f))) {
                    LogFailed(c);
                    return 0;
                }
            } else if (!(dwRuleFlags & RULE_HIGHER_SUIT_OVERRIDES) || CompareSuits(s, h) <= 0) {
                LogFailed(c);
                return 0;
            }
        } else if (s == SUIT_JOKER && (!(dwRuleFlags & RULE_JOKER_CALL) || n < nDeckCount)) {
            LogFailed(c);
            return 0;
        }
    }

    // State changes only here, after the checks, so a refused call leaves the standing one intact.
    // Records of earlier callers stay in Calls; nLastCaller selects the one that DecideTrump
    // reads. This path leaves nCallAnswers untouched.
    nLastCaller = c;
    CallRecord& call = Calls[c];
    std::memset(&call, 0, sizeof(call));
    call.nCard = card;
    call.nSuit = s;
    call.nRank = r;
    call.nCount = n;
    call.nValue = value;
    return 1;
}

// The last caller becomes banker in game 1, or when bit 0x2 of nLastEndFlags is set. Otherwise the
// call fixes the trump suit but the present banker stays.
int CTrumpGameRule::GetCallBanker()
{
    if ((nGameNumber == 1 || (nLastEndFlags & 0x2)) && ValidChair(nLastCaller)) {
        return nLastCaller;
    }
    return nBanker;
}

// Returns 0 while answers are outstanding and 1 once the decision is made. TABLE_CALLING is
// cleared on success, so a further call in the same game stops at the first test.
int CTrumpGameRule::DecideTrump()
{
    // Only the calling phase ends with a decision.
    if (!(dwTableFlags & TABLE_CALLING)) {
        return 0;
    }
    int excluded = 0;
    for (int c = 0; c < 4 && c < MAX_CHAIRS; ++c) {
        if (ChairCallExcluded[c] != 0) {
            ++excluded;
        }
    }
    // Excluded chairs are not waited for: with 4 chairs and 1 excluded, 3 answers are enough.
    if (nCallAnswers < nChairCount - excluded) {
        return 0;
    }
    // If nobody called, the suit is drawn at random, the deciding count is 0 and the banker is
    // left as it was.
    if (!ValidChair(nLastCaller)) {
        nTrumpSuit = RandomInt(4);
        nDecidingCallCount = 0;
    } else {
        nTrumpSuit = Calls[nLastCaller].nSuit;
        nDecidingCallCount = Calls[nLastCaller].nCount;
        int banker = GetCallBanker();
        if (banker != nBanker) {
            nBanker = banker;
            AssignTeams();  // the sides follow the new banker
        }
    }
    // nBanker must be final before these steps, since both the turn and the bottom cards go to
    // that chair.
    EnterBuryPhase();
    GiveTurnToBanker2();
    GiveBottomToBanker();
    return 1;
}

int CRuleTable::DecideTrump()
{
    return CTrumpGameRule::DecideTrump();
}

// ---- phases ----

DWORD CTrumpGameRule::EnterBuryPhase()
{
    ClearTableFlags(TABLE_CALLING);
    return SetTableFlags(TABLE_BURYING);
}

DWORD CTrumpGameRule::EnterPlayPhase()
{
    ClearTableFlags(TABLE_BURYING);
    return SetTableFlags(TABLE_PLAYING);
}

int CTrumpGameRule::GiveTurnToBanker2()
{
    SetCurrentChair(nBanker);
    return GetCurrentChair();
}

int CTrumpGameRule::GiveTurnToBanker3()
{
    SetCurrentChair(nBanker);
    return GetCurrentChair();
}

// ---- the bottom ----

int CTrumpGameRule::GiveBottomToBanker()
{
    // The bottom is the tail of the deal list, so the list must hold the full nCardCount entries.
    // With 108 cards and 8 bottom cards, the loop covers indexes 100 to 107.
    if (!ValidChair(nBanker) || static_cast<int>(DealList.size()) < nCardCount) {
        return 0;
    }
    int given = 0;
    for (int i = nCardCount - nBottomCards; i < nCardCount; ++i) {
        if (i < 0) {
            continue;
        }
        DealItem& item = DealList[i];
        // Only cards still in the deck: the bottom is given once.
        if (item.nState != CARD_IN_DECK) {
            continue;
        }
        int face = GetCardFaceOf(item.nCard);
        if (face <= 0 || face >= FACE_TABLE_SIZE) {
            continue;
        }
        // State, owner and hand count change together, because BuryBottom tests that the banker
        // holds a card and later lowers the same count.
        item.nState = CARD_HELD;
        item.nOwner = nBanker;
        ++HandCounts[nBanker][face];
        ++given;
    }
    return given;
}

int CTrumpGameRule::BuryBottom(const void* request)
{
    if (!request || !ValidChair(nBanker)) {
        return 0;
    }
    int cards[BOTTOM_LIST_LEN];
    std::memcpy(cards, static_cast<const char*>(request) + BURY_REQ_CARDS, sizeof(cards));
    // The request has room for BOTTOM_LIST_LEN cards, so a larger nBottomCards is cut to that.
    // Entries beyond count are ignored.
    int count = nBottomCards < BOTTOM_LIST_LEN ? nBottomCards : BOTTOM_LIST_LEN;
    // The buried cards are distinct cards the banker holds.
    for (int i = 0; i < count; ++i) {
        if (!IsHeldBy(nBanker, cards[i])) {
            return 0;
        }
        // Nothing leaves the hand until the whole list has passed, so the held test would accept
        // the same card twice. This comparison with the earlier entries catches that.
        for (int j = 0; j < i; ++j) {
            if (cards[j] == cards[i]) {
                return 0;
            }
        }
    }
    for (int i = 0; i < BOTTOM_LIST_LEN; ++i) {
        Bottom[i] = (i < count) ? cards[i] : NO_CARD;
    }
    for (int i = 0; i < count; ++i) {
        DecHandCountOfCard(nBanker, cards[i]);
        DealItem* item = FindDealItem(cards[i]);
        if (item) {
            item->nState = CARD_BURIED;
            item->nOwner = nBanker;
        }
    }
    return 1;
}

// A refused bury changes neither phase nor turn, so the banker can send another request.
int CTrumpGameRule::BuryAndStartPlay(const void* request)
{
    if (!BuryBottom(request)) {
        return 0;
    }
    EnterPlayPhase();
    GiveTurnToBanker3();
    return 1;
}

// The list must hold at least the smaller of nBottomCards and BOTTOM_LIST_LEN entries.
int CTrumpGameRule::GetBottomPoints(const int* list)
{
    if (!list) {
        return 0;
    }
    int count = nBottomCards < BOTTOM_LIST_LEN ? nBottomCards : BOTTOM_LIST_LEN;
    int points = 0;
    for (int i = 0; i < count; ++i) {
        points += GetCardPoints(list[i]);
    }
    return points;
}

int CTrumpGameRule::GetBottomMultiplier()
{
    return 1;
}
int CRuleTable::GetBottomMultiplier()
{
    return 2;
}

// ---- trump suit and levels of a game ----

int CTrumpGameRule::GetInitialTrumpSuit()
{
    return RandomInt(4);
}
int CTrumpGameRule::GetNewTrumpSuit()
{
    return RandomInt(4);
}
int CRuleTable::GetInitialTrumpSuit()
{
    return RandomInt(4);
}
int CRuleTable::GetNewTrumpSuit()
{
    return RandomInt(4);
}

// Game 1 starts from the lowest level. Later games keep nLevel, which EndGame has set to the level
// of the next banker.
int CTrumpGameRule::GetInitialLevel()
{
    return nGameNumber == 1 ? nLowestLevel : nLevel;
}

// Levels are filled in game 1 only, so what the chairs have reached carries over into later games.
int CTrumpGameRule::InitLevels()
{
    if (nGameNumber == 1) {
        for (int c = 0; c < MAX_CHAIRS; ++c) {
            Levels[c] = nLowestLevel;
        }
    }
    return 1;
}

// Without a result or a usable next banker the current level is kept, so EndGame can assign the
// return value unconditionally.
int CTrumpGameRule::GetNextBankerLevel(GameResultInfo* result)
{
    if (!result || result->nNextBanker < 0 || result->nNextBanker >= MAX_CHAIRS) {
        return nLevel;
    }
    return Levels[result->nNextBanker];
}
