// The card level: deck, deal, the deal list with every card's owner and
// state, hands as count tables, score bidding and the test deal file.
#include "card_game_rule.h"

#include "ini_file.h"
#include "yat_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Copies the bytes with memcpy because the record arrives as an untyped pointer and the offset may
// not be aligned for an int. The record must reach at least offset + 4 bytes.
int ReadInt(const void* record, int offset)
{
    int v;
    memcpy(&v, static_cast<const BYTE*>(record) + offset, sizeof v);
    return v;
}

const char kTestSection[] = "Card";

}  // namespace

// The clamped counts bound later loops over fixed arrays: nBottomCards limits Deal's writes to
// Bottom, while nFaceSlots and nParam14 limit walks over count tables. An oversized argument is
// cut down silently, not refused.
CCardGameRule::CCardGameRule(int nTableId_, int nDepositBase_, int nDepositFactor_, int nChairCount_,
                             DWORD dwRuleFlags_, int nOption6_, int nMaxChairCounter_, int nCardCount_, int nDeckCount_,
                             int nMaxHandCards_, int nBottomCards_, int nFaceSlots_, int nFaceStride_, int nParam14_,
                             const int* pTractorLengths, int nMoveSeconds_, int nStartValue84_, int nStartValue88_,
                             int nBidEndValue_, int nBidMin_, int nBidDefault_)
    : CGameRule(nTableId_, nDepositBase_, nDepositFactor_, nChairCount_, dwRuleFlags_, nOption6_, nMaxChairCounter_),
      nCardCount(Clamp(nCardCount_, 0, CARD_CODE_MAX + 1)), nDeckCount(nDeckCount_), nMaxHandCards(nMaxHandCards_),
      nBottomCards(Clamp(nBottomCards_, 0, BOTTOM_LIST_LEN)), nFaceSlots(Clamp(nFaceSlots_, 0, FACE_TABLE_SIZE)),
      nFaceStride(nFaceStride_), nParam14(Clamp(nParam14_, 0, FACE_TABLE_SIZE)), nMoveSeconds(nMoveSeconds_),
      nStartValue84(nStartValue84_), nStartValue88(nStartValue88_), nBidEndValue(nBidEndValue_), nBidMin(nBidMin_),
      nBidDefault(nBidDefault_)
{
    memset(TractorLengths, 0, sizeof TractorLengths);
    // A null list leaves every length 0. A list that is given must be at least as long as
    // TractorLengths, since the whole array is copied.
    if (pTractorLengths) {
        memcpy(TractorLengths, pTractorLengths, sizeof TractorLengths);
    }
    m_testDeckFolder[0] = '\0';
    // Runs after the initialisers because the reset copies nBidDefault into nCurrentBid.
    ResetCardGameRule(1);
}

CCardGameRule::~CCardGameRule()
{
    ResetCardGameRule(1);
}

// The base level is reset first, then this one. The constructor and destructor call only this
// level's part.
void CCardGameRule::Reset(int full)
{
    CGameRule::Reset(full);
    ResetCardGameRule(full);
}

// Clears the deal list and the hand counts together, since the counts describe who holds the cards
// of that list. Only a full reset forgets the two starting chairs; a partial one keeps them from
// the hand before.
void CCardGameRule::ResetCardGameRule(int full)
{
    if (full) {
        nFirstDealChair = nFirstPlayChair = -1;
    }
    DealList.clear();
    memset(HandCounts, 0, sizeof HandCounts);
    memset(Bottom, 0, sizeof Bottom);
    memset(Bids, 0, sizeof Bids);
    nBidCount = 0;
    nCurrentBid = nBidDefault;
    nDealStartValue = 0;
    // -1 means no card is marked; 0 would be a real deal index and may be a real card.
    nMarkedDealIndex = nMarkedCard = -1;
    nTrickPoints = 0;
    memset(PointCardsWon, 0, sizeof PointCardsWon);
    memset(PointCardsWonCount, 0, sizeof PointCardsWonCount);
    nLastPlayTick = 0;
    nPlaysInTrick = 0;
}

// ---- setup and deal ----

int CCardGameRule::SetupGame()
{
    // The order matters. Deal needs the shuffled list, the start value and a valid first chair, or
    // it deals nothing. The marked index must be set before GetDealCardAt reads it, and the banker
    // before GetBankerChair returns it.
    Shuffle();
    nBanker = GetFirstBanker();
    nDealStartValue = GetDealStartValue();
    nFirstDealChair = GetRandomChair();
    Deal();
    nMarkedDealIndex = GetMiddleDealIndex();
    nMarkedCard = GetDealCardAt();
    nFirstPlayChair = GetBankerChair();
    return nFirstPlayChair;
}

// Picks both starting chairs before handing over to the base level, whose result is returned.
int CCardGameRule::EndGame(GameResultInfo* result, int context)
{
    nFirstDealChair = GetRandomChairAtEnd();
    nFirstPlayChair = GetBankerChairAtEnd();
    return CGameRule::EndGame(result, context);
}

int CCardGameRule::UpdateRoundCount(GameResultInfo* result)
{
    // A null result leaves the count as it is, so the call then just reads it. With a count of 5
    // and a level change of 2, the new count is 7.
    if (result) {
        nRoundCount += result->nLevelChange;
    }
    return nRoundCount;
}

// Puts the banker alone on team 0 and every other chair on team 1, then returns the number of
// teams. While nBanker is not a chair, everyone lands on team 1, so the banker must be known
// first.
int CCardGameRule::AssignBankerTeams()
{
    for (int c = 0; c < nChairCount; ++c) {
        Teams[c] = c == nBanker ? 0 : 1;
    }
    return 2;
}

int CCardGameRule::GetDealStartValue()
{
    return 0;
}
int CCardGameRule::GetMiddleDealIndex()
{
    // 162 cards give index 81. The index comes from nCardCount, not from the list's size; if the
    // list is shorter, GetDealCard answers -1.
    return nCardCount / 2;
}
int CCardGameRule::GetDealCardAt()
{
    return GetDealCard(nMarkedDealIndex);
}
int CCardGameRule::GetRandomChair()
{
    return RandomInt(nChairCount);
}
int CCardGameRule::GetBankerChair()
{
    return nBanker;
}
int CCardGameRule::GetRandomChairAtEnd()
{
    return RandomInt(nChairCount);
}
int CCardGameRule::GetBankerChairAtEnd()
{
    return nBanker;
}

int CCardGameRule::NextChairWithCards(int chair)
{
    if (!ValidChair(chair)) {
        return -1;
    }
    int c = chair;
    // Takes nChairCount - 1 steps, so with four chairs it looks at the three others and never
    // comes back to the chair it started from. -1 therefore means that nobody else has cards, even
    // if the given chair still does.
    for (int i = 1; i < nChairCount; ++i) {
        c = GetNextChair(c);
        if (GetHandCount(c) > 0) {
            return c;
        }
    }
    return -1;
}

int CCardGameRule::Shuffle()
{
    // Chair 0's player, if seated, varies the permutation: seeds 3 and 4 give a salt of 3 + 40 =
    // 43. An empty chair leaves the salt at 0.
    int salt = 0;
    if (CRulePlayer* first = ChairPlayerOf(0)) {
        salt = first->nSeed1 + 10 * first->nSeed2;
    }
    std::vector<int> order;
    order.reserve(static_cast<size_t>(nCardCount));
    RandomPermutation(m_random, order, nCardCount, salt);
    // A new deck: nobody holds a card of an earlier one.
    DealList.clear();
    memset(HandCounts, 0, sizeof HandCounts);
    BuildDeckFrom(order);
    return 1;
}

// Appends to the deal list, so the caller must clear it first. Invalid codes are skipped, which
// can leave the list shorter than the order. Each card starts in the deck with no owner.
int CCardGameRule::BuildDeckFrom(const std::vector<int>& order)
{
    for (int card : order) {
        if (!IsValidCardCode(card)) {
            continue;
        }
        DealList.push_back(DealItem{card, GetSuit(card), GetRank(card), CARD_IN_DECK, -1, -1, 0});
    }
    return static_cast<int>(DealList.size());
}

int CCardGameRule::GetCardsPerChair()
{
    // Integer division: 162 cards with 6 for the bottom and 4 chairs give 156 / 4 = 39 each. Any
    // remainder stays undealt.
    return (nCardCount - nBottomCards) / nChairCount;
}

// Deals one card at a time round the table, setting state, owner and hand count together so that
// the list and the counts agree. It adds to HandCounts, so these must be zero beforehand, as
// Shuffle leaves them. It returns the bottom size, or 0 if there is no deck or no valid first
// chair.
int CCardGameRule::Deal()
{
    int size = static_cast<int>(DealList.size());
    if (size == 0 || !ValidChair(nFirstDealChair)) {
        return 0;
    }
    // Brings any start value into the list, negative ones too: with 162 cards, -5 becomes (-5 +
    // 162) % 162 = 157. A plain remainder would stay at -5.
    int position = ((nDealStartValue % size) + size) % size;
    int rounds = GetCardsPerChair();
    for (int r = 0; r < rounds; ++r) {
        int chair = nFirstDealChair;
        for (int i = 0; i < nChairCount; ++i) {
            DealItem& item = DealList[static_cast<size_t>(position % size)];
            item.nState = CARD_HELD;
            item.nOwner = chair;
            int face = GetCardFace(item.nCard);
            if (ValidFace(face)) {
                HandCounts[chair][face] += 1;
            }
            ++position;
            chair = GetNextChair(chair);
        }
    }
    // The bottom is the run of cards right after the last one dealt, wrapping at the end of the
    // list. These cards keep their deck state and have no owner, so no hand includes them.
    for (int i = 0; i < nBottomCards; ++i) {
        Bottom[i] = DealList[static_cast<size_t>((position + i) % size)].nCard;
    }
    return nBottomCards;
}

// Counts the list by face and demands exactly nDeckCount copies of each. A card without a valid
// face fails the check at once.
BOOL CCardGameRule::VerifyDeck()
{
    int counts[FACE_TABLE_SIZE] = {0};
    for (const DealItem& item : DealList) {
        int face = GetCardFace(item.nCard);
        if (!ValidFace(face)) {
            return FALSE;
        }
        counts[face] += 1;
    }
    for (int f = 0; f < nFaceSlots; ++f) {
        // Ranks start at 1 in GetRank, so the first slot of each stride belongs to no card and
        // would wrongly fail the count.
        if (f % FACE_STRIDE == 0) {
            continue;
        }
        if (counts[f] != nDeckCount) {
            return FALSE;
        }
    }
    return TRUE;
}

// ---- the test deal file ----

void CCardGameRule::SetTestDeckFolder(const char* folder)
{
    // Reads at most one character less than the buffer, leaving room for the terminator. A null or
    // empty folder stores an empty string, which makes TestIniPath fall back to the module's
    // folder.
    size_t len = folder ? strnlen(folder, sizeof m_testDeckFolder - 1) : 0;
    if (len) {
        memcpy(m_testDeckFolder, folder, len);
    }
    m_testDeckFolder[len] = '\0';
}

// Overwrites the order from numbers separated by bars and returns the places read, including those
// left unchanged. "12||7" sets place 0 to 12, keeps place 1, sets place 2 to 7 and returns 3. A
// trailing bar adds no place.
int ReadDeckTotal(const char* text, int* order, int count)
{
    const int MAX_NUMBERS = 514;
    if (!text || !order) {
        return 0;
    }
    int read = 0;
    const char* p = text;
    while (*p && read < MAX_NUMBERS && read < count) {
        char* end = nullptr;
        long long v = strtoll(p, &end, 10);
        // strtoll leaves end at p when it finds no digits, which tells an empty place from a real
        // 0.
        bool number = end != p;
        while (*end == ' ' || *end == '\t') {
            ++end;
        }
        // A number that is not a card code leaves that deck place as it was.
        if (number && v >= 0 && v <= CARD_CODE_MAX && (*end == '|' || *end == '\0')) {
            order[read] = static_cast<int>(v);
        }
        ++read;
        const char* bar = strchr(p, '|');
        if (!bar) {
            break;
        }
        p = bar + 1;
    }
    return read;
}

void CCardGameRule::TestIniPath(char* out, int size) const
{
    std::string path;
    if (m_testDeckFolder[0]) {
        path = m_testDeckFolder;
    } else {
        char folder[4096] = {0};
        GetModuleDir(folder);
        path = folder;
    }
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    path += "test.ini";
    // A path that is too long is cut to fit, always with a terminator, so size must be at least 1.
    size_t len = path.size() < static_cast<size_t>(size - 1) ? path.size() : static_cast<size_t>(size - 1);
    memcpy(out, path.data(), len);
    out[len] = '\0';
}

// Works in two directions, chosen by the file's "Made" entry. Non-zero loads the stored deck into
// the order; zero saves the current order and leaves it unchanged. Setting "Made" after a saved
// run therefore replays that deck.
int CCardGameRule::ApplyTestDeck(std::vector<int>& order)
{
    char path[4096];
    TestIniPath(path, sizeof path);
    if (IniGetInt(kTestSection, "Made", 0, path) != 0) {
        char text[4096 + 1];
        IniGetString(kTestSection, "Total", "", text, sizeof text, path);
        // Takes the smaller of the two sizes so that the reader cannot write past the end of the
        // vector.
        int limit = nCardCount < static_cast<int>(order.size()) ? nCardCount : static_cast<int>(order.size());
        return ReadDeckTotal(text, order.data(), limit);
    }
    std::string total;
    int written = 0;
    for (int i = 0; i < nCardCount && i < static_cast<int>(order.size()); ++i) {
        char number[16];
        snprintf(number, sizeof number, "%d|", order[static_cast<size_t>(i)]);
        total += number;
        ++written;
    }
    IniWriteString(kTestSection, "Total", total.c_str(), path);
    return written;
}

// Follows the same "Made" switch as ApplyTestDeck for one number: either the file's value replaces
// the given one, or the given one is saved and returned. When reading, the default passed for the
// key is 0, not the given value.
int CCardGameRule::TestDeckValue(const char* key, int value)
{
    if (!key) {
        return value;
    }
    char path[4096];
    TestIniPath(path, sizeof path);
    if (IniGetInt(kTestSection, "Made", 0, path) != 0) {
        return IniGetInt(kTestSection, key, 0, path);
    }
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    IniWriteString(kTestSection, key, text, path);
    return value;
}

// ---- cards and hands ----

DealItem* CCardGameRule::FindDealItem(int card)
{
    if (!IsValidCardCode(card)) {
        return nullptr;
    }
    // A linear search that stops at the first match. The pointer goes into the deal list's own
    // storage, so it must not be kept across a shuffle or reset.
    for (DealItem& item : DealList) {
        if (item.nCard == card) {
            return &item;
        }
    }
    return nullptr;
}

const DealItem* CCardGameRule::FindDealItem(int card) const
{
    // Reuses the search above; the cast changes nothing, as the search only reads and the result
    // is const again.
    return const_cast<CCardGameRule*>(this)->FindDealItem(card);
}

int CCardGameRule::FindDealIndex(int card)
{
    const DealItem* item = FindDealItem(card);
    // The list is contiguous, so the distance from its first element is the index.
    return item ? static_cast<int>(item - DealList.data()) : -1;
}

int CCardGameRule::GetDealCard(int index)
{
    if (index < 0 || index >= static_cast<int>(DealList.size())) {
        return -1;
    }
    return DealList[static_cast<size_t>(index)].nCard;
}

int CCardGameRule::FindCardOfFace(int face)
{
    if (!ValidFace(face)) {
        return -1;
    }
    for (const DealItem& item : DealList) {
        if (GetCardFace(item.nCard) == face) {
            return item.nCard;
        }
    }
    return -1;
}

int CCardGameRule::GetHandCount(int chair)
{
    if (!ValidChair(chair)) {
        return 0;
    }
    // Sums the count table, not the deal list, so it also reflects changes made through
    // DecHandCount and IncHandCount alone.
    return SumInts(HandCounts[chair], FACE_TABLE_SIZE);
}

BOOL CCardGameRule::IsHeldBy(int chair, int card)
{
    const DealItem* item = FindDealItem(card);
    return item && ValidChair(chair) && item->nOwner == chair && item->nState == CARD_HELD;
}

// Entries of -1 are gaps: {5, -1, 9} asks about cards 5 and 9 only. At least one valid card is
// required, so an all-gap list fails, and repeats are refused so that one card cannot stand for
// two. Any other invalid code fails in IsHeldBy.
BOOL CCardGameRule::HoldsAll(int chair, const int* list, int n)
{
    if (!list || n <= 0 || !ValidChair(chair)) {
        return FALSE;
    }
    if (CountValid(list, n) < 1 || !AllDistinct(list, n)) {
        return FALSE;
    }
    for (int i = 0; i < n; ++i) {
        if (list[i] == -1) {
            continue;
        }
        if (!IsHeldBy(chair, list[i])) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CCardGameRule::HoldsAllOf(int chair, const int* list)
{
    return HoldsAll(chair, list, PLAY_LIST_LEN);
}

// Gives the held cards in deal order, with the rest of the buffer set to -1. A hand larger than
// len is cut off, and the result is the number written.
int CCardGameRule::GetHandCards(int chair, int* out, int len)
{
    if (!out || len <= 0) {
        return 0;
    }
    FillMinusOne(out, len);
    if (!ValidChair(chair)) {
        return 0;
    }
    int count = 0;
    for (const DealItem& item : DealList) {
        if (count >= len) {
            break;
        }
        if (item.nOwner == chair && item.nState == CARD_HELD) {
            out[count++] = item.nCard;
        }
    }
    return count;
}

int CCardGameRule::GetFirstHeldCard(int chair)
{
    if (!ValidChair(chair)) {
        return -1;
    }
    for (const DealItem& item : DealList) {
        if (item.nOwner == chair && item.nState == CARD_HELD) {
            return item.nCard;
        }
    }
    return -1;
}

int CCardGameRule::GetCardOwner(int card)
{
    const DealItem* item = FindDealItem(card);
    return item ? item->nOwner : -1;
}

int CCardGameRule::GetCardState(int card)
{
    const DealItem* item = FindDealItem(card);
    return item ? item->nState : CARD_STATE_UNKNOWN;
}

// Sets one field on every item of the card; returns the last old value.
static int SetItemField(CDealList& list, int card, int DealItem::*field, int value)
{
    // 0 is returned both for an old value of 0 and for a card that is not found, so the result
    // alone does not prove that anything changed.
    int old = 0;
    if (!IsValidCardCode(card)) {
        return old;
    }
    for (DealItem& item : list) {
        if (item.nCard != card) {
            continue;
        }
        old = item.*field;
        item.*field = value;
    }
    return old;
}

// Changes the list only. HandCounts is not adjusted, so a caller that moves a card in or out of a
// hand this way must keep the counts in step itself.
int CCardGameRule::SetCardState(int card, int value)
{
    return SetItemField(DealList, card, &DealItem::nState, value);
}

int CCardGameRule::SetCardOwner(int card, int value)
{
    return SetItemField(DealList, card, &DealItem::nOwner, value);
}

// Changes the owner and both hands' counts in one step. Every check comes before the first write,
// so a FALSE result means nothing was altered; moving a card to its present owner is also FALSE.
BOOL CCardGameRule::MoveCard(int card, int newOwner)
{
    DealItem* item = FindDealItem(card);
    if (!item || !ValidChair(newOwner) || item->nState != CARD_HELD) {
        return FALSE;
    }
    int oldOwner = item->nOwner;
    int face = GetCardFace(card);
    if (oldOwner == newOwner || !ValidChair(oldOwner) || !ValidFace(face)) {
        return FALSE;
    }
    item->nOwner = newOwner;
    if (HandCounts[oldOwner][face] > 0) {
        HandCounts[oldOwner][face] -= 1;
    }
    HandCounts[newOwner][face] += 1;
    return TRUE;
}

// Marks the cards as played and lowers the chair's counts. Check the cards against the chair
// first, for example with HoldsAllOf, because ownership is not compared here. The owner field
// stays, so GetCardOwner still answers for a played card.
int CCardGameRule::RemovePlayedCards(int chair, const int* list)
{
    if (!list || !ValidChair(chair)) {
        return 0;
    }
    int removed = 0;
    // The list must have PLAY_LIST_LEN entries; gaps and unknown codes are skipped and not
    // counted.
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        DealItem* item = FindDealItem(list[i]);
        if (!item) {
            continue;
        }
        item->nState = CARD_PLAYED;
        int face = GetCardFace(list[i]);
        if (ValidFace(face) && HandCounts[chair][face] > 0) {
            HandCounts[chair][face] -= 1;
        }
        ++removed;
    }
    nLastPlayTick = Now();
    return removed;
}

// Takes an index into the deal list, not a card code. A bad index becomes card -1, then face -1,
// and ends as 0 with nothing changed. The count never drops below zero, and the card's state and
// owner are left alone.
int CCardGameRule::DecHandCount(int chair, int index)
{
    int face = GetCardFace(GetDealCard(index));
    if (!ValidChair(chair) || !ValidFace(face) || HandCounts[chair][face] == 0) {
        return 0;
    }
    HandCounts[chair][face] -= 1;
    return 1;
}

int CCardGameRule::IncHandCount(int chair, int index)
{
    int face = GetCardFace(GetDealCard(index));
    if (!ValidChair(chair) || !ValidFace(face)) {
        return 0;
    }
    HandCounts[chair][face] += 1;
    return 1;
}

int CCardGameRule::DecHandCountOfCard(int chair, int card)
{
    return DecHandCount(chair, FindDealIndex(card));
}

int CCardGameRule::IncHandCountOfCard(int chair, int card)
{
    return IncHandCount(chair, FindDealIndex(card));
}

BOOL CCardGameRule::IsMarkedCard(int card)
{
    if (!IsValidCardCode(card) || !IsValidCardCode(nMarkedCard)) {
        return FALSE;
    }
    // Compares suit and rank instead of the code, so every copy of the marked card in a multi-deck
    // game matches.
    return GetSuit(card) == GetSuit(nMarkedCard) && GetRank(card) == GetRank(nMarkedCard);
}

// Adds to the table without clearing it, so several lists can be summed; zero it first for a fresh
// count. Gaps have no face and are ignored.
int CCardGameRule::CardsToCounts(const int* list, int n, int* counts)
{
    if (!list || !counts) {
        return 0;
    }
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        int face = GetCardFace(list[i]);
        if (!ValidFace(face)) {
            continue;
        }
        counts[face] += 1;
        ++counted;
    }
    return counted;
}

// A non-zero count only lets a face through; it does not limit how many are taken. With counts[5]
// = 1 and two cards of face 5 in the list, both are selected. The output runs by rising face,
// keeping list order within a face.
int CCardGameRule::SelectByCounts(const int* counts, const int* list, int n, int* out)
{
    if (!counts || !list || !out || n <= 0) {
        return 0;
    }
    FillMinusOne(out, n);
    int k = 0;
    for (int face = 0; face < FACE_TABLE_SIZE; ++face) {
        if (counts[face] == 0) {
            continue;
        }
        for (int i = 0; i < n && k < n; ++i) {
            if (GetCardFace(list[i]) == face) {
                out[k++] = list[i];
            }
        }
    }
    return k;
}

int CCardGameRule::TakeCardOfFace(CDealList& list, int chair, int face)
{
    for (DealItem& item : list) {
        if (item.nOwner == chair && item.nState == CARD_HELD && GetCardFace(item.nCard) == face) {
            // The mark makes the next call skip this card and find another copy. It changes the
            // list passed in, so callers that only want to choose cards must pass a copy.
            item.nState = CARD_TAKEN;
            return item.nCard;
        }
    }
    return -1;
}

int CCardGameRule::TakeCardsByCounts(const int* counts, int* out, int chair)
{
    if (!counts || !out) {
        return 0;
    }
    FillMinusOne(out, PLAY_LIST_LEN);
    if (!ValidChair(chair)) {
        return 0;
    }
    // Works on a copy because TakeCardOfFace marks what it picks; the real deal list and the hand
    // counts stay as they were.
    CDealList copy;
    CopyDealList(copy, DealList);
    int taken = 0;
    for (int face = 0; face < nFaceSlots; ++face) {
        for (int j = 0; j < counts[face] && taken < PLAY_LIST_LEN; ++j) {
            int card = TakeCardOfFace(copy, chair, face);
            // The chair has no more of this face, so go on to the next one. Asking for two where
            // one is held yields that one, and a smaller return value than the requested total
            // shows the shortage.
            if (card == -1) {
                break;
            }
            out[taken++] = card;
        }
    }
    return taken;
}

// Turns a card into its slot in the count tables: suit 2 and rank 7 with a stride of 16 give 2 *
// 16 + 7 = 39. Copies of a card share a slot as long as suit and rank agree. -1 marks a code
// without a face.
int CCardGameRule::GetCardFace(int code)
{
    int suit = GetSuit(code);
    if (suit < 0 || !IsValidCardCode(code)) {
        return -1;
    }
    return suit * nFaceStride + GetRank(code);
}

// Counts different faces, not cards: counts of 2, 0 and 1 give 2 here, while GetCountsTotal gives
// 3.
int CCardGameRule::CountFaces(const int* counts)
{
    int n = 0;
    for (int f = 0; f < nFaceSlots; ++f) {
        n += counts[f] != 0;
    }
    return n;
}

// The Short forms do the same work but stop at nParam14 instead of nFaceSlots, leaving the slots
// from there on out of the answer.
int CCardGameRule::CountFacesShort(const int* counts)
{
    int n = 0;
    for (int f = 0; f < nParam14; ++f) {
        n += counts[f] != 0;
    }
    return n;
}

int CCardGameRule::GetCountsTotal(const int* counts)
{
    return SumInts(counts, nFaceSlots);
}

int CCardGameRule::GetCountsTotalShort(const int* counts)
{
    return SumInts(counts, nParam14);
}

// Returns the lowest face present, or -1 for an empty table, since 0 is itself a slot number.
int CCardGameRule::GetFirstFace(const int* counts)
{
    for (int f = 0; f < nFaceSlots; ++f) {
        if (counts[f] != 0) {
            return f;
        }
    }
    return -1;
}

int CCardGameRule::GetFirstFaceShort(const int* counts)
{
    for (int f = 0; f < nParam14; ++f) {
        if (counts[f] != 0) {
            return f;
        }
    }
    return -1;
}

// At this level all codes share suit 0 and the rank is code + 1, so code 4 gets face 5 and slot 0
// stays empty.
int CCardGameRule::GetSuit(int)
{
    return 0;
}
int CCardGameRule::GetRank(int code)
{
    return code + 1;
}
int CCardGameRule::GetCardCode(int, int)
{
    return -1;
}

BOOL CCardGameRule::MaskedEqual(DWORD a, DWORD b, DWORD mask)
{
    // Bits set in the mask are ignored: 0x15 and 0x05 with mask 0x10 both reduce to 0x05 and are
    // equal.
    return (a & ~mask) == (b & ~mask);
}

int CCardGameRule::Reserved156()
{
    return 1;
}
int CCardGameRule::Reserved160()
{
    return 1;
}
int CCardGameRule::Reserved162()
{
    return 0;
}
int CCardGameRule::Reserved164()
{
    return 0;
}
int CCardGameRule::Reserved169()
{
    return 1;
}

// ---- bidding ----

int CCardGameRule::PlaceBid(const void* bid, int* ended)
{
    // Returns 1 when the bid was recorded and 0 when it was refused; whether bidding is over is
    // reported separately through ended, which may be null.
    int done = 0;
    if (ended) {
        *ended = 0;
    }
    if (!bid) {
        return 0;
    }
    // The chair, pass flag and value are read from fixed offsets, so the record must be at least
    // 24 bytes long.
    int chair = ReadInt(bid, 12);
    int passed = ReadInt(bid, 16);
    int value = ReadInt(bid, 20);
    if (!ValidChair(chair) || nBidCount >= MAX_BIDS) {
        return 0;
    }
    Bids[nBidCount] = BidRecord{chair, passed, value, {0, 0, 0, 0}};
    nBidCount += 1;

    bool falling = (dwRuleFlags & RULE_BID_FALLING) != 0;
    // A bid at the limit wins at once without waiting for the others. Falling bids end at nBidMin
    // or below, the rest at nBidEndValue or above.
    if (!passed && (falling ? value <= nBidMin : value >= nBidEndValue)) {
        nCurrentBid = value;
        nBanker = chair;
        done = 1;
    } else if ((dwRuleFlags & RULE_BID_RISING) && nBidCount >= nChairCount) {
        // The round is over: the best bid of it wins, ties to the later bid.
        bool any = false;
        for (int i = 0; i < nChairCount; ++i) {
            const BidRecord& b = Bids[i];
            // nCurrentBid starts as the bid to match and is updated as bids are accepted. If it is
            // 60 and bids rise, then 70, pass, 80, 80 moves it to 70, then 80, and the last chair
            // becomes banker.
            if (b.nPassed || (falling ? b.nValue > nCurrentBid : b.nValue < nCurrentBid)) {
                continue;
            }
            nCurrentBid = b.nValue;
            nBanker = b.nChair;
            any = true;
        }
        // If everyone passed or no bid was good enough, the default bid stands and nBanker keeps
        // its earlier value.
        if (!any) {
            nCurrentBid = nBidDefault;
        }
        done = 1;
    }
    if (ended) {
        *ended = done;
    }
    // The turn moves on only while bidding continues; once it is over, EndBidding gives the turn
    // to the banker.
    if (!done) {
        SetCurrentChair(GetNextChair(GetCurrentChair()));
    }
    return 1;
}

// Call it once nBanker is settled, since both the turn and the teams are taken from it.
int CCardGameRule::EndBidding()
{
    ClearTableFlags(TABLE_BIDDING);
    SetCurrentChair(nBanker);
    AssignBankerTeams();
    return 1;
}

BOOL CCardGameRule::IsMoveTimedOut()
{
    // Allows two seconds beyond the move time: 20 seconds gives 22000 ms, and only more than that
    // counts as late. A negative setting is treated as 0, because converting it to unsigned would
    // give a huge limit.
    DWORD limit = static_cast<DWORD>(nMoveSeconds < 0 ? 0 : nMoveSeconds) * 1000u + 2000u;
    return Now() - dwTurnTick > limit;
}
