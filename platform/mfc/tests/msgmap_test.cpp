// Message maps: lookup through the base classes' maps, the cracking of the
// numeric signatures, command routing, and class records.
#include "mfc/msgmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises message lookup and handler calls on two command targets, the derived one's map chained
// to the base one's. Handlers append a line with their arguments to the shared calls list, so a
// test can read which handler ran and how the message's words were split. Dispatch joins the two
// steps, finding a row and then calling it, while the routing test goes through OnCmdMsg instead.
// The last test leaves messages aside and checks class records and creation by name.
constexpr UINT kWmSize = 0x0005;
constexpr UINT kWmTimer = 0x0113;
constexpr UINT kWmKeyDown = 0x0100;
constexpr UINT kPrivate = 0x8000 + 1461;
constexpr UINT kOther = 0x8000 + 1462;

// The call log lives here and is inherited, so base and derived handlers write to the same list,
// and one check covers both.
class CBaseTarget : public CCmdTarget {
    DECLARE_DYNCREATE(CBaseTarget)
public:
    std::vector<std::string> calls;
    // The nonzero return value shows that a handler's own result reaches the caller; handlers
    // returning void are expected to give 0.
    LRESULT OnPrivate(WPARAM w, LPARAM l)
    {
        calls.push_back("base private " + std::to_string(w) + " " + std::to_string(l));
        return 7;
    }
    void OnSize(UINT type, int cx, int cy)
    {
        calls.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    void OnOk() { calls.push_back("base ok"); }
    DECLARE_MESSAGE_MAP()
};

class CDerivedTarget : public CBaseTarget {
    DECLARE_DYNCREATE(CDerivedTarget)
public:
    // Hides the base handler by name; the size row in the derived map is what makes a derived
    // object answer with this one.
    void OnSize(UINT type, int cx, int cy)
    {
        calls.push_back("derived size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    void OnTimer(UINT_PTR id) { calls.push_back("timer " + std::to_string(id)); }
    void OnKeyDown(UINT ch, UINT rep, UINT flags)
    {
        calls.push_back("key " + std::to_string(ch) + " " + std::to_string(rep) + " " + std::to_string(flags));
    }
    void OnSeat(UINT id) { calls.push_back("seat " + std::to_string(id)); }
    void OnOther(WPARAM w, LPARAM l) { calls.push_back("thread " + std::to_string(w) + " " + std::to_string(l)); }
    // FALSE here is a result, not a miss: the table expects the row to count as found and FALSE to
    // be stored.
    BOOL OnReflectedClick()
    {
        calls.push_back("reflected");
        return FALSE;
    }
    void OnNotifyCode(NMHDR*, LRESULT* result)
    {
        calls.push_back("notify");
        *result = 42;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CBaseTarget, CCmdTarget)
IMPLEMENT_DYNCREATE(CDerivedTarget, CBaseTarget)

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_MESSAGE(kPrivate, OnPrivate)
ON_WM_SIZE()
ON_COMMAND(1, OnOk)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_COMMAND_RANGE(100, 103, OnSeat)
ON_THREAD_MESSAGE(kOther, OnOther)
ON_CONTROL_REFLECT_EX(0, OnReflectedClick)
ON_NOTIFY(-12, 5, OnNotifyCode)
END_MESSAGE_MAP()

// Finds the row as a window would and calls it.
bool Dispatch(CCmdTarget& t, UINT msg, WPARAM w, LPARAM l, LRESULT* result, UINT code = 0, UINT id = 0)
{
    // The search starts at the map the object itself returns, so a derived object passed as
    // CCmdTarget still begins with its own rows.
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(t.GetMessageMap(), msg, code, id);
    // A missing row ends here with false, before the dispatcher is called, and leaves result
    // untouched.
    return e && AfxDispatchNumeric(&t, e, id, w, l, result);
}

// One message with its expected outcome; call and result are compared only when found is true.
struct DispatchCase {
    const char* name;
    UINT msg;
    WPARAM w;
    LPARAM l;
    UINT code;
    UINT id;
    bool found;
    const char* call;
    LRESULT result;
};

TEST(MessageMap, DispatchTable)
{
    // Sizes pack the width in the low word and the height in the high word: (480 << 16) | 640 must
    // arrive as 640, 480. For the key, 0x41 is 65, the low word 1 is the repeat count, and 0x1e
    // gives flags 30.
    const DispatchCase cases[] = {
        {"own row hides the base's", kWmSize, 2, (480 << 16) | 640, 0, 0, true, "derived size 2 640 480", 0},
        {"base map reached", kPrivate, 3, -9, 0, 0, true, "base private 3 -9", 7},
        {"timer id", kWmTimer, 1000, 0, 0, 0, true, "timer 1000", 0},
        {"key words", kWmKeyDown, 0x41, (0x1e << 16) | 1, 0, 0, true, "key 65 1 30", 0},
        {"command range first", YAT_WM_COMMAND, 0, 0, 0, 100, true, "seat 100", 0},
        {"command range last", YAT_WM_COMMAND, 0, 0, 0, 103, true, "seat 103", 0},
        {"past the range", YAT_WM_COMMAND, 0, 0, 0, 104, false, "", 0},
        {"base command", YAT_WM_COMMAND, 0, 0, 0, 1, true, "base ok", 0},
        {"other notification code", YAT_WM_COMMAND, 0, 0, 5, 1, false, "", 0},
        {"thread message", kOther, 8, 9, 0, 0, true, "thread 8 9", 0},
        {"unknown message", 0x0401, 0, 0, 0, 0, false, "", 0},
        {"reflected row", YAT_WM_REFLECT_BASE + YAT_WM_COMMAND, 0, 0, 0, 0, true, "reflected", FALSE},
        {"notify code and id", YAT_WM_NOTIFY, 0, 0, static_cast<UINT>(-12), 5, true, "notify", 42},
        {"notify other id", YAT_WM_NOTIFY, 0, 0, static_cast<UINT>(-12), 6, false, "", 0},
    };
    for (const DispatchCase& c : cases) {
        // A new target for each case keeps the log at one entry at most, so no earlier call can
        // satisfy a later check.
        CDerivedTarget t;
        // No case expects -1, so a void handler passes only if the dispatcher really stores 0.
        LRESULT result = -1;
        bool found = Dispatch(t, c.msg, c.w, c.l, &result, c.code, c.id);
        EXPECT_EQ(found, c.found) << c.name;
        if (c.found) {
            // Stops before calls[0] is read from an empty list.
            ASSERT_EQ(t.calls.size(), 1u) << c.name;
            EXPECT_EQ(t.calls[0], c.call) << c.name;
            EXPECT_EQ(result, c.result) << c.name;
        } else {
            EXPECT_TRUE(t.calls.empty()) << c.name;
        }
    }
}

TEST(MessageMap, BaseObjectUsesItsOwnMap)
{
    CBaseTarget t;
    LRESULT result = 0;
    ASSERT_TRUE(Dispatch(t, kWmSize, 0, (1 << 16) | 2, &result));
    EXPECT_EQ(t.calls.at(0), "base size 0 2 1");
    // Lookup goes from derived to base, not back: the timer row belongs to the derived map and
    // stays out of reach.
    EXPECT_FALSE(Dispatch(t, kWmTimer, 1, 0, &result));
}

TEST(MessageMap, CommandRoutingThroughOnCmdMsg)
{
    CDerivedTarget t;
    LRESULT result = 0;
    EXPECT_TRUE(t.OnCmdMsg(102, 0, nullptr, &result));
    EXPECT_FALSE(t.OnCmdMsg(99, 0, nullptr, &result));
    // One entry proves both calls: 102 lies within 100 to 103 and ran the handler, while 99 lies
    // just below and ran nothing.
    EXPECT_EQ(t.calls, std::vector<std::string>{"seat 102"});
}

TEST(RuntimeClass, KindsAndCreationByName)
{
    CDerivedTarget d;
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CBaseTarget)));
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CObject)));
    CBaseTarget b;
    EXPECT_FALSE(b.IsKindOf(RUNTIME_CLASS(CDerivedTarget)));
    EXPECT_STREQ(d.GetRuntimeClass()->m_lpszClassName, "CDerivedTarget");

    const CRuntimeClass* c = CRuntimeClass::FromName("CDerivedTarget");
    // Compares addresses, since the name must lead to the very record the macro gives, not to a
    // copy.
    ASSERT_EQ(c, RUNTIME_CLASS(CDerivedTarget));
    CObject* made = c->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDerivedTarget)));
    // The caller owns the created object and deletes it through the base pointer, which relies on
    // a virtual destructor.
    delete made;
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->CreateObject(), nullptr) << "not DYNCREATE";
}

}  // namespace
