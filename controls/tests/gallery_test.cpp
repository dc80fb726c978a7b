// A gallery of the controls: one window holding each of them, fed and
// labelled, saved as controls_gallery.png for people to look at, with a
// pop-up notice beside it (controls_gallery_notice.png). A few named pixels
// per control show that each one drew.
#include "chatrichedit.h"
#include "column_list_ctrl.h"
#include "face_bitmap_file.h"
#include "gallery_test_res.h"
#include "gradient_painter.h"
#include "image_button.h"
#include "link_label.h"
#include "menu_item_layout.h"
#include "owner_draw_menu.h"
#include "popup_notice_dlg.h"
#include "richeditlibrary.h"
#include "skin_splitter_wnd.h"
#include "wait_bar.h"

#include "mfc/gdi.h"
#include "mfc/wnd.h"
#include "test_scratch.h"
#include "yat_testimage.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The gallery window on the screen.
constexpr int kLeft = 20;
constexpr int kTop = 60;
constexpr int kWidth = 900;
constexpr int kHeight = 640;

// Where each control stands (client coordinates).
constexpr int kButtonTop = 30;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 36;
// The steps of 70 leave 6 pixels between buttons 64 wide, so the first row ends at 284, short of
// the list at 300.
constexpr int kButtonX[4] = {10, 80, 150, 220};
// The second row: focused, pressed, a grey second icon.
constexpr int kMoreButtonTop = 500;
constexpr int kMoreButtonX[3] = {460, 540, 620};
const CRect kLinkRect(10, 130, 130, 146);
const CRect kGradientRect(10, 180, 290, 212);
const CRect kWaitBarRect(10, 240, 286, 260);  // six bands of 46 pixels
const CRect kListRect(300, 30, 590, 260);
const CRect kChatRect(600, 30, 890, 260);
const CRect kSplitterRect(10, 300, 440, 630);
constexpr int kSplitterColumn = 200;
constexpr int kMenuTop = 300;
constexpr int kMenuWidth = 200;
constexpr int kFlatMenuX = 460;
constexpr int kClassicMenuX = 680;
// Sizes both the row table and rowTop, and bounds the loops that fill and draw the menus.
constexpr int kMenuItems = 8;

// The test's colours.
const COLORREF kButtonFace = RGB(250, 250, 240);
const COLORREF kButtonHover = RGB(150, 200, 120);
const COLORREF kButtonFocus = RGB(255, 240, 150);
const COLORREF kIconBlue = RGB(30, 90, 200);
const COLORREF kIconGold = RGB(255, 200, 0);
const COLORREF kGradientStops[3] = {RGB(200, 0, 0), RGB(255, 200, 0), RGB(0, 128, 128)};
// A COLORREF holds its bytes as blue, green, red from the top, so 0x1A462E is red 46, green 70,
// blue 26: the darkest entry of kWaitBands.
const COLORREF kWaitBase = 0x1A462E;
const COLORREF kWaitEnd = 0x429473;
const COLORREF kChatRed = RGB(255, 0, 0);
const COLORREF kFaceTop = RGB(255, 0, 255);
const COLORREF kFaceBottom = RGB(0, 128, 255);
const COLORREF kRed = RGB(255, 0, 0);
// Red 0, green 128, blue 128 in COLORREF order.
const COLORREF kNoticeStart = 0x808000;
const COLORREF kBarLight = RGB(190, 160, 110);
const COLORREF kBarDark = RGB(120, 90, 50);

// The wait bar's bands for these colours, as its own test has them.
const COLORREF kWaitBands[6] = {CtlRgb(115, 148, 65), CtlRgb(92, 122, 52), CtlRgb(69, 96, 39),
                                CtlRgb(46, 70, 26),   CtlRgb(69, 96, 39),  CtlRgb(92, 122, 52)};
constexpr int kWaitTicks = 2;

// The pixels of rect that are (or, equal false, are not) of the colour.
int Count(const CTestImage& image, const CRect& rect, COLORREF colour, bool equal = true)
{
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // Both sides are bool, so the comparison adds 1 or 0. With equal false a pixel of
            // another colour gives false == false and is counted. The right and bottom edges of
            // rect are left out, as GDI does.
            n += (image.GetPixel(x, y) == colour) == equal;
        }
    }
    return n;
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // The channel values are promoted to int before the subtraction, so a difference may be
    // negative until abs. The tolerance itself still passes: 200 and 204 are near at 4, 200 and
    // 205 are not.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The skinned splitter's bar bitmap: diagonal stripes, 16 x 16.
COLORREF BarPixel(int x, int y)
{
    // Sums 0 to 3 are light and 4 to 7 dark, then the stripes repeat. The period of 8 divides 16,
    // so tiles laid side by side continue the diagonals without a break.
    return ((x + y) / 4) % 2 ? kBarDark : kBarLight;
}

// A width x height bitmap of the screen's format, painted by paint(dc).
template <typename Paint> HBITMAP DrawBitmap(int width, int height, Paint paint)
{
    // The bitmap is made for the screen's DC because one made for a fresh memory DC would be
    // monochrome.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
    paint(dc);
    // The bitmap has to be out of the DC before the DC is deleted and before the caller selects it
    // elsewhere or deletes it. The caller owns the returned handle.
    dc.SelectObject(old);
    ::DeleteDC(dc.Detach());
    return bitmap;
}

// Takes its pixels from BarPixel, the same function the splitter check calls, so the picture and
// the expected colours can't drift apart.
HBITMAP MakeBarBitmap()
{
    return DrawBitmap(16, 16, [](CDC& dc) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                ::SetPixel(dc, x, y, BarPixel(x, y));
            }
        }
    });
}

// A 16 x 16 icon: a blue square with a gold 8 x 8 centre, fully opaque.
HICON MakeIcon()
{
    // The gold square covers pixels 4 to 11 both ways. The button checks read (1, 1) for the blue
    // edge and (8, 8) for the gold centre, so a new layout must keep those two points in their
    // colours.
    HBITMAP colour = DrawBitmap(16, 16, [](CDC& dc) {
        dc.FillSolidRect(0, 0, 16, 16, kIconBlue);
        dc.FillSolidRect(4, 4, 8, 8, kIconGold);
    });
    const WORD clear[16] = {};  // mask bits 0: every pixel opaque
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, clear);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    // CreateIconIndirect copies both bitmaps, so they can be deleted straight after it. The icon
    // belongs to the caller.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return icon;
}

// Windows XP's menu colours (face and menu differ: the flat style), or the
// same with the menu in the face colour (the classic style).
class CGalleryMenu : public COwnerDrawMenu {
public:
    explicit CGalleryMenu(bool classic) : m_classic(classic) {}

    // Public because the pixel checks read face and highlight from the menu instead of repeating
    // the numbers.
    COLORREF face = RGB(236, 233, 216);
    COLORREF highlight = RGB(49, 106, 197);

protected:
    // Answers with a fixed palette, so the menu pixels don't depend on the colours set on the
    // machine running the test. An index outside the list still gets the system's colour.
    COLORREF SysColor(int index) const override
    {
        switch (index) {
        case COLOR_3DFACE:
            return face;
        case COLOR_MENU:
            // This one answer separates the two styles: the classic menu reports the face colour
            // here, the flat one white.
            return m_classic ? face : RGB(255, 255, 255);
        case COLOR_HIGHLIGHT:
            return highlight;
        case COLOR_HIGHLIGHTTEXT:
            return RGB(255, 255, 255);
        case COLOR_MENUTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_BTNSHADOW:
            return RGB(172, 168, 153);
        case COLOR_3DLIGHT:
            return RGB(241, 239, 226);
        default:
            return ::GetSysColor(index);
        }
    }

private:
    bool m_classic;
};

// Each menu row: its text (null: a separator), its image, the state drawn.
struct MenuRow {
    const char* text;
    bool image;
    UINT state;
};
// BuildMenus and DrawMenu walk this table by index, and the pixel checks name rows by it: 0 plain,
// 1 selected, 4 with an image, 6 disabled with an image. Reordering the rows means changing those
// checks and kBoldCommand too.
const MenuRow kMenuRows[kMenuItems] = {
    {"普通项", false, 0},
    {"选中项", false, ODS_SELECTED},
    {"勾选项", false, ODS_CHECKED},
    {nullptr, false, 0},
    {"带图标\tCtrl+P", true, 0},
    {"图标勾选", true, ODS_CHECKED},
    {"禁用项\tCtrl+D", true, ODS_GRAYED},
    {"粗体项", false, 0},
};
// BuildMenus numbers the commands 100 + row, so 107 is row 7, the last one.
constexpr UINT kBoldCommand = 107;

// A 16 x 16 image list with one image: a red 10 x 10 square on a
// transparent ground.
HIMAGELIST MakeRedSquareList()
{
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    HBITMAP bitmap = DrawBitmap(16, 16, [](CDC& dc) {
        // Magenta is the key colour handed to ImageList_AddMasked below; pixels of it become
        // transparent, which leaves only the 100 red ones visible.
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 255));
        dc.FillSolidRect(3, 3, 10, 10, kRed);
    });
    ::ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
    // The list keeps its own copy of the picture. The caller owns the list and must destroy it
    // once no menu draws from it.
    return list;
}

// The gallery window: paints the captions, the gradient band and the menu
// items of both styles itself; the other controls are its children.
class CGalleryWnd : public CWnd {
public:
    CGalleryWnd() : flatMenu(false), classicMenu(true) {}
    ~CGalleryWnd() override
    {
        // A window still open is destroyed here, while the menus and rowTop that OnPaint uses
        // still exist; after this body they are gone.
        if (m_hWnd) {
            DestroyWindow();
        }
    }

    BOOL CreateGallery(HFONT captionFont)
    {
        // The font is only borrowed: the fixture deletes it, and must do so after this window is
        // destroyed.
        m_font = captionFont;
        // Windows reads a small number in place of a class brush as a system colour index plus
        // one. The background is therefore COLOR_BTNFACE, which the caption check takes as the
        // empty colour.
        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                              reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
        // A bare popup has no frame or title, so its client area is the whole window. Client
        // coordinates such as kListRect can then be used unchanged as pixel positions in the 900 x
        // 640 capture.
        return CreateEx(0, cls, "控件一览", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth, kHeight, nullptr, nullptr);
    }

    // Fills the menus with the rows; the height of each row as measured.
    bool BuildMenus(HIMAGELIST images)
    {
        for (CGalleryMenu* menu : {&flatMenu, &classicMenu}) {
            if (!menu->CreatePopupMenu()) {
                return false;
            }
            for (int i = 0; i < kMenuItems; ++i) {
                // A separator gets id 0; the other rows get 100 plus their index, so row 4 is
                // command 104. The image is attached afterwards by that id.
                UINT id = kMenuRows[i].text ? 100 + static_cast<UINT>(i) : 0;
                if (!menu->AppendItemA(kMenuRows[i].text, 0, id)) {
                    return false;
                }
                if (kMenuRows[i].image && !menu->ModifyItemA(nullptr, id, images, 0)) {
                    return false;
                }
            }
            menu->SetBoldItem(kBoldCommand);
        }
        // Adds up the measured heights into the top of each row. Only the flat menu is measured
        // and both are drawn with its heights, so the rows of the two stand level.
        int top = kMenuTop;
        for (int i = 0; i < kMenuItems; ++i) {
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_MENU;
            mis.itemData = reinterpret_cast<ULONG_PTR>(flatMenu.GetRecord(i));
            flatMenu.MeasureItem(&mis);
            rowTop[i] = top;
            top += static_cast<int>(mis.itemHeight);
        }
        // The extra entry is the bottom of the last row, so row i spans rowTop[i] to rowTop[i + 1]
        // without a special case at the end.
        rowTop[kMenuItems] = top;
        return true;
    }

    void OnPaint()
    {
        CPaintDC dc(this);
        // The old font is put back before the gradient and the menus are drawn, so the caption
        // font doesn't stay selected in the DC for them or when it is released.
        HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, m_font);
        ::SetBkMode(dc.m_hDC, TRANSPARENT);
        ::SetTextColor(dc.m_hDC, ::GetSysColor(COLOR_BTNTEXT));
        struct Caption {
            int x;
            int y;
            const char* text;
        };
        // The positions are built from the controls' own constants, so a caption follows when its
        // control is moved.
        const Caption captions[] = {
            {10, 10, "图片按钮"},
            {kButtonX[0] + 14, kButtonTop + kButtonHeight + 4, "普通"},
            {kButtonX[1] + 8, kButtonTop + kButtonHeight + 4, "复选选中"},
            {kButtonX[2] + 20, kButtonTop + kButtonHeight + 4, "禁用"},
            {kButtonX[3] + 8, kButtonTop + kButtonHeight + 4, "只有图标"},
            {10, kLinkRect.top - 20, "链接标签"},
            {10, kGradientRect.top - 18, "渐变色带（三色）"},
            {10, kWaitBarRect.top - 18, "等待条（停在第 2 拍）"},
            {kListRect.left, 10, "列表（由列定义生成）"},
            {kChatRect.left, 10, "聊天显示"},
            {10, kSplitterRect.top - 18, "皮肤分隔条（两栏）"},
            {kFlatMenuX, kMenuTop - 18, "自绘菜单：平面风格"},
            {kClassicMenuX, kMenuTop - 18, "自绘菜单：经典风格"},
            {kMoreButtonX[0], kMoreButtonTop - 20, "图片按钮：焦点、按下、灰色第二图标"},
            {kMoreButtonX[0] + 20, kMoreButtonTop + kButtonHeight + 4, "焦点"},
            {kMoreButtonX[1] + 20, kMoreButtonTop + kButtonHeight + 4, "按下"},
            {kMoreButtonX[2] + 8, kMoreButtonTop + kButtonHeight + 4, "灰色图标"},
        };
        // TextOutA wants a length in bytes, not characters, and std::string's size gives that for
        // the Chinese captions.
        for (const Caption& c : captions) {
            ::TextOutA(dc.m_hDC, c.x, c.y, c.text, static_cast<int>(std::string(c.text).size()));
        }
        ::SelectObject(dc.m_hDC, oldFont);

        CGradientPainter painter;
        painter.SetColors(3, kGradientStops);
        painter.Draw(&dc, kGradientRect);

        DrawMenu(flatMenu, dc, kFlatMenuX);
        DrawMenu(classicMenu, dc, kClassicMenuX);
    }

    CGalleryMenu flatMenu;
    CGalleryMenu classicMenu;
    int rowTop[kMenuItems + 1] = {};

private:
    // Plays the part Windows has for an open popup: it fills a DRAWITEMSTRUCT for each row and
    // passes it to DrawItem. The menus can thus be drawn side by side inside the window without
    // being opened. BuildMenus must have run first, as it makes the records and the row positions.
    void DrawMenu(CGalleryMenu& menu, CDC& dc, int x)
    {
        for (int i = 0; i < kMenuItems; ++i) {
            const CMenuItemData* record = menu.GetRecord(i);
            if (!record) {
                return;
            }
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_MENU;
            dis.itemID = record->IsSeparator() ? 0 : static_cast<UINT>(record->m_id);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = kMenuRows[i].state;
            // For a menu item this field carries the menu's handle, not a window's, hence the
            // cast.
            dis.hwndItem = reinterpret_cast<HWND>(menu.GetSafeHmenu());
            dis.hDC = dc;
            dis.rcItem = CRect(x, rowTop[i], x + kMenuWidth, rowTop[i + 1]);
            dis.itemData = reinterpret_cast<ULONG_PTR>(record);
            menu.DrawItem(&dis);
        }
    }

    HFONT m_font = nullptr;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGalleryWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The notice beside the gallery: captured once it has risen, then sent down.
class CGalleryNotice : public CPopupNoticeDlg {
public:
    // Both pointers lead to locals of the test, which have to outlive the notice because its
    // destructor still writes through one of them.
    CGalleryNotice(CTestImage* shot, bool* gone) : m_shot(shot), m_gone(gone) {}
    // The test creates the notice with new and doesn't delete it itself; this flag tells its
    // waiting loop that the object is gone.
    ~CGalleryNotice() override { *m_gone = true; }
    void OnSlideUpDone() override
    {
        // Any pending painting is done at once, so the capture on the next line shows the finished
        // notice. SlideDown comes last because it moves the window away again.
        UpdateWindow();
        YatCaptureWindow(m_hWnd, *m_shot);
        SlideDown();
    }

private:
    CTestImage* m_shot;
    bool* m_gone;
};

class ControlsGallery : public ::testing::Test {
protected:
    // Runs once before the tests of the fixture: a rich edit window class exists only after its
    // library is loaded, and MakeChat creates a window of one.
    static void SetUpTestSuite() { ASSERT_EQ(InitRichEditLibrary(), 1); }

    void SetUp() override
    {
        ASSERT_TRUE(AfxInitCommonControls(ICC_LISTVIEW_CLASSES));
        ::SetCursorPos(1279, 1023);  // away from the buttons and the link
        // The negative height asks for characters 12 pixels high, not counting the internal
        // leading. The GB2312 charset is needed for the byte strings of the Chinese captions.
        m_font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
        ASSERT_NE(m_font, nullptr);
        m_images = MakeRedSquareList();
        m_bar = MakeBarBitmap();
        // The menus are built before the window because the window is created visible and its
        // OnPaint draws from their records and rowTop.
        ASSERT_TRUE(m_gallery.BuildMenus(m_images));
        ASSERT_TRUE(m_gallery.CreateGallery(m_font));
        // An ASSERT inside a helper only leaves that helper; the wrapper makes SetUp stop too, so
        // later steps don't run on a half-built gallery.
        ASSERT_NO_FATAL_FAILURE(MakeButtons());
        ASSERT_NO_FATAL_FAILURE(MakeLink());
        ASSERT_NO_FATAL_FAILURE(MakeWaitBar());
        ASSERT_NO_FATAL_FAILURE(MakeList());
        ASSERT_NO_FATAL_FAILURE(MakeChat());
        ASSERT_NO_FATAL_FAILURE(MakeSplitter());
        // Repaints the gallery now that its children are in place, then pumps messages so that
        // paints still waiting are handled before a test captures the window.
        m_gallery.Invalidate();
        m_gallery.UpdateWindow();
        YatPumpMessages(300);
    }

    void TearDown() override
    {
        // The window goes first, and its children with it, because they still use the font, the
        // bar bitmap and the image list released below.
        m_gallery.DestroyWindow();
        ::DeleteObject(m_bar);
        ::DeleteObject(m_font);
        ::ImageList_Destroy(m_images);
        AfxDeleteTempGdiObjects();
        AfxDeleteTempMenus();
    }

    // Buttons 0..3 in the first row, 4..6 in the second.
    CRect ButtonRect(int i) const
    {
        // Index 3 gives x 220 in the first row; index 4 is entry 0 of the second row, at x 460 and
        // y 500.
        int x = i < 4 ? kButtonX[i] : kMoreButtonX[i - 4];
        int y = i < 4 ? kButtonTop : kMoreButtonTop;
        return CRect(x, y, x + kButtonWidth, y + kButtonHeight);
    }

    void MakeButtons()
    {
        const char* captions[kButtons] = {"确定", "托管", "离开", "", "出牌", "提示", "表情"};
        for (int i = 0; i < kButtons; ++i) {
            CImageButton& b = m_buttons[i];
            // Only button 1 is a check box, so that SetCheck below has a state to keep; the others
            // are push buttons.
            DWORD type = i == 1 ? BS_AUTOCHECKBOX : BS_PUSHBUTTON;
            ASSERT_TRUE(b.Create(captions[i], WS_CHILD | WS_VISIBLE | type, ButtonRect(i), &m_gallery, 200 + i));
            b.SetFont(m_font);
            // Each button gets an icon of its own. Button 6 also passes the grey request as its
            // second icon, and the test expects grey shades there instead of blue and gold.
            ASSERT_EQ(b.SetIcon(MakeIcon(), i == 6 ? CImageButton::GrayIconRequest() : nullptr), 0);
            b.SetColor(CImageButtonLook::colourBkHover, kButtonHover);
            b.SetColor(CImageButtonLook::colourBkNormal, kButtonFace);
            b.SetColor(CImageButtonLook::colourBkFocus, kButtonFocus);
        }
        // The states are set after the colours, one to a button, so each button shows a single
        // state. The order matches the table of cases in the first test.
        m_buttons[1].SetCheck(1);
        m_buttons[2].EnableWindow(FALSE);
        m_buttons[3].SetTooltipText("只有图标的按钮");
        // The focus and the pressed state by their messages: other programs
        // on the same display may hold the foreground.
        m_buttons[4].SendMessage(WM_SETFOCUS);
        m_buttons[5].SendMessage(BM_SETSTATE, TRUE);
    }

    void MakeLink()
    {
        // Starts as a plain Static window and is then taken over by SubclassWindow, the way a
        // control from a dialog template would be. The font goes by a raw message because m_link
        // has no window yet. The cast number is the child's id.
        HWND label = ::CreateWindowExA(0, "Static", "查看详细资料", WS_CHILD | WS_VISIBLE | SS_LEFT, kLinkRect.left,
                                       kLinkRect.top, kLinkRect.Width(), kLinkRect.Height(), m_gallery,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(210)), nullptr, nullptr);
        ASSERT_NE(label, nullptr);
        ::SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        ASSERT_TRUE(m_link.SubclassWindow(label));
    }

    void MakeWaitBar()
    {
        ASSERT_TRUE(m_waitBar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, kWaitBarRect, &m_gallery, 211));
        m_waitBar.SetBarColours(kWaitBase, kWaitEnd);
        // The ticks are sent by hand instead of waiting for a timer, so the bar stands exactly two
        // steps on when it is captured.
        for (int i = 0; i < kWaitTicks; ++i) {
            m_waitBar.SendMessage(WM_TIMER, CWaitBar::kTimerId);
        }
    }

    void MakeList()
    {
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT, kListRect, &m_gallery, 212));
        m_list.SetFont(m_font);
        // Four groups of three fields, one group for each column; the test expects four header
        // items from them. The columns are built before the rows whose cells fill them.
        m_list.SetColumnSpec("用户名|80|0|昵称|70|0|级别|50|2|积分|66|1|");
        m_list.RebuildColumns();
        m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        const char* rows[4][4] = {
            {"张三", "小张", "5", "1200"},
            {"李四", "阿四", "3", "860"},
            {"王五", "老王", "7", "2310"},
            {"赵六", "六六", "1", "45"},
        };
        for (int r = 0; r < 4; ++r) {
            // Inserting a row sets the text of column 0, so the inner loop starts at 1. The
            // returned index must equal r, or the cells would land in another row.
            ASSERT_EQ(m_list.InsertItem(r, rows[r][0]), r);
            for (int c = 1; c < 4; ++c) {
                m_list.SetItemText(r, c, rows[r][c]);
            }
        }
    }

    void MakeChat()
    {
        std::string folder = ScratchFolder("gallery_faces");
        ASSERT_FALSE(folder.empty());
        // The name is joined on without a separator, so the folder has to end in one. The file's
        // number matches the mark <z=1> in the fifth line below, and its size gives two halves of
        // 24 x 10 pixels.
        ASSERT_TRUE(WriteFaceBitmap(folder + "1.bmp", 24, 20, kFaceTop, kFaceBottom));
        ASSERT_TRUE(
            m_chat.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
                          kChatRect, &m_gallery, 213));
        // The font and the face folder are set before the lines are appended, since one of the
        // lines already shows a face.
        m_chat.SetDefaultFont();
        m_chat.SetFaceDirectory(folder.c_str());
        // The c values are decimal COLORREFs: 255 is red, 32768 (0x8000) green, 16711680
        // (0xFF0000) blue. Sizes are in twentieths of a point: s=240 is the 12 points its text
        // names, s=320 is 16. An empty <> ends a run.
        const char* lines[] = {
            "<c=255,s=320>红色大字<>与普通文字\r\n",
            "<c=32768,e=b>绿色粗体<> <c=16711680,e=i>蓝色斜体<> <e=u>下划线\r\n",
            "<c=8388736,s=240,f=黑体>紫色黑体 12 磅\r\n",
            "请点击<e=l,l=http://example.com/>这里<>查看战绩\r\n",
            "表情：<z=1>来了\r\n",
            "<s=140,c=8421504>小号灰字：系统消息\r\n",
        };
        for (const char* line : lines) {
            ASSERT_TRUE(m_chat.AppendMarkupText(line)) << line;
        }
        // Puts an empty selection at the start, so no text is drawn in selection colours.
        m_chat.SetSel(0, 0);
    }

    void MakeSplitter()
    {
        ASSERT_TRUE(m_splitter.CreateStatic(&m_gallery, 1, 2));
        m_splitter.MoveWindow(kSplitterRect.left, kSplitterRect.top, kSplitterRect.Width(), kSplitterRect.Height());
        const char* texts[2] = {"左栏：玩家列表", "右栏：牌桌"};
        for (int col = 0; col < 2; ++col) {
            // The panes are plain Edit windows and not made by the splitter, so each is given the
            // id of its row and column afterwards, by which the splitter finds it. The 10 x 10
            // size is only a placeholder until RecalcLayout.
            HWND pane = ::CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", texts[col], WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0,
                                          0, 10, 10, m_splitter, nullptr, nullptr, nullptr);
            ASSERT_NE(pane, nullptr);
            ::SetWindowLongPtrA(pane, GWLP_ID, m_splitter.IdFromRowCol(0, col));
            ::SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        }
        m_splitter.SetColumnInfo(0, kSplitterColumn, 10);
        m_splitter.SetBarStyle(CSkinSplitterPlan::styleBitmap);
        m_splitter.SetBarBitmaps(m_bar, m_bar);
        // Has to come last: it applies the column width and places both panes, which must exist by
        // then.
        m_splitter.RecalcLayout();
    }

    // These three are raw handles that nothing releases automatically; TearDown does it.
    HFONT m_font = nullptr;
    HIMAGELIST m_images = nullptr;
    HBITMAP m_bar = nullptr;
    // Declared before the controls, so it is destroyed after them.
    CGalleryWnd m_gallery;
    static constexpr int kButtons = 7;
    CImageButton m_buttons[kButtons];
    CLinkLabel m_link;
    CWaitBar m_waitBar;
    CColumnListCtrl m_list;
    CChatRichEdit m_chat;
    CSkinSplitterWnd m_splitter;
};

TEST_F(ControlsGallery, EveryControlDrawsInOneWindow)
{
    CTestImage shot;
    ASSERT_TRUE(YatCaptureWindow(m_gallery, shot));
    ASSERT_TRUE(shot.WritePng(YatScreenshotPath("controls_gallery.png")));
    ASSERT_EQ(shot.Width(), kWidth);
    ASSERT_EQ(shot.Height(), kHeight);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(Count(shot, CRect(10, 8, 100, 24), face, false), 20) << "a caption";

    // Image buttons: the face of each state (checked and pressed in the
    // hover colour), the icon at the left margin beside a caption and
    // centred without one, moved by (1, 1) when pressed.
    struct ButtonCase {
        COLORREF face;
        COLORREF iconEdge;    // at the icon's (1, 1); CLR_INVALID: embossed
        COLORREF iconCentre;  // at its (8, 8)
        int shift;
    };
    const COLORREF grey = RGB(84, 84, 84);  // 0.299 R + 0.587 G + 0.114 B of the blue
    // The gold by the same weights: 0.299 * 255 + 0.587 * 200 = 193.6, cut to 193. The blue gives
    // 84.6, cut to 84; rounding would miss both by one.
    const COLORREF greyGold = RGB(193, 193, 193);
    const ButtonCase buttons[kButtons] = {
        {kButtonFace, kIconBlue, kIconGold, 0},   // normal
        {kButtonHover, kIconBlue, kIconGold, 0},  // checked, not shifted
        {kButtonFace, CLR_INVALID, 0, 0},         // disabled
        {kButtonFace, kIconBlue, kIconGold, 0},   // icon only
        {kButtonFocus, kIconBlue, kIconGold, 0},  // focused
        {kButtonHover, kIconBlue, kIconGold, 1},  // pressed
        {kButtonFace, grey, greyGold, 0},         // the grey second icon
    };
    for (int i = 0; i < kButtons; ++i) {
        SCOPED_TRACE(i);
        const ButtonCase& c = buttons[i];
        CRect r = ButtonRect(i);
        // Button 3 has no caption, so its icon is centred: 220 + (64 - 16) / 2 = 244. The pressed
        // button 5 has its icon at 540 + 3 + 1 = 544 across and 500 + 10 + 1 = 511 down.
        int iconX = (i == 3 ? r.left + (kButtonWidth - 16) / 2 : r.left + 3) + c.shift;
        int iconY = r.top + (kButtonHeight - 16) / 2 + c.shift;
        EXPECT_EQ(shot.GetPixel(r.left + 1, r.top + 1), c.face);
        if (c.iconEdge != CLR_INVALID) {
            EXPECT_EQ(shot.GetPixel(iconX + 1, iconY + 1), c.iconEdge);
            EXPECT_EQ(shot.GetPixel(iconX + 8, iconY + 8), c.iconCentre);
        } else {
            // An embossed icon has no fixed colour at a given point, so the check is that no blue
            // is left and that enough of the shadow colour is there.
            EXPECT_EQ(Count(shot, r, kIconBlue), 0);
            EXPECT_GT(Count(shot, r, ::GetSysColor(COLOR_BTNSHADOW)), 10);
        }
        if (i != 3) {
            // Starts 22 pixels in, past the icon, which ends at 19, or 20 when pressed, so that
            // only caption pixels are counted.
            CRect caption(r.left + 22, r.top + 4, r.right, r.bottom - 4);
            EXPECT_GT(Count(shot, caption, c.face, false), 20) << "the caption";
        }
    }

    // The link label in its link colour.
    EXPECT_GT(Count(shot, kLinkRect, 0xEE0000), 10);

    // The gradient: the first stop at its start, the last one at its end.
    const int midY = kGradientRect.CenterPoint().y;
    EXPECT_EQ(shot.GetPixel(kGradientRect.left, midY), kGradientStops[0]);
    // The right edge is exclusive, so right - 1 is the last column drawn. The tolerance of 4
    // allows for the gradient being a little short of the stop there.
    EXPECT_TRUE(Near(shot.GetPixel(kGradientRect.right - 1, midY), kGradientStops[2], 4))
        << std::hex << shot.GetPixel(kGradientRect.right - 1, midY);
    EXPECT_TRUE(Near(shot.GetPixel(kGradientRect.CenterPoint().x, midY), kGradientStops[1], 4))
        << std::hex << shot.GetPixel(kGradientRect.CenterPoint().x, midY);

    // The wait bar two ticks on: the base colour in band 5.
    for (int i = 0; i < 6; ++i) {
        // Samples the middle of each 46 pixel band. Two ticks move the pattern two bands to the
        // right: band 2 shows entry 0 and band 5 entry 3, the base. Adding 6 keeps the index from
        // going negative for bands 0 and 1.
        EXPECT_EQ(shot.GetPixel(kWaitBarRect.left + 46 * i + 23, kWaitBarRect.CenterPoint().y),
                  kWaitBands[(i + 6 - kWaitTicks) % 6])
            << "band " << i;
    }
    EXPECT_EQ(shot.GetPixel(kWaitBarRect.left + 46 * 5 + 23, kWaitBarRect.top), kWaitBase);

    // The column list: four columns from its layout, text on the rows.
    EXPECT_EQ(m_list.Header().GetItemCount(), 4);
    EXPECT_EQ(m_list.GetItemCount(), 4);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // Begins 30 pixels down to leave out the header, so the pixels counted come from the rows.
    CRect rows(kListRect.left + 4, kListRect.top + 30, kListRect.left + 260, kListRect.top + 100);
    EXPECT_GT(Count(shot, rows, window, false), 100);
    EXPECT_GT(
        Count(shot, CRect(kListRect.left + 4, kListRect.top + 120, kListRect.right - 4, kListRect.bottom - 4), window),
        1000)
        << "the empty rows below";

    // The chat display: the red run, the face picture whole.
    EXPECT_GT(Count(shot, kChatRect, kChatRed), 20);
    // The count is exact, so it fails if the picture is scaled, clipped or drawn twice. No text
    // run uses either face colour.
    EXPECT_EQ(Count(shot, kChatRect, kFaceTop), 24 * 10);
    EXPECT_EQ(Count(shot, kChatRect, kFaceBottom), 24 * 10);

    // The splitter: the bar between the panes tiled from the splitter's
    // origin, white panes.
    const int barX = 1 + kSplitterColumn + 1;  // the border, the column, the grown pane
    for (int y : {5, 100, 250}) {
        for (int x : {barX, barX + 2}) {
            // The pattern is counted from the splitter's corner, not the bar's. At x 202, y 100
            // the tile pixel is (10, 4): 14 / 4 = 3 is odd, so dark. At x 204 it is (12, 4): 16 /
            // 4 = 4, so light.
            EXPECT_EQ(shot.GetPixel(kSplitterRect.left + x, kSplitterRect.top + y), BarPixel(x % 16, y % 16))
                << x << "," << y;
        }
    }
    EXPECT_EQ(shot.GetPixel(kSplitterRect.left + 100, kSplitterRect.top + 200), window);
    EXPECT_EQ(shot.GetPixel(kSplitterRect.right - 100, kSplitterRect.top + 200), window);

    // The menus: the flat one's face margin and light selection, the
    // classic one's highlighted selection, both with the red image.
    const int* top = m_gallery.rowTop;
    EXPECT_EQ(shot.GetPixel(kFlatMenuX + 10, top[0] + 1), m_gallery.flatMenu.face);
    EXPECT_EQ(shot.GetPixel(kFlatMenuX + kMenuWidth - 2, top[0] + 5), RGB(255, 255, 255));
    EXPECT_EQ(shot.GetPixel(kFlatMenuX + 10, top[1] + 5), LightenColor(m_gallery.flatMenu.highlight, 0.7));
    EXPECT_EQ(shot.GetPixel(kClassicMenuX + 40, top[1] + 2), m_gallery.classicMenu.highlight);
    for (int x : {kFlatMenuX, kClassicMenuX}) {
        SCOPED_TRACE(x);
        // The strip 24 pixels wide holds the image, whose red square has 100 pixels; more than
        // half must show. Row 6 has the same image but is disabled, so no pure red may remain
        // there.
        EXPECT_GT(Count(shot, CRect(x, top[4], x + 24, top[5]), kRed), 50);
        EXPECT_EQ(Count(shot, CRect(x, top[6], x + 24, top[7]), kRed), 0) << "disabled";
        EXPECT_GT(Count(shot, CRect(x + 24, top[0], x + kMenuWidth, top[1]), RGB(0, 0, 0)), 5) << "text";
    }
}

TEST_F(ControlsGallery, NoticeRisesBesideTheGallery)
{
    CTestImage shot;
    bool gone = false;
    CGalleryNotice* notice = new CGalleryNotice(&shot, &gone);
    notice->SetSize(240, 120);
    notice->SetLeft(kLeft + kWidth + 10);
    // The gallery ends at 60 + 640 = 700 on the screen. Raising the base line by the distance from
    // there to the bottom of the work area sets the notice level with the gallery's lower edge.
    notice->RaiseBaseLine(notice->WorkArea().bottom - (kTop + kHeight));
    notice->SetStartColor(kNoticeStart);
    notice->SetEndColor(RGB(255, 255, 255));
    notice->SetShowTime(30);
    ASSERT_TRUE(notice->Create(IDD_GALLERY_NOTICE, &m_gallery));
    DWORD start = ::GetTickCount();
    // Waits until the notice's destructor sets gone, at most eight seconds. The unsigned
    // difference stays right even if the tick count wraps round meanwhile.
    while (!gone && ::GetTickCount() - start < 8000) {
        YatPumpMessages(20);
    }
    ASSERT_TRUE(gone);
    ASSERT_FALSE(shot.IsEmpty());
    ASSERT_TRUE(shot.WritePng(YatScreenshotPath("controls_gallery_notice.png")));
    // Risen to its height less one step; the upper half the start colour,
    // the bottom row nearly white, the text drawn on it.
    EXPECT_EQ(shot.Width(), 240);
    EXPECT_EQ(shot.Height(), 115);
    EXPECT_EQ(shot.GetPixel(200, 40), kNoticeStart);
    // Row 114 is the last of the 115 captured.
    EXPECT_GT(GetRValue(shot.GetPixel(200, 114)), 0xC0);
    // The top 40 rows lie in the half that keeps the start colour, so other colours there come
    // from the text.
    EXPECT_GT(Count(shot, CRect(0, 0, 240, 40), kNoticeStart, false), 30);
}

}  // namespace
