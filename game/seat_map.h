// The table scene's free functions: chairs and view positions (seats), card
// codes from suit and rank, empty card lists.
//
// A seat is where a chair is drawn: 0 left, 1 top, 2 right, 3 bottom. The own
// chair (for a looker-on the watched chair) is always at seat 3.
#pragma once

constexpr int SEAT_COUNT = 4;
constexpr int CHAIR_COUNT = 4;
constexpr int OWN_SEAT = 3;

inline bool IsValidChair(int chair)
{
    return chair >= 0 && chair < CHAIR_COUNT;
}
inline bool IsValidSeat(int seat)
{
    return seat >= 0 && seat < SEAT_COUNT;
}

// The seat of a chair, -1 for a chair (or an own chair) outside 0..3.
int ChairToSeat(int chair, int ownChair);
// The chair shown at a seat, -1 for a seat (or an own chair) outside 0..3.
int SeatToChair(int seat, int ownChair);
// The two seats beside a seat: 0 and 2 give (1, 3), 1 and 3 give (0, 2);
// FALSE (both -1) for a seat outside 0..3.
bool GetSideSeats(int seat, int& first, int& second);
// The chair that plays before this one, -1 outside 0..3.
int PreviousChair(int chair);
// suit * 39 + rank - 1: the lowest copy of a card; -1 for a suit outside
// 0..4 or a rank outside 0..13 (a joker suit may give a code past 161).
int MakeCardCode(int suit, int rank);
// Fills a 45-entry card list with -1.
void ClearCardList(int* list);
