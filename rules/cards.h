// Card vocabulary of the rules engine: card codes, suits, ranks, faces, count
// tables, play types, trump classes and the bit values shared by the table
// levels. All values are 32-bit ints.
#pragma once

#include "yat_types.h"

// Card codes: 0..161 over three decks, -1 no card.
enum : int {
    NO_CARD = -1,
    CARD_CODE_MAX = 161,
    CARDS_PER_SUIT_BLOCK = 39,   // three copies of 13 ranks
    FIRST_JOKER_CODE = 156,
};

// Suits; as a trump suit SUIT_JOKER means no trump suit (a joker call).
enum : int {
    SUIT_DIAMONDS = 0,
    SUIT_CLUBS = 1,
    SUIT_HEARTS = 2,
    SUIT_SPADES = 3,
    SUIT_JOKER = 4,
};

// Ranks: 1 = "2" ... 13 = "A"; jokers 1 small, 2 big.
enum : int {
    RANK_2 = 1,
    RANK_3 = 2,
    RANK_5 = 4,
    RANK_10 = 9,
    RANK_K = 12,
    RANK_A = 13,
    RANK_SMALL_JOKER = 1,
    RANK_BIG_JOKER = 2,
};

// Card faces: suit * 14 + rank; 57 small joker, 58 big joker.
enum : int {
    FACE_STRIDE = 14,
    FACE_SMALL_JOKER = 57,
    FACE_BIG_JOKER = 58,
    FACE_TABLE_SIZE = 64,       // length of a CardCounts table
};

// List lengths.
enum : int {
    HAND_LIST_LEN = 45,         // 39 dealt + 6 bottom
    PLAY_LIST_LEN = 64,         // a play, a trick entry, a request's card field
    BOTTOM_LIST_LEN = 32,
    MAX_CHAIRS = 8,
};

typedef int CardCode;
typedef int CardFace;
typedef int CardCounts[FACE_TABLE_SIZE];

// Play types (exactly one bit per play).
enum : int {
    PLAY_INVALID = 0,
    PLAY_SINGLE = 1,
    PLAY_PAIR = 2,
    PLAY_TRIPLE = 4,
    PLAY_TRACTOR_PAIRS = 16,
    PLAY_TRACTOR_TRIPLES = 32,
    PLAY_THROW = 256,
};

// Special trumps.
enum : int {
    TRUMP_NONE = -1,
    TRUMP_LEVEL_CARD = 0,
    TRUMP_SPECIAL_THREE = 1,
    TRUMP_JOKER = 2,
    TRUMP_DIAMOND_FIVE = 3,
    TRUMP_HEART_FIVE = 4,
};

// Results of card comparisons.
enum : int {
    CMP_HIGHER = 1,
    CMP_EQUAL = 0,
    CMP_LOWER = -1,
    CMP_NOT_COMPARABLE = -2,
};

// dwRuleFlags bits.
enum : DWORD {
    RULE_JOKER_CALL = 0x1,
    RULE_HIGHER_SUIT_OVERRIDES = 0x2,
    RULE_COUNTER_OWN_CALL = 0x4,
    RULE_ADD_TO_OWN_CALL = 0x8,
    RULE_FIRST_CALL_FINAL = 0x10,
    RULE_FOLLOW_PATTERN = 0x20,
    RULE_THROW_ALLOWED = 0x40,
    RULE_THROW_SINGLES_CHECK = 0x80,
    RULE_THROW_SINGLES_FORCE = 0x100,
    RULE_THROW_FORCE_MOST = 0x200,
    RULE_THROW_FORCE_LOWEST = 0x400,
    RULE_WRAP_AT_EDGE_LEVELS = 0x800,
    RULE_TOP_TRUMP_NOT_ADJACENT = 0x1000,
    RULE_ACE_TWO_WRAP = 0x2000,
    RULE_STOP_AT_WRAP = 0x4000,
    RULE_LEVEL_GAP_BREAKS = 0x8000,
    RULE_THROW_SKIP_THROWER = 0x10000,
    RULE_BID_RISING = 0x100000,
    RULE_BID_FALLING = 0x200000,
    RULE_NO_SILVER_START = 0x400000,
    RULE_FEE_FREE = 0x1000000,
    RULE_MARK_WIN_CAP = 0x2000000,
    RULE_CAP_BY_OWN_SILVER = 0x4000000,
};

// dwTableFlags phase bits.
enum : DWORD {
    TABLE_RUNNING = 0x1,
    TABLE_BIDDING = 0x2,
    TABLE_CALLING = 0x4,
    TABLE_BURYING = 0x8,
    TABLE_PLAYING = 0x100,
    TABLE_IN_TRICK = 0x200,
    TABLE_HOLD = 0x1000,
};

// ChairStatus bits.
enum : int {
    CHAIR_SUMMARY_OK = 0x1,
    CHAIR_READY = 0x2,
    CHAIR_CALL_ANSWERED = 0x4,
};

// ChairAttributes bits read by the engine.
enum : int {
    ATTR_BIT2 = 0x2,
    ATTR_SILVER = 0x4,
    ATTR_BIT200 = 0x200,
    ATTR_BIT400 = 0x400,
    ATTR_BIT4000 = 0x4000,
    ATTR_BIT80000 = 0x80000,
    ATTR_FEE_FREE = 0x100000,
};

// Refusal codes of StartGame.
enum : int {
    START_OK = 1,
    START_LOW_SILVER = -10001,
    START_EMPTY_CHAIR = -10010,
    START_LOW_SCORE = -10100,
    START_HIGH_SCORE = -10200,
    START_PLAYER_GAMES = -10300,
    START_TABLE_GAMES = -10400,
};

// Deal item states.
enum : int {
    CARD_IN_DECK = 0,
    CARD_HELD = 1,
    CARD_BURIED = 2,
    CARD_PLAYED = -1,
    CARD_TAKEN = -2,
    CARD_STATE_UNKNOWN = -999999,
};

// Vocabulary of the three-deck game (free functions; the table levels offer
// the same through their own operations).
inline bool IsValidCardCode(int code) { return code >= 0 && code <= CARD_CODE_MAX; }
inline bool IsValidFaceIndex(int face) { return face >= 0 && face < FACE_TABLE_SIZE; }

// code / 39, or -1 outside 0..161.
int GetCardSuit(int code);
// code % 13 + 1 for plain cards, (code - 156) % 2 + 1 for jokers, 0 otherwise.
int GetCardRank(int code);
// suit * 14 + rank, or -1 outside 0..161.
int GetCardFaceOf(int code);
// The copies of the card (its own code included) in ascending order; returns
// their number (3), 0 for an invalid code.
int GetCardCopies(int code, int out[3]);
// The lowest copy of a face, -1 when the face is not a card.
int GetFaceLowestCode(int face);
