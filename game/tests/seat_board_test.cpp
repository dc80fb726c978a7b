/*
 * Exercises the seat board's state and layout arithmetic by plain calls, with text sizes handed in
 * as numbers so that nothing has to be drawn. Chair-based calls are turned into seats relative to
 * the own chair, so a board gets its own chair before chair data goes in. Panel, icon, clock and
 * mark positions come from free functions of seat and geometry, and the expected numbers are
 * worked out for two screen sizes. The later tests feed game states to the board and compare the
 * returned actions, flags and clock with the phase of the game.
 */
#include "seat_board_core.h"

#include <gtest/gtest.h>

#include "game_state_core.h"
#include "table_fixture.h"

namespace {

// Width, height and the flag for the small layout. The panel length follows the flag: 229 on the
// large table, 200 on the small one.
const TableGeometry kLarge = {1024, 768, false};
const TableGeometry kSmall = {800, 600, true};

// The own chair goes in first because seats are counted from it: seat = (chair - own + 3) % 4, so
// chair 0 with own chair 2 lands on seat 1.
CSeatBoardCore BoardWithOwnChair(int own)
{
    CSeatBoardCore board;
    board.SetOwnChair(own);
    return board;
}

// LoadSnapshot takes bytes and a length, so the struct is passed as it lies in memory, at its full
// size.
CGameStateCore StateFrom(const TableSnapshotInfo& s)
{
    CGameStateCore state;
    state.LoadSnapshot(reinterpret_cast<const uint8_t*>(&s), sizeof(s));
    return state;
}

}  // namespace

TEST(SeatBoard, PlayersLandOnTheirSeats)
{
    CSeatBoardCore board = BoardWithOwnChair(2);
    // Own chair 2 sends chairs 0, 1, 2, 3 to seats 1, 2, 3, 0. Chair 9 has no seat, yet the count
    // of 5 includes it, so the loader has to step over that record and keep the other four.
    const SeatPlayer players[] = {
        {100, 0, 7, "north"}, {101, 1, 8, "east"}, {102, 2, 9, "me"}, {103, 3, 10, "west"}, {104, 9, 0, "bad"},
    };
    board.LoadSeatPlayers(players, 5);
    EXPECT_EQ(board.GetSeatName(3), "me");
    EXPECT_EQ(board.GetSeatName(0), "west");
    EXPECT_EQ(board.GetSeatName(1), "north");
    EXPECT_EQ(board.GetSeatName(2), "east");
    EXPECT_EQ(board.GetPanel(1)->UserId, 100);
    EXPECT_EQ(board.GetPanel(1)->RecordValue, 7);
    // A seat outside 0 to 3 has an empty name but a null panel, so a caller must test the panel
    // pointer before reading through it.
    EXPECT_EQ(board.GetSeatName(4), "");
    EXPECT_EQ(board.GetPanel(-1), nullptr);
}

TEST(SeatBoard, ChairOperationsIgnoreChairsOutsideTheTable)
{
    CSeatBoardCore board = BoardWithOwnChair(0);
    // With own chair 0, chair 1 is seat 0 and chair 0 is seat 3. SetPoints takes a chair while
    // GetPanel takes a seat, hence the different numbers below.
    board.SetPoints(1, 40);
    board.SetOffline(3, 1);
    board.SetPoints(-1, 99);
    board.SetPoints(4, 99);
    board.SetOffline(7, 1);
    EXPECT_EQ(board.GetPanel(0)->Points, 40);
    EXPECT_EQ(board.GetOffline(3), 1);
    EXPECT_EQ(board.GetOffline(-1), 0);
    // MarkReady answers with the seat it marked, or -1 when the chair is not at the table.
    EXPECT_EQ(board.MarkReady(5), -1);
    EXPECT_EQ(board.MarkReady(0), 3);
    EXPECT_EQ(board.GetPanel(3)->Ready, 1);
    // The refused 99 must not have reached a real panel. An index wrapped modulo 4 would let it:
    // chair 4 would become chair 0, which is seat 3.
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_NE(board.GetPanel(seat)->Points, 99);
    }
}

TEST(SeatBoard, RedFiveCountersAreBoundedAndDrawOnePicture)
{
    CSeatBoardCore board = BoardWithOwnChair(0);
    // Counters are held to 0 to 3, so 9 is stored as 3 and -2 as 0.
    board.SetHeartFivesTaken(0, 3);
    board.SetDiamondFivesLost(0, 9);
    board.SetHeartFivesLost(0, -2);
    const SeatPanel* p = board.GetPanel(3);
    EXPECT_EQ(p->RedFives[HEART_FIVES_TAKEN], 3);
    EXPECT_EQ(p->RedFives[DIAMOND_FIVES_LOST], 3);
    EXPECT_EQ(p->RedFives[HEART_FIVES_LOST], 0);
    // PlanRedFiveIcons is given just a seat, so the screen geometry has to reach the panel through
    // LayoutPanelText first.
    board.LayoutPanelText(3, kLarge, PanelTextSizes{40, 16, 20, 20, 16, 16});
    const std::vector<PanelIcon> icons = board.PlanRedFiveIcons(3);
    // Three counters were set but one is zero. That one draws nothing and leaves no gap, so the
    // second icon sits one step of 30 after the first: 2, then 32.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].Resource, 316);
    EXPECT_EQ(icons[1].Resource, 325);
    const BoardRect area = board.IconAreaOf(3, kLarge);
    EXPECT_EQ(icons[0].X, area.left + 2);
    EXPECT_EQ(icons[1].X, area.left + 32);
    EXPECT_EQ(icons[0].Y, area.top - 3);
}

TEST(SeatBoard, RedFiveResources)
{
    // Pictures lie in runs of three per counter, and the count picks one within the run: heart
    // fives taken start at 314, so a count of 3 gives 314 + 2 = 316. A count of 7 uses the third
    // picture. A count of 0, or the unknown counter 9, gives 0.
    const int cases[][3] = {{HEART_FIVES_TAKEN, 1, 314},  {HEART_FIVES_TAKEN, 3, 316},
                            {HEART_FIVES_LOST, 1, 317},   {DIAMOND_FIVES_TAKEN, 2, 321},
                            {DIAMOND_FIVES_LOST, 3, 325}, {DIAMOND_FIVES_LOST, 0, 0},
                            {DIAMOND_FIVES_LOST, 7, 325}, {9, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RedFiveIconResource(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    }
}

TEST(SeatBoard, PartnerOfTheBankerUsesTheBankerBackground)
{
    CSeatBoardCore board = BoardWithOwnChair(0);
    board.MarkBanker(2);  // seat 1
    EXPECT_EQ(board.GetPanel(1)->Banker, 1);
    EXPECT_EQ(board.GetPanel(3)->Banker, 0);
    // Seat 3 sits opposite seat 1 and is its partner. Its own Banker flag stays 0, so the
    // background cannot be chosen from that flag alone.
    EXPECT_TRUE(board.UsesBankerBackground(3));
    EXPECT_TRUE(board.UsesBankerBackground(1));
    EXPECT_FALSE(board.UsesBankerBackground(0));
    EXPECT_FALSE(board.UsesBankerBackground(2));
    // No chair is -1, which takes the flag off the four seats and marks nobody.
    board.MarkBanker(-1);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(board.GetPanel(seat)->Banker, 0);
    }
}

TEST(SeatBoard, CountdownGlyphs)
{
    // Seconds, then the tens and units glyphs. The seconds are held to 0 to 99 before the split,
    // so 123 shows 9 9 and -4 shows 0 0.
    const int cases[][3] = {{5, 0, 5}, {30, 3, 0}, {0, 0, 0}, {99, 9, 9}, {123, 9, 9}, {-4, 0, 0}};
    for (const auto& c : cases) {
        int glyphs[2];
        CountdownGlyphs(c[0], glyphs);
        EXPECT_EQ(glyphs[0], c[1]) << c[0];
        EXPECT_EQ(glyphs[1], c[2]) << c[0];
    }
}

TEST(SeatBoard, PanelRectangles)
{
    EXPECT_EQ(PanelLength(kSmall.Small), 200);
    // Panels are 27 thick and centred on their screen edge, with the side panels raised by 36.
    // Seat 0 on the large table starts at 384 - 114 - 36 = 234 and ends at 234 + 229 = 463, where
    // 114 is 229 / 2 with the half dropped.
    const struct {
        TableGeometry g;
        int seat;
        BoardRect r;
    } cases[] = {
        {kLarge, 0, {0, 384 - 114 - 36, 27, 384 - 114 - 36 + 229}},
        {kLarge, 1, {512 - 114, 0, 512 - 114 + 229, 27}},
        {kLarge, 2, {1024 - 27, 234, 1024, 463}},
        {kLarge, 3, {398, 741, 627, 768}},
        {kSmall, 0, {0, 300 - 100 - 36, 27, 364}},
        {kSmall, 3, {300, 573, 500, 600}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPanelRect(c.seat, c.g), c.r) << c.seat;
    }
    EXPECT_TRUE(GetPanelRect(4, kLarge).IsEmpty());
}

TEST(SeatBoard, IconAreasAndClocks)
{
    // seat 0: below its panel, 33 thick; the banker's begins 30 further
    EXPECT_EQ(GetIconArea(0, kLarge, false), (BoardRect{0, 463, 33, 613}));
    EXPECT_EQ(GetIconArea(0, kLarge, true), (BoardRect{0, 493, 33, 643}));
    EXPECT_EQ(GetIconArea(1, kLarge, false), (BoardRect{627, 0, 777, 33}));
    EXPECT_EQ(GetIconArea(2, kLarge, false), (BoardRect{991, 463, 1024, 613}));
    EXPECT_EQ(GetIconArea(3, kLarge, false), (BoardRect{627, 741, 777, 768}));
    // On the small screen this area lies left of the panel, which starts at 300: the banker's 30
    // puts the right edge at 270, and the length of 150 puts the left edge at 120.
    EXPECT_EQ(GetIconArea(3, kSmall, true), (BoardRect{120, 573, 270, 600}));
    // The clock is 30 by 24 and ends where the panel begins: at y 234 for seats 0 and 2, at x 398
    // for seats 1 and 3.
    EXPECT_EQ(GetClockRect(0, kLarge, false), (BoardRect{0, 210, 30, 234}));
    EXPECT_EQ(GetClockRect(1, kLarge, false), (BoardRect{368, 1, 398, 25}));
    EXPECT_EQ(GetClockRect(2, kLarge, false), (BoardRect{994, 210, 1024, 234}));
    EXPECT_EQ(GetClockRect(3, kLarge, false), (BoardRect{368, 742, 398, 766}));
    // The last argument lifts seat 3's clock off the bottom edge, while seat 1's clock stays where
    // it was.
    EXPECT_EQ(GetClockRect(3, kLarge, true), (BoardRect{398, 584, 428, 608}));
    EXPECT_EQ(GetClockRect(1, kLarge, true), GetClockRect(1, kLarge, false));
}

TEST(SeatBoard, MarkPositions)
{
    const BoardRect played = {100, 200, 300, 300};  // centre (200, 250)
    // Offsets count from the centre. The ready mark's base is (200 - 43, 250 - 19) = (157, 231),
    // then it moves outward by seat: 350 sideways for seats 0 and 2, 70 up for seat 1, 130 down
    // for seat 3.
    EXPECT_EQ(GetHostedMarkPos(played), (BoardPoint{70, 228 - 70}));
    EXPECT_EQ(GetReadyMarkPos(0, played), (BoardPoint{157 - 350, 231}));
    EXPECT_EQ(GetReadyMarkPos(1, played), (BoardPoint{157, 231 - 70}));
    EXPECT_EQ(GetReadyMarkPos(2, played), (BoardPoint{157 + 350, 231}));
    EXPECT_EQ(GetReadyMarkPos(3, played), (BoardPoint{157, 231 + 130}));
    EXPECT_EQ(GetBottomWaitPos(played), (BoardPoint{113, 235 - 50}));
    EXPECT_EQ(GetOfflineMarkPos(0, kLarge), (BoardPoint{40, 214}));
    EXPECT_EQ(GetOfflineMarkPos(1, kLarge), (BoardPoint{378, 35}));
    EXPECT_EQ(GetOfflineMarkPos(2, kLarge), (BoardPoint{947, 214}));
    EXPECT_EQ(GetOfflineMarkPos(3, kLarge), (BoardPoint{328, 741}));
    // The icon starts 5 past the panel's end, 463 + 5 at the sides and 627 + 5 at top and bottom.
    // It uses the strip of 30 that the banker's shifted icon area leaves free.
    EXPECT_EQ(GetBankerIconPos(0, kLarge), (BoardPoint{0, 468}));
    EXPECT_EQ(GetBankerIconPos(1, kLarge), (BoardPoint{632, 0}));
    EXPECT_EQ(GetBankerIconPos(2, kLarge), (BoardPoint{999, 468}));
    EXPECT_EQ(GetBankerIconPos(3, kLarge), (BoardPoint{632, 743}));
    const BoardRect client = {0, 0, 1024, 768};
    EXPECT_EQ(GetCallPhasePicturePos(client, false, 768), (BoardPoint{683, 536}));
    EXPECT_EQ(GetCallPhasePicturePos({0, 0, 800, 560}, true, 600), (BoardPoint{584, 350}));
}

TEST(SeatBoard, TextOriginsFromMeasuredSizes)
{
    CSeatBoardCore board;
    // Unequal sizes show which one moves what: the 40 shifts a name by its half, 20, and the 22
    // shifts it by a further 11.
    const PanelTextSizes z = {40, 16, 22, 20, 16, 16};
    board.LayoutPanelText(0, kLarge, z);
    const SeatPanel* p0 = board.GetPanel(0);
    EXPECT_EQ(p0->NamePos, (BoardPoint{21, 463 - 114 - 20 - 11}));
    EXPECT_EQ(p0->PointsPos, (BoardPoint{23, 463 - 16 - 22 - 4}));
    EXPECT_EQ(p0->LabelPos, (BoardPoint{21, 463 - 16 - 2}));
    board.LayoutPanelText(1, kLarge, z);
    const SeatPanel* p1 = board.GetPanel(1);
    EXPECT_EQ(p1->NamePos, (BoardPoint{492 + 11, 5}));
    EXPECT_EQ(p1->PointsPos, (BoardPoint{402, 3}));
    EXPECT_EQ(p1->LabelPos, (BoardPoint{398 + 22 + 6, 5}));
    board.LayoutPanelText(2, kLarge, z);
    const SeatPanel* p2 = board.GetPanel(2);
    // Seat 2's name starts at the far end of the stretch that seat 0's name covers: 318 + 40 =
    // 358.
    EXPECT_EQ(p2->NamePos, (BoardPoint{1024 - 21, 463 - 114 + 20 - 11}));
    EXPECT_EQ(p2->PointsPos, (BoardPoint{1024 - 23, 461}));
    EXPECT_EQ(p2->LabelPos, (BoardPoint{1024 - 21, 463 - 22 - 4}));
    board.LayoutPanelText(3, kLarge, z);
    const SeatPanel* p3 = board.GetPanel(3);
    EXPECT_EQ(p3->NamePos, (BoardPoint{503, 768 - 21}));
    EXPECT_EQ(p3->PointsPos, (BoardPoint{402, 768 - 23}));
    // a small screen puts seat 3's icons left of the panel
    board.SetHeartFivesTaken(board.GetOwnChair(), 1);
    board.SetDiamondFivesTaken(board.GetOwnChair(), 1);
    // A second layout with the other geometry replaces the first, so the icons now step leftwards
    // from the panel: 241, then 211.
    board.LayoutPanelText(3, kSmall, z);
    const std::vector<PanelIcon> icons = board.PlanRedFiveIcons(3);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].X, 300 - 60 + 1);
    EXPECT_EQ(icons[1].X, 300 - 90 + 1);
}

TEST(SeatBoard, GameStartMarksTheBankerFromTheSecondGame)
{
    // The mark needs both a game number of at least 2 and no level change, so game 2 appears once
    // with each outcome.
    const struct {
        int game, levelChange;
        bool marked;
    } cases[] = {{1, 0, false}, {2, 0, true}, {5, 0, true}, {2, 1, false}};
    for (const auto& c : cases) {
        CGameStateCore state;
        state.GetSnapshot().nGameNumber = c.game;
        state.GetSnapshot().nClientLevelChange = c.levelChange;
        state.SetBanker(1);
        CSeatBoardCore board = BoardWithOwnChair(0);
        // Leftover points and a clock on seat 2 give the reset something to remove.
        board.SetPoints(0, 30);
        board.StartClock(2, 30);
        const SeatStartActions a = board.ResetForGameStart(state);
        EXPECT_EQ(a.StartViewClock, c.marked) << c.game;
        EXPECT_EQ(board.GetPanel(0)->Banker, c.marked ? 1 : 0) << c.game;
        // Banker chair 1 is seat 0 here. The reset picks the clock's seat but leaves the clock
        // hidden, and reports through StartViewClock that one is due.
        EXPECT_EQ(board.GetClockSeat(), c.marked ? 0 : -1) << c.game;
        EXPECT_EQ(board.IsClockShown(), 0);
        EXPECT_EQ(board.GetPanel(3)->Points, 0);
        EXPECT_EQ(board.GetPanel(2)->Ready, 1);
    }
}

TEST(SeatBoard, LoadFromSnapshotsOfEachPhase)
{
    CTableFixture table;
    // Each phase gets a fresh board, so nothing from one load can pass for the result of the next.
    CSeatBoardCore idleBoard = BoardWithOwnChair(1);
    const SeatLoadActions idle = idleBoard.LoadFromGameState(StateFrom(table.Snapshot(1)));
    EXPECT_FALSE(idle.BankerMarked || idle.ShowBottomWait || idle.StartViewClock);

    ASSERT_TRUE(table.Start());
    CSeatBoardCore calling = BoardWithOwnChair(1);
    const SeatLoadActions call = calling.LoadFromGameState(StateFrom(table.Snapshot(1)));
    EXPECT_FALSE(call.BankerMarked);  // the first game
    EXPECT_FALSE(call.StartViewClock);

    ASSERT_TRUE(table.PassAll());
    // Read once the calls are over. The banker and the chair after it then load the same phase
    // from two sides: the other chair waits for the bottom, the banker does not.
    const int banker = table.Table().nBanker;
    const int other = (banker + 1) % 4;
    CSeatBoardCore waiting = BoardWithOwnChair(other);
    EXPECT_TRUE(waiting.LoadFromGameState(StateFrom(table.Snapshot(other))).ShowBottomWait);
    CSeatBoardCore burying = BoardWithOwnChair(banker);
    EXPECT_FALSE(burying.LoadFromGameState(StateFrom(table.Snapshot(banker))).ShowBottomWait);

    ASSERT_TRUE(table.Bury());
    ASSERT_TRUE(table.PlayOne());
    CSeatBoardCore playing = BoardWithOwnChair(other);
    // A wrong flag planted beforehand: the load has to clear it as well as set the right one,
    // which the loop below compares seat by seat.
    playing.SetBankerFlag(other, 1);
    const CGameStateCore state = StateFrom(table.Snapshot(other));
    const SeatLoadActions play = playing.LoadFromGameState(state);
    EXPECT_TRUE(play.StartViewClock);
    EXPECT_TRUE(play.BankerMarked);
    EXPECT_EQ(playing.GetClockSeat(), ChairToSeat(state.GetCurrentChair(), other));
    EXPECT_EQ(playing.GetSecondsLeft(), state.GetMoveSeconds());
    EXPECT_EQ(playing.IsClockRunning(), 1);
    EXPECT_EQ(playing.GetWarningSounds(), 1);
    EXPECT_EQ(playing.GetTrickComplete(), 0);  // one play made in the trick
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(playing.GetPanel(seat)->Banker, seat == ChairToSeat(banker, other) ? 1 : 0);
        EXPECT_EQ(playing.GetPanel(seat)->Ready, 1);
    }
}

TEST(SeatBoard, ClockOperations)
{
    CSeatBoardCore board;
    // Set before the clock starts, to show that StartClock leaves it alone while ClearClock puts
    // it back to 0.
    board.SetWarningSounds(1);
    board.StartClock(2, 30);
    EXPECT_EQ(board.GetClockSeat(), 2);
    EXPECT_EQ(board.IsClockShown(), 1);
    EXPECT_EQ(board.GetWarningSounds(), 1);  // left as it was
    board.TickClock();
    EXPECT_EQ(board.GetSecondsLeft(), 29);
    board.StartClock(-1, 10);  // nothing
    EXPECT_EQ(board.GetClockSeat(), 2);
    board.ClearClock();
    EXPECT_EQ(board.GetClockSeat(), -1);
    EXPECT_EQ(board.IsClockShown(), 0);
    EXPECT_EQ(board.GetWarningSounds(), 0);
}
