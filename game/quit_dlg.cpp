// The quit dialog.
#include "quit_dlg.h"

#include "dialogs_core.h"
#include "game_draw.h"
#include "kobu_app.h"
#include "kobu_res.h"

#include <string>

namespace {

void PlaceButton(HWND dialog, int id, const BoardRect& r)
{
    // The plan's rectangles are unscaled and are scaled here. A button the template lacks is
    // passed over.
    if (HWND button = ::GetDlgItem(dialog, id)) {
        ::MoveWindow(button, ScaleX(r.left), ScaleY(r.top), ScaleX(r.Width()), ScaleY(r.Height()), FALSE);
    }
}

// The reason box comes from the template in dialog units, the buttons are
// placed in pixels: with a larger dialog font the box would run under the
// buttons, so it ends a little above them.
void KeepReasonAboveButtons(HWND dialog, int buttonTop)
{
    HWND box = ::GetDlgItem(dialog, IDC_QUIT_DLG_REASON);
    RECT r = {};
    // The rectangle comes in screen coordinates and is mapped to the dialog's, which MoveWindow
    // expects for a child.
    if (!box || !::GetWindowRect(box, &r)) {
        return;
    }
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const int bottom = buttonTop - ScaleY(4);
    // The box is only ever shortened, and only if a usable height remains. If scaling changes
    // nothing and the buttons start at 100, the limit is 96: a box from 20 to 110 becomes 76 high,
    // while one starting at 90 would keep just 6 and is left alone.
    if (r.bottom > bottom && bottom - r.top > ScaleY(12)) {
        ::MoveWindow(box, r.left, r.top, r.right - r.left, bottom - r.top, FALSE);
    }
}

std::string ReasonText(const CWnd& dialog)
{
    CString text;
    dialog.GetDlgItemText(IDC_QUIT_DLG_REASON, text);
    return static_cast<const char*>(text);
}

// Without an application object nothing blocks leaving, so OnOK can still close the dialog.
bool LeaveBlocked(CKobuApp* app)
{
    return app != nullptr && app->GetGameState().IsLeaveBlocked() != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuitDlg, CDialog)
ON_BN_CLICKED(IDC_QUIT_ASK, OnAskQuit)             // void OnAskQuit()
ON_EN_CHANGE(IDC_QUIT_DLG_REASON, OnReasonChange)  // void OnReasonChange()
END_MESSAGE_MAP()

CQuitDlg::CQuitDlg(CWnd* parent) : CDialog(IDD_QUIT, parent) {}

CQuitDlg::~CQuitDlg() = default;

BOOL CQuitDlg::PreTranslateMessage(MSG* msg)
{
    // Enter goes to the focused control as typing: a new line in the reason.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Returning FALSE skips the base's dialog key handling, which would turn Enter into a
        // press of the default button.
        return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CQuitDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CKobuApp* app = GetKobuApp();
    // The count belongs to the player's chair and is raised by OnAskQuit, so each opening plans
    // the ask button from the requests already made.
    const int made = app != nullptr ? app->GetGameState().GetQuitRequests(app->GetMyChair()) : 0;
    const QuitDialogPlan plan = PlanQuitDialog(made, LeaveBlocked(app));
    ::SetDlgItemTextA(m_hWnd, IDC_QUIT_ASK, plan.AskText.c_str());
    if (HWND ask = ::GetDlgItem(m_hWnd, IDC_QUIT_ASK)) {
        ::EnableWindow(ask, plan.AskEnabled ? TRUE : FALSE);
    }
    PlaceButton(m_hWnd, IDC_QUIT_ASK, plan.Ask);
    PlaceButton(m_hWnd, IDCANCEL, plan.Cancel);
    if (plan.ForceShown) {
        PlaceButton(m_hWnd, IDOK, plan.Force);
    } else if (HWND force = ::GetDlgItem(m_hWnd, IDOK)) {
        ::ShowWindow(force, SW_HIDE);
    }
    // The helper takes pixels, so the planned top is scaled the same way as in PlaceButton.
    KeepReasonAboveButtons(m_hWnd, ScaleY(plan.Ask.top));
    ::SendDlgItemMessageA(m_hWnd, IDC_QUIT_DLG_REASON, EM_LIMITTEXT, QUIT_REASON_BYTES, 0);
    return TRUE;
}

void CQuitDlg::OnOK()
{
    // Asked again here because the state may change while the dialog is open, and IDOK can arrive
    // without the hidden button. When leaving is blocked the dialog stays open.
    if (!LeaveBlocked(GetKobuApp())) {
        EndDialog(IDOK);
    }
}

void CQuitDlg::OnReasonChange()
{
    const std::string text = ReasonText(*this);
    const std::string kept = CutQuitReason(text);
    // The box is rewritten only when something was cut; otherwise every keystroke would throw the
    // caret to the end.
    if (kept.size() < text.size()) {
        HWND box = ::GetDlgItem(m_hWnd, IDC_QUIT_DLG_REASON);
        ::SetWindowTextA(box, kept.c_str());
        // New text puts the caret at the start, so it is moved back behind the last character. The
        // byte count is never below the character count, and a position past the end means the
        // end.
        const int end = static_cast<int>(kept.size());
        ::SendMessageA(box, EM_SETSEL, end, end);
    }
}

void CQuitDlg::OnAskQuit()
{
    const std::string reason = CutQuitReason(ReasonText(*this));
    if (CKobuApp* app = GetKobuApp()) {
        // Counted and told even when it could not be sent.
        app->GetGameConnection().SendQuitRequest(reason.c_str());
        // Raises the count that the next OnInitDialog reads for its plan.
        app->GetGameState().AddQuitRequest(app->GetMyChair());
        const CString name = app->GetUserName(app->GetMyUserId());
        app->ShowChatText(FormatQuitChatLine(static_cast<const char*>(name)).c_str());
    }
    // Asking does not leave the game: the caller gets the same result as for going on with the
    // hand.
    EndDialog(IDCANCEL);
}
