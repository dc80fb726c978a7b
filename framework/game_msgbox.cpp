/*
 * Runs a message box that answers itself when its countdown ends. OnInitDialog turns the stored
 * options into controls, starts the timer and then lays the box out; each tick either shows the
 * new seconds or gives the final answer. Whether the cancel button is enabled is the state that
 * Escape, Close and the time-out all consult. The modal box ends through EndDialog, while the
 * modeless one destroys its window and deletes itself once that window is gone, asking the main
 * window to close. Options must therefore be set before the window is created.
 */
#include "game_msgbox.h"

#include "game_app.h"
#include "game_draw.h"
#include "game_timers.h"
#include "kobu_res.h"

#include "mfc/controls.h"

namespace {

// A null result means no icon of its own: OnInitDialog then leaves the icon control as the
// template made it.
const char* SystemIconName(MsgBoxIcon icon)
{
    switch (icon) {
    case MSGBOX_ICON_ASTERISK:
        return IDI_ASTERISK;
    case MSGBOX_ICON_HAND:
        return IDI_HAND;
    case MSGBOX_ICON_EXCLAMATION:
        return IDI_EXCLAMATION;
    case MSGBOX_ICON_QUESTION:
        return IDI_QUESTION;
    default:
        return nullptr;
    }
}

// A child's rectangle in its parent's client coordinates.
CRect ChildRect(CWnd* parent, int id)
{
    CRect rect;
    if (CWnd* child = parent->GetDlgItem(id)) {
        child->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
    }
    return rect;
}

void MoveChild(CWnd* parent, int id, const CRect& rect)
{
    if (CWnd* child = parent->GetDlgItem(id)) {
        child->MoveWindow(&rect);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CGameMsgBox, CDialog)
ON_WM_TIMER()     // void OnTimer(UINT_PTR id)
ON_WM_DESTROY()   // void OnDestroy()
ON_WM_CTLCOLOR()  // HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
END_MESSAGE_MAP()

CGameMsgBox::CGameMsgBox(CWnd* parent) : CDialog(IDD_GAME_MSGBOX, parent) {}

CGameMsgBox::~CGameMsgBox() = default;

void CGameMsgBox::DisableCancel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->EnableWindow(FALSE);
    }
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    }
}

BOOL CGameMsgBox::IsCancelEnabled() const
{
    CWnd* cancel = GetDlgItem(IDCANCEL);
    return cancel && cancel->IsWindowEnabled();
}

BOOL CGameMsgBox::PreTranslateMessage(MSG* msg)
{
    // Caught before the dialog's own key handling, which would give Enter or Space to the focused
    // button, possibly Cancel. The command is sent in the form of a real click on OK.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CGameMsgBox::ShowSeconds()
{
    CString text;
    text.Format("%d", m_countdown.Seconds());
    SetDlgItemText(IDC_MSGBOX_SECONDS, text);
}

void CGameMsgBox::ApplyLayout()
{
    MsgBoxLayout layout;
    // Box is in screen coordinates and the children in client ones; only its width and height are
    // used afterwards, so the two never mix.
    GetWindowRect(&layout.Box);
    layout.Ok = ChildRect(this, IDOK);
    layout.Cancel = ChildRect(this, IDCANCEL);
    layout.Seconds = ChildRect(this, IDC_MSGBOX_SECONDS);
    layout.Text = ChildRect(this, IDC_MSGBOX_TEXT);
    LayoutMsgBox(layout, m_extraHeight, m_extraWidth, m_singleButton != FALSE);
    if (m_extraHeight != 0 || m_extraWidth != 0) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, layout.Box.Width(), layout.Box.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        MoveChild(this, IDCANCEL, layout.Cancel);
        MoveChild(this, IDC_MSGBOX_SECONDS, layout.Seconds);
        MoveChild(this, IDC_MSGBOX_TEXT, layout.Text);
    }
    // OK is placed even when the box keeps its size, because a single button can change its
    // position alone.
    MoveChild(this, IDOK, layout.Ok);
    if (m_singleButton) {
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
            // Hiding does not disable: IsCancelEnabled still reports what the type rule set.
            cancel->ShowWindow(SW_HIDE);
        }
    }
}

BOOL CGameMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CGameApp* app = GetGameApp()) {
        SetWindowText(app->GetWindowTitle());
    }

    MsgBoxTypeRule rule = GetMsgBoxTypeRule(m_type);
    if (!rule.CancelEnabled) {
        DisableCancel();
    }
    if (const char* iconName = SystemIconName(rule.Icon)) {
        ::SendDlgItemMessageA(m_hWnd, IDC_MSGBOX_ICON, STM_SETICON,
                              reinterpret_cast<WPARAM>(::LoadIconA(nullptr, iconName)), 0);
    }

    SetDlgItemText(IDC_MSGBOX_TEXT, m_text);
    if (!m_okCaption.IsEmpty()) {
        SetDlgItemText(IDOK, m_okCaption);
    }
    if (!m_cancelCaption.IsEmpty()) {
        SetDlgItemText(IDCANCEL, m_cancelCaption);
    }

    m_timerId = SetTimer(IDT_COUNTDOWN, COUNTDOWN_PERIOD_MS);
    ShowSeconds();

    // Comes after the texts and before the modeless box centres itself, which needs the final
    // size.
    ApplyLayout();
    BOOL focusSet = FALSE;
    if (m_focusOk) {
        if (CWnd* ok = GetDlgItem(IDOK)) {
            ok->SetFocus();
            focusSet = TRUE;
        }
    }
    PlaySoundRes(IDS_SOUND_MSGBOX);
    // TRUE would let the system move the focus to the first control.
    return !focusSet;
}

void CGameMsgBox::OnTimer(UINT_PTR id)
{
    // Other timers go to the base class. The zero test covers a countdown that is already stopped.
    if (id != m_timerId || m_timerId == 0) {
        CDialog::OnTimer(id);
        return;
    }
    if (!m_countdown.Tick()) {
        ShowSeconds();
        return;
    }
    // The box's answer when nobody gave one.
    if (IsCancelEnabled()) {
        OnCancel();
    } else {
        OnOK();
    }
}

// Clearing the id makes a second call do nothing, as happens when Close runs first and OnDestroy
// follows.
void CGameMsgBox::KillCountdown()
{
    if (m_timerId != 0) {
        KillTimer(m_timerId);
        m_timerId = 0;
    }
}

void CGameMsgBox::OnDestroy()
{
    KillCountdown();
    CDialog::OnDestroy();
}

HBRUSH CGameMsgBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The base class goes first, since it may set colours of its own; the text colour then
    // overrides them for the message control alone.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && ::GetDlgCtrlID(wnd->GetSafeHwnd()) == IDC_MSGBOX_TEXT) {
        dc->SetTextColor(m_textColor);
    }
    return brush;
}

void CGameMsgBox::OnOK()
{
    EndDialog(IDOK);
}

void CGameMsgBox::OnCancel()
{
    if (!IsCancelEnabled()) {
        return;
    }
    EndDialog(IDCANCEL);
}

// ---- the modeless box ----

CGameMsgBox2::~CGameMsgBox2() = default;

BOOL CGameMsgBox2::OnInitDialog()
{
    BOOL result = CGameMsgBox::OnInitDialog();
    CenterWindow(AfxGetMainWnd());
    return result;
}

// A modeless box has no EndDialog loop to leave. DestroyWindow leads to PostNcDestroy, which
// deletes the object, so nothing may touch a member after it.
void CGameMsgBox2::Close()
{
    KillCountdown();
    DestroyWindow();
}

void CGameMsgBox2::OnOK()
{
    Close();
}

void CGameMsgBox2::OnCancel()
{
    if (!IsCancelEnabled()) {
        return;
    }
    Close();
}

void CGameMsgBox2::PostNcDestroy()
{
    // WM_CLOSE is posted, not sent, so the main window handles it after this object is gone.
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(WM_CLOSE);
    }
    delete this;
}
