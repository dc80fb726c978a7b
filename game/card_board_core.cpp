/*
 * Keeps the cards of the four table positions as rows of places and works out what the player may
 * select, lead, follow, call or bury. Position 3 is the own hand, and PositionOfChair turns the
 * chairs of the game state into positions. A place holds a code and a Present flag separately, so
 * cards can be loaded first and revealed later, and sorting moves codes only. The notification
 * handlers near the end read the game state, change hands, played cards, deck and bottom, and
 * return a set of actions for the shell to carry out. The sort order depends on a trump card
 * shared by the whole program, which must be set before a hand is sorted.
 */
#include "card_board_core.h"

#include <algorithm>
#include <cstring>

#include "game_state_core.h"
#include "rule_table.h"
#include "seat_map.h"

namespace {

// One value for the whole program, not one per board: changing it alters the weights that later
// sorts use but does not reorder hands already sorted.
int g_sortTrumpCard = 117;  // the spade "2"

// The next two constants are suit numbers, compared with GetCardSuit, in spite of their names;
// only kFiveRank is a rank.
constexpr int kHeartFive = 2;
constexpr int kDiamondFive = 0;
constexpr int kFiveRank = 4;

// Suit slots below the trump suit, colours alternating; the trump suit last.
const int kSuitSlot[4][4] = {
    // slot of suit 0, 1, 2, 3
    {3, 0, 1, 2},  // diamonds trump: clubs, hearts, spades, diamonds
    {0, 3, 2, 1},  // clubs: diamonds, spades, hearts, clubs
    {1, 0, 3, 2},  // hearts: clubs, diamonds, spades, hearts
    {0, 1, 2, 3},  // spades: diamonds, clubs, hearts, spades
};

bool ValidPosition(int position)
{
    return position >= 0 && position < 4;
}

// Keeps a count within 0 to HAND_PLACES, so the centring formula (HAND_PLACES - n) / 2 gives a
// start inside the row.
int ClampCount(int n)
{
    return n < 0 ? 0 : (n > HAND_PLACES ? HAND_PLACES : n);
}

CardSprite EmptySprite()
{
    return CardSprite{NO_CARD, 0, 0, 0, 0, 0, 0, 0};
}

// Scans the whole list, since lists may have gaps. Padding entries match as well, so a caller must
// not ask for NO_CARD unless it wants that.
bool InList(const int* list, int code)
{
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        if (list[i] == code) {
            return true;
        }
    }
    return false;
}

// The level card weights of the suits other than t: 158, 159, 160 in
// ascending suit order.
int OtherLevelWeight(int s, int t)
{
    int rank = 0;
    for (int other = 0; other < s; ++other) {
        if (other != t) {
            ++rank;
        }
    }
    return 158 + rank;
}

}  // namespace

int GetSortTrumpCard()
{
    return g_sortTrumpCard;
}

void SetSortTrumpCard(int card)
{
    g_sortTrumpCard = card;
}

// A higher weight means a stronger card. The tests run from the strongest group down and the first
// match wins, so their order is part of the rule: a red five keeps 167 or 166 even when five is
// the level, and the 3 of trumps keeps 163 even when 3 is the level. An invalid code gives -1 and
// so ranks below the real cards.
int GetCardSortWeight(int card, int level)
{
    if (!IsValidCardCode(card)) {
        return -1;
    }
    const int r = GetCardRank(card);
    const int s = GetCardSuit(card);
    const int t = GetCardSuit(g_sortTrumpCard);
    if (s == kHeartFive && r == kFiveRank) {
        return 167;
    }
    if (s == kDiamondFive && r == kFiveRank) {
        return 166;
    }
    if (s == SUIT_JOKER) {
        return r == RANK_BIG_JOKER ? 165 : 164;
    }
    if (s == t && r == RANK_3) {
        return 163;
    }
    // Without a trump suit of 0 to 3 there is no slot row to read, so the suits stay in number
    // order and neither the level cards nor the remaining threes are raised. This test must stay
    // ahead of the kSuitSlot lookup.
    if (t < 0 || t > 3) {
        return r + 13 * s;
    }
    // Suits of equal parity share a colour (0 and 2 red, 1 and 3 black), so this is the 3 of the
    // other suit in the trump's colour; the trump's own 3 has already returned.
    if (r == RANK_3 && (s + t) % 2 == 0) {
        return 162;
    }
    // With clubs (1) as trump, the level card of clubs weighs 161 and those of diamonds, hearts
    // and spades 158, 159 and 160.
    if (r == level) {
        return s == t ? 161 : OtherLevelWeight(s, t);
    }
    // Gives each suit slot a band of 13. With hearts (2) as trump, a club has slot 0 and weighs r,
    // while a heart has slot 3 and weighs r + 39.
    return r + 13 * kSuitSlot[t][s];
}

// Negative when a is the heavier card, so sorting by it puts the heaviest first and empty codes
// last. Copies of one card compare equal.
int CompareCards(int a, int b, int level)
{
    const int wa = GetCardSortWeight(a, level);
    const int wb = GetCardSortWeight(b, level);
    return wa > wb ? -1 : (wa < wb ? 1 : 0);
}

// Counts entries other than NO_CARD wherever they stand, so gaps do no harm and hidden cards,
// listed as code 0, count too.
int CountCardList(const int* list)
{
    int count = 0;
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        if (list[i] != NO_CARD) {
            ++count;
        }
    }
    return count;
}

int FirstListCard(const int* list)
{
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        if (list[i] != NO_CARD) {
            return list[i];
        }
    }
    return NO_CARD;
}

// Starts with own chair 0, no looker-on and a 1024 x 768 table until the context is set. The
// blocks are emptied here so that counts and searches find no cards before the first deal.
CCardBoardCore::CCardBoardCore() : m_context{0, false, {1024, 768, false}}
{
    ClearBlock(m_hands);
    ClearBlock(m_played);
    ClearBlock(m_lastTrick);
    ClearBlock(m_pointCards);
    for (CardSprite& s : m_bottom) {
        s = EmptySprite();
    }
    for (CardSprite& s : m_deck) {
        s = EmptySprite();
    }
    ClearCardList(m_leadCards);
    ClearCardList(m_latestCards);
}

void CCardBoardCore::ClearBlock(CardSprite (*block)[HAND_PLACES])
{
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < HAND_PLACES; ++k) {
            block[p][k] = EmptySprite();
        }
    }
}

// The result depends on the own chair in the context, so that has to be right before any
// notification is handled. Callers treat a negative result as no position.
int CCardBoardCore::PositionOfChair(int chair) const
{
    return ChairToSeat(chair, m_context.OwnChair);
}

// Null for a position outside 0 to 3. The loops below test for it in their condition, so a bad
// position behaves like an empty hand.
CardSprite* CCardBoardCore::Hand(int position)
{
    return ValidPosition(position) ? m_hands[position] : nullptr;
}

const CardSprite* CCardBoardCore::Hand(int position) const
{
    return ValidPosition(position) ? m_hands[position] : nullptr;
}

// Codes of list (45 entries; -1 and codes outside the deck skipped) into
// consecutive places from start, none beyond the last place.
void CCardBoardCore::PutCards(CardSprite* places, int start, const int* list)
{
    int k = start;
    for (int i = 0; i < HAND_LIST_LEN && k < HAND_PLACES; ++i) {
        if (!IsValidCardCode(list[i])) {
            continue;
        }
        places[k].Code = list[i];
        places[k].Present = 1;
        ++k;
    }
}

// ---- hands ----

void CCardBoardCore::SetHandCards(int position, int n, const int* list)
{
    CardSprite* hand = Hand(position);
    if (hand == nullptr) {
        return;
    }
    // Goes first so that no place stays selected or raised from the cards that lay there before.
    SelectAll(position, 0);
    for (int k = 0; k < HAND_PLACES; ++k) {
        hand[k].Code = NO_CARD;
        hand[k].Present = 0;
    }
    PutCards(hand, (HAND_PLACES - ClampCount(n)) / 2, list);
}

int CCardBoardCore::CountHandCards(int position) const
{
    const CardSprite* hand = Hand(position);
    int count = 0;
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        count += hand[k].Present ? 1 : 0;
    }
    return count;
}

int CCardBoardCore::FirstCardSlot(int position) const
{
    const CardSprite* hand = Hand(position);
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        if (hand[k].Present) {
            return k;
        }
    }
    return -1;
}

int CCardBoardCore::LastCardSlot(int position) const
{
    const CardSprite* hand = Hand(position);
    for (int k = HAND_PLACES - 1; hand != nullptr && k >= 0; --k) {
        if (hand[k].Present) {
            return k;
        }
    }
    return -1;
}

int CCardBoardCore::FindCardSlot(int position, int code) const
{
    const CardSprite* hand = Hand(position);
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        if (hand[k].Present && hand[k].Code == code) {
            return k;
        }
    }
    return -1;
}

// Entry k of out is the card at place k, so the list keeps the gaps of the hand and does not begin
// at entry 0 for a centred hand. HandWithout and the selection lists are packed instead.
int CCardBoardCore::GetHandCards(int position, int* out) const
{
    ClearCardList(out);
    const CardSprite* hand = Hand(position);
    int count = 0;
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        if (hand[k].Present) {
            out[k] = hand[k].Code;
            ++count;
        }
    }
    return count;
}

// Changes codes but not Present, so the hand keeps its size and position on the table. The list
// should hold as many valid cards as the hand shows; a shorter one leaves present places without a
// code.
void CCardBoardCore::ReplaceHandCodes(int position, const int* list)
{
    // Also turns away an invalid position, which has no first card, so the hand pointer below is
    // not null.
    const int first = FirstCardSlot(position);
    if (first < 0) {
        return;
    }
    CardSprite* hand = Hand(position);
    for (int k = 0; k < HAND_PLACES; ++k) {
        hand[k].Code = NO_CARD;
    }
    int k = first;
    for (int i = 0; i < HAND_LIST_LEN && k < HAND_PLACES; ++i) {
        if (IsValidCardCode(list[i])) {
            hand[k++].Code = list[i];
        }
    }
}

// Leaves out cards by code: one entry in the list removes each present card with that same code.
// The rest are packed from entry 0 in hand order, and the hand itself is unchanged.
int CCardBoardCore::HandWithout(int position, int* out, const int* list) const
{
    ClearCardList(out);
    const CardSprite* hand = Hand(position);
    int count = 0;
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        if (hand[k].Present && !InList(list, hand[k].Code)) {
            out[count++] = hand[k].Code;
        }
    }
    return count;
}

// Describes a hand whose cards are unknown by entering code 0 once per card left. With 39 cards in
// hand and 2 played, out gets 37 zeros; if more were played than are held, out stays empty and the
// result is 0.
int CCardBoardCore::HiddenHandList(int position, int* out, const int* played) const
{
    ClearCardList(out);
    const int k = CountHandCards(position) - CountCardList(played);
    for (int i = 0; i < k; ++i) {
        out[i] = 0;
    }
    return k > 0 ? k : 0;
}

// Covers empty places too, so cards put there later are shown the same way up.
void CCardBoardCore::SetHandFaceDown(int position, int flag)
{
    CardSprite* hand = Hand(position);
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        hand[k].FaceUp = flag ? 0 : 1;
    }
}

// Judges the whole hand by its first present card, which is enough because SetHandFaceDown turns
// the whole row at once. An empty hand counts as not face up.
bool CCardBoardCore::IsHandFaceUp(int position) const
{
    const int first = FirstCardSlot(position);
    return first >= 0 && m_hands[position][first].FaceUp != 0;
}

void CCardBoardCore::SetHandPresent(int position, int value)
{
    CardSprite* hand = Hand(position);
    for (int k = 0; hand != nullptr && k < HAND_PLACES; ++k) {
        hand[k].Present = value;
    }
}

const CardSprite* CCardBoardCore::GetHandPlace(int position, int slot) const
{
    const CardSprite* hand = Hand(position);
    return (hand != nullptr && slot >= 0 && slot < HAND_PLACES) ? &hand[slot] : nullptr;
}

// ---- selection ----

void CCardBoardCore::SetSelected(int position, int slot, int flag)
{
    CardSprite* hand = Hand(position);
    if (hand == nullptr || slot < 0 || slot >= HAND_PLACES) {
        return;
    }
    hand[slot].Selected = flag ? 1 : 0;
    if (position == 3) {
        hand[slot].Y = flag ? 0 : 14;
    } else if (position == 1) {
        hand[slot].Y = 0;
    } else {
        hand[slot].X = 0;
    }
}

void CCardBoardCore::SelectAll(int position, int flag)
{
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        SetSelected(position, k, flag);
    }
}

void CCardBoardCore::SelectCards(int position, const int* list)
{
    if (!ValidPosition(position)) {
        return;
    }
    SelectAll(position, 0);
    for (int k = 0; k < HAND_PLACES; ++k) {
        const CardSprite& place = m_hands[position][k];
        // The validity test matters because the list is padded with NO_CARD: a present place
        // without a code would otherwise match the padding and be selected.
        if (place.Present && IsValidCardCode(place.Code) && InList(list, place.Code)) {
            SetSelected(position, k, 1);
        }
    }
}

void CCardBoardCore::SelectLastCard(int position)
{
    SelectAll(position, 0);
    // An empty hand gives -1 here, which SetSelected ignores.
    SetSelected(position, LastCardSlot(position), 1);
}

bool CCardBoardCore::IsSelected(int position, int slot) const
{
    const CardSprite* place = GetHandPlace(position, slot);
    return place != nullptr && place->Selected != 0;
}

// Counts a place only when it is both present and selected, whereas IsSelected reads the flag
// alone.
int CCardBoardCore::CountSelected(int position) const
{
    int count = 0;
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        const CardSprite& place = m_hands[position][k];
        count += (place.Present && place.Selected) ? 1 : 0;
    }
    return count;
}

int CCardBoardCore::GetSelectedCards(int position, int* out) const
{
    return CollectBySelection(position, out, true);
}

int CCardBoardCore::GetUnselectedCards(int position, int* out) const
{
    return CollectBySelection(position, out, false);
}

// Packs the matching cards from entry 0 in place order, so a list taken from a sorted hand runs
// from heaviest to lightest.
int CCardBoardCore::CollectBySelection(int position, int* out, bool selected) const
{
    ClearCardList(out);
    int count = 0;
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        const CardSprite& place = m_hands[position][k];
        if (place.Present && (place.Selected != 0) == selected) {
            out[count++] = place.Code;
        }
    }
    return count;
}

// ---- sorting ----

void CCardBoardCore::SortHandRange(int position, int level)
{
    const int first = FirstCardSlot(position);
    const int last = LastCardSlot(position);
    if (first >= 0) {
        SortSprites(m_hands[position], first, last, level);
    }
}

void CCardBoardCore::SortSprites(CardSprite* places, int first, int last, int level)
{
    if (first < 0 || last < first) {
        return;
    }
    int codes[DECK_PLACES];
    const int n = last - first + 1;
    // The code buffer holds DECK_PLACES entries; a longer range is left unsorted rather than
    // overrunning it.
    if (n > DECK_PLACES) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        codes[i] = places[first + i].Code;
    }
    std::sort(codes, codes + n, [level](int a, int b) { return CompareCards(a, b, level) < 0; });
    for (int i = 0; i < n; ++i) {
        places[first + i].Code = codes[i];
    }
}

// ---- played cards ----

void CCardBoardCore::SetPlayedCards(int position, int n, const int* list)
{
    if (!ValidPosition(position)) {
        return;
    }
    CardSprite* played = m_played[position];
    for (int k = 0; k < HAND_PLACES; ++k) {
        played[k].Code = NO_CARD;
        played[k].Present = 0;
    }
    const int start = (position == 1 || position == 3) ? (HAND_PLACES - ClampCount(n)) / 2 : 0;
    PutCards(played, start, list);
}

void CCardBoardCore::SetPlayedCopies(int position, int code, int n)
{
    int list[HAND_LIST_LEN];
    ClearCardList(list);
    n = ClampCount(n);
    for (int i = 0; i < n; ++i) {
        list[i] = code;
    }
    SetPlayedCards(position, n, list);
}

void CCardBoardCore::ClearPlayed()
{
    for (int p = 0; p < 4; ++p) {
        for (CardSprite& s : m_played[p]) {
            s.Code = NO_CARD;
            s.Present = 0;
        }
    }
}

// Returns a mask of the areas that really held cards: with position 3 kept and cards at 0 and 2,
// the result is 1 + 4 = 5. Areas that were already empty set no bit.
int CCardBoardCore::ClearOtherPlayed(int position)
{
    int cleared = 0;
    for (int p = 0; p < 4; ++p) {
        if (p == position || CountPlayed(p) == 0) {
            continue;
        }
        for (CardSprite& s : m_played[p]) {
            s.Code = NO_CARD;
            s.Present = 0;
        }
        cleared |= 1 << p;
    }
    return cleared;
}

int CCardBoardCore::CountPlayed(int position) const
{
    int count = 0;
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        count += m_played[position][k].Present ? 1 : 0;
    }
    return count;
}

// Compares card counts only, so it is also true while the four areas are empty, which is the state
// before a lead.
bool CCardBoardCore::IsTrickComplete() const
{
    const int n = CountPlayed(0);
    return CountPlayed(1) == n && CountPlayed(2) == n && CountPlayed(3) == n;
}

const CardSprite* CCardBoardCore::GetPlayedPlace(int position, int slot) const
{
    return (ValidPosition(position) && slot >= 0 && slot < HAND_PLACES) ? &m_played[position][slot] : nullptr;
}

// The first play of a trick is kept as the lead that followers are checked against; the latest
// play is overwritten every time. Both copies take the full array size, so cards must point to a
// complete, padded list.
void CCardBoardCore::RecordTrickPlay(int chair, int playsInTrick, const int* cards)
{
    m_playsInTrick = playsInTrick;
    if (playsInTrick == 1) {
        std::memcpy(m_leadCards, cards, sizeof(m_leadCards));
        m_leadChair = chair;
    }
    std::memcpy(m_latestCards, cards, sizeof(m_latestCards));
}

// Has to run while the trick still lies in the played areas, before they are cleared.
// CollectPointCards and the last trick's places read this copy.
void CCardBoardCore::SaveLastTrick()
{
    std::memcpy(m_lastTrick, m_played, sizeof(m_lastTrick));
}

const CardSprite* CCardBoardCore::GetLastTrickPlace(int position, int slot) const
{
    return (ValidPosition(position) && slot >= 0 && slot < HAND_PLACES) ? &m_lastTrick[position][slot] : nullptr;
}

// ---- checks ----

bool CCardBoardCore::IsLegalSelection(int position, int trickComplete, CRuleTable& rules,
                                      const CGameStateCore& state) const
{
    if (position != 3) {
        return false;
    }
    int selection[HAND_LIST_LEN];
    const int n = GetSelectedCards(3, selection);
    if (n == 0) {
        return false;
    }
    int hand[HAND_LIST_LEN];
    GetHandCards(3, hand);
    const int t = state.GetTrumpSuit();
    const int l = state.GetLevel();
    if (trickComplete) {
        const int type = rules.GetLeadType(selection, HAND_LIST_LEN, t, l);
        // A throw needs a second check against the whole hand; other recognised types may be led
        // as they are.
        if (type == PLAY_THROW) {
            return rules.IsThrowSafe(selection, hand, HAND_LIST_LEN, t, l) != FALSE;
        }
        return type != PLAY_INVALID;
    }
    const int leadCount = CountCardList(m_leadCards);
    if (leadCount != n) {
        return false;
    }
    // The suit is asked of the rule table with trump and level, not read from the card's code,
    // because a card's playing suit can depend on both.
    const int ledSuit = rules.GetPlaySuit(FirstListCard(m_leadCards), t, l);
    return rules.CheckFollow(hand, HAND_LIST_LEN, selection, n, ledSuit, leadCount, m_leadCards, t, l) != FALSE;
}

// Fills out with a suggested follow to the recorded lead and leaves the selection on the table
// alone. False means that no card was suggested.
bool CCardBoardCore::SelectFollowHint(int* out, CRuleTable& rules, const CGameStateCore& state) const
{
    ClearCardList(out);
    int hand[HAND_LIST_LEN];
    GetHandCards(3, hand);
    const int t = state.GetTrumpSuit();
    const int l = state.GetLevel();
    const int ledSuit = rules.GetListSuit(m_leadCards, HAND_LIST_LEN, t, l);
    rules.SelectFollowCards(hand, HAND_LIST_LEN, out, ledSuit, CountCardList(m_leadCards), m_leadCards, t, l);
    return CountCardList(out) > 0;
}

// A call needs a level card of one of the four suits; the suit range keeps jokers out whatever
// rank they carry.
bool CCardBoardCore::CanCallTrump(int card, int level)
{
    if (!IsValidCardCode(card)) {
        return false;
    }
    const int suit = GetCardSuit(card);
    return GetCardRank(card) == level && suit >= 0 && suit <= 3;
}

// Compares suit and rank instead of codes, so copies that carry different codes are counted
// together. Only present cards count, so during the deal the number covers what has been dealt so
// far.
int CCardBoardCore::CountCopies(int position, int card) const
{
    if (!IsValidCardCode(card)) {
        return 0;
    }
    int count = 0;
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        const CardSprite& place = m_hands[position][k];
        if (place.Present && IsValidCardCode(place.Code) && GetCardSuit(place.Code) == GetCardSuit(card) &&
            GetCardRank(place.Code) == GetCardRank(card)) {
            ++count;
        }
    }
    return count;
}

// The first call needs one card; after that a call must show more copies than the last. If one
// heart was shown by another chair, two spades outbid it. If the own chair showed that heart, only
// two hearts do, since a caller may strengthen the call but not change its suit.
bool CCardBoardCore::CanOutbid(int card, int copies, const CGameStateCore& state) const
{
    const int shown = state.GetCardsShown();
    if (!CanCallTrump(card, state.GetLevel()) || copies < shown) {
        return false;
    }
    if (shown == 0) {
        return copies > 0;
    }
    if (copies <= shown) {
        return false;
    }
    if (state.GetLastCaller() != m_context.OwnChair) {
        return true;
    }
    return GetCardSuit(card) == GetCardSuit(state.GetCallCard());
}

// Returns bit 1 << suit for each suit that may be called now: hearts (2) and spades (3) together
// give 4 + 8 = 12.
int CCardBoardCore::UpdateCallButtons(const CGameStateCore& state) const
{
    int enabled = 0;
    for (int suit = 3; suit >= 0; --suit) {
        const int card = MakeCardCode(suit, state.GetLevel());
        if (CanOutbid(card, CountCopies(3, card), state)) {
            enabled |= 1 << suit;
        }
    }
    return enabled;
}

int CCardBoardCore::EnableCallButtonFor(int card, const CGameStateCore& state) const
{
    if (m_context.LookerOn || !CanCallTrump(card, state.GetLevel())) {
        return -1;
    }
    return CanOutbid(card, CountCopies(3, card), state) ? GetCardSuit(card) : -1;
}

int CCardBoardCore::PlayCardsSound(const int* cards, CRuleTable& rules)
{
    const int heart = rules.CountFaceInList(cards, HAND_LIST_LEN, SUIT_HEARTS * FACE_STRIDE + RANK_5);
    const int diamond = rules.CountFaceInList(cards, HAND_LIST_LEN, SUIT_DIAMONDS * FACE_STRIDE + RANK_5);
    return (heart + diamond) > 0 ? 2015 : 2001;
}

// ---- the bottom ----

void CCardBoardCore::SetBottomCards(const int* six, int level)
{
    for (int i = 0; i < BOTTOM_PLACES; ++i) {
        m_bottom[i].Code = IsValidCardCode(six[i]) ? six[i] : NO_CARD;
    }
    SortSprites(m_bottom, 0, BOTTOM_PLACES - 1, level);
}

void CCardBoardCore::ShowBottom(int flag)
{
    for (CardSprite& s : m_bottom) {
        s.Present = flag;
    }
}

void CCardBoardCore::ClearBottom()
{
    for (CardSprite& s : m_bottom) {
        s.Code = NO_CARD;
        s.Present = 0;
    }
    SetBottomLayout(false);
}

// Copies the six selected codes to the bottom and to the request, but leaves them in the hand and
// selected: FinishBury removes them later by that selection. With any other number selected
// nothing changes.
bool CCardBoardCore::TakeSelectedAsBottom(int* six)
{
    if (CountSelected(3) != BOTTOM_PLACES) {
        return false;
    }
    int selected[HAND_LIST_LEN];
    GetSelectedCards(3, selected);
    for (int i = 0; i < BOTTOM_PLACES; ++i) {
        six[i] = selected[i];
        m_bottom[i].Code = selected[i];
    }
    return true;
}

bool CCardBoardCore::PrepareBury(const CGameStateCore& state, int* six)
{
    if (m_context.LookerOn || state.GetBanker() != m_context.OwnChair) {
        return false;
    }
    return TakeSelectedAsBottom(six);
}

void CCardBoardCore::FinishBury()
{
    ShowBottom(0);
    int kept[HAND_LIST_LEN];
    // The kept cards must be read before SetHandCards, which clears the selection that tells them
    // from the buried ones. From 45 cards 39 remain and are centred from place 3.
    const int n = GetUnselectedCards(3, kept);
    SetHandCards(3, n, kept);
}

// Takes cards from the end of the row, which are the lightest only if the hand has been sorted.
// With fewer than six cards it returns false and leaves nothing selected.
bool CCardBoardCore::AutoBury()
{
    SelectAll(3, 0);
    if (CountHandCards(3) < BOTTOM_PLACES) {
        return false;
    }
    int taken = 0;
    for (int k = HAND_PLACES - 1; k >= 0 && taken < BOTTOM_PLACES; --k) {
        if (m_hands[3][k].Present) {
            SetSelected(3, k, 1);
            ++taken;
        }
    }
    return true;
}

const CardSprite* CCardBoardCore::GetBottomPlace(int slot) const
{
    return (slot >= 0 && slot < BOTTOM_PLACES) ? &m_bottom[slot] : nullptr;
}

// ---- captured point cards ----

void CCardBoardCore::CollectPointCards(int winnerChair, CRuleTable& rules, int level)
{
    const int position = PositionOfChair(winnerChair);
    if (position < 0) {
        return;
    }
    int list[4 * HAND_PLACES];
    int count = 0;
    for (const CardSprite& s : m_pointCards[position]) {
        if (s.Present && count < POINT_CARDS_MAX) {
            list[count++] = s.Code;
        }
    }
    for (int p = 0; p < 4; ++p) {
        for (const CardSprite& s : m_lastTrick[p]) {
            if (s.Present && IsValidCardCode(s.Code) && rules.GetCardPoints(s.Code) != 0 && count < POINT_CARDS_MAX) {
                list[count++] = s.Code;
            }
        }
    }
    SetPointCards(position, list, count, level);
}

void CCardBoardCore::SetPointCards(int position, const int* list, int count, int level)
{
    if (!ValidPosition(position)) {
        return;
    }
    // This limit is the only bound on the places written below, so POINT_CARDS_MAX must not exceed
    // HAND_PLACES.
    count = count < 0 ? 0 : (count > POINT_CARDS_MAX ? POINT_CARDS_MAX : count);
    CardSprite* places = m_pointCards[position];
    for (int k = 0; k < HAND_PLACES; ++k) {
        places[k].Code = NO_CARD;
        places[k].Present = 0;
    }
    const int start = (position == 1 || position == 3) ? (HAND_PLACES - count) / 2 : 0;
    int k = start;
    for (int i = 0; i < count; ++i) {
        if (IsValidCardCode(list[i])) {
            places[k].Code = list[i];
            places[k].Present = 1;
            ++k;
        }
    }
    // Without a valid card k - 1 lies before start, and SortSprites returns at once.
    SortSprites(places, start, k - 1, level);
}

int CCardBoardCore::CountPointCards(int position) const
{
    int count = 0;
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        count += m_pointCards[position][k].Present ? 1 : 0;
    }
    return count;
}

const CardSprite* CCardBoardCore::GetPointPlace(int position, int slot) const
{
    return (ValidPosition(position) && slot >= 0 && slot < HAND_PLACES) ? &m_pointCards[position][slot] : nullptr;
}

// ---- notifications and the snapshot ----

void CCardBoardCore::OnGameStart(CGameStateCore& state)
{
    LayoutDeck();
    FillDeck();
    ClearBottom();
    LayoutPlayed();
    LayoutHands();
    const int32_t* dealt = state.GetSnapshot().Hand;
    int k = DEAL_FIRST_PLACE;
    for (int i = 0; i < HAND_LIST_LEN && k <= DEAL_LAST_PLACE; ++i) {
        if (IsValidCardCode(dealt[i])) {
            m_hands[3][k++].Code = dealt[i];
        }
    }
    StartDeal(state);
}

// Shows the call as copies of the call card in the caller's area. The sort trump must be set
// before the hand is sorted, or the order would still follow the previous call.
CallStateActions CCardBoardCore::OnCallState(const CGameStateCore& state)
{
    CallStateActions actions;
    actions.Position = PositionOfChair(state.GetLastCaller());
    actions.Sound = state.GetCardsShown() < 2 ? 2001 : 2004;
    SetPlayedCopies(actions.Position, state.GetCallCard(), state.GetCardsShown());
    SetSortTrumpCard(state.GetCallCard());
    SortHandRange(3, state.GetLevel());
    actions.CallButtons = UpdateCallButtons(state);
    return actions;
}

// Ends the calling: hands are completed, deck and played cards go, and the banker receives the
// bottom. Places of the other hands without a known code get code 0, so they count as cards.
TrumpDecidedActions CCardBoardCore::OnTrumpDecided(const CGameStateCore& state)
{
    TrumpDecidedActions actions;
    const int banker = PositionOfChair(state.GetBanker());
    actions.BankerPosition = banker;
    SetSortTrumpCard(state.GetCallCard());
    for (int p = 0; p < 3; ++p) {
        for (int k = DEAL_FIRST_PLACE; k <= DEAL_LAST_PLACE; ++k) {
            m_hands[p][k].Present = 1;
            m_hands[p][k].Code = m_hands[p][k].Code == NO_CARD ? 0 : m_hands[p][k].Code;
        }
    }
    ClearPlayed();
    ClearDeck();
    SetBottomCards(state.GetBottom(), state.GetLevel());
    SetBottomLayout(false);
    ShowBottom(0);
    // The banker holds the full row for now, the dealt cards plus six. The places must be present
    // before the sort below, which covers only the span of present cards.
    if (banker >= 0) {
        for (CardSprite& s : m_hands[banker]) {
            s.Present = 1;
            s.Code = s.Code == NO_CARD ? 0 : s.Code;
        }
    }
    if (banker == 3) {
        // The three places at each end of the row lie outside a centred hand of 39 (places 3 to
        // 41), so the bottom fits there without overwriting a dealt card. The sort afterwards
        // mixes the six in.
        static const int kBottomPlaces[BOTTOM_PLACES] = {0, 1, 2, 42, 43, 44};
        for (int i = 0; i < BOTTOM_PLACES; ++i) {
            m_hands[3][kBottomPlaces[i]].Code = state.GetBottom()[i];
        }
    }
    SelectAll(3, 0);
    SortHandRange(3, state.GetLevel());
    actions.ShowBuryButton = banker == 3 && !m_context.LookerOn;
    actions.ShowBottomWait = banker != 3;
    return actions;
}

// Handles the end of the bury: the banker's hand goes back to its size without the six cards, and
// the bottom is shown on the table.
BottomCardsActions CCardBoardCore::OnBottomCards(const CGameStateCore& state)
{
    BottomCardsActions actions = {};
    actions.ShowHostOn = !m_context.LookerOn;
    const int banker = PositionOfChair(state.GetBanker());
    actions.BankerPosition = banker;
    // Applies to a looker-on who sees the banker's open hand still with its full row. The selected
    // cards are taken out here, since a looker-on does not pass through PrepareBury.
    if (banker == 3 && m_context.LookerOn && IsHandFaceUp(3) && CountHandCards(3) == HAND_PLACES) {
        actions.PauseWatchedHand = true;
        int kept[HAND_LIST_LEN];
        const int n = GetUnselectedCards(3, kept);
        SetHandCards(3, n, kept);
    }
    // For a hidden hand this takes away any six cards. A hand already reduced to 39 and centred
    // has these places empty and loses nothing. The own hand must therefore have gone through
    // FinishBury first, or its outer cards would vanish instead of the buried ones.
    if (banker >= 0) {
        static const int kBottomPlaces[BOTTOM_PLACES] = {0, 1, 2, 42, 43, 44};
        for (int place : kBottomPlaces) {
            m_hands[banker][place].Present = 0;
            m_hands[banker][place].Code = NO_CARD;
        }
    }
    actions.ShowViewBottom = banker == 3 && !m_context.LookerOn;
    actions.ShowPlayButton = actions.ShowViewBottom;
    SetBottomLayout(false);
    ShowBottom(1);
    return actions;
}

// Rebuilds the table for a player who joins or returns mid-game: trump order, current trick,
// hands, then what the phase needs. Actions start out false, so an early return asks for just the
// fields set by then.
RestoreActions CCardBoardCore::RestoreFromSnapshot(const CGameStateCore& state)
{
    RestoreActions actions = {};
    const TableSnapshotInfo& s = state.GetSnapshot();
    const int level = state.GetLevel();
    SetSortTrumpCard(state.GetCallCard());
    const int current = PositionOfChair(state.GetCurrentChair());
    // the plays of the current trick
    ClearPlayed();
    // The count comes from the snapshot and indexes its play lists, so it is held to the four
    // plays a trick can have.
    const int plays = s.nPlaysInTrick < 0 ? 0 : (s.nPlaysInTrick > 4 ? 4 : s.nPlaysInTrick);
    m_playsInTrick = plays;
    for (int i = 0; i < plays; ++i) {
        const int* cards = s.PlayCards[i];
        SetPlayedCards(PositionOfChair(s.PlayChair[i]), CountCardList(cards), cards);
        if (i == 0) {
            std::memcpy(m_leadCards, cards, sizeof(m_leadCards));
            m_leadChair = s.PlayChair[i];
        }
        std::memcpy(m_latestCards, cards, sizeof(m_latestCards));
    }
    // the hands: hidden cards, my own face up
    for (int chair = 0; chair < 4; ++chair) {
        int hidden[HAND_LIST_LEN];
        ClearCardList(hidden);
        const int n = ClampCount(s.HandCount[chair]);
        // Code 0 repeated n times gives a hand of the right size without naming its cards.
        // Position 3 gets this too, and for a looker-on it stays so.
        for (int i = 0; i < n; ++i) {
            hidden[i] = 0;
        }
        const int position = PositionOfChair(chair);
        SetHandCards(position, n, hidden);
        SetHandFaceDown(position, 1);
    }
    // Replaces the hidden row of position 3 with the real cards. This must follow the loop above,
    // which would otherwise cover them again.
    if (!m_context.LookerOn) {
        SetHandCards(3, CountCardList(s.Hand), s.Hand);
        SortHandRange(3, level);
        SetHandFaceDown(3, 0);
    }
    if (state.IsIdle()) {
        LayoutDeck();
        FillDeck();
        ClearBottom();
        return actions;
    }
    if (state.IsCallingPhase()) {
        // A player who returns during the calling passes; a looker-on has no say and sends
        // nothing.
        actions.SendPass = !m_context.LookerOn;
        SortHandRange(3, level);
        return actions;
    }
    const bool bottomPhase = state.IsBottomPhase();
    if (bottomPhase) {
        ClearDeck();
    }
    SetBottomCards(state.GetBottom(), level);
    SetBottomLayout(false);
    // During the bury the bottom is loaded but kept hidden; once play has begun it is shown.
    ShowBottom(bottomPhase ? 0 : 1);
    actions.ShowReviewButtons = !m_context.LookerOn;
    if (bottomPhase) {
        actions.StartBankerClock = true;
        actions.ShowBuryButton = current == 3 && !m_context.LookerOn;
        return actions;
    }
    actions.ShowViewBottom = state.GetBanker() == m_context.OwnChair && !m_context.LookerOn;
    actions.ShowPlayButton = current == 3 && !m_context.LookerOn;
    actions.ShowHostOn = !m_context.LookerOn;
    return actions;
}
