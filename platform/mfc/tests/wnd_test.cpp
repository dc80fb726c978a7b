// Windows and messages under a real window manager: dispatch through the
// maps, attachment before the first messages, subclassing, reflection to
// children, temporary wrappers, the pre-translation walk and the
// procedure's guards.
#include "mfc/gdi.h"
#include "mfc/types.h"
#include "mfc/wnd.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

namespace {

// Messages from WM_APP upwards are left to applications, so the system sends neither of these by
// itself and a logged call can only come from a test.
constexpr UINT kPrivate = WM_APP + 1461;
constexpr UINT kThrow = WM_APP + 1462;
constexpr int kChildId = 101;

// Points at the running fixture's log and owns nothing; it is null between tests. There is no
// lock, so windows that log have to live on the test's own thread.
std::vector<std::string>* g_log = nullptr;

// Messages that arrive while no fixture is active are dropped, which lets a window outlast the log
// without writing to a dead vector.
void Log(const std::string& s)
{
    if (g_log) {
        g_log->push_back(s);
    }
}

class CBaseWnd : public CWnd {
public:
    LRESULT OnPrivate(WPARAM w, LPARAM l)
    {
        Log("private " + std::to_string(w) + " " + std::to_string(l));
        // The default procedure answers 0 to a message it doesn't know, so a nonzero result shows
        // that the handler's value came back through SendMessage.
        return 77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_MESSAGE(kPrivate, OnPrivate)
END_MESSAGE_MAP()

class CTestWnd : public CBaseWnd {
public:
    std::vector<UINT> first;  // the first messages that reached the object
    int created = 0;
    int subclassed = 0;
    // Set this only for objects made with new, since PostNcDestroy will then delete the object.
    bool deleteSelf = false;
    // The counter belongs to the test and is borrowed here, so it can still be read after the
    // object has deleted itself.
    int* ncDestroyed = nullptr;

    // Notes the message before it is dispatched, so even the earliest ones sent during creation
    // are seen if the object is already attached. The cap keeps the list short, as only its front
    // is checked.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (first.size() < 4) {
            first.push_back(message);
        }
        return CBaseWnd::WindowProc(message, wParam, lParam);
    }
    void PreSubclassWindow() override { ++subclassed; }
    // The count comes first because no member may be touched after delete this.
    void PostNcDestroy() override
    {
        if (ncDestroyed) {
            ++*ncDestroyed;
        }
        if (deleteSelf) {
            delete this;
        }
    }
    int OnCreate(CREATESTRUCTA* cs)
    {
        ++created;
        // The base class's answer is returned because -1 from WM_CREATE would make the system
        // destroy the new window.
        return CBaseWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy)
    {
        Log("size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    void OnLButtonDown(UINT flags, CPoint point)
    {
        Log("down " + std::to_string(flags) + " " + std::to_string(point.x) + " " + std::to_string(point.y));
    }
    void OnTimer(UINT_PTR id) { Log("timer " + std::to_string(id)); }
    // Throws from inside a handler to test that the window procedure catches it before it can
    // unwind into the system's code.
    LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CBaseWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_MESSAGE(kThrow, OnThrow)
END_MESSAGE_MAP()

// A child that answers its own notifications.
class CReflectingButton : public CWnd {
public:
    bool stopParent = false;
    int subclassed = 0;
    void PreSubclassWindow() override { ++subclassed; }
    // The return value decides where the click goes: TRUE ends it at the child, FALSE lets the
    // parent's map have it as well.
    BOOL OnClicked()
    {
        Log("child clicked");
        return stopParent;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CPlainReflectButton : public CWnd {
public:
    // Returns nothing, so unlike the _EX form it can't pass the click on, and the parent's handler
    // must stay silent.
    void OnClicked() { Log("plain child clicked"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainReflectButton, CWnd)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CColouredStatic : public CWnd {
public:
    HBRUSH brush = nullptr;
    // A null brush means that the child has no opinion, and the parent's default is then used.
    HBRUSH CtlColor(CDC* dc, UINT type)
    {
        Log("child colour " + std::to_string(type));
        dc->SetTextColor(RGB(255, 0, 0));
        return brush;
    }
    // The value stored in result becomes the answer to the parent's WM_NOTIFY, which the test
    // reads back as 5.
    void OnNotifyReflect(NMHDR*, LRESULT* result)
    {
        Log("child notify");
        *result = 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredStatic, CWnd)
ON_WM_CTLCOLOR_REFLECT()
ON_NOTIFY_REFLECT(NM_CLICK, OnNotifyReflect)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    // Keeps the brush the base class returned, so that a test can compare it with the child's own.
    HBRUSH seen = nullptr;
    void OnButton() { Log("parent clicked"); }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
    {
        HBRUSH answer = CWnd::OnCtlColor(dc, wnd, type);  // the child's answer first
        seen = answer;
        Log("parent colour");
        return answer;
    }
    void OnChildNotify2(NMHDR*, LRESULT*) { Log("parent notify"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_BN_CLICKED(kChildId, OnButton)
ON_WM_CTLCOLOR()
ON_NOTIFY(NM_CLICK, kChildId, OnChildNotify2)
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    void SetUp() override { g_log = &log; }
    // The log pointer is cleared before the fixture's vector dies, and the temporary wrappers are
    // freed so that they don't carry over into the next test.
    void TearDown() override
    {
        g_log = nullptr;
        AfxDeleteTempWindows();
    }
    static RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
};

TEST_F(WndTest, DispatchThroughTheMaps)
{
    CTestWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "test", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    // Creating the window has already sent messages with rows in the map, so their entries must go
    // before the cases count lines.
    log.clear();
    // MAKELPARAM packs -5 into the low word as 0xFFFB. The dispatcher has to widen it as a signed
    // 16-bit value, or the handler would log 65531. Handlers that return nothing must give 0.
    struct Case {
        UINT msg;
        WPARAM w;
        LPARAM l;
        const char* call;
        LRESULT result;
    } cases[] = {
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), "size 0 640 480", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 12), "down 1 -5 12", 0},
        {WM_TIMER, 1000, 0, "timer 1000", 0},
        {kPrivate, 4, -2, "private 4 -2", 77},  // the base class's row
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(w.SendMessage(c.msg, c.w, c.l), c.result) << c.call;
        ASSERT_EQ(log.size(), 1u) << c.call;
        EXPECT_EQ(log[0], c.call);
    }
    // No row: the default procedure keeps the window's text.
    log.clear();
    // Non-ASCII text is used to check that the bytes come back unchanged. The empty log afterwards
    // shows that no handler took part.
    w.SetWindowText("升级 text");
    CString text;
    w.GetWindowText(text);
    EXPECT_STREQ(text, "升级 text");
    EXPECT_TRUE(log.empty());
    w.DestroyWindow();
    // Destroying the window must detach the object, which here lives on until the end of the test.
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(WndTest, AttachedBeforeTheFirstMessages)
{
    CTestWnd ours;
    ASSERT_TRUE(ours.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_FALSE(ours.first.empty());
    // Which of the two comes first depends on the window's style. Both arrive before the creation
    // call returns, so seeing one proves that the object was attached during that call.
    EXPECT_TRUE(ours.first[0] == WM_GETMINMAXINFO || ours.first[0] == WM_NCCREATE) << ours.first[0];
    EXPECT_EQ(ours.created, 1);
    EXPECT_EQ(ours.subclassed, 1) << "PreSubclassWindow on create";
    EXPECT_EQ(CWnd::FromHandlePermanent(ours.m_hWnd), &ours);

    // A system class is subclassed at creation as well.
    CTestWnd button;
    ASSERT_TRUE(
        button.CreateEx(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, Rect(0, 0, 50, 20), &ours, kChildId));
    ASSERT_FALSE(button.first.empty());
    EXPECT_TRUE(button.first[0] == WM_GETMINMAXINFO || button.first[0] == WM_NCCREATE) << button.first[0];
    EXPECT_EQ(button.subclassed, 1);
    CString text;
    button.GetWindowText(text);
    EXPECT_STREQ(text, "b") << "the button's own procedure still runs";
    // The system destroys child windows along with their parent, and the child's object has to
    // notice this although nobody called it directly.
    ours.DestroyWindow();
    EXPECT_EQ(button.m_hWnd, nullptr) << "the child's object was detached with its window";
}

TEST_F(WndTest, SubclassingAForeignWindow)
{
    CTestWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    // Made straight through the system, so no object is attached yet. For a child window the menu
    // argument carries the control's id, which SubclassDlgItem looks up below.
    HWND raw = ::CreateWindowExA(0, "BUTTON", "raw", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, parent.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kChildId)), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    CReflectingButton button;
    ASSERT_TRUE(button.SubclassDlgItem(kChildId, &parent));
    EXPECT_EQ(button.subclassed, 1) << "PreSubclassWindow on subclassing";
    EXPECT_EQ(button.m_hWnd, raw);
    // The refused temporary must not take the window with it when it is destroyed at the end of
    // this statement; the next checks still use raw.
    EXPECT_FALSE(CReflectingButton().SubclassWindow(raw)) << "one object per window";
    EXPECT_EQ(button.UnsubclassWindow(), raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    CString text;
    // After unsubclassing, FromHandle gives a temporary wrapper, and the text shows that the
    // button's own procedure is back in place.
    CWnd::FromHandle(raw)->GetWindowText(text);
    EXPECT_STREQ(text, "raw");
}

TEST_F(WndTest, CommandReflection)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    struct Case {
        const char* name;
        bool plain;
        bool stop;
        std::vector<std::string> expected;
    } cases[] = {
        {"_EX answering FALSE: the parent gets it too", false, false, {"child clicked", "parent clicked"}},
        {"_EX answering TRUE: the child keeps it", false, true, {"child clicked"}},
        {"plain reflection keeps it", true, false, {"plain child clicked"}},
    };
    for (const Case& c : cases) {
        CReflectingButton ex;
        CPlainReflectButton plain;
        // Both objects exist in each pass but only the chosen one gets a window. The casts give
        // the two branches a common type.
        CWnd& button = c.plain ? static_cast<CWnd&>(plain) : static_cast<CWnd&>(ex);
        ex.stopParent = c.stop;
        ASSERT_TRUE(button.CreateEx(0, "BUTTON", "ok", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, Rect(0, 0, 60, 20),
                                    &parent, kChildId));
        log.clear();
        // BM_CLICK makes the button send WM_COMMAND with BN_CLICKED to its parent, which offers it
        // to the child before looking at its own map.
        button.SendMessage(BM_CLICK);
        std::vector<std::string> clicks;  // painting asks the parent for colours too
        for (const std::string& line : log) {
            if (line.find("clicked") != std::string::npos) {
                clicks.push_back(line);
            }
        }
        EXPECT_EQ(clicks, c.expected) << c.name;
        // The next pass creates another child with the same id, so this window has to go first.
        button.DestroyWindow();
    }
}

TEST_F(WndTest, ColourAndNotifyReflection)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CColouredStatic label;
    label.brush = ::CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(label.CreateEx(0, "STATIC", "text", WS_CHILD | WS_VISIBLE, Rect(0, 0, 80, 20), &parent, kChildId));
    log.clear();
    // The static asks its parent for colours while it paints.
    label.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // A static may ask for its colours more than once in a single paint, so only the first two
    // lines are fixed.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "child colour " + std::to_string(CTLCOLOR_STATIC));
    EXPECT_EQ(log[1], "parent colour");
    EXPECT_EQ(parent.seen, label.brush) << "the parent's handler saw the child's answer";

    // A child without a brush leaves the choice to the parent's default.
    label.brush = nullptr;
    log.clear();
    HDC dc = ::GetDC(label.m_hWnd);
    // Sending the request by hand gives exactly one question, and so an exact log, and it also
    // shows that the message's result is the brush the parent's handler returned.
    LRESULT brush =
        parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label.m_hWnd));
    ::ReleaseDC(label.m_hWnd, dc);
    EXPECT_EQ(parent.seen, reinterpret_cast<HBRUSH>(brush));
    EXPECT_EQ(log, (std::vector<std::string>{"child colour 6", "parent colour"}));

    log.clear();
    NMHDR header = {label.m_hWnd, static_cast<UINT_PTR>(kChildId), static_cast<UINT>(NM_CLICK)};
    // The child's result is returned, and the parent's own row for the same code and id never
    // runs, because plain reflection keeps the notification.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header)), 5);
    EXPECT_EQ(log, std::vector<std::string>{"child notify"});
    label.DestroyWindow();
    ::DeleteObject(label.brush);
}

TEST_F(WndTest, TemporaryWrappersAreFreedAtIdle)
{
    AfxDeleteTempWindows();
    // Taken right after a purge, so the growth by one below can only come from the desktop's
    // wrapper. The second lookup of the same handle must not add another.
    size_t before = AfxTemporaryWindowCount();
    CWnd* desktop = CWnd::GetDesktopWindow();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop, CWnd::FromHandle(::GetDesktopWindow())) << "one wrapper per handle";
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDesktopWindow()), nullptr);
    EXPECT_EQ(AfxTemporaryWindowCount(), before + 1);
    AfxDeleteTempWindows();
    EXPECT_EQ(AfxTemporaryWindowCount(), 0u);
    EXPECT_TRUE(::IsWindow(::GetDesktopWindow())) << "a wrapper owns nothing";
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(WndTest, GuardsOfTheWindowProcedure)
{
    CTestWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // An exception must not cross the system's frames between SendMessage and the window
    // procedure. It ends as a result of 0, and the next check proves that dispatch still works.
    EXPECT_EQ(w.SendMessage(kThrow), 0) << "the exception stays inside";
    EXPECT_EQ(w.SendMessage(kPrivate, 1, 2), 77) << "the window still works";
    w.DestroyWindow();

    // A window of our class without an object gets the default procedure.
    const char* cls = AfxRegisterWndClass(0);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, AfxRegisterWndClass(0)) << "registered once";
    // Created without going through CWnd, so no object is waiting to be attached. Creation
    // succeeds only if the default procedure answers WM_NCCREATE, and the text below shows that it
    // also stored the title.
    HWND orphan = ::CreateWindowExA(0, cls, "orphan", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(orphan, nullptr);
    char text[16] = {};
    ::GetWindowTextA(orphan, text, sizeof text);
    EXPECT_STREQ(text, "orphan");
    ::DestroyWindow(orphan);
}

TEST_F(WndTest, LastMessageAndSelfDeletion)
{
    size_t before = AfxPermanentWindowCount();
    int ncDestroyed = 0;
    // It has to come from new, because it deletes itself when its last message has been handled.
    CTestWnd* w = new CTestWnd;
    w->deleteSelf = true;
    w->ncDestroyed = &ncDestroyed;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The handle is copied now because w must not be used once the window has been destroyed.
    HWND h = w->m_hWnd;
    EXPECT_EQ(AfxPermanentWindowCount(), before + 1);
    ::DestroyWindow(h);  // the object deletes itself in PostNcDestroy
    EXPECT_EQ(ncDestroyed, 1);
    EXPECT_EQ(AfxPermanentWindowCount(), before);

    // An object that goes away first takes its window with it.
    {
        CTestWnd scoped;
        ASSERT_TRUE(scoped.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        h = scoped.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(AfxPermanentWindowCount(), before);
}

TEST_F(WndTest, ThreadsThatEndWithWrappersLeftOver)
{
    // Each thread has its own map; a thread that ends with temporaries and
    // a live window in it frees its map without touching freed memory.
    HWND left = nullptr;
    std::thread worker([&] {
        CWnd::FromHandle(::GetDesktopWindow());
        CWnd* w = new CWnd;
        if (w->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) {
            left = w->m_hWnd;
        }
        // Exact counts work here without a baseline, since this thread's map started out empty.
        EXPECT_EQ(AfxTemporaryWindowCount(), 1u);
        EXPECT_EQ(AfxPermanentWindowCount(), 1u);
    });
    // Joining also makes the worker's write to left visible to this thread, so it has to come
    // before the checks.
    worker.join();
    EXPECT_NE(left, nullptr);
    EXPECT_FALSE(::IsWindow(left)) << "a thread's windows end with it";
    EXPECT_EQ(CWnd::FromHandlePermanent(left), nullptr) << "maps are per thread";
}

class CRecordingWnd : public CWnd {
public:
    const char* name = "";
    bool take = false;
    // Logs its own name, so the log shows the order of the walk; answering TRUE is expected to end
    // it.
    BOOL PreTranslateMessage(MSG*) override
    {
        Log(name);
        return take;
    }
};

TEST_F(WndTest, PreTranslateWalkStopsAtTheTopLevelWindow)
{
    CRecordingWnd owner, top, child, grandchild;
    owner.name = "owner";
    top.name = "top";
    child.name = "child";
    grandchild.name = "grandchild";
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // For a WS_POPUP window the handle given here is the owner, not a parent. The system's
    // GetParent returns the owner as well, so a walk that simply followed it would go one window
    // too far.
    ASSERT_TRUE(top.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, owner.m_hWnd, nullptr));
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, Rect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, "", WS_VISIBLE, Rect(0, 0, 20, 20), &child, 2));
    MSG msg = {grandchild.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(nullptr, &msg));
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild", "child", "top"})) << "never into the owner";
    log.clear();
    child.take = true;
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &msg));
    // With child answering TRUE, top is no longer asked, and the walk returns that answer.
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild", "child"}));
    owner.DestroyWindow();
}

}  // namespace
