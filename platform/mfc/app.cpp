// Threads, their message loop and the application object.
#include "mfc/app.h"

#include "mfc/gdi.h"
#include "mfc/menu.h"

namespace {

struct AppThreadState {
    CWinThread* current = nullptr;
    HHOOK hook = nullptr;  // watches for the destruction of the main window
};
thread_local AppThreadState t_app;

std::atomic<CWinApp*> g_app{nullptr};

// The thread's main window is going away: the pointer must not outlive the
// object (frames delete themselves), and the thread's loop ends.
LRESULT CALLBACK MainWindowHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_DESTROYWND) {
        CWinThread* thread = t_app.current;
        if (thread && thread->m_pMainWnd &&
            CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)) == thread->m_pMainWnd) {
            thread->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
    }
    return ::CallNextHookEx(t_app.hook, code, wParam, lParam);
}

void BindThread(CWinThread* thread)
{
    t_app.current = thread;
    if (!t_app.hook) {
        t_app.hook = ::SetWindowsHookExA(WH_CBT, MainWindowHook, nullptr, ::GetCurrentThreadId());
    }
}

void Unhook()
{
    if (t_app.hook) {
        ::UnhookWindowsHookEx(t_app.hook);
        t_app.hook = nullptr;
    }
}

void FreeTemporaries()
{
    AfxDeleteTempWindows();
    AfxDeleteTempGdiObjects();
    AfxDeleteTempMenus();
}

// The thread no longer runs an object of ours. (Its window and drawing maps
// go when the thread ends.)
void UnbindThread()
{
    Unhook();
    FreeTemporaries();
    t_app.current = nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::~CWinThread()
{
    if (m_hThread) {
        ::CloseHandle(m_hThread);
    }
    if (m_hStarted) {
        ::CloseHandle(m_hStarted);
    }
}

// ---- starting and ending ----

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    if (m_hThread) {
        return FALSE;
    }
    if (!m_hStarted) {
        m_hStarted = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (!m_hStarted) {
            return FALSE;
        }
    }
    DWORD id = 0;
    HANDLE thread = ::CreateThread(security, stackSize, ThreadEntry, this, CREATE_SUSPENDED, &id);
    if (!thread) {
        return FALSE;
    }
    m_hThread = thread;
    m_nThreadID = id;
    if (!(flags & CREATE_SUSPENDED)) {
        ResumeThread();
    }
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    // Once resumed, an auto-delete thread may end and free this object at
    // any time: the wait uses handles of its own.
    HANDLE process = ::GetCurrentProcess();
    HANDLE waits[2] = {nullptr, nullptr};
    if (m_hStarted) {
        ::DuplicateHandle(process, m_hStarted, process, &waits[0], 0, FALSE, DUPLICATE_SAME_ACCESS);
        ::DuplicateHandle(process, m_hThread, process, &waits[1], 0, FALSE, DUPLICATE_SAME_ACCESS);
    }
    DWORD previous = ::ResumeThread(m_hThread);
    if (previous == 1 && waits[0] && waits[1]) {
        // The thread runs now: until it has its queue, a post to it fails.
        ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    }
    for (HANDLE h : waits) {
        if (h) {
            ::CloseHandle(h);
        }
    }
    return previous;
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID param)
{
    CWinThread* thread = static_cast<CWinThread*>(param);
    BindThread(thread);
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
    ::SetEvent(thread->m_hStarted);
    int code = thread->RunThread();
    UnbindThread();
    thread->Delete();
    return static_cast<DWORD>(code);
}

int CWinThread::RunThread()
{
    try {
        if (m_pfnThreadProc) {
            return static_cast<int>(m_pfnThreadProc(m_pThreadParams));
        }
        if (!InitInstance()) {
            return ExitInstance();
        }
        return Run();
    } catch (...) {
        // A failure ends this thread, not the program.
        return -1;
    }
}

void CWinThread::Delete()
{
    if (m_bAutoDelete) {
        delete this;
    }
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security)
{
    if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
        return nullptr;
    }
    CObject* object = threadClass->CreateObject();
    if (!object) {
        return nullptr;
    }
    CWinThread* thread = static_cast<CWinThread*>(object);
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED)) {
        thread->ResumeThread();
    }
    return thread;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security)
{
    if (!proc) {
        return nullptr;
    }
    CWinThread* thread = new CWinThread(proc, param);
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED)) {
        thread->ResumeThread();
    }
    return thread;
}

void AfxEndThread(UINT exitCode, BOOL del)
{
    CWinThread* thread = t_app.current;
    UnbindThread();
    if (thread && del) {
        thread->Delete();
    }
    ::ExitThread(exitCode);
}

CWinThread* AfxGetThread()
{
    return t_app.current;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = t_app.current;
    return thread ? thread->GetMainWnd() : nullptr;
}

// ---- the message loop ----

BOOL CWinThread::InitInstance()
{
    return FALSE;  // a user-interface thread says what it needs
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

int CWinThread::Run()
{
    BOOL idle = TRUE;
    LONG idleCount = 0;
    MSG peek;
    for (;;) {
        while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) {
                idle = FALSE;
            }
        }
        do {
            if (!PumpMessage()) {
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    BOOL got = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (got == 0) {
        return FALSE;  // WM_QUIT
    }
    if (got == -1) {
        m_msgCur.wParam = static_cast<WPARAM>(-1);
        return FALSE;
    }
    if (!AfxPreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG count)
{
    if (count <= 0) {
        FreeTemporaries();
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(const MSG* msg)
{
    // Paints and the system's caret timer come all the time; they start no
    // idle work. A mouse move does only when the mouse moved.
    constexpr UINT kSysTimer = 0x0118;
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        if (msg->message == m_nLastMouseMessage && msg->pt.x == m_ptLastMouse.x && msg->pt.y == m_ptLastMouse.y) {
            return FALSE;
        }
        m_nLastMouseMessage = msg->message;
        m_ptLastMouse = msg->pt;
        return TRUE;
    }
    return msg->message != WM_PAINT && msg->message != kSysTimer;
}

BOOL CWinThread::DispatchThreadMessage(MSG* msg)
{
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), msg->message, 0, 0);
    if (!entry) {
        return FALSE;
    }
    LRESULT result = 0;
    return AfxDispatchNumeric(this, entry, 0, msg->wParam, msg->lParam, &result);
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    try {
        if (CWnd::WalkPreTranslateTree(nullptr, msg)) {
            return TRUE;
        }
        CWinThread* thread = t_app.current;
        if (!thread) {
            return FALSE;
        }
        if (thread->PreTranslateMessage(msg)) {
            return TRUE;
        }
        return !msg->hwnd && thread->DispatchThreadMessage(msg);
    } catch (...) {
        return TRUE;  // a failed handler ends that message, not the loop
    }
}

// ---- the application ----

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(const char* appName)
{
    m_bAutoDelete = FALSE;  // a static object
    if (appName) {
        m_appName = appName;
    } else {
        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string name(path);
        size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) {
            name.erase(0, slash + 1);
        }
        size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) {
            name.erase(dot);
        }
        m_appName = name;
    }
    m_pszAppName = m_appName.c_str();
    CWinApp* none = nullptr;
    g_app.compare_exchange_strong(none, this);
    m_nThreadID = ::GetCurrentThreadId();
    HANDLE process = ::GetCurrentProcess();
    ::DuplicateHandle(process, ::GetCurrentThread(), process, &m_hThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    if (!t_app.current) {
        BindThread(this);
    }
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* t : m_templates) {
        delete t;
    }
    m_templates.clear();
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
    if (t_app.current == this) {
        // Possibly during static destruction: the thread's window map may be
        // gone already, so only the hook and the pointer are dropped here.
        Unhook();
        t_app.current = nullptr;
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

int CWinApp::Run()
{
    if (!m_pMainWnd) {
        ::PostQuitMessage(0);  // nothing could ever end the loop
    }
    return CWinThread::Run();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate) {
        m_templates.push_back(docTemplate);
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    AfxParseCommandLine(m_lpCmdLine, info);
}

CWinApp* AfxGetApp()
{
    return g_app.load();
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_hInstance ? app->m_hInstance : ::GetModuleHandleA(nullptr);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        return -1;
    }
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine;
    app->m_nCmdShow = cmdShow;
    BindThread(app);
    int code = -1;
    try {
        if (app->InitInstance()) {
            code = app->Run();
        } else {
            if (app->m_pMainWnd) {
                app->m_pMainWnd->DestroyWindow();
            }
            code = app->ExitInstance();
        }
    } catch (...) {
        code = -1;
    }
    // The window map goes away with the thread's other state after this:
    // the hook must not see the windows destroyed during static destruction.
    UnbindThread();
    return code;
}

int AfxMessageBox(const char* text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    HWND owner = nullptr;
    if (CWnd* main = AfxGetMainWnd()) {
        owner = main->GetSafeHwnd();
        while (owner && (::GetWindowLongPtrA(owner, GWL_STYLE) & WS_CHILD)) {
            owner = ::GetParent(owner);
        }
        if (owner) {
            owner = ::GetLastActivePopup(owner);  // a modal dialog over the main window owns the box
        }
    }
    return ::MessageBoxA(owner, text, app ? app->m_pszAppName : nullptr, type);
}
