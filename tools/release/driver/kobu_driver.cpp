// kobu_driver: the person at the client, from outside the client's process.
// It starts the stand-in hall (which starts kobu.exe), finds the client's
// table by its buttons, presses them with the WM_COMMAND a click sends, and
// saves what the screen shows of the client's windows (BitBlt) as PNG.
//   kobu_driver play --shots DIR [--hands N] HALL.exe [hall options...]
//       the main job's headless run: start, the deal, the calls, hosting
//       on, the play, the result dialog; N hands, then the client closed
//   kobu_driver start [--runs N] HALL.exe [hall options...]
//       the time from the hall's launch to the table entered (the start
//       button shown), N runs, the client closed after each
//   kobu_driver check FILE.png...
//       each picture's size and number of colours
// Exit code: 0 done (play: the hall's own exit code), 1 failed, 2 bad
// command line.
#include "drive_plan.h"
#include "kobu_res.h"
#include "yat_wincapture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The time between two looks in Play, and the length of each wait for the hall in CloseClient.
// Measuring the start uses the shorter interval below, because the time slept after the button
// appears is part of the measured result.
constexpr UINT kPollMs = 50;
constexpr UINT kStartPollMs = 5;
// One visible button of these is enough for Play to set CallShown.
constexpr int kCallButtons[] = {IDC_CALL_SUIT0, IDC_CALL_SUIT1,  IDC_CALL_SUIT2,
                                IDC_CALL_SUIT3, IDC_CALL_JOKER1, IDC_CALL_JOKER2};

// Prints one line and flushes it, so that progress can be followed while the run goes on even when
// the output goes to a file or a pipe.
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

// CreateProcess takes one command line rather than a list, so an argument with a blank, a tab or a
// quote needs quotes around it to stay one argument. An empty argument becomes "" and so keeps its
// place in the list.
std::string Quote(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
        return arg;
    }
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The hall, started with its options; it starts the client.
class CHallProcess {
public:
    // Closes the handle but does not end the process; a caller that gives up on a running hall has
    // to call Terminate first.
    ~CHallProcess() { Release(); }
    // The first argument must be the hall's program: no application name is passed, so
    // CreateProcess takes it from the start of the command line.
    bool Start(const std::vector<std::string>& args)
    {
        std::string line;
        for (const std::string& a : args) {
            line += (line.empty() ? "" : " ") + Quote(a);
        }
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        // The command line parameter is a writable char pointer, hence a copy with its own
        // terminator instead of line.c_str().
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_info)) {
            Say("error: the hall could not be started (%lu): %s", GetLastError(), line.c_str());
            return false;
        }
        // The process handle alone is enough for waiting, ending and reading the exit code.
        CloseHandle(m_info.hThread);
        m_info.hThread = nullptr;
        return true;
    }
    // A wait of 0 ms just asks for the state. Without a handle, before a successful Start or after
    // Release, the hall counts as ended.
    bool Ended() const { return !m_info.hProcess || WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0; }
    DWORD Pid() const { return m_info.dwProcessId; }
    // The hall's exit code once it ended, after waiting at most ms.
    bool Wait(DWORD ms, DWORD* code)
    {
        // On a timeout the caller's code is left as it was, which is why callers set it to 1
        // beforehand.
        if (!m_info.hProcess || WaitForSingleObject(m_info.hProcess, ms) != WAIT_OBJECT_0) {
            return false;
        }
        return GetExitCodeProcess(m_info.hProcess, code) != FALSE;
    }
    void Terminate()
    {
        if (m_info.hProcess && !Ended()) {
            // This ends the hall's process and no process started by it. TerminateProcess returns
            // before the process is gone, so the wait that follows gives it up to 5 seconds.
            TerminateProcess(m_info.hProcess, 1);
            WaitForSingleObject(m_info.hProcess, 5000);
        }
    }
    void Release()
    {
        if (m_info.hProcess) {
            CloseHandle(m_info.hProcess);
            // Cleared so that a second call, such as the destructor's, does not close the same
            // handle twice.
            m_info.hProcess = nullptr;
        }
    }

private:
    PROCESS_INFORMATION m_info = {};
};

// Passed by address through the LPARAM of the enumeration: Id goes in, Found comes back.
struct ControlSearch {
    int Id;
    HWND Found;
};

// Returning FALSE stops the enumeration, so the first window with the id wins.
BOOL CALLBACK FindControlProc(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (GetDlgCtrlID(window) == search->Id) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

// A descendant of top with this control id, or null.
HWND FindControl(HWND top, int id)
{
    ControlSearch search = {id, nullptr};
    // With a null parent EnumChildWindows would walk the top-level windows instead, so a frame not
    // found yet must be stopped here. The enumeration also reaches nested children, which
    // GetDlgItem does not.
    if (top) {
        EnumChildWindows(top, FindControlProc, reinterpret_cast<LPARAM>(&search));
    }
    return search.Found;
}

// IsWindowVisible also looks at the parents, so a button on a hidden panel does not count as
// shown. Null gives false, so a failed search can be passed straight in.
bool Shown(HWND window)
{
    return window && IsWindowVisible(window);
}

// What FindTopProc looks for among the top-level windows. Either Pid names the one process wanted,
// or it is 0 and Exclude names two that are not.
struct TopSearch {
    DWORD Pid;         // 0: any process but the excluded ones
    DWORD Exclude[2];  // with Pid 0
    bool Dialog;       // "#32770" windows, else the main window
    int ControlId;     // a dialog holding this control (0: any dialog)
    HWND Found;
};

BOOL CALLBACK FindTopProc(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<TopSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Hidden windows are passed over, so a client window that exists but is not shown yet is not
    // found.
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    if (search->Pid ? pid != search->Pid : (pid == search->Exclude[0] || pid == search->Exclude[1])) {
        return TRUE;
    }
    // "#32770" is the system's class for dialogs. A class name too long for the buffer is cut off
    // and still compares as different.
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    const bool dialog = std::strcmp(cls, "#32770") == 0;
    if (search->Dialog) {
        if (dialog && (search->ControlId == 0 || GetDlgItem(window, search->ControlId))) {
            search->Found = window;
            return FALSE;
        }
        return TRUE;
    }
    // The main window: the one holding the table's start and hosting buttons.
    if (!dialog && FindControl(window, IDC_START) && FindControl(window, IDC_HOST_ON)) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

// The client's main window (in any process but the hall's and ours).
HWND FindClientFrame(DWORD hallPid)
{
    // Nothing tells the driver the client's process id, so the window is recognised by its
    // buttons, and its process id is read from it afterwards.
    TopSearch search = {0, {hallPid, GetCurrentProcessId()}, false, 0, nullptr};
    EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// A shown dialog of the client's process, holding controlId when not 0;
// the result dialog is left out when skipId names its button.
HWND FindClientDialog(DWORD pid, int controlId, int skipId = 0)
{
    // With a process id set, the Exclude pair is not looked at.
    TopSearch search = {pid, {0, 0}, true, controlId, nullptr};
    EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&search));
    if (search.Found && skipId && GetDlgItem(search.Found, skipId)) {
        return nullptr;
    }
    return search.Found;
}

// What a click on the button sends to its parent.
void Click(HWND button)
{
    if (button) {
        // Posted, not sent: the driver goes on at once even if the client opens a modal dialog
        // while handling the command, and can see that dialog in a later look.
        PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
}

// Counts the distinct 32-bit pixel values; a picture filled with one value gives 1, which makes a
// blank shot easy to spot in the output.
int CountColours(const CTestImage& image)
{
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* row = image.Row(y);
        colours.insert(row, row + image.Width());
    }
    return static_cast<int>(colours.size());
}

// What the screen shows in the window's rectangle (the dialogs on top of it
// included), written as PNG.
bool SaveScreenShot(HWND window, const std::string& path)
{
    RECT rect;
    CTestImage screen;
    // The whole desktop is captured and then cut to the window's rectangle, so whatever lies over
    // the window is in the picture too.
    if (!GetWindowRect(window, &rect) || !YatCaptureWindow(GetDesktopWindow(), screen)) {
        Say("error: no screenshot %s", path.c_str());
        return false;
    }
    // The rectangle is clipped to the captured picture, since rows are indexed with it below. A
    // window from -8 to 1032 on a screen 1024 wide gives 0 to 1024.
    const int left = std::max(0, static_cast<int>(rect.left));
    const int top = std::max(0, static_cast<int>(rect.top));
    const int right = std::min(screen.Width(), static_cast<int>(rect.right));
    const int bottom = std::min(screen.Height(), static_cast<int>(rect.bottom));
    CTestImage part;
    // After clipping, a window wholly outside the picture has no width or height left.
    if (right <= left || bottom <= top || !part.Create(right - left, bottom - top)) {
        Say("error: the window is off the screen: %s", path.c_str());
        return false;
    }
    for (int y = top; y < bottom; ++y) {
        // Row y of the screen goes to row y - top of the cut picture: with top 40, screen row 40
        // becomes row 0.
        std::copy(screen.Row(y) + left, screen.Row(y) + right, part.Row(y - top));
    }
    if (!part.WritePng(path)) {
        Say("error: cannot write %s", path.c_str());
        return false;
    }
    Say("screenshot %s %dx%d colours %d", path.c_str(), part.Width(), part.Height(), CountColours(part));
    return true;
}

// Hand 2 with "3-play" gives hand2-3-play.png in dir. The digit in front of each name keeps a
// hand's shots in the order they are taken.
std::string ShotPath(const std::string& dir, int hand, const char* name)
{
    char file[64];
    std::snprintf(file, sizeof file, "hand%d-%s.png", hand, name);
    return dir + "\\" + file;
}

// Joins the texts of the dialog's direct children for the log, those without text left out:
// "Quit?" and "OK" become "Quit? | OK". A text longer than 255 characters is cut.
std::string DialogText(HWND dialog)
{
    std::string text;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char buffer[256] = {};
        GetWindowTextA(child, buffer, sizeof buffer);
        if (buffer[0]) {
            text += (text.empty() ? "" : " | ") + std::string(buffer);
        }
    }
    return text;
}

// Closes the client (its confirmation box answered) and waits for the hall.
bool CloseClient(CHallProcess& hall, HWND frame, DWORD pid, DWORD ms, DWORD* code)
{
    if (IsWindow(frame)) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
    }
    const DWORD start = GetTickCount();
    // Success is the hall's end, not the window's. The difference of unsigned tick counts stays
    // right when the counter wraps.
    while (GetTickCount() - start < ms) {
        // The wait is also the loop's pause, so there is no Sleep here.
        if (hall.Wait(kPollMs, code)) {
            return true;
        }
        // Looked for again in each round, so a box that stays open, or a further one, is answered
        // as well.
        if (HWND box = FindClientDialog(pid, 0)) {
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    }
    return false;
}

// Runs the plan against the real windows: each round gathers a TableLook, asks CDrivePlan for one
// action, carries it out and sleeps. The two final actions, Finished and Failed, are the ways out
// of the loop.
int Play(const std::string& shots, int hands, const std::vector<std::string>& hallArgs)
{
    CHallProcess hall;
    if (!hall.Start(hallArgs)) {
        return 1;
    }
    CDrivePlan plan(hands);
    HWND frame = nullptr;
    DWORD pid = 0;
    const DWORD launched = GetTickCount();
    for (;;) {
        TableLook look;
        look.Now = GetTickCount();
        look.HallEnded = hall.Ended();
        // The handle is kept while it is valid and searched for again once it is not. pid keeps
        // the last client's id, so its dialogs can still be found after the frame is gone.
        if (!IsWindow(frame)) {
            frame = FindClientFrame(hall.Pid());
            if (frame) {
                GetWindowThreadProcessId(frame, &pid);
                Say("client window found %lu ms after the hall's launch", look.Now - launched);
            }
        }
        look.Client = IsWindow(frame) != FALSE;
        HWND start = FindControl(frame, IDC_START);
        // The two searches split the client's dialogs: the one holding IDC_RESULT_CLOSE is the
        // result, and a dialog without it is a message box, which the plan takes as a failure
        // until it is closing the client.
        HWND result = look.Client ? FindClientDialog(pid, IDC_RESULT_CLOSE) : nullptr;
        HWND box = look.Client ? FindClientDialog(pid, 0, IDC_RESULT_CLOSE) : nullptr;
        look.StartShown = Shown(start);
        for (int id : kCallButtons) {
            look.CallShown = look.CallShown || Shown(FindControl(frame, id));
        }
        look.HostOnShown = Shown(FindControl(frame, IDC_HOST_ON));
        look.HostOffShown = Shown(FindControl(frame, IDC_HOST_OFF));
        look.ReviewShown = Shown(FindControl(frame, IDC_VIEW_LAST_TRICK));
        look.ResultShown = Shown(result);
        look.BoxShown = Shown(box);
        // Taken before Next so that a flag turning true can be seen; each message is then printed
        // once per hand, as the plan clears both flags for the next hand.
        const bool missed = plan.CallsMissed();
        const bool hosted = plan.HostedByItself();
        const DriveAction action = plan.Next(look);
        // Read after Next, which may just have moved on to the next hand; it returns Wait in that
        // case, so no action is logged under the wrong number.
        const int hand = plan.Hand();
        if (plan.CallsMissed() && !missed) {
            Say("hand %d: the calls were over before they could be shot", hand);
        }
        if (plan.HostedByItself() && !hosted) {
            Say("hand %d: the client's time ran out: it hosted itself", hand);
        }
        switch (action) {
        case DriveAction::Wait:
            break;
        case DriveAction::PressStart:
            Say("hand %d: start pressed", hand);
            Click(start);
            break;
        case DriveAction::ShotDeal:
            // A failed shot is reported by SaveScreenShot and the run goes on, since its result is
            // not used.
            SaveScreenShot(frame, ShotPath(shots, hand, "1-deal"));
            break;
        case DriveAction::ShotCalls:
            SaveScreenShot(frame, ShotPath(shots, hand, "2-calls"));
            break;
        case DriveAction::PressHostOn:
            Say("hand %d: hosting pressed", hand);
            Click(FindControl(frame, IDC_HOST_ON));
            break;
        case DriveAction::ShotPlay:
            SaveScreenShot(frame, ShotPath(shots, hand, "3-play"));
            break;
        case DriveAction::ShotResult:
            // The dialog fades in and paints itself: give it a moment.
            Sleep(800);
            // First the table's rectangle with the dialog over it, then the dialog's own
            // rectangle.
            SaveScreenShot(frame, ShotPath(shots, hand, "4-result"));
            SaveScreenShot(result, ShotPath(shots, hand, "4-result-dialog"));
            break;
        case DriveAction::CloseResult:
            Say("hand %d: result dialog closed", hand);
            // The plan asks for this again while the dialog stays open. If it closed after the
            // look, GetDlgItem gives null and Click does nothing.
            Click(GetDlgItem(result, IDC_RESULT_CLOSE));
            break;
        case DriveAction::CloseClient:
            Say("closing the client after %d hand%s", hand, hand == 1 ? "" : "s");
            // Sent once; a box the client then opens comes back in a later look and is answered
            // through ConfirmBox.
            PostMessageA(frame, WM_CLOSE, 0, 0);
            break;
        case DriveAction::ConfirmBox:
            Say("confirming: %s", DialogText(box).c_str());
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            break;
        case DriveAction::Finished: {
            DWORD code = 1;
            // The hall has already ended here, so this returns at once with its exit code; the 1
            // set above stands if the code cannot be read.
            hall.Wait(5000, &code);
            Say("the hall ended with exit code %lu", code);
            return static_cast<int>(code);
        }
        case DriveAction::Failed: {
            Say("error: %s", plan.Error().c_str());
            // The box's text is logged before CloseClient answers the box and so removes it.
            if (look.BoxShown) {
                Say("the client's box says: %s", DialogText(box).c_str());
            }
            DWORD code = 1;
            // The client gets 15 seconds to close in the normal way before the hall is ended by
            // force. The run returns 1 either way, whatever code the hall gave.
            if (!CloseClient(hall, frame, pid, 15000, &code)) {
                Say("error: the client did not close; its hall is ended");
                hall.Terminate();
            }
            return 1;
        }
        }
        // At least one poll interval lies between an action and the next look, which gives the
        // client time to handle the posted message.
        Sleep(kPollMs);
    }
}

// Starts and closes the hall runs times, one after the other, and prints each time. The first run
// is shown but kept out of the summary as a warm-up, so a single run prints no summary.
int MeasureStart(int runs, const std::vector<std::string>& hallArgs)
{
    std::vector<double> warm;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int run = 1; run <= runs; ++run) {
        // Declared inside the loop, so each run has its own process handle, closed at the end of
        // the round.
        CHallProcess hall;
        LARGE_INTEGER t0, t1;
        // Taken before Start, so creating the hall's process is part of the measured time.
        QueryPerformanceCounter(&t0);
        if (!hall.Start(hallArgs)) {
            return 1;
        }
        HWND frame = nullptr;
        const DWORD limit = GetTickCount() + 60000;
        while (!(frame && Shown(FindControl(frame, IDC_START)))) {
            if (hall.Ended() || GetTickCount() > limit) {
                Say("error: run %d: the table was not entered", run);
                hall.Terminate();
                return 1;
            }
            Sleep(kStartPollMs);
            // Once found, the frame is kept and just its start button is checked, which saves
            // going through all top-level windows on each poll.
            if (!frame) {
                frame = FindClientFrame(hall.Pid());
            }
        }
        QueryPerformanceCounter(&t1);
        // Ticks divided by ticks per second, times 1000: 25000000 ticks at 10000000 per second are
        // 2500 ms.
        const double ms =
            1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(frequency.QuadPart);
        Say("run %d: hall launch to table entered %.0f ms%s", run, ms, run == 1 ? " (warm-up)" : "");
        if (run > 1) {
            warm.push_back(ms);
        }
        DWORD pid = 0;
        GetWindowThreadProcessId(frame, &pid);
        DWORD code = 1;
        // The next run starts after this hall has ended; its exit code is not looked at.
        if (!CloseClient(hall, frame, pid, 30000, &code)) {
            Say("error: run %d: the client did not close", run);
            hall.Terminate();
            return 1;
        }
    }
    if (!warm.empty()) {
        // Sorting puts the minimum first and the maximum last. The default 5 runs leave 4 warm
        // times, and index 4 / 2 = 2 picks the third smallest, the upper of the two middle ones.
        std::sort(warm.begin(), warm.end());
        Say("start time (warm, %d runs): median %.0f ms, min %.0f ms, max %.0f ms", static_cast<int>(warm.size()),
            warm[warm.size() / 2], warm.front(), warm.back());
    }
    return 0;
}

int Check(int argc, char** argv, int first)
{
    int failed = 0;
    for (int i = first; i < argc; ++i) {
        CTestImage image;
        if (!image.ReadPng(argv[i])) {
            Say("%s: not a picture", argv[i]);
            ++failed;
            // An unreadable file does not stop the check; the others are still listed and the exit
            // code becomes 1.
            continue;
        }
        Say("%s: %dx%d colours %d", argv[i], image.Width(), image.Height(), CountColours(image));
    }
    return failed ? 1 : 0;
}

// Returns the exit code for a bad command line, so callers can return its result directly.
int Usage()
{
    std::fprintf(stderr, "usage: kobu_driver play --shots DIR [--hands N] HALL.exe [hall options...]\n"
                         "       kobu_driver start [--runs N] HALL.exe [hall options...]\n"
                         "       kobu_driver check FILE.png...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    const std::string mode = argv[1];
    if (mode == "check") {
        return Check(argc, argv, 2);
    }
    std::string shots;
    // Five runs when measuring, two hands when playing, unless an option changes it.
    int count = mode == "start" ? 5 : 2;
    int i = 2;
    // Options come in pairs of name and value, and the first argument without "--" ends them. That
    // one is the hall's program, so options after it go to the hall even if they begin with "--".
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string option = argv[i];
        if (option == "--shots") {
            shots = argv[i + 1];
        } else if (option == "--hands" || option == "--runs") {
            // Both names set the same count in either mode. atoi gives 0 for text that is not a
            // number, which the range check below turns away.
            count = std::atoi(argv[i + 1]);
        } else {
            return Usage();
        }
    }
    if (i >= argc || count < 1 || count > 99) {
        return Usage();
    }
    // The hall's program comes first, as CHallProcess::Start needs it, followed by its own
    // options.
    std::vector<std::string> hallArgs(argv + i, argv + argc);
    if (mode == "play" && !shots.empty()) {
        // The result is not checked, as the directory may exist already. Just the last level is
        // created; its parent must be there.
        CreateDirectoryA(shots.c_str(), nullptr);
        return Play(shots, count, hallArgs);
    }
    if (mode == "start") {
        return MeasureStart(count, hallArgs);
    }
    // Reached by an unknown mode and by play without --shots.
    return Usage();
}
