#include "selfplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

// Whole hands with four automatic seats: random decks, then fixed ones.
TEST(SelfPlay, ThousandHandsKeepEveryInvariant)
{
    CSelfPlay play(20261218);
    for (int i = 0; i < 1000; ++i) {
        if (!play.PlayHand()) {
            break;
        }
    }
    EXPECT_EQ(play.Failures(), 0) << play.FirstFailure();
    EXPECT_EQ(play.HandsPlayed(), 1000);
    // the hands covered calls, counter-calls, defender wins and round ends
    EXPECT_GT(play.CalledHands(), 0);
    EXPECT_GT(play.CounterCalls(), 0);
    EXPECT_GT(play.DefenderWins(), 0);
    EXPECT_GT(play.RoundEnds(), 0);
}

TEST(SelfPlay, FixedDecks)
{
    std::vector<int> ordered(162);
    std::iota(ordered.begin(), ordered.end(), 0);
    std::vector<int> reversed(ordered.rbegin(), ordered.rend());
    // every heart and diamond "5" and all point cards at the end of the deck,
    // so they fall into the bottom and the last rounds of the deal
    std::vector<int> pointsLast;
    for (int card = 0; card < 162; ++card) {
        if (card >= 156 || (card % 13 != 3 && card % 13 != 8 && card % 13 != 11)) {
            pointsLast.push_back(card);
        }
    }
    for (int card = 0; card < 156; ++card) {
        if (card % 13 == 3 || card % 13 == 8 || card % 13 == 11) {
            pointsLast.push_back(card);
        }
    }
    ASSERT_EQ(pointsLast.size(), 162u);
    CSelfPlay play(42);
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(play.PlayHand(ordered.data())) << play.FirstFailure();
        ASSERT_TRUE(play.PlayHand(reversed.data())) << play.FirstFailure();
        ASSERT_TRUE(play.PlayHand(pointsLast.data())) << play.FirstFailure();
    }
    EXPECT_EQ(play.HandsPlayed(), 30);
}

// Leaders that also lead tractors, tuples and throws; refused throws are
// played with the cards the table names instead.
TEST(SelfPlay, VariedLeadsWithThrows)
{
    CSelfPlay play(777);
    play.SetVariedLeads(TRUE);
    for (int i = 0; i < 300; ++i) {
        if (!play.PlayHand()) {
            break;
        }
    }
    EXPECT_EQ(play.Failures(), 0) << play.FirstFailure();
    EXPECT_EQ(play.HandsPlayed(), 300);
    EXPECT_GT(play.Throws(), 0);
    EXPECT_GT(play.RefusedThrows(), 0);
}
