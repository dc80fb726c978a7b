// Card pictures and where the card areas lie on the table; the point-card
// flight's path and step counts.
#pragma once

#include <vector>

#include "board_base.h"

// Face picture index 0..53 of a card: per suit "3" ... "A", "2", then 52 the
// small and 53 the big joker; -1 for a code outside 0..161.
int GetCardImageIndex(int card);

// Card picture sizes.
constexpr int LARGE_CARD_W = 71, LARGE_CARD_H = 96;
constexpr int SMALL_CARD_W = 50, SMALL_CARD_H = 68;  // upright; sideways 68 x 50
constexpr int TABLE_MARGIN = 27;

// The areas of a view position's hand and played cards, the bottom and the
// deck, for a client of w x h (an empty rectangle outside 0..3).
BoardRect GetHandArea(int position, const TableGeometry& g);
BoardRect GetPlayedArea(int position, const TableGeometry& g);
BoardRect GetBottomArea(const TableGeometry& g);
BoardRect GetDeckArea(const TableGeometry& g);
// The picture size of a hand's cards: sideways backs for 0 and 2, upright
// backs for 1, large cards for my hand (3).
void GetHandCardSize(int position, int& w, int& h);

// The path of a flying card from (x0, y0) to (x1, y1) in n rectangles of
// 71 x 96; none for n below 2; the last one lies exactly on the target.
std::vector<BoardRect> ComputeFlightPath(int x0, int y0, int x1, int y1, int n);
// Steps of a flight from a view position: 30 from 0, 15 from 1, 10 from 2,
// 20 from 3 (0 outside).
int FlightSteps(int position);
