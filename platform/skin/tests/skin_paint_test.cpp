// The engine's painting: captionless push buttons in the skin's four
// frames (painted into DIBs and read back by pixel), what it leaves to the
// stock button, the parent's background behind key-coloured pixels, the
// dialog background, and a screenshot of the shipped skin's buttons.
#include "skin_test_support.h"
#include "test_scratch.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kNormal = RGB(200, 30, 60);
const COLORREF kHot = RGB(20, 180, 90);
const COLORREF kPressed = RGB(40, 70, 230);
const COLORREF kDisabled = RGB(250, 250, 120);
const COLORREF kMapped[4] = {RGB(10, 10, 140), RGB(10, 140, 10), RGB(140, 10, 10), RGB(90, 90, 90)};
const COLORREF kSecond[4] = {RGB(0, 200, 200), RGB(0, 150, 150), RGB(0, 100, 100), RGB(0, 50, 50)};
const COLORREF kParentBrush = RGB(77, 66, 55);
const COLORREF kTile[4] = {RGB(1, 100, 200), RGB(3, 110, 210), RGB(5, 120, 220), RGB(7, 130, 230)};
const int kFrameW = 40;
const int kFrameH = 24;

HBRUSH ParentBrush()
{
    static HBRUSH brush = CreateSolidBrush(kParentBrush);
    return brush;
}

// The skin menu requests the parent received, with their rectangles.
std::vector<RECT> g_skinMenuRequests;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLORBTN) {
        return reinterpret_cast<LRESULT>(ParentBrush());
    }
    if (message == WM_SKIN_MENU) {
        g_skinMenuRequests.push_back(*reinterpret_cast<const RECT*>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class SkinPaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.Bind((ProgramFolder() + kSkinEngineDll).c_str()));
        WNDCLASSA cls = {};
        cls.lpfnWndProc = ParentProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        cls.lpszClassName = "SkinPaintParent";
        RegisterClassA(&cls);
    }
    void TearDown() override
    {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
            DestroyWindow(*it);
        }
        m_engine.UnloadSkin();
        m_engine.Release();
    }

    // A skin whose "Button" strip has the four colours above and whose
    // control 1051 has its own strip; "DialogBK" is a 2 x 2 tile.
    std::string FixtureSkin(const char* name, const COLORREF (&button)[4])
    {
        std::string folder = ScratchFolder(name);
        EXPECT_TRUE(WriteButtonStrip(folder + "button.bmp", kFrameW, kFrameH, button));
        EXPECT_TRUE(WriteButtonStrip(folder + "mapped.bmp", kFrameW, kFrameH, kMapped));
        EXPECT_TRUE(WriteBmp(folder + "dialog.bmp", 2, 2, [](int x, int y) { return kTile[y * 2 + x]; }));
        EXPECT_TRUE(WriteText(folder + "skin.ini",
                              "[BitmapResource]\nButton=button.bmp\nMapped=mapped.bmp\nDialogBK=dialog.bmp\n"
                              "[PushButtons]\n1051=Mapped\n[SkinMenu]\nButton=1090\n"));
        return folder + "skin.ini";
    }
    std::string FixtureSkin(const char* name)
    {
        const COLORREF frames[4] = {kNormal, kHot, kPressed, kDisabled};
        return FixtureSkin(name, frames);
    }

    HWND Parent(int width = 240, int height = 120)
    {
        HWND window = CreateWindowExA(0, "SkinPaintParent", "", WS_POPUP | WS_VISIBLE, 30, 30, width, height, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
        m_windows.push_back(window);
        return window;
    }
    HWND Button(HWND parent, int id, const char* text, int x, int y, DWORD style = BS_PUSHBUTTON)
    {
        HWND button =
            CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, kFrameW, kFrameH, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        m_windows.push_back(button);
        return button;
    }

    // The button as WM_PRINTCLIENT paints it, on a canvas of kFill.
    static constexpr COLORREF kFill = RGB(1, 2, 3);
    struct Printed {
        COLORREF centre;
        COLORREF key;  // pixel (0, 0), the key colour in the picture
    };
    static Printed Print(HWND button)
    {
        CDibCanvas canvas(kFrameW, kFrameH, kFill);
        SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        return {canvas.Pixel(kFrameW / 2, kFrameH / 2), canvas.Pixel(0, 0)};
    }

    // The fixture skin loaded and one captionless button 1046 at (10, 10)
    // on an attached parent.
    HWND SkinnedButton(const char* skin)
    {
        EXPECT_EQ(m_engine.LoadSkin(FixtureSkin(skin).c_str(), 1), kSkinLoaded);
        HWND parent = Parent();
        HWND button = Button(parent, 1046, "", 10, 10);
        EXPECT_TRUE(m_engine.AttachWindow(parent, 128));
        return button;
    }

    CSkinEngineBinding m_engine;
    std::vector<HWND> m_windows;
};

TEST_F(SkinPaintTest, CaptionlessPushButtonShowsTheFrameOfItsState)
{
    HWND button = SkinnedButton("states");

    EXPECT_EQ(Print(button).centre, kNormal);
    EXPECT_EQ(Print(button).key, kParentBrush) << "the key colour shows the parent's button brush";

    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Print(button).centre, kHot);
    m_engine.BeforeHide(button);
    EXPECT_EQ(Print(button).centre, kNormal) << "hidden, the button forgets it was hot";

    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(Print(button).centre, kPressed);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(Print(button).centre, kNormal);

    EnableWindow(button, FALSE);
    EXPECT_EQ(Print(button).centre, kDisabled);
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(Print(button).centre, kDisabled) << "disabled wins over pressed";
}

TEST_F(SkinPaintTest, WhichButtonsAreSkinned)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("which").c_str(), 1), kSkinLoaded);
    HWND parent = Parent();
    HWND plain = Button(parent, 1046, "", 10, 10);
    HWND mapped = Button(parent, 1051, "", 60, 10);
    HWND captioned = Button(parent, 1047, "OK", 110, 10);
    HWND defPush = Button(parent, 1048, "", 160, 10, BS_DEFPUSHBUTTON);
    HWND ownerDraw = Button(parent, 1049, "", 10, 50, BS_OWNERDRAW);
    HWND check = Button(parent, 1050, "", 60, 50, BS_AUTOCHECKBOX);
    ASSERT_TRUE(m_engine.AttachWindow(parent, 128));
    HWND later = Button(parent, 1052, "", 110, 50);  // made after the attach

    EXPECT_EQ(Print(plain).centre, kNormal);
    EXPECT_EQ(Print(mapped).centre, kMapped[0]) << "its own picture by control id";
    EXPECT_EQ(Print(defPush).centre, kNormal);
    EXPECT_EQ(Print(later).centre, kNormal) << "buttons created later on the thread";
    for (HWND stock : {captioned, ownerDraw, check}) {
        Printed printed = Print(stock);
        EXPECT_NE(printed.centre, kNormal);
        EXPECT_NE(printed.key, kParentBrush);
    }
    // A caption given later hands the button back to the stock painting.
    SetWindowTextA(plain, "Go");
    EXPECT_NE(Print(plain).centre, kNormal);
    SetWindowTextA(plain, "");
    EXPECT_EQ(Print(plain).centre, kNormal);
}

TEST_F(SkinPaintTest, SkinMenuButtonAsksTheAttachedWindowForTheMenu)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("menu").c_str(), 1), kSkinLoaded);
    HWND frame = Parent();
    HWND menu = Button(frame, 1090, "", 100, 30);
    HWND other = Button(frame, 1046, "", 10, 30);
    ASSERT_TRUE(m_engine.AttachWindow(frame, 128));
    g_skinMenuRequests.clear();
    auto click = [](HWND button) {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    click(other);
    EXPECT_TRUE(g_skinMenuRequests.empty());
    click(menu);
    ASSERT_EQ(g_skinMenuRequests.size(), 1u);
    const RECT& rect = g_skinMenuRequests[0];
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.bottom, 30 + kFrameH) << "the bottom, relative to the frame's top";
    // The space bar clicks too; a release without a press does not.
    SendMessageA(menu, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(menu, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(g_skinMenuRequests.size(), 2u);
    SendMessageA(menu, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(g_skinMenuRequests.size(), 2u);
    // Left unskinned, it is an ordinary button.
    m_engine.SetNoSkin(menu, 0);
    click(menu);
    EXPECT_EQ(g_skinMenuRequests.size(), 2u);
}

TEST_F(SkinPaintTest, OrdinalThirtySevenLeavesAButtonUnskinned)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("noskin").c_str(), 1), kSkinLoaded);
    HWND parent = Parent();
    HWND swatch = Button(parent, 1046, "", 10, 10);
    HWND other = Button(parent, 1047, "", 60, 10);
    ASSERT_TRUE(m_engine.AttachWindow(parent, 128));
    ASSERT_EQ(Print(swatch).centre, kNormal);
    EXPECT_TRUE(m_engine.SetNoSkin(swatch, 0));
    EXPECT_NE(Print(swatch).centre, kNormal);
    EXPECT_EQ(Print(other).centre, kNormal);
    EXPECT_TRUE(m_engine.SetNoSkin(swatch, 1));
    EXPECT_EQ(Print(swatch).centre, kNormal);
}

TEST_F(SkinPaintTest, KeyColourShowsTheParentsBackgroundPicture)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("backdrop").c_str(), 1), kSkinLoaded);
    HWND parent = Parent(240, 120);
    HWND left = Button(parent, 1046, "", 10, 20);
    HWND right = Button(parent, 1047, "", 150, 60);
    ASSERT_TRUE(m_engine.AttachWindow(parent, 128));
    // The parent's off-screen picture: a colour per pixel position.
    {
        CDibCanvas backdrop(240, 120, RGB(0, 0, 0));
        for (int y = 0; y < 120; y += 10) {
            for (int x = 0; x < 240; x += 10) {
                RECT cell = {x, y, x + 10, y + 10};
                backdrop.Fill(cell, RGB(x, y, 50));
            }
        }
        m_engine.SetBackgroundDC(parent, backdrop.Dc());
    }  // the caller's context is gone: the engine kept a copy
    EXPECT_EQ(Print(left).key, RGB(10, 20, 50));
    EXPECT_EQ(Print(right).key, RGB(150, 60, 50));
    EXPECT_EQ(Print(left).centre, kNormal);
}

TEST_F(SkinPaintTest, SwitchPaintsTheNewSkinAndUnloadGivesButtonsBack)
{
    HWND button = SkinnedButton("before");
    ASSERT_EQ(Print(button).centre, kNormal);
    ASSERT_EQ(m_engine.SwitchSkin(FixtureSkin("after", kSecond).c_str(), 1), kSkinLoaded);
    EXPECT_EQ(Print(button).centre, kSecond[0]);
    m_engine.UnloadSkin();
    EXPECT_NE(Print(button).centre, kSecond[0]);
    // Freeing the DLL with the button still alive must not leave our
    // procedure on it.
    m_engine.Release();
    SendMessageA(button, WM_MOUSEMOVE, 0, 0);
    EXPECT_NE(Print(button).centre, kSecond[0]);
}

TEST_F(SkinPaintTest, FreeingTheDllWithoutUnloadUnskinsTheButtons)
{
    HWND button = SkinnedButton("freed");
    ASSERT_EQ(Print(button).centre, kNormal);
    m_engine.Release();
    EXPECT_NE(Print(button).centre, kNormal);
    HWND later = Button(GetParent(button), 1047, "", 60, 10);  // no hook left behind either
    EXPECT_NE(Print(later).centre, kNormal);
}

TEST_F(SkinPaintTest, ButtonsWithoutTheirPictureAreLeftToTheStockButton)
{
    std::string folder = ScratchFolder("nopicture");
    ASSERT_TRUE(WriteText(folder + "skin.ini", "[BitmapResource]\nButton=missing.bmp\n"));
    ASSERT_EQ(m_engine.LoadSkin((folder + "skin.ini").c_str(), 1), kSkinLoaded);
    HWND parent = Parent();
    HWND button = Button(parent, 1046, "", 10, 10);
    ASSERT_TRUE(m_engine.AttachWindow(parent, 128));
    Printed printed = Print(button);
    EXPECT_NE(printed.centre, kFill) << "the stock button painted";
    EXPECT_NE(printed.key, kParentBrush);
}

TEST_F(SkinPaintTest, DialogBackgroundIsTheSkinsTile)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("dialog").c_str(), 1), kSkinLoaded);
    HWND dialog = Parent(50, 30);
    CDibCanvas canvas(50, 30, kFill);
    m_engine.SetDialogEraseBkgnd(dialog, TRUE);
    EXPECT_TRUE(SendMessageA(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0));
    EXPECT_EQ(canvas.Pixel(0, 0), kTile[0]);
    EXPECT_EQ(canvas.Pixel(1, 0), kTile[1]);
    EXPECT_EQ(canvas.Pixel(48, 29), kTile[2]);
    EXPECT_EQ(canvas.Pixel(49, 29), kTile[3]);
    m_engine.SetDialogEraseBkgnd(dialog, FALSE);
    CDibCanvas after(50, 30, kFill);
    SendMessageA(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(after.Dc()), 0);
    EXPECT_EQ(after.Pixel(0, 0), GetSysColor(COLOR_WINDOW)) << "the class brush again";
}

// The shipped skin on screen, at the table's sizes: the table buttons on
// the table cloth, the four call buttons, the operation panel's buttons and
// the table's bottom row; one disabled, one pressed.
TEST_F(SkinPaintTest, ShippedSkinScreenshot)
{
    ASSERT_EQ(m_engine.LoadSkin((ProgramFolder() + "skins\\skin1\\skin.ini").c_str(), 1), kSkinLoaded);
    HBITMAP cloth = m_engine.GetBitmapRes("TableCloth");
    ASSERT_NE(cloth, nullptr);
    HWND parent = Parent(360, 180);
    struct Place {
        int id, x, y, w, h;
    };
    const Place places[] = {
        {1046, 10, 10, 76, 30},   {1048, 94, 10, 76, 30},   {1047, 178, 10, 76, 30},  {1054, 10, 48, 29, 37},
        {1053, 39, 48, 29, 37},   {1052, 68, 48, 29, 37},   {1051, 97, 48, 29, 37},   {1001, 150, 46, 48, 40},
        {1002, 200, 46, 48, 40},  {1003, 250, 46, 48, 40},  {1004, 300, 46, 48, 40},  {1056, 0, 156, 84, 24},
        {1055, 160, 156, 50, 24}, {1057, 210, 156, 50, 24}, {1058, 260, 156, 50, 24}, {1076, 310, 126, 50, 24},
    };
    std::vector<HWND> buttons;
    for (const Place& p : places) {
        HWND b =
            CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, p.x, p.y, p.w, p.h, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.id)), GetModuleHandleA(nullptr), nullptr);
        m_windows.push_back(b);
        buttons.push_back(b);
    }
    ASSERT_TRUE(m_engine.AttachWindow(parent, 128));
    EnableWindow(buttons[2], FALSE);
    SendMessageA(buttons[1], BM_SETSTATE, TRUE, 0);
    // The parent's picture, as the table view hands it over after its paint.
    CDibCanvas backdrop(360, 180, 0);
    HBRUSH felt = CreatePatternBrush(cloth);
    RECT all = {0, 0, 360, 180};
    FillRect(backdrop.Dc(), &all, felt);
    DeleteObject(felt);
    m_engine.SetBackgroundDC(parent, backdrop.Dc());
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    YatPumpMessages(300);
    // The parent itself paints nothing; paint its picture for the shot.
    HDC dc = GetDC(parent);
    BitBlt(dc, 0, 0, 360, 180, backdrop.Dc(), 0, 0, SRCCOPY);
    ReleaseDC(parent, dc);
    for (HWND b : buttons) {
        InvalidateRect(b, nullptr, TRUE);
        UpdateWindow(b);
    }
    YatPumpMessages(300);

    CTestImage shot;
    ASSERT_TRUE(YatCaptureWindow(parent, shot));
    // The start button's corner is the key colour in its picture: the cloth shows.
    COLORREF clothAtCorner = backdrop.Pixel(10, 10);
    EXPECT_EQ(shot.GetPixel(10, 10), clothAtCorner);
    // Beside its caption its face is the normal frame's green, not the
    // stock button's face; the play button is pressed (darker), the bury
    // button disabled (grey).
    EXPECT_EQ(shot.GetPixel(10 + 5, 10 + 15), RGB(40, 150, 60));
    EXPECT_EQ(shot.GetPixel(94 + 5, 10 + 15), RGB(28, 70, 126)) << "pressed";
    EXPECT_EQ(shot.GetPixel(178 + 5, 10 + 15), RGB(150, 150, 150)) << "disabled";
    EXPECT_TRUE(YatSaveWindowShot(parent, "skin_buttons.png"));
}

}  // namespace
