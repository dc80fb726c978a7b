// The chat pane on a real form: its layout, Enter in the input through the
// form's keyboard handling (the 61-byte cut, the echo, the flood guard),
// faces chosen in the picker, the standard lines, texts from another thread
// taken only when registered, and the notification sink feeding the pane
// and the tables with normal, short and hostile bodies.
#include "chat_test_support.h"
#include "game_text.h"
#include "kobu_res.h"
#include "posted_pointers.h"
#include "test_scratch.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class ChatViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetUpTable();
        ASSERT_TRUE(m_pane.Make());
        m_view = m_pane.view;
    }
    // Types text into the input and presses Enter as a user does.
    void TypeAndEnter(const std::string& text)
    {
        m_view->GetInput().SetWindowText(text.c_str());
        HWND edit = ::GetWindow(m_view->GetInput().m_hWnd, GW_CHILD);
        ASSERT_TRUE(edit);
        ::SetFocus(edit);
        ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
        PumpFor(50);
    }
    std::string InputText()
    {
        CString text;
        m_view->GetInput().GetWindowText(text);
        return std::string(text);
    }
    CChatTestApp m_app;
    ChatPaneFixture m_pane;
    CTestChatView* m_view = nullptr;
};

TEST_F(ChatViewTest, LayoutPutsTheInputAndTheFaceButtonUnderTheDisplay)
{
    CRect client;
    m_view->GetClientRect(&client);
    CRect input;
    m_view->GetInput().GetWindowRect(&input);
    int c = input.Height();
    ASSERT_GT(c, 0);
    // Rectangles as text, so that a failure shows them.
    auto text = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    auto inPane = [&](CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        m_view->ScreenToClient(&r);
        return text(r);
    };
    EXPECT_EQ(inPane(m_view->GetDisplay()), text(CRect(0, 0, client.Width(), client.Height() - c)));
    EXPECT_EQ(inPane(m_view->GetInput()), text(CRect(0, client.Height() - c, client.Width() - c, client.Height())));
    EXPECT_EQ(inPane(m_view->GetFaceButton()),
              text(CRect(client.Width() - c, client.Height() - c, client.Width(), client.Height())));
    m_view->ShowFaceButton(0);
    EXPECT_EQ(inPane(m_view->GetInput()), text(CRect(0, client.Height() - c, client.Width(), client.Height())));
    EXPECT_EQ(inPane(m_view->GetFaceButton()),
              text(CRect(client.Width(), client.Height(), client.Width(), client.Height())));
    // The input stays hidden until the game is entered; then the welcome.
    EXPECT_FALSE(m_view->GetInput().IsWindowVisible());
    m_view->SendMessage(WM_GAME_ENTERED);
    EXPECT_TRUE(m_view->GetInput().IsWindowVisible());
    EXPECT_NE(DisplayText(m_view->GetDisplay()).find("欢迎来到华东区"), std::string::npos);
    EXPECT_NE(DisplayText(m_view->GetDisplay()).find("您的位置： 升级一号房 第13桌"), std::string::npos);
    YatSaveWindowShot(m_pane.parent.m_hWnd, "chat_pane_welcome.png");
}

TEST_F(ChatViewTest, EnterSendsTheFirst61BytesOnceEveryTwoSeconds)
{
    m_view->SendMessage(WM_GAME_ENTERED);
    std::string seventy;
    for (int i = 0; i < 70; ++i) {
        seventy += static_cast<char>('a' + i % 26);
    }
    TypeAndEnter(seventy);
    std::string shown = DisplayText(m_view->GetDisplay());
    EXPECT_NE(shown.find(" 我说: " + seventy.substr(0, 61)), std::string::npos) << shown;
    EXPECT_EQ(shown.find(seventy.substr(0, 62)), std::string::npos);
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(m_view->GetLastSendTime(), 100000u);
    ASSERT_EQ(m_view->GetInput().GetCount(), 1);
    CString kept;
    m_view->GetInput().GetLBText(0, kept);
    EXPECT_EQ(std::string(kept), seventy.substr(0, 61));
    // The echo in the ordinary chat colour, then the default again.
    CHARFORMATA format;
    ASSERT_TRUE(FormatAt(m_view->GetDisplay(), seventy.substr(0, 61), format));
    EXPECT_EQ(format.crTextColor, RGB(64, 128, 128));

    // 1999 ms later: refused, the text stays.
    m_view->now += 1999;
    TypeAndEnter("second");
    EXPECT_EQ(DisplayText(m_view->GetDisplay()).find("second"), std::string::npos);
    EXPECT_EQ(InputText(), "second");
    m_view->now += 1;
    TypeAndEnter("second");
    EXPECT_NE(DisplayText(m_view->GetDisplay()).find(" 我说: second"), std::string::npos);
    // A face within the two seconds is dropped; after them it is echoed.
    m_view->SendMessage(WM_FACE_SELECTED, 3);
    EXPECT_EQ(DisplayText(m_view->GetDisplay()).find("我说："), std::string::npos);
    m_view->now += 2000;
    EXPECT_EQ(m_view->SendMessage(WM_FACE_SELECTED, 3), 3);
    EXPECT_NE(DisplayText(m_view->GetDisplay()).find(" 我说："), std::string::npos);
    // An empty input sends nothing and leaves the clock.
    m_view->now += 5000;
    DWORD last = m_view->GetLastSendTime();
    TypeAndEnter("");
    EXPECT_EQ(m_view->GetLastSendTime(), last);
    // The input line is drawn, not painted over by the pane's white.
    PumpFor(50);
    CTestImage shot;
    ASSERT_TRUE(YatCaptureWindow(m_pane.parent.m_hWnd, shot));
    CRect arrow;
    m_view->GetInput().GetWindowRect(&arrow);
    m_pane.parent.ScreenToClient(&arrow);
    int dark = 0;
    for (int x = arrow.left; x < arrow.right && x < shot.Width(); ++x) {
        dark += shot.GetPixel(x, arrow.top + arrow.Height() / 2) != RGB(255, 255, 255);
    }
    EXPECT_GT(dark, 0);
    shot.WritePng(YatScreenshotPath("chat_pane_echo.png"));
}

TEST_F(ChatViewTest, FaceButtonOpensThePickerAboveItAndAChoiceIsEchoedAsAPicture)
{
    std::string folder = ScratchFolder("chatfaces");
    for (int n = 1; n <= 12; ++n) {
        ASSERT_TRUE(WriteFaceBitmap(folder + std::to_string(n) + ".bmp", FaceColour(n)));
    }
    m_view->SetFaceDirectory(folder.c_str());
    m_view->SendMessage(WM_GAME_ENTERED);
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(CHAT_FACE_BUTTON_ID, BN_CLICKED),
                        reinterpret_cast<LPARAM>(m_view->GetFaceButton().m_hWnd));
    PumpFor(50);
    CGameFaceWnd& picker = m_view->GetFacePicker();
    ASSERT_TRUE(picker.m_hWnd);
    EXPECT_TRUE(picker.IsWindowVisible());
    EXPECT_EQ(picker.GetFaceCount(), 12);
    CRect button;
    m_view->GetFaceButton().GetWindowRect(&button);
    CRect placed;
    picker.GetWindowRect(&placed);
    EXPECT_EQ(placed.right, button.right);
    EXPECT_EQ(placed.bottom, button.top);
    EXPECT_EQ(placed.Width(), 240);
    EXPECT_EQ(placed.Height(), 48);
    YatSaveWindowShot(picker.m_hWnd, "chat_face_picker.png");
    // Choosing face 12 in the picker: hidden, echoed with the picture.
    ::SetCursorPos(placed.left + 3, placed.top + 3);
    ::SendMessageA(::GetDlgItem(picker.m_hWnd, 12), BM_CLICK, 0, 0);
    PumpFor(50);
    EXPECT_FALSE(picker.IsWindowVisible());
    IRichEditOle* ole = m_view->GetDisplay().GetIRichEditOle();
    ASSERT_TRUE(ole);
    EXPECT_EQ(ole->GetObjectCount(), 1);
    ole->Release();
    EXPECT_NE(DisplayText(m_view->GetDisplay()).find(" 我说："), std::string::npos);
    YatSaveWindowShot(m_pane.parent.m_hWnd, "chat_pane_face.png");
}

TEST_F(ChatViewTest, TextsFromAnotherThreadOnlyWhenRegistered)
{
    const char* foreign = "<c=255>from elsewhere";
    const char* registered = "<c=255>registered line";
    HWND pane = m_view->m_hWnd;
    std::thread sender([&] {
        ::SendMessageA(pane, WM_CHAT_ADDTEXT, reinterpret_cast<WPARAM>(foreign), 0);
        CSentPointerScope scope(WM_CHAT_ADDTEXT, registered);
        ::SendMessageA(pane, WM_CHAT_ADDTEXT, reinterpret_cast<WPARAM>(registered), 0);
    });
    DWORD start = ::GetTickCount();
    while (DisplayText(m_view->GetDisplay()).find("registered line") == std::string::npos &&
           ::GetTickCount() - start < 3000) {
        PumpFor(20);
    }
    sender.join();
    std::string shown = DisplayText(m_view->GetDisplay());
    EXPECT_EQ(shown.find("from elsewhere"), std::string::npos);
    EXPECT_NE(shown.find("registered line"), std::string::npos);
    // The own thread's send is taken as it is (the application's lines).
    m_app.SetChatPane(m_view);
    m_app.ShowChatText("own thread");
    EXPECT_NE(DisplayText(m_view->GetDisplay()).find("own thread"), std::string::npos);
    m_app.SetChatPane(nullptr);
}

TEST_F(ChatViewTest, NoticesCarryLinksAndLargeTextsUserLinesDoNot)
{
    CChatRichEdit& display = m_view->GetDisplay();
    m_view->ShowSystemMessage("<s=2000>notice <e=l,l=http://a.example/>site<> end\n");
    CHARFORMATA format;
    ASSERT_TRUE(FormatAt(display, "notice", format));
    EXPECT_EQ(format.yHeight, 2000);
    ASSERT_TRUE(FormatAt(display, "site", format));
    EXPECT_NE(format.dwEffects & CFE_LINK, 0u);
    EXPECT_STREQ(display.LookupLinkFormat("site"), "http://a.example/");
    // Links stay reported after the notice; the caps are back for lines.
    EXPECT_NE(display.GetEventMask() & ENM_LINK, 0u);
    m_view->SendMessage(WM_CHAT_ADDTEXT, reinterpret_cast<WPARAM>("<s=2000,e=l,l=http://b.example/>later"));
    ASSERT_TRUE(FormatAt(display, "later", format));
    EXPECT_EQ(format.yHeight, 300);
    EXPECT_EQ(format.dwEffects & CFE_LINK, 0u);
    YatSaveWindowShot(m_pane.parent.m_hWnd, "chat_pane_notice.png");

    // Clearing empties the display and leaves it read-only.
    m_view->SendMessage(WM_CHAT_CLEAR);
    EXPECT_EQ(DisplayText(display), "");
    EXPECT_NE(display.GetStyle() & ES_READONLY, 0u);
}

TEST_F(ChatViewTest, InputTextAndPhraseFile)
{
    m_view->SendMessage(WM_CHAT_SETINPUT, reinterpret_cast<WPARAM>("预置"));
    EXPECT_EQ(InputText(), "预置");
    std::string path = ScratchFolder("phrases") + "phrases.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "  hello there  \r\n你好\r\n";
    }
    m_view->LoadPhraseFile(path.c_str());
    m_view->LoadPhraseFile((path + ".missing").c_str());
    ASSERT_EQ(m_view->GetInput().GetCount(), 2);
    CString line;
    m_view->GetInput().GetLBText(0, line);
    EXPECT_STREQ(line, "hello there");
    m_view->GetInput().GetLBText(1, line);
    EXPECT_STREQ(line, "你好");
}

// A pane that keeps the link clicks its display reports instead of
// opening them.
class CLinkKeepingView : public CTestChatView {
public:
    std::vector<std::pair<std::string, LPARAM>> clicks;
    LRESULT OnKeepLink(WPARAM wParam, LPARAM lParam)
    {
        clicks.emplace_back(reinterpret_cast<const char*>(wParam), lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLinkKeepingView, CTestChatView)
ON_MESSAGE(WM_CHAT_LINKCLICK, OnKeepLink)  // LRESULT OnKeepLink(WPARAM text, LPARAM start)
END_MESSAGE_MAP()

TEST(ChatViewLinks, AClickOnANoticeLinkReportsItsTextAndStart)
{
    CChatTestApp app;
    app.SetUpTable();
    ChatPaneFixture pane;
    auto* view = new CLinkKeepingView;
    ASSERT_TRUE(pane.Make(view));
    view->ShowSystemMessage("see <e=l,l=http://a.example/>网站<> now\n");
    CChatRichEdit& display = view->GetDisplay();
    FINDTEXTEXA find = {};
    find.chrg.cpMax = -1;
    find.lpstrText = "网站";
    LRESULT start = display.SendMessage(EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&find));
    ASSERT_GE(start, 0);
    POINTL at = {};
    display.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), start);
    LPARAM point = MAKELPARAM(at.x + 3, at.y + 5);
    ::PostMessageA(display.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageA(display.m_hWnd, WM_LBUTTONUP, 0, point);
    PumpFor(100);
    ASSERT_EQ(view->clicks.size(), 1u);
    // The range may hold the blank after the run.
    EXPECT_EQ(view->clicks[0].first.substr(0, 4), "网站");
    EXPECT_EQ(view->clicks[0].second, start);
    EXPECT_STREQ(view->GetLinkTarget(view->clicks[0].first.c_str()), "http://a.example/");
    // A run without a stored target opens its text, trimmed.
    EXPECT_STREQ(view->GetLinkTarget("  http://b.example/x \r\n"), "http://b.example/x");
}

// A chat echo of user as the server relays it.
std::vector<uint8_t> ChatBody(int userId, const char* text)
{
    ChatRecord record;
    memset(&record, 0, sizeof record);
    record.Identity.UserId = userId;
    CopyToField(record.Text, sizeof record.Text, text);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

TEST_F(ChatViewTest, SinkShowsOtherUsersLinesCallsAndLookersOnWithinTheirBodies)
{
    CTestNotifySink sink;
    sink.chat = m_view;
    CChatRichEdit& display = m_view->GetDisplay();

    // A special user's line: red, bold, at most 300 twips whatever it asks;
    // a link it asks for is not made.
    std::vector<uint8_t> body = ChatBody(1002, "<s=2000>big <e=l,l=http://x.example/>click");
    sink.OnServerNotify(REQ_CHAT, body.data(), static_cast<int>(body.size()));
    std::string shown = DisplayText(display);
    EXPECT_NE(shown.find(" 李四[小李]说: big click"), std::string::npos) << shown;
    CHARFORMATA format;
    ASSERT_TRUE(FormatAt(display, "big", format));
    EXPECT_EQ(format.yHeight, 300);
    ASSERT_TRUE(FormatAt(display, "click", format));
    EXPECT_EQ(format.dwEffects & CFE_LINK, 0u);
    // An ordinary user's line in the chat colour.
    body = ChatBody(1003, "plain words");
    sink.OnServerNotify(REQ_CHAT, body.data(), static_cast<int>(body.size()));
    ASSERT_TRUE(FormatAt(display, "plain words", format));
    EXPECT_EQ(format.crTextColor, RGB(64, 128, 128));
    // Short and hostile bodies show nothing.
    body = ChatBody(1003, "cut short");
    sink.OnServerNotify(REQ_CHAT, body.data(), static_cast<int>(body.size()) - 1);
    sink.OnServerNotify(REQ_CHAT, body.data(), -5);
    sink.OnServerNotify(REQ_CHAT, nullptr, 128);
    EXPECT_EQ(DisplayText(display).find("cut short"), std::string::npos);

    // A call for the own user plays the call sound; for another, none.
    CallPlayerRecord call = {};
    call.Identity.UserId = 1003;
    call.CalledUserId = 1001;
    sink.OnServerNotify(REQ_CALL_PLAYER, reinterpret_cast<uint8_t*>(&call), sizeof call);
    EXPECT_NE(DisplayText(display).find(" 王五呼叫 张三"), std::string::npos);
    ASSERT_EQ(m_app.sounds.size(), 1u);
    EXPECT_EQ(m_app.sounds[0], 29012u);
    call.CalledUserId = 1004;
    sink.OnServerNotify(REQ_CALL_PLAYER, reinterpret_cast<uint8_t*>(&call), sizeof call);
    EXPECT_NE(DisplayText(display).find(" 王五呼叫 赵六"), std::string::npos);
    EXPECT_EQ(m_app.sounds.size(), 1u);
    sink.OnServerNotify(REQ_CALL_PLAYER, reinterpret_cast<uint8_t*>(&call), 20);
    EXPECT_EQ(m_app.sounds.size(), 1u);

    // Lookers-on leaving: a line and the place freed; a special one
    // leaves without a line; an unknown one changes nothing.
    int32_t leaver = 2001;
    sink.OnServerNotify(NTF_LOOKER_LEFT, reinterpret_cast<uint8_t*>(&leaver), 4);
    EXPECT_NE(DisplayText(display).find("看客[观]退出旁观"), std::string::npos);
    EXPECT_EQ(m_app.FindUser(2001), nullptr);
    leaver = 2002;
    sink.OnServerNotify(NTF_LOOKER_LEFT, reinterpret_cast<uint8_t*>(&leaver), 3);  // short
    EXPECT_NE(m_app.FindUser(2002), nullptr);
    sink.OnServerNotify(NTF_LOOKER_LEFT, reinterpret_cast<uint8_t*>(&leaver), 4);
    EXPECT_EQ(DisplayText(display).find("巡视退出旁观"), std::string::npos);
    EXPECT_EQ(m_app.FindUser(2002), nullptr);

    // Players info: known users updated, the list told; a count past the
    // body changes nothing.
    std::vector<uint8_t> info(4 + 2 * sizeof(PlayerInfoEntry), 0);
    int32_t count = 2;
    memcpy(info.data(), &count, 4);
    PlayerInfoEntry entry = {};
    entry.UserId = 1003;
    entry.Score = 777;
    strcpy(entry.LevelText, "新手");
    memcpy(info.data() + 4, &entry, sizeof entry);
    entry.UserId = 5555;
    memcpy(info.data() + 4 + sizeof entry, &entry, sizeof entry);
    sink.OnServerNotify(NTF_PLAYERS_INFO, info.data(), static_cast<int>(info.size()));
    EXPECT_EQ(m_app.FindUser(1003)->Score, 777);
    EXPECT_STREQ(m_app.FindUser(1003)->LevelText, "新手");
    EXPECT_EQ(sink.rowUpdates, 1);
    count = 3;
    memcpy(info.data(), &count, 4);
    entry.UserId = 1004;
    memcpy(info.data() + 4, &entry, sizeof entry);
    sink.OnServerNotify(NTF_PLAYERS_INFO, info.data(), static_cast<int>(info.size()));
    EXPECT_NE(m_app.FindUser(1004)->Score, 777);
    EXPECT_EQ(sink.rowUpdates, 1);

    // A type nobody knows, and the table-over notices without a main
    // window: nothing shown, nothing broken.
    sink.OnServerNotify(123456, info.data(), static_cast<int>(info.size()));
    int32_t over[4] = {1003, 0, 0, 500};
    sink.OnServerNotify(NTF_USER_ROUNDS_OVER_LIMIT, reinterpret_cast<uint8_t*>(over), sizeof over);
    PumpFor(20);
    YatSaveWindowShot(m_pane.parent.m_hWnd, "chat_pane_sink.png");
}

// The thread's first visible dialog window, or null.
BOOL CALLBACK FindBox(HWND window, LPARAM found)
{
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && ::IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// A main window that counts its WM_CLOSE and stays.
class CClosingCounter : public CWnd {
public:
    int closes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(ChatViewSink, TableOverNoticeShowsItsCountdownBoxWhichClosesTheMainWindow)
{
    CChatTestApp app;
    app.SetUpTable();
    CClosingCounter main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 700, 500, 300, 200, nullptr, nullptr));
    app.m_pMainWnd = &main;
    CTestNotifySink sink;
    int32_t body[4] = {1003, 0, 0, 500};
    sink.OnServerNotify(NTF_USER_ROUNDS_OVER_LIMIT, reinterpret_cast<uint8_t*>(body), 15);  // short: nothing
    PumpFor(50);
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    EXPECT_EQ(box, nullptr);
    sink.OnServerNotify(NTF_USER_ROUNDS_OVER_LIMIT, reinterpret_cast<uint8_t*>(body), sizeof body);
    PumpFor(50);
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    ASSERT_NE(box, nullptr);
    char text[256] = {};
    ::GetDlgItemTextA(box, IDC_MSGBOX_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "王五的总局数超出限制(500局)，这一桌游戏结束。");
    YatSaveWindowShot(box, "chat_sink_table_over.png");
    ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
    PumpFor(50);
    EXPECT_EQ(main.closes, 1);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

}  // namespace
