// What the chat pane's, face picker's and look request's tests share: a
// test application with a hand-over line and four players and two
// lookers-on, face pictures drawn into a folder, a window that keeps the
// messages it is sent or posted, and a pump.
#pragma once

#include "game_app.h"
#include "game_chat_view.h"
#include "game_notify_sink.h"
#include "hall_fixture.h"

#include "mfc/wnd.h"

#include <string>
#include <vector>

class CChatTestApp : public CGameApp {
public:
    CChatTestApp() : CGameApp("kobu_chat_test", 31118, 12, 0) {}
    CGameConnection* connection = nullptr;
    CGameConnection* GetConnection() override { return connection; }
    std::vector<UINT> sounds;
    void PlayGameSound(UINT soundId, DWORD flags) override { sounds.push_back(soundId); }
    // Own user 1001 at chair 0; 1002 special (flag bit 12); lookers-on
    // 2001 and 2002 (special).
    void SetUpTable();
};

// A 20 x 20 24-bit picture file: colour inside a white frame of 2 pixels.
bool WriteFaceBitmap(const std::string& path, COLORREF colour);
// The colour of face n in the drawn folders.
COLORREF FaceColour(int n);

struct KeptMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A hidden pop-up that keeps the private messages it gets.
class CMessageKeeper : public CWnd {
public:
    BOOL CreateKeeper();
    std::vector<KeptMessage> kept;
    int Count(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Handles this thread's messages for ms, through our pre-translation.
void PumpFor(DWORD ms);

// A chat pane on the tests' form with a clock the test sets.
class CTestChatView : public CGameChatView {
public:
    CTestChatView();
    DWORD now = 100000;

protected:
    DWORD GetNow() override { return now; }
};

// A pop-up frame with a chat pane of 300 x 200 in it, initialised.
struct ChatPaneFixture {
    CWnd parent;
    CTestChatView* view = nullptr;
    // With a pane of the test's (new, it deletes itself), or the plain one.
    bool Make(CTestChatView* pane = nullptr);
    ~ChatPaneFixture();
};

// The display's text (line ends as the control keeps them, "\r").
std::string DisplayText(CChatRichEdit& display);
// The format of the character at the first place of text in the display;
// false when text is not there.
bool FormatAt(CChatRichEdit& display, const std::string& text, CHARFORMATA& format);

// A sink whose panes are the test's.
class CTestNotifySink : public CGameNotifySink {
public:
    CGameChatView* chat = nullptr;
    int rowUpdates = 0;

protected:
    CGameChatView* GetChatView() override { return chat; }
    void UpdatePlayerRows(const uint8_t*, int) override { ++rowUpdates; }
};
