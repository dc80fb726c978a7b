// The owner-draw menu under Wine: loading a menu resource into owner-drawn
// sub-menus, edits reaching the system menu, measuring, both drawing styles
// read as pixels of a DIB section against the system colours they use, the
// off-screen DC, and whole menus tracked on a window (screenshots of each).
// The style tests give the menu their own colours (Windows XP's, whose face
// and menu colours differ, for the flat style; equal ones for the classic).
#include "memory_dc.h"
#include "owner_draw_menu.h"

#include "mfc/wnd.h"
#include "yat_testcanvas.h"
#include "yat_testimage.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kItem = 19;  // the measured height with the 16 x 15 images
const COLORREF kRed = RGB(255, 0, 0);

// The shared test canvas, with a CDC over its DC.
class Canvas : public CTestCanvas {
public:
    Canvas(int width, int height, COLORREF fill) : CTestCanvas(width, height, fill) { dc.Attach(Dc()); }
    ~Canvas() { dc.Detach(); }

    CDC dc;
};

// The colours a test menu draws with: Windows XP's, where the face and the
// menu colours differ (flat style), or any others.
struct Palette {
    COLORREF face = RGB(236, 233, 216);
    COLORREF menu = RGB(255, 255, 255);
    COLORREF highlight = RGB(49, 106, 197);
    COLORREF highlightText = RGB(255, 255, 255);
    COLORREF menuText = RGB(0, 0, 0);
    COLORREF btnHighlight = RGB(255, 255, 255);
    COLORREF shadow = RGB(172, 168, 153);
    COLORREF light = RGB(241, 239, 226);
};

class CTestMenu : public COwnerDrawMenu {
public:
    Palette palette;
    bool systemColours = false;

    using COwnerDrawMenu::UseFlatStyle;

protected:
    COLORREF SysColor(int index) const override
    {
        if (systemColours) {
            return ::GetSysColor(index);
        }
        switch (index) {
        case COLOR_3DFACE:
            return palette.face;
        case COLOR_MENU:
            return palette.menu;
        case COLOR_HIGHLIGHT:
            return palette.highlight;
        case COLOR_HIGHLIGHTTEXT:
            return palette.highlightText;
        case COLOR_MENUTEXT:
            return palette.menuText;
        case COLOR_BTNHIGHLIGHT:
            return palette.btnHighlight;
        case COLOR_BTNSHADOW:
            return palette.shadow;
        case COLOR_3DLIGHT:
            return palette.light;
        default:
            return ::GetSysColor(index);
        }
    }
};

// A 16 x 16 image list with one image: a red 10 x 10 square on a
// transparent ground.
HIMAGELIST MakeRedSquareList()
{
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 16, 16);
    ::ReleaseDC(nullptr, screen.Detach());
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    memory.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 255));
    memory.FillSolidRect(3, 3, 10, 10, kRed);
    memory.SelectObject(old);
    ::ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
    return list;
}

class OwnerDrawMenuTest : public ::testing::Test {
protected:
    void SetUp() override { AfxDeleteTempGdiObjects(); }
    void TearDown() override
    {
        AfxDeleteTempGdiObjects();
        AfxDeleteTempMenus();
    }
    // Draws the record at position as an item of rect with the state.
    void Draw(CTestMenu& menu, int position, CDC& dc, const RECT& rect, UINT state)
    {
        const CMenuItemData* record = menu.GetRecord(position);
        ASSERT_NE(record, nullptr);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = record->IsSeparator() ? 0 : static_cast<UINT>(record->m_id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = reinterpret_cast<HWND>(menu.GetSafeHmenu());
        dis.hDC = dc;
        dis.rcItem = rect;
        dis.itemData = reinterpret_cast<ULONG_PTR>(record);
        menu.DrawItem(&dis);
    }
    // A hand-built pop-up: a command, a separator, a command with an image
    // and a shortcut, a second command.
    void Build(CTestMenu& menu)
    {
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(menu.AppendItemA("打开文件", 0, 10));
        ASSERT_TRUE(menu.AppendItemA(nullptr, 0, 0));
        ASSERT_TRUE(menu.AppendItemA("图片\tCtrl+P", 0, 11));
        ASSERT_TRUE(menu.AppendItemA("关闭", 0, 12));
        ASSERT_TRUE(menu.ModifyItemA(nullptr, 11, images, 0));
    }

    HIMAGELIST images = MakeRedSquareList();
    ~OwnerDrawMenuTest() override { ::ImageList_Destroy(images); }
};

CString MenuText(CMenu& menu, UINT item, UINT flags)
{
    CString text;
    menu.GetMenuString(item, text, flags);
    return text;
}

// ---- loading and editing

TEST_F(OwnerDrawMenuTest, LoadsOwnerDrawnSubMenus)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(130));
    // The top level: plain text, its pop-up a COwnerDrawMenu of its own.
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
    EXPECT_STREQ(MenuText(menu, 0, MF_BYPOSITION).GetString(), "玩家");
    COwnerDrawMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(CMenu::FromHandlePermanent(::GetSubMenu(menu, 0)), popup);
    ASSERT_EQ(popup->GetMenuItemCount(), 12);
    ASSERT_EQ(popup->GetRecordCount(), 12);
    for (int i = 0; i < 12; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        ASSERT_TRUE(popup->GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE));
        EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u) << i;
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(popup->GetRecord(i))) << i;
    }
    EXPECT_NE(popup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_NE(popup->GetMenuState(1902, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(popup->GetMenuState(32782, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(popup->GetRecord(4)->m_text, L"级别");
    COwnerDrawMenu* nested = popup->GetSubMenu(10);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetRecordCount(), 2);
    int position = -1;
    EXPECT_EQ(menu.FindMenuOfCommand(1911, &position), nested);
    EXPECT_EQ(position, 1);

    // The first parts are padded with blanks past the widest one of the level.
    const std::wstring& details = popup->GetRecord(2)->m_text;
    const std::wstring& score = popup->GetRecord(5)->m_text;
    ASSERT_NE(score.find(L'\t'), std::wstring::npos);
    EXPECT_EQ(details.substr(details.find(L'\t')), L"\tCtrl+D");
    EXPECT_EQ(score.substr(0, 2), L"积分");
    EXPECT_GT(score.find(L'\t'), 2u);
    EXPECT_EQ(score.substr(2, score.find(L'\t') - 2), std::wstring(score.find(L'\t') - 2, L' '));
    EXPECT_EQ(popup->GetRecord(0)->m_text, L"hello");

    HMENU nestedHandle = *nested;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(nestedHandle));
    EXPECT_EQ(menu.GetRecordCount(), 0);
    EXPECT_FALSE(menu.DestroyMenu());  // nothing left

    COwnerDrawMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4321));
    EXPECT_EQ(missing.GetSafeHmenu(), nullptr);
}

// The skin menu's edits: items inserted at the top, a separator, the
// resource's item replaced; and the player menu's: an item moved before
// another, an icon, an absent command, a whole sub-menu removed.
TEST_F(OwnerDrawMenuTest, EditsReachTheSystemMenu)
{
    COwnerDrawMenu skins;
    ASSERT_TRUE(skins.LoadMenu(131));
    COwnerDrawMenu* popup = skins.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    const char* names[] = {"经典", "水墨"};
    for (int i = 1; i >= 0; --i) {
        ASSERT_TRUE(popup->InsertItemA(0, MF_BYPOSITION, 20001 + i, names[i]));
    }
    ASSERT_TRUE(popup->InsertItemA(2, MF_BYPOSITION, 0, nullptr));
    ASSERT_TRUE(popup->RemoveItem(32781, MF_BYCOMMAND));
    ASSERT_TRUE(popup->AppendItemA("更多皮肤...", 0, 20000));
    const UINT ids[] = {20001, 20002, 0, 20000};
    ASSERT_EQ(popup->GetMenuItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup->GetMenuItemID(i), ids[i]) << i;
    }
    EXPECT_EQ(popup->GetRecord(1)->m_text, L"水墨");

    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(130));
    COwnerDrawMenu* players = menu.GetSubMenu(0);
    ASSERT_TRUE(menu.RemoveItem(1904, MF_BYCOMMAND));
    ASSERT_TRUE(menu.InsertItemA(1902, MF_BYCOMMAND, 1904, ""));
    EXPECT_EQ(players->GetMenuItemID(4), 1904u);
    EXPECT_EQ(players->GetMenuItemID(5), 1902u);
    EXPECT_TRUE(menu.SetItemText(1904, "银子：100两", MF_BYCOMMAND));
    EXPECT_EQ(players->GetRecord(4)->m_text, L"银子：100两");

    ASSERT_TRUE(menu.ModifyItemA("张三", 1900, images, 0));
    const CMenuItemData* name = players->GetRecord(0);
    EXPECT_EQ(name->m_text, L"张三");
    EXPECT_TRUE(name->HasImage());
    ASSERT_NE(name->m_imageList, nullptr);
    EXPECT_EQ(::ImageList_GetImageCount(name->m_imageList.get()), 1);
    EXPECT_FALSE(menu.ModifyItemA("x", 4242, images, 0));
    EXPECT_EQ(players->GetMenuItemCount(), 12);

    HMENU nested = ::GetSubMenu(*players, 10);
    ASSERT_TRUE(::IsMenu(nested));
    ASSERT_TRUE(players->RemoveItem(10, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(nested));
    EXPECT_EQ(players->GetMenuItemCount(), 11);
    EXPECT_EQ(players->GetMenuItemID(10), 1905u);
}

// ---- measuring

TEST_F(OwnerDrawMenuTest, MeasuresTextsAndSeparators)
{
    CTestMenu menu;
    Build(menu);
    menu.SetBoldItem(10);
    auto measure = [&](ULONG_PTR data) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemData = data;
        mis.itemWidth = 1234;
        mis.itemHeight = 5678;
        menu.MeasureItem(&mis);
        return mis;
    };
    MEASUREITEMSTRUCT separator = measure(reinterpret_cast<ULONG_PTR>(menu.GetRecord(1)));
    EXPECT_EQ(separator.itemWidth, 0u);
    EXPECT_EQ(separator.itemHeight, static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2));

    // The whole text in the regular menu font, tab included; 33 more.
    CFont font;
    ASSERT_TRUE(COwnerDrawMenu::CreateMenuFont(font, false));
    CClientDC screen(static_cast<CWnd*>(nullptr));
    HGDIOBJ old = screen.SelectObject(static_cast<HGDIOBJ>(font));
    for (int i : {0, 2, 3}) {
        const std::wstring& text = menu.GetRecord(i)->m_text;
        SIZE size{};
        ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
        MEASUREITEMSTRUCT item = measure(reinterpret_cast<ULONG_PTR>(menu.GetRecord(i)));
        EXPECT_EQ(item.itemWidth, static_cast<UINT>(size.cx + 33)) << i;  // item 0 is the bold one
        EXPECT_EQ(item.itemHeight, static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), 19)));
    }
    screen.SelectObject(old);

    // Data that is not one of this menu's records is never read.
    int foreign = 0;
    MEASUREITEMSTRUCT untouched = measure(reinterpret_cast<ULONG_PTR>(&foreign));
    EXPECT_EQ(untouched.itemWidth, 1234u);
    EXPECT_EQ(untouched.itemHeight, 5678u);
}

// ---- the flat style

TEST_F(OwnerDrawMenuTest, FlatItems)
{
    CTestMenu menu;
    Build(menu);
    const Palette p = menu.palette;
    const COLORREF selection = LightenColor(p.highlight, 0.7);
    const COLORREF checkFill = LightenColor(p.highlight, 0.85);
    Canvas canvas(kWidth, 8 * kItem + 24, RGB(1, 2, 3));
    ASSERT_TRUE(menu.UseFlatStyle(&canvas.dc));
    auto row = [](int i, int height = kItem) { return CRect(0, i * kItem, kWidth, i * kItem + height); };

    // 0: plain. The margin column in the face colour, the rest menu colour.
    Draw(menu, 0, canvas.dc, row(0), 0);
    EXPECT_EQ(canvas.At(10, 1), p.face);
    EXPECT_EQ(canvas.At(20, 10), p.face);
    EXPECT_EQ(canvas.At(21, 10), p.menu);
    EXPECT_EQ(canvas.At(kWidth - 2, 10), p.menu);
    EXPECT_GT(canvas.Count(p.menuText, CRect(25, 0, kWidth, kItem)), 10);
    // 1: selected. Light fill over the whole item, framed, text unchanged.
    Draw(menu, 0, canvas.dc, row(1), ODS_SELECTED);
    EXPECT_EQ(canvas.At(0, kItem), p.highlight);
    EXPECT_EQ(canvas.At(kWidth - 1, 2 * kItem - 1), p.highlight);
    EXPECT_EQ(canvas.At(10, kItem + 5), selection);
    EXPECT_EQ(canvas.At(kWidth - 3, kItem + 5), selection);
    EXPECT_EQ(canvas.Count(p.face, row(1)), 0);
    EXPECT_GT(canvas.Count(p.menuText, row(1)), 10);
    // 2: checked without an image: a 16 x 16 framed box with a tick.
    Draw(menu, 3, canvas.dc, row(2), ODS_CHECKED);
    const CRect box(2, 2 * kItem + 2, 18, 2 * kItem + 18);
    EXPECT_EQ(canvas.At(box.left, box.top), p.highlight);
    EXPECT_EQ(canvas.At(box.right - 1, box.bottom - 1), p.highlight);
    EXPECT_EQ(canvas.At(box.left + 1, box.top + 1), checkFill);
    const int tick[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        int x = box.left + 5 + i;
        int y = box.top + 4 + tick[i];
        EXPECT_EQ(canvas.At(x, y), p.menuText) << i;
        EXPECT_EQ(canvas.At(x, y + 2), p.menuText) << i;
        EXPECT_EQ(canvas.At(x, y + 3), checkFill) << i;
    }
    // 3: a separator: the etched line from 4 pixels right of the margin.
    Draw(menu, 1, canvas.dc, row(3), 0);
    int line = 3 * kItem + kItem / 2;
    EXPECT_EQ(canvas.At(20, line), p.face);
    EXPECT_EQ(canvas.At(22, line), p.menu);
    EXPECT_EQ(canvas.At(26, line), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(26, line + 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(100, line - 2), p.menu);
    // 4: the image item, plain: the red square at (l + 3, t + 2) + (3, 3).
    Draw(menu, 2, canvas.dc, row(4), 0);
    EXPECT_EQ(canvas.At(3 + 3, 4 * kItem + 2 + 3), kRed);
    EXPECT_EQ(canvas.At(3 + 12, 4 * kItem + 2 + 12), kRed);
    EXPECT_EQ(canvas.At(3 + 1, 4 * kItem + 2 + 1), p.face);
    // 5: the image item checked: a light box the item's height less one.
    Draw(menu, 2, canvas.dc, row(5), ODS_CHECKED);
    EXPECT_EQ(canvas.At(1, 5 * kItem), p.highlight);
    EXPECT_EQ(canvas.At(1, 6 * kItem - 2), p.highlight);
    EXPECT_EQ(canvas.At(2, 5 * kItem + 1), checkFill);
    EXPECT_EQ(canvas.At(2, 6 * kItem - 1), p.face);
    EXPECT_EQ(canvas.At(6, 5 * kItem + 5), kRed);
    // 6: disabled: grey text, the image an outline in the shadow colour.
    Draw(menu, 2, canvas.dc, row(6), ODS_GRAYED);
    EXPECT_GT(canvas.Count(0x808080, row(6)), 10);
    EXPECT_EQ(canvas.Count(p.menuText, row(6)), 0);
    EXPECT_EQ(canvas.Count(kRed, row(6)), 0);
    EXPECT_GT(canvas.Count(p.shadow, CRect(0, 6 * kItem, 21, 7 * kItem)), 30);
    // The shortcut is right-aligned 16 pixels from the right edge.
    EXPECT_GT(canvas.Count(0x808080, CRect(kWidth - 60, 6 * kItem, kWidth - 16, 7 * kItem)), 5);
    EXPECT_EQ(canvas.Count(0x808080, CRect(kWidth - 16, 6 * kItem, kWidth, 7 * kItem)), 0);
    // 7, and below it 24 high: centred boxes (dy = 2).
    Draw(menu, 3, canvas.dc, CRect(0, 7 * kItem, kWidth, 7 * kItem + 24), ODS_CHECKED);
    EXPECT_EQ(canvas.At(2, 7 * kItem + 4), p.highlight);
    EXPECT_EQ(canvas.At(2, 7 * kItem + 3), p.face);
    canvas.SavePng("controls_menu_flat_items.png");

    // A disabled item under the mouse looks like one that is not.
    Canvas plain(kWidth, kItem, RGB(1, 2, 3));
    Canvas hovered(kWidth, kItem, RGB(1, 2, 3));
    Draw(menu, 2, plain.dc, row(0), ODS_GRAYED);
    Draw(menu, 2, hovered.dc, row(0), ODS_GRAYED | ODS_SELECTED);
    EXPECT_TRUE(plain.SameAs(hovered));
}

// A checked item whose menu item has a bitmap for its checked state shows a
// dot instead of the tick, in both styles.
TEST_F(OwnerDrawMenuTest, CheckBitmapGivesADot)
{
    for (bool classic : {false, true}) {
        CTestMenu menu;
        if (classic) {
            menu.palette.menu = menu.palette.face;
        }
        Build(menu);
        CBitmap mark;
        ASSERT_TRUE(mark.CreateBitmap(13, 13, 1, 1, nullptr));
        ASSERT_TRUE(::SetMenuItemBitmaps(menu, 12, MF_BYCOMMAND, nullptr, mark));
        Canvas canvas(kWidth, 2 * kItem, RGB(1, 2, 3));
        Draw(menu, 3, canvas.dc, CRect(0, 0, kWidth, kItem), ODS_CHECKED);          // dot
        Draw(menu, 0, canvas.dc, CRect(0, kItem, kWidth, 2 * kItem), ODS_CHECKED);  // tick
        const COLORREF text = menu.palette.menuText;
        // The mark's origin: (box left + 5, box top + 4); a tick's starts one
        // pixel further left in the classic style.
        const int x = classic ? 1 + 5 : 2 + 5;
        const int y = 2 + 4;
        EXPECT_EQ(canvas.At(x + 3, y + 3), text) << classic;  // the dot's centre
        EXPECT_NE(canvas.At(x + 6, y), text) << classic;      // no tick corner
        const int tx = classic ? 1 + 4 : 2 + 5;
        EXPECT_EQ(canvas.At(tx + 6, y + kItem), text) << classic;  // the tick's last column
        canvas.SavePng(classic ? "controls_menu_marks_classic.png" : "controls_menu_marks_flat.png");
    }
}

TEST_F(OwnerDrawMenuTest, BoldCommandIsDrawnBold)
{
    CTestMenu menu;
    Build(menu);
    Canvas regular(kWidth, kItem, RGB(1, 2, 3));
    Canvas bold(kWidth, kItem, RGB(1, 2, 3));
    Draw(menu, 0, regular.dc, CRect(0, 0, kWidth, kItem), 0);
    menu.SetBoldItem(10);
    Draw(menu, 0, bold.dc, CRect(0, 0, kWidth, kItem), 0);
    // More ink: fewer pixels of the menu colour in the text column.
    const CRect text(25, 0, kWidth, kItem);
    EXPECT_LT(bold.Count(menu.palette.menu, text) + 20, regular.Count(menu.palette.menu, text));
    bold.SavePng("controls_menu_bold_item.png");
}

// ---- the classic style

TEST_F(OwnerDrawMenuTest, ClassicItems)
{
    CTestMenu menu;
    menu.palette.menu = menu.palette.face;  // equal colours choose classic
    Build(menu);
    const Palette p = menu.palette;
    Canvas canvas(kWidth, 7 * kItem, p.face);
    ASSERT_FALSE(menu.UseFlatStyle(&canvas.dc));
    auto row = [](int i) { return CRect(0, i * kItem, kWidth, (i + 1) * kItem); };

    // 0: a selected plain item is highlighted from its left edge.
    Draw(menu, 0, canvas.dc, row(0), ODS_SELECTED);
    EXPECT_EQ(canvas.At(1, 5), p.highlight);
    EXPECT_EQ(canvas.At(kWidth - 1, kItem - 1), p.highlight);
    EXPECT_GT(canvas.Count(p.highlightText, row(0)), 10);
    EXPECT_EQ(canvas.Count(p.menuText, row(0)), 0);
    // 1: selected with an image: the image column keeps the face colour,
    // the image in a raised frame.
    Draw(menu, 2, canvas.dc, row(1), ODS_SELECTED);
    int t = kItem;
    EXPECT_EQ(canvas.At(20, t + 5), p.face);
    EXPECT_EQ(canvas.At(21, t + 5), p.highlight);
    EXPECT_EQ(canvas.At(0, t + 5), p.btnHighlight);  // outer box, left
    EXPECT_EQ(canvas.At(19, t + 5), p.shadow);       // outer box, right
    EXPECT_EQ(canvas.At(2 + 3, t + 2 + 3), kRed);
    // 2: selected and checked without an image: the box on the menu colour
    // left of the bar, with its tick at (left + 4, top + 4).
    Draw(menu, 3, canvas.dc, row(2), ODS_SELECTED | ODS_CHECKED);
    t = 2 * kItem;
    const CRect box(1, t + 2, 17, t + 17);
    EXPECT_EQ(canvas.At(box.left + 2, box.top + 2), p.menu);
    EXPECT_EQ(canvas.At(box.left, box.top), ::GetSysColor(COLOR_BTNSHADOW));  // sunken edge
    EXPECT_EQ(canvas.At(box.left + 4, box.top + 4 + 2), p.menuText);
    EXPECT_EQ(canvas.At(21, t + 5), p.highlight);
    // 3: checked, not selected: the box on the light colour.
    Draw(menu, 3, canvas.dc, row(3), ODS_CHECKED);
    t = 3 * kItem;
    EXPECT_EQ(canvas.At(3, t + 4), p.light);
    EXPECT_GT(canvas.Count(p.menuText, row(3)), 10);
    // 4: disabled: engraved text, grey over a highlight-coloured copy.
    Draw(menu, 0, canvas.dc, row(4), ODS_GRAYED);
    EXPECT_GT(canvas.Count(0x808080, row(4)), 10);
    EXPECT_GT(canvas.Count(p.btnHighlight, row(4)), 10);
    EXPECT_EQ(canvas.Count(p.menuText, row(4)), 0);
    // 5: disabled under the mouse: highlighted, the text in the face colour.
    Draw(menu, 0, canvas.dc, row(5), ODS_GRAYED | ODS_SELECTED);
    t = 5 * kItem;
    EXPECT_EQ(canvas.At(1, t + 1), p.highlight);
    EXPECT_GT(canvas.Count(p.face, CRect(25, t, kWidth, t + kItem)), 10);
    EXPECT_EQ(canvas.Count(0x808080, row(5)), 0);
    // 6: a separator: the line across the whole item.
    Draw(menu, 1, canvas.dc, row(6), 0);
    EXPECT_EQ(canvas.At(1, 6 * kItem + kItem / 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(kWidth - 2, 6 * kItem + kItem / 2), ::GetSysColor(COLOR_BTNSHADOW));
    canvas.SavePng("controls_menu_classic_items.png");
}

TEST_F(OwnerDrawMenuTest, SystemColoursChooseTheStyle)
{
    CTestMenu menu;
    menu.systemColours = true;
    Build(menu);
    Canvas canvas(kWidth, kItem, RGB(1, 2, 3));
    EXPECT_EQ(menu.UseFlatStyle(&canvas.dc), ::GetSysColor(COLOR_3DFACE) != ::GetSysColor(COLOR_MENU));
}

// ---- the off-screen DC

TEST_F(OwnerDrawMenuTest, MemoryDcCopiesItsRectangleWhenDone)
{
    Canvas canvas(60, 40, RGB(255, 255, 255));
    const CRect rect(10, 20, 50, 30);
    {
        CMemoryDC memory(&canvas.dc, rect);
        memory.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 255));  // clipped to its bitmap
        memory.FillSolidRect(12, 22, 4, 4, kRed);              // target coordinates
        EXPECT_EQ(canvas.Count(RGB(0, 0, 255), CRect(0, 0, 60, 40)), 0);
    }
    EXPECT_EQ(canvas.Count(kRed, CRect(12, 22, 16, 26)), 16);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255), rect), 40 * 10 - 16);
    EXPECT_EQ(canvas.At(9, 25), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(30, 19), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(50, 25), RGB(255, 255, 255));
}

// ---- whole menus on a window

// The owner of the tracked menus: its timer moves the selection down a few
// items, takes the menu window's picture and ends the tracking.
class COwnerWnd : public CWnd {
public:
    std::string shotName;
    CTestImage shot;
    int downs = 1;
    int ticks = 0;
    void OnTimer(UINT_PTR)
    {
        HWND menuWindow = YatFindThreadWindow("#32768");
        ++ticks;
        if (ticks <= downs + 1) {
            if (ticks > 1 && menuWindow) {
                ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
            }
        } else if (ticks == downs + 3 && menuWindow) {
            YatCaptureWindow(menuWindow, shot);
            YatSaveWindowShot(menuWindow, shotName);
        } else if (ticks > downs + 3) {
            ::EndMenu();
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

// Another program's window taking the shared display's focus ends a menu
// early: such a tracking (no picture taken) is tried again.
void Track(CMenu& popup, COwnerWnd& owner, const char* shotName, int downs)
{
    owner.shotName = shotName;
    owner.downs = downs;
    for (int attempt = 0; attempt < 3; ++attempt) {
        owner.shot = CTestImage();
        owner.ticks = 0;
        owner.SetForegroundWindow();
        owner.SetTimer(1, 150);
        UINT chosen = popup.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, 640, 420, &owner);
        owner.KillTimer(1);
        EXPECT_EQ(chosen, 0u);
        if (!owner.shot.IsEmpty()) {
            return;
        }
    }
}

TEST_F(OwnerDrawMenuTest, TrackedMenusDrawTheirItems)
{
    COwnerWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 300, 300, 100, 60, nullptr, nullptr));
    YatPumpMessages(200);

    // The player menu in the system's colours (the flat style under Wine).
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(130));
    COwnerDrawMenu* players = menu.GetSubMenu(0);
    players->SetBoldItem(1901);
    ASSERT_TRUE(menu.ModifyItemA("张三 [小张]", 1900, images, 0));
    players->EnableMenuItem(1905, MF_BYCOMMAND | MF_GRAYED);
    Track(*players, owner, "controls_menu_tracked_system.png", 1);
    ASSERT_FALSE(owner.shot.IsEmpty());
    // Twelve items: 8 of the measured height, 4 half-height separators.
    int expected = 8 * std::max(::GetSystemMetrics(SM_CYMENU), 19) + 4 * (::GetSystemMetrics(SM_CYMENU) / 2);
    EXPECT_GE(owner.shot.Height(), expected);
    EXPECT_LE(owner.shot.Height(), expected + 8);
    // The first item, selected by the key: its selection colour and its icon.
    COLORREF face = ::GetSysColor(COLOR_3DFACE);
    COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    COLORREF selection = face != ::GetSysColor(COLOR_MENU) ? LightenColor(highlight, 0.7) : highlight;
    int selected = 0;
    int red = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < owner.shot.Width(); ++x) {
            selected += owner.shot.GetPixel(x, y) == selection;
            red += owner.shot.GetPixel(x, y) == kRed;
        }
    }
    EXPECT_GT(selected, 500);
    EXPECT_GT(red, 50);

    // Hand-built menus in the two styles' colours, the image item selected:
    // the image column keeps the face colour in both.
    for (bool classic : {false, true}) {
        CTestMenu built;
        if (classic) {
            built.palette.menu = built.palette.face;
        }
        Build(built);
        built.CheckMenuItem(12, MF_BYCOMMAND | MF_CHECKED);
        built.EnableMenuItem(10, MF_BYCOMMAND | MF_GRAYED);
        Track(built, owner, classic ? "controls_menu_tracked_classic.png" : "controls_menu_tracked_flat.png", 2);
        ASSERT_FALSE(owner.shot.IsEmpty());
        const Palette& p = built.palette;
        int column = 0;
        int bar = 0;
        for (int y = 0; y < owner.shot.Height(); ++y) {
            column += owner.shot.GetPixel(20, y) == p.face;
            bar += owner.shot.GetPixel(owner.shot.Width() / 2, y) ==
                   (classic ? p.highlight : LightenColor(p.highlight, 0.7));
        }
        EXPECT_GT(column, 30) << classic;
        EXPECT_GT(bar, 10) << classic;
    }
    owner.DestroyWindow();
}

}  // namespace
