/*
 * Lets a test drive code that blocks in a modal loop. RunModalScript stores a step and starts a
 * thread timer; whatever loop is running dispatches its ticks, and each tick looks up the thread's
 * dialog and passes it to the step. The step and the timer id are shared globals, so one script
 * runs at a time, and it ends when the step returns true or StopModalScript is called.
 */
#include "app_test_support.h"

#include "mfc/app.h"

BEGIN_MESSAGE_MAP(CCountingMainWnd, CWnd)
ON_WM_CLOSE()  // void OnClose()
END_MESSAGE_MAP()

namespace {

std::function<bool(HWND)> g_step;
UINT_PTR g_scriptTimer = 0;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && ::IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD)
{
    // KillTimer leaves a tick that is already queued, and calling an empty std::function would
    // throw.
    if (!g_step) {
        return;
    }
    HWND box = FindThreadDialog();
    if (g_step(box)) {
        StopModalScript();
    }
}

}  // namespace

void PumpThroughPreTranslate(DWORD ms)
{
    DWORD start = ::GetTickCount();
    MSG msg;
    // The unsigned difference stays right when the tick count wraps round to zero.
    while (::GetTickCount() - start < ms && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

HWND FindThreadDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

void RunModalScript(std::function<bool(HWND)> step)
{
    g_step = std::move(step);
    g_scriptTimer = ::SetTimer(nullptr, 0, 20, ScriptTick);
}

void StopModalScript()
{
    if (g_scriptTimer) {
        ::KillTimer(nullptr, g_scriptTimer);
        g_scriptTimer = 0;
    }
    g_step = nullptr;
}

std::string WindowText(HWND window)
{
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string DlgItemText(HWND dialog, int id)
{
    return WindowText(::GetDlgItem(dialog, id));
}
