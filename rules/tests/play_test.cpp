// Play classification, throw checks and CheckPlay with spades trump and
// level "8" (7): special trumps are the red "5"s, the jokers, the spade and
// club "3"s and the four "8"s.
#include "rules2_support.h"

#include <gtest/gtest.h>

namespace {

const int T = SUIT_SPADES;
const int L = 7;  // "8"
const int S = SUIT_SPADES, H = SUIT_HEARTS, D = SUIT_DIAMONDS, C = SUIT_CLUBS;

// Two copies of one face. They have different codes but the same GetCardFaceOf value, which is
// what makes them a pair.
std::vector<int> Pair(int s, int r)
{
    return {Card(s, r, 0), Card(s, r, 1)};
}
std::vector<int> Triple(int s, int r)
{
    return {Card(s, r, 0), Card(s, r, 1), Card(s, r, 2)};
}
// Takes a by value, so the caller's list stays unchanged. Duplicates are not checked: joining two
// lists that share a card code would name one physical card twice.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the classification table: playType is what GetPlayType must return for the cards and
// leadType what GetLeadType must return.
struct TypeCase {
    const char* name;
    std::vector<int> cards;
    int playType;
    int leadType;
};

// The results are 1 for a single, 2 for a pair, 4 for a triple, 16 for adjacent pairs, 32 for
// adjacent triples and 256 for other mixtures. GetLeadType gives the same value except where the
// cards do not all belong to one plain suit or to trumps; there it gives 0.
TEST(PlayType, ClassificationTable)
{
    const std::vector<int> sj = {SmallJoker(0), SmallJoker(1)};
    const std::vector<int> bj = {BigJoker(0), BigJoker(1)};
    // Adjacency follows playing strength, not printed rank. From the top the trump pairs run red 5
    // of hearts, 5 of diamonds, big joker, small joker, spade 3, club 3, spade 8, the other 8s,
    // spade A. So big joker and heart 5 do not join, since the diamond 5 lies between. Cards that
    // became special trumps leave no gap in their own suit: with the 8s gone, 7 and 9 (ranks 6 and
    // 8) are neighbours.
    const TypeCase cases[] = {
        {"empty", {}, 0, 0},
        {"single", {Card(S, 8)}, 1, 1},
        {"pair", Pair(S, 8), 2, 2},
        {"triple", Triple(S, 8), 4, 4},
        {"two equal off-suit level cards are no pair", {Card(H, L), Card(D, L)}, 256, 256},
        {"plain trump pairs 9-10", Join(Pair(S, 8), Pair(S, 9)), 16, 16},
        {"plain pairs 9-10", Join(Pair(H, 8), Pair(H, 9)), 16, 16},
        {"three pairs Q-K-A", Join(Join(Pair(H, 11), Pair(H, 12)), Pair(H, 13)), 16, 16},
        {"across the level gap 7-9", Join(Pair(H, 6), Pair(H, 8)), 16, 16},
        {"through the trump 3: spade 2-4", Join(Pair(S, 1), Pair(S, 3)), 16, 16},
        {"through the partner 3: club 2-4", Join(Pair(C, 1), Pair(C, 3)), 16, 16},
        {"diamond 3 is plain: 2-4 not adjacent", Join(Pair(D, 1), Pair(D, 3)), 256, 256},
        {"through the heart 5: 4-6", Join(Pair(H, 3), Pair(H, 5)), 16, 16},
        {"small and big joker", Join(sj, bj), 16, 16},
        {"big joker and diamond 5", Join(bj, Pair(D, 4)), 16, 16},
        {"diamond 5 and heart 5", Join(Pair(D, 4), Pair(H, 4)), 16, 16},
        {"small joker and spade 3", Join(sj, Pair(S, 2)), 16, 16},
        {"spade 3 and club 3", Join(Pair(S, 2), Pair(C, 2)), 16, 16},
        {"club 3 and spade level", Join(Pair(C, 2), Pair(S, L)), 16, 16},
        {"spade level and heart level", Join(Pair(S, L), Pair(H, L)), 16, 16},
        {"two off-suit level cards", Join(Pair(H, L), Pair(D, L)), 256, 256},
        {"top plain trump and off-suit level", Join(Pair(S, 13), Pair(D, L)), 16, 16},
        {"big joker and small joker skip nothing: BJ-H5", Join(bj, Pair(H, 4)), 256, 256},
        {"triples 9-10", Join(Triple(S, 8), Triple(S, 9)), 32, 32},
        {"triples through the level gap", Join(Triple(C, 6), Triple(C, 8)), 32, 32},
        {"triple with pair", Join(Triple(S, 8), Pair(S, 9)), 256, 256},
        {"pair with single", Join(Pair(H, 8), {Card(H, 9)}), 256, 256},
        {"pairs of two suits", Join(Pair(H, 8), Pair(D, 8)), 256, 0},
        {"heart 5 with a plain spade: both trumps", {Card(H, 4), Card(S, 9)}, 256, 256},
        {"heart 5 with a plain heart", {Card(H, 4), Card(H, 9)}, 256, 0},
        {"pairs 9 and J (gap of 10)", Join(Pair(H, 8), Pair(H, 10)), 256, 256},
    };
    CRuleTable table;
    for (const TypeCase& c : cases) {
        // List pads the cards with -1 to 64 entries, the length passed to both classifiers, so the
        // empty case is a list of 64 empty places.
        std::vector<int> list = List(c.cards);
        EXPECT_EQ(table.GetPlayType(list.data(), 64, T, L), c.playType) << c.name;
        EXPECT_EQ(table.GetLeadType(list.data(), 64, T, L), c.leadType) << c.name;
    }
}

TEST(PlayType, RuleBitsChangeTheClass)
{
    // Pairs of 7 and 9 around the level "8". The table above expects 16 for them; with
    // RULE_LEVEL_GAP_BREAKS the missing 8 counts as a gap and the class falls to 256. The tables
    // built here with arguments differ from one another in their rule flags alone, so a changed
    // class comes from the flag.
    const std::vector<int> gap = List(Join(Pair(H, 6), Pair(H, 8)));
    CRuleTable breaks(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                      kobu_config::RuleFlags | RULE_LEVEL_GAP_BREAKS, 0, 3, 162, 3, 45, 6, 59, 14, 17,
                      kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    EXPECT_EQ(breaks.GetPlayType(gap.data(), 64, T, L), 256);
    // A pair with a single can be led as a throw (256) under the default rules. Without
    // RULE_THROW_ALLOWED the same cards are no lead at all, hence 0.
    const std::vector<int> loose = List(Join(Pair(H, 8), {Card(H, 9)}));
    CRuleTable noThrows(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                        kobu_config::RuleFlags & ~RULE_THROW_ALLOWED, 0, 3, 162, 3, 45, 6, 59, 14, 17,
                        kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    EXPECT_EQ(noThrows.GetLeadType(loose.data(), 64, T, L), 0);
    // "A"-"2" wrap of a plain suit with bit 0x2000
    const std::vector<int> wrap = List(Join(Pair(H, 13), Pair(H, 1)));
    CRuleTable table;
    // Ranks 13 and 1 are the two ends of the suit, so by default the pairs do not meet;
    // RULE_ACE_TWO_WRAP joins the ends and turns 256 into 16.
    EXPECT_EQ(table.GetPlayType(wrap.data(), 64, T, L), 256);
    CRuleTable wraps(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                     kobu_config::RuleFlags | RULE_ACE_TWO_WRAP, 0, 3, 162, 3, 45, 6, 59, 14, 17,
                     kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    EXPECT_EQ(wraps.GetPlayType(wrap.data(), 64, T, L), 16);
}

TEST(FindTractor, HighestRunFirstAndWantedLength)
{
    CRuleTable table;
    CardCounts counts = {};
    // hearts: pairs of 2,3 (run), and pairs of 9,10,J (longer, higher run)
    for (int r : {1, 2, 8, 9, 10}) {
        // Counts are indexed by face, suit * 14 + rank, so the copies of a card share one entry,
        // unlike card codes.
        counts[H * 14 + r] = 2;
    }
    CardCounts out;
    int length = 0;
    // The 1 after out makes the search remove what it finds from counts. This lets repeated calls
    // peel off one run after another, the highest first.
    ASSERT_TRUE(table.FindTractor(2, 2, counts, H, out, 1, &length, T, L));
    EXPECT_EQ(length, 3);
    // Three adjacent pairs of two cards make six cards.
    EXPECT_EQ(out[H * 14 + 8] + out[H * 14 + 9] + out[H * 14 + 10], 6);
    EXPECT_EQ(counts[H * 14 + 9], 0);  // taken
    // length is read as the wanted length as well as written, so the 3 left by the first call must
    // be cleared before the shorter run of 2 and 3 can be asked for.
    length = 0;
    ASSERT_TRUE(table.FindTractor(2, 2, counts, H, out, 1, &length, T, L));
    EXPECT_EQ(length, 2);
    // Both runs have been taken out of counts by now, so nothing is left to find.
    EXPECT_FALSE(table.FindTractor(2, 2, counts, H, out, 1, &length, T, L));
    // tuples: the highest face with enough cards
    CardCounts tuples = {};
    tuples[S * 14 + 3] = 3;
    tuples[S * 14 + 9] = 2;
    tuples[S * 14 + 12] = 1;
    // Rank 12 is higher but has one card, and rank 3 has enough cards but is lower, so the pair
    // comes from rank 9.
    ASSERT_TRUE(table.FindTuple(2, tuples, S, out, 0, T, L));
    EXPECT_EQ(out[S * 14 + 9], 2);
    // Rank 3 alone has three cards. Because this call takes them, the same search fails below.
    ASSERT_TRUE(table.FindTuple(3, tuples, S, out, 1, T, L));
    EXPECT_EQ(out[S * 14 + 3], 3);
    EXPECT_EQ(tuples[S * 14 + 3], 0);
    EXPECT_FALSE(table.FindTuple(3, tuples, S, out, 1, T, L));
}

// ---- throws ----

struct ThrowCase {
    // Printed with a failing check, since all the rows run through the same assertions.
    const char* name;
    std::vector<int> thrown;   // chair 0 throws these (from its hand)
    std::vector<int> ownRest;  // chair 0's other cards
    std::vector<int> others;   // chair 2's cards (chairs 1 and 3 hold clubs)
    int safe;
    int forcedFace;  // face of the one card to play instead, 0 when safe
};

// Under the default rules one higher card of the same suit group beats a throw, even when the
// throw holds a pair. The forced card is the lowest beaten face: for 10-10-7 against J and K both
// faces are beaten, and the 7 must be played.
TEST(Throw, SafetyAndTheLowestBeatenCard)
{
    const ThrowCase cases[] = {
        {"K and Q with an A outside", {Card(H, 12), Card(H, 11)}, {}, {Card(H, 13)}, 0, H * 14 + 11},
        {"thrower's own A counts", {Card(H, 12), Card(H, 11)}, {Card(H, 13)}, {}, 0, H * 14 + 11},
        {"nothing higher", {Card(H, 12), Card(H, 11)}, {Card(H, 3)}, {Card(H, 10), Card(H, 9)}, 1, 0},
        {"an equal K beats the Q", {Card(H, 12), Card(H, 11)}, {}, {Card(H, 12, 1)}, 0, H * 14 + 11},
        {"equal K beats nothing higher", Join(Pair(H, 13), {Card(H, 12)}), {}, {Card(H, 12, 1)}, 1, 0},
        {"a trump is no heart", {Card(H, 12), Card(H, 11)}, {}, {Card(S, 13), Card(H, 4)}, 1, 0},
        {"pair and single: lowest beaten face is forced",
         Join(Pair(H, 9), {Card(H, 6)}),
         {},
         {Card(H, 10), Card(H, 12)},
         0,
         H * 14 + 6},
        {"trump throw beaten by the heart 5", Join(Pair(S, 9), {Card(S, 13)}), {}, {Card(H, 4)}, 0, S * 14 + 9},
        {"trump throw of the top trumps", {Card(H, 4), Card(D, 4)}, {}, {BigJoker(0)}, 1, 0},
    };
    for (const ThrowCase& c : cases) {
        // A fresh table per row keeps the cards and trick state of one row out of the next.
        CRuleTable table;
        Prepare(table, T, L);
        std::vector<int> hands[4];
        // The thrown cards must also lie in chair 0's hand, because CheckPlay refuses cards the
        // chair does not hold.
        hands[0] = Join(c.thrown, c.ownRest);
        hands[1] = {Card(C, 5), Card(C, 6)};
        hands[2] = c.others;
        hands[3] = {Card(C, 9)};
        LayOut(table, hands, {});
        std::vector<int> thrown = List(c.thrown);
        // HandCounts covers all four chairs, the thrower included. That is why an A kept back in
        // chair 0's own hand makes K-Q fail. With 0 and a null out just the verdict is asked for.
        EXPECT_EQ(table.CheckThrow(thrown.data(), 0, table.HandCounts, 0, nullptr, T, L), c.safe) << c.name;
        int out[64];
        // With 1 the call fills out and returns true whether or not the throw stands, so the
        // result has to be read from out.
        ASSERT_TRUE(table.CheckThrow(thrown.data(), 0, table.HandCounts, 1, out, T, L)) << c.name;
        if (c.forcedFace) {
            EXPECT_EQ(CountValid(out, 64), 1) << c.name;
            EXPECT_EQ(GetCardFaceOf(out[0]), c.forcedFace) << c.name;
            // Matching the face is not enough: the code put in out must be a copy that chair 0
            // really holds.
            EXPECT_TRUE(table.IsHeldBy(0, out[0])) << c.name;
        }
        // the client's check of a selection against cards that include it
        std::vector<int> all = List(Join(Join(hands[0], c.others), Join(hands[1], hands[3])));
        // IsThrowSafe works from one flat card list instead of counts per chair and must come to
        // the same verdict as CheckThrow.
        EXPECT_EQ(table.IsThrowSafe(thrown.data(), all.data(), 64, T, L), c.safe) << c.name;
        // CheckPlay of the throw as a lead
        table.nPlaysInTrick = 0;
        // CheckPlay reports a beaten throw as -1, which keeps it apart from the 0 given for a
        // malformed request.
        int verdict = table.CheckPlay(0, thrown.data(), static_cast<int>(c.thrown.size()), 0, out);
        EXPECT_EQ(verdict, c.safe ? 1 : -1) << c.name;
    }
}

TEST(Throw, ComponentRuleWithoutTheSingleCardBits)
{
    // Without 0x80/0x100 a thrown pair is only beaten by a higher pair.
    CRuleTable table(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                     kobu_config::RuleFlags & ~(RULE_THROW_SINGLES_CHECK | RULE_THROW_SINGLES_FORCE), 0, 3, 162, 3, 45,
                     6, 59, 14, 17, kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    Prepare(table, T, L);
    std::vector<int> hands[4];
    hands[0] = Join(Pair(H, 9), {Card(H, 6)});
    hands[1] = {Card(H, 13)};  // a higher single beats only the single
    hands[2] = {Card(H, 3)};
    hands[3] = Pair(H, 3);
    LayOut(table, hands, {});
    std::vector<int> thrown = List(hands[0]);
    // The A in chair 1 beats the single 7, while the pair of 10s stands because the pair against
    // it is lower. One beaten component is enough to fail the whole throw.
    EXPECT_FALSE(table.CheckThrow(thrown.data(), 0, table.HandCounts, 0, nullptr, T, L));
    int out[64];
    table.CheckThrow(thrown.data(), 0, table.HandCounts, 1, out, T, L);
    EXPECT_EQ(CountValid(out, 64), 1);
    EXPECT_EQ(GetCardFaceOf(out[0]), H * 14 + 6);  // the beaten single, not the pair
    // a pair above the thrown pair beats it instead
    hands[1] = {Card(C, 13)};
    hands[3] = Pair(H, 10);
    hands[0] = Pair(H, 9);
    LayOut(table, hands, {});
    thrown = List(Join(Pair(H, 9), {}));
    // CheckLeadComponents takes the lead as counts by face, so the pair of 10s is one entry of 2.
    // Chair 3's pair of J is higher and beats it.
    CardCounts pairOnly = {};
    pairOnly[H * 14 + 9] = 2;
    pairOnly[H * 14 + 1] = 0;
    EXPECT_FALSE(table.CheckLeadComponents(pairOnly, 0, table.HandCounts, 0, nullptr, T, L));
    // a thrown tractor is beaten by a higher tractor of as many cards, not by
    // a higher pair alone; the thrower then plays the tractor
    hands[0] = Join(Join(Pair(H, 8), Pair(H, 9)), {Card(H, 13)});
    // The two A are a higher pair than either pair in the run, yet they are no run themselves, and
    // they merely equal the thrown A. Nothing is beaten.
    hands[1] = {Card(H, 13, 1), Card(H, 13, 2)};
    hands[2] = {Card(H, 1)};
    hands[3] = {Card(C, 1)};
    LayOut(table, hands, {});
    thrown = List(hands[0]);
    EXPECT_TRUE(table.CheckThrow(thrown.data(), 0, table.HandCounts, 0, nullptr, T, L));
    hands[1] = {Card(C, 2)};
    // Q-Q-K-K is a run of four cards above 9-9-10-10, so that component fails and its four cards
    // are forced.
    hands[3] = Join(Pair(H, 11), Pair(H, 12));
    LayOut(table, hands, {});
    EXPECT_FALSE(table.CheckThrow(thrown.data(), 0, table.HandCounts, 0, nullptr, T, L));
    table.CheckThrow(thrown.data(), 0, table.HandCounts, 1, out, T, L);
    EXPECT_EQ(CountValid(out, 64), 4);
    EXPECT_EQ(GetCardFaceOf(out[0]) / 14, H);
    // With one K fewer chair 3 has a pair and a single but no run, and the throw stands again.
    hands[3] = Join(Pair(H, 11), {Card(H, 12)});
    LayOut(table, hands, {});
    EXPECT_TRUE(table.CheckThrow(thrown.data(), 0, table.HandCounts, 0, nullptr, T, L));
}

// ---- CheckPlay ----

TEST(CheckPlay, RefusesBadRequests)
{
    CRuleTable table;
    Prepare(table, T, L);
    std::vector<int> hands[4];
    // The other chairs hold clubs, so nothing outside the throw 10-10-K can beat it. The third
    // copy of the 10 is deliberately not dealt: asking for it must fail although two cards of that
    // face are held.
    hands[0] = {Card(H, 9), Card(H, 9, 1), Card(D, 2), Card(H, 12)};
    hands[1] = {Card(C, 5)};
    hands[2] = {Card(C, 6)};
    hands[3] = {Card(C, 7)};
    LayOut(table, hands, {});
    // count is kept apart from cards so that a row can claim two cards while listing one.
    struct Case {
        const char* name;
        int chair;
        std::vector<int> cards;
        int count;
        int verdict;
    } cases[] = {
        {"single", 0, {Card(H, 9)}, 1, 1},
        {"pair", 0, {Card(H, 9), Card(H, 9, 1)}, 2, 1},
        {"empty play", 0, {}, 0, 0},
        {"card not held", 0, {Card(H, 9, 2)}, 1, 0},
        {"another chair's card", 0, {Card(C, 5)}, 1, 0},
        {"card twice", 0, {Card(H, 9), Card(H, 9)}, 2, 0},
        {"count differs", 0, {Card(H, 9)}, 2, 0},
        {"code out of range", 0, {200}, 1, 0},
        {"chair out of range", 9, {Card(H, 9)}, 1, 0},
        {"negative chair", -1, {Card(H, 9)}, 1, 0},
        {"mixed suits", 0, {Card(H, 9), Card(D, 2)}, 2, -1},
        {"safe throw", 0, {Card(H, 9), Card(H, 9, 1), Card(H, 12)}, 3, 1},
    };
    for (const Case& c : cases) {
        std::vector<int> play = List(c.cards);
        int out[64];
        EXPECT_EQ(table.CheckPlay(c.chair, play.data(), c.count, 0, out), c.verdict) << c.name;
        if (c.verdict == 1) {
            // Compares all 64 entries, so the -1 padding after the cards must match too.
            EXPECT_EQ(std::vector<int>(out, out + 64), play) << c.name;
        } else {
            EXPECT_EQ(CountValid(out, 64), 0) << c.name;
        }
    }
}

}  // namespace
