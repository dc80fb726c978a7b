// The countdown message boxes on template 143: an always-on-top box with an
// icon, a message, one or two buttons and a seconds counter that answers by
// itself when it runs out. CGameMsgBox is modal (CGameApp::ShowMessageBox);
// CGameMsgBox2 is modeless and closes the main window when it goes away,
// however it is closed (CGameApp::ShowMessageBoxModeless). Windows only.
#pragma once

#include "msgbox_rules.h"

#include "mfc/cstring.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"

class CGameMsgBox : public CDialog {
public:
    explicit CGameMsgBox(CWnd* parent = nullptr);
    ~CGameMsgBox() override;

    // Options; they take effect in OnInitDialog only.
    void SetText(const char* text) { m_text = text ? text : ""; }
    // An empty caption keeps the template's "确定" or "取消".
    void SetButtonCaptions(const char* ok, const char* cancel)
    {
        m_okCaption = ok ? ok : "";
        m_cancelCaption = cancel ? cancel : "";
    }
    void SetSingleButton(BOOL single) { m_singleButton = single; }
    void SetExtraHeight(int pixels) { m_extraHeight = pixels; }
    void SetExtraWidth(int pixels) { m_extraWidth = pixels; }
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    void SetFocusOk(BOOL focus) { m_focusOk = focus; }
    void SetBoxType(int type) { m_type = type; }
    // As given; 0 or less closes the box at the first tick.
    void SetCountdown(int seconds) { m_countdown.Set(seconds); }
    int GetCountdown() const { return m_countdown.Seconds(); }
    // Disables button 2 and the system menu's Close.
    void DisableCancel();

    // Enter and Space anywhere in the box answer OK.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Ignored while button 2 is disabled: Escape and the title bar's Close
    // never answer Cancel in a box that has no Cancel.
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    BOOL IsCancelEnabled() const;
    void ShowSeconds();
    void KillCountdown();
    void ApplyLayout();

    CString m_okCaption;
    CString m_cancelCaption;
    CString m_text;
    BOOL m_focusOk = FALSE;
    BOOL m_singleButton = FALSE;
    int m_extraHeight = 0;
    int m_extraWidth = 0;
    CMsgBoxCountdown m_countdown;
    COLORREF m_textColor = 0;
    UINT_PTR m_timerId = 0;
    int m_type = MSGBOX_TYPE_INFORMATION;

    DECLARE_MESSAGE_MAP()
};

// The modeless box. Allocate it with new: it deletes itself after its
// window, having posted WM_CLOSE to the main window.
class CGameMsgBox2 : public CGameMsgBox {
public:
    explicit CGameMsgBox2(CWnd* parent = nullptr) : CGameMsgBox(parent) {}
    ~CGameMsgBox2() override;

    // Kept only when greater than 0; else the box counts from 10.
    void SetCountdown(int seconds)
    {
        if (seconds > 0) {
            m_countdown.Set(seconds);
        }
    }
    BOOL OnInitDialog() override;
    // Both end the box: the counter stops and the window goes.
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;
    void Close();
};
