// The table view's timers: ids and periods. The clock is the framework's
// IDT_TABLE_CLOCK (game_timers.h); the other ids belong to the table view's
// window only, so they may repeat the frame's.
#pragma once

#include "game_timers.h"

enum : UINT {
    IDT_BOTTOM_VIEW = 3,   // one-shot: the bottom view ends
    IDT_LAST_TRICK = 4,    // one-shot: the last trick's review ends
    IDT_TRICK_CLEAR = 5,   // one-shot: a complete trick leaves the table
    IDT_POINT_CARDS = 6,   // one-shot: the point cards' review ends
    IDT_LOOK_REQUEST = 7,  // one-shot: the look request may be sent again
    IDT_AUTO_PLAY = 11,    // one-shot: the server plays for a slow chair
    IDT_CALL_TRUMP = 13,   // one-shot: the call window closes with a pass
    IDT_BUBBLE0 = 20,      // one-shot per view position, 20..23
    IDT_RESUME = 30,       // one-shot: asks the server to go on
    IDT_OFFLINE = 31,      // one-shot: a dropped player's time is up
    IDT_DEAL = 123,        // repeating: one card of the deal
    IDT_HOSTED = 180,      // one-shot: the hosted player's move
    IDT_CLOCK = IDT_TABLE_CLOCK,
};

constexpr UINT BOTTOM_VIEW_MS = 3000;
constexpr UINT REVIEW_MS = 2000;
constexpr UINT TRICK_CLEAR_MS = 1000;
constexpr UINT LOOK_REQUEST_MS = 15000;
constexpr UINT BUBBLE_MS = 10000;
constexpr UINT DEAL_STEP_MS = 90;
constexpr UINT HOSTED_MS = 2000;
constexpr int BUBBLE_TIMER_COUNT = 4;

// The call window: the game's call seconds (the server's value), never
// negative and never past the longest period a window timer takes.
constexpr int CALL_SECONDS_MAX = 0x7FFFFFFF / 1000;
constexpr UINT CallTrumpPeriodMs(int seconds)
{
    int s = seconds < 0 ? 0 : (seconds > CALL_SECONDS_MAX ? CALL_SECONDS_MAX : seconds);
    return static_cast<UINT>(s) * 1000u;
}
