// Card pictures and where the card areas lie on the table.
#pragma once

// Face picture index 0..53 of a card: per suit "3" ... "A", "2", then 52 the
// small and 53 the big joker; -1 for a code outside 0..161.
int GetCardImageIndex(int card);
