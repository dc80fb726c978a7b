// Game utilities: random numbers, dice, permutations, the score ladder,
// titles and the list and count helpers.
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

TEST(RuleRandom, SameSeedSameDrawsOnEveryBuild)
{
    // The generator is fixed, so these values hold on every build.
    CRuleRandom a(12345), b(12345);
    std::vector<int> drawsA, drawsB;
    for (int i = 0; i < 50; ++i) {
        drawsA.push_back(RandomInt(a, 162));
        drawsB.push_back(RandomInt(b, 162));
    }
    EXPECT_EQ(drawsA, drawsB);
    CRuleRandom c(1);
    EXPECT_EQ(895547922u, c.Next());  // first mt19937 output of seed 1, shifted to 31 bits
}

TEST(RuleRandom, DrawsInQuickSuccessionDiffer)
{
    // Reseeding from the time before every draw made all draws of one second
    // equal; one generator per table does not.
    CRuleRandom rng;
    std::set<int> values;
    for (int i = 0; i < 100; ++i) {
        values.insert(RandomInt(rng, 1000));
    }
    // A hundred draws from 1000 values give about 95 different ones on average, so 50 leaves a
    // wide margin for repeats.
    EXPECT_GT(values.size(), 50u);
}

TEST(RuleRandom, RangesAndDegenerateBounds)
{
    // A fixed seed makes the range checks repeatable from run to run.
    CRuleRandom rng(7);
    std::set<int> dice;
    for (int i = 0; i < 600; ++i) {
        int v = RandomInt(rng, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        int d1 = 0, d2 = 0;
        EXPECT_EQ(1, RollDice(rng, &d1, &d2, i));
        ASSERT_GE(d1, 1);
        ASSERT_LE(d1, 6);
        ASSERT_GE(d2, 1);
        ASSERT_LE(d2, 6);
        dice.insert(d1);
    }
    // Reaching all six faces shows that the die isn't stuck inside a smaller range, which the
    // bounds alone would let pass.
    EXPECT_EQ(6u, dice.size());
    // A zero or negative bound gives 0 instead of dividing by it or returning a negative value.
    EXPECT_EQ(0, RandomInt(rng, 0));
    EXPECT_EQ(0, RandomInt(rng, -5));
    EXPECT_EQ(0, RandomInt(rng, 1));
}

TEST(RuleRandom, PermutationHoldsEveryValueOnce)
{
    CRuleRandom rng(99);
    std::vector<int> order;
    EXPECT_EQ(1, RandomPermutation(rng, order, 162, 3));
    ASSERT_EQ(162u, order.size());
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 162; ++i) {
        EXPECT_EQ(i, sorted[static_cast<size_t>(i)]);
    }
    // The sorted copy was just proved to be 0 to 161 in order, so it serves as the unshuffled list
    // to compare with.
    std::vector<int> identity(sorted);
    EXPECT_NE(identity, order);
}

// Stepping to the next free value when a drawn value is taken, instead of
// drawing again, makes a code follow the code before it far more often
// than 1 in n: deals cluster runs of neighbouring cards.
TEST(RuleRandom, PermutationDoesNotRunNeighboursTogether)
{
    CRuleRandom rng(20240611);
    const int decks = 2000, n = 162;
    int follows = 0, places = 0;
    for (int d = 0; d < decks; ++d) {
        std::vector<int> order;
        RandomPermutation(rng, order, n, 0);
        ASSERT_EQ(static_cast<size_t>(n), order.size());
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            // Counts places where a code is directly followed by its successor; a deck of 162 has
            // 161 such places.
            follows += order[i + 1] == order[i] + 1 ? 1 : 0;
            ++places;
        }
    }
    // Uniform: 1/162 = 0.62%, about 1990 of 322000 places (sd 45). Stepping: 4.6%.
    const double rate = static_cast<double>(follows) / places;
    // The limits lie more than 15 standard deviations from the uniform rate, yet well below the
    // 4.6% of stepping.
    EXPECT_GT(rate, 0.0040) << follows;
    EXPECT_LT(rate, 0.0090) << follows;
}

// Every order of four values is equally likely.
TEST(RuleRandom, PermutationsOfFourAreEquallyLikely)
{
    CRuleRandom rng(77);
    const int rounds = 24000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> order;
        RandomPermutation(rng, order, 4, 0);
        ++seen[order];
    }
    // 4! = 24 orders, and each must turn up at least once before the counts are compared.
    ASSERT_EQ(24u, seen.size());
    for (const auto& entry : seen) {
        // 1000 expected, sd about 31.
        EXPECT_GT(entry.second, 850);
        EXPECT_LT(entry.second, 1150);
    }
}

// A generator that always returns the same value.
class StuckRandom : public CRuleRandom {
public:
    StuckRandom() : CRuleRandom(0) {}
    uint32_t Next() override { return 5; }
};

TEST(RuleRandom, PermutationEndsForAStuckGenerator)
{
    StuckRandom rng;
    std::vector<int> order;
    // Drawing again until a free value comes up would never end with this generator, so the call
    // must fill the remaining places another way.
    EXPECT_EQ(1, RandomPermutation(rng, order, 10, 0));
    ASSERT_EQ(10u, order.size());
    EXPECT_EQ(5, order[0]);  // a free value is taken as drawn
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(i, sorted[static_cast<size_t>(i)]);
    }
    std::vector<int> none;
    // A length of zero succeeds and leaves the list empty.
    EXPECT_EQ(1, RandomPermutation(rng, none, 0, 0));
    EXPECT_TRUE(none.empty());
}

TEST(ScoreLadder, LevelByScore)
{
    // The steps scale with the factor: level 1 starts at 10 for factor 1 and at 20 for factor 2. A
    // score of 2000000000 at factor 100000 stands where 20000 does at factor 1, though the top
    // step, 86640 * 100000, is beyond 32 bits. Factor 0 puts a score of 1 at the top level.
    struct {
        int score, factor, level;
    } cases[] = {
        {9, 1, 0},  {10, 1, 1}, {29, 1, 1}, {30, 1, 2}, {86639, 1, 18},           {86640, 1, 19}, {2000000000, 1, 19},
        {-5, 1, 0}, {0, 1, 0},  {19, 2, 0}, {20, 2, 1}, {2000000000, 100000, 14}, {1, 0, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(c.level, GetLevelByScore(c.score, c.factor));
    }
}

TEST(ScoreLadder, BaseScoreAndSilverFactorByTheSmallestValue)
{
    int scores[3] = {150, 70, 900};
    // The smallest score, 70, sets the base; the 900 has no influence.
    EXPECT_EQ(4, GetBaseScoreByMin(scores, 0, 3, 1));
    int top[2] = {90000, 100000};
    EXPECT_EQ(190, GetBaseScoreByMin(top, 0, 2, 1));
    int negative[2] = {-10, 5000};
    // A negative smallest score still gives a base of 1, not 0.
    EXPECT_EQ(1, GetBaseScoreByMin(negative, 0, 2, 1));

    // The poorest player decides: 1000 alone gives 8, but with a 350 beside it the factor drops to
    // 2. A second argument of -1 acts like 0, and a smallest value of zero or less gives 1.
    struct {
        std::vector<int> values;
        int a, factor;
    } cases[] = {
        {{350, 1000}, 0, 2}, {{50}, 0, 1},  {{350, 1000}, -1, 2}, {{350, 1000}, 10, 4},
        {{1000}, 0, 8},      {{99}, 25, 3}, {{0, 5000}, 0, 1},    {{-300}, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.factor, GetSilverFactorByMin(c.values.data(), c.a, static_cast<int>(c.values.size())));
    }
}

TEST(GameUtils, TitlesAreLookedUpOrEmpty)
{
    CTitleMap titles;
    SetTitle(titles, 3, "Novice");
    SetTitle(titles, 4, "0123456789012345678901234567890123456789");
    char out[32];
    EXPECT_STREQ("Novice", LookupTitle(titles, 3, out));
    // An unknown id must give an empty title, not the one left in the buffer by the call before.
    EXPECT_STREQ("", LookupTitle(titles, 5, out));
    // The 40 characters are cut to 31, which leaves room for the terminator in the 32-byte buffer.
    EXPECT_EQ(31u, strlen(LookupTitle(titles, 4, out)));
}

TEST(GameUtils, ElapsedTime)
{
    int s = -1, m = -1;
    // A start time of 0 returns 0, and both outputs are cleared from their -1.
    EXPECT_EQ(0, GetElapsedTime(5000, 0, &s, &m, 100));
    EXPECT_EQ(0, s);
    EXPECT_EQ(0, m);
    // 126500 - 1000 = 125500 ms, which is 125 whole seconds and 2 whole minutes. The seconds are
    // the full total, not the rest after the minutes.
    EXPECT_EQ(1, GetElapsedTime(126500, 1000, &s, &m, 1000));
    EXPECT_EQ(125, s);
    EXPECT_EQ(2, m);
    // 125 seconds exceed the cap of 100, so both outputs become 0 while the call still returns 1.
    EXPECT_EQ(1, GetElapsedTime(126500, 1000, &s, &m, 100));  // above the cap
    EXPECT_EQ(0, s);
    EXPECT_EQ(0, m);
    // The start lies 256 ms before the wrap, so unsigned subtraction gives 500 + 256 = 756 ms,
    // less than one second.
    EXPECT_EQ(1, GetElapsedTime(500, 0xFFFFFF00u, &s, &m, 1000));  // tick count wrapped
    EXPECT_EQ(0, s);
}

TEST(GameUtils, BitsOverChairs)
{
    int values[4] = {0x6, 0x4006, 0x2, 0x7};
    EXPECT_EQ(1, AllHaveBit2(values, 4));
    // The third value, 0x2, lacks this bit, and one missing chair is enough to fail.
    EXPECT_EQ(0, AllHaveBit4(values, 4));
    EXPECT_EQ(0, AllHaveBit4000(values, 4));
    EXPECT_EQ(1, AnyHasBits(values, 4, 0x4000));
    EXPECT_EQ(1, AnyHasBits(values, 4, 0x5));
    EXPECT_EQ(0, AnyHasBits(values, 4, 0x8));
    EXPECT_EQ(1, AllHaveBits(values, 3, 0x2));
}

TEST(GameUtils, ListHelpers)
{
    int list[6] = {-1, 4, -1, 0, 7, -3};
    // Counts 4, 0 and 7: zero is a valid entry, and negative ones are left out.
    EXPECT_EQ(3, CountValid(list, 6));
    EXPECT_EQ(4, FirstValid(list, 6));
    // Here only -1 marks an empty slot, so -3 is returned although CountValid leaves it out.
    EXPECT_EQ(-3, FirstValid(list + 5, 1));
    int none[3] = {-1, -1, -1};
    EXPECT_EQ(-1, FirstValid(none, 3));
    // Searching for -1 finds nothing, even though the list contains it.
    EXPECT_EQ(0, ListContains(list, 6, -1));
    EXPECT_EQ(1, ListContains(list, 6, 0));
    EXPECT_EQ(0, ListContains(list, 6, 5));
    // The repeated -1 doesn't count as a duplicate.
    EXPECT_EQ(1, AllDistinct(list, 6));
    int twice[4] = {3, -1, 9, 3};
    EXPECT_EQ(0, AllDistinct(twice, 4));
    int zeros[4] = {0, 0, 5, 6};
    EXPECT_EQ(2, FirstNonZeroIndex(zeros, 4));
    // With no nonzero entry the result is 0, the same as for a hit at index 0, so a caller must
    // tell the two apart itself.
    EXPECT_EQ(0, FirstNonZeroIndex(zeros, 2));
    EXPECT_EQ(11, SumInts(zeros, 4));
    int fill[3] = {1, 2, 3};
    EXPECT_EQ(-1, FillMinusOne(fill, 2));
    EXPECT_EQ(-1, fill[1]);
    EXPECT_EQ(3, fill[2]);
    // A negative length writes nothing.
    EXPECT_EQ(-1, FillMinusOne(fill, -4));
    EXPECT_EQ(3, fill[2]);
}

TEST(GameUtils, CountTablesFromIndexOne)
{
    int a[3] = {0, 2, 1};
    int b[3] = {0, 1, 2};
    EXPECT_EQ(0, ContainsCounts(a, b, 3));
    // Subtraction runs face by face and stops at the first shortage: index 1 goes from 2 to 1,
    // then index 2 has 1 against 2. Call ContainsCounts first when the table must stay whole on
    // failure.
    EXPECT_EQ(0, SubtractCounts(a, b, 3));
    EXPECT_EQ(1, a[1]);  // the face before the failing one stays subtracted
    EXPECT_EQ(1, a[2]);

    int c[4] = {9, 3, 0, 2};
    int d[4] = {5, 1, 0, 2};
    EXPECT_EQ(1, ContainsCounts(c, d, 4));
    EXPECT_EQ(1, SubtractCounts(c, d, 4));
    EXPECT_EQ(9, c[0]);  // index 0 is never touched
    EXPECT_EQ(2, c[1]);
    EXPECT_EQ(0, c[3]);
    EXPECT_EQ(1, AddCounts(c, d, 4));
    EXPECT_EQ(9, c[0]);
    EXPECT_EQ(3, c[1]);
    EXPECT_EQ(2, c[3]);

    int from[5] = {7, 2, 0, 2, 2};
    int to[5] = {0, 0, 0, 0, 0};
    // Faces 1 and 3 move with both their cards, and face 4 stays because two faces have been moved
    // already. The result counts faces, not the four cards.
    EXPECT_EQ(2, MoveCounts(from, to, 2, 2, 5));
    EXPECT_EQ(0, from[1]);
    EXPECT_EQ(0, from[3]);
    EXPECT_EQ(2, from[4]);
    EXPECT_EQ(2, to[1]);
    EXPECT_EQ(2, to[3]);
    EXPECT_EQ(0, to[0]);
}

TEST(GameUtils, CopyDealList)
{
    CDealList src = {{1, 0, 2, 1, 3, 0, 0}, {2, 0, 3, 0, -1, -1, 0}};
    CDealList dst = {{9, 9, 9, 9, 9, 9, 9}};
    // The old row must be replaced, not added to, so the size is 2 and not 3.
    EXPECT_EQ(2, CopyDealList(dst, src));
    ASSERT_EQ(2u, dst.size());
    EXPECT_EQ(2, dst[1].nCard);
    EXPECT_EQ(3, dst[0].nOwner);
}

}  // namespace
