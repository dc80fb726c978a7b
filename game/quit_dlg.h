// CQuitDlg: the modal dialog a player sees when closing the game window
// during a hand (template IDD_QUIT). A reason of at most 40 bytes asks the
// others to agree ("请求退出(n)", at most two requests a hand, counted in
// the game state per chair); "强行退出" ends with IDOK and lets the window
// close, unless the hand blocks leaving (then it is not shown and IDOK does
// nothing); "继续游戏" goes on playing. Enter types a new line in the
// reason box and never presses a button. Windows only.
#pragma once

#include "mfc/dialog.h"

class CQuitDlg : public CDialog {
public:
    explicit CQuitDlg(CWnd* parent = nullptr);
    ~CQuitDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Button 3: the request sent (its answer not waited for), counted,
    // written to the chat; the dialog ends as closed (IDCANCEL).
    void OnAskQuit();
    // Typing past 40 bytes is taken back: the box's own limit counts
    // characters on some systems.
    void OnReasonChange();

    DECLARE_MESSAGE_MAP()
};
