/*
 * Turns a table size into fixed rectangles for the hands, played cards, bottom and deck, and
 * supplies card sizes, picture numbers and flight paths. The functions keep no state and can be
 * called in any order. Areas are in table coordinates, while the board stores card offsets
 * relative to them and adds the two. A change to an area's size therefore has to match the offsets
 * laid out by the board.
 */
#include "card_layout.h"

#include "cards.h"

int GetCardImageIndex(int card)
{
    if (!IsValidCardCode(card)) {
        return -1;
    }
    // Jokers must be handled before the suit formula, which covers only suited cards.
    if (card >= FIRST_JOKER_CODE) {
        return 52 + card % 2;
    }
    // Rotates the rank so that remainder 1 comes first and remainder 0 last: code 0 gives picture
    // 12.
    return (card / CARDS_PER_SUIT_BLOCK) * 13 + (card % 13 + 12) % 13;
}

BoardRect GetHandArea(int position, const TableGeometry& g)
{
    const int M = TABLE_MARGIN;
    const int w = g.Width, h = g.Height;
    switch (position) {
    case 0:
        return {M, h / 2 - 105, M + 68, h / 2 + 33};
    case 1:
        return {w / 2 - 69, M, w / 2 + 69, M + 68};
    case 2:
        return {w - M - 68, h / 2 - 105, w - M, h / 2 + 33};
    case 3: {
        // The area is 731 wide, so 365 centres it; a small table moves it 30 pixels to the right.
        const int left = g.Small ? w / 2 - 335 : w / 2 - 365;
        return {left, h - M - 110, left + 731, h - M};
    }
    default:
        return {0, 0, 0, 0};
    }
}

BoardRect GetPlayedArea(int position, const TableGeometry& g)
{
    const int M = TABLE_MARGIN;
    const int w = g.Width, h = g.Height;
    switch (position) {
    case 0:
        return {M + 78, h / 2 - 84, M + 765, h / 2 + 12};
    case 1:
        return {w / 2 - 343, M + 78, w / 2 + 344, M + 174};
    case 2:
        // Shares its height band with position 0, so the two areas overlap unless the table is
        // wider than 1530 plus both margins.
        return {w - M - 765, h / 2 - 84, w - M - 78, h / 2 + 12};
    case 3:
        return {w / 2 - 343, h - M - 218, w / 2 + 344, h - M - 122};
    default:
        return {0, 0, 0, 0};
    }
}

BoardRect GetBottomArea(const TableGeometry& g)
{
    return {g.Width / 2 - 70, g.Height / 2 - 84, g.Width / 2 + 71, g.Height / 2 + 12};
}

BoardRect GetDeckArea(const TableGeometry& g)
{
    return {g.Width / 2 - 54, g.Height / 2 - 110, g.Width / 2 + 54, g.Height / 2 + 38};
}

void GetHandCardSize(int position, int& w, int& h)
{
    if (position == 0 || position == 2) {
        w = SMALL_CARD_H;
        h = SMALL_CARD_W;
    } else if (position == 1) {
        w = SMALL_CARD_W;
        h = SMALL_CARD_H;
    } else {
        w = LARGE_CARD_W;
        h = LARGE_CARD_H;
    }
}

std::vector<BoardRect> ComputeFlightPath(int x0, int y0, int x1, int y1, int n)
{
    std::vector<BoardRect> path;
    // Also keeps the division by n - 1 away from zero.
    if (n < 2) {
        return path;
    }
    const double dx = static_cast<double>(x1 - x0) / (n - 1);
    const double dy = static_cast<double>(y1 - y0) / (n - 1);
    for (int i = 0; i < n; ++i) {
        int x = static_cast<int>(x0 + i * dx);
        int y = static_cast<int>(y0 + i * dy);
        // Truncation could leave the last step a pixel short, so it is set to the exact target.
        // From 0 to 100 with n = 5, X goes 0, 25, 50, 75, 100.
        if (i == n - 1) {
            x = x1;
            y = y1;
        }
        path.push_back({x, y, x + LARGE_CARD_W, y + LARGE_CARD_H});
    }
    return path;
}

int FlightSteps(int position)
{
    static const int kSteps[4] = {30, 15, 10, 20};
    // An invalid position gives 0, for which ComputeFlightPath returns an empty path.
    return (position >= 0 && position < 4) ? kSteps[position] : 0;
}
