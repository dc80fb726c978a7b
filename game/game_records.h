// The game's request bodies, the notification records it reads and the
// readers of the replies, all without a socket. Every field is a 32-bit
// little-endian int at a fixed offset; bytes no field names are 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cards.h"

// A play (or shown cards) of one chair: 84 bytes and Count codes.
struct CardsPlayedInfo {
    int32_t Reserved0;
    int32_t Chair;
    int32_t NextChair;
    int32_t TrickComplete;
    int32_t Reserved16;
    int32_t CardsLeft;
    int32_t Reserved24[8];
    int32_t PlayType;
    int32_t PlaysInTrick;
    int32_t Reserved64[4];
    int32_t Count;
    int32_t Cards[HAND_LIST_LEN];
};
constexpr int CARDS_PLAYED_HEADER = 84;
static_assert(offsetof(CardsPlayedInfo, TrickComplete) == 12 && offsetof(CardsPlayedInfo, CardsLeft) == 20 &&
                  offsetof(CardsPlayedInfo, PlayType) == 56 && offsetof(CardsPlayedInfo, PlaysInTrick) == 60 &&
                  offsetof(CardsPlayedInfo, Count) == 80 && offsetof(CardsPlayedInfo, Cards) == CARDS_PLAYED_HEADER,
              "CardsPlayedInfo layout");
