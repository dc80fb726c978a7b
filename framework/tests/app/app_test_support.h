// What the application's and the boxes' tests share: a test application on
// CGameApp, a main window that counts its WM_CLOSE, a message pump through
// our pre-translation, and a script run inside a modal loop.
#pragma once

#include "game_app.h"

#include "mfc/wnd.h"

#include <functional>
#include <string>

class CTestGameApp : public CGameApp {
public:
    CTestGameApp() : CGameApp("kobu_app_test", 31118, 12, 0) {}
    int hallLaunches = 0;
    BOOL LaunchGameHall() override
    {
        ++hallLaunches;
        return TRUE;
    }
    CGameConnection* connection = nullptr;
    CGameConnection* GetConnection() override { return connection; }
};

// A pop-up that counts the WM_CLOSE it gets (and stays), low on the screen:
// its boxes stay clear of the windows of tests that run beside these.
class CCountingMainWnd : public CWnd {
public:
    int closes = 0;
    BOOL CreateOnScreen()
    {
        return CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 820, 620, 400, 300, nullptr, nullptr);
    }
    void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};

// Handles the thread's waiting messages as our loops do (pre-translation
// first) for at most ms, returning early once the queue is empty.
void PumpThroughPreTranslate(DWORD ms = 200);

// Runs step(box) every 20 ms from a thread timer inside whatever modal loop
// runs, until it returns true; box is the visible top-level dialog of the
// thread (#32770) or null while there is none.
void RunModalScript(std::function<bool(HWND)> step);
void StopModalScript();

std::string WindowText(HWND window);
std::string DlgItemText(HWND dialog, int id);
// The first visible dialog window of this thread.
HWND FindThreadDialog();
