// The game's panes under Wine, with the game's application object and a
// connection that keeps the requests it is given: the chat pane's game
// lines in the display with their colours, a typed line sent, echoed and
// shown in the own bubble (not for a looker-on, not within 2 seconds, not
// for reset tags only), the white fallback pane, the player list's look
// item in the menu's cases, look answers told to the server, kept and
// written in the chat, and quit requests in their sliding notices answered
// back to the server. Screenshots of the panes and a notice.
#include "game_draw.h"
#include "panes_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- the chat panes ----

TEST_F(PaneTest, PanesAreMadeByTheirRunTimeClasses)
{
    // The arguments are the own user, the own chair and the looker-on flag. The tests share one
    // cast: 1001 to 1004 are 东风, 南风, 西风 and 北风, and 2001 and 2002 are the lookers-on 看客甲 and 看客乙.
    SetUpTable(1004, 3, 0);
    // A run-time class with a null object means the pane has to be creatable from its class alone.
    // Tests that need a test subclass pass null for the class and a new object instead.
    CChatView* chat = MakePane<CChatView>(RUNTIME_CLASS(CChatView), nullptr, 40, 300, 200);
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->IsKindOf(RUNTIME_CLASS(CGameChatView)));
    EXPECT_TRUE(chat->GetDisplay().m_hWnd);
    EXPECT_TRUE(chat->GetInput().m_hWnd);
    EXPECT_TRUE(chat->GetFaceButton().m_hWnd);
    CPlayerView* players = MakePane<CPlayerView>(RUNTIME_CLASS(CPlayerView), nullptr, 360, 300, 200);
    ASSERT_TRUE(players);
    EXPECT_TRUE(players->IsKindOf(RUNTIME_CLASS(CGamePlayerView)));
    // The rows are counted after this message; the six are the four players and the two
    // lookers-on.
    players->SendMessage(WM_GAME_ENTERED);
    EXPECT_EQ(players->GetList().GetItemCount(), 6);
    CChatView2* white = MakePane<CChatView2>(RUNTIME_CLASS(CChatView2), nullptr, 680, 200, 150);
    ASSERT_TRUE(white);
    EXPECT_FALSE(white->IsKindOf(RUNTIME_CLASS(CGameChatView)));
}

TEST_F(PaneTest, TheFallbackPaneIsAllWhiteAndShowsNoLines)
{
    SetUpTable(1004, 3, 0);
    CChatView2* white = MakePane<CChatView2>(RUNTIME_CLASS(CChatView2), nullptr, 40, 200, 150);
    ASSERT_TRUE(white);
    const char* line = " 有一行\r\n";
    white->SendMessage(WM_CHAT_ADDTEXT, reinterpret_cast<WPARAM>(line), 0);
    // Forces a full repaint after the line was handed over, so that a pane which did keep the text
    // would show it in the captured image.
    white->Invalidate(TRUE);
    white->UpdateWindow();
    PumpFor(50);
    // The pop-up behind it is black: all of it is covered.
    CTestImage image;
    ASSERT_TRUE(YatCaptureClient(white->GetParent()->m_hWnd, image));
    // An empty image would run through the loops without a single pixel and pass with a count of
    // 0.
    ASSERT_GT(image.Width(), 0);
    int other = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The comparison adds 1 for each pixel that is not pure white.
            other += image.GetPixel(x, y) != RGB(255, 255, 255);
        }
    }
    EXPECT_EQ(other, 0);
    Shot(white, "panes_chat_fallback.png");
}

TEST_F(PaneTest, GameLinesInTheDisplayWithTheirColours)
{
    SetUpTable(1004, 3, 0);
    CChatView* chat = MakePane<CChatView>(RUNTIME_CLASS(CChatView), nullptr, 40, 420, 300);
    ASSERT_TRUE(chat);
    App().SetChatPane(chat);
    // Held by reference, so later changes to it reach the pane: setting nCaller to 1 below turns
    // the caller from 系统 into 南风.
    TableSnapshotInfo& snapshot = App().GetGameState().GetSnapshot();
    snapshot.nGameNumber = 3;
    snapshot.nBaseScore = 40;
    // Caller -1 is no chair and is written as 系统, while banker 2 is named as 西风.
    snapshot.nCaller = -1;
    snapshot.nBanker = 2;

    chat->ShowGameNumber();
    EXPECT_NE(Shown(chat).find("【第3局】基础分40分"), std::string::npos) << Shown(chat);
    EXPECT_EQ(ColourOf(chat, "40"), RGB(255, 0, 0));
    EXPECT_EQ(ColourOf(chat, "分"), RGB(0, 0, 0));

    chat->ShowTrumpCaller();
    EXPECT_NE(Shown(chat).find(" 叫主：系统\r 坐庄：西风\r"), std::string::npos) << Shown(chat);
    EXPECT_EQ(ColourOf(chat, "系统"), RGB(255, 0, 0));
    snapshot.nCaller = 1;
    chat->ShowTrumpCaller();
    EXPECT_NE(Shown(chat).find(" 叫主：南风\r"), std::string::npos);

    GameResultInfo result;
    std::memset(&result, 0, sizeof result);
    result.nNextBanker = 1;
    result.LevelsAfter[1] = 0;  // below 1: the level "2"
    chat->ShowNextGameInfo(result);
    // The colour tags are gone from the shown text, and a line break is a bare \r, as a rich edit
    // control keeps it. Patterns searched for in the display must therefore not contain \r\n.
    EXPECT_NE(Shown(chat).find("【下一局】庄：南风\r          打：２\r"), std::string::npos) << Shown(chat);
    EXPECT_EQ(ColourOf(chat, "【下一局】"), RGB(255, 0, 0));

    chat->ShowHostedState(TRUE);
    chat->ShowHostedState(FALSE);
    const std::string shown = Shown(chat);
    EXPECT_NE(shown.find("【系统】游戏已进入系统托管状态，鼠标左键桌面解除!\r"), std::string::npos);
    EXPECT_NE(shown.find("【系统】系统托管终止!\r"), std::string::npos);
    EXPECT_EQ(ColourOf(chat, "【系统】"), RGB(255, 0, 0));
    EXPECT_EQ(ColourOf(chat, "游戏已进入"), RGB(125, 150, 75));

    // The user id stands in the first four bytes; the pane turns it into the seat name and the
    // nickname. A length of 3 cannot hold even that id.
    const int32_t ready[4] = {1002, 0, 0, 0};
    chat->ShowPlayerReady(reinterpret_cast<const uint8_t*>(ready), sizeof ready);
    chat->ShowPlayerReady(reinterpret_cast<const uint8_t*>(ready), 3);  // too short: no line
    EXPECT_NE(Shown(chat).find(" 南风[小南] 已经开始\r"), std::string::npos);
    // Searches again from just behind the first hit, so it proves that the short record added no
    // second line.
    EXPECT_EQ(Shown(chat).find("已经开始", Shown(chat).find("已经开始") + 1), std::string::npos);
    EXPECT_EQ(ColourOf(chat, " 南风[小南]"), RGB(128, 128, 128));

    LookAnswerRecord look;
    std::memset(&look, 0, sizeof look);
    // The identity is the player who answers and Watcher is the looker-on being answered. Both
    // names are looked up from these ids for the line.
    look.Identity.UserId = 1004;
    look.Watcher = 2001;
    look.Allow = 1;
    chat->ShowLookResult(look);
    look.Allow = 0;
    chat->ShowLookResult(look);
    EXPECT_NE(Shown(chat).find(" 北风允许看客甲看牌 \r"), std::string::npos);
    EXPECT_NE(Shown(chat).find(" 北风禁止看客甲看牌 \r"), std::string::npos);
    EXPECT_EQ(ColourOf(chat, "北风允许"), RGB(88, 88, 44));
    Shot(chat, "panes_chat_lines.png");
}

TEST_F(PaneTest, ATypedLineIsSentEchoedAndShownInTheOwnBubble)
{
    // This pane takes its time from the member now, which the test moves forward by hand. The
    // 2-second guard can thus be tried to the millisecond without waiting.
    CClockedChatView* chat = OpenTestChat(1004, 3, 0);
    ASSERT_TRUE(chat);
    CRecordingConnection& sent = App().recorder;

    // Typed and sent with Enter.
    chat->GetInput().SetWindowText("你好<>大家");
    // The key has to go to the input's child window, which has the focus while a user types, and
    // not to the input's own handle.
    HWND edit = ::GetWindow(chat->GetInput().m_hWnd, GW_CHILD);
    ASSERT_TRUE(edit);
    ::SetFocus(edit);
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    // The key was posted, so nothing happens until the message loop runs.
    PumpFor(50);
    ChatRecord record;
    ASSERT_TRUE(sent.Last(REQ_CHAT, record));
    // The server gets the line with its reset tag; the echo and the bubble below show it with the
    // tag taken out.
    EXPECT_STREQ(record.Text, "你好<>大家");
    EXPECT_EQ(record.Identity.UserId, 1004);
    EXPECT_NE(Shown(chat).find(" 我说: 你好大家\r"), std::string::npos) << Shown(chat);
    EXPECT_EQ(ColourOf(chat, "你好大家"), RGB(64, 128, 128));
    ASSERT_EQ(chat->bubbles.size(), 1u);
    EXPECT_STREQ(chat->bubbles[0].Text, "你好大家");
    EXPECT_EQ(chat->bubbles[0].Identity.UserId, 1004);
    EXPECT_EQ(chat->bubbles[0].Identity.Chair, 3);
    EXPECT_EQ(InputText(chat), "");
    // The input is emptied, but the sent line is now an entry in its list.
    EXPECT_EQ(chat->GetInput().GetCount(), 1);

    // Later lines, each typed after some milliseconds (an empty text means
    // the input's text as it is): sent or not, a bubble or not, the input
    // emptied or kept.
    struct Step {
        const char* why;
        // Milliseconds added to the pane's clock before the step, counted from the step before it.
        DWORD after;
        const char* typed;
        bool sent;
        bool bubble;
        const char* inputAfter;
    };
    // The first line went at time 0. At 1500 the next one is refused and stays in the input; at
    // 2000 the same text goes, so exactly 2 seconds is enough. The tags follow at 7000, and
    // "third" goes 10 ms after them, which it could not if they had started the guard.
    const Step steps[] = {
        {"1.5 s after the first", 1500, "second", false, false, "second"},
        {"2 s after the first", 500, "", true, true, ""},
        // Reset tags only: sent and echoed, no bubble, kept in the input
        // and no guard time started, so the next line goes at once.
        {"reset tags only", 5000, "<><>", true, false, "<><>"},
        {"right after the reset tags", 10, "third", true, true, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // The steps build on one another in the same pane, so each is measured against the counts
        // just before it.
        const int sentBefore = sent.Count(REQ_CHAT);
        const size_t bubblesBefore = chat->bubbles.size();
        const std::string shownBefore = Shown(chat);
        chat->now += step.after;
        // An empty text must not be written into the input: the second step sends what the first
        // one left there.
        if (*step.typed) {
            chat->GetInput().SetWindowText(step.typed);
        }
        chat->SendChatText();
        EXPECT_EQ(sent.Count(REQ_CHAT), sentBefore + (step.sent ? 1 : 0));
        // The display grows exactly when the request goes out, so a refused line leaves no echo.
        EXPECT_EQ(Shown(chat).size() > shownBefore.size(), step.sent);
        EXPECT_EQ(chat->bubbles.size(), bubblesBefore + (step.bubble ? 1 : 0));
        EXPECT_EQ(InputText(chat), step.inputAfter);
    }

    // 70 bytes typed: the first 61 go and are echoed.
    chat->now += 5000;
    const std::string seventy(70, 'x');
    chat->GetInput().SetWindowText(seventy.c_str());
    chat->SendChatText();
    ASSERT_TRUE(sent.Last(REQ_CHAT, record));
    // Reading the field as a string stops at its NUL, so this checks both the length of the cut
    // and that the text is terminated.
    EXPECT_EQ(std::string(record.Text), seventy.substr(0, 61));
    EXPECT_NE(Shown(chat).find(seventy.substr(0, 61) + "\r"), std::string::npos);
    Shot(chat, "panes_chat_sent.png");
}

TEST_F(PaneTest, ALookerOnsLineIsEchoedWithoutABubble)
{
    // User 2001 watches chair 3, so chair and position match the player's case and the looker-on
    // flag makes the difference.
    CClockedChatView* chat = OpenTestChat(2001, 3, 1);
    ASSERT_TRUE(chat);
    chat->GetInput().SetWindowText("看看");
    chat->SendChatText();
    EXPECT_EQ(App().recorder.Count(REQ_CHAT), 1);
    EXPECT_NE(Shown(chat).find(" 我说: 看看\r"), std::string::npos);
    EXPECT_TRUE(chat->bubbles.empty());
    EXPECT_EQ(InputText(chat), "");
    // The guard holds for a looker-on too.
    chat->now += 100;
    // Just 100 ms have passed since the line before, so the count of requests stays at 1.
    chat->GetInput().SetWindowText("again");
    chat->SendChatText();
    EXPECT_EQ(App().recorder.Count(REQ_CHAT), 1);
}

TEST_F(PaneTest, EnterOnTheTableMovesTheFocusIntoTheInput)
{
    CClockedChatView* chat = OpenTestChat(1004, 3, 0);
    ASSERT_TRUE(chat);
    ::SetForegroundWindow(chat->GetParent()->m_hWnd);
    // Puts the focus somewhere else first. If it were already in the input, the test would pass
    // with FocusInput doing nothing, which the assertion below rules out.
    chat->GetDisplay().SetFocus();
    ASSERT_NE(::GetFocus(), ::GetWindow(chat->GetInput().m_hWnd, GW_CHILD));
    chat->FocusInput();
    EXPECT_EQ(::GetFocus(), ::GetWindow(chat->GetInput().m_hWnd, GW_CHILD));
}

TEST_F(PaneTest, ASpecialUsersEchoIsRedBold)
{
    // User 1002 at chair 1 is the special user; the same echo for 1004 is RGB(64, 128, 128) in the
    // test of the typed line.
    CClockedChatView* chat = OpenTestChat(1002, 1, 0);
    ASSERT_TRUE(chat);
    chat->GetInput().SetWindowText("注意");
    chat->SendChatText();
    CHARFORMATA format;
    ASSERT_TRUE(FormatAt(chat->GetDisplay(), "注意", format));
    EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));
    // dwEffects holds several flags at once, so the bold bit is masked out rather than compared as
    // a whole.
    EXPECT_NE(format.dwEffects & CFE_BOLD, 0u);
    ASSERT_EQ(chat->bubbles.size(), 1u);
    EXPECT_EQ(chat->bubbles[0].Identity.Chair, 1);
}

// ---- the player list ----

struct MenuCase {
    const char* name;
    int ownUser;
    int ownChair;
    int lookerOn;
    // The cards in the own hand; 0 stands for the time between hands.
    int ownCards;
    int clickedUser;
    // Puts the clicked user among the allowed watchers before the menu opens, which turns the item
    // from 允许 to 禁止.
    bool allowedBefore;
    const char* text;
    bool grey;
};

TEST_F(PaneTest, TheLookItemInTheMenusCases)
{
    // The item can be chosen when a seated player holding cards clicks a looker-on of the own
    // chair. For a looker-on of another chair it still names the user but is grey. In the last
    // three cases it is grey and names nobody.
    const MenuCase cases[] = {
        {"looker-on of the own chair", 1004, 3, 0, 25, 2001, false, "允许看客甲看牌", false},
        {"allowed looker-on of the own chair", 1004, 3, 0, 25, 2001, true, "禁止看客甲看牌", false},
        {"looker-on of another chair", 1004, 3, 0, 25, 2002, false, "允许看客乙看牌", true},
        {"allowed looker-on of another chair", 1004, 3, 0, 25, 2002, true, "禁止看客乙看牌", true},
        {"a seated player", 1004, 3, 0, 25, 1001, false, "允许看牌", true},
        {"between hands", 1004, 3, 0, 0, 2001, false, "允许看牌", true},
        {"oneself watching", 2002, 0, 1, 25, 2001, false, "允许看牌", true},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpTable(c.ownUser, c.ownChair, c.lookerOn);
        auto* view = MakePane<CTestPlayerView>(nullptr, new CTestPlayerView, 40, 420, 200);
        ASSERT_TRUE(view);
        // Has to be set before the menu is opened, since the item depends on it.
        view->ownCards = c.ownCards;
        view->SendMessage(WM_GAME_ENTERED);
        if (c.allowedBefore) {
            view->GetAllowedWatchers().Allow(c.clickedUser);
        }
        // The row is found by the user id kept as the item's data, so the test does not depend on
        // the order of the list.
        const int row = view->GetList().FindItemByData(c.clickedUser);
        ASSERT_GE(row, 0);
        view->TrackUserMenu(row, CPoint(100, 100));
        ASSERT_EQ(view->tracked, 1);
        EXPECT_EQ(view->lookText, c.text);
        EXPECT_EQ(view->lookGrey, c.grey);
        // Each case makes its own pane, so the windows are taken down inside the loop.
        // DestroyWindow comes before delete because the children go while the C++ object of the
        // parent still exists.
        for (CWnd* parent : m_parents) {
            parent->DestroyWindow();
            delete parent;
        }
        m_parents.clear();
    }
}

TEST_F(PaneTest, TheLookItemTwiceAllowsThenForbidsAndWritesTwoLines)
{
    CChatView* chat = nullptr;
    // Fills chat with the pane that the list writes its lines into, and returns the list itself.
    CTestPlayerView* view = OpenPlayerList(chat);
    ASSERT_TRUE(view);
    const int row = view->GetList().FindItemByData(2001);
    ASSERT_GE(row, 0);
    CRecordingConnection& sent = App().recorder;

    LookAnswerRecord answer;
    // The command sent next carries no user. The menu has to be opened on a row first, as that is
    // what tells the command whom it is for.
    view->TrackUserMenu(row, CPoint(100, 100));
    EXPECT_EQ(view->lookText, "允许看客甲看牌");
    view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
    EXPECT_TRUE(view->IsLookAllowed(2001));
    ASSERT_TRUE(sent.Last(REQ_LOOK_ANSWER, answer));
    EXPECT_EQ(answer.Watcher, 2001);
    EXPECT_EQ(answer.Allow, 1);
    EXPECT_EQ(answer.Identity.UserId, 1004);
    EXPECT_EQ(answer.Identity.Chair, 3);

    // The item shows the state left by the first answer, so the same command now does the opposite
    // and sends Allow 0.
    view->TrackUserMenu(row, CPoint(100, 100));
    EXPECT_EQ(view->lookText, "禁止看客甲看牌");
    view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
    EXPECT_FALSE(view->IsLookAllowed(2001));
    ASSERT_TRUE(sent.Last(REQ_LOOK_ANSWER, answer));
    EXPECT_EQ(answer.Allow, 0);
    EXPECT_EQ(sent.Count(REQ_LOOK_ANSWER), 2);
    const std::string shown = Shown(chat);
    const size_t allowed = shown.find(" 北风允许看客甲看牌 \r");
    ASSERT_NE(allowed, std::string::npos) << shown;
    // Searching from the first line's position onwards also checks the order, allowing before
    // forbidding.
    EXPECT_NE(shown.find(" 北风禁止看客甲看牌 \r", allowed), std::string::npos) << shown;

    // The look request's answer, posted: the same way.
    view->PostMessage(WM_LOOK_ANSWER, 2002, 1);
    // Posted messages wait for the loop, so the state is read after pumping.
    PumpFor(50);
    EXPECT_TRUE(view->IsLookAllowed(2002));
    EXPECT_NE(Shown(chat).find(" 北风允许看客乙看牌 \r"), std::string::npos);

    // A clicked user gone from the list: the item does nothing.
    view->GetList().DeleteItem(row);
    // The last user tracked was 2001, whose row is now deleted. The count stays at 3: two from the
    // menu and one from the posted answer.
    view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
    EXPECT_EQ(sent.Count(REQ_LOOK_ANSWER), 3);
    Shot(chat, "panes_look_answers.png");
}

TEST_F(PaneTest, ALookAnswerThatCannotBeSentChangesNothing)
{
    CChatView* chat = nullptr;
    CTestPlayerView* view = OpenPlayerList(chat);
    ASSERT_TRUE(view);
    // Gives the refused answers something to change in both directions: 2001 would become allowed
    // and 2002 would lose the permission it has.
    view->GetAllowedWatchers().Allow(2002);
    App().recorder.refuse = true;
    view->SendMessage(WM_LOOK_ANSWER, 2001, 1);
    view->SendMessage(WM_LOOK_ANSWER, 2002, 0);
    EXPECT_FALSE(view->IsLookAllowed(2001));
    EXPECT_TRUE(view->IsLookAllowed(2002));
    // Neither refused answer may leave a line, since the chat would then report a permission that
    // the server was never told of.
    EXPECT_EQ(Shown(chat).find("看牌"), std::string::npos);
    // Without a chat pane the answer still goes and is kept.
    App().recorder.refuse = false;
    view->chat = nullptr;
    view->SendMessage(WM_LOOK_ANSWER, 2001, 1);
    EXPECT_TRUE(view->IsLookAllowed(2001));
    // Three answers were tried and one is counted, as the recorder leaves out those it refuses.
    EXPECT_EQ(App().recorder.Count(REQ_LOOK_ANSWER), 1);
}

// ---- quit requests ----

BOOL CALLBACK KeepQuitNotice(HWND window, LPARAM list)
{
    // A notice is recognised by having both of these controls, so other windows of the thread,
    // such as the test's own panes, are passed over.
    if (::GetDlgItem(window, IDC_QUIT_NAME) && ::GetDlgItem(window, IDC_QUIT_REASON)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    // Returning TRUE keeps the enumeration going; FALSE would end it at the first window.
    return TRUE;
}

// The top-level windows of this thread that are quit-request notices.
std::vector<HWND> QuitNotices()
{
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), KeepQuitNotice, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string ItemText(HWND window, int id)
{
    // Zeroed, so a missing control gives an empty string.
    char text[128] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The mouse messages are sent straight to the label, so neither the real cursor nor the order of
// the windows matters. By the time this returns the label has handled both.
void Click(HWND notice, int id)
{
    HWND label = ::GetDlgItem(notice, id);
    ::SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

TEST_F(PaneTest, TwoQuitRequestsTwoNoticesEachAnsweredForItsRequester)
{
    CChatView* chat = nullptr;
    CTestPlayerView* view = OpenPlayerList(chat);
    ASSERT_TRUE(view);
    char reason[64];
    std::memset(reason, 'r', sizeof reason);  // a full field without its NUL
    // Overwrites the first eight bytes and adds no NUL, so the field stays full to its 64th byte.
    std::memcpy(reason, "家里有事", 8);
    ASSERT_TRUE(view->ShowQuitRequest(1001, "家里有事"));
    ASSERT_TRUE(view->ShowQuitRequest(1003, reason));
    std::vector<HWND> notices = QuitNotices();
    ASSERT_EQ(notices.size(), 2u);
    // Risen: 5 pixels a tick up to their height.
    DWORD rising = ::GetTickCount();
    CRect risen;
    // Polls with a limit of 5 seconds, so a notice that stops rising fails the test instead of
    // hanging it.
    while (::GetTickCount() - rising < 5000) {
        PumpFor(20);
        ::GetWindowRect(notices[1], &risen);
        if (risen.Height() >= 95) {
            break;
        }
    }
    EXPECT_GE(risen.Height(), 95);
    // The wait above ends at 95, short of the full height of 105, so the last steps get some time
    // before the positions are measured.
    PumpFor(100);
    // The windows are not listed in the order of their creation, so the two are told apart by the
    // requester's name.
    HWND first = ItemText(notices[0], IDC_QUIT_NAME) == "东风" ? notices[0] : notices[1];
    HWND second = first == notices[0] ? notices[1] : notices[0];
    EXPECT_EQ(ItemText(first, IDC_QUIT_NAME), "东风");
    EXPECT_EQ(ItemText(first, IDC_QUIT_REASON), "家里有事");
    // The reason is there to be read; the disabled control takes no typing.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(first, IDC_QUIT_REASON)));
    EXPECT_EQ(ItemText(second, IDC_QUIT_NAME), "西风");
    // Of the 64 bytes without a NUL, 63 are shown and the last place goes to the terminator.
    EXPECT_EQ(ItemText(second, IDC_QUIT_REASON).size(), 63u);
    // The default portrait: no portrait files here.
    HBITMAP shown =
        reinterpret_cast<HBITMAP>(::SendDlgItemMessageA(first, IDC_QUIT_PORTRAIT, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(shown);
    CTestImage picture;
    CTestImage fallback;
    // The same bitmap loaded afresh from the resources is the pattern to compare with. This handle
    // belongs to the test and is deleted once its pixels are captured; the one got from the notice
    // is left alone.
    HBITMAP portrait = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_DEFAULT_PORTRAIT));
    ASSERT_TRUE(YatCaptureBitmap(shown, picture));
    ASSERT_TRUE(YatCaptureBitmap(portrait, fallback));
    ::DeleteObject(portrait);
    ASSERT_EQ(picture.Width(), fallback.Width());
    ASSERT_EQ(picture.Height(), fallback.Height());
    // After the sizes, one pixel near the corner and the one in the middle are compared as
    // samples.
    EXPECT_EQ(picture.GetPixel(2, 2), fallback.GetPixel(2, 2));
    EXPECT_EQ(picture.GetPixel(picture.Width() / 2, picture.Height() / 2),
              fallback.GetPixel(fallback.Width() / 2, fallback.Height() / 2));
    // 200 x 105 scaled, 10 pixels in from the main window's right and up
    // from its bottom.
    CRect main;
    m_parents.front()->GetWindowRect(&main);
    for (HWND notice : notices) {
        CRect rect;
        ::GetWindowRect(notice, &rect);
        // 210 is the width of 200 plus the margin of 10. The loop expects the same place for both
        // notices, so they lie over one another and are not stacked.
        EXPECT_EQ(rect.left, main.right - ScaleX(210));
        EXPECT_EQ(rect.Width(), ScaleX(200));
        EXPECT_EQ(rect.bottom, main.bottom - ScaleY(10));
    }
    YatSaveWindowShot(first, "panes_quit_request.png");

    // Answered in the reverse order of the requests, so an answer tied to the wrong notice would
    // show up in the records below.
    Click(second, IDC_QUIT_REFUSE);
    Click(first, IDC_QUIT_AGREE);
    EXPECT_EQ(App().recorder.Count(REQ_QUIT_ANSWER), 0);  // posted, not sent
    // Lets the view receive the posted answers and pass them on to the connection.
    PumpFor(100);
    ASSERT_EQ(App().recorder.Count(REQ_QUIT_ANSWER), 2);
    QuitAnswerRecord answers[2];
    int n = 0;
    for (const CRecordingConnection::Sent& s : App().recorder.sent) {
        // The recorder keeps requests of other types as well, so they are filtered here; the test
        // on n keeps the copies within the array of two.
        if (s.type == REQ_QUIT_ANSWER && n < 2) {
            std::memcpy(&answers[n++], s.body.data(), sizeof answers[0]);
        }
    }
    // The refusal was clicked first and so comes first: 1003 with 0, then 1001 with 1.
    EXPECT_EQ(answers[0].Requester, 1003);
    EXPECT_EQ(answers[0].Agree, 0);
    EXPECT_EQ(answers[1].Requester, 1001);
    EXPECT_EQ(answers[1].Agree, 1);
    EXPECT_EQ(answers[1].Identity.UserId, 1004);
    const std::string shownText = Shown(chat);
    EXPECT_NE(shownText.find(" 北风拒绝西风的退出请求 \r"), std::string::npos) << shownText;
    EXPECT_NE(shownText.find(" 北风答应东风的退出请求 \r"), std::string::npos) << shownText;
    EXPECT_EQ(ColourOf(chat, "北风答应"), RGB(88, 88, 44));
    // Both slide away at once.
    DWORD start = ::GetTickCount();
    // Sliding away takes several timer ticks, so the windows are polled until they are gone or 4
    // seconds have passed.
    while (!QuitNotices().empty() && ::GetTickCount() - start < 4000) {
        PumpFor(20);
    }
    EXPECT_TRUE(QuitNotices().empty());
}

TEST_F(PaneTest, AQuitAnswerIsWrittenEvenWhenItCannotBeSent)
{
    CChatView* chat = nullptr;
    CTestPlayerView* view = OpenPlayerList(chat);
    ASSERT_TRUE(view);
    App().recorder.refuse = true;
    // The requester travels in WPARAM and the decision in LPARAM. Unlike a look answer, which
    // leaves no line when it is refused, this one is still written.
    view->SendMessage(WM_QUIT_ANSWER, 1002, 1);
    EXPECT_NE(Shown(chat).find(" 北风答应南风的退出请求 \r"), std::string::npos);
}

TEST_F(PaneTest, ANoticeLeftAloneAnswersNothing)
{
    SetUpTable(1004, 3, 0);
    // Stands in for the player list as the window that gets the answers, so that any message from
    // the notice can be counted.
    CMessageKeeper answers;
    ASSERT_TRUE(answers.CreateKeeper());
    auto* notice = new CQuitRequestDlg(&answers);
    notice->SetRequester(1002);
    notice->SetReason("等一下", 64);
    notice->SetSize(200, 105);
    // With no showing time the notice leaves by itself, without a click. The time is set before
    // Create, like the requester, reason and size.
    notice->SetShowTime(0);
    ASSERT_TRUE(notice->Create(IDD_QUIT_REQUEST, nullptr));
    EXPECT_TRUE(notice->IsDefaultPortraitShown());
    EXPECT_EQ(ItemText(notice->m_hWnd, IDC_QUIT_NAME), "南风");
    DWORD start = ::GetTickCount();
    // Waits on the shared count of open notices. The test does not delete the notice and no longer
    // touches the pointer after this.
    while (CPopupNoticeDlg::Shared().openNotices > 0 && ::GetTickCount() - start < 5000) {
        PumpFor(20);
    }
    EXPECT_EQ(CPopupNoticeDlg::Shared().openNotices, 0);
    // An answer would be posted and not sent, so the loop runs once more before the count of 0
    // means anything.
    PumpFor(50);
    EXPECT_EQ(answers.Count(WM_QUIT_ANSWER), 0);
    answers.DestroyWindow();
}

}  // namespace
