// The quit request's notice.
#include "quit_request_dlg.h"

#include "game_text.h"
#include "kobu_res.h"
#include "yat_messages.h"

#include <cstring>

CQuitRequestDlg::CQuitRequestDlg(CWnd* answerWindow)
    : CGameAnswerNotice(answerWindow,
                        {IDC_QUIT_PORTRAIT, IDC_QUIT_NAME, IDC_QUIT_AGREE, IDC_QUIT_REFUSE, WM_QUIT_ANSWER})
{
}

// OnAgree and OnRefuse are not declared in this class; the entries lead to the handlers inherited
// from the answer notice.
BEGIN_MESSAGE_MAP(CQuitRequestDlg, CGameAnswerNotice)
ON_COMMAND(IDC_QUIT_AGREE, OnAgree)    // void OnAgree()
ON_COMMAND(IDC_QUIT_REFUSE, OnRefuse)  // void OnRefuse()
END_MESSAGE_MAP()

void CQuitRequestDlg::SetReason(const char* reason, size_t size)
{
    // Clearing the whole buffer removes a longer earlier reason and supplies the closing NUL,
    // since at most 63 bytes are copied.
    std::memset(m_reason, 0, sizeof m_reason);
    if (!reason) {
        return;
    }
    // A size of 64 gives a limit of 63, a size of 10 stays 10. The search for the NUL stops at the
    // limit, so a field without one is not read past its end.
    const size_t limit = size < sizeof m_reason - 1 ? size : sizeof m_reason - 1;
    const char* end = static_cast<const char*>(std::memchr(reason, '\0', limit));
    const int length = static_cast<int>(end ? end - reason : limit);
    std::memcpy(m_reason, reason, static_cast<size_t>(GbkCutLength(reason, length, length)));
}

BOOL CQuitRequestDlg::OnInitDialog()
{
    CGameAnswerNotice::OnInitDialog();
    if (HWND reason = ::GetDlgItem(m_hWnd, IDC_QUIT_REASON)) {
        ::EnableWindow(reason, FALSE);
        ::SetWindowTextA(reason, m_reason);
    }
    return TRUE;
}
