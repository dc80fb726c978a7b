// CColumnListCtrl: a report-style list whose columns come from one column
// layout text (CColumnLayout): set the layout, rebuild the columns from it, find a
// column by its caption (answered from the stored layout). A few row
// operations: find a row by its item data, clear every row's selection,
// add extended list styles. Its header is a CFlatHeaderCtrl. Windows only.
#pragma once

#include "column_layout.h"
#include "flat_header_ctrl.h"
#include "mfc/controls.h"

class CColumnListCtrl : public CListCtrl {
public:
    // Stored; the columns change at the next RebuildColumns.
    void SetColumnSpec(const char* text) { m_columnText = text ? text : ""; }
    const CString& GetColumnSpec() const { return m_columnText; }
    // Every column deleted, then those of the layout inserted; rows stay.
    void RebuildColumns();
    // The first column of the stored layout with that caption (letter case
    // ignored), or -1.
    int FindColumn(const char* caption) const { return CColumnLayout::Find(m_columnText, caption); }
    // The first row whose item data is value, or -1.
    int FindItemByData(int value) const;
    // Clears the selected bit of every row (other state bits stay); the
    // number of rows.
    int DeselectAll();
    void AddExtendedStyle(DWORD style) { SetExtendedStyle(GetExtendedStyle() | style); }

    CFlatHeaderCtrl& Header() { return m_header; }

    void PreSubclassWindow() override;
    int OnCreate(CREATESTRUCTA* cs);

private:
    void AttachHeader();

    CFlatHeaderCtrl m_header;
    CString m_columnText;

    DECLARE_MESSAGE_MAP()
};
