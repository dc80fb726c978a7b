// Trump classes, the order of all faces under a trump suit and a level, and
// the adjacency of faces in tractors.
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Suits are 0 diamonds, 1 clubs, 2 hearts and 3 spades, with 14 slots apiece; ranks run from 1
// ("2") to 13 (A), so slot 0 of a suit is no card. The heart "5" is 2 * 14 + 4 = 32.
int Face(int suit, int rank)
{
    return suit * 14 + rank;
}

const int HEART5 = Face(2, 4);
const int DIAMOND5 = Face(0, 4);
// The jokers fit the same formula as suit 4 with ranks 2 and 1: 4 * 14 + 2 = 58 and 4 * 14 + 1 =
// 57. Tables of 64 entries therefore hold all faces.
const int BIG_JOKER = 58;
const int SMALL_JOKER = 57;

// Gives 4 * 13 + 2 = 54 faces, one for each different card of a deck.
std::vector<int> AllFaces()
{
    std::vector<int> faces;
    for (int s = 0; s < 4; ++s) {
        for (int r = 1; r <= 13; ++r) {
            faces.push_back(Face(s, r));
        }
    }
    faces.push_back(SMALL_JOKER);
    faces.push_back(BIG_JOKER);
    return faces;
}

// The order written out from the rules of the game: trump tiers highest first,
// then the plain cards of the trump suit "A" down to "2", then everything else.
struct OrderModel {
    // Trump suit and level rank, in the order in which the test parameters give them.
    int t, l;
    // Tier of a trump face (0 highest), -1 for a card outside the trump group.
    int Tier(int face) const
    {
        int s = face / 14, r = face % 14;
        // The level test comes first, so a "5" or "3" of the level rank counts as a level card and
        // loses its special tier. Suit 4 is left out because a joker's rank can equal the level:
        // the small joker has rank 1, as has the level "2".
        if (s != 4 && r == l) {
            return s == t ? 6 : 7;
        }
        if (r == 2 && s == t) {
            return 4;
        }
        // The partner suit is the other one of the same colour: spades 3 give (3 + 2) % 4 = 1,
        // clubs, and hearts 2 give 0, diamonds.
        if (r == 2 && s == (t + 2) % 4 && s != 4) {
            return 5;
        }
        if (face == BIG_JOKER) {
            return 2;
        }
        if (face == SMALL_JOKER) {
            return 3;
        }
        if (face == HEART5) {
            return 0;
        }
        if (face == DIAMOND5) {
            return 1;
        }
        if (s == t) {
            // Follows the seven special tiers: the A gets 8 and the "2" gets 20, so a smaller
            // number still means a higher card.
            return 8 + (13 - r);  // plain trump-suit card
        }
        return -1;
    }
    // Returns 1 when f1 wins, -1 when f2 wins and 0 for a draw. A nonzero c lets the first face
    // win where the cards themselves don't decide.
    int Compare(int f1, int f2, int c) const
    {
        // The same face twice is a draw even with c set, so this has to come before the tie rule
        // below.
        if (f1 == f2) {
            return 0;
        }
        int t1 = Tier(f1), t2 = Tier(f2);
        if (t1 >= 0 && t2 >= 0) {
            // Two different faces share a tier only when both are level cards outside the trump
            // suit, tier 7.
            if (t1 == t2) {
                return c ? 1 : 0;
            }
            return t1 < t2 ? 1 : -1;
        }
        if (t1 >= 0) {
            return 1;
        }
        if (t2 >= 0) {
            return -1;
        }
        int s1 = f1 / 14, s2 = f2 / 14;
        if (s1 == s2) {
            return f1 % 14 > f2 % 14 ? 1 : -1;
        }
        // Plain cards of different suits don't rank against each other. With c set the first wins
        // whichever way round they are given; without it the higher suit number does, which keeps
        // the order consistent for sorting.
        if (c) {
            return 1;
        }
        return s1 > s2 ? 1 : -1;
    }
};

// The parameter is a pair of trump suit and level rank.
class TrumpOrder : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TrumpOrder, EveryPairOfFacesComparesAsTheOrderSays)
{
    CRuleTable table;
    OrderModel model{GetParam().first, GetParam().second};
    std::vector<int> faces = AllFaces();
    for (int f1 : faces) {
        for (int f2 : faces) {
            for (int c = 0; c <= 1; ++c) {
                // This runs 54 * 54 * 2 = 5832 times for each parameter, so it asserts and stops
                // at the first mismatch instead of flooding the output.
                ASSERT_EQ(model.Compare(f1, f2, c), table.CompareFaces(f1, f2, c, 0, model.t, model.l))
                    << "faces " << f1 << " " << f2 << " c " << c;
            }
        }
    }
}

// Trump suit, level: spades "8" (the documented example), hearts "2",
// diamonds "A", clubs "10".
INSTANTIATE_TEST_SUITE_P(Levels, TrumpOrder,
                         ::testing::Values(std::make_pair(3, 7), std::make_pair(2, 1), std::make_pair(0, 13),
                                           std::make_pair(1, 9)));

TEST(TrumpOrder, SpadesAtEightFromTheTop)
{
    CRuleTable table;
    const int t = 3, l = 7;
    // Highest first; faces of one row are equal.
    std::vector<std::vector<int>> rows = {
        {HEART5},      {DIAMOND5},    {BIG_JOKER},   {SMALL_JOKER},
        {Face(3, 2)},  {Face(1, 2)},  {Face(3, 7)},  {Face(0, 7), Face(1, 7), Face(2, 7)},
        {Face(3, 13)}, {Face(3, 12)}, {Face(3, 11)}, {Face(3, 10)},
        {Face(3, 9)},  {Face(3, 8)},  {Face(3, 6)},  {Face(3, 5)},
        {Face(3, 4)},  {Face(3, 3)},  {Face(3, 1)},
    };
    // Indexed by face; a 1 means that the face is still in play.
    int counts[64] = {0};
    for (const auto& row : rows) {
        for (int f : row) {
            counts[f] = 1;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        int top = table.GetHighestFace(counts, 0, t, l);
        // Rows already checked have been cleared, so the highest face left must come from this
        // row. Where three level cards are equal, the diamond "8" with the lowest face number is
        // returned.
        ASSERT_EQ(rows[i].front(), top) << "row " << i;  // the first of equal faces stays
        for (int f : rows[i]) {
            for (int g : rows[i]) {
                EXPECT_EQ(0, table.CompareFaces(f, g, 0, 0, t, l));
            }
            counts[f] = 0;
        }
    }
    // An empty table gives -1 for the highest face but 0 for the lowest. Both mean no card, since
    // no real face has number 0.
    EXPECT_EQ(-1, table.GetHighestFace(counts, 0, t, l));
    EXPECT_EQ(0, table.GetLowestFace(counts, 0, t, l));
}

TEST(TrumpOrder, EqualLevelCardsOfTheOtherSuits)
{
    CRuleTable table;
    EXPECT_EQ(0, table.CompareFaces(Face(0, 7), Face(1, 7), 0, 0, 3, 7));
    EXPECT_EQ(1, table.CompareFaces(Face(0, 7), Face(1, 7), 1, 0, 3, 7));
    EXPECT_EQ(1, table.CompareFaces(Face(1, 7), Face(0, 7), 1, 0, 3, 7));
    // The tie rule doesn't lift a weaker card: the heart "8" still loses to the spade "8" of the
    // trump suit.
    EXPECT_EQ(-1, table.CompareFaces(Face(2, 7), Face(3, 7), 1, 0, 3, 7));
    // Cards: the diamond "8" (code 6) against the club "8" (code 45).
    EXPECT_EQ(0, table.CompareCardFaces(6, 45, 0, 0, 3, 7));
    EXPECT_EQ(1, table.CompareCardsBySuit(45, 6, 3, 7));  // equal faces: higher suit number
    EXPECT_EQ(-1, table.CompareCardsBySuit(6, 45, 3, 7));
    // Copies of a card lie 13 codes apart, so 6 and 19 are both the diamond "8".
    EXPECT_EQ(0, table.CompareCardsBySuit(6, 19, 3, 7));   // two copies of one card
    EXPECT_EQ(-1, table.CompareCardsBySuit(7, 45, 3, 7));  // the diamond "9" is a plain card
    // Card codes run from 0 to 161, three decks of 54; a code outside that range gives -2 instead
    // of a ranking.
    EXPECT_EQ(-2, table.CompareCardFaces(-1, 6, 0, 0, 3, 7));
    EXPECT_EQ(-2, table.CompareCardFaces(6, 162, 0, 0, 3, 7));
}

TEST(TrumpOrder, HeartsTrumpPartnerThree)
{
    CRuleTable table;
    const int t = 2, l = 1;
    EXPECT_EQ(1, table.IsTrump(0, 2, 0, t, l));  // diamond "3"
    // The diamond "3" is a trump as the partner of hearts, but ranks below the "3" of the trump
    // suit itself.
    EXPECT_EQ(-1, table.CompareFaces(Face(0, 2), Face(2, 2), 0, 0, t, l));
    EXPECT_EQ(0, table.IsTrump(1, 2, 0, t, l));                             // club "3" is plain
    // A low plain trump still beats an ace outside the trump group.
    EXPECT_EQ(1, table.CompareFaces(Face(2, 3), Face(1, 13), 0, 0, t, l));  // heart "4" over club "A"
}

TEST(TrumpClasses, ClassOfEachKindOfCard)
{
    CRuleTable table;
    // Class 0 is a level card, 1 a special "3", 2 a joker, 3 the diamond 5 and 4 the heart 5, so a
    // higher class is a stronger card. -1 covers other cards, including plain ones of the trump
    // suit, and impossible suits or ranks such as rank 0 or 14.
    struct {
        int s, r, t, l, cls;
    } cases[] = {
        {3, 7, 3, 7, 0},   {0, 7, 3, 7, 0},  {3, 2, 3, 7, 1},   {1, 2, 3, 7, 1},  {0, 2, 3, 7, -1},
        {4, 1, 3, 7, 2},   {4, 2, 3, 7, 2},  {2, 4, 3, 7, 4},   {0, 4, 3, 7, 3},  {3, 4, 3, 7, -1},
        {3, 13, 3, 7, -1}, {2, 4, 1, 4, 0},  // a level "5" is a level card first
        {4, 2, 4, 7, 1},   {2, 2, 4, 7, 1},  // no trump suit: partner hearts, big joker matches
        {4, 1, 4, 7, 2},   {0, 0, 3, 7, -1}, {0, 14, 3, 7, -1}, {5, 7, 3, 7, -1}, {4, 3, 3, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s << "/" << c.r << " t" << c.t << " l" << c.l);
        EXPECT_EQ(c.cls, table.GetTrumpClass(c.s, c.r, 0, c.t, c.l));
        // IsTrump follows the class, so it says no for an ordinary card of the trump suit. Code
        // that means all trumps needs IsTrumpGroup.
        EXPECT_EQ(c.cls != -1, table.IsTrump(c.s, c.r, 0, c.t, c.l) != 0);
    }
    // The spade A has class -1 in the table above and still belongs to the trump group.
    EXPECT_TRUE(table.IsTrumpGroup(3, 13, 3, 7));
    EXPECT_FALSE(table.IsTrumpGroup(1, 13, 3, 7));
    EXPECT_TRUE(table.IsTrumpGroup(1, 4, 1, 7));  // club "5" in the club suit
}

struct AdjacencyCase {
    // The order of the two matters for some links: spade A then diamond "8" is adjacent, the
    // reverse isn't.
    int lower, higher;
    int expected;
    const char* what;
};

TEST(TractorAdjacency, SpadesTrumpAtEight)
{
    CRuleTable table;
    const int t = 3, l = 7;
    // At the top the links form one chain: spade A, an off-suit "8", spade "8", club "3", spade
    // "3", small joker, big joker, diamond 5, heart 5. Skipping a link breaks it, as with club "3"
    // to small joker. Lower down, plain cards close up over a card that has left its suit to
    // become a special trump.
    const AdjacencyCase cases[] = {
        {Face(3, 6), Face(3, 8), 1, "spade 7-9 across the level gap"},
        {Face(3, 1), Face(3, 3), 1, "spade 2-4 over the special 3"},
        {Face(3, 3), Face(3, 4), 1, "spade 4-5"},
        {Face(3, 12), Face(3, 13), 1, "spade K-A"},
        {Face(3, 6), Face(3, 9), 0, "spade 7-10"},
        {Face(3, 13), Face(0, 7), 1, "top plain spade to an off-suit level card"},
        {Face(3, 13), Face(2, 7), 1, "top plain spade to the heart 8"},
        {Face(0, 7), Face(3, 13), 0, "off-suit level card below the top plain spade"},
        {Face(3, 12), Face(0, 7), 0, "spade K is not the top plain spade"},
        {Face(3, 13), Face(3, 7), 0, "top plain spade to the trump-suit level card"},
        {HEART5, DIAMOND5, 1, "heart 5 - diamond 5"},
        {DIAMOND5, HEART5, 1, "diamond 5 - heart 5 (either order)"},
        {DIAMOND5, BIG_JOKER, 1, "diamond 5 - big joker"},
        {SMALL_JOKER, BIG_JOKER, 1, "small joker - big joker"},
        {Face(3, 2), SMALL_JOKER, 1, "spade 3 - small joker"},
        {Face(1, 2), Face(3, 2), 1, "club 3 - spade 3"},
        {Face(3, 7), Face(1, 2), 1, "spade 8 - club 3"},
        {Face(0, 7), Face(3, 7), 1, "diamond 8 - spade 8"},
        {Face(2, 7), Face(3, 7), 1, "heart 8 - spade 8"},
        {Face(0, 7), Face(1, 7), 0, "two off-suit level cards"},
        {HEART5, BIG_JOKER, 0, "heart 5 - big joker"},
        {Face(1, 2), SMALL_JOKER, 0, "club 3 - small joker"},
        {Face(0, 7), Face(1, 2), 0, "off-suit level card - club 3"},
        {SMALL_JOKER, SMALL_JOKER, 0, "same face"},
        {Face(2, 3), Face(2, 5), 1, "heart 4-6 over the heart 5"},
        {Face(0, 1), Face(0, 2), 1, "diamond 2-3: the diamond 3 is plain here"},
        {Face(1, 1), Face(1, 3), 1, "club 2-4 over the partner 3"},
        {Face(2, 6), Face(2, 8), 1, "heart 7-9 across the level gap"},
        {Face(0, 13), Face(1, 1), 0, "diamond A - club 2"},
        {Face(2, 1), Face(2, 13), 0, "heart 2 - heart A"},
        {Face(1, 12), Face(1, 13), 1, "club K-A"},
        {Face(1, 13), Face(3, 1), 0, "plain club A - spade 2"},
        {Face(3, 13), BIG_JOKER, 0, "top plain spade - big joker"},
        {-1, Face(3, 1), 0, "no face"},
        {Face(3, 1), 64, 0, "out of range"},
    };
    for (const AdjacencyCase& c : cases) {
        EXPECT_EQ(c.expected, table.AreFacesAdjacent(c.lower, c.higher, 1, t, l)) << c.what;
    }
}

TEST(TractorAdjacency, RuleBitsBreakTheGapAndTheTopLink)
{
    CRuleTable table;
    // This bit separates the cards on either side of the level, in the trump suit and in plain
    // suits alike. The step over the special "3" is not affected.
    table.dwRuleFlags |= RULE_LEVEL_GAP_BREAKS;
    EXPECT_EQ(0, table.AreFacesAdjacent(Face(3, 6), Face(3, 8), 1, 3, 7));
    EXPECT_EQ(0, table.AreFacesAdjacent(Face(2, 6), Face(2, 8), 1, 3, 7));
    EXPECT_EQ(1, table.AreFacesAdjacent(Face(3, 1), Face(3, 3), 1, 3, 7));
    // Assigned, not added, so the gap bit from above is dropped; the last check shows that "7" and
    // "9" are adjacent again.
    table.dwRuleFlags = kobu_config::RuleFlags | RULE_TOP_TRUMP_NOT_ADJACENT;
    EXPECT_EQ(0, table.AreFacesAdjacent(Face(3, 13), Face(0, 7), 1, 3, 7));
    EXPECT_EQ(1, table.AreFacesAdjacent(Face(3, 6), Face(3, 8), 1, 3, 7));
}

TEST(TractorAdjacency, PlainFaceSteps)
{
    CRuleTable table;
    EXPECT_EQ(Face(3, 13), table.GetTopPlainTrumpFace(0, 3, 7));
    // At level "A" the ace is a level card, so the K becomes the top plain trump.
    EXPECT_EQ(Face(3, 12), table.GetTopPlainTrumpFace(0, 3, 13));  // level "A"
    // Suit 4 as trump means no trump suit, so there is no plain trump to return.
    EXPECT_EQ(-1, table.GetTopPlainTrumpFace(0, 4, 7));
    // From the spade "2" the step skips the special "3" and lands on the "4"; the next line skips
    // the level "8" in the same way.
    EXPECT_EQ(Face(3, 3), table.GetNextPlainTrumpFace(Face(3, 1), 0, 3, 7));
    EXPECT_EQ(Face(3, 8), table.GetNextPlainTrumpFace(Face(3, 6), 0, 3, 7));
    EXPECT_EQ(-1, table.GetNextPlainTrumpFace(Face(3, 13), 0, 3, 7));
    EXPECT_EQ(-1, table.GetNextPlainTrumpFace(Face(3, 1), 0, 4, 7));
    // The heart 5 is a trump at any level, so the plain heart after the "4" is the "6".
    EXPECT_EQ(Face(2, 5), table.GetNextPlainFace(Face(2, 3), 3, 7));
    EXPECT_EQ(-1, table.GetNextPlainFace(Face(2, 13), 3, 7));
    EXPECT_EQ(-1, table.GetNextPlainFace(SMALL_JOKER, 3, 7));
    // True when the level is the one rank missing between the two; from 6 to 9 two ranks are
    // missing.
    EXPECT_TRUE(table.IsLevelGap(6, 8, 7));
    EXPECT_FALSE(table.IsLevelGap(6, 9, 7));
    EXPECT_TRUE(table.IsOffSuitLevelCard(0, 7, 0, 3, 7));
    EXPECT_FALSE(table.IsOffSuitLevelCard(3, 7, 0, 3, 7));
    EXPECT_FALSE(table.IsOffSuitLevelCard(0, 6, 0, 3, 7));
}

TEST(PlayComparison, ChallengerNeedsTheSameTypeAndAHigherLowestFace)
{
    CRuleTable table;
    const int t = 3, l = 7;
    // Club "9" is 39 + 7 (copies +13), club "10" 39 + 8, spade "2" 117.
    const int club9a = 46, club9b = 59, club10a = 47, club10b = 60, spade2a = 117, spade2b = 130;
    const int club9_pair[2] = {club9a, club9b};
    const int club10_pair[2] = {club10a, club10b};
    const int trump_pair[2] = {spade2a, spade2b};
    // Two different cards, so this can't count as a pair even though one of them is a trump.
    const int mixed[2] = {club10a, spade2a};
    // The first list is the play to beat and the second the challenger: -1 means that the
    // challenger wins, 1 that the first play stands and 0 that they are equal.
    EXPECT_EQ(-1, table.ComparePlayLists(2, club9_pair, PLAY_PAIR, club10_pair, PLAY_PAIR, t, l));
    EXPECT_EQ(1, table.ComparePlayLists(2, club10_pair, PLAY_PAIR, club9_pair, PLAY_PAIR, t, l));
    EXPECT_EQ(0, table.ComparePlayLists(2, club9_pair, PLAY_PAIR, club9_pair, PLAY_PAIR, t, l));
    EXPECT_EQ(-1, table.ComparePlayLists(2, club9_pair, PLAY_PAIR, trump_pair, PLAY_PAIR, t, l));
    // A different type loses whatever its cards are, so the spade in it doesn't help.
    EXPECT_EQ(1, table.ComparePlayLists(2, club9_pair, PLAY_PAIR, mixed, PLAY_THROW, t, l));
    // Two throws are not ranked here; -2 reports that instead of a winner.
    EXPECT_EQ(-2, table.ComparePlayLists(2, club9_pair, PLAY_THROW, mixed, PLAY_THROW, t, l));
    const int single9[1] = {club9a};
    // Code 90 is the heart A. Off suit and not a trump, it can't beat a club "9".
    const int singleHeartA[1] = {2 * 39 + 12};
    EXPECT_EQ(1, table.ComparePlayLists(1, single9, PLAY_SINGLE, singleHeartA, PLAY_SINGLE, t, l));
    const int singleSpade2[1] = {spade2a};
    EXPECT_EQ(-1, table.ComparePlayLists(1, single9, PLAY_SINGLE, singleSpade2, PLAY_SINGLE, t, l));
    // Tractors compare by their lowest faces.
    const int lowTractor[4] = {club9a, club9b, club10a, club10b};
    const int highTractor[4] = {club10a, club10b, 39 + 9, 39 + 22};  // club 10-J
    EXPECT_EQ(-1, table.ComparePlayLists(4, lowTractor, PLAY_TRACTOR_PAIRS, highTractor, PLAY_TRACTOR_PAIRS, t, l));
    // The same higher cards lose once their type differs from that of the first play.
    EXPECT_EQ(1, table.ComparePlayLists(4, lowTractor, PLAY_TRACTOR_PAIRS, highTractor, PLAY_TRACTOR_TRIPLES, t, l));
}

TEST(PlayComparison, CountsHighestFirstAndLowestCard)
{
    CRuleTable table;
    int one[64] = {0}, two[64] = {0};
    one[Face(1, 8)] = 2;
    two[Face(1, 9)] = 1;
    // The single club "10" is higher, but the second table holds one card against two, and the
    // number of cards is compared first.
    EXPECT_EQ(1, table.CompareByHighestFace(one, two, 3, 7));  // fewer cards
    two[Face(1, 3)] = 1;
    EXPECT_EQ(-1, table.CompareByHighestFace(one, two, 3, 7));
    // The same two tables as in the line before, with the opposite result: this comparison starts
    // from the low end.
    EXPECT_EQ(1, table.CompareByFirstFace(one, two, 3, 7));  // first faces: club 9 against club 4
    int list[5] = {-1, 46, 117, 2 * 39 + 3, 40};             // club 9, spade 2, heart 5, club 3 (partner)
    // The -1 is skipped and 117, 81 and 40 are trumps, so the club "9" is the one plain card and
    // the lowest.
    EXPECT_EQ(46, table.GetLowestCard(list, 5, 0, 3, 7));
    int empty[3] = {-1, -1, -1};
    EXPECT_EQ(-1, table.GetLowestCard(empty, 3, 0, 3, 7));
    EXPECT_EQ(0, table.CompareSuits(2, 2));
    EXPECT_EQ(-1, table.CompareSuits(1, 2));
    EXPECT_EQ(1, table.CompareSuits(3, 2));
}

TEST(TrumpFilters, OwnerFiltersByTrumpGroupAndSuit)
{
    CRuleTable table;
    const int t = 3, l = 7;
    int hand[45];
    // Unused slots must read -1, because 0 is a real card code.
    FillMinusOne(hand, 45);
    // club 9, spade 2, heart 5, diamond 8 (level), club 4, big joker
    int cards[6] = {46, 117, 81, 6, 41, 157};
    for (int i = 0; i < 6; ++i) {
        hand[i] = cards[i];
    }
    int out[45];
    // Spade "2", heart 5, diamond "8" and big joker are kept in the order of the hand, which the
    // first and last entries show.
    EXPECT_EQ(4, table.FilterTrumpList(hand, out, t, l));
    EXPECT_EQ(117, out[0]);
    EXPECT_EQ(157, out[3]);
    EXPECT_EQ(2, table.FilterSuitList(hand, out, 45, 1, t, l));
    EXPECT_EQ(46, out[0]);
    EXPECT_EQ(41, out[1]);
    EXPECT_EQ(1, table.FilterSuitList(hand, out, 1, 1, t, l));
    // The third argument limits the output: suit 3 is the trump suit and would match all four
    // trumps, but three are returned.
    EXPECT_EQ(3, table.FilterSuitList(hand, out, 3, 3, t, l));
    int counts[64] = {0};
    table.CardsToCounts(hand, 45, counts);
    int trumpCounts[64] = {0};
    EXPECT_EQ(4, table.FilterTrumpCounts(counts, trumpCounts, t, l));
    EXPECT_EQ(0, trumpCounts[Face(1, 8)]);
    EXPECT_EQ(1, trumpCounts[BIG_JOKER]);
    int clubCounts[64] = {0};
    EXPECT_EQ(2, table.FilterSuitCounts(counts, clubCounts, 0, 1, t, l));
    EXPECT_EQ(1, clubCounts[Face(1, 3)]);
    // The diamond "8" is a level card and belongs to the trumps, so it stays out of the clubs.
    EXPECT_EQ(0, clubCounts[Face(0, 7)]);
}

}  // namespace
