/*
 * Turns chairs into view seats and back by modulo-4 steps from the own chair, and packs suit and
 * rank into one card code.
 */
#include "seat_map.h"

#include "cards.h"

int ChairToSeat(int chair, int ownChair)
{
    if (!IsValidChair(chair) || !IsValidChair(ownChair)) {
        return -1;
    }
    // m -> 3, m + 1 -> 0, m + 2 -> 1, m + 3 -> 2
    return (chair - ownChair + 3) % 4;
}

int SeatToChair(int seat, int ownChair)
{
    if (!IsValidSeat(seat) || !IsValidChair(ownChair)) {
        return -1;
    }
    // Undoes ChairToSeat: with own chair 2, seat 3 gives 6 % 4 = 2.
    return (ownChair + seat + 1) % 4;
}

bool GetSideSeats(int seat, int& first, int& second)
{
    first = -1;
    second = -1;
    if (!IsValidSeat(seat)) {
        return false;
    }
    first = (seat % 2 == 0) ? 1 : 0;
    second = first + 2;
    return true;
}

int PreviousChair(int chair)
{
    if (!IsValidChair(chair)) {
        return -1;
    }
    // Adding 3 steps back one without going negative: chair 0 gives 3.
    return (chair + 3) % 4;
}

int MakeCardCode(int suit, int rank)
{
    if (suit < 0 || suit > SUIT_JOKER || rank < 0 || rank > RANK_A) {
        return NO_CARD;
    }
    return suit * CARDS_PER_SUIT_BLOCK + rank - 1;
}

void ClearCardList(int* list)
{
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        list[i] = NO_CARD;
    }
}
