// Threads and the application under Wine: user-interface threads started by
// class with their own main window, the thread loop with its map rows and
// idle time, workers, ownership of thread objects, and AfxWinMain.
#include "mfc/app.h"
#include "mfc/gdi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kAdd = WM_APP + 1501;
constexpr UINT kBase = WM_APP + 1502;
constexpr UINT kSwallowed = WM_APP + 1503;
constexpr UINT kUnknown = WM_APP + 1504;
constexpr UINT kEnd = WM_APP + 1505;
constexpr UINT kThrow = WM_APP + 1506;
constexpr UINT kClose = WM_APP + 1507;
constexpr UINT kPing = WM_APP + 1508;
constexpr UINT kQuit = WM_APP + 1509;
constexpr DWORD kWaitMs = 10000;

// Removes what earlier tests left in this thread's queue (WM_QUIT included).
void DrainQueue()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

BOOL CreateHidden(CWnd& wnd)
{
    return wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr);
}

// Starts a thread of the class whose object the test owns: suspended, so
// that m_bAutoDelete is cleared before it can end.
template <class T> T* StartOwned(const CRuntimeClass* threadClass)
{
    CWinThread* thread = AfxBeginThread(threadClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) {
        return nullptr;
    }
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    return static_cast<T*>(thread);
}

// Waits for an owned thread to end; its exit code, or STILL_ACTIVE.
DWORD WaitForEnd(CWinThread* thread)
{
    if (::WaitForSingleObject(thread->m_hThread, kWaitMs) != WAIT_OBJECT_0) {
        return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeThread(thread->m_hThread, &code);
    return code;
}

// An owned thread's object, once the thread has ended; one that still runs
// is left alone (a failed test must not free an object under its thread).
void DeleteEnded(CWinThread* thread)
{
    if (::WaitForSingleObject(thread->m_hThread, 0) == WAIT_OBJECT_0) {
        delete thread;
    }
}

// Ends a loop that would otherwise wait for ever: WM_QUIT with code 99.
void CALLBACK QuitGuard(HWND, UINT, UINT_PTR, DWORD)
{
    ::PostQuitMessage(99);
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { DrainQueue(); }
    void TearDown() override
    {
        DrainQueue();
        AfxDeleteTempWindows();
    }
};

// ---- main windows per thread ----

class CMainWindowThread : public CWinThread {
    DECLARE_DYNCREATE(CMainWindowThread)
public:
    CWnd window;
    CWnd* mainInInit = nullptr;
    CWinThread* threadInInit = nullptr;
    CWinApp* appInInit = nullptr;
    CWnd* mainAfterClose = reinterpret_cast<CWnd*>(1);
    CWnd* mainAtExit = reinterpret_cast<CWnd*>(1);

    BOOL InitInstance() override
    {
        if (!CreateHidden(window)) {
            return FALSE;
        }
        m_pMainWnd = &window;
        mainInInit = AfxGetMainWnd();
        threadInInit = AfxGetThread();
        appInInit = AfxGetApp();
        return TRUE;
    }
    int ExitInstance() override
    {
        mainAtExit = m_pMainWnd;
        return CWinThread::ExitInstance();
    }
    void OnClose(WPARAM, LPARAM)
    {
        window.DestroyWindow();
        mainAfterClose = AfxGetMainWnd();
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CMainWindowThread, CWinThread)

BEGIN_MESSAGE_MAP(CMainWindowThread, CWinThread)
ON_THREAD_MESSAGE(kClose, OnClose)
END_MESSAGE_MAP()

struct WorkerSeen {
    CWinThread* thread = nullptr;
    CWnd* main = reinterpret_cast<CWnd*>(1);
    bool after = false;
};

UINT RecordingWorker(LPVOID param)
{
    WorkerSeen* seen = static_cast<WorkerSeen*>(param);
    seen->thread = AfxGetThread();
    seen->main = AfxGetMainWnd();
    return 33;
}

UINT EndingWorker(LPVOID param)
{
    WorkerSeen* seen = static_cast<WorkerSeen*>(param);
    seen->thread = AfxGetThread();
    AfxEndThread(44);
    seen->after = true;  // never reached
    return 0;
}

TEST_F(AppTest, EachThreadHasItsOwnMainWindow)
{
    CWinApp app("AppTest");
    CWnd appMain;
    ASSERT_TRUE(CreateHidden(appMain));
    app.m_pMainWnd = &appMain;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetThread(), &app);

    CMainWindowThread* ui = StartOwned<CMainWindowThread>(RUNTIME_CLASS(CMainWindowThread));
    ASSERT_NE(ui, nullptr);
    // A worker has a thread object but no main window; a thread that is not
    // ours has neither.
    WorkerSeen seen;
    CWinThread* worker = AfxBeginThread(RecordingWorker, &seen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    CWnd* foreignMain = reinterpret_cast<CWnd*>(1);
    CWinThread* foreignThread = reinterpret_cast<CWinThread*>(1);
    std::thread foreign([&] {
        foreignMain = AfxGetMainWnd();
        foreignThread = AfxGetThread();
    });
    foreign.join();

    EXPECT_EQ(WaitForEnd(worker), 33u);
    EXPECT_EQ(seen.thread, worker);
    EXPECT_EQ(seen.main, nullptr);
    DeleteEnded(worker);
    EXPECT_EQ(foreignMain, nullptr);
    EXPECT_EQ(foreignThread, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), &appMain);

    // Destroying its main window ends the thread's loop and clears the pointer.
    EXPECT_TRUE(ui->PostThreadMessage(kClose, 0, 0));
    EXPECT_EQ(WaitForEnd(ui), 0u);
    EXPECT_EQ(ui->mainInInit, &ui->window);
    EXPECT_EQ(ui->threadInInit, ui);
    EXPECT_EQ(ui->appInInit, &app);
    EXPECT_EQ(ui->mainAfterClose, nullptr);
    EXPECT_EQ(ui->mainAtExit, nullptr);
    DeleteEnded(ui);
    EXPECT_EQ(AfxGetMainWnd(), &appMain);  // the other thread's window was not ours
}

// ---- the thread loop ----

class CBaseLoopThread : public CWinThread {
    DECLARE_DYNCREATE(CBaseLoopThread)
public:
    std::vector<std::string> log;
    BOOL InitInstance() override { return TRUE; }
    void OnBase(WPARAM w, LPARAM l) { log.push_back("base " + std::to_string(w) + " " + std::to_string(l)); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CBaseLoopThread, CWinThread)

BEGIN_MESSAGE_MAP(CBaseLoopThread, CWinThread)
ON_THREAD_MESSAGE(kBase, OnBase)
END_MESSAGE_MAP()

class CLoopThread : public CBaseLoopThread {
    DECLARE_DYNCREATE(CLoopThread)
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kSwallowed) {
            log.push_back("swallowed");
            return TRUE;
        }
        if (msg->message == kUnknown) {
            log.push_back("unknown " + std::to_string(msg->wParam));
        }
        return CBaseLoopThread::PreTranslateMessage(msg);
    }
    int ExitInstance() override
    {
        log.push_back("exit instance");
        return CBaseLoopThread::ExitInstance();
    }
    void OnAdd(WPARAM w, LPARAM l) { log.push_back("add " + std::to_string(w) + " " + std::to_string(l)); }
    void OnSwallowed(WPARAM, LPARAM) { log.push_back("swallowed reached the map"); }
    void OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    void OnEnd(WPARAM w, LPARAM)
    {
        log.push_back("end");
        AfxEndThread(static_cast<UINT>(w));
        log.push_back("after end");
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CLoopThread, CBaseLoopThread)

BEGIN_MESSAGE_MAP(CLoopThread, CBaseLoopThread)
ON_THREAD_MESSAGE(kAdd, OnAdd)
ON_THREAD_MESSAGE(kSwallowed, OnSwallowed)
ON_THREAD_MESSAGE(kThrow, OnThrow)
ON_THREAD_MESSAGE(kEnd, OnEnd)
END_MESSAGE_MAP()

TEST_F(AppTest, ThreadMessagesGoThroughTheThreadMap)
{
    CLoopThread* thread = StartOwned<CLoopThread>(RUNTIME_CLASS(CLoopThread));
    ASSERT_NE(thread, nullptr);
    // Posted at once: the queue exists when the thread has been resumed.
    const struct {
        UINT message;
        WPARAM w;
        LPARAM l;
    } posts[] = {
        {kAdd, 1, 2}, {kBase, 3, -4}, {kSwallowed, 0, 0}, {kUnknown, 5, 0}, {kThrow, 0, 0}, {kAdd, 7, 8}, {kEnd, 9, 0},
    };
    for (const auto& p : posts) {
        EXPECT_TRUE(thread->PostThreadMessage(p.message, p.w, p.l));
    }
    EXPECT_EQ(WaitForEnd(thread), 9u);
    // The base class's row is reached; the thread's PreTranslateMessage sees
    // thread messages first; a failing handler does not end the loop;
    // AfxEndThread ends the thread at once, without ExitInstance.
    EXPECT_EQ(thread->log,
              (std::vector<std::string>{"add 1 2", "base 3 -4", "swallowed", "unknown 5", "add 7 8", "end"}));
    DeleteEnded(thread);  // not auto-delete: AfxEndThread left it to us
}

std::atomic<int> g_pings{0};
std::atomic<int> g_pingThreadsDeleted{0};

class CPingThread : public CWinThread {
    DECLARE_DYNCREATE(CPingThread)
public:
    ~CPingThread() override { ++g_pingThreadsDeleted; }
    BOOL InitInstance() override { return TRUE; }
    void OnPing(WPARAM, LPARAM) { ++g_pings; }
    void OnQuit(WPARAM, LPARAM) { ::PostQuitMessage(0); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CPingThread, CWinThread)

BEGIN_MESSAGE_MAP(CPingThread, CWinThread)
ON_THREAD_MESSAGE(kPing, OnPing)
ON_THREAD_MESSAGE(kQuit, OnQuit)
END_MESSAGE_MAP()

TEST_F(AppTest, MessagesPostedRightAfterTheStartArriveAndAutoDeleteThreadsFreeThemselves)
{
    g_pings = 0;
    g_pingThreadsDeleted = 0;
    constexpr int kThreads = 12;
    std::vector<HANDLE> own;
    for (int i = 0; i < kThreads; ++i) {
        CWinThread* thread = nullptr;
        if (i % 2) {
            thread = AfxBeginThread(RUNTIME_CLASS(CPingThread));
        } else {
            // Suspended: a handle of our own, to wait without touching an
            // object that frees itself.
            thread = AfxBeginThread(RUNTIME_CLASS(CPingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
            ASSERT_NE(thread, nullptr);
            HANDLE h = nullptr;
            ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                                          DUPLICATE_SAME_ACCESS));
            own.push_back(h);
            thread->ResumeThread();
        }
        ASSERT_NE(thread, nullptr);
        EXPECT_TRUE(thread->PostThreadMessage(kPing, 0, 0)) << i;
        EXPECT_TRUE(thread->PostThreadMessage(kQuit, 0, 0)) << i;  // the object may be gone after this
    }
    DWORD deadline = ::GetTickCount() + kWaitMs;
    for (HANDLE h : own) {
        DWORD now = ::GetTickCount();
        EXPECT_EQ(::WaitForSingleObject(h, now < deadline ? deadline - now : 0), WAIT_OBJECT_0);
        ::CloseHandle(h);
    }
    while (g_pingThreadsDeleted < kThreads && ::GetTickCount() < deadline) {
        ::Sleep(20);
    }
    EXPECT_EQ(g_pings.load(), kThreads);
    EXPECT_EQ(g_pingThreadsDeleted.load(), kThreads);
}

class CWindowsThread : public CWinThread {
    DECLARE_DYNCREATE(CWindowsThread)
public:
    CWnd window;
    BOOL InitInstance() override
    {
        // A permanent window and a temporary wrapper: the thread's window
        // state holds both when the thread ends.
        if (!CreateHidden(window) || !CWnd::FromHandle(::GetDesktopWindow())) {
            return FALSE;
        }
        m_pMainWnd = &window;
        window.PostMessage(WM_CLOSE);  // the default handling destroys it: the loop ends
        return TRUE;
    }
};

IMPLEMENT_DYNCREATE(CWindowsThread, CWinThread)

TEST_F(AppTest, ThreadsWithWindowsEndCleanly)
{
    // Threads that end with windows and temporaries in their maps: each
    // thread's state goes with it, and the program goes on (and ends).
    std::vector<CWinThread*> threads;
    for (int i = 0; i < 8; ++i) {
        threads.push_back(StartOwned<CWindowsThread>(RUNTIME_CLASS(CWindowsThread)));
        ASSERT_NE(threads.back(), nullptr);
    }
    for (CWinThread* thread : threads) {
        EXPECT_EQ(WaitForEnd(thread), 0u);
        DeleteEnded(thread);
    }
}

class CIdleThread : public CWinThread {
    DECLARE_DYNCREATE(CIdleThread)
public:
    HWND foreign = nullptr;
    size_t beforeIdle = 0;
    size_t afterIdle = 99;
    int idleCalls = 0;

    BOOL InitInstance() override
    {
        // A window and a brush that are not ours: FromHandle makes temporary
        // wrappers.
        foreign = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        return foreign && CWnd::FromHandle(foreign) && !CWnd::FromHandlePermanent(foreign) &&
               CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    }
    BOOL OnIdle(LONG count) override
    {
        if (count == 0 && idleCalls++ == 0) {
            beforeIdle = AfxTemporaryWindowCount() + AfxGetTempGdiObjectCount();
            CWinThread::OnIdle(count);
            afterIdle = AfxTemporaryWindowCount() + AfxGetTempGdiObjectCount();
            ::PostQuitMessage(0);
            return FALSE;
        }
        return CWinThread::OnIdle(count);
    }
    int ExitInstance() override
    {
        ::DestroyWindow(foreign);
        return CWinThread::ExitInstance();
    }
};

IMPLEMENT_DYNCREATE(CIdleThread, CWinThread)

TEST_F(AppTest, TemporariesAreFreedAtIdleTime)
{
    CIdleThread* thread = StartOwned<CIdleThread>(RUNTIME_CLASS(CIdleThread));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForEnd(thread), 0u);
    EXPECT_EQ(thread->beforeIdle, 2u);
    EXPECT_EQ(thread->afterIdle, 0u);
    DeleteEnded(thread);
}

TEST_F(AppTest, WorkersRunTheirFunctionAndEndWithItsCode)
{
    struct Case {
        AFX_THREADPROC proc;
        DWORD code;
    } cases[] = {{RecordingWorker, 33}, {EndingWorker, 44}};
    for (const Case& c : cases) {
        WorkerSeen seen;
        CWinThread* thread = AfxBeginThread(c.proc, &seen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(thread, nullptr);
        thread->m_bAutoDelete = FALSE;
        thread->ResumeThread();
        EXPECT_EQ(WaitForEnd(thread), c.code);
        EXPECT_EQ(seen.thread, thread);
        EXPECT_FALSE(seen.after);
        DeleteEnded(thread);
    }
}

TEST_F(AppTest, OnlyThreadClassesThatCanBeMadeStart)
{
    const CRuntimeClass* refused[] = {nullptr, RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CWinApp), RUNTIME_CLASS(CCmdTarget)};
    for (const CRuntimeClass* c : refused) {
        EXPECT_EQ(AfxBeginThread(c), nullptr) << (c ? c->m_lpszClassName : "null");
    }
    EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
}

// ---- the application ----

class CClosingWnd : public CWnd {
public:
    LRESULT OnClose(WPARAM, LPARAM)
    {
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingWnd, CWnd)
ON_MESSAGE(kClose, OnClose)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    enum Mode { kClosesMainWindow, kFailsInit, kNoMainWindow };
    explicit CTestApp(Mode m) : CWinApp("TestApp"), mode(m) {}
    Mode mode;
    CClosingWnd window;
    int runs = 0;
    int exits = 0;
    BOOL InitInstance() override
    {
        ::SetTimer(nullptr, 0, 5000, QuitGuard);
        if (mode != kNoMainWindow) {
            if (!CreateHidden(window)) {
                return FALSE;
            }
            m_pMainWnd = &window;
            window.PostMessage(kClose);
        }
        return mode != kFailsInit;
    }
    int Run() override
    {
        ++runs;
        return CWinApp::Run();
    }
    int ExitInstance() override
    {
        ++exits;
        CWinApp::ExitInstance();
        return 40 + mode;
    }
};

TEST_F(AppTest, AfxWinMainRunsTheApplication)
{
    struct Case {
        CTestApp::Mode mode;
        int runs;
    } cases[] = {{CTestApp::kClosesMainWindow, 1}, {CTestApp::kFailsInit, 0}, {CTestApp::kNoMainWindow, 1}};
    char cmdLine[] = "\"a b\" c";
    for (const Case& c : cases) {
        DrainQueue();
        CTestApp app(c.mode);
        HINSTANCE instance = ::GetModuleHandleA(nullptr);
        // The loop ends by itself: when the main window is destroyed, or at
        // once without one.
        EXPECT_EQ(AfxWinMain(instance, nullptr, cmdLine, SW_HIDE), 40 + c.mode) << c.mode;
        EXPECT_EQ(app.runs, c.runs) << c.mode;
        EXPECT_EQ(app.exits, 1) << c.mode;
        EXPECT_EQ(app.m_hInstance, instance);
        EXPECT_EQ(app.m_lpCmdLine, cmdLine);
        EXPECT_EQ(app.m_nCmdShow, SW_HIDE);
        EXPECT_EQ(app.m_pMainWnd, nullptr) << c.mode;
        EXPECT_EQ(app.window.GetSafeHwnd(), nullptr) << c.mode;  // a failed start destroys it too
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_STREQ(info.m_strFileName, "a b");
    }
}

// The message box a thread timer finds: its title and owner, then closed.
struct BoxSeen {
    std::string caption;
    HWND owner = nullptr;
    bool found = false;
};
BoxSeen* g_box = nullptr;

BOOL CALLBACK FindBox(HWND hWnd, LPARAM)
{
    char name[32] = {};
    ::GetClassNameA(hWnd, name, sizeof name);
    if (std::string(name) != "#32770" || !::IsWindowVisible(hWnd)) {
        return TRUE;
    }
    char caption[64] = {};
    ::GetWindowTextA(hWnd, caption, sizeof caption);
    g_box->caption = caption;
    g_box->owner = ::GetWindow(hWnd, GW_OWNER);
    g_box->found = true;
    ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    return FALSE;
}

void CALLBACK CloseBox(HWND, UINT, UINT_PTR, DWORD)
{
    static int ticks = 0;
    if (g_box && !g_box->found) {
        ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, 0);
        if (!g_box->found && ++ticks == 100) {
            ::PostQuitMessage(99);  // never found: the box must still end
        }
    }
}

TEST_F(AppTest, MessageBoxHasTheAppNameAndTheMainWindowAsOwner)
{
    CWinApp app("Kobu Test");
    CWnd main;
    ASSERT_TRUE(CreateHidden(main));
    app.m_pMainWnd = &main;
    BoxSeen seen;
    g_box = &seen;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CloseBox);
    int answer = AfxMessageBox("text", MB_OKCANCEL | MB_ICONERROR);
    ::KillTimer(nullptr, timer);
    g_box = nullptr;
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, "Kobu Test");
    EXPECT_EQ(seen.owner, main.GetSafeHwnd());
    main.DestroyWindow();
}

}  // namespace
