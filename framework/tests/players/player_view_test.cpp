// CGamePlayerView under Wine: rows for four players and two lookers-on from
// the application's user tables (filled with a hall start record), in both
// column orders; the context menu's texts, order and states, and a tracked
// menu; where a right click opens it; the name, details and call commands;
// a click on a row; a hand's result and a players' list written into the
// right rows; a user leaving. Screenshots of the pane and the menu.
#include "app_test_support.h"
#include "game_player_view.h"
#include "game_requests.h"
#include "game_result.h"
#include "player_fixture.h"
#include "owner_draw_menu.h"
#include "player_view_test_res.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

#include "kobu_res.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One item of a prepared menu as the pane left it.
struct MenuLine {
    UINT id;
    std::string text;
    bool separator;
    bool grey;
};

std::string Narrow(const std::wstring& text)
{
    // The buffer starts zeroed and the last byte is withheld from the conversion, so the result
    // stays terminated. The bytes are in the ANSI code page, and comparing them with the literals
    // works only where both use the same encoding.
    char buffer[256] = {};
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    return buffer;
}

// Three of the pane's outward actions are replaced by recorders: text for the chat input, an own
// call and the showing of a menu. The rest of the pane runs as it is, so messages sent to it take
// their real path up to these points.
class CTestPlayerView : public CGamePlayerView {
public:
    CTestPlayerView() : CGamePlayerView(IDD_PLAYER_TEST_PANE) {}
    std::vector<std::string> chatInputs;
    std::vector<CallPlayerRecord> calls;
    std::vector<MenuLine> menu;
    UINT boldItem = 0;
    int tracked = 0;
    CPoint trackedAt;
    // While this is false no menu appears and TrackUserMenu returns at once. A real menu would run
    // its own message loop and hold the test until something closed it.
    bool trackForReal = false;

protected:
    void SetChatInput(const char* text) override { chatInputs.push_back(text); }
    void ShowOwnCall(const CallPlayerRecord& record) override { calls.push_back(record); }
    void TrackMenu(COwnerDrawMenu* popup, CPoint point) override
    {
        ++tracked;
        trackedAt = point;
        // Only the last menu is kept, while tracked goes on counting over all calls.
        menu.clear();
        for (int i = 0; i < popup->GetRecordCount(); ++i) {
            const CMenuItemData* r = popup->GetRecord(i);
            // The grey state is read from the real menu, the text from the owner-draw record. Both
            // use the same index, so records and menu items have to be in the same order.
            UINT state = ::GetMenuState(popup->GetSafeHmenu(), i, MF_BYPOSITION);
            menu.push_back({static_cast<UINT>(r->m_id), Narrow(r->m_text), r->IsSeparator(), (state & MF_GRAYED) != 0});
        }
        boldItem = popup->GetBoldItem();
        if (trackForReal) {
            CGamePlayerView::TrackMenu(popup, point);
        }
    }
};

// A window of the test that stands in for the hall and keeps what it is
// posted.
class CHallWindow {
public:
    // The window class stays registered after the first fixture, so registering it again fails in
    // later ones and the window is created from the existing class. The object's address is stored
    // only after creation; until then Proc finds null and leaves the messages to the default
    // handling.
    CHallWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "PlayerTestHall";
        ::RegisterClassA(&wc);
        m_hwnd =
            ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CHallWindow() { ::DestroyWindow(m_hwnd); }
    HWND Handle() const { return m_hwnd; }
    // One pair of wParam and lParam per received WM_HALL_USERINFO, in order of arrival. The tests
    // read the user's id from the lParam.
    std::vector<std::pair<WPARAM, LPARAM>> userInfo;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<CHallWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg == WM_HALL_USERINFO && self) {
            self->userInfo.emplace_back(wp, lp);
            return 0;
        }
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND m_hwnd = nullptr;
};

class PlayerViewTest : public ::testing::Test {
protected:
    // Own user 1004 at chair 3 (a looker-on in watching mode: 2001).
    void Start(int roomOptions, int myUserId = 1004, int myChair = 3, int lookerOn = 0)
    {
        char line[128];
        // The hall's window handle travels as a decimal number within the text line, which is how
        // the pane's messages reach m_hall. The call test later finds 501 from this line as the
        // room, 12 as the table, and the id and chair given here as its own.
        std::snprintf(line, sizeof line, "23|127.0.0.1|501|%d|9|%d|12|%d|%d|0|升级|4000",
                      static_cast<int>(reinterpret_cast<INT_PTR>(m_hall.Handle())), myUserId, myChair, lookerOn);
        ASSERT_TRUE(app.ParseHallHandOver(line));
        std::vector<GameUserInfo> players = {
            MakePlayer(1001, 0, "东风", "", 1200, 300, "新手"),
            MakePlayer(1002, 1, "南风", "小南", -40, 0, "学徒"),
            MakePlayer(1003, 2, "西风", "", 0, 99999, "大师"),
            MakePlayer(1004, 3, "北风", "阿北", 7, 15, "新手"),
        };
        std::vector<GameUserInfo> lookers = {MakeUser(2001, 2, 1, "看客甲"), MakeUser(2002, 0, 1, "看客乙", "乙")};
        std::vector<uint8_t> data = MakeStartData(players, lookers);
        // The options are changed inside the finished start record, whose first bytes are the
        // RoomInfo. That has to happen before StoreTableUsers, as it is the stored record the
        // application works from.
        reinterpret_cast<RoomInfo*>(data.data())->Options = roomOptions;
        ASSERT_TRUE(app.StoreTableUsers(data.data(), data.size()));
        app.LoadPortraitImages();

        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(m_parent.CreateEx(0, cls, "players", WS_POPUP | WS_VISIBLE, 40, 40, 520, 300, nullptr, nullptr));
        // The pane is made by hand, without a frame or document that would create it, and
        // m_bAutoDelete leaves its deletion to the pane. The test keeps only a plain pointer,
        // which must not be used once m_parent is destroyed.
        view = new CTestPlayerView;
        view->m_bAutoDelete = TRUE;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 300), &m_parent,
                                 AFX_IDW_PANE_FIRST));
        // OnInitialUpdate is normally called by the MFC frame, which is absent here. It needs the
        // created window and the stored users, so it follows both.
        view->OnInitialUpdate();
        ::MoveWindow(view->GetSafeHwnd(), 0, 0, 520, 300, TRUE);
        view->SendMessage(WM_GAME_ENTERED, 0, 0);
        // SendMessage has returned by now, but posted messages and painting still wait in the
        // queue and need this pump.
        YatPumpMessages(100);
    }
    void TearDown() override
    {
        // Tests that call Start in a loop destroy the parent themselves after each round, so there
        // may be no window left here.
        if (m_parent.GetSafeHwnd()) {
            m_parent.DestroyWindow();
        }
    }
    // GetItemText's result is a temporary, so its characters are copied into the returned string
    // before it goes away.
    std::string Cell(int row, int column) { return static_cast<const char*>(view->GetList().GetItemText(row, column)); }
    std::string ColumnCaption(int column)
    {
        char text[64] = {};
        LVCOLUMNA c = {};
        c.mask = LVCF_TEXT;
        c.pszText = text;
        c.cchTextMax = sizeof text;
        ::SendMessageA(view->GetList().GetSafeHwnd(), LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&c));
        return text;
    }
    void Shot(const char* name)
    {
        m_parent.UpdateWindow();
        YatPumpMessages(100);
        YatSaveWindowShot(m_parent, name);
    }
    CPoint RowPoint(int row)
    {
        RECT r = {};
        // LVM_GETITEMRECT takes its choice of rectangle from the left member, so this has to be
        // set before the message is sent.
        r.left = LVIR_BOUNDS;
        ::SendMessageA(view->GetList().GetSafeHwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        CPoint p(r.left + 40, (r.top + r.bottom) / 2);
        // WM_CONTEXTMENU carries screen coordinates, while the rectangle is in the list's client
        // coordinates.
        view->GetList().ClientToScreen(&p);
        return p;
    }

    CTestGameApp app;
    CHallWindow m_hall;
    CWnd m_parent;
    CTestPlayerView* view = nullptr;
};

struct RowExpect {
    int id;
    const char* cells[6];  // 用户名 昵称 级别 积分 银子 旁观对象
};
// The cells are listed in the order of kCaptions, not by column position, so the same table serves
// both column orders. The row index is the list's row as long as nobody has left: chairs 0 to 3,
// then the two lookers-on.
const RowExpect kRows[] = {
    {1001, {"东风", "", "新手", "1200", "300", ""}}, {1002, {"南风", "小南", "学徒", "-40", "0", ""}},
    {1003, {"西风", "", "大师", "0", "99999", ""}},  {1004, {"北风", "阿北", "新手", "7", "15", ""}},
    {2001, {"看客甲", "", "", "0", "0", "西风"}},    {2002, {"看客乙", "乙", "", "0", "0", "东风"}},
};
const char* const kCaptions[] = {"用户名", "昵称", "级别", "积分", "银子", "旁观对象"};

TEST_F(PlayerViewTest, RowsOfFourPlayersAndTwoLookersOnInBothColumnOrders)
{
    for (int options : {0, 4}) {
        SCOPED_TRACE(options);
        Start(options);
        CColumnListCtrl& list = view->GetList();
        ASSERT_EQ(6, list.GetItemCount());
        // Column positions of the captions in this order.
        const int order[2][6] = {{0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 2, 5}};
        const int* at = order[options ? 1 : 0];
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(kCaptions[c], ColumnCaption(at[c])) << c;
        }
        for (int row = 0; row < 6; ++row) {
            // The item data holds the user's id, which ties a row to its user independently of the
            // row number.
            EXPECT_EQ(kRows[row].id, static_cast<int>(list.GetItemData(row))) << row;
            for (int c = 0; c < 6; ++c) {
                EXPECT_EQ(kRows[row].cells[c], Cell(row, at[c])) << row << " " << kCaptions[c];
            }
        }
        RECT client = {}, pane = {};
        ::GetClientRect(list.GetSafeHwnd(), &client);
        ::GetClientRect(view->GetSafeHwnd(), &pane);
        EXPECT_EQ(pane.right, client.right) << "the list fills the pane";
        EXPECT_EQ(pane.bottom, client.bottom);
        Shot(options ? "player_list_silver_first.png" : "player_list_rows.png");
        // Start creates the parent anew in the next round, so this window and its pane have to go
        // first.
        m_parent.DestroyWindow();
    }
}

// The weight of the font the pane's custom drawing leaves in a DC for a
// row's sub-item, and its answer.
int DrawnWeight(CTestPlayerView* view, int row, LRESULT* answer)
{
    // A memory DC stands in for the list's, with a regular font selected, so a bold weight read
    // back later can only come from the pane's handler.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ regular = ::GetStockObject(DEFAULT_GUI_FONT);
    ::SelectObject(dc, regular);
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = view->GetList().GetSafeHwnd();
    draw.nmcd.hdr.idFrom = IDC_PLAYER_LIST;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    // This is the stage at which a single cell is about to be drawn, the one at which the pane
    // chooses the font.
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.nmcd.hdc = dc;
    draw.iSubItem = 1;
    *answer = view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&draw));
    // The handler leaves its font selected in the DC, so the current font object gives the weight.
    // It has to be read before the DC is deleted.
    LOGFONTA lf = {};
    ::GetObjectA(::GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    ::DeleteDC(dc);
    return lf.lfWeight;
}

TEST_F(PlayerViewTest, OnlyTheOwnRowIsBold)
{
    Start(0);
    // Row 3 is the own user 1004, row 0 another player and row 4 a looker-on. CDRF_NEWFONT is
    // expected for the regular rows too.
    struct Case {
        int row;
        int weight;
    } cases[] = {{3, FW_BOLD}, {0, FW_NORMAL}, {4, FW_NORMAL}};
    for (const Case& c : cases) {
        LRESULT answer = 0;
        EXPECT_EQ(c.weight, DrawnWeight(view, c.row, &answer)) << c.row;
        EXPECT_EQ(CDRF_NEWFONT, answer) << c.row;
    }
    // The stages before ask for item and sub-item notices.
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = view->GetList().GetSafeHwnd();
    draw.nmcd.hdr.idFrom = IDC_PLAYER_LIST;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    // The list control sends item notices only if this first stage asks for them, and cell notices
    // only if the item stage does. With another answer at either stage the bold font would not be
    // used in a real drawing.
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&draw)));
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(CDRF_NOTIFYSUBITEMDRAW, view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&draw)));
}

TEST_F(PlayerViewTest, MenuTextsOrderAndStates)
{
    // Both options and row vary: with options 4 the silver line has to come before level and
    // score. A looker-on's level is empty, so that line is the caption alone.
    struct Case {
        int options;
        int row;
        const char* name;
        bool callGrey;
    } cases[] = {
        {0, 1, "南风[小南]", false},
        {0, 3, "北风[阿北]", true},  // oneself
        {0, 4, "看客甲", true},      // a looker-on
        {4, 2, "西风", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Start(c.options);
        view->TrackUserMenu(c.row, CPoint(100, 100));
        // Start made a new pane for this case, so its counter began at 0.
        ASSERT_EQ(1, view->tracked);
        EXPECT_EQ(kRows[c.row].id, view->GetClickedUser());
        std::vector<UINT> ids;
        for (const MenuLine& line : view->menu) {
            // Separators become 0, so the order check below compares commands and separators in
            // one list.
            ids.push_back(line.separator ? 0 : line.id);
        }
        const RowExpect& e = kRows[c.row];
        std::string level = std::string("级别：") + e.cells[2];
        std::string score = std::string("积分：") + e.cells[3] + "分";
        std::string silver = std::string("银子：") + e.cells[4] + "两";
        std::vector<std::pair<UINT, std::string>> expect = {
            {ID_PLAYER_NAME, c.name}, {0, ""}, {ID_PLAYER_DETAILS, "详细信息"}, {0, ""}};
        if (c.options) {
            expect.push_back({ID_PLAYER_SILVER, silver});
        }
        expect.push_back({ID_PLAYER_LEVEL, level});
        expect.push_back({ID_PLAYER_SCORE, score});
        if (!c.options) {
            expect.push_back({ID_PLAYER_SILVER, silver});
        }
        // Four entries before, three value lines and these four make eleven. Only the place of the
        // silver line depends on the options.
        expect.insert(expect.end(),
                      {{0, ""}, {ID_PLAYER_ALLOW_LOOK, "允许看牌"}, {0, ""}, {ID_PLAYER_CALL, "呼叫玩家"}});
        // The sizes must agree before the loop indexes the recorded menu by the expected one.
        ASSERT_EQ(expect.size(), view->menu.size());
        for (size_t i = 0; i < expect.size(); ++i) {
            EXPECT_EQ(expect[i].first, ids[i]) << i;
            if (expect[i].first) {
                EXPECT_EQ(expect[i].second, view->menu[i].text) << i;
            }
            if (expect[i].first) {
                // Among the commands only the call may be grey, and only in the cases marked so;
                // 允许看牌 stays enabled even for oneself.
                EXPECT_EQ(expect[i].first == ID_PLAYER_CALL && c.callGrey, view->menu[i].grey) << i;
            }
        }
        EXPECT_EQ(static_cast<UINT>(ID_PLAYER_DETAILS), view->boldItem);
        m_parent.DestroyWindow();
    }
}

TEST_F(PlayerViewTest, EveryCallIsGreyWhileOneselfWatches)
{
    // The own user is now looker-on 2001 at chair 2. Row 1 is a seated player whose call is
    // enabled in the test above, so the grey state comes from one's own watching.
    Start(0, 2001, 2, 1);
    view->TrackUserMenu(1, CPoint(100, 100));
    ASSERT_FALSE(view->menu.empty());
    EXPECT_TRUE(view->menu.back().grey);
    EXPECT_EQ(static_cast<UINT>(ID_PLAYER_CALL), view->menu.back().id);
}

// A timer callback is a plain function without a pointer to the test, so the outcome is passed
// through this variable.
bool g_menuCaptured = false;

// Runs from the menu's own message loop. "#32768" is the window class of Windows menus; as long as
// none is visible the function does nothing and the timer fires again 300 ms later. Once one is
// found, the timer stops, the picture is saved and EndMenu closes the menu, which lets
// TrackUserMenu return.
void CALLBACK CaptureMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = YatFindThreadWindow("#32768");
    if (menu && ::IsWindowVisible(menu)) {
        ::KillTimer(nullptr, id);
        ::RedrawWindow(menu, nullptr, nullptr, RDW_UPDATENOW);
        g_menuCaptured = YatSaveWindowShot(menu, "player_menu.png");
        ::EndMenu();
    }
}

TEST_F(PlayerViewTest, TheTrackedMenuIsShown)
{
    Start(0);
    view->trackForReal = true;
    ::SetForegroundWindow(m_parent.GetSafeHwnd());
    // The timer has to run before the menu opens, because the next call doesn't return until the
    // callback closes the menu. Without a window the timer's id is chosen by the system, so the
    // returned value is the one to kill.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 300, CaptureMenu);
    view->TrackUserMenu(1, CPoint(200, 150));
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(1, view->tracked);
    EXPECT_TRUE(g_menuCaptured) << "the menu was shown and captured";
}

TEST_F(PlayerViewTest, RightClicksOpenTheMenuOnRowsOnly)
{
    Start(0);
    CColumnListCtrl& list = view->GetList();
    CRect listRect;
    // The window rectangle includes the list's header, so three pixels below its top is still on
    // the header and three above its bottom is below the sixth row.
    list.GetWindowRect(&listRect);
    // On the header: no menu.
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()),
                      MAKELPARAM(listRect.left + 30, listRect.top + 3));
    EXPECT_EQ(0, view->tracked);
    // Below the last row: no menu.
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()),
                      MAKELPARAM(listRect.left + 30, listRect.bottom - 3));
    EXPECT_EQ(0, view->tracked);
    // On row 2: the menu at the point, for that row.
    CPoint p = RowPoint(2);
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(1, view->tracked);
    EXPECT_EQ(2, view->GetClickedRow());
    EXPECT_EQ(1003, view->GetClickedUser());
    EXPECT_EQ(p, view->trackedAt);
    // The menu key with row 4 selected.
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    // Coordinates of -1, -1 are how Windows reports the menu key instead of a mouse click. The
    // menu then belongs to the selected row 4, user 2001, and the pane has to find a point itself.
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(2, view->tracked);
    EXPECT_EQ(2001, view->GetClickedUser());
    EXPECT_TRUE(listRect.PtInRect(view->trackedAt));
    // Outside the list: every row deselected, no menu.
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_parent.GetSafeHwnd()),
                      MAKELPARAM(listRect.right + 50, listRect.bottom + 50));
    EXPECT_EQ(2, view->tracked);
    EXPECT_EQ(-1, list.GetNextItem(-1, LVNI_SELECTED));
}

TEST_F(PlayerViewTest, NameDetailsAndCallCommands)
{
    Start(0);
    // This sets the clicked user, which the three commands below act on; no menu is shown.
    view->TrackUserMenu(1, CPoint(100, 100));
    view->SendMessage(WM_COMMAND, ID_PLAYER_NAME, 0);
    ASSERT_EQ(1u, view->chatInputs.size());
    EXPECT_EQ("南风[小南],", view->chatInputs[0]);

    view->SendMessage(WM_COMMAND, ID_PLAYER_DETAILS, 0);
    // The hall's message is posted, so it reaches the hall window only when the queue is pumped.
    YatPumpMessages(100);
    ASSERT_EQ(1u, m_hall.userInfo.size());
    EXPECT_EQ(1002, static_cast<int>(m_hall.userInfo[0].second));

    view->SendMessage(WM_COMMAND, ID_PLAYER_CALL, 0);
    ASSERT_EQ(1u, view->calls.size());
    const CallPlayerRecord& call = view->calls[0];
    // The caller's part comes from the hand-over line in Start, the called part from the clicked
    // row: user 1002 at chair 1.
    EXPECT_EQ(1004, call.Identity.UserId);
    EXPECT_EQ(501, call.Identity.RoomId);
    EXPECT_EQ(12, call.Identity.TableId);
    EXPECT_EQ(3, call.Identity.Chair);
    EXPECT_EQ(1002, call.CalledUserId);
    EXPECT_EQ(1, call.CalledChair);

    // The user leaves: 1900 and 1901 do nothing any more.
    view->RemoveUser(app.FindUser(1002));
    // The menu was opened for a user who is gone by now. Both counts must stay at 1, neither for a
    // stale name nor for a stale id.
    view->SendMessage(WM_COMMAND, ID_PLAYER_NAME, 0);
    view->SendMessage(WM_COMMAND, ID_PLAYER_DETAILS, 0);
    YatPumpMessages(100);
    EXPECT_EQ(1u, view->chatInputs.size());
    EXPECT_EQ(1u, m_hall.userInfo.size());
}

TEST_F(PlayerViewTest, AClickPutsTheRowsNameIntoTheChatInput)
{
    Start(0);
    CColumnListCtrl& list = view->GetList();
    // A real click gives the row the focus and also names it in the notice, so both are set to row
    // 5 here.
    list.SetItemState(5, LVIS_FOCUSED, LVIS_FOCUSED);
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = list.GetSafeHwnd();
    click.hdr.idFrom = IDC_PLAYER_LIST;
    click.hdr.code = NM_CLICK;
    click.iItem = 5;
    view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(1u, view->chatInputs.size());
    EXPECT_EQ("看客乙,", view->chatInputs[0]) << "the row's name, without the nickname";
    // The list reports -1 for a click beside the rows, and that must not reach the chat input.
    click.iItem = -1;
    view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(1u, view->chatInputs.size()) << "a click on no row";
    // The same notice with another code: a double click asks the hall for the user's details, as
    // the menu's details command does.
    click.hdr.code = NM_DBLCLK;
    click.iItem = 5;
    view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&click));
    YatPumpMessages(100);
    ASSERT_EQ(1u, m_hall.userInfo.size());
    EXPECT_EQ(2002, static_cast<int>(m_hall.userInfo[0].second));
}

TEST_F(PlayerViewTest, AResultAndAPlayersListRewriteTheRightRows)
{
    Start(4);  // silver first
    CColumnListCtrl& list = view->GetList();
    // Chair 1 leaves first: row 1 is then chair 2's.
    view->RemoveUser(app.FindUser(1002));
    // The rows are now 1001, 1003, 1004, 2001 and 2002, so from row 1 on the row number is no
    // longer the chair number. A result indexed by chair must find its rows by user.
    ASSERT_EQ(5, list.GetItemCount());
    GameResultInfo r;
    memset(&r, 0, sizeof r);
    r.nChairCount = 4;
    for (int i = 0; i < 4; ++i) {
        // Chair 2 gets 300 + 5 = 305 points and 1000 - 20 = 980 silver, chair 3 gets 405 and 970.
        // Chair 1 has values too, but its user has left and no row may show them.
        r.ScoreBefore[i] = 100 * (i + 1);
        r.ScoreChange[i] = 5;
        r.SilverBefore[i] = 1000;
        r.SilverChange[i] = -10 * i;
        snprintf(r.LevelTitles[i], sizeof r.LevelTitles[i], "称号%d", i);
    }
    EXPECT_EQ(4, view->ApplyGameResult(&r));
    const int level = list.FindColumn("级别"), score = list.FindColumn("积分"), silver = list.FindColumn("银子");
    ASSERT_EQ(2, silver);
    EXPECT_EQ("称号2", Cell(1, level)) << "row 1 holds chair 2's user";
    EXPECT_EQ("305", Cell(1, score));
    EXPECT_EQ("980", Cell(1, silver));
    EXPECT_EQ("称号3", Cell(2, level));
    EXPECT_EQ("405", Cell(2, score));
    EXPECT_EQ("970", Cell(2, silver));
    // The user's record is updated along with the row, so later readers of the table see the same
    // score.
    EXPECT_EQ(405, app.FindUser(1004)->Score);

    // A players' list: 1001's record changed, an unknown user, a cut entry.
    app.FindUser(1001)->Score = 4242;
    // Three entries of 52 bytes follow the four-byte count, with the user id at offset 16 in each,
    // so the ids stand at bytes 20, 72 and 124 of 160.
    std::vector<uint8_t> body(4 + 3 * 52, 0);
    int32_t count = 3, a = 1001, b = 9999, c = 1003;
    memcpy(body.data(), &count, 4);
    memcpy(body.data() + 4 + 16, &a, 4);
    memcpy(body.data() + 4 + 52 + 16, &b, 4);
    memcpy(body.data() + 4 + 104 + 16, &c, 4);
    // This new score must not appear: the entry of 1003 is cut by one byte below, so its row keeps
    // the 305 from the result.
    app.FindUser(1003)->Score = 777;
    view->UpdateUserRows(body.data(), static_cast<int>(body.size()) - 1);
    // The body holds nothing but the count and ids, so 4242 can only have come from the stored
    // record. The list message says whose row to rewrite, not what to write.
    EXPECT_EQ("4242", Cell(0, score));
    EXPECT_EQ("305", Cell(1, score)) << "the cut entry's row is unchanged";
    Shot("player_list_after_result.png");
}

TEST_F(PlayerViewTest, RemoveUserZeroesTheRecordAndTheWatcher)
{
    Start(0);
    view->GetAllowedWatchers().Allow(2001);
    EXPECT_TRUE(view->IsLookAllowed(2001));
    // The record is cleared where it lies and not taken out of the tables, so this pointer can
    // still be read after RemoveUser.
    GameUserInfo* watcher = app.FindUser(2001);
    view->RemoveUser(watcher);
    EXPECT_EQ(5, view->GetList().GetItemCount());
    EXPECT_FALSE(view->IsLookAllowed(2001));
    EXPECT_EQ(0, watcher->UserId);
    EXPECT_EQ('\0', watcher->Name[0]);
    // This record belongs neither to the tables nor to the list. The row count stays at 5, yet the
    // record passed in is cleared like the others.
    GameUserInfo stray = MakeUser(5555, 0, 1, "路人");
    view->RemoveUser(&stray);
    EXPECT_EQ(5, view->GetList().GetItemCount());
    EXPECT_EQ(0, stray.UserId) << "zeroed also without a row";
}

}  // namespace
