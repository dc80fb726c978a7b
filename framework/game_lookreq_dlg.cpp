// The look request's notice.
#include "game_lookreq_dlg.h"

#include "game_app.h"
#include "game_draw.h"
#include "kobu_res.h"
#include "yat_messages.h"
#include "yat_util.h"

CGameLookReqDlg::CGameLookReqDlg(CWnd* answerWindow) : m_answerWindow(answerWindow ? answerWindow->m_hWnd : nullptr)
{
    m_defaultPortrait.LoadBitmap(IDB_DEFAULT_PORTRAIT);
}

BEGIN_MESSAGE_MAP(CGameLookReqDlg, CPopupNoticeDlg)
ON_COMMAND(IDC_LOOK_AGREE, OnAgree)    // void OnAgree()
ON_COMMAND(IDC_LOOK_REFUSE, OnRefuse)  // void OnRefuse()
END_MESSAGE_MAP()

void CGameLookReqDlg::DoDataExchange(CDataExchange* pDX)
{
    CPopupNoticeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOOK_NAME, m_nameLabel);
    DDX_Control(pDX, IDC_LOOK_REFUSE, m_refuseLabel);
    DDX_Control(pDX, IDC_LOOK_AGREE, m_agreeLabel);
}

BOOL CGameLookReqDlg::OnInitDialog()
{
    CPopupNoticeDlg::OnInitDialog();
    LoadAvatar();
    m_agreeLabel.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    m_refuseLabel.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    m_nameLabel.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
    m_nameLabel.SetLinkCursor(nullptr);
    CGameApp* app = GetGameApp();
    m_nameLabel.SetWindowText(app ? static_cast<const char*>(app->GetUserName(m_watcher)) : "");
    return TRUE;
}

void CGameLookReqDlg::LoadAvatar()
{
    HWND picture = ::GetDlgItem(m_hWnd, IDC_LOOK_PORTRAIT);
    CGameApp* app = GetGameApp();
    CString path;
    if (app) {
        path.Format("%s%d_0.bmp", static_cast<const char*>(app->GetPortraitDir()), app->GetUserFaceId(m_watcher));
    }
    if (app && PathExists(path, 0)) {
        m_portrait.Attach(static_cast<HBITMAP>(
            ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    }
    HBITMAP shown = m_portrait.m_hObject ? static_cast<HBITMAP>(m_portrait) : static_cast<HBITMAP>(m_defaultPortrait);
    m_defaultShown = !m_portrait.m_hObject;
    if (picture) {
        ::SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
    }
}

void CGameLookReqDlg::Answer(int agreed)
{
    ::ReleaseCapture();
    PlaySoundRes(IDS_SOUND_CLICK);
    SlideDown();
    if (m_answerWindow) {
        ::PostMessageA(m_answerWindow, WM_LOOK_ANSWER, static_cast<WPARAM>(m_watcher), agreed);
    }
}

void CGameLookReqDlg::OnAgree()
{
    Answer(1);
}

void CGameLookReqDlg::OnRefuse()
{
    Answer(0);
}
