// The table view's timers and what they decide: ids and periods, the seat
// clock's tick, the expiry of a seat's time (own and others'), the
// automatic play, the hosted player's move, the call window and the
// correction bound of a manual play. Pure functions: the view arms the
// timers, sends the requests and moves the cards as they say.
#pragma once

#include "game_records.h"
#include "table_timers.h"

class CGameStateCore;

constexpr int COUNTDOWN_SOUND_BASE = 29000;
constexpr int COUNTDOWN_WARNING_SECONDS = 7;
constexpr int TRICK_CLEAR_SOUND = 2006;

// The period (ms) of a timer (ids of table_timers.h): seat is the view
// position of the seat whose time ran out (IDT_AUTO_PLAY), callSeconds the
// game's call window (IDT_CALL_TRUMP, CallTrumpPeriodMs). 0 for an unknown
// id.
int TableTimerPeriod(int id, int ownChair, int seat, int callSeconds);
// Timers that kill themselves when they fire (the deal and the clock run on).
bool IsOneShotTableTimer(int id);
// The bubble timer of a view position, 0 outside 0..3; the position of a
// bubble timer, -1 for any other id.
int BubbleTimerId(int seat);
int BubbleTimerSeat(int id);

// ---- the seat clock ----
struct ClockState {
    bool Running;
    int SecondsLeft;
    int Seat;  // the view position the clock runs for
    bool Warning;
};
struct ClockTick {
    bool Ticked;      // a second went by: redraw the clock
    int SecondsLeft;  // after the tick
    int Sound;        // countdown warning sound, 0 none
    bool Expired;     // the seconds reached 0
};
ClockTick DecideClockTick(const ClockState& clock);

// ---- a seat's time ran out ----
enum class OwnMove {
    None,
    AutoBury,        // the six lowest of my sorted hand become the bottom
    PlayLastCard,    // I lead: the last card of my sorted hand
    PlayFollowHint,  // I follow: the rules' follow hint
};
struct ExpiryInput {
    bool LookerOn;
    bool GameRunning;
    int Seat;  // the view position the clock ran for
    int OwnChair;
    int SeatCardCount;  // cards of the hand shown at Seat
    bool TrickComplete;
};
struct ExpiryActions {
    bool ArmResume;
    int ResumeDelayMs;
    bool ArmAutoPlay;
    int AutoPlayDelayMs;
    OwnMove Move;
    int SecondsAfter;  // the clock's seconds after the move, -1 unchanged
    bool HostOn;       // switch hosted mode on
};
// For my own seat the game state's time-out rule is asked (and counts the
// time-out); nothing at all for a looker-on or while no game runs.
ExpiryActions DecideExpiry(const ExpiryInput& in, CGameStateCore& state);

// ---- IDT_AUTO_PLAY fired ----
// The chair the automatic play is sent for (REQ_PLAY_CARDS without cards),
// -1 when nothing is sent: no game, a looker-on, a play came meanwhile (the
// clock shows time again) or a chair in turn outside 0..3.
int DecideAutoPlay(bool gameRunning, bool lookerOn, int secondsLeft, int chairInTurn);

// ---- hosted mode ----
struct HostedMove {
    OwnMove Move;
    int SecondsAfter;  // -1 unchanged
};
// IDT_HOSTED fired: bury with a full hand; else only on my own turn (the
// clock runs for my seat), the lead or the follow hint.
HostedMove DecideHostedMove(int ownCardCount, int clockSeat, bool trickComplete);
// A turn began at seat: arm IDT_HOSTED again when hosted and it is mine.
bool ShouldArmHosted(bool hosted, bool lookerOn, int turnSeat);

// ---- the call window ----
// A looker-on never arms the call timer.
bool ShouldArmCallTimer(bool lookerOn);
// What goes out when a timer fires: the request id (0 none) and whether
// the view waits for its reply.
struct TimerRequest {
    int Id;
    bool Waited;
};
// IDT_CALL_TRUMP: the pass, always waited; IDT_RESUME: REQ_RESUME;
// IDT_OFFLINE: REQ_OFFLINE_TIMEOUT unless I watch. Nothing for a looker-on.
TimerRequest DecideTimerRequest(int id, bool lookerOn);

// ---- IDT_TRICK_CLEAR fired ----
// Clear the played cards: my hand holds cards and all four played areas
// hold the same number of cards.
bool DecideTrickClear(int ownCardCount, const int* playedCounts);

// ---- a manual play's reply ----
enum class PlayFollowUp {
    Done,           // accepted
    SendCorrected,  // send the corrected cards
    Refetch,        // fetch the table again
};
// Corrections are counted in the turn's CPlayCorrections: the fourth one
// in a turn fetches the table instead; an accepted play ends the count.
PlayFollowUp DecidePlayReply(const PlayReply& reply, CPlayCorrections& corrections);
