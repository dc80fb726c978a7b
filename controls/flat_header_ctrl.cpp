// The column list header's owner-drawn items.
#include "flat_header_ctrl.h"

// Paints one header item from back to front: the button face, then the caption with the alignment
// read from the item's format, then the sort arrow when the item is m_sortColumn. The caption
// rectangle is narrowed before the text is drawn, so a long caption ends in an ellipsis short of
// the arrow.
void CFlatHeaderCtrl::DrawItem(DRAWITEMSTRUCT* dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) {
        return;
    }
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    char text[256] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    // The zeroed buffer leaves an empty caption if this call fails.
    GetItem(static_cast<int>(dis->itemID), &item);
    int inset = dc->GetTextExtent("  ", 2).cx;
    CRect caption(r.left + inset, r.top, r.right - inset, r.bottom);
    bool sorted = static_cast<int>(dis->itemID) == m_sortColumn;
    // A 20-pixel-high item gives 5, so the arrow is 10 wide; below 4 pixels it is 0 and no arrow
    // is drawn.
    int arrow = r.Height() / 4;
    if (sorted) {
        caption.right -= 2 * arrow + inset;
    }
    UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                 : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                              : DT_LEFT;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(text, -1, &caption, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (sorted && arrow > 0) {
        int cx = r.right - inset - arrow;
        int cy = r.top + r.Height() / 2;
        POINT points[3];
        if (m_ascending) {
            points[0] = {cx - arrow, cy + arrow / 2};
            points[1] = {cx + arrow, cy + arrow / 2};
            points[2] = {cx, cy - arrow / 2};
        } else {
            points[0] = {cx - arrow, cy - arrow / 2};
            points[1] = {cx + arrow, cy - arrow / 2};
            points[2] = {cx, cy + arrow / 2};
        }
        CBrush brush(::GetSysColor(COLOR_BTNSHADOW));
        CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->Polygon(points, 3);
        // Both old objects go back before the pen and brush are destroyed, since GDI cannot delete
        // a selected object.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
}
