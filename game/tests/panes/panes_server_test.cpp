// The game's panes against the stand-in game server
// (run_chat_server_tests.sh starts it): 北风's line typed into the chat pane
// goes out through the game's real connection and reaches 东风, and the
// player list's look answer reaches the looker-on it is for as the look
// result.
#include "chat_server_support.h"
#include "notify_records.h"
#include "panes_test_support.h"
#include "test_skip.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CConnTestEnvironment);

TEST_F(PaneTest, ALineAndALookAnswerReachTheOthersThroughTheServer)
{
    const int port = EnvPort("YAT_SERVER_PORT");
    if (port <= 0) {
        YAT_SKIP_OR_FAIL("YAT_SERVER_PORT is not set: run through run_chat_server_tests.sh");
    }
    CChatView* plain = nullptr;
    CTestPlayerView* view = OpenPlayerList(plain);  // 北风 1004 at chair 3
    ASSERT_TRUE(view);
    CClockedChatView* chat = new CClockedChatView;
    ASSERT_TRUE(MakePane<CClockedChatView>(nullptr, chat, 920, 300, 200));
    chat->SendMessage(WM_GAME_ENTERED);
    std::vector<CGameCommThread*> threads;
    CRelayWindow ownRelay;
    CRelayWindow playerRelay;
    CRelayWindow watcherRelay;
    CConnection live(&App());
    ConnectTestClient(live, ownRelay, port, threads);
    App().connection = &live;
    CTestHost playerHost(1001, 0);
    CGameConnection player(nullptr, 0, 0, 0, &playerHost);
    ConnectTestClient(player, playerRelay, port, threads);
    CTestHost watcherHost(2001, 3, 1);  // watches 北风
    CGameConnection watcher(nullptr, 0, 0, 0, &watcherHost);
    ConnectTestClient(watcher, watcherRelay, port, threads);

    // Typed with Enter: 东风 gets the line as it was typed, the own bubble
    // shows it without the reset tag.
    const std::string typed = "开局<>了 <c=255>快";
    chat->GetInput().SetWindowText(typed.c_str());
    HWND edit = ::GetWindow(chat->GetInput().m_hWnd, GW_CHILD);
    ASSERT_TRUE(edit);
    ::SetFocus(edit);
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PumpFor(50);
    const int line = playerRelay.WaitFor(REQ_CHAT);
    ASSERT_GE(line, 0);
    ChatNotice heard;
    ASSERT_TRUE(ReadChatNotice(playerRelay.events[line].body.data(),
                               static_cast<int>(playerRelay.events[line].body.size()), heard));
    EXPECT_EQ(heard.SpeakerId, 1004);
    EXPECT_EQ(std::string(heard.Text), typed);
    ASSERT_EQ(chat->bubbles.size(), 1u);
    EXPECT_STREQ(chat->bubbles[0].Text, "开局了 <c=255>快");
    EXPECT_NE(Shown(chat).find(" 我说: 开局了 快\r"), std::string::npos) << Shown(chat);

    // The look answer: told to the server, which tells the looker-on.
    view->SendMessage(WM_LOOK_ANSWER, 2001, 1);
    EXPECT_TRUE(view->IsLookAllowed(2001));
    const int result = watcherRelay.WaitFor(NTF_LOOK_RESULT);
    ASSERT_GE(result, 0);
    const std::vector<uint8_t>& body = watcherRelay.events[result].body;
    ASSERT_GE(body.size(), sizeof(LookAnswerRecord));
    LookAnswerRecord answer;
    std::memcpy(&answer, body.data(), sizeof answer);
    EXPECT_EQ(answer.Identity.UserId, 1004);
    EXPECT_EQ(answer.Watcher, 2001);
    EXPECT_EQ(answer.Allow, 1);
    EXPECT_NE(Shown(plain).find(" 北风允许看客甲看牌 \r"), std::string::npos) << Shown(plain);
    Shot(chat, "panes_chat_server.png");

    App().connection = &App().recorder;
    live.CloseConnection();
    player.CloseConnection();
    watcher.CloseConnection();
    for (CGameCommThread*& thread : threads) {
        EXPECT_TRUE(CGameCommThread::Stop(thread));
    }
}

}  // namespace
