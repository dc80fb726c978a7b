// The main frame's timers and the framework's other timers: ids and
// periods. The frame keeps the id the platform returns for timers 1, 2, 3
// and 5 and compares incoming events with it; 4 is known by its id alone.
#pragma once

#include "yat_types.h"

enum : UINT {
    IDT_HALL_CHECK = 1,     // repeating: ends the loop when the hall window is gone
    IDT_NOTICE = 2,         // repeating: one notice download
    IDT_DELAYED_CLOSE = 3,  // one-shot: closes the window after a player left
    IDT_APPLY_SKIN = 4,     // one-shot: switches to the pending skin
    IDT_HEARTBEAT = 5,      // repeating: the heartbeat request
};

constexpr UINT HALL_CHECK_PERIOD_MS = 1000;
constexpr UINT DELAYED_CLOSE_MS = 3000;
constexpr UINT APPLY_SKIN_MS = 1;
constexpr UINT HEARTBEAT_PERIOD_MS = 60 * 1000;

// The room's notice interval is clamped: 0 turns the timer off, anything
// else is kept between 10 seconds and a day.
constexpr int NOTICE_MIN_SECONDS = 10;
constexpr int NOTICE_MAX_SECONDS = 24 * 60 * 60;
// The notice timer's period for the room's interval in seconds; 0 = no timer.
constexpr UINT NoticePeriodMs(int seconds)
{
    if (seconds == 0) {
        return 0;
    }
    int s = seconds < NOTICE_MIN_SECONDS ? NOTICE_MIN_SECONDS : seconds;
    s = s > NOTICE_MAX_SECONDS ? NOTICE_MAX_SECONDS : s;
    return static_cast<UINT>(s) * 1000u;
}

// Timers of other windows of the framework.
enum : UINT {
    IDT_WAIT_AUTOHIDE = 100,  // wait dialog, one-shot after its seconds
    IDT_COUNTDOWN = 1,        // countdown boxes
    IDT_TABLE_CLOCK = 1000,   // table view's one-second clock
};
constexpr UINT COUNTDOWN_PERIOD_MS = 1000;
constexpr UINT TABLE_CLOCK_PERIOD_MS = 1000;
constexpr UINT WAIT_BAR_PERIOD_MS = 200;
