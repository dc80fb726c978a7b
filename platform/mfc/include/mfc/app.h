// The application and its threads. CWinThread is a thread with a message
// loop of ours (user-interface threads, started by class) or a plain function
// (workers); CWinApp is the one application object, the program's first
// thread, run by AfxWinMain.
//
// The message loops (Run here, the modal loop of dialogs) hand every message
// to AfxPreTranslateMessage: PreTranslateMessage of its window and of each
// parent up to the top-level window, then of the thread; a message for the
// thread itself (no window) then goes through the thread object's map
// (ON_THREAD_MESSAGE rows). Only what is left is translated and dispatched.
// At idle time the thread frees its temporary wrappers.
//
// Each thread has its own main window (m_pMainWnd; AfxGetMainWnd answers for
// the calling thread, null on a thread without one). When it is destroyed,
// m_pMainWnd is cleared and the thread's loop ends (WM_QUIT, code 0).
//
// Who owns a thread object:
// - m_bAutoDelete TRUE (the default): the thread. When it ends it deletes its
//   object, which closes m_hThread. Once the thread may have ended, no other
//   thread touches the object or waits on m_hThread; a thread that wants to
//   wait starts it with CREATE_SUSPENDED, takes its own duplicate of
//   m_hThread (or clears m_bAutoDelete), then calls ResumeThread.
// - m_bAutoDelete FALSE: the creator. It may wait on m_hThread and deletes
//   the object once the thread has ended; the layer never frees it. A thread
//   that did not end is left alone (no object is freed under it).
// Windows only.
#pragma once

#include "mfc/app_cmdline.h"
#include "mfc/doctemplate.h"
#include "mfc/wnd.h"

#include <atomic>
#include <string>
#include <vector>

class CWinThread;
class CWinApp;

typedef UINT (*AFX_THREADPROC)(LPVOID param);

class CWinThread : public CCmdTarget {
    DECLARE_DYNCREATE(CWinThread)
public:
    CWinThread() = default;
    CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}
    // Closes the thread's handle; the thread must have ended (or never run).
    ~CWinThread() override;

    // The thread's main window: dialogs without a parent belong to it.
    CWnd* m_pMainWnd = nullptr;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    std::atomic<BOOL> m_bAutoDelete = TRUE;

    // Starts the thread (suspended with CREATE_SUSPENDED). When it runs, its
    // message queue exists before this returns, so messages posted to it at
    // once are kept.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    // The resume that starts the thread waits until its queue exists.
    DWORD ResumeThread();
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // A user-interface thread: InitInstance on the new thread; TRUE runs the
    // message loop, FALSE ends the thread after ExitInstance.
    virtual BOOL InitInstance();
    // The thread's exit code (the WM_QUIT code).
    virtual int ExitInstance();
    // The message loop, until WM_QUIT; returns ExitInstance().
    virtual int Run();
    // A message of this thread, after its windows' pre-translation; TRUE
    // when it was handled here and is not to be dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Gets and handles one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work, count counting up from 0 while the queue stays empty; TRUE
    // asks for more. Count 0 frees the thread's temporary wrappers.
    virtual BOOL OnIdle(LONG count);
    // Whether handling msg starts a new round of idle work.
    virtual BOOL IsIdleMessage(const MSG* msg);
    // Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    // A window-less message through this object's map; TRUE when a row took it.
    BOOL DispatchThreadMessage(MSG* msg);

protected:
    MSG m_msgCur = {};  // the message the loop is handling

private:
    static DWORD WINAPI ThreadEntry(LPVOID param);
    int RunThread();

    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
    // Set by the new thread once its message queue exists.
    HANDLE m_hStarted = nullptr;
    UINT m_nLastMouseMessage = 0;
    POINT m_ptLastMouse = {};

    DECLARE_MESSAGE_MAP()
};

// A user-interface thread of the class (a DYNCREATE class derived from
// CWinThread), or a worker running proc(param). Null when the object or the
// thread cannot be made.
CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
// Ends the calling thread at once with exitCode, deleting its thread object
// (when del is set and the object is m_bAutoDelete). Nothing on the thread's
// stack is destroyed: call it as the last act of a handler.
[[noreturn]] void AfxEndThread(UINT exitCode, BOOL del = TRUE);

// The calling thread's object (the application on the program's first
// thread), or null.
CWinThread* AfxGetThread();
// The calling thread's main window, or null.
CWnd* AfxGetMainWnd();
// The pre-translation of every message loop of ours (above); TRUE when the
// message was handled and is not to be dispatched.
BOOL AfxPreTranslateMessage(MSG* msg);

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The one application object, built before the program's entry code;
    // the thread that builds it is its thread. appName is the title of
    // message boxes (default: the program's file name without extension).
    explicit CWinApp(const char* appName = nullptr);
    // Deletes the document templates.
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    const char* m_pszAppName = nullptr;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The message loop; without a main window it ends at once.
    int Run() override;

    HCURSOR LoadCursor(UINT id) const { return ::LoadCursorA(Module(), MAKEINTRESOURCEA(id)); }
    HCURSOR LoadCursor(const char* name) const { return ::LoadCursorA(Module(), name); }
    HCURSOR LoadStandardCursor(const char* name) const { return ::LoadCursorA(nullptr, name); }
    HICON LoadIcon(UINT id) const { return ::LoadIconA(Module(), MAKEINTRESOURCEA(id)); }
    HICON LoadIcon(const char* name) const { return ::LoadIconA(Module(), name); }
    HICON LoadStandardIcon(const char* name) const { return ::LoadIconA(nullptr, name); }
    // Every supported Windows draws controls in 3-D itself.
    BOOL Enable3dControls() { return TRUE; }

    // The application keeps (and at the end deletes) the template.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
    // The parameters of m_lpCmdLine, one by one, to info.ParseParam.
    void ParseCommandLine(CCommandLineInfo& info);
    // FileNew: the first template opens a new, empty document, and its frame
    // becomes this thread's main window. FALSE when that fails. A template so
    // that the frame class needs to be complete only where the program calls
    // it (with the frame family's header included).
    template <class Frame = CFrameWnd> BOOL ProcessShellCommand(CCommandLineInfo& info)
    {
        if (info.m_nShellCommand == CCommandLineInfo::FileNothing) {
            return TRUE;
        }
        CDocTemplate* docTemplate = GetFirstDocTemplate();
        if (info.m_nShellCommand != CCommandLineInfo::FileNew || !docTemplate) {
            return FALSE;
        }
        Frame* frame = nullptr;
        if (!docTemplate->OpenDocumentFile(nullptr, TRUE, &frame)) {
            return FALSE;
        }
        if (frame) {
            m_pMainWnd = frame;
        }
        return TRUE;
    }

private:
    HINSTANCE Module() const { return m_hInstance ? m_hInstance : ::GetModuleHandleA(nullptr); }

    std::string m_appName;
    std::vector<CDocTemplate*> m_templates;
};

// The application object, or null before it is built.
CWinApp* AfxGetApp();
// The program's module (the application's instance handle).
HINSTANCE AfxGetInstanceHandle();
// The control container needs nothing set up in this layer.
inline void AfxEnableControlContainer() {}

// Runs the application: InitInstance, then the message loop; the result is
// the program's exit code. Called by the WinMain of the program's entry
// source (app_winmain.cpp, the yat_mfc_winmain target).
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);

// A system message box with the application's name as its title, owned by
// the calling thread's main window (or the pop-up last active over it).
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
