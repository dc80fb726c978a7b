// Follow verdicts and follow hints over three-deck hands, effective suits and
// points; spades trump, level "8".
#include "rules2_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

const int T = SUIT_SPADES;
// Face numbers run from 1 for "2" to 13 for "A", so "5" is 4, "10" is 9 and "K" is 12. Level 7
// therefore means the "8", and Card(H, 4) is the heart 5.
const int L = 7;
const int S = SUIT_SPADES, H = SUIT_HEARTS, D = SUIT_DIAMONDS, C = SUIT_CLUBS;

// The follower's hands: hearts as triples, pairs and singles, or none.
std::vector<int> HeartsMixed()
{
    // None of the six hearts is a "5" or the level card "8", so all six keep hearts as their
    // effective suit. The trumps in this hand are the spade 6 and the joker. The rows below depend
    // on these counts: six hearts, two trumps.
    return {Card(H, 1),  Card(H, 1, 1), Card(H, 1, 2),  // triple "2"
            Card(H, 9),  Card(H, 9, 1),                 // pair "10"
            Card(H, 12),                                // single "K"
            Card(S, 5),  Card(C, 3),    Card(D, 9),    BigJoker(0)};
}
std::vector<int> OneHeart()
{
    // The heart queen sits second, behind a spade, so a hint that begins with it shows led-suit
    // cards being taken ahead of hand order.
    return {Card(S, 5), Card(H, 11), Card(C, 3), Card(D, 9), Card(D, 9, 1)};
}
std::vector<int> NoHearts()
{
    // The one card printed as a heart is the heart 5, which is a trump. This hand is therefore
    // void in hearts and holds two trumps, the spade 6 and the heart 5.
    return {Card(S, 5), Card(C, 3), Card(D, 9), Card(D, 9, 1), Card(H, 4)};
}

// Two tables use this row type, one with the default rules and one with the pattern bit. The
// verdict is compared for equality, so CheckFollow has to return exactly 1 or 0 and not just a
// nonzero value.
struct FollowCase {
    const char* name;
    std::vector<int> lead;
    std::vector<int> hand;
    std::vector<int> play;
    int verdict;
};

// A legal follow has the lead's size and contains as many led-suit cards as the hand can supply,
// up to that size. Six hearts against a four-card lead means four hearts; two hearts against it
// means both, with two free cards. Under the default rules the shape is not checked, so "2" and
// "K" may answer a pair even with pairs in hand.
TEST(CheckFollow, VerdictTable)
{
    const std::vector<int> pairLead = {Card(H, 6), Card(H, 6, 1)};
    const std::vector<int> tractorLead = {Card(H, 10), Card(H, 10, 1), Card(H, 11), Card(H, 11, 1)};
    const std::vector<int> trumpLead = {Card(S, 9), Card(S, 9, 1)};
    const FollowCase cases[] = {
        {"two hearts out of a triple", pairLead, HeartsMixed(), {Card(H, 1), Card(H, 1, 1)}, 1},
        {"two unpaired hearts though a pair is held", pairLead, HeartsMixed(), {Card(H, 1), Card(H, 12)}, 1},
        {"a heart and a spade while hearts are left", pairLead, HeartsMixed(), {Card(H, 9), Card(S, 5)}, 0},
        {"three cards to a pair", pairLead, HeartsMixed(), {Card(H, 1), Card(H, 1, 1), Card(H, 1, 2)}, 0},
        {"one card to a pair", pairLead, HeartsMixed(), {Card(H, 1)}, 0},
        {"the only heart and any other", pairLead, OneHeart(), {Card(H, 11), Card(D, 9)}, 1},
        {"the only heart kept back", pairLead, OneHeart(), {Card(D, 9), Card(D, 9, 1)}, 0},
        {"no hearts: any two", pairLead, NoHearts(), {Card(C, 3), Card(S, 5)}, 1},
        {"heart 5 is a trump, not a heart", pairLead, NoHearts(), {Card(H, 4), Card(D, 9)}, 1},
        {"four hearts of six to a tractor",
         tractorLead,
         HeartsMixed(),
         {Card(H, 1), Card(H, 9), Card(H, 9, 1), Card(H, 12)},
         1},
        {"six hearts held, a spade given",
         tractorLead,
         HeartsMixed(),
         {Card(H, 1), Card(H, 9), Card(H, 12), Card(S, 5)},
         0},
        {"a 2-heart hand gives both and two others",
         tractorLead,
         {Card(H, 3), Card(H, 5), Card(C, 1), Card(C, 2), Card(D, 1)},
         {Card(H, 3), Card(H, 5), Card(C, 1), Card(D, 1)},
         1},
        {"a 2-heart hand giving one",
         tractorLead,
         {Card(H, 3), Card(H, 5), Card(C, 1), Card(C, 2), Card(D, 1)},
         {Card(H, 3), Card(C, 2), Card(C, 1), Card(D, 1)},
         0},
        {"trump lead: the heart 5 must follow", trumpLead, NoHearts(), {Card(H, 4), Card(S, 5)}, 1},
        {"trump lead: trumps kept back", trumpLead, NoHearts(), {Card(H, 4), Card(C, 3)}, 0},
        {"trump lead: the joker is a trump", trumpLead, HeartsMixed(), {BigJoker(0), Card(S, 5)}, 1},
    };
    CRuleTable table;
    for (const FollowCase& c : cases) {
        std::vector<int> lead = List(c.lead), hand = List(c.hand), play = List(c.play);
        // The leads here are each of one effective suit, so the first card stands for the whole
        // lead. Going through GetPlaySuit keeps the led suit in the same terms as the hand, where
        // trumps of several printed suits count as one.
        int ledSuit = table.GetPlaySuit(c.lead[0], T, L);
        // The number of cards played and the number led are passed separately, which lets the rows
        // with one or three cards against a pair be judged on size. The 64 is the slot count of
        // the hand list, not the number of cards held.
        EXPECT_EQ(table.CheckFollow(hand.data(), 64, play.data(), static_cast<int>(c.play.size()), ledSuit,
                                    static_cast<int>(c.lead.size()), lead.data(), T, L),
                  c.verdict)
            << c.name;
    }
}

// The hint takes led-suit cards in hand order first, then fills up with the other cards, also in
// hand order. For the hand with one heart and three cards wanted, that gives the heart queen, then
// the spade 6 and the club 4 from the front of the hand.
TEST(SelectFollowCards, HintTable)
{
    struct HintCase {
        const char* name;
        std::vector<int> hand;
        int ledSuit;
        int wanted;
        std::vector<int> hint;
    } cases[] = {
        {"first two hearts in hand order", HeartsMixed(), H, 2, {Card(H, 1), Card(H, 1, 1)}},
        {"all hearts when just enough", {Card(C, 1), Card(H, 3), Card(H, 6)}, H, 2, {Card(H, 3), Card(H, 6)}},
        {"the only heart then the first others", OneHeart(), H, 3, {Card(H, 11), Card(S, 5), Card(C, 3)}},
        {"no hearts: the first cards", NoHearts(), H, 2, {Card(S, 5), Card(C, 3)}},
        {"trumps include the red 5 and the joker", HeartsMixed(), T, 2, {Card(S, 5), BigJoker(0)}},
    };
    CRuleTable table;
    for (const HintCase& c : cases) {
        std::vector<int> hand = List(c.hand);
        int out[64];
        // The lead is empty because the default rules pick by suit and count. With the pattern bit
        // set, the lead's real cards matter, as the tests further down show.
        std::vector<int> lead = List({});
        EXPECT_EQ(table.SelectFollowCards(hand.data(), 64, out, c.ledSuit, c.wanted, lead.data(), T, L), 1);
        // All 64 slots are compared, so the unused tail has to carry the same padding as List and
        // the order of the chosen cards counts too.
        EXPECT_EQ(std::vector<int>(out, out + 64), List(c.hint)) << c.name;
    }
}

// Random three-deck hands against random leads of one effective suit: the
// hint has the lead's size, comes from the hand, and passes CheckFollow;
// with the pattern bit the hint also passes the pattern check.
void RunHintProperty(CRuleTable& table, uint32_t seed, int rounds)
{
    // A fixed seed repeats the same run with a given standard library. The generator's output is
    // standardized but std::shuffle's use of it is not, so a reported round number may mean
    // another deal elsewhere.
    std::mt19937 rng(seed);
    std::vector<int> deck(162);
    std::iota(deck.begin(), deck.end(), 0);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        int t = static_cast<int>(rng() % 5);
        int l = 1 + static_cast<int>(rng() % 13);
        // Hand sizes run from 10 to 45 cards. The lower bound stays above the longest lead of 8,
        // so a hint of the full lead size can always be built.
        int handSize = 10 + static_cast<int>(rng() % 36);
        std::vector<int> hand(deck.begin(), deck.begin() + handSize);
        // the lead: up to 8 cards of one effective suit from the rest
        int suit = table.GetPlaySuit(deck[handSize], t, l);
        // This is an upper limit, since the remaining cards may run out of the suit first. The
        // first card after the hand defines the suit and so always matches, which keeps the lead
        // from being empty. The checks below use lead.size() for this reason.
        int leadSize = 1 + static_cast<int>(rng() % 8);
        std::vector<int> lead;
        for (int i = handSize; i < 162 && static_cast<int>(lead.size()) < leadSize; ++i) {
            if (table.GetPlaySuit(deck[i], t, l) == suit) {
                lead.push_back(deck[i]);
            }
        }
        std::vector<int> handList = List(hand), leadList = List(lead);
        int out[64];
        table.SelectFollowCards(handList.data(), 64, out, suit, static_cast<int>(lead.size()), leadList.data(), t, l);
        ASSERT_EQ(CountValid(out, 64), static_cast<int>(lead.size())) << "round " << round;
        ASSERT_TRUE(AllDistinct(out, 64));
        for (int i = 0; i < 64; ++i) {
            // Negative entries are padding and are skipped; the count of real cards has already
            // been checked above.
            if (out[i] >= 0) {
                ASSERT_TRUE(std::find(hand.begin(), hand.end(), out[i]) != hand.end());
            }
        }
        ASSERT_TRUE(table.CheckFollow(handList.data(), 64, out, static_cast<int>(lead.size()), suit,
                                      static_cast<int>(lead.size()), leadList.data(), t, l))
            << "round " << round << " trump " << t << " level " << l;
    }
}

TEST(SelectFollowCards, HintAlwaysPassesTheFollowCheck)
{
    CRuleTable table;
    RunHintProperty(table, 1234, 3000);
}

TEST(SelectFollowCards, PatternHintPassesThePatternCheck)
{
    // The pattern bit is ORed onto the configured flags, so the other configured rules stay in
    // force. The two pattern tests below repeat this argument list, and a change to it belongs in
    // all three places.
    CRuleTable table(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                     kobu_config::RuleFlags | RULE_FOLLOW_PATTERN, 0, 3, 162, 3, 45, 6, 59, 14, 17,
                     kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    RunHintProperty(table, 99, 1500);
}

// The hand holds three "2"s and two "10"s, so "2" with "K" breaks up a pair that could have been
// given, while the two "10"s satisfy the lead.
TEST(CheckFollow, PatternBitAsksForPairs)
{
    CRuleTable table(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                     kobu_config::RuleFlags | RULE_FOLLOW_PATTERN, 0, 3, 162, 3, 45, 6, 59, 14, 17,
                     kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    std::vector<int> lead = List({Card(H, 6), Card(H, 6, 1)});
    std::vector<int> hand = List(HeartsMixed());
    std::vector<int> unpaired = List({Card(H, 1), Card(H, 12)});
    std::vector<int> paired = List({Card(H, 9), Card(H, 9, 1)});
    EXPECT_FALSE(table.CheckFollow(hand.data(), 64, unpaired.data(), 2, H, 2, lead.data(), T, L));
    EXPECT_TRUE(table.CheckFollow(hand.data(), 64, paired.data(), 2, H, 2, lead.data(), T, L));
    int out[64];
    table.SelectFollowCards(hand.data(), 64, out, H, 2, lead.data(), T, L);
    // Only equal faces are required, so the hint may take its pair from the triple "2" or from the
    // "10"s.
    EXPECT_EQ(GetCardFaceOf(out[0]), GetCardFaceOf(out[1]));
    // without the bit the unpaired follow is legal
    CRuleTable plain;
    EXPECT_TRUE(plain.CheckFollow(hand.data(), 64, unpaired.data(), 2, H, 2, lead.data(), T, L));
}

// The demand is limited by what the hand holds. Against 9-9-10-10, a hand with 2-2-3-3 must give
// that tractor, and 2-2-K-A fails. Against three jacks, a hand with no triple must still give its
// pair of "6"s, and with no pair at all three single hearts pass.
TEST(CheckFollow, PatternBitTable)
{
    CRuleTable table(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                     kobu_config::RuleFlags | RULE_FOLLOW_PATTERN, 0, 3, 162, 3, 45, 6, 59, 14, 17,
                     kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
    const std::vector<int> tractorLead = {Card(H, 8), Card(H, 8, 1), Card(H, 9), Card(H, 9, 1)};
    const std::vector<int> tractorHand = {Card(H, 1),  Card(H, 1, 1), Card(H, 2), Card(H, 2, 1),
                                          Card(H, 12), Card(H, 13),   Card(C, 5)};
    const std::vector<int> tripleLead = {Card(H, 10), Card(H, 10, 1), Card(H, 10, 2)};
    const std::vector<int> pairHand = {Card(H, 5), Card(H, 5, 1), Card(H, 6), Card(H, 9), Card(C, 5)};
    const FollowCase cases[] = {
        {"a tractor answers a tractor",
         tractorLead,
         tractorHand,
         {Card(H, 1), Card(H, 1, 1), Card(H, 2), Card(H, 2, 1)},
         1},
        {"a pair and singles while a tractor is held",
         tractorLead,
         tractorHand,
         {Card(H, 1), Card(H, 1, 1), Card(H, 12), Card(H, 13)},
         0},
        {"a triple answered with the pair", tripleLead, pairHand, {Card(H, 5), Card(H, 5, 1), Card(H, 6)}, 1},
        {"a triple answered with singles", tripleLead, pairHand, {Card(H, 5), Card(H, 6), Card(H, 9)}, 0},
        {"no pair held: singles",
         tripleLead,
         {Card(H, 3), Card(H, 6), Card(H, 9), Card(C, 5)},
         {Card(H, 3), Card(H, 6), Card(H, 9)},
         1},
    };
    for (const FollowCase& c : cases) {
        std::vector<int> lead = List(c.lead), hand = List(c.hand), play = List(c.play);
        EXPECT_EQ(table.CheckFollow(hand.data(), 64, play.data(), static_cast<int>(c.play.size()), H,
                                    static_cast<int>(c.lead.size()), lead.data(), T, L),
                  c.verdict)
            << c.name;
        // The hint is computed from the hand and lead alone, so it must be legal in the rows whose
        // listed play is rejected as well.
        int out[64];
        table.SelectFollowCards(hand.data(), 64, out, H, static_cast<int>(c.lead.size()), lead.data(), T, L);
        EXPECT_TRUE(table.CheckFollow(hand.data(), 64, out, static_cast<int>(c.lead.size()), H,
                                      static_cast<int>(c.lead.size()), lead.data(), T, L))
            << c.name;
    }
}

TEST(EffectiveSuit, SuitsAndPoints)
{
    CRuleTable table;
    EXPECT_EQ(table.GetPlaySuit(Card(H, 4), T, L), T);  // heart 5
    EXPECT_EQ(table.GetPlaySuit(Card(C, 2), T, L), T);  // club 3, partner suit
    EXPECT_EQ(table.GetPlaySuit(Card(D, 2), T, L), D);  // diamond 3 stays plain
    EXPECT_EQ(table.GetPlaySuit(Card(D, L), T, L), T);  // off-suit level card
    EXPECT_EQ(table.GetPlaySuit(SmallJoker(), T, L), T);
    // Card numbers run from 0 to 161. The values just outside each end give -1 instead of a suit.
    EXPECT_EQ(table.GetPlaySuit(-1, T, L), -1);
    EXPECT_EQ(table.GetPlaySuit(162, T, L), -1);
    std::vector<int> mixed = List({Card(S, 9), Card(H, 4), Card(D, 9)});
    // With clubs as trump the list holds a plain spade, a trump and a plain diamond. GetListSuit
    // still reports the suit of the first card, so its result does not prove that a list is of one
    // suit; CountSuitsInList gives 3 for the same cards.
    EXPECT_EQ(table.GetListSuit(mixed.data(), 64, SUIT_CLUBS, L), SUIT_SPADES);
    EXPECT_EQ(table.CountSuitsInList(mixed.data(), 64, SUIT_CLUBS, L), 3);
    std::vector<int> none = List({});
    EXPECT_EQ(table.GetListSuit(none.data(), 64, T, L), -1);
    // With spades as trump again, the spade 10 and the heart 5 both count, which makes 2.
    EXPECT_EQ(table.CountSuitInList(mixed.data(), 64, T, T, L), 2);
    // A face is numbered as suit * 14 + face, without the deck, so copies from different decks
    // share one number.
    EXPECT_EQ(table.CountFaceInList(mixed.data(), 64, H * 14 + 4), 1);
    CardCounts counts = {};
    table.CardsToCounts(mixed.data(), 64, counts);
    EXPECT_EQ(table.CountSuitInCounts(counts, T, T, L), 2);
    // Unlike GetListSuit, the counts version answers -1 when suits are mixed, here trump and
    // diamonds.
    EXPECT_EQ(table.GetCountsSuit(counts, T, L), -1);
    // points: 5s count 5, 10s and Ks 10, jokers nothing; three decks hold 300
    int total = 0;
    // The loop includes one invalid number at each end, and these must add nothing. One deck has 4
    // * (5 + 10 + 10) = 100 points.
    for (int card = -1; card <= 162; ++card) {
        total += table.GetCardPoints(card);
    }
    EXPECT_EQ(total, 300);
    EXPECT_EQ(table.GetCardPoints(Card(C, 12, 2)), 10);
    EXPECT_EQ(table.GetCardPoints(Card(C, 9)), 10);
    EXPECT_EQ(table.GetCardPoints(Card(D, 4, 1)), 5);
    EXPECT_EQ(table.GetCardPoints(BigJoker(2)), 0);
    // Heart 5, spade K, club 10 and diamond A give 5 + 10 + 10 + 0 = 25.
    std::vector<int> trick = List({Card(H, 4), Card(S, 12), Card(C, 9), Card(D, 13)});
    EXPECT_EQ(table.GetTrickPoints(0, trick.data(), 0), 25);
}

}  // namespace
