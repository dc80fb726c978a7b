// The settings dialog.
#include "setting_dlg.h"

#include "game_app.h"
#include "kobu_res.h"
#include "skin_manager.h"

#include "mfc/controls.h"
#include "mfc/gdi.h"

// Only WM_DRAWITEM needs an entry; OnInitDialog and OnOK are virtual overrides that the base class
// calls.
BEGIN_MESSAGE_MAP(CSettingDlg, CDialog)
ON_WM_DRAWITEM()  // void OnDrawItem(int id, DRAWITEMSTRUCT* dis)
END_MESSAGE_MAP()

CSettingDlg::CSettingDlg(CWnd* parent) : CDialog(IDD_SETTINGS, parent) {}

CSettingDlg::~CSettingDlg() = default;

BOOL CSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::CheckDlgButton(m_hWnd, IDC_SETTING_QUIET, m_keepQuiet ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_SETTING_REJECT_LOOK, m_rejectLook ? BST_CHECKED : BST_UNCHECKED);
    // The swatch becomes owner-drawn at run time, which makes Windows send the WM_DRAWITEM that
    // OnDrawItem answers. Without the app or its skin manager only the skin exemption is skipped.
    const HWND swatch = ::GetDlgItem(m_hWnd, IDC_SETTING_SWATCH);
    if (swatch != nullptr) {
        // The engine leaves the swatch alone; the dialog draws it.
        CGameApp* app = GetGameApp();
        if (CGameSkinManager* skin = app ? app->GetSkinManager() : nullptr) {
            skin->GetEngine().SetNoSkin(swatch, 0);
        }
        ::SendMessageA(swatch, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    }
    m_swatchColour = SETTING_SWATCH_COLOUR;
    return TRUE;
}

void CSettingDlg::OnOK()
{
    // The boxes are read while the window still exists; the members stay readable after it closes.
    m_keepQuiet = ::IsDlgButtonChecked(m_hWnd, IDC_SETTING_QUIET) == BST_CHECKED ? 1 : 0;
    m_rejectLook = ::IsDlgButtonChecked(m_hWnd, IDC_SETTING_REJECT_LOOK) == BST_CHECKED ? 1 : 0;
    m_swatchColour = SETTING_SWATCH_COLOUR;
    EndDialog(IDOK);
}

void CSettingDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis)
{
    if (id != IDC_SETTING_SWATCH || dis == nullptr) {
        CDialog::OnDrawItem(id, dis);
        return;
    }
    // Rectangle fills with the brush and outlines with the DC's pen.
    CBrush brush;
    brush.CreateSolidBrush(m_swatchColour);
    // The old brush goes back before the CBrush is destroyed, because GDI does not delete an
    // object still selected into a DC.
    const HGDIOBJ old = ::SelectObject(dis->hDC, brush.GetSafeHandle());
    ::Rectangle(dis->hDC, dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    ::SelectObject(dis->hDC, old);
}
