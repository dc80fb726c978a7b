// The pop-up notice's tick machine.
#include "popup_slide.h"

void CPopupSlide::Start(int left, int baseLine, int width, int height)
{
    m_rect = CRect(left, baseLine, left + width, baseLine);
    m_height = height;
    m_rising = true;
}

CPopupSlide::Tick CPopupSlide::OnTick(PopupNoticeShared& shared)
{
    Tick tick;
    if (m_rising) {
        m_rect.top -= kStep;
        // With a height of 120, tick 24 ends the rise: m_rect is then 120 high, while the last
        // reported move was to 115.
        if (m_rect.top <= m_rect.bottom - m_height) {
            // Not moved on this tick: the window keeps the previous height.
            tick.riseDone = true;
            return tick;
        }
        if (shared.slideUpHalfPending && m_rect.bottom - m_rect.top >= m_height / 2) {
            shared.slideUpHalfPending = false;
            tick.slideUpHalf = true;
        }
    } else {
        m_rect.top += kStep;
        // Tested before the hooks, so the tick that closes the notice reports neither a move nor a
        // hook.
        if (m_rect.top >= m_rect.bottom) {
            tick.finished = true;
            return tick;
        }
        int shown = m_rect.bottom - m_rect.top;
        // For a height of 120 the marks are 80 and 60, passed on falling ticks 8 and 12. A rise
        // cut short at 40 passes both on its first falling tick.
        if (shared.slideDownTwoThirdsPending && shown <= (2 * m_height) / 3) {
            shared.slideDownTwoThirdsPending = false;
            tick.slideDownTwoThirds = true;
        }
        if (shared.slideDownHalfPending && shown <= m_height / 2) {
            shared.slideDownHalfPending = false;
            tick.slideDownHalf = true;
        }
    }
    tick.move = true;
    return tick;
}
