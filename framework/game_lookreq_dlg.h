// CGameLookReqDlg: the sliding notice a seated player gets when a looker-on
// asks to see his cards: the watcher's portrait and name, "请求看牌", and the
// two answers "同意" and "拒绝". A click posts WM_LOOK_ANSWER (watcher,
// 1 or 0) to the answer window and slides the notice away; a notice left
// alone answers nothing. The opener sets the watcher and the notice's size,
// place, colours and show time, then creates it from IDD_LOOK_REQUEST.
// Windows only.
#pragma once

#include "link_label.h"
#include "popup_notice_dlg.h"

#include "mfc/gdi.h"

class CGameLookReqDlg : public CPopupNoticeDlg {
public:
    explicit CGameLookReqDlg(CWnd* answerWindow);
    ~CGameLookReqDlg() override = default;

    void SetWatcher(int userId) { m_watcher = userId; }
    int GetWatcher() const { return m_watcher; }
    // The portrait shown: the watcher's own, else the default one.
    BOOL IsDefaultPortraitShown() const { return m_defaultShown; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnAgree();
    void OnRefuse();

protected:
    // "<portrait folder><face id>_0.bmp" when it exists and loads, else the
    // default portrait, into the picture control.
    void LoadAvatar();
    void Answer(int agreed);

private:
    HWND m_answerWindow;
    CBitmap m_defaultPortrait;
    CBitmap m_portrait;
    int m_watcher = 0;
    BOOL m_defaultShown = FALSE;
    CLinkLabel m_nameLabel;
    CLinkLabel m_refuseLabel;
    CLinkLabel m_agreeLabel;

    DECLARE_MESSAGE_MAP()
};
