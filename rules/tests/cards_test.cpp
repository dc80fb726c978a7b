// Card vocabulary: codes to suits, ranks, faces and copies; count tables.
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how card codes map to suit, rank, face and copies, and how hands are turned into tables
// of counts per face. A table of known codes is run through both the free functions and the
// CRuleTable methods, which have to agree; a sweep over the valid codes then covers what the
// samples leave out. The remaining tests check the count helpers, the values a default table
// starts with, and a table built without tractor lengths.
struct CodeCase {
    int code;
    int suit;
    int rank;
    int face;
    std::vector<int> copies;  // empty: not a card
};

// A plain suit has 39 codes, three runs of 13. Code 94 is 2 * 39 + 16, so suit 2; 16 % 13 = 3
// gives rank 4, the face is 2 * 14 + 4 = 32, and the copies lie 13 apart. Jokers alternate from
// 156 on, small ones even and big ones odd, so their copies lie 2 apart. Codes outside 0..161 give
// suit -1, rank 0, face -1 and no copies.
const CodeCase kCodeCases[] = {
    {0, 0, 1, 1, {0, 13, 26}},      // diamond "2"
    {2, 0, 3, 3, {2, 15, 28}},      // diamond "4", first copy
    {15, 0, 3, 3, {2, 15, 28}},     // second copy
    {28, 0, 3, 3, {2, 15, 28}},     // third copy
    {3, 0, 4, 4, {3, 16, 29}},      // diamond "5"
    {38, 0, 13, 13, {12, 25, 38}},  // diamond "A", third copy
    {39, 1, 1, 15, {39, 52, 65}},   // club "2"
    {81, 2, 4, 32, {81, 94, 107}},  // heart "5"
    {94, 2, 4, 32, {81, 94, 107}},
    {107, 2, 4, 32, {81, 94, 107}},
    {117, 3, 1, 43, {117, 130, 143}},   // spade "2"
    {155, 3, 13, 55, {129, 142, 155}},  // spade "A", third copy
    {156, 4, 1, 57, {156, 158, 160}},   // small joker
    {157, 4, 2, 58, {157, 159, 161}},   // big joker
    {158, 4, 1, 57, {156, 158, 160}},
    {160, 4, 1, 57, {156, 158, 160}},
    {161, 4, 2, 58, {157, 159, 161}},
    {-1, -1, 0, -1, {}},
    {162, -1, 0, -1, {}},
    {-7, -1, 0, -1, {}},
    {100000, -1, 0, -1, {}},
    {-2147483647 - 1, -1, 0, -1, {}},
};

TEST(CardVocabulary, CodeToSuitRankFaceAndCopies)
{
    CRuleTable table;
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.suit, GetCardSuit(c.code));
        EXPECT_EQ(c.rank, GetCardRank(c.code));
        EXPECT_EQ(c.face, GetCardFaceOf(c.code));
        EXPECT_EQ(c.suit, table.GetSuit(c.code));
        EXPECT_EQ(c.rank, table.GetRank(c.code));
        EXPECT_EQ(c.face, table.GetCardFace(c.code));
        int copies[3] = {-9, -9, -9};
        int n = GetCardCopies(c.code, copies);
        // This must stop the test on a mismatch, because the loop below uses n to index the
        // expected copies.
        ASSERT_EQ(static_cast<int>(c.copies.size()), n);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(c.copies[static_cast<size_t>(k)], copies[k]);
        }
    }
}

TEST(CardVocabulary, EveryFaceHasThreeCodesInItsSuitBlock)
{
    int seen[FACE_TABLE_SIZE] = {0};
    for (int code = 0; code <= CARD_CODE_MAX; ++code) {
        int face = GetCardFaceOf(code);
        // The two bounds are asserted before face is used as an index into seen.
        ASSERT_GE(face, 1);
        ASSERT_LE(face, 58);
        ASSERT_NE(0, face % FACE_STRIDE);
        ++seen[face];
        int copies[3];
        ASSERT_EQ(3, GetCardCopies(code, copies));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(face, GetCardFaceOf(copies[k]));
            EXPECT_EQ(GetCardSuit(code), GetCardSuit(copies[k]));
        }
    }
    for (int f = 0; f < FACE_TABLE_SIZE; ++f) {
        // Faces run 1..13, 15..27, 29..41 and 43..55, then 57 and 58 for the jokers. Multiples of
        // 14 are gaps between the suits. That makes 54 faces with three codes each, 162 cards.
        bool isFace = (f < 56 && f % 14 != 0) || f == 57 || f == 58;
        EXPECT_EQ(isFace ? 3 : 0, seen[f]) << "face " << f;
    }
}

// Heart rank 4 gives 2 * 39 + 4 - 1 = 81. Jokers have only ranks 1 and 2, plain suits 1 to 13;
// other pairs give -1.
TEST(CardVocabulary, CardCodeFromSuitAndRankIsTheLowestCopy)
{
    CRuleTable table;
    struct {
        int suit, rank, code;
    } cases[] = {
        {0, 1, 0},  {0, 13, 12}, {2, 4, 81},  {3, 13, 129}, {4, 1, 156}, {4, 2, 157},
        {4, 3, -1}, {0, 0, -1},  {0, 14, -1}, {5, 1, -1},   {-1, 1, -1},
    };
    for (const auto& c : cases) {
        // Labels a failing case with one number, such as 204 for suit 2, rank 4.
        SCOPED_TRACE(c.suit * 100 + c.rank);
        EXPECT_EQ(c.code, table.GetCardCode(c.suit, c.rank));
    }
}

TEST(CardVocabulary, CountsSkipEmptyAndInvalidPlaces)
{
    CRuleTable table;
    int list[8] = {-1, 2, -1, 15, 157, 200, -5, 81};
    int counts[FACE_TABLE_SIZE] = {0};
    // Only 2, 15, 157 and 81 are cards; -1, 200 and -5 are passed over. Codes 2 and 15 share face
    // 3, hence four cards but three faces.
    EXPECT_EQ(4, table.CardsToCounts(list, 8, counts));
    EXPECT_EQ(2, counts[3]);
    EXPECT_EQ(1, counts[58]);
    EXPECT_EQ(1, counts[32]);
    EXPECT_EQ(4, table.GetCountsTotal(counts));
    EXPECT_EQ(3, table.CountFaces(counts));
    EXPECT_EQ(3, table.GetFirstFace(counts));
    EXPECT_EQ(2, table.GetCountsTotalShort(counts));  // faces below 17 only
    EXPECT_EQ(1, table.CountFacesShort(counts));
    EXPECT_EQ(2, table.GetCount(counts, 3));
    // An index outside the table reads as zero rather than touching memory beyond the array.
    EXPECT_EQ(0, table.GetCount(counts, 64));
    EXPECT_EQ(0, table.GetCount(counts, -1));
    int empty[FACE_TABLE_SIZE] = {0};
    EXPECT_EQ(-1, table.GetFirstFace(empty));
    EXPECT_EQ(-1, table.GetFirstFaceShort(empty));
}

TEST(CardVocabulary, SelectByCountsTakesEveryCardOfANamedFace)
{
    CRuleTable table;
    int list[6] = {15, 81, 2, -1, 94, 40};
    int counts[FACE_TABLE_SIZE] = {0};
    // A nonzero count only names the face and does not limit how many cards are taken: 1 here
    // still selects both 15 and 2.
    counts[3] = 1;   // diamond "4": the list holds two copies
    counts[32] = 1;  // heart "5": two copies
    int out[6];
    EXPECT_EQ(4, table.SelectByCounts(counts, list, 6, out));
    // out was not initialised, so the two -1 entries must be written by the call itself.
    int expected[6] = {15, 2, 81, 94, -1, -1};  // ascending face order, list order within a face
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i], out[i]) << i;
    }
}

TEST(CardVocabulary, MaskedEqualIgnoresTheMaskBits)
{
    CRuleTable table;
    // 0x105 and 0x005 differ only in bit 0x100, which the mask removes. With a full mask, as in
    // the last case, nothing is left to compare.
    EXPECT_TRUE(table.MaskedEqual(0x105, 0x005, 0x100));
    EXPECT_FALSE(table.MaskedEqual(0x105, 0x004, 0x100));
    EXPECT_TRUE(table.MaskedEqual(0xFFFFFFFFu, 0, 0xFFFFFFFFu));
}

TEST(CardVocabulary, ConfigurationOfThisGame)
{
    CRuleTable table;
    EXPECT_EQ(-1, table.nTableId);
    EXPECT_EQ(-1, table.nDepositBase);
    EXPECT_EQ(4, table.nChairCount);
    EXPECT_EQ(0x45C0u, table.dwRuleFlags);
    EXPECT_EQ(162, table.nCardCount);
    EXPECT_EQ(3, table.nDeckCount);
    EXPECT_EQ(45, table.nMaxHandCards);
    EXPECT_EQ(6, table.nBottomCards);
    EXPECT_EQ(59, table.nFaceSlots);
    EXPECT_EQ(14, table.nFaceStride);
    EXPECT_EQ(17, table.nParam14);
    EXPECT_EQ(2, table.TractorLengths[2]);
    EXPECT_EQ(2, table.TractorLengths[3]);
    EXPECT_EQ(0, table.TractorLengths[1]);
    EXPECT_EQ(30, table.nMoveSeconds);
    EXPECT_EQ(100, table.nCurrentBid);
    EXPECT_EQ(5, table.nCallTrumpSeconds);
    EXPECT_EQ(60, table.nPointsPerLevel);
    EXPECT_EQ(120, table.nDefenderWinPoints);
    EXPECT_EQ(1, table.nLowestLevel);
    EXPECT_EQ(13, table.nHighestLevel);
    // -1 marks a chair, caller, team or card that is not set yet; 0 would be a valid chair and a
    // valid card.
    EXPECT_EQ(-1, table.nCurrentChair);
    EXPECT_EQ(-1, table.nFirstDealChair);
    EXPECT_EQ(-1, table.nLastCaller);
    EXPECT_EQ(-1, table.Teams[0]);
    EXPECT_EQ(-1, table.PlayChair[7]);
    EXPECT_EQ(-1, table.PlayCards[7][63]);
    // 162 cards less 6 for the bottom, shared by 4 chairs.
    EXPECT_EQ(39, table.GetCardsPerChair());
}

TEST(CardVocabulary, NullTractorTableLeavesNoTractors)
{
    // The null pointer stands where the tractor lengths are passed; the constructor has to accept
    // it and leave the entries at zero.
    CRuleTable table(-1, -1, 1, 4, 0, 0, 3, 162, 3, 45, 6, 59, 14, 17, nullptr, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120,
                     1, 13);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(0, table.TractorLengths[k]);
    }
}

}  // namespace
