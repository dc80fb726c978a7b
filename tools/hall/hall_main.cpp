// kobu_hall: the stand-in game hall. It writes what the client reads of an
// installed hall (the machine INI's ExePath, the hall's INI with [PROXY],
// the user's file), starts the client with the hand-over line, sends the
// table's records to the game window the client names, logs every message
// the client sends it, and ends with the client (or when told).
#include "hall_options.h"
#include "hall_report.h"
#include "hall_table.h"
#include "machine_id.h"
#include "mfc/wnd.h"
#include "mfc/winsys.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

// The registered control message: wParam a HallActionKind, lParam the user id.
constexpr const char* kControlMessageName = "KobuHallControl";
constexpr UINT_PTR kThenTimer = 1;
constexpr UINT_PTR kStartTimer = 2;  // the start data, once the client's send has returned
// Limits how long one record can hold up the hall when the client does not answer.
constexpr UINT kSendTimeoutMs = 5000;
constexpr ULONGLONG kRestartWaitMs = 60000;  // a restarting client names its new window within this

// These values become the process's exit code, so scripts that start the hall may depend on the
// numbers.
enum HallExitCode {
    HALL_EXIT_REPORTED = 0,   // the client ended after its exit report, or the hall was told to end
    HALL_EXIT_NO_REPORT = 1,  // the client ended without one
    HALL_EXIT_NO_CLIENT = 2,  // the client could not be started
    HALL_EXIT_BAD_SETUP = 3,  // options, log, key or files
    HALL_EXIT_TIMEOUT = 4,
};

// Keeps the trailing separator so a file name can be appended directly: "C:\hall\a.exe" gives
// "C:\hall\". A bare name gives an empty string.
std::string Directory(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The profile functions look for a bare name in the Windows folder.
std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    DWORD n = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    // When the buffer is too small the function returns the size it needs, so a result of MAX_PATH
    // or more means nothing usable was stored and the given path is kept.
    return n > 0 && n < MAX_PATH ? std::string(full) : path;
}

// Window handles carry only 32 significant bits even in 64-bit Windows, so the narrowed value
// still identifies the window in records and on the command line.
int32_t HandleValue(HWND wnd)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(wnd));
}

// Another process's command line, read from its process parameters (the
// documented PEB fields: ProcessParameters, then CommandLine), as ANSI.
std::string ReadProcessCommandLine(HANDLE process)
{
    // Mirrors the result of information class 0. Only PebBaseAddress is used, but the fields
    // before it put it at the right offset and the whole size must match.
    struct BasicInformation {
        LONG ExitStatus;
        PVOID PebBaseAddress;
        ULONG_PTR AffinityMask;
        LONG BasePriority;
        ULONG_PTR UniqueProcessId;
        ULONG_PTR InheritedFromUniqueProcessId;
    };
    struct CountedText {
        USHORT Length;
        USHORT MaximumLength;
        PVOID Buffer;
    };
    using QueryFn = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
    // ntdll is already loaded in every process, so its handle can be fetched without loading it or
    // releasing it later.
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    QueryFn query =
        ntdll ? reinterpret_cast<QueryFn>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryInformationProcess")))
              : nullptr;
    BasicInformation info = {};
    if (!query || query(process, 0, &info, sizeof info, nullptr) != 0 || !info.PebBaseAddress) {
        return std::string();
    }
    // PEB: 4 bytes of flags (padded to a pointer), three pointers, then
    // ProcessParameters; there: 16 bytes, ten pointers, ImagePathName, CommandLine.
    const size_t parametersAt = sizeof(PVOID) + 3 * sizeof(PVOID);
    // In a 64-bit build the offsets are 32 and 16 + 80 + 16 = 112, in a 32-bit one 16 and 16 + 40
    // + 8 = 64. They follow the hall's own pointer size, so the other process must have the same.
    const size_t commandLineAt = 16 + 10 * sizeof(PVOID) + sizeof(CountedText);
    PVOID parameters = nullptr;
    CountedText text = {};
    SIZE_T got = 0;
    // Each read supplies the address for the next: PEB, parameters block, then the text
    // descriptor. A failure at any step gives an empty line, not an error.
    if (!::ReadProcessMemory(process, static_cast<const char*>(info.PebBaseAddress) + parametersAt, &parameters,
                             sizeof parameters, &got) ||
        !parameters ||
        !::ReadProcessMemory(process, static_cast<const char*>(parameters) + commandLineAt, &text, sizeof text, &got) ||
        !text.Buffer || text.Length == 0) {
        return std::string();
    }
    // Length counts bytes, not characters, and need not include a terminator. A length of 24 gives
    // 12 characters plus one zero, which the conversion below relies on to find the end.
    std::vector<wchar_t> wide(text.Length / sizeof(wchar_t) + 1, L'\0');
    if (!::ReadProcessMemory(process, text.Buffer, wide.data(), text.Length, &got)) {
        return std::string();
    }
    // The first call only measures. Its count includes the terminator, which the final resize
    // drops again.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) {
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, &line[0], n, nullptr, nullptr);
        line.resize(static_cast<size_t>(n - 1));
    }
    return line;
}

// The window that plays the hall towards the client. It takes the client's messages, sends it
// encoded records and keeps its latest exit report for RunUntilDone. Options, table and log are
// held by reference and must outlive it.
class CHallWnd : public CWnd {
public:
    CHallWnd(const HallOptions& options, const CHallTable& table, const uint8_t key[16], CHallLog& log)
        : m_options(options), m_table(table), m_log(log)
    {
        memcpy(m_key, key, sizeof m_key);
        // Every process that registers this name gets the same message number, which is how
        // another program can steer the hall. The number is 0 on failure.
        m_controlMessage = ::RegisterWindowMessageA(kControlMessageName);
    }

    // Until this is called the client id is 0 and no window is accepted as the client's, so it
    // must come before messages are handled.
    void SetClient(DWORD processId) { m_clientProcessId = processId; }
    int RestartsLeft() const { return m_restartsLeft; }
    // The restarted client's process, once it named its game window (null before).
    HANDLE TakeRestartedProcess()
    {
        // Ownership of the handle passes to the caller. The old client's report is dropped with
        // it, so that it cannot count as the report of the new process.
        HANDLE process = m_restarted;
        m_restarted = nullptr;
        if (process) {
            m_haveReport = false;
        }
        return process;
    }
    bool HaveReport() const { return m_haveReport; }
    unsigned ReportKind() const { return m_reportKind; }
    const HallExitReport& Report() const { return m_report; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The number is known only at run time, so it is tested here before the message map.
        // Without the test for 0, a failed registration would match WM_NULL.
        if (m_controlMessage != 0 && message == m_controlMessage) {
            m_log.Write(Printf("control action=%d user=%d", static_cast<int>(wParam), static_cast<int>(lParam)));
            DoAction(HallAction{static_cast<int>(wParam), static_cast<int>(lParam)});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // LRESULT OnGameWindow(WPARAM window, LPARAM table)
    LRESULT OnGameWindow(WPARAM wParam, LPARAM lParam)
    {
        HWND game = reinterpret_cast<HWND>(wParam);
        std::string line = Printf("WM_HALL_GAMEWINDOW window=%d table=%d", HandleValue(game), static_cast<int>(lParam));
        // Stays 0 when the handle is no window, which leads to the drop below.
        DWORD owner = 0;
        if (::IsWindow(game)) {
            ::GetWindowThreadProcessId(game, &owner);
        }
        // TakeRestart may change m_clientProcessId, which is why the owner is compared once more
        // afterwards instead of returning here.
        if (owner != 0 && owner != m_clientProcessId) {
            TakeRestart(owner, line);  // a restarted client becomes the client
        }
        if (owner == 0 || owner != m_clientProcessId) {
            m_log.Write(line + ": dropped: not a window of the client");
            return 0;
        }
        m_log.Write(line);
        // Later records go to this window. Naming a window again before the timer fires only
        // restarts the timer, so one start record is sent.
        m_gameWindow = game;
        ::SetTimer(m_hWnd, kStartTimer, 1, nullptr);
        return 1;
    }

    // LRESULT OnForward(WPARAM window, LPARAM value)
    LRESULT OnForward(WPARAM wParam, LPARAM lParam)
    {
        m_log.Write(Printf("WM_HALL_FORWARD window=%d value=%d", HandleValue(reinterpret_cast<HWND>(wParam)),
                           static_cast<int>(lParam)));
        return 0;
    }

    // LRESULT OnUserInfo(WPARAM window, LPARAM user id)
    LRESULT OnUserInfo(WPARAM wParam, LPARAM lParam)
    {
        m_log.Write(Printf("WM_HALL_USERINFO window=%d user=%d", HandleValue(reinterpret_cast<HWND>(wParam)),
                           static_cast<int>(lParam)));
        return 0;
    }

    // LRESULT OnCopyDataMessage(WPARAM sender, LPARAM COPYDATASTRUCT*)
    LRESULT OnCopyDataMessage(WPARAM wParam, LPARAM lParam)
    {
        // The record and its data are valid only while the sender waits, so whatever is needed
        // later is copied out before returning.
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds) {
            m_log.Write("WM_COPYDATA without a record: dropped");
            return FALSE;
        }
        HallCopyDataResult r = ReadClientCopyData(cds->dwData, static_cast<intptr_t>(wParam), cds->lpData, cds->cbData);
        m_log.Write(r.Line);
        if (!r.Accepted) {
            return FALSE;
        }
        // A later accepted report replaces an earlier one. Its kind is stored apart because the
        // log line about the client's end needs both.
        m_report = r.Report;
        m_reportKind = static_cast<unsigned>(cds->dwData);
        m_haveReport = true;
        return TRUE;
    }

    void OnTimer(UINT_PTR id)
    {
        // Windows timers repeat, so this one is stopped on its first tick to send the start data
        // once for each named window.
        if (id == kStartTimer) {
            ::KillTimer(m_hWnd, kStartTimer);
            DoAction(HallAction{HALL_ACTION_START, 0});
            // The records asked for on the command line follow the first start data.
            if (!m_thenQueued) {
                // Set once and not reset, so a restarted client gets start data again but the
                // command-line actions are not replayed.
                m_thenQueued = true;
                m_then.assign(m_options.Then.begin(), m_options.Then.end());
                if (!m_then.empty()) {
                    ::SetTimer(m_hWnd, kThenTimer, static_cast<UINT>(m_options.ThenDelayMs), nullptr);
                }
            }
            return;
        }
        if (id != kThenTimer) {
            return;
        }
        // One action runs per tick. Three actions with a delay of 500 ms run about 500, 1000 and
        // 1500 ms after the start data, and the tick after those stops the timer.
        if (m_then.empty()) {
            ::KillTimer(m_hWnd, kThenTimer);
            return;
        }
        HallAction action = m_then.front();
        // Taken off before it runs, because a quit action destroys the window from within
        // DoAction.
        m_then.pop_front();
        m_log.Write(Printf("then action=%d user=%d", action.Kind, action.UserId));
        DoAction(action);
    }

    // Every way of closing the window passes here, and the quit message posted at the end is what
    // makes RunUntilDone return.
    void OnDestroy()
    {
        ::KillTimer(m_hWnd, kThenTimer);
        ::KillTimer(m_hWnd, kStartTimer);
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }

    DECLARE_MESSAGE_MAP()

private:
    // --restarts: a new process whose command line is the client's restart
    // line becomes the client.
    bool TakeRestart(DWORD owner, const std::string& line)
    {
        // A restart is refused when the allowance is used up or while an earlier one still waits
        // to be collected by TakeRestartedProcess.
        if (m_restartsLeft <= 0 || m_restarted) {
            return false;
        }
        // Querying finds the PEB and later the exit code, reading memory gets the command line,
        // and SYNCHRONIZE lets RunUntilDone wait for the process to end.
        HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, owner);
        if (!process) {
            m_log.Write(Printf("%s: process %lu cannot be opened: error %lu", line.c_str(), owner, ::GetLastError()));
            return false;
        }
        const std::string commandLine = ReadProcessCommandLine(process);
        std::string why;
        // Any process can send the window message, so the new owner has to prove itself by a
        // command line that fits the hand-over data. On refusal the handle is closed and the
        // client stays as it was.
        if (!IsClientRestartLine(commandLine.c_str(), m_options.HandOver, why)) {
            m_log.Write(Printf("%s: process %lu is no restart (%s): %s", line.c_str(), owner, why.c_str(),
                               commandLine.c_str()));
            ::CloseHandle(process);
            return false;
        }
        m_log.Write(Printf("client restarted, process %lu: %s", owner, commandLine.c_str()));
        // The handle stays open until RunUntilDone takes it. The new id lets the second owner test
        // in OnGameWindow pass, so the same message also delivers the new game window.
        --m_restartsLeft;
        m_restarted = process;
        m_clientProcessId = owner;
        return true;
    }

    // Shared by the control message, the start timer and the command-line queue, so all three
    // behave and log alike.
    void DoAction(const HallAction& action)
    {
        switch (action.Kind) {
        case HALL_ACTION_START: {
            std::vector<uint8_t> data = m_table.BuildStartData();
            SendRecord(HALL_CD_START_DATA, data.data(), data.size(),
                       Printf(" players=%d lookers-on=%d", static_cast<int>(m_table.Players().size()),
                              static_cast<int>(m_table.LookersOn().size())));
            break;
        }
        case HALL_ACTION_JOIN:
        case HALL_ACTION_SHOW: {
            // Joining and showing send the same user record; only the kind tells the client which
            // is meant. An unknown id is logged and nothing is sent.
            const GameUserInfo* user = m_table.FindUser(action.UserId);
            const unsigned kind = action.Kind == HALL_ACTION_JOIN ? HALL_CD_LOOKER_JOINED : HALL_CD_SHOW_USER;
            if (!user) {
                m_log.Write(Printf("kind %u not sent: no user %d at the table", kind, action.UserId));
                break;
            }
            SendRecord(kind, user, sizeof *user, Printf(" user=%d", action.UserId));
            break;
        }
        case HALL_ACTION_LEFT: {
            HallUserLeftRecord left;
            // Besides the user, the record names this window and the table from the hand-over
            // options, so it depends on HallWindow and TableId being filled in.
            if (!m_table.BuildUserLeft(action.UserId, HandleValue(m_hWnd), m_options.HandOver.TableId, left)) {
                m_log.Write(Printf("kind 6 not sent: no user %d at the table", action.UserId));
                break;
            }
            SendRecord(HALL_CD_USER_LEFT, &left, sizeof left,
                       Printf(" user=%d table=%d chair=%d", left.UserId, left.TableId, left.Chair));
            break;
        }
        case HALL_ACTION_QUIT:
            m_log.Write("told to end");
            // OnDestroy runs inside this call and posts the quit message, so the hall ends on the
            // next pass of the message loop.
            DestroyWindow();
            break;
        default:
            m_log.Write(Printf("unknown action %d", action.Kind));
            break;
        }
    }

    void SendRecord(unsigned kind, const void* plain, size_t size, const std::string& what)
    {
        // The client may have closed its window since naming it, so the handle is tested at each
        // send.
        if (!m_gameWindow || !::IsWindow(m_gameWindow)) {
            m_log.Write(Printf("kind %u not sent: no game window", kind));
            return;
        }
        // The encoded form can differ in length from the plain record, so the buffer and cbData
        // both use the encoded size.
        std::vector<uint8_t> encoded(EncodedHallSize(size));
        EncodeHallData(m_key, size, encoded.data(), static_cast<const uint8_t*>(plain));
        COPYDATASTRUCT cds;
        cds.dwData = kind;
        cds.cbData = static_cast<DWORD>(encoded.size());
        cds.lpData = encoded.data();
        DWORD_PTR answer = 0;
        // WM_COPYDATA has to be sent, not posted, because the buffer is only valid during the
        // call. The time limit keeps a hanging client from blocking the hall for good.
        LRESULT sent = ::SendMessageTimeoutA(m_gameWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                                             reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, kSendTimeoutMs, &answer);
        // "delivered" means that the call returned in time; what the client answered is not looked
        // at.
        m_log.Write(Printf("sent kind=%u size=%u encoded=%u%s: %s", kind, static_cast<unsigned>(size),
                           static_cast<unsigned>(encoded.size()), what.c_str(), sent ? "delivered" : "not delivered"));
    }

    const HallOptions& m_options;
    const CHallTable& m_table;
    CHallLog& m_log;
    uint8_t m_key[16];
    UINT m_controlMessage = 0;
    DWORD m_clientProcessId = 0;
    HWND m_gameWindow = nullptr;
    bool m_thenQueued = false;
    std::deque<HallAction> m_then;
    bool m_haveReport = false;
    unsigned m_reportKind = 0;
    HallExitReport m_report{};
    // Reads m_options in its initializer, so it must stay declared after that reference.
    int m_restartsLeft = m_options.Restarts;
    HANDLE m_restarted = nullptr;
};

BEGIN_MESSAGE_MAP(CHallWnd, CWnd)
ON_MESSAGE(WM_HALL_GAMEWINDOW, OnGameWindow)
ON_MESSAGE(WM_HALL_FORWARD, OnForward)
ON_MESSAGE(WM_HALL_USERINFO, OnUserInfo)
ON_MESSAGE(WM_COPYDATA, OnCopyDataMessage)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

bool WriteValue(CHallLog& log, const char* section, const char* key, const std::string& value, const std::string& path)
{
    // Creates the file if needed, but not its folder. The error is logged here, so callers only
    // have to stop.
    if (::WritePrivateProfileStringA(section, key, value.c_str(), path.c_str())) {
        return true;
    }
    log.Write(Printf("cannot write [%s] %s of %s: error %lu", section, key, path.c_str(), ::GetLastError()));
    return false;
}

// What the client reads of an installed hall.
bool WriteHallFiles(CHallLog& log, const HallOptions& o, const CHallTable& table, const std::string& exePath)
{
    const std::string machineIni = o.MachineIni.empty() ? std::string(GetMachineIniPath()) : FullPath(o.MachineIni);
    // ExePath names the hall's own program, so the client takes this program's folder for the
    // installed hall.
    if (!WriteValue(log, "SYSTEM", "ExePath", exePath, machineIni)) {
        return false;
    }
    log.Write("machine INI " + machineIni + ": ExePath=" + exePath);

    const std::string hallDir = Directory(exePath);
    const std::string hallIni(MakeHallIniPath(hallDir.c_str()));
    const ProxySettings& p = o.Proxy;
    // The chain stops at the first value that cannot be written; those before it stay in the file.
    bool ok = WriteValue(log, "PROXY", "Need", std::to_string(p.Need), hallIni) &&
              WriteValue(log, "PROXY", "Port", std::to_string(p.Port), hallIni) &&
              WriteValue(log, "PROXY", "Sock", std::to_string(p.Type), hallIni) &&
              WriteValue(log, "PROXY", "Host", p.Host, hallIni) && WriteValue(log, "PROXY", "User", p.User, hallIni) &&
              WriteValue(log, "PROXY", "pwd", p.Password, hallIni);
    if (!ok) {
        return false;
    }
    // The password stays out of the log.
    log.Write(Printf("hall INI %s: [PROXY] Need=%d Port=%d Sock=%d Host=%s User=%s", hallIni.c_str(), p.Need, p.Port,
                     p.Type, p.Host, p.User));

    // The result of creating the folder is ignored since it also fails when the folder exists. If
    // it is really absent, the writes below fail and are logged.
    const std::string usersDir = hallDir + "users\\";
    ::CreateDirectoryA(usersDir.c_str(), nullptr);
    // The file is named after the user id handed to the client: user 1001 has users\1001.dat.
    const std::string userFile = usersDir + std::to_string(o.HandOver.UserId) + ".dat";
    const HallUserColors& c = table.Colors();
    ok = WriteValue(log, "PLAYER", "FriendColor", std::to_string(c.FriendColor), userFile) &&
         WriteValue(log, "PLAYER", "KnowColor", std::to_string(c.KnowColor), userFile) &&
         WriteValue(log, "PLAYER", "UnwelcomeColor", std::to_string(c.UnwelcomeColor), userFile);
    if (ok) {
        log.Write(Printf("user file %s: [PLAYER] FriendColor=%d KnowColor=%d UnwelcomeColor=%d", userFile.c_str(),
                         c.FriendColor, c.KnowColor, c.UnwelcomeColor));
    }
    return ok;
}

// Writes to stderr because bad options are found before the log is open.
void Usage(const std::string& error)
{
    fprintf(stderr,
            "kobu_hall: %s\n"
            "usage: kobu_hall [--client EXE] [--log FILE] [--table INI] [--key-ini INI] [--machine-ini INI]\n"
            "                 [--game-id N] [--host H] [--port N] [--room N] [--hall-value N] [--user N]\n"
            "                 [--table-id N] [--chair N] [--looker-on 0/1] [--title TEXT]\n"
            "                 [--proxy-need N] [--proxy-type N] [--proxy-host H] [--proxy-port N]\n"
            "                 [--proxy-user U] [--proxy-pwd P]\n"
            "                 [--then start|join:ID|left:ID|show:ID|quit]... [--then-delay-ms N]\n"
            "                 [--timeout-seconds N] [--restarts N]\n",
            error.c_str());
}

// Runs the messages until the client ends, the window goes or the time is up.
int RunUntilDone(CHallWnd& hall, HANDLE process, CHallLog& log, int timeoutSeconds)
{
    // Only has meaning while process is null; it is set each time the wait for a restart begins.
    ULONGLONG restartDeadline = 0;
    // A deadline of 0 stands for no time limit. The 1000ull makes the product 64 bits wide before
    // it is added to the tick count.
    const ULONGLONG deadline = timeoutSeconds > 0 ? ::GetTickCount64() + timeoutSeconds * 1000ull : 0;
    for (;;) {
        MSG msg;
        // The queue must be emptied before waiting, because the wait below does not wake for
        // messages that were already there when the queue was last looked at.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                log.Write("hall ended while the client runs");
                return HALL_EXIT_REPORTED;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // This loop has no framework idle step behind it, so temporary window objects are released
        // on each round.
        AfxDeleteTempWindows();
        DWORD wait = INFINITE;
        if (deadline) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= deadline) {
                log.Write(Printf("time-out after %d s", timeoutSeconds));
                return HALL_EXIT_TIMEOUT;
            }
            // Recomputed on every round, so a stream of messages cannot push the time limit back.
            wait = static_cast<DWORD>(deadline - now);
        }
        // Without a process nothing would wake the loop when the restart deadline passes, so it
        // looks at least every 200 ms.
        if (!process && wait > 200) {
            wait = 200;
        }
        // With a process, WAIT_OBJECT_0 means it ended, and waiting messages give the next value,
        // which just starts another round.
        DWORD r = ::MsgWaitForMultipleObjects(process ? 1 : 0, &process, FALSE, wait, QS_ALLINPUT);
        // Must come before the tests of r: with no handles to wait for, an arriving message itself
        // gives WAIT_OBJECT_0, which would be taken for the end of a client.
        if (!process) {
            // Waiting for the client's restart.
            if ((process = hall.TakeRestartedProcess()) == nullptr && ::GetTickCount64() >= restartDeadline) {
                log.Write("the client did not come back");
                return HALL_EXIT_NO_REPORT;
            }
            continue;
        }
        if (r == WAIT_OBJECT_0) {
            // Messages the client sent before it ended were handled in its
            // sends; posted ones are still queued.
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // A quit message is swallowed here so that the result depends on the client's
                // report and not on the hall having been closed at the same moment.
                if (msg.message != WM_QUIT) {
                    ::DispatchMessageA(&msg);
                }
            }
            DWORD code = 0;
            ::GetExitCodeProcess(process, &code);
            log.Write(DescribeClientEnd(code, hall.HaveReport(), hall.ReportKind(), hall.Report()));
            // A report settles the run. Without one, the hall goes on only if another restart is
            // still allowed.
            if (hall.HaveReport() || hall.RestartsLeft() <= 0) {
                return hall.HaveReport() ? HALL_EXIT_REPORTED : HALL_EXIT_NO_REPORT;
            }
            // Without a report the client may be starting a copy of itself.
            ::CloseHandle(process);
            // The copy may have named its window before the old process ended; then it is watched
            // at once. Otherwise process becomes null and the next rounds wait for it.
            process = hall.TakeRestartedProcess();
            if (!process) {
                log.Write("waiting for the client's restart");
                restartDeadline = ::GetTickCount64() + kRestartWaitMs;
            }
        }
        // A failed wait returns immediately each time, so carrying on would spin without end.
        if (r == WAIT_FAILED) {
            log.Write(Printf("waiting for the client failed: error %lu", ::GetLastError()));
            return HALL_EXIT_NO_REPORT;
        }
    }
}

}  // namespace

// Everything that can fail is set up before the client starts: options, log, key, files, then the
// window. The window must precede the start line, which carries its handle.
int main(int argc, char** argv)
{
    HallOptions options;
    std::string error;
    if (!ParseHallOptions(argc, argv, options, error)) {
        Usage(error);
        return HALL_EXIT_BAD_SETUP;
    }
    char self[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    // A result equal to the buffer size means the path was cut off, and a cut path would put the
    // log and the hall's files in the wrong place.
    if (n == 0 || n >= MAX_PATH) {
        fprintf(stderr, "kobu_hall: cannot find its own path\n");
        return HALL_EXIT_BAD_SETUP;
    }
    const std::string exePath = self;
    const std::string hallDir = Directory(exePath);

    CHallLog log;
    const std::string logPath = options.LogFile.empty() ? hallDir + "hall.log" : FullPath(options.LogFile);
    if (!log.Open(logPath.c_str())) {
        fprintf(stderr, "kobu_hall: cannot open the log %s\n", logPath.c_str());
        return HALL_EXIT_BAD_SETUP;
    }
    log.Write("hall " + exePath);

    const std::string client = options.Client.empty() ? std::string() : FullPath(options.Client);
    // Without an option the key is looked for beside the client, not beside the hall.
    const std::string keyIni = options.KeyIni.empty() ? Directory(client) + "kobu.ini" : FullPath(options.KeyIni);
    uint8_t key[16];
    if (!ReadKeySetting(SystemProfile(), keyIni.c_str(), kHallKeySection, kHallKeyName, key)) {
        log.Write("no hall record key: [HALL] Key of " + keyIni + " must hold 32 hex digits");
        return HALL_EXIT_BAD_SETUP;
    }

    CHallTable table;
    const std::string tableFile = options.TableFile.empty() ? std::string() : FullPath(options.TableFile);
    table.Read(SystemProfile(), tableFile.c_str(), options);
    if (!WriteHallFiles(log, options, table, exePath)) {
        return HALL_EXIT_BAD_SETUP;
    }

    // Declared after options, table and log, which it refers to, so it is destroyed before them.
    CHallWnd hall(options, table, key, log);
    // Created without WS_VISIBLE and not shown afterwards; it serves to receive messages and to
    // have a handle.
    if (!hall.CreateEx(0, AfxRegisterWndClass(0), "游戏大厅", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr)) {
        log.Write(Printf("cannot create the hall window: error %lu", ::GetLastError()));
        return HALL_EXIT_BAD_SETUP;
    }
    // The window holds a reference to these options, so the value set here is also the one used to
    // recognise a restart line.
    options.HandOver.HallWindow = HandleValue(hall.GetSafeHwnd());
    log.Write(Printf("hall window %d", options.HandOver.HallWindow));
    // Without a client the run still writes the hall's files and counts as a success.
    if (client.empty()) {
        log.Write("no client to start");
        hall.DestroyWindow();
        return HALL_EXIT_REPORTED;
    }

    CString line = FormatHallStartLine(options.HandOver);
    // The process call wants a writable buffer, so the text is copied; the + 1 brings the
    // terminator along.
    std::vector<char> commandLine(line.GetString(), line.GetString() + line.GetLength() + 1);
    STARTUPINFOA si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    memset(&pi, 0, sizeof pi);
    // The client starts in its own folder; if that is unknown, it inherits the hall's current
    // folder.
    const std::string clientDir = Directory(client);
    if (!::CreateProcessA(client.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          clientDir.empty() ? nullptr : clientDir.c_str(), &si, &pi)) {
        log.Write(Printf("client %s could not be started: error %lu", client.c_str(), ::GetLastError()));
        hall.DestroyWindow();
        return HALL_EXIT_NO_CLIENT;
    }
    ::CloseHandle(pi.hThread);
    // The new process may already be sending its game window, but that message is handled only
    // once RunUntilDone looks at the queue, so the id is known in time.
    hall.SetClient(pi.dwProcessId);
    log.Write(Printf("client %s started, process %lu: %s", client.c_str(), pi.dwProcessId, line.GetString()));

    int rc = RunUntilDone(hall, pi.hProcess, log, options.TimeoutSeconds);
    // After a quit action or a closed window it is already gone; after a time-out or the client's
    // end it still exists.
    if (::IsWindow(hall.GetSafeHwnd())) {
        hall.DestroyWindow();
    }
    log.Write(Printf("hall ends with %d", rc));
    return rc;
}
