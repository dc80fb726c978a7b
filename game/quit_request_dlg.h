// CQuitRequestDlg: the sliding notice the other players get when someone
// asks to quit a running hand: the framework's answer notice with the
// requester's portrait and name, the reason, "请求退出" and the answers
// "同意" and "拒绝". A click posts WM_QUIT_ANSWER (requester, 1 or 0) to the
// answer window (the player list) and slides the notice away; a notice left
// alone answers nothing. The player list sets it up and creates it from
// IDD_QUIT_REQUEST; it deletes itself. Windows only.
#pragma once

#include "game_lookreq_dlg.h"

#include <cstddef>

// The notice's size in pixels at 96 dots per inch.
constexpr int QUIT_REQUEST_WIDTH = 200;
constexpr int QUIT_REQUEST_HEIGHT = 105;

class CQuitRequestDlg : public CGameAnswerNotice {
public:
    explicit CQuitRequestDlg(CWnd* answerWindow);
    ~CQuitRequestDlg() override = default;

    void SetRequester(int userId) { SetUser(userId); }
    int GetRequester() const { return GetUser(); }
    // The reason from a field of size bytes (a NUL inside it or not): at
    // most 63 bytes, a double-byte character never split.
    void SetReason(const char* reason, size_t size);
    const char* GetReason() const { return m_reason; }

    // The answer notice's start, then the reason shown in its disabled box.
    BOOL OnInitDialog() override;

private:
    char m_reason[64] = {};

    DECLARE_MESSAGE_MAP()
};
