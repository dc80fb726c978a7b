// The pop-up notice's movement: it rises out of a base line 5 pixels per
// tick, stays for its show time, slides down 5 pixels per tick and ends at
// zero height. Three hooks are called once per run of the program, for
// whichever notice reaches their point first; the flags and the number of
// open notices are shared by every notice of the process (PopupNoticeShared).
// Portable: the dialog applies the results to its window and timers.
#pragma once

#include "mfc/types.h"

// What all notices of a process share.
struct PopupNoticeShared {
    int openNotices = 0;
    // Set at start-up, cleared when their hook is called.
    bool slideDownTwoThirdsPending = true;
    bool slideUpHalfPending = true;
    bool slideDownHalfPending = true;
};

class CPopupSlide {
public:
    static constexpr int kStep = 5;  // pixels per tick
    static constexpr int kTickMs = 20;

    // What the window does after one tick.
    struct Tick {
        bool riseDone = false;  // stop the slide timer, start the show timer, call OnSlideUpDone
        bool finished = false;  // stop the slide timer and destroy the window
        bool move = false;      // move the window to Rect() and show it
        bool slideUpHalf = false;
        bool slideDownTwoThirds = false;
        bool slideDownHalf = false;
    };

    // The left edge of a new notice: staggered 10 pixels left per open one.
    static int DefaultLeft(int workAreaRight, int openNotices) { return workAreaRight - 10 * openNotices - 250; }

    // Zero height at the base line, rising.
    void Start(int left, int baseLine, int width, int height);
    // One tick of the slide timer.
    Tick OnTick(PopupNoticeShared& shared);
    // Ends the rise or the stay: the next ticks move down.
    void SlideDown() { m_rising = false; }

    bool IsRising() const { return m_rising; }
    const CRect& Rect() const { return m_rect; }
    int Height() const { return m_height; }

private:
    CRect m_rect;  // bottom is the base line; top moves
    int m_height = 0;
    bool m_rising = true;
};
