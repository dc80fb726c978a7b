// CChatView: the game's chat pane, the framework's chat pane on form
// IDD_CHAT_VIEW with the game's information lines (hand number, next hand,
// hosting, ready, trump caller and banker, look answers), the face button's
// icon, and its own sending of a typed line: a seated player on a normal
// screen also sees it in a bubble over the own seat. CChatView2: the white
// pane the main frame puts in its place when the chat cannot be made; it
// shows nothing. Both are made by their run-time classes. Windows only.
#pragma once

#include "game_chat_view.h"

#include <cstdint>

struct GameResultInfo;
struct LookAnswerRecord;
struct ChatRecord;
class CGameStateCore;

class CChatView : public CGameChatView {
    DECLARE_DYNCREATE(CChatView)
public:
    CChatView();
    ~CChatView() override = default;

    void OnInitialUpdate() override;
    void SendChatText() override;

    // The lines; each is sent to the pane (WM_CHAT_ADDTEXT), the hosting one
    // through the application's ShowChatText.
    // The game state's hand number and base score.
    void ShowGameNumber();
    void ShowNextGameInfo(const GameResultInfo& result);
    void ShowHostedState(BOOL on);
    // A record whose first int is the ready user's id, read within length.
    void ShowPlayerReady(const uint8_t* record, int length);
    // The game state's caller ("系统" for chair -1) and banker.
    void ShowTrumpCaller();
    // The first int's user allowed or forbade the watcher to see the cards.
    void ShowLookResult(const LookAnswerRecord& record);
    // The keyboard focus into the input box.
    void FocusInput();

protected:
    // The own line over the own seat: the frame's table view's bubble.
    virtual void ShowOwnBubble(const ChatRecord& record);
    // The application's game state; null without the game's application.
    virtual CGameStateCore* GetGameState();

    DECLARE_MESSAGE_MAP()
};

class CChatView2 : public CGameFormView {
    DECLARE_DYNCREATE(CChatView2)
public:
    CChatView2();
    ~CChatView2() override = default;

    void DoDataExchange(CDataExchange* pDX) override {}
    // The whole client area white.
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()
};
