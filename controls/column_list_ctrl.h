// CColumnListCtrl: a report-style list whose columns come from one column
// spec text (CColumnSpec): set the spec, rebuild the columns from it, find a
// column by its caption (answered from the stored spec). A few row
// operations: find a row by its item data, clear every row's selection,
// add extended list styles. Its header is a CFlatHeaderCtrl. Windows only.
#pragma once

#include "column_spec.h"
#include "flat_header_ctrl.h"
#include "mfc/controls.h"

class CColumnListCtrl : public CListCtrl {
public:
    // Stored; the columns change at the next RebuildColumns.
    void SetColumnSpec(const char* spec) { m_columnSpec = spec ? spec : ""; }
    const CString& GetColumnSpec() const { return m_columnSpec; }
    // Every column deleted, then those of the spec inserted; rows stay.
    void RebuildColumns();
    // The first column of the stored spec with that caption (letter case
    // ignored), or -1.
    int FindColumn(const char* caption) const { return CColumnSpec::Find(m_columnSpec, caption); }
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
    CString m_columnSpec;

    DECLARE_MESSAGE_MAP()
};
