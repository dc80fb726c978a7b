// Dialogs under Wine: the object attached before the first message,
// OnInitDialog, DDX_Control, the modal loop (the dialog's pre-translation,
// other windows' messages, the owner's state, the ways it ends) and the keys
// of a modeless dialog in a thread's loop.
#include "mfc/dialog.h"

#include "dialog_test_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each message has one route: kEndIt and kDestroyOwner are posted to the owner window, kProbe is
// sent to the subclassed edit, kCheck and kQuit are thread messages without a window, and
// kEndFromThread is sent from a second thread. They lie above WM_APP because the dialog manager
// uses messages of its own in the WM_USER range.
constexpr UINT kEndIt = WM_APP + 1531;
constexpr UINT kDestroyOwner = WM_APP + 1532;
constexpr UINT kProbe = WM_APP + 1533;
constexpr UINT kCheck = WM_APP + 1534;
constexpr UINT kQuit = WM_APP + 1535;
constexpr UINT kEndFromThread = WM_APP + 1536;

// Points at the running fixture's log from SetUp to TearDown and is null otherwise, so a message
// handled outside that span writes nothing.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& s)
{
    if (g_log) {
        g_log->push_back(s);
    }
}

// Removes the messages without dispatching them. A WM_QUIT or posted message left by one test
// would otherwise end or disturb the next test's modal loop.
void DrainQueue()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// WS_POPUP without WS_VISIBLE gives a top-level window that can own dialogs but never appears by
// itself.
BOOL CreateHidden(CWnd& wnd)
{
    return wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr);
}

// Reads at most 63 characters; the zeroed buffer makes the result empty when there is nothing to
// read.
std::string TextOf(HWND hWnd)
{
    char text[64] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// A hidden window of the thread: its posted messages are handled while a
// modal dialog runs, and it may end that dialog.
class COwnerWnd : public CWnd {
public:
    // The dialog that OnEndIt ends. It is a local of the test, so the test sets this before
    // DoModal and clears it before the dialog goes away.
    CDialog* dialog = nullptr;
    // Starts as TRUE so that FALSE afterwards proves two things: the handler ran, and the owner
    // was disabled at that moment.
    BOOL enabledMeanwhile = TRUE;
    // The start value matches no text a test expects, so a handler that never read the edit is
    // noticed.
    std::string firstText = "unread";
    LRESULT OnEndIt(WPARAM w, LPARAM)
    {
        Log("owner ends the dialog");
        // Sampled before EndDialog is called, while the modal run certainly still lasts.
        enabledMeanwhile = IsWindowEnabled();
        if (dialog) {
            firstText = TextOf(::GetDlgItem(dialog->GetSafeHwnd(), IDC_TEST_FIRST));
            // The message's wParam becomes the result of DoModal: kEndIt posted with 42 makes
            // DoModal return 42.
            dialog->EndDialog(static_cast<int>(w));
        }
        return 0;
    }
    LRESULT OnDestroyOwner(WPARAM, LPARAM)
    {
        Log("owner destroyed");
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_MESSAGE(kEndIt, OnEndIt)
ON_MESSAGE(kDestroyOwner, OnDestroyOwner)
END_MESSAGE_MAP()

class CFormDlg : public CDialog {
public:
    explicit CFormDlg(CWnd* parent = nullptr, UINT id = IDD_TEST_FORM) : CDialog(id, parent) {}
    std::vector<UINT> early;  // the messages up to WM_INITDIALOG
    int inits = 0;
    bool controlsAtInit = false;
    bool attachedAtInit = false;
    bool consumeChars = false;
    bool focusSet = false;  // atInit sets the focus itself
    int ncDestroyed = 0;
    std::function<void(CFormDlg&)> atInit;  // what the test does once the dialog exists

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is recorded before the base class handles it, and inits rises only inside
        // OnInitDialog. WM_INITDIALOG is therefore still recorded, as the last entry.
        if (inits == 0) {
            early.push_back(message);
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    BOOL OnInitDialog() override
    {
        ++inits;
        // Checked before the base class runs, so the result shows what the dialog manager had
        // already made when WM_INITDIALOG arrived.
        controlsAtInit = ::GetDlgItem(m_hWnd, IDC_TEST_FIRST) && ::GetDlgItem(m_hWnd, IDC_TEST_SECOND) &&
                         ::GetDlgItem(m_hWnd, IDOK) && ::GetDlgItem(m_hWnd, IDCANCEL);
        attachedAtInit = CWnd::FromHandlePermanent(m_hWnd) == this;
        BOOL focusFirst = CDialog::OnInitDialog();
        if (atInit) {
            atInit(*this);
        }
        // FALSE tells the dialog manager to leave the focus where atInit put it; TRUE would let it
        // move the focus to its default control.
        return focusSet ? FALSE : focusFirst;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // TRUE means the message is used up: it is neither translated nor dispatched, so the edit
        // never gets the character.
        if (consumeChars && msg->message == WM_CHAR) {
            Log("dialog takes " + std::string(1, static_cast<char>(msg->wParam)));
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    // Only counts and deletes nothing, because the tests keep these dialogs as locals and look at
    // them after the window is gone.
    void PostNcDestroy() override { ++ncDestroyed; }
};

// Ends a modal loop that would otherwise wait for ever: WM_QUIT, code 99.
void CALLBACK QuitGuard(HWND, UINT, UINT_PTR, DWORD)
{
    ::PostQuitMessage(99);
}

class DialogTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    COwnerWnd owner;
    UINT_PTR guard = 0;
    void SetUp() override
    {
        DrainQueue();
        g_log = &log;
        // A timer without a window gets its id from the system, and KillTimer needs that id later.
        // The callback runs when a loop on this thread dispatches WM_TIMER, so it can also break a
        // stuck modal loop after 5 seconds.
        guard = ::SetTimer(nullptr, 0, 5000, QuitGuard);
        ASSERT_TRUE(CreateHidden(owner));
    }
    void TearDown() override
    {
        ::KillTimer(nullptr, guard);
        g_log = nullptr;
        // A test may already have destroyed the owner, as the one with kDestroyOwner does.
        if (owner.GetSafeHwnd()) {
            owner.DestroyWindow();
        }
        // Drained again after the timer and the owner are gone, so that neither can leave a
        // message for the next test.
        DrainQueue();
        // Temporary wrappers outlive the calls that made them. Dropping them here lets a later
        // test count from zero.
        AfxDeleteTempWindows();
    }
};

// ---- creation ----

TEST_F(DialogTest, InitDialogRunsOnceWithTheControlsAndTheObjectAttachedFirst)
{
    CFormDlg dlg(&owner);
    ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &owner));
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_TRUE(dlg.controlsAtInit);
    EXPECT_TRUE(dlg.attachedAtInit);
    // The object saw the window's creation and the dialog manager's font
    // before WM_INITDIALOG.
    ASSERT_FALSE(dlg.early.empty());
    EXPECT_EQ(dlg.early.back(), static_cast<UINT>(WM_INITDIALOG));
    // Windows sends WM_GETMINMAXINFO ahead of WM_NCCREATE for some window styles, so either may
    // come first.
    EXPECT_TRUE(dlg.early.front() == WM_NCCREATE || dlg.early.front() == WM_GETMINMAXINFO) << dlg.early.front();
    auto seen = [&](UINT m) { return std::find(dlg.early.begin(), dlg.early.end(), m) != dlg.early.end(); };
    EXPECT_TRUE(seen(WM_NCCREATE));
    EXPECT_TRUE(seen(WM_CREATE));
    EXPECT_TRUE(seen(WM_SETFONT));
    EXPECT_EQ(::GetWindow(dlg.GetSafeHwnd(), GW_OWNER), owner.GetSafeHwnd());
    // The refused second call must not disturb the first window: the count on the next line stays
    // 0, so no PostNcDestroy ran for it.
    EXPECT_FALSE(dlg.Create(IDD_TEST_FORM, &owner));  // one window per object
    EXPECT_EQ(dlg.ncDestroyed, 0);
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.ncDestroyed, 1);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.inits, 1);
}

// Throws out of OnInitDialog, which runs beneath the system's own message dispatch, where a C++
// exception must not pass through.
class CThrowingDlg : public CDialog {
public:
    BOOL OnInitDialog() override { throw std::runtime_error("start failed"); }
};

TEST_F(DialogTest, FailingInitDialogStaysInsideTheDialogProcedure)
{
    CThrowingDlg dlg;
    // The exception does not undo the creation: Create reports success and the window stays until
    // the test destroys it.
    EXPECT_TRUE(dlg.Create(IDD_TEST_FORM, &owner));
    EXPECT_TRUE(dlg.IsWindow());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, TemplatesThatCannotBeMadeFailOnceWithPostNcDestroy)
{
    const UINT ids[] = {IDD_TEST_BROKEN, 999 /* no such template */};
    for (UINT id : ids) {
        CFormDlg modeless(&owner, id);
        EXPECT_FALSE(modeless.Create(id, &owner)) << id;
        // Although no usable window came out of it, the object still gets its one PostNcDestroy,
        // which is where a class that deletes itself would do so.
        EXPECT_EQ(modeless.ncDestroyed, 1) << id;
        EXPECT_EQ(modeless.GetSafeHwnd(), nullptr);

        CFormDlg modal(&owner, id);
        EXPECT_EQ(modal.DoModal(), -1) << id;
        EXPECT_EQ(modal.ncDestroyed, 1) << id;
        // A modal run that could not start must not leave its owner disabled.
        EXPECT_TRUE(owner.IsWindowEnabled()) << id;
    }
}

// ---- data exchange ----

class CCountingEdit : public CWnd {
public:
    int subclassed = 0;
    void PreSubclassWindow() override { ++subclassed; }
    // The offset makes the answer recognisable as the member's own: wParam 5 gives 105.
    LRESULT OnProbe(WPARAM w, LPARAM) { return 100 + static_cast<LRESULT>(w); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CWnd)
ON_MESSAGE(kProbe, OnProbe)
END_MESSAGE_MAP()

class CBoundDlg : public CDialog {
public:
    CCountingEdit first;
    CCountingEdit missing;
    bool bindMissing = false;
    BOOL initExchange = FALSE;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The order matters to the missing-control test: first is bound before the failing step,
        // so it stays attached when the exchange fails.
        DDX_Control(pDX, IDC_TEST_FIRST, first);
        if (bindMissing) {
            DDX_Control(pDX, 4242, missing);
        }
    }
    BOOL OnInitDialog() override
    {
        // Runs the exchange itself instead of calling the base class, in order to keep its result
        // for the tests.
        initExchange = UpdateData(FALSE);
        return TRUE;
    }
};

TEST_F(DialogTest, DdxControlSubclassesTheControlIntoTheMemberOnce)
{
    CBoundDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &owner));
    EXPECT_TRUE(dlg.initExchange);
    HWND control = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_TEST_FIRST);
    EXPECT_EQ(dlg.first.GetSafeHwnd(), control);
    EXPECT_EQ(CWnd::FromHandlePermanent(control), &dlg.first);
    EXPECT_EQ(dlg.first.subclassed, 1);
    // The member's map answers; everything else still reaches the edit.
    EXPECT_EQ(::SendMessageA(control, kProbe, 5, 0), 105);
    ::SetWindowTextA(control, "typed");
    EXPECT_EQ(TextOf(control), "typed");
    // An exchange after the first must find the control already bound; subclassing it again would
    // raise the count to 2.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.first.subclassed, 1);

    // The window's end frees the member; the next window binds it again.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.first.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &owner));
    // The count belongs to the member object, not to the window, so two windows in turn give 2.
    EXPECT_EQ(dlg.first.subclassed, 2);
    EXPECT_EQ(dlg.first.GetSafeHwnd(), ::GetDlgItem(dlg.GetSafeHwnd(), IDC_TEST_FIRST));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, DdxControlOfAMissingControlFailsTheExchange)
{
    CBoundDlg dlg;
    dlg.bindMissing = true;
    // The failed exchange inside OnInitDialog does not make Create fail; only initExchange reports
    // it.
    ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &owner));
    EXPECT_FALSE(dlg.initExchange);
    EXPECT_EQ(dlg.missing.GetSafeHwnd(), nullptr);
    EXPECT_NE(dlg.first.GetSafeHwnd(), nullptr);  // the steps before it were done
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    dlg.DestroyWindow();
}

// ---- the modal loop ----

TEST_F(DialogTest, ModalLoopHonoursTheDialogsPreTranslationAndServesOtherWindows)
{
    struct Case {
        bool consume;
        const char* typed;  // what reached the edit
        std::vector<std::string> log;
    } cases[] = {
        {false, "q", {"owner ends the dialog"}},
        {true, "", {"dialog takes q", "owner ends the dialog"}},
    };
    for (const Case& c : cases) {
        // The fixture's log is shared by both rows, so the first row's entry must go before the
        // second is compared.
        log.clear();
        CFormDlg dlg(&owner);
        dlg.consumeChars = c.consume;
        owner.dialog = &dlg;
        // Both messages are posted from OnInitDialog and wait for the modal loop, which takes them
        // in posting order. The 'q' is dealt with before kEndIt makes the owner read the edit: "q"
        // when it was let through, empty when the dialog consumed it.
        dlg.atInit = [this](CFormDlg& d) {
            ::PostMessageA(::GetDlgItem(d.GetSafeHwnd(), IDC_TEST_FIRST), WM_CHAR, 'q', 1);
            owner.PostMessage(kEndIt, 42);
        };
        EXPECT_EQ(dlg.DoModal(), 42) << c.consume;
        EXPECT_EQ(owner.firstText, c.typed) << c.consume;
        EXPECT_EQ(log, c.log) << c.consume;
        EXPECT_FALSE(owner.enabledMeanwhile);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
        EXPECT_EQ(dlg.inits, 1);
        owner.dialog = nullptr;
    }
}

// Ended by a message another thread sends: it is handled inside the loop's
// GetMessage, which EndDialog must wake.
class CSentEndDlg : public CFormDlg {
public:
    using CFormDlg::CFormDlg;
    // Runs on the dialog's own thread although another thread sent the message. No posted message
    // follows it, so GetMessage would go on waiting unless EndDialog causes one.
    LRESULT OnEndFromThread(WPARAM w, LPARAM)
    {
        EndDialog(static_cast<int>(w));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSentEndDlg, CFormDlg)
ON_MESSAGE(kEndFromThread, OnEndFromThread)
END_MESSAGE_MAP()

TEST_F(DialogTest, ModalDialogIsShownOnceIdleAndEndsOnAMessageSentFromAnotherThread)
{
    // A wrapper the caller holds across the modal run: the loop must not
    // free it (only the thread's own idle time does).
    CWnd* held = CWnd::FromHandle(::GetDesktopWindow());
    // Fixes the starting point: held is the only temporary wrapper, so the same count after the
    // run shows the loop left it alone.
    ASSERT_EQ(AfxTemporaryWindowCount(), 1u);
    CSentEndDlg dlg(&owner);
    // Written by the dialog's thread and polled by the sender, hence atomic; null means the dialog
    // does not exist yet.
    std::atomic<HWND> dialog{nullptr};
    // The focus on a button: no caret blinks, so nothing but the loop's own
    // wake-up ends its wait.
    dlg.focusSet = true;
    dlg.atInit = [&](CFormDlg& d) {
        ::SetFocus(::GetDlgItem(d.GetSafeHwnd(), IDOK));
        dialog = d.GetSafeHwnd();
    };
    bool shown = false;
    // Polls up to 400 times with 10 ms pauses, nominally 4 seconds and so below the guard's 5. It
    // sends the ending message even if the dialog never became visible, so that DoModal can return
    // and the test can report it.
    std::thread sender([&] {
        // Waits until the loop, idle, has shown the dialog; then ends it.
        for (int i = 0; i < 400 && !shown; ++i) {
            ::Sleep(10);
            HWND h = dialog.load();
            shown = h && ::IsWindowVisible(h);
        }
        ::SendMessageA(dialog.load(), kEndFromThread, 55, 0);
    });
    INT_PTR result = dlg.DoModal();
    // The join must come before shown is read, since the sender writes that plain bool, and before
    // the locals it captured go out of scope.
    sender.join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, 55);
    EXPECT_EQ(AfxTemporaryWindowCount(), 1u);
    EXPECT_EQ(CWnd::FromHandle(::GetDesktopWindow()), held);
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // not woken by the guard
}

TEST_F(DialogTest, ModalOwnerIsDisabledMeanwhileAndLeftAsItWas)
{
    CWinApp app("DialogTest");
    // Gives the row without a parent a window to fall back on: the main window must then be
    // disabled like a parent passed in.
    app.m_pMainWnd = &owner;
    CWnd child;
    // A disabled child would not block its top-level window, so for this parent the owner above it
    // is the one that has to be disabled.
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 5, 5, owner.GetSafeHwnd(), nullptr));
    struct Case {
        const char* name;
        CWnd* parent;
        BOOL enabledBefore;
    } cases[] = {
        {"parent given", &owner, TRUE},
        {"main window", nullptr, TRUE},
        {"child's top-level window", &child, TRUE},
        {"disabled by an outer dialog", &owner, FALSE},
    };
    for (const Case& c : cases) {
        // FALSE plays the part of an outer modal dialog that has already disabled the owner. The
        // inner run must leave it disabled instead of enabling it at its end.
        owner.EnableWindow(c.enabledBefore);
        CFormDlg dlg(c.parent);
        owner.dialog = &dlg;
        // Reset for each row, because the row before left FALSE here and would hide a handler that
        // did not run.
        owner.enabledMeanwhile = TRUE;
        dlg.atInit = [this](CFormDlg&) { owner.PostMessage(kEndIt, IDCANCEL); };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
        EXPECT_FALSE(owner.enabledMeanwhile) << c.name;
        EXPECT_EQ(owner.IsWindowEnabled(), c.enabledBefore) << c.name;
        owner.dialog = nullptr;
    }
    // The last row leaves the owner disabled.
    owner.EnableWindow(TRUE);
    app.m_pMainWnd = nullptr;
}

TEST_F(DialogTest, ModalLoopEndsWhenItsWindowIsDestroyedElsewhere)
{
    CFormDlg dlg(&owner);
    dlg.atInit = [this](CFormDlg&) { owner.PostMessage(kDestroyOwner); };
    // The owner's end takes its dialogs with it; nothing of the owner is
    // touched afterwards.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"owner destroyed"}));
    EXPECT_EQ(owner.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    // The dialog dies through its owner and not through its own DestroyWindow, yet PostNcDestroy
    // still runs exactly once.
    EXPECT_EQ(dlg.ncDestroyed, 1);
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // not ended by the guard
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndReachesTheLoopOutside)
{
    CFormDlg dlg(&owner);
    dlg.atInit = [](CFormDlg&) { ::PostQuitMessage(6); };
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());
    MSG msg;
    // The modal loop took WM_QUIT out of the queue to end itself, so it must post it again for the
    // loop outside. Code 6 shows that it is this test's quit and not the guard's 99.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 6u);
}

// ---- a modeless dialog's keys in a thread's loop ----

class CKeysDlg : public CDialog {
public:
    int oks = 0;
    int cancels = 0;
    // Neither handler calls the base class, which would end the dialog; it has to stay open so
    // that Escape can be tried after Enter.
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
};

class CKeysThread : public CWinThread {
    // Lets AfxBeginThread make the object from its runtime class alone.
    DECLARE_DYNCREATE(CKeysThread)
public:
    CWnd main;
    CKeysDlg dlg;
    bool focusStart = false;
    bool focusAfterTab = false;
    // -1 marks a check that never ran; a start value of 0 would pass for the expected
    // cancelsAfterEnter.
    int oksAfterEnter = -1;
    int cancelsAfterEnter = -1;
    int cancelsAfterEscape = -1;

    HWND Item(int id) const { return ::GetDlgItem(dlg.GetSafeHwnd(), id); }
    void PostKey(int id, WPARAM key) const { ::PostMessageA(Item(id), WM_KEYDOWN, key, 1); }

    BOOL InitInstance() override
    {
        if (!CreateHidden(main)) {
            return FALSE;
        }
        m_pMainWnd = &main;
        if (!dlg.Create(IDD_TEST_FORM)) {  // owned by the thread's main window
            return FALSE;
        }
        ::SetFocus(Item(IDC_TEST_FIRST));
        focusStart = ::GetFocus() == Item(IDC_TEST_FIRST);
        // The keys go to the controls, which are not ours: only the walk up
        // to the dialog gives them to IsDialogMessage.
        PostKey(IDC_TEST_FIRST, VK_TAB);
        // Keys and checks go through the same thread queue in order, so each check sees the effect
        // of the key posted just before it: Tab moves the focus to the second edit, Enter calls
        // OnOK, Escape calls OnCancel.
        PostThreadMessage(kCheck, 1, 0);
        PostKey(IDC_TEST_SECOND, VK_RETURN);
        PostThreadMessage(kCheck, 2, 0);
        PostKey(IDC_TEST_SECOND, VK_ESCAPE);
        PostThreadMessage(kCheck, 3, 0);
        PostThreadMessage(kQuit, 0, 0);
        return TRUE;
    }
    void OnCheck(WPARAM step, LPARAM)
    {
        if (step == 1) {
            focusAfterTab = ::GetFocus() == Item(IDC_TEST_SECOND);
        } else if (step == 2) {
            oksAfterEnter = dlg.oks;
            cancelsAfterEnter = dlg.cancels;
        } else {
            cancelsAfterEscape = dlg.cancels;
        }
    }
    void OnQuit(WPARAM, LPARAM)
    {
        // The dialog goes first, while the main window that owns it still exists.
        dlg.DestroyWindow();
        main.DestroyWindow();  // the main window's end ends the loop
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CKeysThread, CWinThread)

BEGIN_MESSAGE_MAP(CKeysThread, CWinThread)
ON_THREAD_MESSAGE(kCheck, OnCheck)
ON_THREAD_MESSAGE(kQuit, OnQuit)
END_MESSAGE_MAP()

TEST_F(DialogTest, ModelessTabEnterAndEscapeWorkThroughTheWalk)
{
    // Started suspended so that m_bAutoDelete is cleared before the thread can finish. Otherwise
    // the object might delete itself before the results are read.
    CWinThread* started = AfxBeginThread(RUNTIME_CLASS(CKeysThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(started, nullptr);
    CKeysThread* thread = static_cast<CKeysThread*>(started);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    EXPECT_EQ(::WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
    // If the query fails, the code still reads as a running thread, so the object is not deleted
    // below.
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(thread->focusStart);
    EXPECT_TRUE(thread->focusAfterTab);
    EXPECT_EQ(thread->oksAfterEnter, 1);
    EXPECT_EQ(thread->cancelsAfterEnter, 0);
    EXPECT_EQ(thread->cancelsAfterEscape, 1);
    // A thread that did not end in time still uses the object; leaking it is better than freeing
    // it under the thread.
    if (code != STILL_ACTIVE) {
        delete thread;
    }
}

}  // namespace
