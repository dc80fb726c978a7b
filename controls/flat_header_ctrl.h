// CFlatHeaderCtrl: the column list's header. It paints an owner-drawn item
// on the button face with its caption inset by two blanks and, for the sort
// column, a sort arrow; items the system draws (all of this client's) are
// left to it. Windows only.
#pragma once

#include "mfc/controls.h"

class CFlatHeaderCtrl : public CHeaderCtrl {
public:
    // -1: no sort column (nothing in this client sets one).
    void SetSortColumn(int column, bool ascending)
    {
        m_sortColumn = column;
        m_ascending = ascending;
    }
    int GetSortColumn() const { return m_sortColumn; }

    void DrawItem(DRAWITEMSTRUCT* dis) override;

private:
    int m_sortColumn = -1;
    bool m_ascending = true;
};
