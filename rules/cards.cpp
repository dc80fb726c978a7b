// Card vocabulary of the three-deck game.
#include "cards.h"

// Pure arithmetic between card codes and faces: a code splits into its suit block and rank, the
// two combine into a face, and GetCardCopies goes from code to face to lowest code and steps up
// from there.
int GetCardSuit(int code)
{
    if (!IsValidCardCode(code)) {
        return -1;
    }
    return code / CARDS_PER_SUIT_BLOCK;
}

int GetCardRank(int code)
{
    if (!IsValidCardCode(code)) {
        return 0;
    }
    if (code >= FIRST_JOKER_CODE) {
        return (code - FIRST_JOKER_CODE) % 2 + 1;
    }
    // A suit block of 39 is a multiple of 13, so the suit drops out by itself: code 40 gives 1 + 1
    // = 2.
    return code % 13 + 1;
}

int GetCardFaceOf(int code)
{
    if (!IsValidCardCode(code)) {
        return -1;
    }
    return GetCardSuit(code) * FACE_STRIDE + GetCardRank(code);
}

int GetFaceLowestCode(int face)
{
    if (face == FACE_SMALL_JOKER) {
        return FIRST_JOKER_CODE;
    }
    if (face == FACE_BIG_JOKER) {
        return FIRST_JOKER_CODE + 1;
    }
    if (face < 0 || face >= SUIT_JOKER * FACE_STRIDE) {
        return -1;
    }
    int suit = face / FACE_STRIDE;
    int rank = face % FACE_STRIDE;
    // Face numbers step by 14 for 13 ranks, so multiples of 14 are gaps: face 14 leaves rank 0.
    if (rank < 1 || rank > 13) {
        return -1;
    }
    return suit * CARDS_PER_SUIT_BLOCK + rank - 1;
}

int GetCardCopies(int code, int out[3])
{
    int lowest = GetFaceLowestCode(GetCardFaceOf(code));
    if (lowest < 0) {
        return 0;
    }
    // Joker copies alternate small and big (156, 158, 160), while plain copies lie 13 apart: code
    // 53 yields 40, 53, 66.
    int step = lowest >= FIRST_JOKER_CODE ? 2 : 13;
    for (int k = 0; k < 3; ++k) {
        out[k] = lowest + step * k;
    }
    return 3;
}
