// The answer notices and the look request's.
#include "game_lookreq_dlg.h"

#include "game_app.h"
#include "game_draw.h"
#include "kobu_res.h"
#include "yat_messages.h"
#include "yat_util.h"

// Keeps only the handle of the answer window, so Answer never goes through the CWnd object later.
// A null answerWindow gives a null handle, and the answer is then posted nowhere.
CGameAnswerNotice::CGameAnswerNotice(CWnd* answerWindow, const AnswerNoticeIds& ids)
    : m_answerWindow(answerWindow ? answerWindow->m_hWnd : nullptr), m_ids(ids)
{
    m_defaultPortrait.LoadBitmap(IDB_DEFAULT_PORTRAIT);
}

void CGameAnswerNotice::DoDataExchange(CDataExchange* pDX)
{
    CPopupNoticeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(m_ids.name), m_nameLabel);
    DDX_Control(pDX, static_cast<int>(m_ids.refuse), m_refuseLabel);
    DDX_Control(pDX, static_cast<int>(m_ids.agree), m_agreeLabel);
}

BOOL CGameAnswerNotice::OnInitDialog()
{
    CPopupNoticeDlg::OnInitDialog();
    LoadAvatar();
    m_agreeLabel.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    m_refuseLabel.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    m_nameLabel.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
    m_nameLabel.SetLinkCursor(nullptr);
    CGameApp* app = GetGameApp();
    m_nameLabel.SetWindowText(app ? static_cast<const char*>(app->GetUserName(m_user)) : "");
    return TRUE;
}

// Runs from OnInitDialog, once the picture control exists. The format puts nothing between folder
// and number: folder "C:\p\" and face 12 give "C:\p\12_0.bmp", so the portrait folder must end in
// its own separator.
void CGameAnswerNotice::LoadAvatar()
{
    HWND picture = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.portrait));
    CGameApp* app = GetGameApp();
    CString path;
    if (app) {
        path.Format("%s%d_0.bmp", static_cast<const char*>(app->GetPortraitDir()), app->GetUserFaceId(m_user));
    }
    // The handle test lets a repeated call reuse the loaded bitmap instead of attaching a second
    // one over it. A failed load leaves the member without a handle, which selects the default
    // below.
    if (app && !m_portrait.m_hObject && PathExists(path, 0)) {
        m_portrait.Attach(static_cast<HBITMAP>(
            ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    }
    // The picture control is only lent the bitmap; both bitmaps are members because they must last
    // as long as the control shows them.
    HBITMAP shown = m_portrait.m_hObject ? static_cast<HBITMAP>(m_portrait) : static_cast<HBITMAP>(m_defaultPortrait);
    m_defaultShown = !m_portrait.m_hObject;
    if (picture) {
        ::SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
    }
}

void CGameAnswerNotice::Answer(int agreed)
{
    ::ReleaseCapture();
    PlaySoundRes(IDS_SOUND_CLICK);
    SlideDown();
    if (m_answerWindow) {
        ::PostMessageA(m_answerWindow, m_ids.message, static_cast<WPARAM>(m_user), agreed);
    }
}

BOOL OpenAnswerNotice(CPopupNoticeDlg* notice, UINT templateId, int width, int height)
{
    CWnd* main = AfxGetMainWnd();
    if (!notice) {
        return FALSE;
    }
    if (!main) {
        // The caller has handed the notice over, so it is deleted here and must not be used after
        // FALSE.
        delete notice;
        return FALSE;
    }
    CRect mainRect;
    main->GetWindowRect(&mainRect);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    PlaySoundRes(ANSWER_NOTICE_SOUND);
    notice->SetEndColor(ANSWER_NOTICE_COLOUR);
    notice->SetStartColor(ANSWER_NOTICE_COLOUR);
    notice->SetSize(ScaleX(width), ScaleY(height));
    notice->SetLeft(mainRect.right - ScaleX(width) - ScaleX(ANSWER_NOTICE_MARGIN));
    // With scale 1, a work area ending at 1040 and a main window ending at 900, the line rises by
    // 10 + 1040 - 900 = 150, to 890: ten pixels above the window's bottom.
    notice->RaiseBaseLine(ScaleY(ANSWER_NOTICE_MARGIN) + work.bottom - mainRect.bottom);
    notice->SetShowTime(ANSWER_NOTICE_SECONDS);
    return notice->Create(templateId, CWnd::FromHandle(::GetForegroundWindow()), 0);
}

CGameLookReqDlg::CGameLookReqDlg(CWnd* answerWindow)
    : CGameAnswerNotice(answerWindow,
                        {IDC_LOOK_PORTRAIT, IDC_LOOK_NAME, IDC_LOOK_AGREE, IDC_LOOK_REFUSE, WM_LOOK_ANSWER})
{
}

BEGIN_MESSAGE_MAP(CGameLookReqDlg, CGameAnswerNotice)
ON_COMMAND(IDC_LOOK_AGREE, OnAgree)    // void OnAgree()
ON_COMMAND(IDC_LOOK_REFUSE, OnRefuse)  // void OnRefuse()
END_MESSAGE_MAP()
