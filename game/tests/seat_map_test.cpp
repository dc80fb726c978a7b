/*
 * Pins down the number mappings that the table relies on: chairs to seats relative to the own
 * chair and back, neighbouring seats and chairs, card codes and the empty card list. Values
 * outside the range give -1, so a caller has one value to test for.
 */
#include "seat_map.h"

#include <gtest/gtest.h>

#include "cards.h"

TEST(SeatMap, OwnChairTwoMapsEveryChair)
{
    // chair -> seat with own chair 2
    const int seats[4] = {1, 2, 3, 0};
    // The seat is (chair - 2 + 3) % 4, so chair 3 wraps round to seat 0.
    for (int chair = 0; chair < 4; ++chair) {
        EXPECT_EQ(ChairToSeat(chair, 2), seats[chair]) << chair;
        EXPECT_EQ(SeatToChair(seats[chair], 2), chair) << chair;
    }
}

TEST(SeatMap, OwnChairIsAlwaysSeatThreeAndMappingsInvert)
{
    for (int own = 0; own < 4; ++own) {
        EXPECT_EQ(ChairToSeat(own, own), OWN_SEAT);
        // the chair after me is on my left (seat 0)
        EXPECT_EQ(ChairToSeat((own + 1) % 4, own), 0);
        for (int chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(SeatToChair(ChairToSeat(chair, own), own), chair);
        }
    }
}

TEST(SeatMap, OutsideValuesGiveMinusOne)
{
    const int bad[] = {-1, 4, 5, 100, -100};
    for (int v : bad) {
        EXPECT_EQ(ChairToSeat(v, 0), -1) << v;
        EXPECT_EQ(SeatToChair(v, 0), -1) << v;
        EXPECT_EQ(ChairToSeat(0, v), -1) << v;
        EXPECT_EQ(SeatToChair(0, v), -1) << v;
        EXPECT_EQ(PreviousChair(v), -1) << v;
    }
}

TEST(SeatMap, SideSeatsAndPreviousChair)
{
    const int expected[4][2] = {{1, 3}, {0, 2}, {1, 3}, {0, 2}};
    for (int seat = 0; seat < 4; ++seat) {
        int a = 0, b = 0;
        ASSERT_TRUE(GetSideSeats(seat, a, b));
        EXPECT_EQ(a, expected[seat][0]);
        EXPECT_EQ(b, expected[seat][1]);
    }
    // Started at 0, so the -1 must have been written by the failing call.
    int a = 0, b = 0;
    EXPECT_FALSE(GetSideSeats(4, a, b));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(PreviousChair(0), 3);
    EXPECT_EQ(PreviousChair(3), 2);
}

TEST(SeatMap, CardCodesAndEmptyLists)
{
    // A suit spans 39 codes and ranks count from the two: 2 * 39 + 3 = 81 and 3 * 39 + 12 = 129.
    EXPECT_EQ(MakeCardCode(SUIT_HEARTS, RANK_5), 81);
    EXPECT_EQ(MakeCardCode(SUIT_DIAMONDS, RANK_2), 0);
    EXPECT_EQ(MakeCardCode(SUIT_SPADES, RANK_A), 129);
    EXPECT_EQ(MakeCardCode(SUIT_DIAMONDS, 0), -1);
    EXPECT_EQ(MakeCardCode(5, 1), -1);
    EXPECT_EQ(MakeCardCode(-1, 1), -1);
    // The range must be tested before multiplying, since 39 times this suit overflows an int.
    EXPECT_EQ(MakeCardCode(0x7fffffff, 0x7fffffff), -1);
    // The extra last element catches a write past the end.
    int list[HAND_LIST_LEN + 1];
    for (int& v : list) {
        v = 7;
    }
    ClearCardList(list);
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        EXPECT_EQ(list[i], -1);
    }
    EXPECT_EQ(list[HAND_LIST_LEN], 7);
}
