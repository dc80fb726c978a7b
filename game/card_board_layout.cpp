// The card board's places, rectangles, hit test, flights and the deal.
#include "card_board_core.h"

#include "game_state_core.h"
#include "rule_table.h"
#include "seat_map.h"

namespace {

// LayoutDeck and RedrawDeckStep must agree on this split: deck places 0 to 80 form the first pile,
// 81 to 161 the second.
constexpr int kPileSize = 81;
constexpr int kPileX = 58;
constexpr int kDeckRedrawW = 52;

bool ValidPosition(int position)
{
    return position >= 0 && position < 4;
}

// Resets a block completely, wiping codes, presence and selection, so cards have to be put in
// afterwards. Position 2 runs from right to left: place 0 is at X 616 and place 44 at 0, while the
// others run from 0 to 616.
void LayoutBlock(CardSprite (*block)[HAND_PLACES])
{
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < HAND_PLACES; ++k) {
            CardSprite& s = block[p][k];
            s = CardSprite{NO_CARD, p == 2 ? 616 - 14 * k : 14 * k, 0, 0, 0, 1, 0, 0};
        }
    }
}

}  // namespace

void CCardBoardCore::LayoutHands()
{
    const bool small = m_context.Geometry.Small;
    for (int k = 0; k < HAND_PLACES; ++k) {
        m_hands[0][k] = CardSprite{NO_CARD, 0, 2 * k, 0, 0, 0, 0, 0};
        m_hands[1][k] = CardSprite{NO_CARD, 2 * (44 - k), 0, 0, 0, 0, 0, 0};
        m_hands[2][k] = CardSprite{NO_CARD, 0, 2 * (44 - k), 0, 0, 0, 0, 0};
        m_hands[3][k] = CardSprite{NO_CARD, small ? 13 * (k + 1) : 15 * k, 14, 0, 0, m_context.LookerOn ? 0 : 1, 1, 0};
    }
}

void CCardBoardCore::LayoutPlayed()
{
    LayoutBlock(m_played);
    LayoutBlock(m_lastTrick);
    LayoutBlock(m_pointCards);
}

// Changes only place, size and face; codes and presence stay, so it can switch a bottom that
// already holds cards.
void CCardBoardCore::SetBottomLayout(bool spread)
{
    for (int i = 0; i < BOTTOM_PLACES; ++i) {
        CardSprite& s = m_bottom[i];
        if (spread) {
            s.X = 14 * i;
            s.Y = 0;
            s.Large = 1;
            s.FaceUp = 1;
        } else {
            s.X = 30 + 6 * i;
            s.Y = 14;
            s.Large = 0;
            s.FaceUp = 0;
        }
    }
}

void CCardBoardCore::LayoutDeck()
{
    for (int k = 0; k < DECK_PLACES; ++k) {
        // Two neighbouring cards share a height, so a pile grows 2 pixels per pair: place 5 lies
        // at Y 4, place 80 at Y 80, and place 81 starts the second pile at Y 0.
        const int inPile = k % kPileSize;
        m_deck[k] = CardSprite{NO_CARD, k < kPileSize ? 0 : kPileX, 2 * (inPile / 2), 0, 0, 0, 0, 0};
    }
}

void CCardBoardCore::FillDeck()
{
    for (CardSprite& s : m_deck) {
        s.Present = 1;
    }
}

void CCardBoardCore::ClearDeck()
{
    for (CardSprite& s : m_deck) {
        s.Present = 0;
    }
}

const CardSprite* CCardBoardCore::GetDeckPlace(int place) const
{
    return (place >= 0 && place < DECK_PLACES) ? &m_deck[place] : nullptr;
}

BoardRect CCardBoardCore::GetCardRect(int position, int place) const
{
    const CardSprite* s = GetHandPlace(position, place);
    if (s == nullptr) {
        return {0, 0, 0, 0};
    }
    const BoardRect area = GetHandRect(position);
    int w = 0, h = 0;
    GetHandCardSize(position, w, h);
    return {area.left + s->X, area.top + s->Y, area.left + s->X + w, area.top + s->Y + h};
}

BoardRect CCardBoardCore::GetHandBounds(int position) const
{
    BoardRect bounds = {0, 0, 0, 0};
    // The position test sits in the loop condition, so an invalid position leaves the zero
    // rectangle.
    for (int k = 0; ValidPosition(position) && k < HAND_PLACES; ++k) {
        if (m_hands[position][k].Present) {
            bounds = UnionBoardRects(bounds, GetCardRect(position, k));
        }
    }
    return bounds;
}

BoardRect CCardBoardCore::GetPlayedBounds(int position) const
{
    BoardRect bounds = {0, 0, 0, 0};
    if (!ValidPosition(position)) {
        return bounds;
    }
    const BoardRect area = GetPlayedRect(position);
    for (const CardSprite& s : m_played[position]) {
        if (s.Present) {
            const BoardRect r = {area.left + s.X, area.top + s.Y, area.left + s.X + LARGE_CARD_W,
                                 area.top + s.Y + LARGE_CARD_H};
            bounds = UnionBoardRects(bounds, r);
        }
    }
    return bounds;
}

int CCardBoardCore::HitTestCard(int x, int y) const
{
    // Higher places overlap lower ones, so the search runs from the last place down and stops at
    // the first hit.
    for (int k = HAND_PLACES - 1; k >= 0; --k) {
        const CardSprite& s = m_hands[3][k];
        const BoardRect r = {s.X, s.Y, s.X + LARGE_CARD_W, s.Y + LARGE_CARD_H};
        if (s.Present && s.Clickable && r.Contains(x, y)) {
            return k;
        }
    }
    return -1;
}

int CCardBoardCore::PointCardsToFly(int winnerPosition, int bankerPosition, CRuleTable& rules, int* places) const
{
    // Partners sit two positions apart: with the banker at 1, a winner at 1 or 3 sends nothing. An
    // invalid banker position skips the partner test, and the cards fly for any valid winner.
    if (!ValidPosition(winnerPosition) || winnerPosition == bankerPosition ||
        (ValidPosition(bankerPosition) && winnerPosition == (bankerPosition + 2) % 4)) {
        return 0;
    }
    int count = 0;
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < HAND_PLACES; ++k) {
            const CardSprite& s = m_played[p][k];
            if (s.Present && IsValidCardCode(s.Code) && rules.GetCardPoints(s.Code) != 0) {
                // Position and slot are packed into one number: position 2, slot 3 gives 2 * 45 +
                // 3 = 93. The caller's array needs room for each played place that may score.
                places[count++] = p * HAND_PLACES + k;
            }
        }
    }
    return count;
}

// ---- the deal ----

BoardRect CCardBoardCore::GetDealtCardRect(int position, int place) const
{
    BoardRect r = GetCardRect(position, place);
    // An empty rectangle returns here, before the position is used as an index below.
    if (r.IsEmpty() || position == 3 || place < 2) {
        return r;
    }
    const CardSprite& before = m_hands[position][place - 1];
    const CardSprite& own = m_hands[position][place];
    const BoardRect area = GetHandRect(position);
    // At position 1, place 3 takes X 84 from place 2 instead of its own 82.
    const int x = area.left + (position == 1 ? before.X : own.X);
    const int y = area.top + (position == 1 ? own.Y : before.Y);
    return {x, y, x + r.Width(), y + r.Height()};
}

void CCardBoardCore::StartDeal(CGameStateCore& state)
{
    m_dealing = true;
    state.SetDealFinished(0);
    m_cardsDealt = 0;
    m_dealPlace = DEAL_FIRST_PLACE;
    const int first = PositionOfChair(state.GetFirstDealChair());
    // When the first chair maps to no position, the deal starts with my hand.
    m_dealFirstPosition = first >= 0 ? first : 3;
    m_dealPosition = m_dealFirstPosition;
}

BoardRect CCardBoardCore::RedrawDeckStep(int c, bool& pileEmptied) const
{
    // After c cards the next one to go is place c, and its rectangle is repainted. When c is 81 or
    // 162 a pile has just run out, so the place that went last, c - 1, is used instead of one in
    // the other pile or past the end.
    pileEmptied = c == kPileSize || c == DECK_PLACES;
    const int place = pileEmptied ? c - 1 : c;
    if (place < 0 || place >= DECK_PLACES) {
        return {0, 0, 0, 0};
    }
    const BoardRect deck = GetDeckRect();
    const CardSprite& s = m_deck[place];
    return {deck.left + s.X, deck.top, deck.left + s.X + kDeckRedrawW, deck.top + s.Y + SMALL_CARD_H};
}

// Deals one card by revealing a hand place, so the codes of my hand must already be in place. A
// call outside a deal returns the untouched step, with -1 for its places.
DealStepResult CCardBoardCore::DealStep(CGameStateCore& state)
{
    DealStepResult step = {-1, -1, -1, {0, 0, 0, 0}, false, -1, 0, false, false};
    if (!m_dealing || m_cardsDealt >= DECK_PLACES || m_dealPlace >= HAND_PLACES) {
        return step;
    }
    step.DeckPlace = m_cardsDealt;
    m_deck[m_cardsDealt].Present = 0;
    ++m_cardsDealt;
    step.DeckRedraw = RedrawDeckStep(m_cardsDealt, step.PileEmptied);
    step.Position = m_dealPosition;
    step.HandPlace = m_dealPlace;
    CardSprite& place = m_hands[m_dealPosition][m_dealPlace];
    place.Present = 1;
    // A card not known to me gets code 0, so a revealed place does not keep NO_CARD; a known code
    // is left alone.
    if (m_dealPosition != 3 && place.Code == NO_CARD) {
        place.Code = 0;
    }
    if (m_dealPosition == 3 && IsHandFaceUp(3)) {
        // The button check must come before the sort, because place refers to a slot and the sort
        // may put another card there. HandPlace likewise names the slot before sorting.
        step.CallSuit = EnableCallButtonFor(place.Code, state);
        SortHandRange(3, state.GetLevel());
        step.Sound = step.CallSuit >= 0 ? 2003 : 2000;
    }
    // The turn goes 3, 2, 1, 0 and the place advances once per full round. Thus 156 cards fill 39
    // places in each hand, 3 to 41.
    m_dealPosition = (m_dealPosition + 3) % 4;
    if (m_dealPosition == m_dealFirstPosition) {
        ++m_dealPlace;
    }
    if (m_cardsDealt >= DEAL_CARDS) {
        step.Finished = true;
        step.ArmCallTimer = FinishDeal(state);
    }
    return step;
}

bool CCardBoardCore::FinishDeal(CGameStateCore& state)
{
    m_dealing = false;
    m_cardsDealt = 0;
    m_dealPlace = DEAL_FIRST_PLACE;
    // Sorts here too, since DealStep skips sorting while my hand is face down.
    SortHandRange(3, state.GetLevel());
    state.SetDealFinished(1);
    return !m_context.LookerOn;
}
