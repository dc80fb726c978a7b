// The column list on a real list view: columns rebuilt from a layout with the
// rows kept, lookups by caption and item data, clearing the selection,
// extended styles, and the header bound on both ways of making the list.
#include "column_list_ctrl.h"
#include "misc_test_host.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kPlayerColumns[] = "用户名|100|0|昵称|50|0|级别|50|0|积分|80|0|银子|60|0|旁观对象|100|0|";

// Each test gets a new list in report view with no columns, inside a visible host. Tests that need
// rows call AddRows after building their columns.
class ColumnListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list view class has to be registered before Create can use it.
        ASSERT_TRUE(AfxInitCommonControls(ICC_LISTVIEW_CLASSES));
        ASSERT_TRUE(m_host.CreateHost(100, 100, 480, 200));
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 480, 200), &m_host, 1001));
    }
    std::string Caption(int column)
    {
        // Zeroed first, so a failed read gives an empty string and the comparison fails plainly.
        char text[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        m_list.GetHeaderCtrl()->GetItem(column, &item);
        return text;
    }
    int Format(int column)
    {
        LVCOLUMNA c{};
        c.mask = LVCF_FMT;
        m_list.SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
        // The mask keeps only the alignment bits, as fmt can carry other flags as well.
        return c.fmt & LVCFMT_JUSTIFYMASK;
    }
    void AddRows()
    {
        const char* names[] = {"甲", "乙", "丙"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(m_list.InsertItem(i, names[i]), i);
            // Rows 0, 1 and 2 get the data 10, 20 and 30, which the lookups by item data rely on.
            m_list.SetItemData(i, static_cast<DWORD_PTR>(10 * (i + 1)));
            m_list.SetItemText(i, 1, "nick");
        }
    }
    CMiscTestHost m_host;
    CColumnListCtrl m_list;
};

TEST_F(ColumnListTest, HeaderIsBoundWhenTheListIsCreated)
{
    ASSERT_NE(m_list.Header().m_hWnd, nullptr);
    // A list view's header is its child window with id 0, so this checks the bound handle against
    // the control itself.
    EXPECT_EQ(m_list.Header().m_hWnd, ::GetDlgItem(m_list, 0));
    // The same C++ object must come back, not a temporary wrapper around the handle.
    EXPECT_EQ(m_list.GetHeaderCtrl(), &m_list.Header());
    EXPECT_EQ(m_list.Header().GetSortColumn(), -1);
}

TEST_F(ColumnListTest, HeaderIsBoundWhenAListIsSubclassed)
{
    // Created without MFC, so the list object never sees the window being made and has to bind the
    // header while subclassing.
    HWND raw = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 100, m_host,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1002)), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    CColumnListCtrl list;
    ASSERT_TRUE(list.SubclassWindow(raw));
    EXPECT_EQ(list.Header().m_hWnd, ::GetDlgItem(raw, 0));
    list.SetColumnSpec("a|10|0|b|20|1");
    list.RebuildColumns();
    EXPECT_EQ(list.Header().GetItemCount(), 2);
}

TEST_F(ColumnListTest, RebuildFromTheLayoutKeepsTheRows)
{
    m_list.SetColumnSpec(kPlayerColumns);
    // SetColumnSpec only stores the layout. FindColumn can answer from it at once, while the
    // control changes at RebuildColumns.
    EXPECT_EQ(m_list.Header().GetItemCount(), 0);  // nothing until the rebuild
    EXPECT_EQ(m_list.FindColumn("昵称"), 1);       // answered from the layout
    m_list.RebuildColumns();
    ASSERT_EQ(m_list.Header().GetItemCount(), 6);
    const char* captions[] = {"用户名", "昵称", "级别", "积分", "银子", "旁观对象"};
    const int widths[] = {100, 50, 50, 80, 60, 100};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Caption(i), captions[i]);
        EXPECT_EQ(m_list.GetColumnWidth(i), widths[i]);
        EXPECT_EQ(Format(i), LVCFMT_LEFT);
    }
    AddRows();
    MiscCaptureClient(m_list);  // painted first
    YatSaveWindowShot(m_host, "column_list.png");

    // A different layout: every column replaced, the rows and their first
    // cells stay.
    m_list.SetColumnSpec("Name|120|0|Score|70|1|Seat|40|2|");
    m_list.RebuildColumns();
    ASSERT_EQ(m_list.Header().GetItemCount(), 3);
    EXPECT_EQ(Caption(0), "Name");
    EXPECT_EQ(Format(1), LVCFMT_RIGHT);
    EXPECT_EQ(Format(2), LVCFMT_CENTER);
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    EXPECT_EQ(m_list.GetItemCount(), 3);
    // The row text has to survive although the column it was shown under was deleted and made
    // again.
    EXPECT_STREQ(m_list.GetItemText(1, 0).GetString(), "乙");
    EXPECT_EQ(m_list.FindColumn("score"), 1);
    EXPECT_EQ(m_list.FindColumn("昵称"), -1);
    // Rebuilding twice gives the same columns, never doubled.
    m_list.RebuildColumns();
    EXPECT_EQ(m_list.Header().GetItemCount(), 3);
    m_list.SetColumnSpec("");
    m_list.RebuildColumns();
    EXPECT_EQ(m_list.Header().GetItemCount(), 0);
    // An empty layout removes every column, yet the rows remain in the control.
    EXPECT_EQ(m_list.GetItemCount(), 3);
    MiscCaptureClient(m_list);
    YatSaveWindowShot(m_host, "column_list_rebuilt.png");
}

TEST_F(ColumnListTest, RowOperations)
{
    // An empty list gives -1 for a lookup and 0 for DeselectAll.
    EXPECT_EQ(m_list.FindItemByData(10), -1);
    EXPECT_EQ(m_list.DeselectAll(), 0);
    m_list.SetColumnSpec("a|50|0|b|50|0|");
    m_list.RebuildColumns();
    AddRows();
    EXPECT_EQ(m_list.FindItemByData(20), 1);
    EXPECT_EQ(m_list.FindItemByData(30), 2);
    EXPECT_EQ(m_list.FindItemByData(-5), -1);
    // Rows 1 and 2 now carry the same data, so the search order decides the answer.
    m_list.SetItemData(2, 20);
    EXPECT_EQ(m_list.FindItemByData(20), 1);  // the first from row 0

    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(m_list.GetSelectedCount(), 2u);
    // The result is the number of rows gone through, 3, and not the two that were selected.
    EXPECT_EQ(m_list.DeselectAll(), 3);
    EXPECT_EQ(m_list.GetSelectedCount(), 0u);
    // Only the selection is cleared; the focus stays on its row.
    EXPECT_EQ(m_list.GetItemState(2, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));

    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    // Adding a second style must keep the first, so both are read back.
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES);
    DWORD ex = m_list.GetExtendedStyle();
    EXPECT_TRUE(ex & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(ex & LVS_EX_GRIDLINES);
}

}  // namespace
