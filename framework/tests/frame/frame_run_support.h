// What the clients of the end-to-end scripts share: a line into the output
// file YAT_FRAME_OUT and the table pane, painted green, that notes its
// resets. Windows only.
#pragma once

#include "game_table_view.h"

// One line (printf format) appended to YAT_FRAME_OUT, when it is set.
void Note(const char* format, ...);

class CRunTableView : public CGameTableView {
    DECLARE_DYNCREATE(CRunTableView)
public:
    CRunTableView();
    int resets = 0;
    void ResetTable() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
