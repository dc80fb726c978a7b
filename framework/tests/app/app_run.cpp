// A whole start of a CGameApp program on our WinMain against the stand-in
// server, in three roles of the same program, told apart by the command line:
// - started without a hand-over line it is the hall: it makes a hall window,
//   starts itself with the hand-over line naming that window and the server
//   port (YAT_SERVER_PORT), serves the window until the client ends, then
//   waits for the client's restarted copy to write down its command line;
// - with a hand-over line it is the client: the start-up must pass the
//   version check; it tells the hall its window, asks for a restart and
//   closes, so its destructor starts the copy and no exit report goes out;
// - with field 9 set to 1 it is the restarted copy: it writes its whole
//   command line to YAT_RELAUNCH_OUT and ends.
// The exit code counts what went wrong (0: nothing).
#include "game_app.h"
#include "game_connection.h"

#include "mfc/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kCloseSoon = WM_APP + 1530;
constexpr DWORD kRelaunchWaitMs = 20000;

int g_failures = 0;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    std::fflush(stdout);
    if (!ok) {
        ++g_failures;
    }
}

std::vector<std::string> Fields(const char* line)
{
    std::string text = line;
    if (!text.empty() && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

// ---- the hall ----

struct HallSeen {
    int gameWindows = 0;
    LPARAM table = -1;
    int reports = 0;
} g_hall;

LRESULT CALLBACK HallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HALL_GAMEWINDOW) {
        ++g_hall.gameWindows;
        g_hall.table = lParam;
        return 0;
    }
    if (message == WM_COPYDATA) {
        ++g_hall.reports;
        return TRUE;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

std::string ReadWholeFile(const char* path)
{
    std::string text;
    if (FILE* f = std::fopen(path, "rb")) {
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(f);
    }
    return text;
}

int RunHall()
{
    const char* port = std::getenv("YAT_SERVER_PORT");
    const char* relaunchOut = std::getenv("YAT_RELAUNCH_OUT");
    if (!port || !relaunchOut) {
        Check(false, "YAT_SERVER_PORT and YAT_RELAUNCH_OUT are set");
        return g_failures;
    }
    ::DeleteFileA(relaunchOut);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HallProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "KobuRunHall";
    ::RegisterClassA(&wc);
    HWND hall =
        ::CreateWindowExA(0, wc.lpszClassName, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    char line[256];
    std::snprintf(line, sizeof line, "\"23|127.0.0.1|501|%d|9|1001|12|2|1|0|升级 第12桌|%s\"",
                  static_cast<int>(reinterpret_cast<INT_PTR>(hall)), port);
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION client = {};
    if (!::CreateProcessA(path, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &client)) {
        Check(false, "the client starts");
        return g_failures;
    }
    // The hall window answers while the client runs.
    for (;;) {
        DWORD woken = ::MsgWaitForMultipleObjects(1, &client.hProcess, FALSE, 60000, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) {
            Check(woken == WAIT_OBJECT_0, "the client ends within a minute");
            break;
        }
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageA(&msg);
        }
    }
    DWORD code = 1;
    ::GetExitCodeProcess(client.hProcess, &code);
    ::CloseHandle(client.hThread);
    ::CloseHandle(client.hProcess);
    Check(code == 0, "the client's own checks passed");
    Check(g_hall.gameWindows == 1 && g_hall.table == 12, "the client told the hall its window and table");
    Check(g_hall.reports == 0, "no exit report while the client restarts itself");

    std::string relaunched;
    for (DWORD waited = 0; waited < kRelaunchWaitMs && relaunched.empty(); waited += 100) {
        ::Sleep(100);
        relaunched = ReadWholeFile(relaunchOut);
    }
    std::printf("restarted with: %s\n", relaunched.c_str());
    std::vector<std::string> fields = Fields(relaunched.c_str());
    Check(relaunched.size() > 2 && relaunched.front() == '"' && relaunched.back() == '"',
          "the restart's whole command line is the quoted hand-over line");
    Check(fields.size() == 12 && fields[8] == "0" && fields[9] == "1", "field 8 is 0 and field 9 is 1");
    Check(fields.size() == 12 && fields[3] == std::to_string(reinterpret_cast<INT_PTR>(hall)) &&
              fields[10] == "升级 第12桌" && fields[11] == port,
          "the hall window, title and port carried over");
    ::DestroyWindow(hall);
    std::printf("%s\n", g_failures ? "framework_app_run: failed" : "framework_app_run: passed");
    return g_failures;
}

// ---- the client ----

class CSelfClosingWnd : public CWnd {
public:
    LRESULT OnCloseSoon(WPARAM, LPARAM)
    {
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClosingWnd, CWnd)
ON_MESSAGE(kCloseSoon, OnCloseSoon)
END_MESSAGE_MAP()

class CRunApp : public CGameApp {
public:
    CRunApp() : CGameApp("kobu_app_run", 31118, 12, 0) {}
    CGameConnection connection{nullptr, 0, 0, 0, this};
    CGameConnection* GetConnection() override { return &connection; }
    CSelfClosingWnd window;
    bool hall = false;
    bool relaunched = false;

    BOOL InitInstance() override
    {
        const char* line = ::GetCommandLineA();
        if (!std::strchr(line, '|')) {
            hall = true;
            return FALSE;
        }
        std::vector<std::string> fields = Fields(line);
        if (fields.size() > 9 && fields[9] == "1") {
            relaunched = true;
            if (const char* out = std::getenv("YAT_RELAUNCH_OUT")) {
                if (FILE* f = std::fopen(out, "wb")) {
                    std::fputs(line, f);
                    std::fclose(f);
                }
            }
            return FALSE;
        }
        BOOL started = CGameApp::InitInstance();
        Check(started != FALSE, "the start-up connected and passed the version check");
        Check(GetNeededMajor() == 0 && GetNeededMinor() == 0, "no newer version needed");
        Check(IsLookerOnMode() != FALSE, "the hand-over's looker-on flag");
        if (!started) {
            return FALSE;
        }
        if (!window.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr)) {
            Check(false, "main window created");
            return FALSE;
        }
        m_pMainWnd = &window;
        NotifyHallWindow(&window);
        SetRestartOnExit(TRUE);
        window.PostMessage(kCloseSoon);
        return TRUE;
    }
    int ExitInstance() override
    {
        CGameApp::ExitInstance();
        if (hall) {
            return RunHall();
        }
        if (relaunched) {
            return 0;
        }
        return g_failures;
    }
};

CRunApp theApp;

}  // namespace
