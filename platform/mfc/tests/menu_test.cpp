// Menus under Wine: building, editing and reading back through the wrappers,
// loading a resource, handle ownership and temporary wrappers, and the
// routing of owner-draw items: a tracked pop-up's items measured and drawn
// by the menu object that holds them, and measure and draw requests sent by
// hand, with foreign or stale item data going to the default handling.
#include "mfc/menu.h"
#include "mfc/gdi.h"
#include "mfc/wnd.h"

#include "mfc_test_res.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One owner-draw request that reached a menu object.
struct Call {
    const CMenu* menu;
    char kind;  // 'm' measure, 'd' draw
    UINT id;
    ULONG_PTR data;
    HMENU drawnMenu;
    UINT action;
};

std::vector<Call>* g_calls = nullptr;

// Measures its items 120 x 22 and fills each with the colour in its data.
class CRecordingMenu : public CMenu {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        if (g_calls) {
            g_calls->push_back({this, 'm', mis->itemID, mis->itemData, nullptr, 0});
        }
        mis->itemWidth = 120;
        mis->itemHeight = 22;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        if (g_calls) {
            g_calls->push_back(
                {this, 'd', dis->itemID, dis->itemData, reinterpret_cast<HMENU>(dis->hwndItem), dis->itemAction});
        }
        CDC* dc = CDC::FromHandle(dis->hDC);
        COLORREF colour = static_cast<COLORREF>(dis->itemData & 0xFFFFFF);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : colour);
    }
};

// The owner of the tracked menus. Its timer looks at the menu window and ends
// the tracking.
class COwnerWnd : public CWnd {
public:
    int ticks = 0;
    CTestImage shot;
    void OnTimer(UINT_PTR)
    {
        if (++ticks == 3) {
            HWND menuWindow = YatFindThreadWindow("#32768");
            if (menuWindow) {
                YatCaptureWindow(menuWindow, shot);
                YatSaveWindowShot(menuWindow, "mfc_menu_owner_draw.png");
            }
            ::EndMenu();
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxDeleteTempMenus();
        g_calls = &calls;
    }
    void TearDown() override
    {
        g_calls = nullptr;
        AfxDeleteTempMenus();
    }
    // A shown pop-up owner window of ours.
    void MakeOwner()
    {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                   nullptr));
        YatPumpMessages(200);
    }

    std::vector<Call> calls;
    COwnerWnd owner;
};

CString MenuText(const CMenu& menu, UINT item, UINT flags)
{
    CString text;
    menu.GetMenuString(item, text, flags);
    return text;
}

TEST_F(MenuTest, BuildsEditsAndReadsBack)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_EQ(CMenu::FromHandle(menu), &menu);
    EXPECT_EQ(CMenu::FromHandlePermanent(menu), &menu);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 100, "打开(&O)"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 102, "退出"));
    ASSERT_TRUE(menu.InsertMenu(1, MF_BYPOSITION | MF_STRING, 101, "保存"));
    ASSERT_TRUE(menu.InsertMenu(102, MF_BYCOMMAND | MF_STRING, 103, "关闭"));

    ASSERT_EQ(menu.GetMenuItemCount(), 5);
    const UINT ids[] = {100, 101, 0, 103, 102};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu.GetMenuItemID(i), ids[i]) << i;
    }
    EXPECT_EQ(menu.GetMenuItemID(9), 0xFFFFFFFFu);
    EXPECT_STREQ(MenuText(menu, 100, MF_BYCOMMAND).GetString(), "打开(&O)");
    EXPECT_STREQ(MenuText(menu, 3, MF_BYPOSITION).GetString(), "关闭");
    char buffer[3] = {};
    EXPECT_EQ(menu.GetMenuString(101, buffer, sizeof(buffer), MF_BYCOMMAND), 2);
    EXPECT_EQ(MenuText(menu, 999, MF_BYCOMMAND).GetLength(), 0);
    EXPECT_NE(menu.GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR, 0u);

    EXPECT_EQ(menu.CheckMenuItem(101, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.CheckMenuItem(101, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.EnableMenuItem(103, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_NE(menu.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(menu.GetMenuState(103, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(999, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(menu.CheckMenuItem(999, MF_CHECKED), 0xFFFFFFFFu);

    ASSERT_TRUE(menu.ModifyMenu(100, MF_BYCOMMAND | MF_STRING, 104, "新建"));
    EXPECT_EQ(menu.GetMenuItemID(0), 104u);
    EXPECT_STREQ(MenuText(menu, 0, MF_BYPOSITION).GetString(), "新建");
    EXPECT_FALSE(menu.ModifyMenu(999, MF_BYCOMMAND | MF_STRING, 105, "x"));

    // A sub-menu: RemoveMenu keeps it alive, DeleteMenu destroys it.
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    ASSERT_TRUE(sub.AppendMenu(MF_STRING, 200, "子项"));
    HMENU subHandle = sub.Detach();
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), "更多"));
    CMenu* temp = menu.GetSubMenu(5);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetSafeHmenu(), subHandle);
    EXPECT_EQ(menu.GetSubMenu(5), temp);
    EXPECT_EQ(CMenu::FromHandlePermanent(subHandle), nullptr);
    EXPECT_EQ(AfxTemporaryMenuCount(), 1u);
    EXPECT_EQ(temp->GetMenuItemID(0), 200u);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(menu.GetMenuItemID(5), 0xFFFFFFFFu);

    ASSERT_TRUE(menu.RemoveMenu(5, MF_BYPOSITION));
    EXPECT_TRUE(::IsMenu(subHandle));
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), "更多"));
    ASSERT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(subHandle));
    EXPECT_TRUE(menu.RemoveMenu(102, MF_BYCOMMAND));
    EXPECT_FALSE(menu.RemoveMenu(102, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuItemCount(), 4);

    // Idle time frees the temporary; the menu itself stays.
    AfxDeleteTempMenus();
    EXPECT_EQ(AfxTemporaryMenuCount(), 0u);
    EXPECT_TRUE(::IsMenu(menu));
}

TEST_F(MenuTest, LoadsAResourceMenu)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MFC_TEST_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    EXPECT_STREQ(MenuText(menu, 0, MF_BYPOSITION).GetString(), "游戏(&G)");
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 3);
    EXPECT_EQ(popup->GetMenuItemID(0), static_cast<UINT>(ID_MFC_TEST_OPEN));
    EXPECT_EQ(popup->GetMenuItemID(2), static_cast<UINT>(ID_MFC_TEST_EXIT));
    EXPECT_STREQ(MenuText(*popup, ID_MFC_TEST_EXIT, MF_BYCOMMAND).GetString(), "退出(&X)");

    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4321));
    EXPECT_EQ(missing.GetSafeHmenu(), nullptr);
}

TEST_F(MenuTest, OwnsWhatItAttaches)
{
    HMENU handle = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        handle = menu;
        CMenu other;
        EXPECT_FALSE(other.Attach(handle));  // one owner per handle
        EXPECT_EQ(other.GetSafeHmenu(), nullptr);
        EXPECT_EQ(AfxPermanentMenuCount(), 1u);
        // A second Create replaces the first menu, which is destroyed.
        ASSERT_TRUE(menu.CreateMenu());
        EXPECT_FALSE(::IsMenu(handle));
        handle = menu;
    }
    EXPECT_FALSE(::IsMenu(handle));
    EXPECT_EQ(AfxPermanentMenuCount(), 0u);

    CMenu keeper;
    ASSERT_TRUE(keeper.CreatePopupMenu());
    HMENU kept = keeper.Detach();
    EXPECT_EQ(CMenu::FromHandlePermanent(kept), nullptr);
    EXPECT_FALSE(keeper.DestroyMenu());
    EXPECT_TRUE(::IsMenu(kept));
    CMenu adopter;
    ASSERT_TRUE(adopter.Attach(kept));
    EXPECT_EQ(CMenu::FromHandle(kept), &adopter);
    EXPECT_TRUE(adopter.DestroyMenu());
    EXPECT_FALSE(::IsMenu(kept));
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
}

// A pop-up with three owner-draw items (the item data are their colours) and
// one string item, tracked on our window: each owner-draw item is measured
// and drawn by the menu object, and its pixels are ours.
TEST_F(MenuTest, TrackedOwnerDrawItemsReachTheirMenu)
{
    MakeOwner();
    CRecordingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const ULONG_PTR colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(menu.RegisterItemData(colours[i]));
        ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 300 + i, reinterpret_cast<const char*>(colours[i])));
    }
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 310, "文字"));

    // Another program's window taking the shared display's focus ends a menu
    // early: such a tracking (no picture taken) is tried again.
    for (int attempt = 0; attempt < 3 && owner.shot.IsEmpty(); ++attempt) {
        calls.clear();
        owner.ticks = 0;
        owner.SetForegroundWindow();
        owner.SetTimer(1, 150);
        UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 40, 40, &owner);
        owner.KillTimer(1);
        EXPECT_EQ(chosen, 0u);
    }

    for (int i = 0; i < 3; ++i) {
        bool measured = false;
        bool drawn = false;
        for (const Call& c : calls) {
            if (c.id != static_cast<UINT>(300 + i)) {
                continue;
            }
            EXPECT_EQ(c.menu, &menu);
            EXPECT_EQ(c.data, colours[i]);
            measured |= c.kind == 'm';
            if (c.kind == 'd') {
                drawn = true;
                EXPECT_EQ(c.drawnMenu, menu.GetSafeHmenu());
            }
        }
        EXPECT_TRUE(measured) << i;
        EXPECT_TRUE(drawn) << i;
    }
    for (const Call& c : calls) {
        EXPECT_NE(c.id, 310u);  // the string item is the system's
    }

    // The captured menu window shows the three colour bands, 22 rows each.
    ASSERT_FALSE(owner.shot.IsEmpty());
    int found = 0;
    for (ULONG_PTR colour : colours) {
        for (int y = 0; y < owner.shot.Height(); ++y) {
            if (owner.shot.GetPixel(owner.shot.Width() / 2, y) == colour) {
                ++found;
                break;
            }
        }
    }
    EXPECT_EQ(found, 3);
    owner.DestroyWindow();
}

// Requests sent by hand: a measure goes to the menu that registered the data,
// a draw to the permanent object of the item's menu; anything else gets the
// default handling, and no menu object sees it.
TEST_F(MenuTest, MeasureAndDrawRequestsFindTheRightMenu)
{
    MakeOwner();
    CRecordingMenu first;
    CRecordingMenu second;
    ASSERT_TRUE(first.CreatePopupMenu());
    ASSERT_TRUE(second.CreatePopupMenu());
    int records[2] = {1, 2};
    ULONG_PTR firstData = reinterpret_cast<ULONG_PTR>(&records[0]);
    ULONG_PTR secondData = reinterpret_cast<ULONG_PTR>(&records[1]);
    ASSERT_TRUE(first.RegisterItemData(firstData));
    ASSERT_TRUE(second.RegisterItemData(secondData));
    EXPECT_FALSE(first.RegisterItemData(secondData));  // second holds it
    EXPECT_FALSE(first.RegisterItemData(0));
    EXPECT_EQ(CMenu::FromItemData(secondData), &second);

    auto measure = [&](ULONG_PTR data) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemID = 7;
        mis.itemData = data;
        mis.itemWidth = 5;
        mis.itemHeight = 6;
        owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        return mis.itemWidth == 120 && mis.itemHeight == 22;
    };
    EXPECT_TRUE(measure(secondData));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].menu, &second);
    EXPECT_TRUE(measure(firstData));
    EXPECT_EQ(calls.back().menu, &first);

    // Foreign, unregistered and dead data: the default, which measures nothing.
    calls.clear();
    int foreign = 3;
    EXPECT_FALSE(measure(reinterpret_cast<ULONG_PTR>(&foreign)));
    EXPECT_FALSE(measure(0xDEADBEE0));
    second.UnregisterItemData(secondData);
    EXPECT_FALSE(measure(secondData));
    first.UnregisterItemData(secondData);  // not first's: no effect
    EXPECT_TRUE(measure(firstData));
    calls.clear();
    {
        CRecordingMenu shortLived;
        ASSERT_TRUE(shortLived.RegisterItemData(secondData));
        EXPECT_TRUE(measure(secondData));
    }
    EXPECT_FALSE(measure(secondData));
    ASSERT_EQ(calls.size(), 1u);

    // Draw requests are routed by the menu handle.
    calls.clear();
    auto draw = [&](HMENU menuHandle, ULONG_PTR data) {
        CClientDC dc(&owner);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = 9;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = reinterpret_cast<HWND>(menuHandle);
        dis.hDC = dc;
        dis.rcItem = {0, 0, 20, 10};
        dis.itemData = data;
        owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    };
    draw(second, 0x0000FF);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].menu, &second);
    EXPECT_EQ(calls[0].kind, 'd');
    CMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    HMENU foreignMenu = plain.Detach();  // a menu without an object of ours
    draw(foreignMenu, 0x0000FF);
    draw(nullptr, 0x0000FF);
    EXPECT_EQ(calls.size(), 1u);
    ::DestroyMenu(foreignMenu);
    owner.DestroyWindow();
}

}  // namespace
