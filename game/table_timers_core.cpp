/*
 * Maps the table view's timer ids to periods and its timer events to decisions, without touching a
 * window. The view passes in plain values such as seats, card counts and seconds, and carries out
 * what comes back. DecideClockTick counts a seat's time down, and once it reports expiry
 * DecideExpiry either arms timers for another seat or picks a move for the own one. Nothing is
 * stored here; what has to last between calls lives in the game state and the correction counter
 * that the caller hands in.
 */
#include "table_timers_core.h"

#include "game_state_core.h"
#include "seat_map.h"

namespace {

// A hand fills the whole list only while it still holds the six bottom cards, so a full count
// means bury, not play.
constexpr int kFullHand = HAND_LIST_LEN;

}  // namespace

int TableTimerPeriod(int id, int ownChair, int seat, int callSeconds)
{
    switch (id) {
    case IDT_BOTTOM_VIEW:
        return BOTTOM_VIEW_MS;
    case IDT_LAST_TRICK:
    case IDT_POINT_CARDS:
        return REVIEW_MS;
    case IDT_HOSTED:
        return HOSTED_MS;
    case IDT_TRICK_CLEAR:
        return TRICK_CLEAR_MS;
    case IDT_CLOCK:
        return TABLE_CLOCK_PERIOD_MS;
    case IDT_LOOK_REQUEST:
        return LOOK_REQUEST_MS;
    case IDT_AUTO_PLAY:
        // Staggers the automatic play by seat: 5000 ms at seat 0, 9000 ms at seat 2. An invalid
        // seat gets the shortest wait.
        return 5000 + 2000 * (IsValidSeat(seat) ? seat : 0);
    case IDT_CALL_TRUMP:
        return static_cast<int>(CallTrumpPeriodMs(callSeconds));
    case IDT_RESUME:
        return ResumeDelayMs(ownChair);
    case IDT_OFFLINE:
        return OfflineTimeoutDelayMs(ownChair);
    case IDT_DEAL:
        return DEAL_STEP_MS;
    default:
        // The bubble ids form a range, so 20 to 23 are recognised here and not by cases of their
        // own.
        return BubbleTimerSeat(id) >= 0 ? BUBBLE_MS : 0;
    }
}

bool IsOneShotTableTimer(int id)
{
    // The call timer is named apart because zero call seconds give it a period of 0, which would
    // read as an unknown id.
    return id != IDT_DEAL && id != IDT_CLOCK && (id == IDT_CALL_TRUMP || TableTimerPeriod(id, 0, 0, 0) != 0);
}

int BubbleTimerId(int seat)
{
    return IsValidSeat(seat) ? static_cast<int>(IDT_BUBBLE0) + seat : 0;
}

int BubbleTimerSeat(int id)
{
    const int first = static_cast<int>(IDT_BUBBLE0);
    // Id 22 gives position 2, id 24 gives -1.
    return id >= first && id < first + BUBBLE_TIMER_COUNT ? id - first : -1;
}

ClockTick DecideClockTick(const ClockState& clock)
{
    ClockTick tick = {false, clock.SecondsLeft, 0, false};
    // A clock already at 0 does not tick again, so one run-down reports its expiry once.
    if (!clock.Running || clock.SecondsLeft <= 0) {
        return tick;
    }
    tick.Ticked = true;
    tick.SecondsLeft = clock.SecondsLeft - 1;
    // Tested after the decrement: going from 7 to 6 gives the first warning, 29006, and from 1 to
    // 0 the last, 29000.
    if (clock.Warning && tick.SecondsLeft < COUNTDOWN_WARNING_SECONDS && clock.Seat == OWN_SEAT) {
        tick.Sound = COUNTDOWN_SOUND_BASE + tick.SecondsLeft;
    }
    tick.Expired = tick.SecondsLeft == 0;
    return tick;
}

ExpiryActions DecideExpiry(const ExpiryInput& in, CGameStateCore& state)
{
    ExpiryActions a = {false, 0, false, 0, OwnMove::None, -1, false};
    if (in.LookerOn || !in.GameRunning || !IsValidSeat(in.Seat)) {
        return a;
    }
    if (in.Seat != OWN_SEAT) {
        a.ArmResume = true;
        a.ResumeDelayMs = ResumeDelayMs(in.OwnChair);
        // A full hand at another seat is still burying, so only the resume request is armed for
        // it.
        if (in.SeatCardCount != kFullHand) {
            a.ArmAutoPlay = true;
            a.AutoPlayDelayMs = TableTimerPeriod(IDT_AUTO_PLAY, in.OwnChair, in.Seat, 0);
        }
        return a;
    }
    if (in.SeatCardCount == kFullHand) {
        a.Move = OwnMove::AutoBury;
        // With one second left the next tick of a running clock expires again: a hand still full
        // tries to bury once more, a smaller one plays.
        a.SecondsAfter = 1;
    } else {
        a.Move = in.TrickComplete ? OwnMove::PlayLastCard : OwnMove::PlayFollowHint;
    }
    a.HostOn = state.AutoHostOnTimeout(in.LookerOn);
    return a;
}

int DecideAutoPlay(bool gameRunning, bool lookerOn, int secondsLeft, int chairInTurn)
{
    if (!gameRunning || lookerOn || secondsLeft != 0 || !IsValidChair(chairInTurn)) {
        return -1;
    }
    return chairInTurn;
}

HostedMove DecideHostedMove(int ownCardCount, int clockSeat, bool trickComplete)
{
    // Checked before the clock's seat, so a hosted bury does not depend on whose clock runs.
    if (ownCardCount == kFullHand) {
        return {OwnMove::AutoBury, 1};
    }
    if (clockSeat != OWN_SEAT || ownCardCount <= 0) {
        return {OwnMove::None, -1};
    }
    return {trickComplete ? OwnMove::PlayLastCard : OwnMove::PlayFollowHint, -1};
}

bool ShouldArmHosted(bool hosted, bool lookerOn, int turnSeat)
{
    return hosted && !lookerOn && turnSeat == OWN_SEAT;
}

bool ShouldArmCallTimer(bool lookerOn)
{
    return !lookerOn;
}

TimerRequest DecideTimerRequest(int id, bool lookerOn)
{
    if (lookerOn) {
        return {0, false};
    }
    switch (id) {
    case IDT_CALL_TRUMP:
        return {REQ_CALL_TRUMP, true};
    case IDT_RESUME:
        return {REQ_RESUME, false};
    case IDT_OFFLINE:
        return {REQ_OFFLINE_TIMEOUT, false};
    default:
        return {0, false};
    }
}

bool DecideTrickClear(int ownCardCount, const int* playedCounts)
{
    if (ownCardCount <= 0 || playedCounts == nullptr) {
        return false;
    }
    // Comparing with position 0 is enough. Four empty areas count as equal too.
    for (int p = 1; p < SEAT_COUNT; ++p) {
        if (playedCounts[p] != playedCounts[0]) {
            return false;
        }
    }
    return true;
}

PlayFollowUp DecidePlayReply(const PlayReply& reply, CPlayCorrections& corrections)
{
    switch (reply.Kind) {
    case PlayReplyKind::Accepted:
        corrections.Reset();  // the turn's play stands: my next lead counts from 0
        return PlayFollowUp::Done;
    case PlayReplyKind::Corrected:
        // Note counts the correction as well as judging it, so it may run only once for a reply.
        return corrections.Note() ? PlayFollowUp::SendCorrected : PlayFollowUp::Refetch;
    default:
        return PlayFollowUp::Refetch;
    }
}
