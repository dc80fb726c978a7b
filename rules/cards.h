// Card vocabulary of the rules engine: card codes, suits, ranks, faces, count
// tables, play types, trump classes and the bit values shared by the table
// levels. All values are 32-bit ints.
#pragma once

#include "yat_types.h"

// Card codes: 0..161 over three decks, -1 no card.
constexpr int NO_CARD = -1;
constexpr int CARD_CODE_MAX = 161;
constexpr int CARDS_PER_SUIT_BLOCK = 39;  // three copies of 13 ranks
constexpr int FIRST_JOKER_CODE = 156;

// Suits; as a trump suit SUIT_JOKER means no trump suit (a joker call).
constexpr int SUIT_DIAMONDS = 0;
constexpr int SUIT_CLUBS = 1;
constexpr int SUIT_HEARTS = 2;
constexpr int SUIT_SPADES = 3;
constexpr int SUIT_JOKER = 4;

// Ranks: 1 = "2" ... 13 = "A"; jokers 1 small, 2 big.
constexpr int RANK_2 = 1;
constexpr int RANK_3 = 2;
constexpr int RANK_5 = 4;
constexpr int RANK_10 = 9;
constexpr int RANK_K = 12;
constexpr int RANK_A = 13;
constexpr int RANK_SMALL_JOKER = 1;
constexpr int RANK_BIG_JOKER = 2;

// Card faces: suit * 14 + rank; 57 small joker, 58 big joker.
constexpr int FACE_STRIDE = 14;
constexpr int FACE_SMALL_JOKER = 57;
constexpr int FACE_BIG_JOKER = 58;
constexpr int FACE_TABLE_SIZE = 64;  // length of a CardCounts table

// List lengths.
constexpr int HAND_LIST_LEN = 45;  // 39 dealt + 6 bottom
constexpr int PLAY_LIST_LEN = 64;  // a play, a trick entry, a request's card field
constexpr int BOTTOM_LIST_LEN = 32;
constexpr int MAX_CHAIRS = 8;

typedef int CardCode;
typedef int CardFace;
typedef int CardCounts[FACE_TABLE_SIZE];

// Play types (exactly one bit per play).
constexpr int PLAY_INVALID = 0;
constexpr int PLAY_SINGLE = 1;
constexpr int PLAY_PAIR = 2;
constexpr int PLAY_TRIPLE = 4;
constexpr int PLAY_TRACTOR_PAIRS = 16;
constexpr int PLAY_TRACTOR_TRIPLES = 32;
constexpr int PLAY_THROW = 256;

// Special trumps.
constexpr int TRUMP_NONE = -1;
constexpr int TRUMP_LEVEL_CARD = 0;
constexpr int TRUMP_SPECIAL_THREE = 1;
constexpr int TRUMP_JOKER = 2;
constexpr int TRUMP_DIAMOND_FIVE = 3;
constexpr int TRUMP_HEART_FIVE = 4;

// Results of card comparisons.
constexpr int CMP_HIGHER = 1;
constexpr int CMP_EQUAL = 0;
constexpr int CMP_LOWER = -1;
constexpr int CMP_NOT_COMPARABLE = -2;

// dwRuleFlags bits.
constexpr DWORD RULE_JOKER_CALL = 0x1;
constexpr DWORD RULE_HIGHER_SUIT_OVERRIDES = 0x2;
constexpr DWORD RULE_COUNTER_OWN_CALL = 0x4;
constexpr DWORD RULE_ADD_TO_OWN_CALL = 0x8;
constexpr DWORD RULE_FIRST_CALL_FINAL = 0x10;
constexpr DWORD RULE_FOLLOW_PATTERN = 0x20;
constexpr DWORD RULE_THROW_ALLOWED = 0x40;
constexpr DWORD RULE_THROW_SINGLES_CHECK = 0x80;
constexpr DWORD RULE_THROW_SINGLES_FORCE = 0x100;
constexpr DWORD RULE_THROW_FORCE_MOST = 0x200;
constexpr DWORD RULE_THROW_FORCE_LOWEST = 0x400;
constexpr DWORD RULE_WRAP_AT_EDGE_LEVELS = 0x800;
constexpr DWORD RULE_TOP_TRUMP_NOT_ADJACENT = 0x1000;
constexpr DWORD RULE_ACE_TWO_WRAP = 0x2000;
constexpr DWORD RULE_STOP_AT_WRAP = 0x4000;
constexpr DWORD RULE_LEVEL_GAP_BREAKS = 0x8000;
constexpr DWORD RULE_THROW_SKIP_THROWER = 0x10000;
constexpr DWORD RULE_BID_RISING = 0x100000;
constexpr DWORD RULE_BID_FALLING = 0x200000;
constexpr DWORD RULE_NO_SILVER_START = 0x400000;
constexpr DWORD RULE_FEE_FREE = 0x1000000;
constexpr DWORD RULE_MARK_WIN_CAP = 0x2000000;
constexpr DWORD RULE_CAP_BY_OWN_SILVER = 0x4000000;

// dwTableFlags phase bits.
constexpr DWORD TABLE_RUNNING = 0x1;
constexpr DWORD TABLE_BIDDING = 0x2;
constexpr DWORD TABLE_CALLING = 0x4;
constexpr DWORD TABLE_BURYING = 0x8;
constexpr DWORD TABLE_PLAYING = 0x100;
constexpr DWORD TABLE_IN_TRICK = 0x200;
constexpr DWORD TABLE_HOLD = 0x1000;

// ChairStatus bits.
constexpr int CHAIR_SUMMARY_OK = 0x1;
constexpr int CHAIR_READY = 0x2;
constexpr int CHAIR_CALL_ANSWERED = 0x4;

// ChairAttributes bits read by the engine.
constexpr int ATTR_BIT2 = 0x2;
constexpr int ATTR_SILVER = 0x4;
constexpr int ATTR_BIT200 = 0x200;
constexpr int ATTR_BIT400 = 0x400;
constexpr int ATTR_BIT4000 = 0x4000;
constexpr int ATTR_BIT80000 = 0x80000;
constexpr int ATTR_FEE_FREE = 0x100000;

// Refusal codes of StartGame.
constexpr int START_OK = 1;
constexpr int START_LOW_SILVER = -10001;
constexpr int START_EMPTY_CHAIR = -10010;
constexpr int START_LOW_SCORE = -10100;
constexpr int START_HIGH_SCORE = -10200;
constexpr int START_PLAYER_GAMES = -10300;
constexpr int START_TABLE_GAMES = -10400;

// Deal item states.
constexpr int CARD_IN_DECK = 0;
constexpr int CARD_HELD = 1;
constexpr int CARD_BURIED = 2;
constexpr int CARD_PLAYED = -1;
constexpr int CARD_TAKEN = -2;
constexpr int CARD_STATE_UNKNOWN = -999999;

// Vocabulary of the three-deck game (free functions; the table levels offer
// the same through their own operations).
inline bool IsValidCardCode(int code)
{
    return code >= 0 && code <= CARD_CODE_MAX;
}
inline bool IsValidFaceIndex(int face)
{
    return face >= 0 && face < FACE_TABLE_SIZE;
}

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
