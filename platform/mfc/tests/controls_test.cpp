// The controls under Wine: each wrapper's effect read back through the
// control's own messages, owner drawing and WM_CTLCOLOR reaching the control
// through its parent's reflection (pixels checked), image lists drawn into a
// DIB, and every class bound to a dialog template by DDX_Control.
#include "mfc/controls.h"
#include "mfc/dialog.h"

#include "controls_test_ids.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A shown pop-up of ours, the parent of the controls under test.
class CParentWnd : public CWnd {
public:
    // The default style shows the window, which owner drawing needs. Tests that just exchange
    // messages with the controls pass WS_POPUP and keep it hidden.
    BOOL Make(int width = 320, int height = 240, DWORD style = WS_POPUP | WS_VISIBLE)
    {
        return CreateEx(0, nullptr, "", style, 0, 0, width, height, nullptr, nullptr);
    }
};

// GetWindowRect gives screen coordinates. The rectangle is mapped as two points, its corners, into
// the parent's client area, where the captured pictures have their origin.
CRect ChildRect(HWND parent, HWND child)
{
    CRect r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The text is asked for by message and not through the wrapper, so a wrong SetItemText cannot be
// hidden by an equally wrong GetItemText. The row travels in wParam and the column in the
// structure. At most 127 bytes come back, and a missing cell reads as an empty string because the
// buffer starts zeroed.
std::string RawItemText(HWND list, int row, int sub)
{
    char text[128] = {};
    LVITEMA item = {};
    item.iSubItem = sub;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// ---- list view ----

class ListCtrlTest : public ::testing::Test {
protected:
    // Report mode is needed for columns and a header. A fatal failure here makes the framework
    // skip the test body, so the tests can rely on three columns and four rows.
    void SetUp() override
    {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 5));
        ASSERT_EQ(list.InsertColumn(0, "用户名", LVCFMT_LEFT, 100, 0), 0);
        ASSERT_EQ(list.InsertColumn(1, "昵称", LVCFMT_RIGHT, 50, 1), 1);
        ASSERT_EQ(list.InsertColumn(2, "级别", LVCFMT_CENTER, 60, 2), 2);
        for (const char* name : {"张三", "李四", "王五", "赵六"}) {
            // Inserting at the current count appends, so the rows keep the order of the names.
            ASSERT_GE(list.InsertItem(list.GetItemCount(), name), 0);
        }
    }
    // The header is asked for from the control itself, which gives the tests a handle to check the
    // wrapper's GetHeaderCtrl against.
    HWND Header() const { return reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0)); }

    // Members are destroyed in reverse order, so the list object goes before the parent it was
    // created in.
    CParentWnd parent;
    CListCtrl list;
};

TEST_F(ListCtrlTest, ColumnsAreInsertedWithCaptionFormatAndWidth)
{
    struct Case {
        int index;
        const char* caption;
        int format;
        int width;
    };
    for (const Case& c : std::vector<Case>{
             {0, "用户名", LVCFMT_LEFT, 100}, {1, "昵称", LVCFMT_RIGHT, 50}, {2, "级别", LVCFMT_CENTER, 60}}) {
        char text[64] = {};
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(
            ::SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(text, c.caption) << c.index;
        // The format can carry other bits, so just the justification is compared.
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, c.format) << c.index;
        EXPECT_EQ(column.cx, c.width) << c.index;
        EXPECT_EQ(list.GetColumnWidth(c.index), c.width) << c.index;
    }
    EXPECT_TRUE(list.SetColumnWidth(1, 77));
    EXPECT_EQ(::SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 77);
    EXPECT_EQ(::SendMessageA(Header(), HDM_GETITEMCOUNT, 0, 0), 3);

    // Deleting column 0 as often as the header counts leaves none.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    // The count is read once, before the first deletion. Column 0 is deleted each time because the
    // remaining columns move down.
    for (int n = header->GetItemCount(); n > 0; --n) {
        EXPECT_TRUE(list.DeleteColumn(0));
    }
    EXPECT_EQ(header->GetItemCount(), 0);
    EXPECT_EQ(::SendMessageA(Header(), HDM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListCtrlTest, CellTextsReadBackThroughTheControl)
{
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_TRUE(list.SetItemText(1, 1, "小李"));
    EXPECT_TRUE(list.SetItemText(3, 2, "大师"));
    EXPECT_EQ(RawItemText(list, 1, 0), "李四");
    EXPECT_EQ(RawItemText(list, 1, 1), "小李");
    EXPECT_EQ(RawItemText(list, 3, 2), "大师");
    EXPECT_STREQ(list.GetItemText(1, 1), "小李");
    EXPECT_STREQ(list.GetItemText(0, 0), "张三");
    // An empty cell and a row that does not exist both give an empty string, so the result alone
    // does not tell them apart.
    EXPECT_STREQ(list.GetItemText(0, 1), "");
    EXPECT_STREQ(list.GetItemText(42, 0), "");

    // A text longer than the first buffer comes back whole.
    std::string longText;
    // The text is 300 letters with a multi-byte character behind them, so a cut at the buffer size
    // loses the end and fails the comparison.
    for (int i = 0; i < 300; ++i) {
        longText += static_cast<char>('a' + i % 26);
    }
    longText += "尾";
    EXPECT_TRUE(list.SetItemText(2, 2, longText.c_str()));
    EXPECT_EQ(std::string(list.GetItemText(2, 2)), longText);

    // The buffer form cuts and always ends the text.
    EXPECT_TRUE(list.SetItemText(2, 1, "second"));
    // The x filling makes a missing terminator visible. Four bytes hold three characters and the
    // terminator, and the result counts the characters alone.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(list.GetItemText(2, 1, small, sizeof small), 3);
    EXPECT_STREQ(small, "sec");
    // A missing row must still write the terminator, or the caller would read what was in the
    // buffer before.
    char none[2] = {'x', 'x'};
    EXPECT_EQ(list.GetItemText(42, 0, none, sizeof none), 0);
    EXPECT_STREQ(none, "");

    // The rows below move up, so the former row 1 is now row 0.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(RawItemText(list, 0, 0), "李四");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListCtrlTest, ImagesAndItemData)
{
    // No image list is attached in this fixture. The control just stores the number and gives it
    // back.
    EXPECT_EQ(list.InsertItem(4, "孙七", 3), 4);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = 4;
    ASSERT_TRUE(::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.iImage, 3);

    EXPECT_TRUE(list.SetItemData(2, 0xBEEF));
    EXPECT_EQ(list.GetItemData(2), 0xBEEFu);
    // Rows without data and rows that do not exist both give 0, so 0 is no proof that a row
    // exists.
    EXPECT_EQ(list.GetItemData(1), 0u);
    EXPECT_EQ(list.GetItemData(42), 0u);
    // Searching by lParam shows that SetItemData stored the value in the item itself, where the
    // control's own search can find it.
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = 0xBEEF;
    EXPECT_EQ(list.FindItem(&find), 2);
}

TEST_F(ListCtrlTest, SelectedRowsAreWalkedInOrder)
{
    struct Case {
        std::vector<int> selected;
    };
    // The cases cover no row, the first row, rows with a gap between them and all rows.
    for (const Case& c : std::vector<Case>{{{}}, {{0}}, {{1, 3}}, {{0, 1, 2, 3}}}) {
        // Index -1 addresses all items at once, and state 0 under this mask clears the selection
        // left by the case before.
        EXPECT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED));
        for (int row : c.selected) {
            EXPECT_TRUE(list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED));
        }
        std::vector<int> walked;
        // With nothing selected the first position is null and the loop is not entered.
        // GetNextSelectedItem returns the row and moves pos to the following selected one.
        for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) {
            walked.push_back(list.GetNextSelectedItem(pos));
        }
        EXPECT_EQ(walked, c.selected);
        EXPECT_EQ(list.GetSelectedCount(), c.selected.size());
        // A search from -1 starts before row 0, so row 0 itself can be found.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), c.selected.empty() ? -1 : c.selected.front());
        // The unselected rows are checked too, so a stray selection would show.
        for (int row = 0; row < 4; ++row) {
            bool want = std::find(c.selected.begin(), c.selected.end(), row) != c.selected.end();
            EXPECT_EQ(::SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0, want);
        }
    }
    // Clearing the selected bit keeps the others.
    EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(list.SetItemState(2, 0, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
}

TEST_F(ListCtrlTest, ExtendedStyleHitTestAndRowRectangles)
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    DWORD ex = static_cast<DWORD>(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(ex & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    EXPECT_EQ(list.GetExtendedStyle(), ex);

    for (int row = 0; row < 4; ++row) {
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS)) << row;
        UINT flags = 0;
        // The row is 100 + 50 + 60 = 210 pixels wide, so its centre lies near x = 105, in the
        // second column. Such a point counts as on the item because of LVS_EX_FULLROWSELECT set
        // above.
        EXPECT_EQ(list.HitTest(r.CenterPoint(), &flags), row);
        EXPECT_NE(flags & LVHT_ONITEM, 0u);
    }
    // The control is 200 pixels high and four rows do not reach down to y = 195, so the point is
    // on no item.
    EXPECT_EQ(list.HitTest(CPoint(5, 195)), -1);
}

TEST_F(ListCtrlTest, HeaderWrapperIsTheBoundObjectOrTheListsOwn)
{
    CHeaderCtrl* view = list.GetHeaderCtrl();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSafeHwnd(), Header());
    EXPECT_EQ(view->GetItemCount(), 3);
    EXPECT_EQ(CWnd::FromHandlePermanent(Header()), nullptr);  // the view binds nothing

    // Once an object is bound to the header's window, GetHeaderCtrl must return that object and no
    // longer its own view, so that callers reach the derived class.
    CHeaderCtrl bound;
    ASSERT_TRUE(bound.SubclassWindow(Header()));
    EXPECT_EQ(list.GetHeaderCtrl(), &bound);
    CRect r;
    EXPECT_TRUE(bound.GetItemRect(0, &r));
    EXPECT_EQ(r.Width(), 100);
    // The binding ends while both sides still exist: bound goes at the end of this body, but the
    // header window lives on until the fixture is destroyed.
    bound.UnsubclassWindow();
}

// An owner-drawn control whose DrawItem fills the item with one colour and
// counts its calls.
template <class Base, COLORREF kColour> class CFilled : public Base {
public:
    int drawn = 0;
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        ++drawn;
        // A brush belongs to no device context, so it has to be deleted after each fill. Otherwise
        // each repaint would leave a GDI object behind.
        HBRUSH brush = ::CreateSolidBrush(kColour);
        ::FillRect(dis->hDC, &dis->rcItem, brush);
        ::DeleteObject(brush);
    }
};

// A header item drawn by its owner: the list view (ours) reflects the
// header's WM_DRAWITEM to the header's object.
using CFillHeader = CFilled<CHeaderCtrl, kBlue>;

TEST_F(ListCtrlTest, OwnerDrawnHeaderItemIsDrawnByTheHeadersObject)
{
    CFillHeader header;
    // Reflection needs an object bound to the header's window. Without the binding there would be
    // no DrawItem of ours to call.
    ASSERT_TRUE(header.SubclassWindow(Header()));
    HDITEMA item = {};
    // The mask limits both the read and the write to the format. The justification is read first
    // and kept, and the caption and width are not touched.
    item.mask = HDI_FORMAT;
    ASSERT_TRUE(header.GetItem(0, &item));
    item.fmt |= HDF_OWNERDRAW;
    ASSERT_TRUE(header.SetItem(0, &item));
    header.Invalidate();
    // UpdateWindow sends the paint message at once for the area just invalidated. Pumping then
    // handles messages still in the queue before the picture is taken.
    header.UpdateWindow();
    YatPumpMessages(200);
    EXPECT_GT(header.drawn, 0);

    CRect r;
    header.GetItemRect(0, &r);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(header, shot));
    EXPECT_EQ(shot.GetPixel(r.CenterPoint().x, r.CenterPoint().y), kBlue);
    CRect other;
    header.GetItemRect(1, &other);
    // Item 1 did not get HDF_OWNERDRAW, so it must not be filled. This shows that the flag of the
    // single item decides, not the binding.
    EXPECT_NE(shot.GetPixel(other.CenterPoint().x, other.bottom - 2), kBlue);
    YatSaveWindowShot(parent, "controls_list_owner_header.png");
    header.UnsubclassWindow();
}

// ---- image lists ----

// A bitmap of 8 x 8 pixels: the left half colour, the right half magenta.
HBITMAP MakeHalfBitmap(COLORREF colour)
{
    // The bitmap is made from the screen's context. A new memory context holds a monochrome
    // bitmap, and a bitmap compatible with it would have no colours.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
    HDC dc = ::CreateCompatibleDC(screen);
    // The context's first bitmap is kept and put back before the context is deleted. The new one
    // must not stay selected, since a bitmap can be selected into one context at a time and the
    // callers use it further.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ::SetPixel(dc, x, y, x < 4 ? colour : kMagenta);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// A 32-bit DIB section filled white, selected into a memory DC.
class CCanvas {
public:
    CCanvas(int width, int height) : m_width(width)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from top to bottom, so row y starts at y * width.
        // Pixels of 32 bits need no padding at the end of a row.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        // The pixel pointer is filled in by this call and points into memory of the bitmap. It is
        // valid until the bitmap is deleted in the destructor.
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        dc.CreateCompatibleDC(nullptr);
        m_old = ::SelectObject(dc, m_bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    // The body runs before the members are destroyed, so dc still exists here. The bitmap has to
    // be taken out of it before it can be deleted.
    ~CCanvas()
    {
        ::SelectObject(dc, m_old);
        ::DeleteObject(m_bitmap);
    }
    // GDI may hold drawing calls back in a batch, so it is flushed before the memory is read
    // directly. The pixel has red in bits 16 to 23 while a COLORREF has it in the lowest byte, so
    // the channels are reordered: 0x00FF0000 becomes RGB(255, 0, 0).
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    CDC dc;

private:
    int m_width;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

TEST(ImageList, MaskedImagesDrawTheirPixels)
{
    CImageList images;
    // ILC_MASK gives the list a mask, without which the magenta half could not become transparent.
    // The list starts with room for one image, so the second Add makes it grow.
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1));
    CBitmap red;
    CBitmap green;
    ASSERT_TRUE(red.Attach(MakeHalfBitmap(kRed)));
    ASSERT_TRUE(green.Attach(MakeHalfBitmap(kGreen)));
    EXPECT_EQ(images.Add(&red, kMagenta), 0);
    EXPECT_EQ(images.Add(&green, kMagenta), 1);
    EXPECT_EQ(images.GetImageCount(), 2);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(images.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 8);

    struct Case {
        int index;
        COLORREF inside;
    };
    for (const Case& c : std::vector<Case>{{0, kRed}, {1, kGreen}}) {
        CCanvas canvas(20, 20);
        // The image covers x 4 to 11 and y 6 to 13, with its coloured half at x 4 to 7. So (5, 7)
        // and (7, 13) are coloured, (9, 7) falls in the masked half and (3, 7) is one pixel left
        // of the image.
        ASSERT_TRUE(images.Draw(&canvas.dc, c.index, CPoint(4, 6), ILD_TRANSPARENT));
        EXPECT_EQ(canvas.At(5, 7), c.inside) << c.index;
        EXPECT_EQ(canvas.At(7, 13), c.inside) << c.index;
        EXPECT_EQ(canvas.At(9, 7), kWhite) << c.index;  // the mask colour
        EXPECT_EQ(canvas.At(3, 7), kWhite) << c.index;  // outside the image
    }

    // Replace and Remove change what an index draws.
    EXPECT_TRUE(images.Replace(0, &green, nullptr));
    CCanvas replaced(20, 20);
    images.Draw(&replaced.dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(replaced.At(1, 1), kGreen);
    // Removing image 0 moves the second image down to index 0, where ExtractIcon then finds it.
    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(images.GetImageCount(), 1);

    // The extracted icon is a new one that belongs to the caller. It is destroyed once Add and
    // Replace have copied it into the list.
    HICON icon = images.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(images.Add(icon), 1);
    // Replacing with an icon returns the index and adds nothing, so the count stays at the 2 that
    // Add brought it to.
    EXPECT_EQ(images.Replace(0, icon), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    ::DestroyIcon(icon);
    EXPECT_EQ(images.ExtractIcon(7), nullptr);
}

TEST(ImageList, WrapperOwnsItsListAndTheListViewOnlyBorrowsIt)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    ASSERT_EQ(images.Add(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512))), 0);
    ASSERT_EQ(images.GetImageCount(), 1);
    // The raw handle is kept so that the image list can still be asked for its count without going
    // through the wrapper or the list view.
    HIMAGELIST handle = images;
    {
        // The inner scope ends the list view and its parent before the handle is checked again
        // below.
        CParentWnd parent;
        ASSERT_TRUE(parent.Make(100, 100, WS_POPUP));
        CListCtrl list;
        ASSERT_TRUE(list.Create(LVS_REPORT, CRect(0, 0, 80, 80), &parent, 1));
        EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
        EXPECT_EQ(list.GetImageList(LVSIL_SMALL), handle);
        // Create was given LVS_REPORT alone, so the wrapper supplies this bit. Without it the list
        // view would destroy the image list along with itself, and the wrapper would be left with
        // a dead handle.
        EXPECT_NE(list.GetStyle() & LVS_SHAREIMAGELISTS, 0u);
    }
    // The list view is gone and the image list is not.
    EXPECT_EQ(::ImageList_GetImageCount(handle), 1);

    // Detach hands the list over to the caller. The wrapper then holds null, so DeleteImageList
    // has nothing to delete and returns FALSE.
    HIMAGELIST given = images.Detach();
    EXPECT_EQ(given, handle);
    EXPECT_EQ(images.GetSafeHandle(), nullptr);
    EXPECT_FALSE(images.DeleteImageList());
    CImageList again;
    EXPECT_TRUE(again.Attach(given));
    EXPECT_EQ(again.GetImageCount(), 1);
    // Attaching null is refused and must leave the list that is already held in place.
    EXPECT_FALSE(again.Attach(nullptr));
    EXPECT_EQ(again.GetSafeHandle(), given);
}

// ---- buttons, statics, edits, combo boxes ----

TEST(Button, CheckStatesReadBackThroughTheControl)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(200, 100, WS_POPUP));
    CButton check;
    // The third state needs a three-state style; an ordinary check box has just checked and
    // unchecked.
    ASSERT_TRUE(check.Create("三态", BS_AUTO3STATE | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 7));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    // Each state differs from the one before it, so a SetCheck that did nothing would fail on the
    // first step.
    for (int state : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}) {
        check.SetCheck(state);
        EXPECT_EQ(::SendMessageA(check, BM_GETCHECK, 0, 0), state);
        EXPECT_EQ(check.GetCheck(), state);
    }
    CString caption;
    check.GetWindowText(caption);
    EXPECT_STREQ(caption, "三态");
    EXPECT_EQ(check.GetDlgCtrlID(), 7);
    EXPECT_EQ(::GetParent(check), parent.GetSafeHwnd());

    CButton push;
    ASSERT_TRUE(push.Create("确定", BS_PUSHBUTTON, CRect(0, 30, 60, 50), &parent, 8));
    push.SetButtonStyle(BS_DEFPUSHBUTTON);
    // The style holds other bits besides the button type, so it is masked before the comparison.
    // The same bits are then read from the window itself.
    EXPECT_EQ(push.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongPtrA(push, GWL_STYLE)) & BS_TYPEMASK,
              static_cast<DWORD>(BS_DEFPUSHBUTTON));

    CButton iconButton;
    ASSERT_TRUE(iconButton.Create("", BS_ICON, CRect(70, 30, 100, 60), &parent, 9));
    HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
    // SetIcon returns the image that was there before, which is null the first time.
    EXPECT_EQ(iconButton.SetIcon(icon), nullptr);
    EXPECT_EQ(iconButton.GetIcon(), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(iconButton, BM_GETIMAGE, IMAGE_ICON, 0)), icon);
}

// A BS_OWNERDRAW button painted by its object: the parent reflects its
// WM_DRAWITEM to the button's DrawItem.
using CFillButton = CFilled<CButton, kGreen>;

TEST(Button, OwnerDrawnButtonIsDrawnByItsObject)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(120, 60));
    CFillButton button;
    // Both the button and its parent are visible, because a hidden button is not asked to draw.
    ASSERT_TRUE(button.Create("", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 3));
    parent.UpdateWindow();
    YatPumpMessages(200);
    EXPECT_GT(button.drawn, 0);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(parent, shot));
    // The button covers (10, 10) to (60, 40), so (35, 25) is its centre. The point (90, 25) lies
    // to its right on the parent, which must not be filled.
    EXPECT_EQ(shot.GetPixel(35, 25), kGreen);
    EXPECT_NE(shot.GetPixel(90, 25), kGreen);
    YatSaveWindowShot(parent, "controls_owner_button.png");
}

TEST(Static, PicturesAreShown)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(100, 100, WS_POPUP));
    CStatic picture;
    ASSERT_TRUE(picture.Create("", SS_BITMAP, CRect(0, 0, 40, 40), &parent, 11));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(MakeHalfBitmap(kRed)));
    EXPECT_EQ(picture.SetBitmap(bitmap), nullptr);
    EXPECT_EQ(picture.GetBitmap(), static_cast<HBITMAP>(bitmap));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(::SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)),
              static_cast<HBITMAP>(bitmap));
    picture.SetBitmap(nullptr);  // the control gives the bitmap back before it goes

    CStatic iconStatic;
    ASSERT_TRUE(iconStatic.Create("", SS_ICON, CRect(50, 0, 90, 40), &parent, 12));
    HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
    iconStatic.SetIcon(icon);
    EXPECT_EQ(iconStatic.GetIcon(), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(iconStatic, STM_GETICON, 0, 0)), icon);
}

TEST(Edit, SelectionReplacementAndLimit)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(200, 100, WS_POPUP));
    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_AUTOHSCROLL | WS_BORDER, CRect(0, 0, 150, 20), &parent, 4));
    edit.SetWindowText("abcdef");
    // The start is included and the end is not: 1 to 3 selects "bc". The variables start at -1 so
    // that a GetSel that wrote nothing would show.
    edit.SetSel(1, 3);
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // The first two characters, "ab", are replaced and "cdef" stays behind the new one.
    edit.SetSel(0, 2);
    edit.ReplaceSel("甲");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "甲cdef");

    edit.LimitText(5);
    EXPECT_EQ(edit.GetLimitText(), 5u);
    EXPECT_EQ(::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // Both names set the same limit, so the second call replaces the 5 set by the first.
    edit.SetLimitText(61);
    EXPECT_EQ(edit.GetLimitText(), 61u);

    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_NE(edit.GetStyle() & ES_READONLY, 0u);
    EXPECT_TRUE(edit.SetReadOnly(FALSE));
    EXPECT_EQ(edit.GetStyle() & ES_READONLY, 0u);
}

TEST(Edit, LinesAreCopiedWithinTheBuffer)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(200, 100, WS_POPUP));
    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_MULTILINE | ES_AUTOVSCROLL, CRect(0, 0, 180, 80), &parent, 4));
    edit.SetWindowText("第一行\r\nsecond line\r\n3");
    EXPECT_EQ(edit.GetLineCount(), 3);
    struct Case {
        int line;
        int size;
        const char* want;
    };
    // The size includes the terminator. "second line" has 11 characters, so 12 bytes just hold it,
    // 7 leave room for "second" and 1 for the terminator alone. EM_GETLINE takes the size from a
    // 16-bit word at the start of the buffer and adds no terminator, so the wrapper has to handle
    // both, and a one-byte buffer has no room for that word.
    for (const Case& c : std::vector<Case>{{0, 64, "第一行"},
                                           {1, 64, "second line"},
                                           {1, 12, "second line"},
                                           {1, 7, "second"},
                                           {1, 3, "se"},
                                           {1, 2, "s"},
                                           {1, 1, ""},
                                           {2, 64, "3"}}) {
        // Four extra bytes follow the size passed in. The first of them must still be '#' after
        // the call.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 4, '#');
        int got = edit.GetLine(c.line, buffer.data(), c.size);
        EXPECT_STREQ(buffer.data(), c.want) << c.line << " " << c.size;
        EXPECT_EQ(got, static_cast<int>(strlen(c.want))) << c.line << " " << c.size;
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#') << "written past the buffer: " << c.size;
    }
    // A line that does not exist gives length 0, but the buffer must still be ended, or the old x
    // characters would be read as a line.
    char none[8] = "xxxxxxx";
    EXPECT_EQ(edit.GetLine(9, none, sizeof none), 0);
    EXPECT_STREQ(none, "");
    EXPECT_EQ(edit.GetLine(0, nullptr, 8), 0);
}

TEST(ComboBox, StringsAndSelection)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(200, 240, WS_POPUP));
    CComboBox combo;
    // The drop-down style has an edit field, which is why GetWindowText returns the selected
    // string and SetEditSel works. The list is not sorted, so the strings get indexes in the order
    // they are added.
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | CBS_NOINTEGRALHEIGHT, CRect(0, 0, 150, 200),
                             &parent, 1));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.AddString("红色"), 0);
    EXPECT_EQ(combo.AddString("绿色"), 1);
    EXPECT_EQ(combo.AddString("蓝色"), 2);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString edited;
    combo.GetWindowText(edited);
    EXPECT_STREQ(edited, "绿色");

    struct Case {
        int index;
        int result;
        const char* text;
    };
    // The result counts bytes: two characters at two bytes each give 4. The string starts as "old"
    // to show that a bad index empties it and does not leave the previous text.
    for (const Case& c : std::vector<Case>{{0, 4, "红色"}, {2, 4, "蓝色"}, {3, CB_ERR, ""}, {-1, CB_ERR, ""}}) {
        CString text("old");
        EXPECT_EQ(combo.GetLBText(c.index, text), c.result) << c.index;
        EXPECT_STREQ(text, c.text) << c.index;
    }
    EXPECT_EQ(combo.SetCurSel(9), CB_ERR);
    // The control answers CB_ERR although clearing succeeds, so the result cannot be told from a
    // failure. The GetCurSel after it shows the effect.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);  // -1 clears the selection
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);

    // Inserting at the front moves the others up by one, which puts the last string at 3.
    // DeleteString returns how many strings are left, and the last string is back at 2.
    EXPECT_EQ(combo.InsertString(0, "黄色"), 0);
    EXPECT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.FindStringExact(-1, "蓝色"), 3);
    EXPECT_EQ(combo.SetItemData(3, 77), 1);
    EXPECT_EQ(combo.GetItemData(3), 77u);
    EXPECT_EQ(combo.DeleteString(0), 3);
    EXPECT_EQ(combo.FindStringExact(-1, "蓝色"), 2);
    EXPECT_TRUE(combo.SetEditSel(0, 1));
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
}

// ---- tooltips ----

std::string ToolText(HWND tip, HWND owner, UINT_PTR id)
{
    char text[80] = {};
    TOOLINFOA info = {};
    // This size leaves out the structure's last field, which older common controls do not know.
    // Calls with a size they do not know would be refused.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    // A tool is identified by its window and its id together, so both must match what AddTool
    // registered.
    info.hwnd = owner;
    info.uId = id;
    info.lpszText = text;
    ::SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

TEST(ToolTip, ToolsAreAddedUpdatedAndRemoved)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make(200, 100, WS_POPUP));
    CButton button;
    ASSERT_TRUE(button.Create("", BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 2));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    EXPECT_EQ(CWnd::FromHandlePermanent(tip), &tip);
    // A tooltip is a pop-up window, so the wrapper's parent shows up as its owner.
    EXPECT_EQ(::GetWindow(tip, GW_OWNER), parent.GetSafeHwnd());
    EXPECT_EQ(tip.GetToolCount(), 0);

    CRect area(0, 0, 50, 30);
    // The first tool is an area of the parent with a number of its own.
    EXPECT_TRUE(tip.AddTool(&parent, "提示一", &area, 1));
    EXPECT_TRUE(tip.AddTool(&button, "按钮"));
    EXPECT_EQ(tip.GetToolCount(), 2);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(ToolText(tip, parent, 1), "提示一");
    // A tool that stands for a whole window has that window's handle as its id, so the lookup
    // passes the button's handle twice.
    EXPECT_EQ(ToolText(tip, button, reinterpret_cast<UINT_PTR>(button.GetSafeHwnd())), "按钮");

    tip.UpdateTipText("提示二", &parent, 1);
    // Without an id the call means the whole window, as AddTool did without one.
    tip.UpdateTipText("新按钮", &button);
    EXPECT_EQ(ToolText(tip, parent, 1), "提示二");
    EXPECT_EQ(ToolText(tip, button, reinterpret_cast<UINT_PTR>(button.GetSafeHwnd())), "新按钮");

    CRect moved(10, 10, 20, 20);
    tip.SetToolRect(&parent, 1, &moved);
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = parent;
    info.uId = 1;
    ASSERT_TRUE(::SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(CRect(info.rect), moved);

    tip.DelTool(&parent, 1);
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.DelTool(&button);
    EXPECT_EQ(tip.GetToolCount(), 0);

    tip.SetMaxTipWidth(200);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 200);
    tip.SetDelayTime(TTDT_INITIAL, 123);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 123);
    tip.SetDelayTime(400);
    // The call with a single time sets all delays in proportion, so it replaces the 123 set just
    // before.
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 400);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 4000);  // ten times the show delay
}

// ---- a dialog of every class ----

// Paints itself red through the reflected WM_CTLCOLORSTATIC.
class CColorStatic : public CStatic {
public:
    // The brush is a member because the control goes on using the handle after CtlColor has
    // returned. A local brush would be deleted by then.
    CColorStatic() { brush.CreateSolidBrush(kRed); }
    HBRUSH CtlColor(CDC* dc, UINT)
    {
        ++asked;
        // The background colour fills behind the letters and the returned brush fills the rest.
        // Both are red, so the label shows no seam between text and background.
        dc->SetBkColor(kRed);
        dc->SetTextColor(kWhite);
        return brush;
    }
    CBrush brush;
    int asked = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// Takes its own click first; passOn FALSE lets the parent have it too.
class CReflectButton : public CButton {
public:
    BOOL OnClicked()
    {
        ++clicks;
        // TRUE ends the handling at the button. FALSE lets the click go on to the dialog's
        // OnButton.
        return keep;
    }
    BOOL keep = FALSE;
    int clicks = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(IDD_CONTROLS_TEST) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Each DDX_Control line binds the member to the dialog's control with that id, so messages
        // sent through the member reach the control and reflected ones come back to it.
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CT_STATIC, label);
        DDX_Control(pDX, IDC_CT_CHECK, check);
        DDX_Control(pDX, IDC_CT_BUTTON, button);
        DDX_Control(pDX, IDC_CT_EDIT, edit);
        DDX_Control(pDX, IDC_CT_COMBO, combo);
        DDX_Control(pDX, IDC_CT_LIST, list);
    }
    BOOL OnInitDialog() override
    {
        // The base call runs the data exchange that binds the members. It has to come first,
        // because until then they have no window and the calls below would reach no control.
        CDialog::OnInitDialog();
        check.SetCheck(BST_CHECKED);
        edit.SetWindowText("聊天输入");
        edit.LimitText(61);
        combo.AddString("你好");
        combo.AddString("再见");
        combo.SetCurSel(0);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        list.InsertColumn(0, "用户名", LVCFMT_LEFT, 90, 0);
        list.InsertColumn(1, "昵称", LVCFMT_LEFT, 80, 1);
        list.InsertColumn(2, "积分", LVCFMT_RIGHT, 60, 2);
        const char* rows[][3] = {{"张三", "小张", "100"}, {"李四", "老李", "-20"}, {"王五", "五哥", "0"}};
        for (const auto& row : rows) {
            // The returned row is used for the other two columns, so the texts stay with their own
            // row wherever the control puts it.
            int n = list.InsertItem(list.GetItemCount(), row[0]);
            list.SetItemText(n, 1, row[1]);
            list.SetItemText(n, 2, row[2]);
        }
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        return TRUE;
    }
    void OnButton() { ++parentClicks; }

    CColorStatic label;
    CButton check;
    CReflectButton button;
    CEdit edit;
    CComboBox combo;
    CListCtrl list;
    int parentClicks = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
ON_BN_CLICKED(IDC_CT_BUTTON, OnButton)
END_MESSAGE_MAP()

class ControlsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list view's window class has to be registered before the dialog is made, since a
        // template that names an unknown class cannot be created.
        ASSERT_TRUE(AfxInitCommonControls(ICC_LISTVIEW_CLASSES));
        // OnInitDialog has run by the time Create returns, so the tests find the controls filled.
        ASSERT_TRUE(dlg.Create(IDD_CONTROLS_TEST));
        dlg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.ShowWindow(SW_SHOW);
        dlg.UpdateWindow();
        YatPumpMessages(300);
    }
    void TearDown() override { dlg.DestroyWindow(); }
    CControlsDlg dlg;
};

TEST_F(ControlsDialog, EachClassIsBoundToItsControl)
{
    struct Case {
        int id;
        CWnd* member;
    };
    for (const Case& c : std::vector<Case>{{IDC_CT_STATIC, &dlg.label},
                                           {IDC_CT_CHECK, &dlg.check},
                                           {IDC_CT_BUTTON, &dlg.button},
                                           {IDC_CT_EDIT, &dlg.edit},
                                           {IDC_CT_COMBO, &dlg.combo},
                                           {IDC_CT_LIST, &dlg.list}}) {
        HWND item = ::GetDlgItem(dlg, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(c.member->GetSafeHwnd(), item) << c.id;
        // The two checks cover both directions: the member knows its window, and the window leads
        // back to this very member, which reflection depends on.
        EXPECT_EQ(CWnd::FromHandlePermanent(item), c.member) << c.id;
    }
    // What OnInitDialog did through the members, read back from the controls.
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dlg, IDC_CT_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dlg, IDC_CT_EDIT), EM_GETLIMITTEXT, 0, 0), 61);
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dlg, IDC_CT_COMBO), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(RawItemText(::GetDlgItem(dlg, IDC_CT_LIST), 1, 1), "老李");
    EXPECT_EQ(RawItemText(::GetDlgItem(dlg, IDC_CT_LIST), 1, 2), "-20");
    EXPECT_EQ(RawItemText(::GetDlgItem(dlg, IDC_CT_LIST), 2, 2), "0");
    EXPECT_EQ(dlg.list.GetNextItem(-1, LVNI_SELECTED), 1);
    CString label;
    dlg.label.GetWindowText(label);
    // OnInitDialog sets no label text, so this one comes from the dialog template.
    EXPECT_STREQ(label, "彩色标签");
    YatSaveWindowShot(dlg, "controls_dialog.png");
}

TEST_F(ControlsDialog, ReflectedClickReachesTheParentUnlessTheButtonKeepsIt)
{
    struct Case {
        BOOL keep;
        int parentClicks;
    };
    // The button's counter is not reset between the rows, so this running total follows it. The
    // first click gives 1 at the button and 1 at the parent, the second gives 2 and 0.
    int clicks = 0;
    for (const Case& c : std::vector<Case>{{FALSE, 1}, {TRUE, 0}}) {
        dlg.button.keep = c.keep;
        dlg.parentClicks = 0;
        ::SendMessageA(dlg.button, BM_CLICK, 0, 0);
        YatPumpMessages(100);
        EXPECT_EQ(dlg.button.clicks, ++clicks) << c.keep;
        EXPECT_EQ(dlg.parentClicks, c.parentClicks) << c.keep;
    }
}

TEST_F(ControlsDialog, StaticPaintsTheColourOfItsReflectedCtlColor)
{
    // A fresh repaint makes the label ask for its colours again before the picture is taken.
    dlg.label.Invalidate();
    dlg.label.UpdateWindow();
    YatPumpMessages(100);
    EXPECT_GT(dlg.label.asked, 0);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(dlg, shot));
    CRect r = ChildRect(dlg, dlg.label);
    // The text's end leaves the right of the label to the background brush.
    EXPECT_EQ(shot.GetPixel(r.right - 2, r.CenterPoint().y), kRed);
    EXPECT_EQ(shot.GetPixel(r.left + 1, r.top + 1), kRed);
    // The check box's own background is not red.
    CRect other = ChildRect(dlg, dlg.check);
    EXPECT_NE(shot.GetPixel(other.right - 2, other.CenterPoint().y), kRed);
    YatSaveWindowShot(dlg, "controls_dialog_ctlcolor.png");
}

}  // namespace
