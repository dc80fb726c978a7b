// CPlayerInfoDlg: the modeless card with one user's details (template
// IDD_PLAYER_INFO), made once by the main frame and filled again for every
// show request of the hall: portrait (the hall's portrait file, else the
// program icon), name, nickname, wealth title, silver, level, score,
// experience, disconnect rate, network speed, wins, losses, draws, win
// rate, friend and unwelcome marks and whom a looker-on watches. "刷新"
// asks the hall for a fresh record; "关闭", Escape and the close box hide
// it. Destroyed with its parent; the object deletes itself then.
// Windows only.
#pragma once

#include "hall_records.h"
#include "link_label.h"

#include "mfc/controls.h"
#include "mfc/dialog.h"

constexpr COLORREF PLAYER_INFO_PORTRAIT_KEY = RGB(0, 128, 128);
constexpr int PLAYER_INFO_PORTRAIT_X = 10;
constexpr int PLAYER_INFO_PORTRAIT_Y = 4;
constexpr int PLAYER_INFO_PORTRAIT_SIZE = 32;

class CPlayerInfoDlg : public CDialog {
public:
    explicit CPlayerInfoDlg(CWnd* parent = nullptr);
    ~CPlayerInfoDlg() override;

    // The modeless window from the template, owned by the parent given.
    // Made with new: a failed creation deletes the object, as its
    // destruction does.
    BOOL CreateCard(CWnd* parent);
    // Copies the record and fills the card (the caller shows it).
    void ShowUser(const GameUserInfo& user);
    // The portrait list's one image: portrait n of the hall, else icon 151.
    void SetAvatar(int portraitId);

    const GameUserInfo& GetUser() const { return m_user; }
    CImageList& GetPortraits() { return m_portraits; }
    // Whether the image shown is the program icon (no portrait file).
    bool ShowsDefaultPortrait() const { return m_defaultPortrait; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnCloseLink();
    // Posts WM_HALL_USERINFO (main window, user id) to the hall window.
    void OnRefresh();

private:
    void DrawAvatar(CDC* dc);

    GameUserInfo m_user = {};
    CImageList m_portraits;
    CLinkLabel m_refreshLabel;
    CLinkLabel m_closeLabel;
    bool m_defaultPortrait = false;

    DECLARE_MESSAGE_MAP()
};
