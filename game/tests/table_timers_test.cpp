// The table timers' decisions: periods, the clock tick and its warning
// sounds, what each own chair sends when another seat's time runs out and
// what it plays when its own does, hosted moves, the call window and the
// correction bound.
#include "table_timers_core.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game_state_core.h"
#include "seat_map.h"

namespace {

TEST(TableTimers, Periods)
{
    // Each row feeds one call. Auto play waits 5000 + 2000 * seat ms, so seat 2 gives 9000, while
    // seat 9 is out of range and falls back to 5000. Resume and offline grow by one second per own
    // chair instead: chair 3 gives 3000 + 3000 and 120000 + 3000. A negative call time gives 0,
    // and a large one is multiplied out without a cap. The bare ids 19 and 24 lie just outside the
    // bubble timers, 20 to 23, and have no period.
    struct Case {
        int id;
        int ownChair;
        int seat;
        int callSeconds;
        int ms;
    } cases[] = {
        {IDT_BOTTOM_VIEW, 0, 0, 0, 3000},
        {IDT_LAST_TRICK, 0, 0, 0, 2000},
        {IDT_TRICK_CLEAR, 0, 0, 0, 1000},
        {IDT_POINT_CARDS, 0, 0, 0, 2000},
        {IDT_LOOK_REQUEST, 0, 0, 0, 15000},
        {IDT_AUTO_PLAY, 2, 0, 0, 5000},
        {IDT_AUTO_PLAY, 2, 1, 0, 7000},
        {IDT_AUTO_PLAY, 2, 2, 0, 9000},
        {IDT_AUTO_PLAY, 0, 9, 0, 5000},
        {IDT_CALL_TRUMP, 0, 0, 5, 5000},
        {IDT_CALL_TRUMP, 0, 0, -3, 0},
        {IDT_CALL_TRUMP, 0, 0, 100000, 100000000},
        {IDT_BUBBLE0, 0, 0, 0, 10000},
        {IDT_BUBBLE0 + 3, 0, 0, 0, 10000},
        {IDT_RESUME, 0, 0, 0, 3000},
        {IDT_RESUME, 3, 0, 0, 6000},
        {IDT_OFFLINE, 1, 0, 0, 121000},
        {IDT_OFFLINE, 3, 0, 0, 123000},
        {IDT_DEAL, 0, 0, 0, 90},
        {IDT_HOSTED, 0, 0, 0, 2000},
        {IDT_CLOCK, 0, 0, 0, 1000},
        {24, 0, 0, 0, 0},
        {19, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableTimerPeriod(c.id, c.ownChair, c.seat, c.callSeconds), c.ms) << c.id << " " << c.ownChair;
    }
    EXPECT_TRUE(IsOneShotTableTimer(IDT_RESUME));
    EXPECT_TRUE(IsOneShotTableTimer(IDT_BUBBLE0 + 2));
    EXPECT_FALSE(IsOneShotTableTimer(IDT_DEAL));
    EXPECT_FALSE(IsOneShotTableTimer(IDT_CLOCK));
    // An unknown id is not one-shot.
    EXPECT_FALSE(IsOneShotTableTimer(99));
    // The two mappings are inverses over four seats. Out of range they answer differently: 0 for
    // no timer id, -1 for no seat, because 0 is a real seat.
    EXPECT_EQ(BubbleTimerId(2), 22);
    EXPECT_EQ(BubbleTimerId(4), 0);
    EXPECT_EQ(BubbleTimerSeat(21), 1);
    EXPECT_EQ(BubbleTimerSeat(24), -1);
}

TEST(TableTimers, ClockTickAndWarningSounds)
{
    // Not running or already at 0: nothing.
    EXPECT_FALSE(DecideClockTick({false, 10, 3, true}).Ticked);
    EXPECT_FALSE(DecideClockTick({true, 0, 3, true}).Ticked);
    EXPECT_FALSE(DecideClockTick({true, -4, 3, true}).Ticked);
    // The input is: running, seconds left, seat of the clock, warning flag. Seat 3 is my own place
    // in the view, whatever my chair is.
    ClockTick t = DecideClockTick({true, 10, 3, true});
    EXPECT_TRUE(t.Ticked);
    EXPECT_EQ(t.SecondsLeft, 9);
    EXPECT_EQ(t.Sound, 0);
    EXPECT_FALSE(t.Expired);
    // The last six seconds and the zero have their own sound, for my clock
    // only and only with the warning flag.
    for (int left = 7; left >= 1; --left) {
        t = DecideClockTick({true, left, 3, true});
        // The sound follows the seconds after the tick: 7 left becomes 6 and gives 29006, 1 left
        // becomes 0 and gives 29000.
        EXPECT_EQ(t.Sound, 29000 + left - 1) << left;
        EXPECT_EQ(DecideClockTick({true, left, 3, false}).Sound, 0);
        for (int seat = 0; seat < 3; ++seat) {
            EXPECT_EQ(DecideClockTick({true, left, seat, true}).Sound, 0);
        }
    }
    // One above the range: 8 becomes 7, which is still silent.
    EXPECT_EQ(DecideClockTick({true, 8, 3, true}).Sound, 0);
    // Expiry depends neither on the sound nor on whose clock it is: another seat's clock without
    // the warning flag expires too.
    t = DecideClockTick({true, 1, 1, false});
    EXPECT_TRUE(t.Expired);
    EXPECT_EQ(t.SecondsLeft, 0);
}

TEST(TableTimers, AnotherSeatsTimeRanOutForEachOwnChair)
{
    // One state serves all the combinations, so the zero count at the end shows that none of them
    // was taken for my own timeout.
    CGameStateCore state;
    for (int own = 0; own < 4; ++own) {
        for (int seat = 0; seat < 3; ++seat) {
            for (int cards : {20, 45, 0}) {
                const ExpiryActions a = DecideExpiry({false, true, seat, own, cards, false}, state);
                EXPECT_TRUE(a.ArmResume);
                // The delay is staggered by own chair, 3000 ms for chair 0 up to 6000 ms for chair
                // 3, so the four clients do not all ask at the same moment. It must agree with the
                // IDT_RESUME rows of the periods.
                EXPECT_EQ(a.ResumeDelayMs, own * 1000 + 3000) << own;
                // A seat burying the bottom (a full hand) is not played for.
                EXPECT_EQ(a.ArmAutoPlay, cards != 45) << seat << " " << cards;
                if (a.ArmAutoPlay) {
                    // Here the stagger goes by the seat that ran out, not by the own chair: seat 1
                    // gives 7000 ms.
                    EXPECT_EQ(a.AutoPlayDelayMs, 5000 + 2000 * seat);
                }
                EXPECT_EQ(a.Move, OwnMove::None);
                EXPECT_FALSE(a.HostOn);
            }
        }
    }
    EXPECT_EQ(state.GetTimeoutCount(), 0);
}

TEST(TableTimers, NothingForALookerOnOrWithoutAGame)
{
    CGameStateCore state;
    // With this value set, a timeout of my own would switch hosting on and be counted, so the
    // checks below would notice a case that slipped through.
    state.GetSnapshot().nStartValue84 = 1;
    for (int seat = -1; seat <= 4; ++seat) {
        for (bool looker : {false, true}) {
            for (bool running : {false, true}) {
                // Leaves out the one combination that does act: a player, in a running game, with
                // a valid seat. Seats -1 and 4 stay in even for such a player.
                if (!looker && running && IsValidSeat(seat)) {
                    continue;
                }
                const ExpiryActions a = DecideExpiry({looker, running, seat, 1, 20, true}, state);
                EXPECT_FALSE(a.ArmResume || a.ArmAutoPlay || a.HostOn);
                EXPECT_EQ(a.Move, OwnMove::None);
            }
        }
    }
    EXPECT_EQ(state.GetTimeoutCount(), 0);
}

TEST(TableTimers, MyOwnTimeRanOut)
{
    // The card count is decisive first: 45 cards mean the bottom is still to be buried, whatever
    // trickComplete says. With fewer, a complete trick selects PlayLastCard and an open one
    // PlayFollowHint. Only burying leaves a second on the clock; the plays give -1.
    struct Case {
        int cards;
        bool trickComplete;
        int autoHost;
        OwnMove move;
        int secondsAfter;
    } cases[] = {
        {45, false, 0, OwnMove::AutoBury, 1},     {45, true, 1, OwnMove::AutoBury, 1},
        {20, true, 0, OwnMove::PlayLastCard, -1}, {20, false, 0, OwnMove::PlayFollowHint, -1},
        {1, true, 1, OwnMove::PlayLastCard, -1},  {7, false, 1, OwnMove::PlayFollowHint, -1},
    };
    for (int own = 0; own < 4; ++own) {
        for (const Case& c : cases) {
            // A fresh state for each case, since a hosted timeout raises the count and the check
            // expects exactly 1.
            CGameStateCore state;
            state.GetSnapshot().nStartValue84 = c.autoHost;
            const ExpiryActions a = DecideExpiry({false, true, 3, own, c.cards, c.trickComplete}, state);
            EXPECT_FALSE(a.ArmResume);
            EXPECT_FALSE(a.ArmAutoPlay);
            EXPECT_EQ(a.Move, c.move) << c.cards;
            EXPECT_EQ(a.SecondsAfter, c.secondsAfter);
            // Hosting and the timeout count go together: with the start value at 0 the move is
            // still made, but neither changes.
            EXPECT_EQ(a.HostOn, c.autoHost != 0);
            EXPECT_EQ(state.GetTimeoutCount(), c.autoHost != 0 ? 1 : 0);
        }
    }
}

TEST(TableTimers, AutoPlayOnlyWhileTheClockStillShowsZero)
{
    // The seat itself is the answer and -1 means do not play. The later lines change one argument
    // at a time, so each condition is shown to block on its own; 14 seconds on the clock means it
    // no longer shows the expired turn.
    EXPECT_EQ(DecideAutoPlay(true, false, 0, 2), 2);
    EXPECT_EQ(DecideAutoPlay(true, false, 14, 2), -1);
    EXPECT_EQ(DecideAutoPlay(false, false, 0, 2), -1);
    EXPECT_EQ(DecideAutoPlay(true, true, 0, 2), -1);
    EXPECT_EQ(DecideAutoPlay(true, false, 0, 4), -1);
    EXPECT_EQ(DecideAutoPlay(true, false, 0, -1), -1);
}

TEST(TableTimers, HostedMoves)
{
    // A full hand of 45 is buried even when the clock stands at another seat. Otherwise a move
    // needs the clock at seat 3 and at least one card: 12 cards with the clock at seat 1 give
    // none, and so does an empty hand at seat 3.
    struct Case {
        int cards;
        int clockSeat;
        bool trickComplete;
        OwnMove move;
        int secondsAfter;
    } cases[] = {
        {45, 0, false, OwnMove::AutoBury, 1},     {45, 3, true, OwnMove::AutoBury, 1},
        {12, 3, true, OwnMove::PlayLastCard, -1}, {12, 3, false, OwnMove::PlayFollowHint, -1},
        {12, 1, true, OwnMove::None, -1},         {12, -1, false, OwnMove::None, -1},
        {0, 3, true, OwnMove::None, -1},
    };
    for (const Case& c : cases) {
        const HostedMove m = DecideHostedMove(c.cards, c.clockSeat, c.trickComplete);
        EXPECT_EQ(m.Move, c.move) << c.cards << " " << c.clockSeat;
        EXPECT_EQ(m.SecondsAfter, c.secondsAfter);
    }
    // Arming needs all three at once: the first flag set, the second clear and the clock at my own
    // seat.
    EXPECT_TRUE(ShouldArmHosted(true, false, 3));
    EXPECT_FALSE(ShouldArmHosted(true, false, 2));
    EXPECT_FALSE(ShouldArmHosted(false, false, 3));
    EXPECT_FALSE(ShouldArmHosted(true, true, 3));
}

TEST(TableTimers, TimerRequests)
{
    EXPECT_TRUE(ShouldArmCallTimer(false));
    EXPECT_FALSE(ShouldArmCallTimer(true));
    const TimerRequest pass = DecideTimerRequest(IDT_CALL_TRUMP, false);
    EXPECT_EQ(pass.Id, REQ_CALL_TRUMP);
    EXPECT_TRUE(pass.Waited);
    EXPECT_EQ(DecideTimerRequest(IDT_RESUME, false).Id, REQ_RESUME);
    EXPECT_EQ(DecideTimerRequest(IDT_OFFLINE, false).Id, REQ_OFFLINE_TIMEOUT);
    // The flag suppresses the request of all three timers; id 0 means that nothing is sent.
    for (int id : {IDT_CALL_TRUMP, IDT_RESUME, IDT_OFFLINE}) {
        EXPECT_EQ(DecideTimerRequest(id, true).Id, 0);
    }
    // The deal timer is local and has no request even with the flag clear.
    EXPECT_EQ(DecideTimerRequest(IDT_DEAL, false).Id, 0);
}

TEST(TableTimers, TrickClearOnlyWhenEveryAreaHoldsAsMany)
{
    const int even[4] = {2, 2, 2, 2};
    const int uneven[4] = {2, 2, 0, 2};
    EXPECT_TRUE(DecideTrickClear(10, even));
    EXPECT_FALSE(DecideTrickClear(0, even));
    EXPECT_FALSE(DecideTrickClear(10, uneven));
    // A missing array of counts is answered with false, not read.
    EXPECT_FALSE(DecideTrickClear(10, nullptr));
}

TEST(TableTimers, ThreeCorrectionsThenTheTableIsFetched)
{
    CPlayCorrections corrections;
    PlayReply corrected = {};
    corrected.Kind = PlayReplyKind::Corrected;
    PlayReply accepted = {};
    accepted.Kind = PlayReplyKind::Accepted;
    PlayReply failed = {};
    failed.Kind = PlayReplyKind::Failed;
    for (int i = 0; i < PLAY_CORRECTIONS_MAX; ++i) {
        EXPECT_EQ(DecidePlayReply(corrected, corrections), PlayFollowUp::SendCorrected) << i;
    }
    // The limit is used up, so one more correction asks for the whole table instead of sending
    // again. Without this bound, client and server could go on exchanging corrections.
    EXPECT_EQ(DecidePlayReply(corrected, corrections), PlayFollowUp::Refetch);
    EXPECT_EQ(DecidePlayReply(accepted, corrections), PlayFollowUp::Done);
    corrections.Reset();
    EXPECT_EQ(DecidePlayReply(corrected, corrections), PlayFollowUp::SendCorrected);
    // A failure fetches the table at once, although corrections are still left after the reset.
    EXPECT_EQ(DecidePlayReply(failed, corrections), PlayFollowUp::Refetch);
}

// The other fields stay zero; the decision tests need only the kind.
PlayReply ReplyOf(PlayReplyKind kind)
{
    PlayReply reply = {};
    reply.Kind = kind;
    return reply;
}

// A turn ends with its accepted play, also when my play wins the trick and
// the next turn is mine at once (no other play resets the count between):
// each of my leads may be corrected three times.
TEST(TableTimers, AnAcceptedPlayEndsTheTurnsCorrections)
{
    // The counter lives across the turns and is not reset by hand here. If an accepted play did
    // not clear it, the first correction of turn 1 would already give Refetch.
    CPlayCorrections corrections;
    for (int turn = 0; turn < 3; ++turn) {
        for (int i = 0; i < PLAY_CORRECTIONS_MAX; ++i) {
            EXPECT_EQ(DecidePlayReply(ReplyOf(PlayReplyKind::Corrected), corrections), PlayFollowUp::SendCorrected)
                << turn << " " << i;
        }
        EXPECT_EQ(DecidePlayReply(ReplyOf(PlayReplyKind::Accepted), corrections), PlayFollowUp::Done);
    }
}

}  // namespace
