// CDrivePlan: the steps of the person at the client in the main job's
// headless run, decided from what can be seen of the client's windows from
// outside (which buttons show, which dialogs are open). Portable: the
// driver program looks at the windows and does the actions; the host tests
// feed it looks.
#pragma once

#include <cstdint>
#include <string>

// What the driver sees of the client at one moment.
struct TableLook {
    uint32_t Now = 0;           // ms, any steady clock
    bool Client = false;        // the client's main window is there
    bool StartShown = false;    // the start button
    bool CallShown = false;     // the call buttons (from the deal until the trump is decided)
    bool HostOnShown = false;   // the hosting button (from the bottom's burial on)
    bool HostOffShown = false;  // the button that ends hosting: the client is hosted
    bool ReviewShown = false;   // the last-trick button: a trick has been won
    bool ResultShown = false;   // the result dialog
    bool BoxShown = false;      // another dialog of the client (a message box)
    bool HallEnded = false;     // the hall's process has ended
};

enum class DriveAction {
    Wait,         // nothing to do yet
    PressStart,   // the start button (ready)
    ShotDeal,     // a screenshot during the deal
    ShotCalls,    // a screenshot during the calls
    PressHostOn,  // the hosting button, once shown: the client plays by itself
    ShotPlay,     // a screenshot during the play
    ShotResult,   // a screenshot of the result dialog over the table
    CloseResult,  // the result dialog's button
    CloseClient,  // WM_CLOSE to the main window
    ConfirmBox,   // IDOK to the client's message box (closing)
    Finished,     // the hall ended after the client was closed
    Failed,       // see Error()
};

struct DriveTimes {
    uint32_t DealShotMs = 3500;      // after the start press: cards are being dealt
    uint32_t CallsShotMs = 16000;    // after the start press: the deal is over, the call window open
    uint32_t PlayShotMs = 5000;      // after the first trick was won
    uint32_t PhaseLimitMs = 300000;  // any one step waited for longer fails the run
    uint32_t BoxRepeatMs = 1000;     // a box still open while closing is confirmed again
};

class CDrivePlan {
public:
    explicit CDrivePlan(int hands, DriveTimes times = DriveTimes());

    // The one action for this look; Finished and Failed are final.
    DriveAction Next(const TableLook& look);

    int Hand() const { return m_hand; }  // 1-based, the hand being played
    const std::string& Error() const { return m_error; }
    // The calls ended before they could be shot (the trump was decided early).
    bool CallsMissed() const { return m_callsMissed; }
    // The client was hosted before its button could be pressed (its own
    // time ran out: the banker's bury).
    bool HostedByItself() const { return m_hostedByItself; }

private:
    enum class Phase { WaitClient, WaitStart, Dealing, Calls, HostOn, Playing, Result, Closing, Done };
    DriveAction Enter(Phase phase, uint32_t now, DriveAction action);
    DriveAction Fail(const std::string& why);
    const char* PhaseName() const;

    int m_hands;
    DriveTimes m_times;
    int m_hand = 1;
    Phase m_phase = Phase::WaitClient;
    uint32_t m_phaseStart = 0;
    bool m_started = false;  // m_phaseStart holds a time
    uint32_t m_startPress = 0;
    uint32_t m_reviewSeen = 0;
    bool m_review = false;
    bool m_playShot = false;
    bool m_resultClosing = false;
    uint32_t m_lastConfirm = 0;
    bool m_confirmed = false;
    bool m_callsMissed = false;
    bool m_hostedByItself = false;
    std::string m_error;
};
