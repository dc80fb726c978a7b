// CGameAnswerNotice: a sliding notice about another user that asks the own
// player for an answer: the user's portrait and name and the two answers
// "同意" and "拒绝". A click posts the notice's answer message (user, 1 or 0)
// to the answer window and slides the notice away; a notice left alone
// answers nothing. The opener sets the user and the notice's size, place,
// colours and show time, then creates it from its template.
// CGameLookReqDlg: the one a seated player gets when a looker-on asks to
// see his cards ("请求看牌", WM_LOOK_ANSWER, IDD_LOOK_REQUEST). Windows only.
#pragma once

#include "link_label.h"
#include "popup_notice_dlg.h"

#include "mfc/gdi.h"

// The answer pop-ups' margin, colour, seconds and sound.
constexpr int ANSWER_NOTICE_MARGIN = 10;
constexpr COLORREF ANSWER_NOTICE_COLOUR = 0x808000;
constexpr int ANSWER_NOTICE_SECONDS = 30;
constexpr UINT ANSWER_NOTICE_SOUND = 29015;

// Sets an answer pop-up up as the player list opens them (the pop-up
// sound, both colours 0x808000, width x height scaled, 10 pixels in from
// the main window's right and above its bottom, 30 seconds) and creates it
// from the template in front of the foreground window. The notice deletes
// itself, also when it cannot be made; FALSE then, or without a main
// window (the notice is deleted unmade).
BOOL OpenAnswerNotice(CPopupNoticeDlg* notice, UINT templateId, int width, int height);

// The controls of an answer notice's template and the message of its answer.
struct AnswerNoticeIds {
    UINT portrait;
    UINT name;
    UINT agree;
    UINT refuse;
    UINT message;
};

class CGameAnswerNotice : public CPopupNoticeDlg {
public:
    CGameAnswerNotice(CWnd* answerWindow, const AnswerNoticeIds& ids);
    ~CGameAnswerNotice() override = default;

    void SetUser(int userId) { m_user = userId; }
    int GetUser() const { return m_user; }
    // The portrait shown: the user's own, else the default one.
    BOOL IsDefaultPortraitShown() const { return m_defaultShown; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnAgree() { Answer(1); }
    void OnRefuse() { Answer(0); }

protected:
    // "<portrait folder><face id>_0.bmp" when it exists and loads, else the
    // default portrait, into the picture control.
    void LoadAvatar();
    void Answer(int agreed);

private:
    HWND m_answerWindow;
    AnswerNoticeIds m_ids;
    CBitmap m_defaultPortrait;
    CBitmap m_portrait;
    int m_user = 0;
    BOOL m_defaultShown = FALSE;
    CLinkLabel m_nameLabel;
    CLinkLabel m_refuseLabel;
    CLinkLabel m_agreeLabel;
};

class CGameLookReqDlg : public CGameAnswerNotice {
public:
    explicit CGameLookReqDlg(CWnd* answerWindow);
    ~CGameLookReqDlg() override = default;

    void SetWatcher(int userId) { SetUser(userId); }
    int GetWatcher() const { return GetUser(); }

    DECLARE_MESSAGE_MAP()
};
