#include "card_layout.h"

#include "cards.h"

int GetCardImageIndex(int card)
{
    if (!IsValidCardCode(card)) {
        return -1;
    }
    if (card >= FIRST_JOKER_CODE) {
        return 52 + card % 2;
    }
    return (card / CARDS_PER_SUIT_BLOCK) * 13 + (card % 13 + 12) % 13;
}
