/*
 * Checks CGameStateCore, which keeps a player's picture of the table in a 2960-byte snapshot whose
 * fields sit at fixed byte offsets. The snapshot is filled whole by LoadSnapshot, or step by step
 * by ApplyGameStart, the setters, the Mark calls and StoreSeatCards, and the phase predicates must
 * agree whichever way was taken. Quit requests are counted outside it, so a fetched table leaves
 * them alone. The planning calls return positions and glyphs as plain values, which lets the
 * layout be checked without drawing. Where a real hand is needed, CTableFixture plays one and
 * supplies its snapshots.
 */
#include "game_state_core.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game_records.h"
#include "seat_map.h"
#include "table_fixture.h"

namespace {

// Reads by byte offset and not by field name, so a field that moves inside the struct fails the
// test even though the code still compiles. The offset is not checked: it must be 2956 or less.
int At(const CGameStateCore& state, int offset)
{
    int value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&state.GetSnapshot()) + offset, sizeof(value));
    return value;
}

}  // namespace

TEST(GameState, StartsZeroed)
{
    CGameStateCore state;
    // Asserted before the loop, which reads 2960 bytes through the raw pointer and relies on this
    // size.
    ASSERT_EQ(state.GetSnapshotSize(), 2960);
    const uint8_t* p = state.GetSnapshotBuffer();
    for (int i = 0; i < 2960; ++i) {
        ASSERT_EQ(p[i], 0) << i;
    }
    EXPECT_TRUE(state.IsIdle());
}

// Level 0 gives a space, while levels outside 0 to 13 give an empty text. Level 9 takes two
// full-width characters, four bytes, so the length of a name is not constant.
TEST(GameState, LevelNamesAreGbkFullWidth)
{
    const struct {
        int level;
        const char* name;
    } cases[] = {
        {0, " "},         {1, "\xA3\xB2"},  {2, "\xA3\xB3"},  {8, "\xA3\xB9"},  {9, "\xA3\xB1\xA3\xB0"},
        {10, "\xA3\xCA"}, {11, "\xA3\xD1"}, {12, "\xA3\xCB"}, {13, "\xA3\xC1"}, {14, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        // Wrapped in std::string so that the bytes are compared and not the addresses.
        EXPECT_EQ(std::string(CGameStateCore::LevelName(c.level)), c.name) << c.level;
    }
}

TEST(GameState, ApplyGameStartCopiesEveryField)
{
    GameStartInfo start;
    int32_t* words = reinterpret_cast<int32_t*>(&start);
    for (int i = 0; i < static_cast<int>(sizeof(start) / 4); ++i) {
        // A different value in each word makes a field copied from the wrong place show up.
        words[i] = 1000 + i;
    }
    start.nTrumpSuit = 2;
    start.nLevel = 4;
    CGameStateCore state;
    // Both counters are made nonzero first, so the zeros expected at the end prove a reset.
    state.RaiseTimeoutCount();
    state.SetCardsShown(3);
    state.ApplyGameStart(&start);
    // snapshot offset <- start offset
    const int pairs[][2] = {{0, 0},   {4, 4},   {8, 8},   {12, 12}, {16, 16}, {20, 20}, {28, 24}, {32, 28},
                            {44, 72}, {48, 76}, {52, 80}, {56, 84}, {60, 88}, {80, 92}, {64, 96}};
    // The two layouts drift apart: {28, 24} means that snapshot byte 28 comes from word 6 of the
    // start record, 24 / 4.
    for (const auto& p : pairs) {
        EXPECT_EQ(At(state, p[0]), words[p[1] / 4]) << "snapshot +" << p[0];
    }
    EXPECT_EQ(state.GetTrumpSuit(), 2);
    EXPECT_EQ(state.GetLevel(), 4);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(At(state, 1100 + 4 * i), words[(40 + 4 * i) / 4]);
    }
    // The 45 ints fill bytes 100 to 279 of the start record, so the six that follow begin at 280.
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(At(state, 1164 + 4 * i), words[(100 + 4 * i) / 4]);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(state, 848 + 4 * i), words[(280 + 4 * i) / 4]);
    }
    // untouched: table flags, and the call copies reset, call card the heart "5"
    EXPECT_EQ(At(state, 24), 0);
    EXPECT_EQ(state.GetCallCard(), 81);
    EXPECT_EQ(state.GetCardsShown(), 0);
    EXPECT_EQ(state.GetTimeoutCount(), 0);
}

// Values go in through the setters and are read back by raw offset, which ties each setter to its
// place in the snapshot. Quit requests are kept for chairs 0 to 3: another chair is ignored when
// adding and reads as 0, so it cannot index outside the counters.
TEST(GameState, AccessorsReadTheirOffsets)
{
    CGameStateCore state;
    state.SetBanker(2);
    state.SetLastCaller(1);
    state.SetCallCard(94);
    state.SetCardsShown(2);
    state.SetRedFiveFlag(1);
    state.SetDealFinished(1);
    state.AddQuitRequest(3);
    state.AddQuitRequest(3);
    state.AddQuitRequest(4);  // outside: ignored
    state.AddQuitRequest(-1);
    EXPECT_EQ(At(state, 16), 2);
    EXPECT_EQ(At(state, 68), 1);
    EXPECT_EQ(At(state, 72), 94);
    EXPECT_EQ(At(state, 76), 2);
    EXPECT_EQ(At(state, 84), 1);
    EXPECT_EQ(At(state, 88), 1);
    EXPECT_EQ(state.GetQuitRequests(3), 2);
    EXPECT_EQ(state.GetQuitRequests(4), 0);
    EXPECT_EQ(state.GetQuitRequests(-1), 0);
}

TEST(GameState, SnapshotCopyTakesExactlyItsSize)
{
    // One byte more than a snapshot, so the same buffer serves the short, exact and long cases.
    std::vector<uint8_t> body(2961, 0x11);
    CGameStateCore state;
    EXPECT_FALSE(state.LoadSnapshot(body.data(), 2959));
    EXPECT_FALSE(state.LoadSnapshot(body.data(), 0));
    EXPECT_FALSE(state.LoadSnapshot(nullptr, 2960));
    // The refused loads left the state as it was.
    EXPECT_EQ(state.GetGameNumber(), 0);
    EXPECT_TRUE(state.LoadSnapshot(body.data(), 2960));
    EXPECT_EQ(state.GetGameNumber(), 0x11111111);
    // a longer body gives its first 2960 bytes
    body[0] = 0x22;
    body[2960] = 0x33;
    EXPECT_TRUE(state.LoadSnapshot(body.data(), 2961));
    // The game number is the first int of the snapshot; on a little-endian machine its low byte is
    // body[0].
    EXPECT_EQ(state.GetGameNumber() & 0xFF, 0x22);
    // The 0x33 placed just past the snapshot's end does not show up in the totals.
    EXPECT_EQ(state.GetSnapshot().Totals[3], 0x11111111);
}

// The play's number in the trick picks its slot. The expected slots fit (plays + 3) % 4: 1 gives
// 0, 4 gives 3, and 0 also gives 3, so a count of 0 lands with the fourth play.
TEST(GameState, StoreSeatCardsSlots)
{
    const struct {
        int plays;
        int slot;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 3}};
    for (const auto& c : cases) {
        CardsPlayedInfo info = {};
        info.Chair = 1;
        info.PlayType = PLAY_PAIR;
        info.PlaysInTrick = c.plays;
        info.Count = 2;
        info.Cards[0] = 5;
        info.Cards[1] = 18;
        info.Cards[2] = 31;  // beyond Count: not copied
        CGameStateCore state;
        ASSERT_TRUE(state.StoreSeatCards(&info)) << c.plays;
        const TableSnapshotInfo& s = state.GetSnapshot();
        EXPECT_EQ(s.nPlaysInTrick, c.plays);
        EXPECT_EQ(s.PlayChair[c.slot], 1);
        EXPECT_EQ(s.PlayTypes[c.slot], PLAY_PAIR);
        EXPECT_EQ(s.PlayCards[c.slot][0], 5);
        EXPECT_EQ(s.PlayCards[c.slot][1], 18);
        for (int i = 2; i < 45; ++i) {
            // The rest of the row must be -1 because 0 is itself a valid card code; the zeros and
            // the 31 beyond Count would otherwise look like played cards.
            EXPECT_EQ(s.PlayCards[c.slot][i], -1) << i;
        }
    }
}

// Accepted chairs are 0 to 3 and counts go up to 45, the length of a card row, so 46 is the first
// count too long. A play number of 5 is refused too, as a trick has four plays.
TEST(GameState, StoreSeatCardsRefusesBadValues)
{
    const struct {
        int chair;
        int plays;
        int count;
    } cases[] = {{-1, 1, 1},      {4, 1, 1}, {0, -4, 1}, {0, -100, 1}, {0, INT_MAX, 1},
                 {0, INT_MIN, 1}, {0, 5, 1}, {0, 1, -1}, {0, 1, 46},   {0, 1, 1000000}};
    for (const auto& c : cases) {
        CardsPlayedInfo info = {};
        info.Chair = c.chair;
        info.PlaysInTrick = c.plays;
        info.Count = c.count;
        CGameStateCore state;
        EXPECT_FALSE(state.StoreSeatCards(&info)) << c.chair << " " << c.plays << " " << c.count;
        // The number of plays is still 0, so a refused record did not get as far as changing it.
        EXPECT_EQ(state.GetPlaysInTrick(), 0);
    }
    // codes outside -1..161 are not kept
    EXPECT_EQ(CGameStateCore::PlaySlot(-3), 0);
    // The remainder keeps its sign in C++: (-4 + 3) % 4 is -1, which marks no slot, while -3 gives
    // 0.
    EXPECT_EQ(CGameStateCore::PlaySlot(-4), -1);
    EXPECT_EQ(CGameStateCore::PlaySlot(INT_MIN), -1);
    CardsPlayedInfo info = {};
    info.PlaysInTrick = 1;
    info.Count = 2;
    info.Cards[0] = 162;
    info.Cards[1] = 161;
    CGameStateCore state;
    ASSERT_TRUE(state.StoreSeatCards(&info));
    // A bad code turns into -1 in its own place; the play is still accepted and the next card is
    // not moved up.
    EXPECT_EQ(state.GetSnapshot().PlayCards[0][0], -1);
    EXPECT_EQ(state.GetSnapshot().PlayCards[0][1], 161);
}

// After the table was fetched again, the plays that were told before the
// fetch (and are in the fetched table already) are not stored again; the
// play the table waits for ends that, and so does my own accepted play.
TEST(GameState, PlaysToldBeforeARefetchAreNotStoredAgain)
{
    CTableFixture table;
    ASSERT_TRUE(table.Start());
    ASSERT_TRUE(table.PassAll());
    ASSERT_TRUE(table.Bury());
    // Two plays leave the trick half done, so the fetched table waits for the third play from a
    // known chair.
    ASSERT_TRUE(table.PlayOne());
    ASSERT_TRUE(table.PlayOne());
    const TableSnapshotInfo snap = table.Snapshot(0);
    ASSERT_EQ(snap.nPlaysInTrick, 2);
    const int waiting = snap.nCurrentChair;
    ASSERT_TRUE(IsValidChair(waiting));
    // The first round ends the fence with the awaited play, the second with EndPlayFence.
    for (bool ownPlay : {false, true}) {
        CGameStateCore state;
        ASSERT_TRUE(state.LoadSnapshot(reinterpret_cast<const uint8_t*>(&snap), sizeof snap));
        EXPECT_FALSE(state.IsPlayFenced());
        // Loading a snapshot does not raise the fence by itself; this call does.
        state.ExpectNextPlay();
        EXPECT_TRUE(state.IsPlayFenced());
        // The trick's first two plays again, and a play at the wrong place.
        const struct {
            int chair;
            int plays;
        } stale[] = {{snap.PlayChair[0], 1}, {snap.PlayChair[1], 2}, {waiting, 2}, {(waiting + 1) % 4, 3}};
        // The last two cases each get one half right: the waiting chair with number 2, then number
        // 3 from the next chair. Chair and number must both match.
        for (const auto& c : stale) {
            CardsPlayedInfo info = {};
            info.Chair = c.chair;
            info.PlaysInTrick = c.plays;
            info.Count = 1;
            info.Cards[0] = 7;
            EXPECT_FALSE(state.StoreSeatCards(&info)) << c.chair << " " << c.plays;
            EXPECT_TRUE(state.IsPlayFenced());
        }
        // Comparing the whole snapshot shows that the refused plays wrote nothing at all.
        EXPECT_EQ(std::memcmp(&state.GetSnapshot(), &snap, sizeof snap), 0);
        CardsPlayedInfo next = {};
        next.Chair = waiting;
        next.PlaysInTrick = 3;
        next.Count = 1;
        next.Cards[0] = 9;
        if (ownPlay) {
            state.EndPlayFence();
            // This chair and number are not the awaited ones, so the play can get in only if the
            // fence is really gone.
            next.Chair = (waiting + 3) % 4;
            next.PlaysInTrick = 4;
        }
        ASSERT_TRUE(state.StoreSeatCards(&next));
        EXPECT_FALSE(state.IsPlayFenced());
        EXPECT_EQ(state.GetSnapshot().PlayChair[CGameStateCore::PlaySlot(next.PlaysInTrick)], next.Chair);
    }
    // A new hand or its end lift it too.
    CGameStateCore state;
    ASSERT_TRUE(state.LoadSnapshot(reinterpret_cast<const uint8_t*>(&snap), sizeof snap));
    state.ExpectNextPlay();
    state.MarkIdle();
    EXPECT_FALSE(state.IsPlayFenced());
}

// With the flag set, a level is drawn as one glyph, its value plus 1 for 1 to 8 and the value
// itself for 10 to 13. Level 9 reads "10" and needs two glyphs, set 6 to the left and right of X.
// With the flag clear, the number is written digit by digit from X in steps of 12: 150 starts at
// 10, 22 and 34.
TEST(GameState, NumberGlyphPlans)
{
    using G = std::vector<GlyphPlace>;
    EXPECT_EQ(PlanNumberGlyphs(9, true, 100, 5), (G{{1, 94, 5}, {0, 106, 5}}));
    EXPECT_EQ(PlanNumberGlyphs(10, true, 100, 5), (G{{10, 100, 5}}));
    EXPECT_EQ(PlanNumberGlyphs(13, true, 100, 5), (G{{13, 100, 5}}));
    EXPECT_EQ(PlanNumberGlyphs(1, true, 100, 5), (G{{2, 100, 5}}));
    EXPECT_EQ(PlanNumberGlyphs(8, true, 100, 5), (G{{9, 100, 5}}));
    EXPECT_EQ(PlanNumberGlyphs(15, true, 100, 5), (G{{2, 100, 5}}));  // taken mod 14
    EXPECT_EQ(PlanNumberGlyphs(150, false, 10, 18), (G{{1, 10, 18}, {5, 22, 18}, {0, 34, 18}}));
    EXPECT_EQ(PlanNumberGlyphs(0, false, 10, 18), (G{{0, 10, 18}}));
    EXPECT_EQ(PlanNumberGlyphs(7, false, 10, 18), (G{{7, 10, 18}}));
    // A negative level must still end up within glyphs 0 to 13.
    for (const GlyphPlace& g : PlanNumberGlyphs(-13, true, 0, 0)) {
        EXPECT_TRUE(g.Glyph >= 0 && g.Glyph <= 13);
    }
    EXPECT_EQ(NumberStripIndex(0), 0);
    EXPECT_EQ(NumberStripIndex(2), 2);
    // Indexes outside 0 to 2 fall back to strip 2.
    EXPECT_EQ(NumberStripIndex(3), 2);
    EXPECT_EQ(NumberStripIndex(-1), 2);
}

// At a height of exactly 600 the score, label and level positions move 27 to the right: 78 becomes
// 105, 3 becomes 30 and 45 becomes 72. A height of 599 gets the normal layout again. The call
// faces stay put, each 14 to the right of the one before.
TEST(GameState, InfoPanelShiftsOnA600HighScreen)
{
    CGameStateCore state;
    TableSnapshotInfo& s = state.GetSnapshot();
    s.nBaseScore = 150;
    s.nBanker = 3;
    s.Levels[3] = 0;  // shown as level 1
    s.Levels[0] = 9;
    s.nCalledCard = 81;
    s.nCalledCount = 2;
    const InfoPanelPlan normal = state.PlanInfoPanel(768);
    const InfoPanelPlan small = state.PlanInfoPanel(600);
    EXPECT_EQ(normal.BaseScore.X, 78);
    EXPECT_EQ(small.BaseScore.X, 105);
    EXPECT_EQ(small.BaseScore.Y, 18);
    EXPECT_TRUE(small.BaseScore.Shown);
    EXPECT_EQ(normal.LabelX, 3);
    EXPECT_EQ(small.LabelX, 30);
    EXPECT_EQ(small.LabelY, 88);
    EXPECT_EQ(normal.BankerLevel.X, 45);
    EXPECT_EQ(small.BankerLevel.X, 72);
    EXPECT_EQ(small.BankerLevel.Value, 1);
    EXPECT_EQ(small.BankerLevel.Strip, 1);
    EXPECT_EQ(small.OtherLevel.X, 130);
    EXPECT_EQ(small.OtherLevel.Value, 9);
    EXPECT_EQ(small.OtherLevel.Strip, 0);
    // the picture and the call faces stay
    EXPECT_EQ(small.PictureX, 0);
    EXPECT_EQ(small.CallX[0], 50);
    EXPECT_EQ(small.CallX[1], 64);
    EXPECT_EQ(normal.CallX[1], 64);
    EXPECT_EQ(small.CallCopies, 2);
    EXPECT_EQ(small.CallImage, 2 * 13 + 2);  // heart "5"
    EXPECT_EQ(state.PlanInfoPanel(599).BaseScore.X, 78);
}

// A banker outside the four chairs has no level to look up, so that number is hidden, as is a base
// score of 0. An unknown card draws no call faces, and a count of 40 is cut to 3.
TEST(GameState, InfoPanelBoundsOutsideValues)
{
    CGameStateCore state;
    TableSnapshotInfo& s = state.GetSnapshot();
    s.nBanker = 7;
    s.nCalledCard = 500;
    s.nCalledCount = 2;
    InfoPanelPlan plan = state.PlanInfoPanel(768);
    EXPECT_FALSE(plan.BankerLevel.Shown);
    EXPECT_FALSE(plan.BaseScore.Shown);
    EXPECT_EQ(plan.CallCopies, 0);
    s.nCalledCard = 81;
    s.nCalledCount = 40;
    EXPECT_EQ(state.PlanInfoPanel(768).CallCopies, 3);
}

// Entering in the burying phase raises level 0 to 1 and sets the cards shown to 1. Entering during
// play keeps level 5 and leaves the cards shown at 0.
TEST(GameState, EntryShowsLevelZeroAsOne)
{
    CGameStateCore state;
    state.GetSnapshot().dwTableFlags = TABLE_RUNNING | TABLE_BURYING;
    state.PrepareForEntry();
    EXPECT_EQ(state.GetLevel(), 1);
    EXPECT_STREQ(CGameStateCore::LevelName(state.GetLevel()), "\xA3\xB2");
    EXPECT_EQ(state.GetCardsShown(), 1);
    CGameStateCore playing;
    playing.SetLevel(5);
    playing.GetSnapshot().dwTableFlags = TABLE_RUNNING | TABLE_PLAYING;
    playing.PrepareForEntry();
    EXPECT_EQ(playing.GetLevel(), 5);
    EXPECT_EQ(playing.GetCardsShown(), 0);
}

// Bit 0x8 outranks 0x4, so 0xD is the bottom phase and not calling. Bit 0x100 ends the bottom
// phase even while 0x8 is still set, as in 0x109.
TEST(GameState, PredicatesOfThePhaseBits)
{
    const struct {
        int flags;
        bool idle, calling, bottom;
    } cases[] = {
        {0, true, false, false},      {0x5, false, true, false},    {0xD, false, false, true},
        {0x9, false, false, true},    {0x109, false, false, false}, {0x101, false, false, false},
        {0x301, false, false, false},
    };
    for (const auto& c : cases) {
        CGameStateCore state;
        state.SetTableFlags(c.flags);
        EXPECT_EQ(static_cast<bool>(state.IsIdle()), c.idle) << c.flags;
        EXPECT_EQ(static_cast<bool>(state.IsCallingPhase()), c.calling) << c.flags;
        EXPECT_EQ(static_cast<bool>(state.IsBottomPhase()), c.bottom) << c.flags;
    }
}

// A live hand followed through its notifications gives the predicates a
// snapshot of the same hand gives.
TEST(GameState, LivePhasesMatchTheSnapshotOfTheSameHand)
{
    CTableFixture table;
    CGameStateCore live;
    // An ASSERT in here leaves just the lambda, not the test; the phase text tells which step
    // failed.
    auto expectSame = [&](const char* phase) {
        CGameStateCore fetched;
        TableSnapshotInfo s = table.Snapshot(0);
        ASSERT_TRUE(fetched.LoadSnapshot(reinterpret_cast<const uint8_t*>(&s), sizeof(s)));
        EXPECT_EQ(live.IsIdle(), fetched.IsIdle()) << phase;
        EXPECT_EQ(live.IsCallingPhase(), fetched.IsCallingPhase()) << phase;
        EXPECT_EQ(live.IsBottomPhase(), fetched.IsBottomPhase()) << phase;
    };
    expectSame("before the hand");
    ASSERT_TRUE(table.Start());
    GameStartInfo start = table.StartInfo(0);
    // Sets the phase bits that ApplyGameStart leaves untouched; without it the live state would
    // not reach the calling phase.
    live.MarkGameStarted();
    live.ApplyGameStart(&start);
    EXPECT_TRUE(live.IsCallingPhase());
    expectSame("calling");
    ASSERT_TRUE(table.PassAll());
    live.MarkTrumpDecided();
    EXPECT_TRUE(live.IsBottomPhase());
    expectSame("bottom");
    ASSERT_TRUE(table.Bury());
    live.MarkBottomBuried();
    EXPECT_FALSE(live.IsIdle());
    expectSame("play");
    ASSERT_TRUE(table.PlayOne());
    // The live state is told nothing about this play, since a play within a trick does not change
    // the phase.
    expectSame("in a trick");
    ASSERT_TRUE(table.PlayHandOut());
    live.MarkIdle();
    EXPECT_TRUE(live.IsIdle());
    expectSame("after the hand");
}

TEST(GameState, FilterPlaySuitUsesTheEffectiveSuit)
{
    CRuleTable rules;
    CGameStateCore state;
    state.SetTrumpSuit(SUIT_SPADES);
    state.SetLevel(RANK_10);
    int hand[45];
    // -1 marks an empty place, and the cards below are set with gaps between them to show that the
    // filter skips over these.
    for (int& v : hand) {
        v = -1;
    }
    // diamond "4", diamond "10" (a level card: trump), spade "4", heart "K", big joker, a bad code
    hand[0] = 2;
    hand[3] = 8;
    hand[7] = 119;
    hand[9] = 89;
    hand[10] = 157;
    hand[11] = 400;
    int out[45];
    // Asks the rules for the suit of a plain spade, because trumps are matched by their effective
    // suit, which need not be SUIT_SPADES itself.
    const int trumpSuit = rules.GetPlaySuit(119, SUIT_SPADES, RANK_10);
    EXPECT_EQ(state.FilterPlaySuit(rules, hand, out, SUIT_DIAMONDS), 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], -1);
    // The level card, the spade and the joker are packed to the front in hand order and the rest
    // is filled with -1. The heart and the bad code 400 are left out.
    const int trumps = state.FilterPlaySuit(rules, hand, out, trumpSuit);
    EXPECT_EQ(trumps, 3);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 119);
    EXPECT_EQ(out[2], 157);
    EXPECT_EQ(out[44], -1);
}

// A timeout counts only when nStartValue84 is set and the argument is false; a refused call leaves
// the count at 0. The next game start clears the count.
TEST(GameState, AutoHostOnlyForAPlayerAtAHostingTable)
{
    CGameStateCore state;
    EXPECT_FALSE(state.AutoHostOnTimeout(false));
    state.GetSnapshot().nStartValue84 = 1;
    EXPECT_FALSE(state.AutoHostOnTimeout(true));
    EXPECT_EQ(state.GetTimeoutCount(), 0);
    EXPECT_TRUE(state.AutoHostOnTimeout(false));
    EXPECT_TRUE(state.AutoHostOnTimeout(false));
    EXPECT_EQ(state.GetTimeoutCount(), 2);
    GameStartInfo start = {};
    state.ApplyGameStart(&start);
    EXPECT_EQ(state.GetTimeoutCount(), 0);
}

TEST(GameState, NoSnapshotLowersTheQuitRequests)
{
    CGameStateCore state;
    state.AddQuitRequest(1);
    state.AddQuitRequest(1);
    std::vector<uint8_t> zeros(2960, 0);
    // An all-zero table would wipe the requests if they were kept inside the snapshot.
    ASSERT_TRUE(state.LoadSnapshot(zeros.data(), 2960));
    EXPECT_EQ(state.GetQuitRequests(1), 2);
    // the enter reply writes the buffer itself
    std::memset(state.GetSnapshotBuffer(), 0, 2960);
    EXPECT_EQ(state.GetQuitRequests(1), 2);
    GameStartInfo start = {};
    // A new game is what clears them.
    state.ApplyGameStart(&start);
    EXPECT_EQ(state.GetQuitRequests(1), 0);
}
