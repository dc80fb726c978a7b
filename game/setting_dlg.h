// CSettingDlg: the game's settings dialog (template IDD_SETTINGS), run
// modally by the main frame with the application's two [GAMESET] options:
// keep quiet (Silence) and refuse look requests (RejectKanPaiAsk). The
// banker side's mark colour is shown as a brown swatch the dialog draws
// itself. OK takes the boxes' states; Cancel leaves the flags as given.
// Windows only.
#pragma once

#include "mfc/dialog.h"

constexpr COLORREF SETTING_SWATCH_COLOUR = RGB(128, 64, 0);

class CSettingDlg : public CDialog {
public:
    explicit CSettingDlg(CWnd* parent = nullptr);
    ~CSettingDlg() override;

    int m_keepQuiet = 0;
    int m_rejectLook = 0;
    COLORREF m_swatchColour = SETTING_SWATCH_COLOUR;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis);

    DECLARE_MESSAGE_MAP()
};
