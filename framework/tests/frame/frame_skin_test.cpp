// The frame's skin menu as the skin engine asks for it: a program folder of
// the test's own with the engine DLL and two skins, the frame attached to
// the engine at its creation, the skin's menu button clicked; the engine
// sends WM_SKIN_MENU on this thread with the button's rectangle, the frame
// tracks the skin menu below it, a key chooses the other skin and the frame
// switches to it. Needs the display's foreground (a tracked menu).
#include "app_test_support.h"
#include "game_frame_wnd.h"
#include "skin_manager.h"
#include "skin_test_support.h"
#include "test_scratch.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr int kMenuButtonId = 1090;

class CSkinTestApp : public CGameApp {
public:
    CSkinTestApp() : CGameApp("kobu", 31118, 12, 0) {}
    CGameSkinManager* skins = nullptr;
    CGameSkinManager* GetSkinManager() override { return skins; }
};

class CSkinFrame : public CGameFrameWnd {
public:
    int skinChanges = 0;
    int menus = 0;
    RECT menuRect = {};
    void OnSkinChanged() override { ++skinChanges; }
};

// Inside the menu loop: the menu's picture, then Down as often as g_downs
// and Return (the skins stand from the top in index order).
int g_ticks = 0;
int g_downs = 1;
RECT* g_menuRect = nullptr;
void CALLBACK MenuTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menu = YatFindThreadWindow("#32768");
    if (!menu) {
        return;
    }
    if (++g_ticks == 2) {
        ::GetWindowRect(menu, g_menuRect);
        YatSaveWindowShot(menu, "frame_skin_menu.png");
    } else if (g_ticks == 3) {
        INPUT keys[2 * 9] = {};
        int count = 0;
        for (int i = 0; i <= g_downs && i < 9; ++i) {
            WORD code = i < g_downs ? VK_DOWN : VK_RETURN;
            for (DWORD flags : {0ul, static_cast<unsigned long>(KEYEVENTF_KEYUP)}) {
                keys[count].type = INPUT_KEYBOARD;
                keys[count].ki.wVk = code;
                keys[count].ki.dwFlags = flags;
                ++count;
            }
        }
        ::SendInput(count, keys, sizeof(INPUT));
    }
}

TEST(FrameSkinMenu, EngineButtonOpensTheMenuAndTheChoiceSwitches)
{
    std::string dir = ScratchFolder("frame_skin_menu");
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + kSkinEngineDll).c_str(), (dir + kSkinEngineDll).c_str(), FALSE));
    std::error_code ec;
    fs::create_directories(dir + "skins", ec);
    fs::copy(ProgramFolder() + "skins\\skin1", dir + "skins\\skin1", fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    // The current skin: the menu button and a button strip.
    std::string red = dir + "skins\\red\\skin.ini";
    fs::create_directories(dir + "skins\\red", ec);
    ASSERT_TRUE(WriteText(red, "[SKIN]\r\nName=red\r\n[BitmapResource]\r\nButton=button.bmp\r\n[SkinMenu]\r\nButton=" +
                                   std::to_string(kMenuButtonId) + "\r\n"));
    const COLORREF frames[4] = {RGB(200, 30, 40), RGB(220, 60, 60), RGB(150, 20, 30), RGB(128, 128, 128)};
    ASSERT_TRUE(WriteButtonStrip(dir + "skins\\red\\button.bmp", 24, 20, frames));
    std::string ini = dir + "kobu.ini";
    ASSERT_TRUE(WriteText(ini, "[SKIN]\r\nPath=" + red + "\r\n"));

    CSkinTestApp app;
    CGameSkinManager skins;
    skins.SetProgramPaths(dir.c_str(), ini.c_str());
    ASSERT_EQ(kSkinLoaded, skins.LoadSkin());
    app.skins = &skins;
    int redIndex = skins.GetCurrentSkinIndex();
    ASSERT_GE(redIndex, 0);
    int otherIndex = redIndex == 0 ? 1 : 0;
    CString skin1 = skins.GetSkinIndex().at(otherIndex);
    g_downs = otherIndex + 1;

    auto* frame = new CSkinFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, nullptr));
    frame->SetWindowPos(nullptr, 100, 80, 400, 300, SWP_NOZORDER);
    app.m_pMainWnd = frame;
    HWND button = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 360, 10, 24, 20,
                                    frame->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMenuButtonId)),
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, button);
    YatPumpMessages(200);

    RECT menuRect = {};
    g_menuRect = &menuRect;
    g_ticks = 0;
    frame->SetForegroundWindow();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 150, MenuTick);
    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ::KillTimer(nullptr, timer);
    // The menu opened right-aligned at the frame's right edge, below the
    // button.
    EXPECT_EQ(100 + 400, menuRect.right);
    EXPECT_EQ(80 + 10 + 20, menuRect.top);

    // The chosen skin is posted, then applied from the timer.
    for (int i = 0; i < 50 && frame->skinChanges == 0; ++i) {
        PumpThroughPreTranslate(50);
        ::Sleep(10);
    }
    EXPECT_EQ(1, frame->skinChanges);
    EXPECT_TRUE(SkinPathsEqual(skin1, skins.GetSkinPath()));
    EXPECT_FALSE(frame->IsIconic());
    YatPumpMessages(100);
    YatSaveWindowShot(frame->GetSafeHwnd(), "frame_after_skin_switch.png");

    app.m_pMainWnd = nullptr;
    ::DestroyWindow(button);
    frame->DestroyWindow();
    delete frame;
    app.skins = nullptr;
    skins.UnloadSkin();
}

}  // namespace
