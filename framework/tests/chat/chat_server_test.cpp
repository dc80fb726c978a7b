// The chat pane against the stand-in game server (run_chat_server_tests.sh
// starts it): a line typed into the pane goes out through a real
// CGameConnection and reaches a second client; the second client's line and
// call come back as notifications, and the sink shows them in the pane with
// their formats.
#include "chat_server_support.h"
#include "chat_test_support.h"
#include "test_scratch.h"
#include "test_skip.h"
#include "yat_wincapture.h"

#include <fstream>
#include <memory>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CConnTestEnvironment);

// A connection of host, connected and entered.
std::unique_ptr<CGameConnection> Connect(CGameConnectionHost* host, CRelayWindow& relay, int port,
                                         std::vector<CGameCommThread*>& threads)
{
    std::unique_ptr<CGameConnection> connection(new CGameConnection(nullptr, 0, 0, 0, host));
    ConnectTestClient(*connection, relay, port, threads);
    return connection;
}

TEST(ChatPaneWithServer, LinesGoOutAndComeBackWithTheirFormats)
{
    int port = EnvPort("YAT_SERVER_PORT");
    if (port <= 0) {
        YAT_SKIP_OR_FAIL("YAT_SERVER_PORT is not set: run through run_chat_server_tests.sh");
    }
    CChatTestApp app;
    app.SetUpTable();  // the own user 1001 at chair 0 of table 12
    ChatPaneFixture pane;
    ASSERT_TRUE(pane.Make());
    CTestChatView* view = pane.view;
    std::vector<CGameCommThread*> threads;
    CRelayWindow relayA;
    CRelayWindow relayB;
    std::unique_ptr<CGameConnection> a = Connect(&app, relayA, port, threads);
    CTestHost hostB(1003, 2);  // 王五 in the pane's tables
    std::unique_ptr<CGameConnection> b = Connect(&hostB, relayB, port, threads);
    app.connection = a.get();
    view->SendMessage(WM_GAME_ENTERED);

    // Typed and sent with Enter: the other client gets the record.
    const std::string typed = "你好, everyone <c=255>";
    view->GetInput().SetWindowText(typed.c_str());
    HWND edit = ::GetWindow(view->GetInput().m_hWnd, GW_CHILD);
    ASSERT_TRUE(edit);
    ::SetFocus(edit);
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PumpFor(50);
    int chat = relayB.WaitFor(REQ_CHAT);
    ASSERT_GE(chat, 0);
    ChatNotice sent;
    ASSERT_TRUE(
        ReadChatNotice(relayB.events[chat].body.data(), static_cast<int>(relayB.events[chat].body.size()), sent));
    EXPECT_EQ(sent.SpeakerId, 1001);
    EXPECT_EQ(std::string(sent.Text), typed);
    EXPECT_NE(DisplayText(view->GetDisplay()).find(" 我说: 你好, everyone"), std::string::npos);

    // B's line and call reach A as notifications; the sink shows them.
    CTestNotifySink sink;
    sink.chat = view;
    ASSERT_TRUE(b->SendShortMessage("<c=255,e=b>红字 <c=32768>绿字"));
    chat = relayA.WaitFor(REQ_CHAT);
    ASSERT_GE(chat, 0);
    std::vector<uint8_t>& body = relayA.events[chat].body;
    sink.OnServerNotify(REQ_CHAT, body.data(), static_cast<int>(body.size()));
    std::string shown = DisplayText(view->GetDisplay());
    EXPECT_NE(shown.find(" 王五说: 红字 绿字"), std::string::npos) << shown;
    CHARFORMATA format;
    ASSERT_TRUE(FormatAt(view->GetDisplay(), "王五说", format));
    EXPECT_EQ(format.crTextColor, RGB(0, 0, 0));
    ASSERT_TRUE(FormatAt(view->GetDisplay(), "红字", format));
    EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));
    EXPECT_NE(format.dwEffects & CFE_BOLD, 0u);
    ASSERT_TRUE(FormatAt(view->GetDisplay(), "绿字", format));
    EXPECT_EQ(format.crTextColor, RGB(0, 128, 0));
    EXPECT_EQ(format.dwEffects & CFE_BOLD, 0u);

    ASSERT_TRUE(b->SendCallPlayer(1001));
    int call = relayA.WaitFor(REQ_CALL_PLAYER);
    ASSERT_GE(call, 0);
    sink.OnServerNotify(REQ_CALL_PLAYER, relayA.events[call].body.data(),
                        static_cast<int>(relayA.events[call].body.size()));
    EXPECT_NE(DisplayText(view->GetDisplay()).find(" 王五呼叫 张三"), std::string::npos);
    ASSERT_EQ(app.sounds.size(), 1u);
    EXPECT_EQ(app.sounds[0], 29012u);
    PumpFor(50);
    YatSaveWindowShot(pane.parent.m_hWnd, "chat_pane_server.png");

    // The other player left the table: the connection is closed, so every
    // later request fails with 1031 without being sent.
    sink.OnServerNotify(NTF_PLAYER_LEFT, nullptr, 0);
    CString error;
    int code = 0;
    uint8_t* reply = nullptr;
    HeartbeatRecord heartbeat = BuildHeartbeatRecord(app.GetHandOver());
    int length = static_cast<int>(sizeof heartbeat);
    EXPECT_FALSE(a->SendRequest(error, REQ_HEARTBEAT, length, &heartbeat, code, reply, FALSE));
    EXPECT_EQ(code, RC_DISCONNECTED);
    EXPECT_FALSE(a->SendShortMessage("after the end"));

    app.connection = nullptr;
    a->CloseConnection();
    b->CloseConnection();
    for (CGameCommThread*& thread : threads) {
        EXPECT_TRUE(CGameCommThread::Stop(thread));
    }
}

}  // namespace
