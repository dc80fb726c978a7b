/*
 * Turns a series of looks at the client's windows into one action per look, as a state machine
 * held in m_phase. Next first checks the conditions that end a run, then lets the current phase
 * judge the look; a step into another waiting phase goes through Enter, which restarts that
 * phase's clock, and a broken run goes through Fail. Nothing here waits or touches a window, so
 * the caller must keep calling with fresh looks timed by one clock and carry out each action,
 * since the plan moves on as if it had been done.
 */
#include "drive_plan.h"

// A count below 1 becomes 1, so at least one hand is asked for.
CDrivePlan::CDrivePlan(int hands, DriveTimes times) : m_hands(hands < 1 ? 1 : hands), m_times(times) {}

const char* CDrivePlan::PhaseName() const
{
    switch (m_phase) {
    case Phase::WaitClient:
        return "waiting for the client's window";
    case Phase::WaitStart:
        return "waiting for the start button";
    case Phase::Dealing:
        return "waiting for the deal";
    case Phase::Calls:
        return "waiting for the calls";
    case Phase::HostOn:
        return "waiting for the hosting button";
    case Phase::Playing:
        return "waiting for the result";
    case Phase::Result:
        return "closing the result dialog";
    case Phase::Closing:
        return "waiting for the client and the hall to end";
    case Phase::Done:
        break;
    }
    return "done";
}

DriveAction CDrivePlan::Enter(Phase phase, uint32_t now, DriveAction action)
{
    m_phase = phase;
    m_phaseStart = now;
    return action;
}

DriveAction CDrivePlan::Fail(const std::string& why)
{
    // The text starts with the hand's number, so m_error is not empty after a failure; Next relies
    // on that to tell Failed from Finished.
    m_error = "hand " + std::to_string(m_hand) + ": " + why;
    m_phase = Phase::Done;
    return DriveAction::Failed;
}

DriveAction CDrivePlan::Next(const TableLook& look)
{
    if (m_phase == Phase::Done) {
        return m_error.empty() ? DriveAction::Finished : DriveAction::Failed;
    }
    const uint32_t now = look.Now;
    // Without this the first look would be measured from 0: a clock already at 400000 ms would be
    // past the default limit at once.
    if (!m_started) {
        m_started = true;
        m_phaseStart = now;
    }
    // Tested before the limit and the client's window, because in Closing the hall's end is the
    // wanted outcome. PhaseName is read before Fail sets Done, so the text names the phase that
    // broke.
    if (look.HallEnded) {
        if (m_phase == Phase::Closing) {
            m_phase = Phase::Done;
            return DriveAction::Finished;
        }
        return Fail(std::string("the hall ended while ") + PhaseName());
    }
    // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 is 16 ms.
    if (now - m_phaseStart > m_times.PhaseLimitMs) {
        return Fail(std::string("no progress in ") + std::to_string(m_times.PhaseLimitMs / 1000) + " s while " +
                    PhaseName());
    }
    if (look.BoxShown && m_phase != Phase::Closing) {
        return Fail(std::string("the client shows a message box while ") + PhaseName());
    }
    if (!look.Client && m_phase != Phase::WaitClient && m_phase != Phase::Closing) {
        return Fail(std::string("the client's window went away while ") + PhaseName());
    }
    switch (m_phase) {
    case Phase::WaitClient:
        return look.Client ? Enter(Phase::WaitStart, now, DriveAction::Wait) : DriveAction::Wait;
    case Phase::WaitStart:
        if (look.StartShown) {
            m_startPress = now;
            return Enter(Phase::Dealing, now, DriveAction::PressStart);
        }
        return DriveAction::Wait;
    case Phase::Dealing:
        // The call buttons come with the deal's first card.
        if (!look.StartShown && look.CallShown && now - m_startPress >= m_times.DealShotMs) {
            return Enter(Phase::Calls, now, DriveAction::ShotDeal);
        }
        return DriveAction::Wait;
    case Phase::Calls:
        // Counted from the start press, not from this phase's start: with the defaults, a deal
        // shot taken at 3500 ms leaves 12500 ms to go.
        if (look.CallShown && now - m_startPress >= m_times.CallsShotMs) {
            return Enter(Phase::HostOn, now, DriveAction::ShotCalls);
        }
        if (!look.CallShown) {
            // The trump was decided before the calls could be seen.
            m_callsMissed = true;
            return Enter(Phase::HostOn, now, DriveAction::Wait);
        }
        return DriveAction::Wait;
    case Phase::HostOn:
        // The calls pass by the client's own call timer; the hosting button
        // shows once the bottom is buried. A banker's bury not made in time
        // hosts the client by itself.
        if (look.HostOffShown) {
            m_hostedByItself = true;
            return Enter(Phase::Playing, now, DriveAction::Wait);
        }
        if (look.HostOnShown) {
            return Enter(Phase::Playing, now, DriveAction::PressHostOn);
        }
        // A hand can end with neither hosting button seen; Playing is then skipped, and the play
        // shot with it.
        if (look.ResultShown) {
            return Enter(Phase::Result, now, DriveAction::ShotResult);
        }
        return DriveAction::Wait;
    case Phase::Playing:
        if (look.ResultShown) {
            return Enter(Phase::Result, now, DriveAction::ShotResult);
        }
        if (!m_playShot && look.ReviewShown) {
            if (!m_review) {
                m_review = true;
                m_reviewSeen = now;
            } else if (now - m_reviewSeen >= m_times.PlayShotMs) {
                m_playShot = true;
                return DriveAction::ShotPlay;
            }
        }
        return DriveAction::Wait;
    case Phase::Result:
        if (!look.ResultShown) {
            m_resultClosing = false;
            // With m_hands 2, the first closed result gives 1 >= 2, so hand 2 starts; the second
            // gives 2 >= 2 and the client is closed.
            if (m_hand >= m_hands) {
                return Enter(Phase::Closing, now, DriveAction::CloseClient);
            }
            ++m_hand;
            m_review = m_playShot = false;
            m_callsMissed = m_hostedByItself = false;
            return Enter(Phase::WaitStart, now, DriveAction::Wait);
        }
        if (!m_resultClosing || now - m_lastConfirm >= m_times.BoxRepeatMs) {
            m_resultClosing = true;
            m_lastConfirm = now;
            return DriveAction::CloseResult;
        }
        return DriveAction::Wait;
    case Phase::Closing:
        // m_confirmed lets the first box be answered at once, although m_lastConfirm still holds
        // the time of the last result click.
        if (look.BoxShown && (!m_confirmed || now - m_lastConfirm >= m_times.BoxRepeatMs)) {
            m_confirmed = true;
            m_lastConfirm = now;
            return DriveAction::ConfirmBox;
        }
        return DriveAction::Wait;
    case Phase::Done:
        break;
    }
    return DriveAction::Wait;
}
