// The view bases, the table view base and the frame under Wine. The panes
// sit on a child form; the frame talks to a connection that records what it
// is asked, and takes hall records from a window of the test, encrypted
// with the key of the program's INI as the hall does it.
#include "app_test_support.h"
#include "frame_test_res.h"
#include "game_doc_view.h"
#include "game_form_view.h"
#include "game_frame_wnd.h"
#include "game_table_view.h"
#include "hall_fixture.h"
#include "kobu_res.h"
#include "posted_pointers.h"
#include "yat_messages.h"
#include "yat_testcanvas.h"
#include "yat_wincapture.h"
#include "yat_wire.h"

#include "mfc/app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The same sixteen bytes in two forms: SetUp writes the hex text into the INI, SendRecord encrypts
// with the array. Change them together, or the frame can no longer read the records.
constexpr const char* kKeyHex = "0102030405060708090a0b0c0d0e0f10";
constexpr uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// ---- panes ----

class CTestFormView : public CGameFormView {
public:
    CTestFormView() : CGameFormView(IDD_FRAME_TEST_PANE) {}
};

// Counts its resets and does nothing else in them: unlike a full table it leaves a running clock
// alone, so a test that started the clock still has it after the reset.
class CTestTableView : public CGameTableView {
public:
    CTestTableView() : CGameTableView(IDD_FRAME_TEST_PANE) {}
    int resets = 0;
    void ResetTable() override { ++resets; }
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect all(0, 0, GetViewWidth(), GetViewHeight());
        DrawBackground(&dc, all);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestTableView, CGameTableView)
ON_WM_PAINT()  // void OnPaint()
END_MESSAGE_MAP()

// A parent pop-up for the panes.
BOOL MakeParent(CWnd& parent, int width = 400, int height = 300)
{
    // WS_POPUP without a border makes the client area as large as the window, and WS_CLIPCHILDREN
    // keeps the parent's own painting off the panes.
    return parent.CreateEx(0, nullptr, "panes", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width, height, nullptr,
                           nullptr);
}

// Where the child stands in its parent's client coordinates, the same ones MoveWindow and
// SetWindowPos take for a child. The rectangle is mapped as two points, its top left and bottom
// right corners, so it can be handed straight back to SetWindowPos.
RECT RectInParent(HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A bitmap of one colour; the caller owns it and must delete it. It is taken out of the memory DC
// before that DC goes, because a bitmap still selected into a DC can't be used freely elsewhere.
HBITMAP MakeSolidBitmap(int width, int height, COLORREF colour)
{
    HDC screen = ::GetDC(nullptr);
    // Made compatible with the screen and not with the memory DC: a fresh memory DC holds a
    // monochrome bitmap, and one made to match it would lose the colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT r = {0, 0, width, height};
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// Placed at 10,10 with 100 x 50, the pane must end at 9,9 with 102 x 52, one pixel more on each
// side. The second half guards against growth by repetition: a parent that reads the rectangle and
// sets it again would otherwise add two pixels at each layout.
TEST(GameFormView, PlacedPaneGrowsOncePixelOutward)
{
    CWnd parent;
    ASSERT_TRUE(MakeParent(parent));
    CTestFormView* view = new CTestFormView;
    // Leaves the deletion of the view to the end of its own window. The tests have no delete for
    // it, so the pointer must not be used once the parent is destroyed.
    view->m_bAutoDelete = TRUE;
    ASSERT_TRUE(
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, AFX_IDW_PANE_FIRST));
    HWND pane = view->GetSafeHwnd();
    ::MoveWindow(pane, 10, 10, 100, 50, TRUE);
    RECT r = RectInParent(pane);
    EXPECT_EQ(9, r.left);
    EXPECT_EQ(9, r.top);
    EXPECT_EQ(102, r.right - r.left);
    EXPECT_EQ(52, r.bottom - r.top);
    // A parent that places the pane where it already is (its read-back
    // rectangle) leaves it there.
    ::SetWindowPos(pane, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    RECT again = RectInParent(pane);
    EXPECT_TRUE(::EqualRect(&r, &again));
    parent.DestroyWindow();
}

TEST(GameFormView, KeepsLastNonZeroSizeAndErasesNothing)
{
    CWnd parent;
    ASSERT_TRUE(MakeParent(parent));
    CTestFormView* view = new CTestFormView;
    view->m_bAutoDelete = TRUE;
    ASSERT_TRUE(
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &parent, AFX_IDW_PANE_FIRST));
    // The sizes are sent as bare WM_SIZE messages, width in the low word and height in the high
    // one, so that the stored values can be checked apart from the window's real size.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_EQ(120, view->GetStoredWidth());
    EXPECT_EQ(80, view->GetStoredHeight());
    view->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    // Width and height are kept as a pair: with a width of 0 the height of 40 isn't taken either,
    // and 120 x 80 stays.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 40));
    EXPECT_EQ(120, view->GetStoredWidth());
    EXPECT_EQ(80, view->GetStoredHeight());

    // The erase reports done and leaves the pixels alone.
    CTestCanvas canvas(20, 20, RGB(1, 2, 3));
    ASSERT_TRUE(canvas.Ready());
    // A non-zero answer tells Windows that the background is done, so it leaves it alone too. The
    // canvas DC stands for the one Windows would pass; all its 400 pixels must keep their colour.
    EXPECT_EQ(1, view->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc())));
    EXPECT_EQ(20 * 20, canvas.Count(RGB(1, 2, 3), CRect(0, 0, 20, 20)));
    parent.DestroyWindow();
}

// The command goes to the window passed in and not to the view itself, hence the check that the
// view stays visible while its button is hidden.
TEST(GameFormView, ShowViewActsOnTheGivenWindowWithTheShowCommand)
{
    CWnd parent;
    ASSERT_TRUE(MakeParent(parent));
    CTestFormView* view = new CTestFormView;
    view->m_bAutoDelete = TRUE;
    ASSERT_TRUE(
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, AFX_IDW_PANE_FIRST));
    CWnd* button = view->GetDlgItem(IDC_FRAME_TEST_BUTTON);
    ASSERT_NE(nullptr, button);
    view->ShowView(button, SW_HIDE);
    EXPECT_FALSE(button->IsWindowVisible());
    EXPECT_TRUE(view->IsWindowVisible());
    view->ShowView(button, SW_SHOW);
    EXPECT_TRUE(button->IsWindowVisible());
    // Hidden again first, or the visible button would prove nothing about SW_SHOWNA.
    view->ShowView(button, SW_HIDE);
    view->ShowView(button, SW_SHOWNA);
    EXPECT_TRUE(button->IsWindowVisible());
    view->ShowView(nullptr, SW_HIDE);  // nothing to act on
    parent.DestroyWindow();
}

TEST(GameDocView, MadeByTheirClassNames)
{
    // Made through the runtime class, the way a document template makes its objects. Neither
    // object gets a window here, so each is simply deleted.
    CObject* doc = RUNTIME_CLASS(CGameDoc)->CreateObject();
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_TRUE(static_cast<CGameDoc*>(doc)->OnNewDocument());
    delete doc;
    CObject* view = RUNTIME_CLASS(CGameView)->CreateObject();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CView)));
    delete view;
    EXPECT_STREQ("CGameDoc", RUNTIME_CLASS(CGameDoc)->m_lpszClassName);
    EXPECT_STREQ("CGameView", RUNTIME_CLASS(CGameView)->m_lpszClassName);
    EXPECT_STREQ("CGameFrameWnd", RUNTIME_CLASS(CGameFrameWnd)->m_lpszClassName);
}

// Gives each test a fresh parent with one 160 x 90 table pane. A test may destroy the parent
// itself to see what the pane leaves behind; TearDown then finds no handle and skips it.
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeParent(parent));
        view = new CTestTableView;
        view->m_bAutoDelete = TRUE;
        ASSERT_TRUE(
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 90), &parent, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        if (parent.GetSafeHwnd()) {
            parent.DestroyWindow();
        }
    }
    CWnd parent;
    CTestTableView* view = nullptr;
};

TEST_F(TableViewTest, ClockRunsOnceAndStopsCleanly)
{
    EXPECT_FALSE(view->IsClockRunning());
    view->StopClock();  // without a clock: nothing changes
    EXPECT_EQ(0u, view->GetClockTimer());
    view->StartClock();
    // Two starts against one stop: after the single StopClock below, KillTimer must find nothing
    // under the clock's id and so return FALSE.
    view->StartClock();
    EXPECT_EQ(static_cast<UINT_PTR>(IDT_TABLE_CLOCK), view->GetClockTimer());
    view->StopClock();
    EXPECT_EQ(0u, view->GetClockTimer());
    // No second timer was left behind.
    EXPECT_FALSE(::KillTimer(view->GetSafeHwnd(), IDT_TABLE_CLOCK));
}

TEST_F(TableViewTest, CursorOfTheState)
{
    // The cross belongs to none of the states, so finding it afterwards shows that the unknown
    // states 3 and -1 left the cursor as it was.
    HCURSOR before = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
    struct Case {
        int state;
        HCURSOR expected;
    } cases[] = {
        {TABLE_CURSOR_ARROW, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW))},
        {TABLE_CURSOR_HAND, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND))},
        {TABLE_CURSOR_SIZEALL, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL))},
        {3, before},
        {-1, before},
    };
    for (const Case& c : cases) {
        ::SetCursor(before);
        view->SetCursorState(c.state);
        // The answer is TRUE for the unknown states as well. That ends the handling of
        // WM_SETCURSOR, where the default would put the class cursor in place.
        EXPECT_EQ(TRUE, view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->GetSafeHwnd()),
                                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
            << c.state;
        EXPECT_EQ(c.expected, ::GetCursor()) << c.state;
    }
}

TEST_F(TableViewTest, BackgroundStretchedOncePerSizeAndRebuiltForANewPicture)
{
    CTestCanvas canvas(100, 60, RGB(0, 0, 0));
    ASSERT_TRUE(canvas.Ready());
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CRect all(0, 0, 100, 60);

    // No picture: the colour.
    view->SetBackgroundColour(RGB(0, 128, 0));
    // Without a picture there is nothing to stretch, so the rebuild reports FALSE, and both the
    // stretched and the tiled drawing fall back to the colour.
    EXPECT_FALSE(view->RebuildBackground());
    view->DrawBackground(dc, all);
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(50, 30));
    view->TileBackground(dc, all);
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(10, 10));

    // Each picture has a single colour, so any pixel of the stretched copy tells which picture it
    // was made from.
    HBITMAP red = MakeSolidBitmap(4, 4, RGB(255, 0, 0));
    HBITMAP blue = MakeSolidBitmap(4, 4, RGB(0, 0, 255));
    view->SetBackgroundBitmap(red);
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 60));
    HBITMAP stretched = view->GetStretchedBackground();
    ASSERT_NE(nullptr, stretched);
    BITMAP info = {};
    ASSERT_TRUE(::GetObjectA(stretched, sizeof info, &info));
    EXPECT_EQ(100, info.bmWidth);
    EXPECT_EQ(60, info.bmHeight);
    view->DrawBackground(dc, all);
    // The last pixel of the 100 x 60 area: the 4 x 4 picture has to reach the far corner.
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(99, 59));

    // The same size again: neither invalidated nor stretched again.
    view->ValidateRect(nullptr);
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 60));
    EXPECT_EQ(stretched, view->GetStretchedBackground());
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(view->GetSafeHwnd(), &update, FALSE));

    // A new picture at the same size (a skin switch) shows at once.
    view->SetBackgroundBitmap(blue);
    view->DrawBackground(dc, all);
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(50, 30));
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(0, 0));

    // Shown on screen, and a screenshot.
    view->SetWindowPos(nullptr, 0, 0, 100, 60, SWP_NOZORDER);
    view->Invalidate(FALSE);
    view->UpdateWindow();
    YatPumpMessages(200);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(view->GetSafeHwnd(), shot));
    EXPECT_EQ(static_cast<uint32_t>(RGB(0, 0, 255)), shot.GetPixel(4, 56));
    YatSaveWindowShot(parent.GetSafeHwnd(), "frame_table_view.png");

    // The pictures are the skin's: still valid after the pane is gone.
    parent.DestroyWindow();
    EXPECT_TRUE(::GetObjectA(red, sizeof info, &info));
    EXPECT_TRUE(::GetObjectA(blue, sizeof info, &info));
    // The stretched copy is the pane's own and is gone with it, while the two source pictures are
    // still there for the test to delete. The view itself is no longer usable from here on.
    EXPECT_FALSE(::GetObjectA(stretched, sizeof info, &info));
    ::DeleteObject(red);
    ::DeleteObject(blue);
}

// ---- the frame ----

class CRecordingConnection : public CGameConnection {
public:
    LONG serial = 7;
    // What QueryGameRunning answers. The closing tests set it to TRUE to be asked the questions
    // that belong to a game in progress.
    BOOL running = FALSE;
    BOOL enterOk = TRUE;
    int queries = 0;
    int enters = 0;
    int heartbeats = 0;
    int closes = 0;
    // User id and chair of each leave message, in the order sent.
    std::vector<std::pair<int, int>> leaves;

    LONG GetSerial() override { return serial; }
    BOOL QueryGameRunning() override
    {
        ++queries;
        return running;
    }
    BOOL SendLeaveTable(int userId, int chair) override
    {
        leaves.emplace_back(userId, chair);
        return TRUE;
    }
    BOOL EnterGame(CString& text) override
    {
        ++enters;
        // A refusal hands back a text along with FALSE, as the frame must cope with both.
        if (!enterOk) {
            text = "refused";
        }
        return enterOk;
    }
    BOOL SendHeartbeat() override
    {
        ++heartbeats;
        return TRUE;
    }
    void CloseConnection() override { ++closes; }
};

class CFrameTestApp : public CGameApp {
public:
    CFrameTestApp() : CGameApp("kobu_frame_test", 31118, 12, 0) {}
    CRecordingConnection connection;
    CGameConnection* GetConnection() override { return &connection; }
};

// Counts what the frame calls and sends, and passes the calls on to the base, so the real
// behaviour runs while it is watched. The table pointer is set by the fixture once the pane
// exists; until then GetTableView returns null.
class CTestFrame : public CGameFrameWnd {
public:
    CTestTableView* table = nullptr;
    CGameTableView* GetTableView() override { return table; }
    // Holds the last period asked for under each id, and keeps it after the timer has stopped.
    // Whether a timer still runs is told by the frame's own getters.
    std::map<UINT, UINT> periods;  // the frame's timers as started
    int entered = 0;
    int userInfos = 0;
    int quits = 0;
    int lostCalls = 0;
    // TRUE keeps the base handling away, and with it the box and the closing, so that a test can
    // send several events to the same frame and count them.
    BOOL countLostOnly = FALSE;
    void OnConnectionLost() override
    {
        ++lostCalls;
        if (!countLostOnly) {
            CGameFrameWnd::OnConnectionLost();
        }
    }
    void OnPlayerQuit(const HallUserLeftRecord& record) override
    {
        ++quits;
        CGameFrameWnd::OnPlayerQuit(record);
    }
    LRESULT OnEntered(WPARAM, LPARAM)
    {
        ++entered;
        return 0;
    }
    LRESULT OnUserInfo(WPARAM wParam, LPARAM)
    {
        // Counts only while the pointer is registered for this message, so a count of 1 proves
        // both that the message came and that its record was announced beforehand.
        if (PostedPointers().IsRegistered(WM_SHOW_USERINFO, reinterpret_cast<void*>(wParam))) {
            ++userInfos;
        }
        return 0;
    }

protected:
    UINT_PTR StartFrameTimer(UINT id, UINT periodMs) override
    {
        // Noted before the real timer is started with the same period. The tests compare the
        // number and send WM_TIMER themselves, rather than wait 60 or 300 seconds.
        periods[id] = periodMs;
        return CGameFrameWnd::StartFrameTimer(id, periodMs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CGameFrameWnd)
ON_MESSAGE(WM_GAME_ENTERED, OnEntered)
ON_MESSAGE(WM_SHOW_USERINFO, OnUserInfo)
END_MESSAGE_MAP()

// The hall's window: it takes the exit reports.
struct HallReport {
    ULONG_PTR kind;
    WPARAM wParam;
    HallExitReport report;
};
// Global because a window procedure has no way to the fixture. SetUp empties it, and tests that
// run several cases empty it between them.
std::vector<HallReport> g_reports;

LRESULT CALLBACK TestHallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        HallReport r = {data->dwData, wParam, {}};
        // The data of WM_COPYDATA is valid only while the message is handled, so the report is
        // copied. With another size it stays zeroed, and the checks of its fields fail.
        if (data->cbData == sizeof r.report) {
            std::memcpy(&r.report, data->lpData, sizeof r.report);
        }
        g_reports.push_back(r);
        return TRUE;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Plays the hall for one frame. SetUp makes the hall's window and puts the key into the INI; a
// test then calls Start, and SendStartData if the frame is to enter the game, and pumps messages
// to let the frame act. What the frame does is read from the recording connection, the counters of
// the test frame and g_reports.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reports.clear();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestHallProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // From the second test on the name is already registered and the call fails; the window is
        // then made from the class of the first.
        wc.lpszClassName = "FrameTestHall";
        ::RegisterClassA(&wc);
        hall = ::CreateWindowExA(0, wc.lpszClassName, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        ASSERT_NE(nullptr, hall);
        ini = std::string(app.GetAppIniPath());
        ::WritePrivateProfileStringA("HALL", "Key", kKeyHex, ini.c_str());
    }
    void TearDown() override
    {
        // The script is stopped first so that it can't act on a window being torn down, and the
        // frame goes before the hall window it watches and reports to.
        StopModalScript();
        DestroyFrame();
        ::DestroyWindow(hall);
        ::DeleteFileA(ini.c_str());
    }
    // The hand-over line of a player at chair 2 (or a looker-on of it).
    void Start(int lookerOn, int options = 0x4)
    {
        char line[200];
        // The hall's window travels as a decimal int, which is enough because window handles carry
        // no more than 32 significant bits. The user is 1003, the player at chair 2 in the list
        // below, or 2001 for the looker-on. The 12 comes back in the HALL_CD_USER_LEFT records
        // that the frame must take.
        std::snprintf(line, sizeof line, "\"23|127.0.0.1|501|%d|9|%d|12|2|%d|0|升级|31118\"",
                      static_cast<int>(reinterpret_cast<INT_PTR>(hall)), lookerOn ? 2001 : 1003, lookerOn);
        ASSERT_TRUE(app.ParseHallHandOver(line));
        ++app.connection.serial;  // a new connection: its start data is taken
        // Made with new and deleted by DestroyFrame, unlike the table pane, which goes with its
        // window. Start may be called again in the same test once DestroyFrame has run.
        frame = new CTestFrame;
        ASSERT_TRUE(frame->LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, nullptr));
        frame->SetWindowPos(nullptr, 500, 40, 320, 240, SWP_NOZORDER);
        app.m_pMainWnd = frame;
        table = new CTestTableView;
        table->m_bAutoDelete = TRUE;
        ASSERT_TRUE(
            table->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), frame, AFX_IDW_PANE_FIRST));
        frame->table = table;
        std::vector<GameUserInfo> players;
        for (int chair = 0; chair < 4; ++chair) {
            // Ids follow the chairs: 1001 at chair 0 up to 1004 at chair 3.
            players.push_back(MakeUser(1001 + chair, chair, 0, chair == 1 ? "西家" : "player"));
        }
        std::vector<GameUserInfo> lookers;
        if (lookerOn) {
            lookers.push_back(MakeUser(2001, 2, 1, "watcher"));
        }
        startData = MakeStartData(players, lookers);
        // The block begins with the RoomInfo. It is changed in a copy and written back, which
        // avoids treating the vector's bytes as a struct. Nothing is sent yet: some tests need a
        // frame that has not entered.
        RoomInfo room;
        std::memcpy(&room, startData.data(), sizeof room);
        room.Options = options;
        std::memcpy(startData.data(), &room, sizeof room);
    }
    void DestroyFrame()
    {
        // The test may have closed the window already, so only the object is certain to be left.
        // The main window pointer is cleared first, or the application would keep the address of a
        // deleted frame.
        if (frame) {
            app.m_pMainWnd = nullptr;
            if (frame->GetSafeHwnd()) {
                frame->DestroyWindow();
            }
            delete frame;
            frame = nullptr;
        }
        // Done even without a frame: messages still queued from one case are taken here and don't
        // reach the next.
        PumpThroughPreTranslate(50);
    }
    // A record as the hall sends it: encrypted, from its window.
    LRESULT SendRecord(unsigned kind, const void* record, size_t size, HWND sender = nullptr)
    {
        // The encrypted form has its own size, and that is the one cbData must carry. The buffer
        // can be local because SendMessage returns only after the frame has handled the record.
        std::vector<uint8_t> sealed(EncodedHallSize(size));
        EncodeHallData(kKey, size, sealed.data(), static_cast<const uint8_t*>(record));
        COPYDATASTRUCT data = {kind, static_cast<DWORD>(sealed.size()), sealed.data()};
        // The sender's window goes in wParam, as WM_COPYDATA has it; a test passes another window
        // to play a stranger.
        return frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(sender ? sender : hall),
                                  reinterpret_cast<LPARAM>(&data));
    }
    void SendStartData() { SendRecord(HALL_CD_START_DATA, startData.data(), startData.size()); }
    // A socket event as the communication thread relays it.
    void PostEvent(LONG serial, int type)
    {
        auto* header = new SocketEventHeader{};
        header->Serial = serial;
        auto* record = new MessageRecord{};
        record->Header.Type = type;
        // Registered before it is posted, because the frame leaves alone any header it can't find
        // there. After the post both objects belong to the receiver, and the test must not touch
        // them again.
        PostedPointers().Register(WM_SOCKET_NOTIFY, header);
        frame->PostMessage(WM_SOCKET_NOTIFY, reinterpret_cast<WPARAM>(header), reinterpret_cast<LPARAM>(record));
    }

    CFrameTestApp app;
    HWND hall = nullptr;
    std::string ini;
    CTestFrame* frame = nullptr;
    CTestTableView* table = nullptr;
    std::vector<uint8_t> startData;
};

TEST_F(FrameTest, StartEnterAndHeartbeat)
{
    Start(0);
    EXPECT_NE(0u, frame->GetHallCheckTimer());
    EXPECT_EQ(HALL_CHECK_PERIOD_MS, frame->periods[IDT_HALL_CHECK]);
    SendStartData();
    PumpThroughPreTranslate(300);
    EXPECT_EQ(1, app.connection.enters);
    EXPECT_EQ(1, frame->entered);
    EXPECT_EQ(300u * 1000u, frame->periods[IDT_NOTICE]);  // the room's interval
    EXPECT_EQ(60u * 1000u, frame->periods[IDT_HEARTBEAT]);
    EXPECT_NE(0u, frame->GetHeartbeatTimer());
    // The timer message is sent by hand, so two heartbeats take no waiting.
    frame->SendMessage(WM_TIMER, IDT_HEARTBEAT);
    frame->SendMessage(WM_TIMER, IDT_HEARTBEAT);
    EXPECT_EQ(2, app.connection.heartbeats);
    // Restarting the heartbeat replaces the timer.
    frame->SetHeartbeatTimer(2);
    // The argument is in seconds: 2 becomes a period of 2000 ms.
    EXPECT_EQ(2000u, frame->periods[IDT_HEARTBEAT]);
    // The same start data again on this connection: no second enter.
    SendStartData();
    PumpThroughPreTranslate(300);
    EXPECT_EQ(1, app.connection.enters);
    YatSaveWindowShot(frame->GetSafeHwnd(), "frame_entered.png");
    // The window goes: its timers with it.
    frame->DestroyWindow();
    // The frame object outlives its window here, since DestroyFrame deletes it later, so its
    // getters can still be read.
    EXPECT_EQ(0u, frame->GetHeartbeatTimer());
    EXPECT_EQ(0u, frame->GetHallCheckTimer());
    EXPECT_EQ(0u, frame->GetNoticeTimer());
}

TEST_F(FrameTest, RecordsFromAnotherWindowOrTooShortAreIgnored)
{
    Start(0);
    // The content and the key are right and only the sender is wrong: the frame names its own
    // window in place of the hall's.
    SendRecord(HALL_CD_START_DATA, startData.data(), startData.size(), frame->GetSafeHwnd());
    PumpThroughPreTranslate(200);
    EXPECT_EQ(0, app.connection.enters);
    // From the hall this time, and properly encrypted, but with 100 bytes of the start data.
    SendRecord(HALL_CD_START_DATA, startData.data(), 100);
    PumpThroughPreTranslate(200);
    EXPECT_EQ(0, app.connection.enters);
}

TEST_F(FrameTest, SocketEventsOfTheCurrentConnectionOnly)
{
    Start(0);
    frame->countLostOnly = TRUE;
    // The count before the posts. It must be the same after them, which shows that each header was
    // taken out again, the one with the old serial included.
    size_t registered = PostedPointers().GetCount();
    LONG serial = app.connection.serial;
    PostEvent(serial - 1, SOCKET_EVENT_CLOSED);  // an earlier connection
    PumpThroughPreTranslate(100);
    EXPECT_EQ(0, frame->lostCalls);
    PostEvent(serial, SOCKET_EVENT_ERROR);
    PumpThroughPreTranslate(100);
    EXPECT_EQ(1, frame->lostCalls);
    PostEvent(serial, 211999);  // a notification: for the sink
    PumpThroughPreTranslate(100);
    EXPECT_EQ(1, frame->lostCalls);
    EXPECT_EQ(registered, PostedPointers().GetCount());
    // Pointers the process never posted are not touched (these would crash
    // if they were freed).
    SocketEventHeader header = {};
    // The serial and the type are the ones that would count as a loss, so the unregistered pointer
    // is the sole reason for the frame to ignore the message.
    header.Serial = serial;
    MessageRecord record = {};
    record.Header.Type = SOCKET_EVENT_CLOSED;
    frame->SendMessage(WM_SOCKET_NOTIFY, reinterpret_cast<WPARAM>(&header), reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(1, frame->lostCalls);
}

TEST_F(FrameTest, ConnectionLostWhileTheClockRunsThenTheReportOfKindFive)
{
    Start(0);
    SendStartData();
    PumpThroughPreTranslate(300);
    // The running clock is what makes this a loss during a game; the next test has a player
    // without it and gets the other text and the other kind of report.
    table->StartClock();
    PostEvent(app.connection.serial, SOCKET_EVENT_CLOSED);
    PumpThroughPreTranslate(200);
    EXPECT_EQ(1, app.connection.closes);
    EXPECT_TRUE(app.IsLostInGame());
    EXPECT_EQ(1, table->resets);
    // The pump has returned while the box is still open, so the box runs no message loop of its
    // own and can be worked directly, without a modal script.
    HWND box = FindThreadDialog();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("断线了！请尽快重入房间续玩。\r\n您的位置【华东区_升级一号房】。", DlgItemText(box, IDC_MSGBOX_TEXT));
    YatSaveWindowShot(box, "frame_connection_lost.png");
    // OK: the box closes the main window, which reports kind 5.
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
    PumpThroughPreTranslate(300);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ(static_cast<ULONG_PTR>(HALL_CD_EXIT_REPORT_RUNNING), g_reports[0].kind);
    EXPECT_EQ(1, g_reports[0].report.LostInGame);
    EXPECT_FALSE(frame->GetSafeHwnd() && ::IsWindow(frame->GetSafeHwnd()));
}

TEST_F(FrameTest, ConnectionLostWithoutAGameOrAsLookerOnSaysDisconnected)
{
    // Two ways to the same text: a player whose clock isn't running, and a looker-on whose table
    // clock is.
    for (int lookerOn : {0, 1}) {
        Start(lookerOn);
        if (lookerOn) {
            table->StartClock();
        }
        PostEvent(app.connection.serial, SOCKET_EVENT_CLOSED);
        PumpThroughPreTranslate(200);
        HWND box = FindThreadDialog();
        ASSERT_NE(nullptr, box) << lookerOn;
        EXPECT_EQ("与服务器连接断开。", DlgItemText(box, IDC_MSGBOX_TEXT)) << lookerOn;
        ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
        PumpThroughPreTranslate(300);
        ASSERT_EQ(1u, g_reports.size()) << lookerOn;
        // The kind of report follows the clock and not the text: the looker-on reads the plain
        // message, yet his report is of the running kind. Closing the box with Cancel ends the
        // window just as OK does.
        EXPECT_EQ(static_cast<ULONG_PTR>(lookerOn ? HALL_CD_EXIT_REPORT_RUNNING : HALL_CD_EXIT_REPORT),
                  g_reports[0].kind)
            << lookerOn;
        g_reports.clear();
        DestroyFrame();
    }
}

TEST_F(FrameTest, ClosingAsLookerOnAsksNothing)
{
    Start(1);
    // Set so that a player would be asked; for the looker-on the connection must not even be
    // queried.
    app.connection.running = TRUE;
    // Kept beforehand, since the frame has no handle left after closing, and the report is
    // compared with it.
    HWND window = frame->GetSafeHwnd();
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(0, app.connection.queries);
    EXPECT_EQ(nullptr, FindThreadDialog());
    ASSERT_EQ(1u, app.connection.leaves.size());
    EXPECT_EQ(std::make_pair(2001, 2), app.connection.leaves[0]);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ(static_cast<ULONG_PTR>(HALL_CD_EXIT_REPORT), g_reports[0].kind);
    EXPECT_EQ(reinterpret_cast<WPARAM>(window), g_reports[0].wParam);
    // The handle is reported twice, whole in wParam and cut to 32 bits in the record.
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<INT_PTR>(window)), g_reports[0].report.Code);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(FrameTest, ClosingAPlayerWithoutARunningGame)
{
    Start(0);
    frame->SendMessage(WM_CLOSE);
    // The connection is asked once, and its FALSE lets the close go through: the player's leave
    // message, then one report to the hall.
    EXPECT_EQ(1, app.connection.queries);
    ASSERT_EQ(1u, app.connection.leaves.size());
    EXPECT_EQ(std::make_pair(1003, 2), app.connection.leaves[0]);
    EXPECT_EQ(1u, g_reports.size());
}

TEST_F(FrameTest, ClosingDuringAGame)
{
    struct Case {
        const char* name;
        int options;
        int button;  // pressed in the box
        const char* text;
        bool closes;
    } cases[] = {
        {"quit forbidden", 0x4004, IDOK, kQuitForbiddenText, false},
        {"forced quit refused", 0x4, IDCANCEL, kForcedQuitText, false},
        {"forced quit taken", 0x4, IDOK, kForcedQuitText, true},
    };
    for (const Case& c : cases) {
        Start(0, c.options);
        SendStartData();
        PumpThroughPreTranslate(300);
        // Set after the entry, and the leaves are emptied, so that the counts below come from the
        // close alone.
        app.connection.running = TRUE;
        app.connection.leaves.clear();
        std::string seen;
        int closesDuringBox = 0;
        // The close below stays inside the box until it is answered, so the answer has to come
        // from this script. It returns false as long as there is no box. The button is posted and
        // not sent, which lets the script finish before the box ends.
        RunModalScript([&](HWND box) {
            if (!box) {
                return false;
            }
            seen = DlgItemText(box, IDC_MSGBOX_TEXT);
            // A second close while the box is open is ignored.
            frame->SendMessage(WM_CLOSE);
            // Still 1 if the second close was ignored: the first one has already made its query,
            // and another would make it 2.
            closesDuringBox = static_cast<int>(app.connection.queries);
            ::PostMessageA(box, WM_COMMAND, c.button, 0);
            return true;
        });
        HWND window = frame->GetSafeHwnd();
        frame->SendMessage(WM_CLOSE);
        // Stopped before seen and closesDuringBox go out of scope, because the script holds
        // references to them.
        StopModalScript();
        EXPECT_EQ(c.text, seen) << c.name;
        EXPECT_EQ(1, closesDuringBox) << c.name;
        EXPECT_EQ(c.closes, !::IsWindow(window)) << c.name;
        EXPECT_EQ(c.closes ? 1u : 0u, app.connection.leaves.size()) << c.name;
        EXPECT_EQ(c.closes ? 1u : 0u, g_reports.size()) << c.name;
        // The application and its connection serve all three cases, so the counters start afresh.
        // DestroyFrame is needed too, as two of the cases leave the window open.
        app.connection.queries = 0;
        g_reports.clear();
        DestroyFrame();
    }
}

TEST_F(FrameTest, LookerOnJoinsWhileAPlaceIsFree)
{
    Start(0);
    SendStartData();
    PumpThroughPreTranslate(200);
    GameUserInfo guest = MakeUser(3001, 2, 1, "guest");
    SendRecord(HALL_CD_LOOKER_JOINED, &guest, sizeof guest);
    ASSERT_NE(nullptr, app.FindUser(3001));
    EXPECT_TRUE(app.IsLookerOn(3001));
    // Fill every place; one more changes nothing.
    for (int i = 1; i < MAX_LOOKERS_ON; ++i) {
        GameUserInfo u = MakeUser(4000 + i, 2, 1, "more");
        SendRecord(HALL_CD_LOOKER_JOINED, &u, sizeof u);
    }
    // The last place was really given, so the refusal of the next one is due to the full table and
    // not to an earlier failure.
    ASSERT_NE(nullptr, app.FindUser(4000 + MAX_LOOKERS_ON - 1));
    GameUserInfo late = MakeUser(5001, 2, 1, "late");
    SendRecord(HALL_CD_LOOKER_JOINED, &late, sizeof late);
    EXPECT_EQ(nullptr, app.FindUser(5001));
}

TEST_F(FrameTest, PlayerLeftForThisTableOnly)
{
    Start(0);
    SendStartData();
    PumpThroughPreTranslate(200);
    int32_t hallValue = static_cast<int32_t>(reinterpret_cast<INT_PTR>(hall));
    // A record names the hall's window, the user, the table and the chair. This one has the right
    // hall but table 13; the next has table 12 but a window value that is off by 4. Either
    // difference is enough for the frame to ignore it.
    HallUserLeftRecord other = {hallValue, 1002, 13, 1};
    SendRecord(HALL_CD_USER_LEFT, &other, sizeof other);
    HallUserLeftRecord foreign = {hallValue + 4, 1002, 12, 1};
    SendRecord(HALL_CD_USER_LEFT, &foreign, sizeof foreign);
    EXPECT_EQ(0, frame->quits);
    EXPECT_TRUE(app.connection.leaves.empty());

    HallUserLeftRecord left = {hallValue, 1002, 12, 1};
    SendRecord(HALL_CD_USER_LEFT, &left, sizeof left);
    EXPECT_EQ(1, frame->quits);
    ASSERT_EQ(1u, app.connection.leaves.size());
    // The leave message is for the player who went, 1002 at chair 1, and not for the client's own
    // 1003.
    EXPECT_EQ(std::make_pair(1002, 1), app.connection.leaves[0]);
    EXPECT_EQ(1, table->resets);
    EXPECT_EQ(DELAYED_CLOSE_MS, frame->periods[IDT_DELAYED_CLOSE]);
    EXPECT_NE(0u, frame->GetDelayedCloseTimer());

    // After the server said a player left, neither records nor the delayed
    // close act.
    frame->SetTableActive(FALSE);
    SendRecord(HALL_CD_USER_LEFT, &left, sizeof left);
    EXPECT_EQ(1, frame->quits);
    HWND window = frame->GetSafeHwnd();
    // Sent by hand with the timer's own id, ahead of its period. On an inactive table the timer is
    // still stopped, but the window stays and the hall hears nothing.
    frame->SendMessage(WM_TIMER, frame->GetDelayedCloseTimer());
    PumpThroughPreTranslate(100);
    EXPECT_EQ(0u, frame->GetDelayedCloseTimer());
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(FrameTest, DelayedCloseClosesAnActiveTable)
{
    Start(0);
    SendStartData();
    PumpThroughPreTranslate(200);
    // The same record as in the test above, but the table stays active, so here the timer does
    // close the window and one report goes out.
    HallUserLeftRecord left = {static_cast<int32_t>(reinterpret_cast<INT_PTR>(hall)), 1002, 12, 1};
    SendRecord(HALL_CD_USER_LEFT, &left, sizeof left);
    HWND window = frame->GetSafeHwnd();
    frame->SendMessage(WM_TIMER, frame->GetDelayedCloseTimer());
    PumpThroughPreTranslate(200);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(1u, g_reports.size());
}

TEST_F(FrameTest, ShowUserInfoIsSentWithARegisteredRecord)
{
    Start(0);
    GameUserInfo user = MakeUser(1002, 1, 0, "西家");
    SendRecord(HALL_CD_SHOW_USER, &user, sizeof user);
    // Checked without pumping: the frame passes the user on before the hall's record returns.
    EXPECT_EQ(1, frame->userInfos);
    // Other kinds are left to the default handling.
    SendRecord(3, &user, sizeof user);
    EXPECT_EQ(1, frame->userInfos);
}

TEST_F(FrameTest, SkinMessagesWithoutEffect)
{
    Start(0);
    // Commands outside the skin range, and no skin manager here.
    for (WPARAM command : {0u, 19999u, 20065u, 20001u}) {
        // 20001 is the one inside the range; it has no effect because the application has no skin
        // manager.
        frame->SendMessage(WM_GAME_SKIN, command);
        EXPECT_FALSE(frame->IsIconic()) << command;
    }
    // The engine's send on this thread is taken; a posted one is dropped
    // before dispatch; a send from another thread is refused.
    RECT rect = {0, 0, 10, 20};
    // The rectangle is passed by address, which holds only while the sender waits on this thread.
    EXPECT_EQ(1, frame->SendMessage(WM_SKIN_MENU, reinterpret_cast<WPARAM>(&rect)));
    MSG posted = {frame->GetSafeHwnd(), WM_SKIN_MENU, reinterpret_cast<WPARAM>(&rect), 0};
    // TRUE means the message is used up and won't be dispatched. A posted message may arrive after
    // its sender's rectangle is gone, so the frame never gets to read it.
    EXPECT_TRUE(frame->PreTranslateMessage(&posted));
    LRESULT fromThread = -1;
    HWND window = frame->GetSafeHwnd();
    std::thread other([&] {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(window, WM_SKIN_MENU, reinterpret_cast<WPARAM>(&rect), 0, SMTO_NORMAL, 5000, &result);
        fromThread = static_cast<LRESULT>(result);
    });
    while (fromThread == -1) {
        // A message sent from another thread is delivered only while this one handles messages.
        // Joining straight away would leave the other thread waiting for its time limit.
        PumpThroughPreTranslate(20);
    }
    other.join();
    EXPECT_EQ(0, fromThread);
}

TEST_F(FrameTest, RefusedEnterClosesTheWindow)
{
    Start(0);
    app.connection.enterOk = FALSE;
    HWND window = frame->GetSafeHwnd();
    SendStartData();
    // The window closes itself some time after the refusal, hence the long pump; the short one
    // after it takes what the closing has left in the queue.
    PumpThroughPreTranslate(3000);
    PumpThroughPreTranslate(300);
    EXPECT_EQ(1, app.connection.enters);
    EXPECT_EQ(0, frame->entered);
    // A refused entry starts no heartbeat and doesn't announce the game as entered.
    EXPECT_EQ(0u, frame->GetHeartbeatTimer());
    EXPECT_FALSE(::IsWindow(window));
}

}  // namespace
