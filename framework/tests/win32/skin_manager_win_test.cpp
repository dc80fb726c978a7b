// The skin manager under Wine with the real engine DLL: each test lays out a
// program folder of its own in a scratch folder (the engine copied in or
// left out, the shipped skin, a second skin written here), loads, switches
// and unloads, and reads back the program's INI and the engine's bitmaps;
// the skin menu read back from the system and tracked on screen, also as
// the engine's skin menu button asks for it.
#include "owner_draw_menu.h"
#include "skin_manager.h"
#include "skin_test_support.h"

#include "yat_messages.h"
#include "mfc/msgmap.h"
#include "mfc/wnd.h"
#include "mfc/winsys.h"
#include "test_scratch.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fills the whole table cloth of the second skin, so one pixel is enough to tell which skin's
// bitmap the engine holds.
constexpr COLORREF kRedCloth = RGB(200, 30, 40);
// The skin menu's button of the second skin, a test's own id.
constexpr int kMenuButtonId = 1090;

// Binary mode keeps "\r\n" as it is, so an INI can be compared byte for byte. A file that cannot
// be opened reads as an empty string.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The top-left pixel of a bitmap the engine owns.
COLORREF FirstPixel(HBITMAP bitmap)
{
    // A bitmap's pixels are read here by selecting it into a memory DC. The old bitmap goes back
    // before the DC is deleted, so the engine's bitmap is not left selected. Callers check the
    // handle for null first.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF pixel = GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixel;
}

class SkinManagerWin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the running test's name, so tests do not see each other's skins or
        // INI.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = ScratchFolder(info->name());
        ASSERT_FALSE(dir.empty());
        ini = dir + "kobu.ini";
        skin1 = dir + "skins\\skin1\\skin.ini";
        red = dir + "skins\\red\\skin.ini";
        // This only tells the manager where to look. The engine and the skins must be in place
        // before LoadSkin, which is when they are searched for.
        manager.SetProgramPaths(dir.c_str(), ini.c_str());
    }
    void InstallEngine()
    {
        // FALSE lets the copy replace a DLL that an earlier run may have left in the folder.
        ASSERT_TRUE(CopyFileA((ProgramFolder() + kSkinEngineDll).c_str(), (dir + kSkinEngineDll).c_str(), FALSE));
    }
    void InstallShippedSkin()
    {
        std::error_code ec;
        // The error is not checked here: without this folder the copy below fails as well and
        // reports it through the same variable.
        fs::create_directories(dir + "skins", ec);
        fs::copy(ProgramFolder() + "skins\\skin1", dir + "skins\\skin1", fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        ASSERT_TRUE(fs::exists(skin1));
    }
    // A second skin: its name, a table colour with blanks around it, a
    // table cloth of one colour, a button strip and the skin menu's button.
    void MakeRedSkin()
    {
        // The skin has no [DLGBAR] section and no skin.ico on purpose. Other tests expect a button
        // width of 0 and a null icon from it, so adding either one would break them.
        std::error_code ec;
        fs::create_directories(dir + "skins\\red", ec);
        ASSERT_TRUE(WriteText(red, "[SKIN]\r\nName=红色\r\n[CommColors]\r\nTableColor=  10 20 30  \r\n"
                                   "[BitmapResource]\r\nTableCloth=cloth.bmp\r\nButton=button.bmp\r\n"
                                   "[SkinMenu]\r\nButton=" +
                                       std::to_string(kMenuButtonId) + "\r\n"));
        // One colour for each of the strip's four frames, every frame 24 by 20 pixels, the size of
        // the button in the menu button test.
        const COLORREF frames[4] = {RGB(200, 30, 40), RGB(220, 60, 60), RGB(150, 20, 30), RGB(128, 128, 128)};
        ASSERT_TRUE(WriteButtonStrip(dir + "skins\\red\\button.bmp", 24, 20, frames));
        ASSERT_TRUE(WriteBmp(dir + "skins\\red\\cloth.bmp", 8, 8, [](int, int) { return kRedCloth; }));
    }
    std::string Stored()
    {
        // Read back through the system's INI functions and not from the manager, so it shows what
        // is really on disk. A missing file or key gives an empty string.
        char buffer[MAX_PATH] = {};
        GetPrivateProfileStringA("SKIN", "Path", "", buffer, sizeof buffer, ini.c_str());
        return buffer;
    }

    // dir ends in a separator, so names are appended to it directly. A skin is known everywhere by
    // the full path of its skin.ini, which is what skin1 and red hold.
    std::string dir, ini, skin1, red;
    CGameSkinManager manager;
};

TEST_F(SkinManagerWin, LoadsTheShippedSkinStoresItAndListsTheSkins)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    fs::create_directories(dir + "skins\\blue");  // no skin.ini: not a skin

    // No INI exists yet, so the manager falls back to skin1 and writes its path; the checks below
    // compare the manager's path and the stored one with the same value.
    EXPECT_EQ(kSkinLoaded, manager.LoadSkin());
    EXPECT_TRUE(manager.GetEngine().IsBound());
    EXPECT_EQ(skin1, manager.GetSkinPath().str());
    EXPECT_EQ(skin1, Stored());
    EXPECT_EQ(dir + "skins\\skin1\\", manager.GetSkinFolder().str());

    ASSERT_EQ(2u, manager.GetSkinIndex().size());
    // A set, because the order in which the skins are found is not relied on; tests that need a
    // position look it up by path.
    std::set<std::string> listed;
    for (const auto& entry : manager.GetSkinIndex()) {
        listed.insert(entry.second.str());
    }
    EXPECT_EQ((std::set<std::string>{skin1, red}), listed);
    EXPECT_EQ(std::string("翠绿牌桌"), manager.GetSkinName(skin1.c_str()).str());
    EXPECT_EQ(std::string("红色"), manager.GetSkinName(red.c_str()).str());

    EXPECT_EQ(48, manager.GetButtonWidth());
    EXPECT_EQ(40, manager.GetButtonHeight());
    // The default passed in is 0, black, so this colour can only have come from the skin's INI.
    EXPECT_EQ(RGB(30, 96, 40), manager.GetSkinColor("CommColors", "TableColor", 0));
    EXPECT_EQ(dir + "skins\\skin1\\tablecloth.bmp", manager.GetBitmapResource("TableCloth").str());
    EXPECT_NE(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));

    // The icon belongs to the caller, which has to destroy it.
    HICON icon = manager.LoadSkinIcon(skin1.c_str());
    EXPECT_NE(nullptr, icon);
    if (icon) {
        DestroyIcon(icon);
    }
    EXPECT_EQ(nullptr, manager.LoadSkinIcon(red.c_str())) << "the second skin has no skin.ico";
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, SwitchesToASecondSkinAndUnloads)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    ASSERT_EQ(kSkinLoaded, manager.LoadSkin());
    // Kept across the switch to show below how long the first skin's bitmap lives.
    HBITMAP green = manager.GetEngine().GetBitmapRes("TableCloth");
    ASSERT_NE(nullptr, green);
    // Makes the later comparison meaningful: the first skin's cloth must not already have the
    // second one's colour.
    EXPECT_NE(kRedCloth, FirstPixel(green));

    manager.SetPendingPath(red.c_str());
    manager.SetSkinPath(manager.GetPendingPath());
    EXPECT_EQ(kSkinLoaded, manager.SwitchSkin(red.c_str()));
    EXPECT_EQ(red, Stored());
    EXPECT_TRUE(manager.IsCurrentSkin(red.c_str()));
    // The handle has to be asked for again after a switch; the same resource name now stands for
    // the second skin's bitmap.
    HBITMAP cloth = manager.GetEngine().GetBitmapRes("TableCloth");
    ASSERT_NE(nullptr, cloth);
    EXPECT_EQ(kRedCloth, FirstPixel(cloth));
    EXPECT_EQ(RGB(10, 20, 30), manager.GetSkinColor("CommColors", "TableColor", 0)) << "blanks trimmed";
    EXPECT_EQ(0, manager.GetButtonWidth()) << "no [DLGBAR] in the second skin";
    // GetObjectA returns 0 for a deleted handle, so a result other than 0 shows that the old
    // bitmap still exists.
    BITMAP info = {};
    EXPECT_NE(0, GetObjectA(green, sizeof info, &info)) << "the first skin's bitmap lives until the unload";

    // Unloading forgets the skin and its bitmaps but leaves the INI alone, so the choice outlasts
    // the run.
    manager.UnloadSkin();
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
    EXPECT_EQ(red, Stored()) << "the next start takes the second skin";
}

TEST_F(SkinManagerWin, StoredSkinIsLoadedAndTheIniKept)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    // The upper-case path does two jobs: it must match the skin without regard to case, and it
    // would show any rewriting, since the path found on disk is spelled differently.
    std::string upper = red;
    for (char& c : upper) {
        // The cast comes first because toupper is undefined for the negative char values that
        // bytes of a non-ASCII path can have.
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    const std::string text = "[SKIN]\r\nPath=" + upper + "\r\n";
    ASSERT_TRUE(WriteText(ini, text));
    EXPECT_EQ(kSkinLoaded, manager.LoadSkin());
    EXPECT_TRUE(manager.IsCurrentSkin(red.c_str()));
    EXPECT_EQ(text, ReadWhole(ini)) << "not rewritten";
    HBITMAP cloth = manager.GetEngine().GetBitmapRes("TableCloth");
    ASSERT_NE(nullptr, cloth);
    EXPECT_EQ(kRedCloth, FirstPixel(cloth));
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, WithoutTheEngineDllTheProgramRunsUnskinned)
{
    InstallShippedSkin();
    MakeRedSkin();
    EXPECT_EQ(kSkinNotLoaded, manager.LoadSkin());
    EXPECT_FALSE(manager.GetEngine().IsBound());
    EXPECT_EQ(skin1, manager.GetSkinPath().str()) << "the skin is still chosen and stored";
    EXPECT_EQ(skin1, Stored());
    // Calls to the engine must be harmless without its DLL: the answer is null, and callers can go
    // on without a bitmap.
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
    manager.SetSkinPath(red.c_str());
    // A switch goes the same way as the first load: without the engine the skin is chosen but not
    // loaded.
    EXPECT_EQ(kSkinNotLoaded, manager.SwitchSkin(red.c_str()));
    manager.UnloadSkin();
    EXPECT_FALSE(manager.HasSkin());
}

TEST_F(SkinManagerWin, WithoutSkinsFolderNothingIsLoadedOrWritten)
{
    InstallEngine();
    // With no skin to choose, the result is 0 and the engine gets nothing to load.
    EXPECT_EQ(0, manager.LoadSkin());
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_TRUE(manager.GetSkinIndex().empty());
    EXPECT_FALSE(fs::exists(ini)) << "no INI written";
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
    EXPECT_EQ(8, manager.GetSplitterWidth());
    // Without a skin the caller's own default comes back unchanged, here a dark green.
    EXPECT_EQ(RGB(0, 64, 0), manager.GetSkinColor("CommColors", "TableColor", RGB(0, 64, 0)));
    ASSERT_EQ(1u, manager.GetSkinMenuEntries().size());
    // The entry for more skins does not depend on any skin being found, and it stands alone
    // without a separator.
    EXPECT_EQ(kSkinCommandMore, manager.GetSkinMenuEntries()[0].id);
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, StoredSkinAndSkin1GoneKeepTheIni)
{
    InstallEngine();
    MakeRedSkin();
    // The path names a folder that is never made, and skin1 is not installed either, so both the
    // stored choice and the fall-back fail.
    const std::string text = "[SKIN]\r\nPath=" + dir + "skins\\gone\\skin.ini\r\n";
    ASSERT_TRUE(WriteText(ini, text));
    EXPECT_EQ(0, manager.LoadSkin());
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_EQ(text, ReadWhole(ini));
    // The red skin is found and listed, yet it is not taken in place of the missing one. The INI
    // keeps the old choice, which can work again once that skin is back.
    ASSERT_EQ(1u, manager.GetSkinIndex().size());
    EXPECT_EQ(red, manager.GetSkinIndex().at(0).str());
}

TEST_F(SkinManagerWin, EngineRefusalIsReturned)
{
    InstallEngine();
    std::error_code ec;
    fs::create_directories(dir + "skins\\skin1", ec);
    // The length is given by hand: two control bytes and the 11 characters after them make 13. The
    // file exists, so the manager chooses the skin and the refusal comes from the engine.
    ASSERT_TRUE(WriteText(skin1, std::string("\x01\x02 not an ini", 13)));
    EXPECT_EQ(kSkinBadIni, manager.LoadSkin());
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
}

// ---- the skin menu

// The menu's items as the system and the records hold them.
struct MenuItem {
    // Id and state come from the system's menu. The text comes from the item's record, because an
    // owner-drawn item is painted from the program's own data.
    UINT id;
    UINT state;
    std::wstring text;
};
// Menu 131 built by the manager, read back item by item.
std::vector<MenuItem> BuiltSkinMenu(CGameSkinManager& manager)
{
    // A function that returns a value cannot use ASSERT, so a missing popup is reported by EXPECT
    // and ends in an empty list, which the callers' size checks then catch.
    std::vector<MenuItem> items;
    COwnerDrawMenu menu;
    EXPECT_TRUE(menu.LoadMenu(kSkinMenuResource));
    COwnerDrawMenu* popup = menu.GetSubMenu(0);
    EXPECT_NE(nullptr, popup);
    if (popup == nullptr) {
        return items;
    }
    EXPECT_TRUE(manager.BuildSkinMenu(*popup));
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const CMenuItemData* record = popup->GetRecord(i);
        // The text is copied before DestroyMenu below. An item without a record gets a marker
        // text, so a comparison fails readably and no null pointer is followed.
        items.push_back(
            {popup->GetMenuItemID(i), popup->GetMenuState(i, MF_BYPOSITION), record ? record->m_text : L"<no record>"});
    }
    menu.DestroyMenu();
    return items;
}

TEST_F(SkinManagerWin, SkinMenuListsTheSkinsFromTheTop)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    fs::create_directories(dir + "skins\\blue");
    // The red skin is stored so that the check mark has to follow the current skin and cannot just
    // sit on the fall-back.
    ASSERT_TRUE(WriteText(ini, "[SKIN]\r\nPath=" + red + "\r\n"));
    ASSERT_EQ(kSkinLoaded, manager.LoadSkin());
    ASSERT_EQ(2u, manager.GetSkinIndex().size());

    std::vector<MenuItem> items = BuiltSkinMenu(manager);
    // Two skins, the separator and the entry for more skins make four.
    ASSERT_EQ(4u, items.size()) << "the resource's own item replaced";
    for (int i = 0; i < 2; ++i) {
        // Either skin may come first in the index, so each expected name and check mark is worked
        // out from the path at that position.
        const std::string& path = manager.GetSkinIndex().at(i).str();
        bool isRed = path == red;
        // The command id carries the index: the item at position 1 has kSkinCommandFirst + 1, and
        // this is how a chosen command leads back to its skin.
        EXPECT_EQ(kSkinCommandFirst + i, items[i].id);
        EXPECT_EQ(isRed ? L"红色" : L"翠绿牌桌", items[i].text);
        EXPECT_EQ(isRed ? static_cast<UINT>(MF_CHECKED) : 0u, items[i].state & MF_CHECKED) << path;
        EXPECT_NE(0u, items[i].state & MF_OWNERDRAW);
    }
    EXPECT_NE(0u, items[2].state & MF_SEPARATOR);
    EXPECT_EQ(kSkinCommandMore, items[3].id);
    EXPECT_EQ(L"更多皮肤...", items[3].text);
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, SkinMenuWithoutSkinsHoldsOnlyMore)
{
    InstallEngine();
    manager.LoadSkin();
    std::vector<MenuItem> items = BuiltSkinMenu(manager);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(kSkinCommandMore, items[0].id);
    EXPECT_EQ(0u, items[0].state & MF_SEPARATOR);
}

// The owner of the tracked skin menu, and the frame the engine asks for it:
// a WM_SKIN_MENU opens the menu below the button as the frame does. Its
// timer takes the menu window's place and picture, then presses the keys.
class CSkinMenuOwner : public CWnd {
public:
    // Not owned; it must be set before Track and outlive the tracking.
    CGameSkinManager* manager = nullptr;
    std::vector<UINT> keys;  // after the picture; none: the menu is ended
    std::string shotName;
    // Stays empty until the timer has seen the menu long enough to photograph it, so Track reads
    // it as the sign of a complete attempt.
    RECT menuRect = {};
    UINT chosen = 0;
    int requests = 0;
    // Counts only timer calls that found a menu open, not all of them.
    int ticks = 0;

    // Another program's window taking the shared display's focus ends a
    // menu early: such a tracking (no picture taken) is tried again.
    UINT Track(int x, int y)
    {
        UINT result = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            ticks = 0;
            menuRect = {};
            // A popup menu needs its owner in the foreground; otherwise it may not close or take
            // keys as expected.
            SetForegroundWindow();
            SetTimer(1, 150);
            // Blocks until the menu closes. The menu's own message loop still delivers WM_TIMER to
            // this window, which is how OnTimer can act meanwhile.
            result = manager->TrackSkinMenu(x, y, this);
            KillTimer(1);
            if (!::IsRectEmpty(&menuRect)) {
                break;
            }
        }
        return result;
    }
    void OnTimer(UINT_PTR)
    {
        // "#32768" is the system's window class for menus. Until such a window exists the call
        // does not count, so a slow start cannot use up the steps below.
        HWND menuWindow = YatFindThreadWindow("#32768");
        if (menuWindow == nullptr) {
            return;
        }
        // The first tick only gives the menu time to paint. The picture comes at the second and
        // the keys at the third, so the menu is never closed before its picture is taken.
        if (++ticks == 2) {
            ::GetWindowRect(menuWindow, &menuRect);
            YatSaveWindowShot(menuWindow, shotName);
        } else if (ticks == 3) {
            if (keys.empty()) {
                ::EndMenu();
            }
            // Posted and not sent: the menu's loop takes the keys in order after this handler has
            // returned.
            for (UINT key : keys) {
                ::PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
            }
        }
    }
    // As the frame: x the frame's right edge (at most the screen's width),
    // y the frame's top plus the button's bottom.
    LRESULT OnSkinMenu(WPARAM wParam, LPARAM)
    {
        // The button's rectangle is relative to the frame, so the frame's top is added below. With
        // a frame at top 80 and a button whose bottom is at 30, the menu opens at 110.
        const RECT* button = reinterpret_cast<const RECT*>(wParam);
        RECT frame;
        GetWindowRect(&frame);
        ++requests;
        chosen =
            Track(std::min(static_cast<int>(frame.right), ::GetSystemMetrics(SM_CXSCREEN)), frame.top + button->bottom);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSkinMenuOwner, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_SKIN_MENU, OnSkinMenu)
END_MESSAGE_MAP()

TEST_F(SkinManagerWin, TrackedSkinMenuReturnsTheChosenSkin)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    ASSERT_EQ(kSkinLoaded, manager.LoadSkin());
    // The index holds exactly two skins here, so if the first is not the red one the second is.
    int redIndex = manager.GetSkinIndex().at(0).str() == red ? 0 : 1;

    CSkinMenuOwner owner;
    owner.manager = &manager;
    ASSERT_TRUE(
        owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr));
    YatPumpMessages(200);
    // Down once per item to the second skin, then Return.
    owner.shotName = "framework_skin_menu.png";
    // Nothing is selected when the menu opens, so the first Down goes to item 0: index 0 takes one
    // press, index 1 takes two.
    owner.keys.assign(static_cast<size_t>(redIndex) + 1, VK_DOWN);
    owner.keys.push_back(VK_RETURN);
    UINT chosen = owner.Track(600, 300);
    EXPECT_EQ(kSkinCommandFirst + redIndex, chosen);
    EXPECT_EQ(600, owner.menuRect.right) << "the right edge at x";
    EXPECT_EQ(300, owner.menuRect.top);
    // Three items and a half-height separator, within the menu's border.
    int items = 3 * std::max(::GetSystemMetrics(SM_CYMENU), 19) + ::GetSystemMetrics(SM_CYMENU) / 2;
    // With a system menu height of 19 the items need 3 * 19 + 9 = 66 pixels, so heights from 66 to
    // 74 pass; the 8 extra leave room for the border.
    EXPECT_GE(owner.menuRect.bottom - owner.menuRect.top, items);
    EXPECT_LE(owner.menuRect.bottom - owner.menuRect.top, items + 8);
    EXPECT_EQ(red, manager.GetSkinPathForCommand(chosen).str());

    owner.shotName = "framework_skin_menu_dismissed.png";
    // Without keys the owner ends the menu itself, and a menu closed without a choice must give 0.
    owner.keys.clear();
    EXPECT_EQ(0u, owner.Track(600, 300));
    owner.DestroyWindow();
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, EngineSkinMenuButtonOpensTheMenuBelowIt)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    // The red skin has to be the current one, because its INI names kMenuButtonId as the skin
    // menu's button.
    ASSERT_TRUE(WriteText(ini, "[SKIN]\r\nPath=" + red + "\r\n"));
    ASSERT_EQ(kSkinLoaded, manager.LoadSkin());

    CSkinMenuOwner frame;
    frame.manager = &manager;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "frame",
                               WS_POPUP | WS_VISIBLE, 100, 80, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(manager.GetEngine().AttachWindow(frame.GetSafeHwnd(), 128));
    // The id ties this plain button to the skin's [SkinMenu] entry; with another id a click would
    // not ask for the menu.
    HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 360, 10, 24, 20,
                                  frame.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMenuButtonId)),
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, button);
    YatPumpMessages(200);
    YatSaveWindowShot(frame.GetSafeHwnd(), "framework_skin_menu_frame.png");

    frame.shotName = "framework_skin_menu_from_button.png";
    frame.keys = {VK_ESCAPE};
    // A click is a press and a release inside the button. Both are sent, so the calls return only
    // after the menu has closed, and requests and chosen can be checked right away.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(1, frame.requests);
    EXPECT_EQ(0u, frame.chosen) << "dismissed";
    // The frame is a popup without a border, so its right edge is its left plus its width, 500,
    // provided the screen is at least that wide.
    EXPECT_EQ(100 + 400, frame.menuRect.right);
    EXPECT_EQ(80 + 10 + 20, frame.menuRect.top) << "below the button";
    DestroyWindow(button);
    frame.DestroyWindow();
    manager.UnloadSkin();
}

}  // namespace
