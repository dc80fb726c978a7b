// The column list: columns from the layout and the row operations.
#include "column_list_ctrl.h"

BEGIN_MESSAGE_MAP(CColumnListCtrl, CListCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

void CColumnListCtrl::AttachHeader()
{
    if (m_header.m_hWnd || !m_hWnd) {
        return;
    }
    HWND header = ::GetDlgItem(m_hWnd, 0);
    if (header) {
        m_header.SubclassWindow(header);
    }
}

void CColumnListCtrl::PreSubclassWindow()
{
    // A list bound to a dialog's control has its header now; a list being
    // created gets it in WM_CREATE.
    AttachHeader();
    CListCtrl::PreSubclassWindow();
}

int CColumnListCtrl::OnCreate(CREATESTRUCTA* cs)
{
    int result = CListCtrl::OnCreate(cs);
    AttachHeader();
    return result;
}

void CColumnListCtrl::RebuildColumns()
{
    CHeaderCtrl* header = GetHeaderCtrl();
    int count = header ? header->GetItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        DeleteColumn(0);
    }
    std::vector<CColumnLayout::Column> columns = CColumnLayout::Parse(m_columnText);
    for (size_t i = 0; i < columns.size(); ++i) {
        int index = static_cast<int>(i);
        InsertColumn(index, columns[i].caption, columns[i].format, columns[i].width, index);
    }
}

int CColumnListCtrl::FindItemByData(int value) const
{
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(GetItemData(i)) == value) {
            return i;
        }
    }
    return -1;
}

int CColumnListCtrl::DeselectAll()
{
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        SetItemState(i, 0, LVIS_SELECTED);
    }
    return count;
}
