// A whole program on our entry point: WinMain (the yat_mfc_winmain target)
// runs this application object, whose main window closes itself once the
// loop runs. The exit code counts what went wrong (0: nothing); ctest starts
// it with the parameters: first "second one".
#include "mfc/app.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kCloseSoon = WM_APP + 1520;

class CSelfClosingWnd : public CWnd {
public:
    // Kept in the C++ object rather than the window, so ExitInstance can still read it after the
    // window is gone.
    bool closed = false;
    LRESULT OnCloseSoon(WPARAM, LPARAM)
    {
        closed = true;
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClosingWnd, CWnd)
ON_MESSAGE(kCloseSoon, OnCloseSoon)
END_MESSAGE_MAP()

class CParams : public CCommandLineInfo {
public:
    std::vector<std::string> params;
    // Records the parameter, then hands it on so that the base class still does its own parsing.
    void ParseParam(const char* param, BOOL flag, BOOL last) override
    {
        params.push_back(param);
        CCommandLineInfo::ParseParam(param, flag, last);
    }
};

class CRunApp : public CWinApp {
public:
    int failures = 0;
    CSelfClosingWnd window;

    // Counts a failure instead of stopping, so one run can report several; ExitInstance returns
    // the count.
    void Check(bool ok, const char* what)
    {
        if (!ok) {
            std::printf("FAILED: %s\n", what);
            ++failures;
        }
    }
    BOOL InitInstance() override
    {
        Check(AfxGetApp() == this, "AfxGetApp is the application object");
        Check(AfxGetThread() == this, "the first thread's object is the application");
        Check(m_hInstance == ::GetModuleHandleA(nullptr), "m_hInstance is the program's module");
        Check(std::strcmp(m_pszAppName, "mfc_app_run") == 0, "the application's name is the program's");
        CParams info;
        ParseCommandLine(info);
        // Two parameters, not three: the quotes hold "second one" together and are not part of the
        // text.
        Check(info.params == std::vector<std::string>{"first", "second one"}, "the command line's parameters");
        if (!window.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr)) {
            Check(false, "main window created");
            return FALSE;
        }
        m_pMainWnd = &window;
        // Posted, not sent: a sent message would destroy the window right here, and the check in
        // ExitInstance would say nothing about the loop.
        window.PostMessage(kCloseSoon);
        return TRUE;
    }
    int ExitInstance() override
    {
        Check(window.closed, "the message loop dispatched the posted message");
        Check(m_pMainWnd == nullptr && AfxGetMainWnd() == nullptr, "the destroyed main window is forgotten");
        // The base class's return value is dropped, because the exit code has to be the failure
        // count.
        CWinApp::ExitInstance();
        std::printf("%s\n", failures ? "mfc_app_run: failed" : "mfc_app_run: passed");
        return failures;
    }
};

// A global, so it is constructed before WinMain starts and needs it.
CRunApp theApp;

}  // namespace
