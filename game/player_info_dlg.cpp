// The player details card.
#include "player_info_dlg.h"

#include "app_paths.h"
#include "dialogs_core.h"
#include "game_app.h"
#include "game_draw.h"
#include "kobu_res.h"
#include "skin_manager.h"
#include "yat_messages.h"
#include "yat_util.h"

namespace {

// The value boxes in the order of PlayerInfoField.
constexpr int kValueBoxes[INFO_FIELD_COUNT] = {
    IDC_INFO_NAME,      IDC_INFO_NICKNAME, IDC_INFO_WEALTH,     IDC_INFO_SILVER,
    IDC_INFO_LEVEL,     IDC_INFO_SCORE,    IDC_INFO_EXPERIENCE, IDC_INFO_DISCONNECT_RATE,
    IDC_INFO_NET_SPEED, IDC_INFO_WINS,     IDC_INFO_LOSSES,     IDC_INFO_DRAWS,
    IDC_INFO_WIN_RATE,  IDC_INFO_FRIEND,   IDC_INFO_UNWELCOME,  IDC_INFO_WATCHING,
};

}  // namespace

BEGIN_MESSAGE_MAP(CPlayerInfoDlg, CDialog)
ON_WM_ERASEBKGND()                       // BOOL OnEraseBkgnd(CDC* dc)
ON_WM_CTLCOLOR()                         // HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
ON_COMMAND(IDC_INFO_CLOSE, OnCloseLink)  // void OnCloseLink()
ON_COMMAND(IDC_INFO_REFRESH, OnRefresh)  // void OnRefresh()
END_MESSAGE_MAP()

CPlayerInfoDlg::CPlayerInfoDlg(CWnd* parent) : CDialog(IDD_PLAYER_INFO, parent) {}

CPlayerInfoDlg::~CPlayerInfoDlg() = default;

BOOL CPlayerInfoDlg::CreateCard(CWnd* parent)
{
    return Create(IDD_PLAYER_INFO, parent);
}

void CPlayerInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INFO_REFRESH, m_refreshLabel);
    DDX_Control(pDX, IDC_INFO_CLOSE, m_closeLabel);
}

BOOL CPlayerInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CGameApp* app = GetGameApp();
    // The card erases its own background (white, with the portrait): the
    // engine is told to leave it alone, or its dialog picture would cover
    // both.
    if (CGameSkinManager* skin = app ? app->GetSkinManager() : nullptr) {
        skin->GetEngine().SetDialogEraseBkgnd(m_hWnd, FALSE);
    }
    // The mask goes with PLAYER_INFO_PORTRAIT_KEY: pixels of that colour in a portrait file are
    // left out, so the card's white shows through. The list has to exist before SetAvatar adds to
    // it, so the card is created before the first ShowUser.
    m_portraits.Create(PLAYER_INFO_PORTRAIT_SIZE, PLAYER_INFO_PORTRAIT_SIZE, ILC_COLORDDB | ILC_MASK, 1, 1);
    return TRUE;
}

void CPlayerInfoDlg::ShowUser(const GameUserInfo& user)
{
    // The card keeps its own copy because OnRefresh later needs the user id, long after the
    // caller's record may be gone.
    m_user = user;
    SetAvatar(m_user.PortraitId);
    const PlayerInfoTexts texts = BuildPlayerInfoTexts(m_user);
    // Text i goes to box i, so kValueBoxes and BuildPlayerInfoTexts must keep the same order. A
    // table with too few entries still compiles and holds id 0 for the missing boxes.
    for (int i = 0; i < INFO_FIELD_COUNT; ++i) {
        ::SetDlgItemTextA(m_hWnd, kValueBoxes[i], texts[i].c_str());
    }
    // The boxes draw on the card's white without a background of their own:
    // the card is painted again under them.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Swaps the picture in the list but does not repaint: ShowUser's redraw, with its erase, brings
// the new portrait to the screen.
void CPlayerInfoDlg::SetAvatar(int portraitId)
{
    // Without the removal the old portrait would stay at index 0, the one DrawAvatar paints, and
    // the new one would not show.
    if (m_portraits.GetImageCount() > 0) {
        m_portraits.Remove(0);
    }
    CGameApp* app = GetGameApp();
    CBitmap portrait;
    if (app != nullptr) {
        const CString path = MakePortraitPath(app->GetPortraitDir(), portraitId);
        if (PathExists(path, 0)) {
            portrait.Attach(static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
        }
    }
    // No application object, no file and a file that LoadImage cannot read all end here with a
    // null handle, so one test picks the icon for the three cases.
    m_defaultPortrait = portrait.GetSafeHandle() == nullptr;
    if (!m_defaultPortrait) {
        // The image list copies the pixels, so the local bitmap can be deleted when the function
        // ends.
        m_portraits.Add(&portrait, PLAYER_INFO_PORTRAIT_KEY);
    } else {
        // A shared resource icon: not destroyed.
        m_portraits.Add(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KOBU)));
    }
}

BOOL CPlayerInfoDlg::OnEraseBkgnd(CDC* dc)
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    // The portrait is part of the background: it is drawn after the white fill, which would cover
    // it, and a repaint without an erase does not renew it.
    DrawAvatar(dc);
    return TRUE;
}

void CPlayerInfoDlg::DrawAvatar(CDC* dc)
{
    // The list is empty until the first SetAvatar, and then the card stays plain white.
    if (m_portraits.GetImageCount() > 0) {
        m_portraits.Draw(dc, 0, POINT{PLAYER_INFO_PORTRAIT_X, PLAYER_INFO_PORTRAIT_Y}, ILD_NORMAL);
    }
}

HBRUSH CPlayerInfoDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Static texts ask for their colours with this code, and so do read-only and disabled edit
    // boxes. The hollow brush paints nothing, so old text has to be cleared by the card's own
    // erase. It is a stock object and needs no deleting.
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CPlayerInfoDlg::OnCloseLink()
{
    ::ReleaseCapture();
    PlaySoundRes(IDS_SOUND_CLICK);
    // The window is hidden, not destroyed, so the same object can be filled and shown again.
    ShowWindow(SW_HIDE);
}

void CPlayerInfoDlg::OnCancel()
{
    // The base handler is not called: it ends the dialog with EndDialog, which is meant for modal
    // dialogs.
    ShowWindow(SW_HIDE);
}

void CPlayerInfoDlg::OnRefresh()
{
    ::ReleaseCapture();
    PlaySoundRes(IDS_SOUND_CLICK);
    CGameApp* app = GetGameApp();
    const HWND hall = app != nullptr ? app->GetHallWindow() : nullptr;
    CWnd* main = AfxGetMainWnd();
    // The request is posted, so the click does not wait for the hall. The card keeps its present
    // values until ShowUser is called again; without a hall window the click only makes its sound.
    if (hall != nullptr) {
        ::PostMessageA(hall, WM_HALL_USERINFO, reinterpret_cast<WPARAM>(main ? main->GetSafeHwnd() : nullptr),
                       static_cast<LPARAM>(m_user.UserId));
    }
}

void CPlayerInfoDlg::PostNcDestroy()
{
    // The window is gone by now and this is its last call, so no member may be touched afterwards.
    delete this;
}
