// CGameApp under Wine: the lookups over the stored start data, the paths and
// advert addresses from a real INI, the start without a hand-over line, the
// restart's command line, the exit report and the game-window message
// reaching a real hall window on another thread, and a failed connection.
#include "app_test_support.h"
#include "game_comm_thread.h"
#include "game_connection.h"
#include "hall_fixture.h"
#include "yat_wincapture.h"

#include "mfc/asyncsocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counting fields from 0, the two holes are field 3, the hall's window, and field 8, the looker-on
// flag. Field 9 is the rejoin flag, and the title and the port close the line.
const char kLine[] = "\"23|127.0.0.1|501|%d|9|1001|12|2|%d|0|升级 第12桌|4000\"";

std::string HandOverLine(HWND hall, int lookerOn)
{
    char line[256];
    // A window handle has 32 significant bits even in a 64-bit process, so the cast to int loses
    // nothing.
    std::snprintf(line, sizeof line, kLine, static_cast<int>(reinterpret_cast<INT_PTR>(hall)), lookerOn);
    return line;
}

// The hall's window on a thread of its own, keeping what it is sent.
class CHallStandIn {
public:
    struct Copy {
        ULONG_PTR kind;
        WPARAM wParam;
        std::vector<int32_t> ints;
    };
    // Returns once the hall's thread has made its window; until then Window() would give null and
    // a test would have nobody to report to.
    CHallStandIn()
    {
        m_thread = std::thread([this] { Run(); });
        while (!m_window.load()) {
            ::Sleep(5);
        }
    }
    // The close message makes the window's own thread destroy it and leave its loop. Without that
    // the join would never return.
    ~CHallStandIn()
    {
        ::PostMessageA(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_window; }
    // Both lists are filled on the hall's thread; the tests read them after the notifying calls
    // have returned.
    std::vector<Copy> copies;
    std::vector<std::pair<WPARAM, LPARAM>> gameWindows;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null for the messages that arrive while the window is being created, as Run stores the
        // pointer afterwards; those go to the default handler.
        auto* self = reinterpret_cast<CHallStandIn*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self) {
            auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
            Copy copy{data->dwData, wParam, {}};
            const auto* ints = static_cast<const int32_t*>(data->lpData);
            // The sender's block is valid just while the message is handled, so its integers are
            // copied out: 188 bytes give 47 of them.
            copy.ints.assign(ints, ints + data->cbData / 4);
            self->copies.push_back(copy);
            return TRUE;
        }
        if (message == WM_HALL_GAMEWINDOW && self) {
            self->gameWindows.emplace_back(wParam, lParam);
            return 0;
        }
        if (message == WM_CLOSE) {
            ::DestroyWindow(window);
            ::PostQuitMessage(0);
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    void Run()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // The class stays registered after the first hall is gone. Registering it again in a later
        // test fails, which does no harm, as the window is still made from the existing class.
        wc.lpszClassName = "KobuHallStandIn";
        ::RegisterClassA(&wc);
        // Has to happen on this thread, because Windows delivers a window's messages to the thread
        // that created it.
        HWND window = ::CreateWindowExA(0, wc.lpszClassName, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        wc.hInstance, nullptr);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Published last: the constructor waits for this value, so a test gets the window when it
        // can already record messages.
        m_window = window;
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            ::DispatchMessageA(&msg);
        }
    }
    std::atomic<HWND> m_window{nullptr};
    std::thread m_thread;
};

// Four seated players in chairs 0 to 3 and two lookers-on. User 1002 stands in both lists, which
// lets a test see which one wins.
std::vector<uint8_t> StartData()
{
    std::vector<GameUserInfo> players = {MakeUser(1001, 0, 0, "张三", ""), MakeUser(1002, 1, 0, "李四", "小李"),
                                         MakeUser(1003, 2, 0, "王五", ""), MakeUser(1004, 3, 0, "赵六", "")};
    std::vector<GameUserInfo> lookers = {MakeUser(2001, 1, 1, "看客", "观"), MakeUser(1002, 1, 1, "李四", "小李")};
    std::vector<uint8_t> data = MakeStartData(players, lookers);
    // The block starts with the room record, so the host is written in place; the default advert
    // addresses are built from it.
    strcpy(reinterpret_cast<RoomInfo*>(data.data())->WebHost, "http://web.example");
    return data;
}

// The test framework makes a new fixture for each test, so no start data or flag carries over from
// one to the next.
class GameAppTest : public ::testing::Test {
protected:
    CTestGameApp app;
};

TEST_F(GameAppTest, LookupsOverTheStartData)
{
    // Nine fields are enough for the parser; the rejoin flag, the title and the port may be
    // missing.
    ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|0|0"));
    std::vector<uint8_t> data = StartData();
    ASSERT_TRUE(app.StoreTableUsers(data.data(), data.size()));
    EXPECT_EQ(4, app.GetPlayerCount());
    EXPECT_STREQ("张三", app.GetUserDisplayName(1001)) << "an empty nickname gives the bare name";
    EXPECT_STREQ("李四[小李]", app.GetUserDisplayName(1002));
    EXPECT_STREQ("李四[小李]", app.GetPlayerDisplayName(1));
    EXPECT_FALSE(app.IsLookerOn(1002)) << "seated, whatever the looker-on records say";
    EXPECT_TRUE(app.IsLookerOn(2001));
    EXPECT_EQ(1, app.GetUserChair(2001));
    // For an unknown id the chair is -1, the record is null and the name is an empty string, so a
    // caller can print the name unchecked.
    EXPECT_EQ(-1, app.GetUserChair(999));
    EXPECT_EQ(nullptr, app.FindUser(999));
    EXPECT_STREQ("", app.GetUserName(999));
    EXPECT_EQ(1004, app.GetPlayerUserId(3));
    EXPECT_EQ(7, app.GetAreaId());
    EXPECT_TRUE(app.IsQuitForbidden());
    EXPECT_STREQ("升级一号房", app.GetRoomName());
}

TEST_F(GameAppTest, HallRecordsDecodeWithTheKeyOfTheProgramsIni)
{
    ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|0|0"));
    std::vector<uint8_t> data = StartData();
    // The INI text written further down holds these same bytes as hex digits, two for each byte.
    const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<uint8_t> sealed(EncodedHallSize(data.size()));
    ASSERT_GT(EncodeHallData(key, data.size(), sealed.data(), data.data()), 0);
    // Sized like the encoded block, which may be longer than the data; the comparison below
    // therefore covers just data.size() bytes.
    std::vector<uint8_t> opened(sealed.size());
    std::string ini = std::string(app.GetAppIniPath());
    ::DeleteFileA(ini.c_str());
    // The INI has just been deleted, so there is no key to read and decoding must give 0 rather
    // than fill opened with rubbish.
    EXPECT_EQ(0, app.DecodeHallData(static_cast<int>(sealed.size()), opened.data(), sealed.data())) << "no key";
    ::WritePrivateProfileStringA("HALL", "Key", "0102030405060708090a0b0c0d0e0f10", ini.c_str());
    EXPECT_GT(app.DecodeHallData(static_cast<int>(sealed.size()), opened.data(), sealed.data()), 0);
    ::DeleteFileA(ini.c_str());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), opened.begin()));
    EXPECT_TRUE(app.StoreStartDataOnce(opened.data(), opened.size(), 1));
    EXPECT_FALSE(app.StoreStartDataOnce(opened.data(), opened.size(), 1)) << "once per connection";
    // The start data holds two lookers-on, in places 0 and 1, so the next one lands in place 2.
    GameUserInfo looker = MakeUser(3001, 2, 1, "新看客");
    EXPECT_EQ(2, app.AddLookerOn(reinterpret_cast<const uint8_t*>(&looker), sizeof looker)) << "the first free place";
    EXPECT_TRUE(app.IsLookerOn(3001));
}

TEST_F(GameAppTest, ScreenSizeAndConstructorValues)
{
    // A height of exactly 600 still counts as small. The comparison with FALSE turns the BOOL into
    // a bool, so that two bools are compared.
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN) <= 600, app.IsSmallScreen() != FALSE);
    EXPECT_EQ(12, app.GetVersionMajor());
    EXPECT_EQ(0, app.GetVersionMinor());
    EXPECT_STREQ("kobu_app_test", app.GetShortName());
    EXPECT_EQ(-1, app.GetTableId()) << "until parsed";
    EXPECT_EQ(-1, app.GetMyChair());
    EXPECT_EQ(nullptr, app.GetSkinManager());
    // Constructing the app is enough for GetGameApp to find it; InitInstance has not run here.
    EXPECT_EQ(GetGameApp(), &app);
}

TEST_F(GameAppTest, PathsAndAdvertAddresses)
{
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    // The + 1 keeps the last backslash, so file names can be appended as they are.
    std::string exeDir(module, strrchr(module, '\\') + 1);
    EXPECT_EQ(exeDir, app.GetExeDir().GetString());
    std::string ini = exeDir + "kobu_app_test.ini";
    EXPECT_EQ(ini, app.GetAppIniPath().GetString());
    CString temp = app.GetTempDir();
    EXPECT_EQ(exeDir + "temp\\", temp.GetString());
    // GetTempDir must have made the folder, not just named it; the test removes it again
    // afterwards.
    DWORD attributes = ::GetFileAttributesA(temp);
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    ::RemoveDirectoryA(temp);

    ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|0|0"));
    std::vector<uint8_t> data = StartData();
    app.StoreTableUsers(data.data(), data.size());
    // In the first case a value of blanks and an empty one both fall back to an address made of
    // the room's host and the hand-over's first field, 23. In the second the INI's own values win,
    // with the blanks round them trimmed.
    struct Case {
        const char* www1;
        const char* www3;
        const char* banner;
        const char* window;
    } cases[] = {
        {"   ", "", "http://web.example/advert/banner/23/jn.htm", "http://web.example/advert/window/23/jn.htm"},
        {" http://ad.example/b ", "http://ad.example/w", "http://ad.example/b", "http://ad.example/w"},
    };
    // The INI is rewritten on each pass while the app stays the same, so the getters must pick up
    // the new values and not keep the first ones.
    for (const Case& c : cases) {
        ::WritePrivateProfileStringA("ADVERT", "WWW1", c.www1, ini.c_str());
        ::WritePrivateProfileStringA("ADVERT", "WWW3", c.www3, ini.c_str());
        ::WritePrivateProfileStringA("SKIN", "Path", "C:\\skins\\skin2\\skin.ini", ini.c_str());
        EXPECT_STREQ(c.banner, app.GetBannerAdvertUrl()) << c.www1;
        EXPECT_STREQ(c.window, app.GetWindowAdvertUrl()) << c.www3;
        EXPECT_STREQ("C:\\skins\\skin2\\skin.ini", app.GetSkinIniPath());
    }
    ::DeleteFileA(ini.c_str());
    EXPECT_STREQ("", app.GetSkinIniPath()) << "empty by default";
    EXPECT_STREQ("http://www.example.com/skin/kobu_app_test/", app.GetMoreSkinsUrl());
}

// Answers the first system message box of the thread with button, keeping
// its text.
struct BoxAnswer {
    // IDYES or IDNO; a message box uses these as the command ids of its buttons, so posting one as
    // WM_COMMAND presses the button.
    int button;
    std::string text;
    bool seen = false;
};

TEST_F(GameAppTest, StartWithoutAHandOverLineAsksForTheHallAndFails)
{
    // One app goes through both answers, which is why the launch count is reset on each pass.
    for (int button : {IDNO, IDYES}) {
        BoxAnswer answer;
        answer.button = button;
        // The step holds answer by reference, so it must not outlive this pass of the loop.
        RunModalScript([&](HWND box) {
            if (!box) {
                // The timer may tick before the box is up; false keeps the script waiting for it.
                return false;
            }
            answer.seen = true;
            HWND child = nullptr;
            // The box's icon is a Static control as well, but without text, so the search goes on
            // and keeps the text that is not empty.
            while ((child = ::FindWindowExA(box, child, "Static", nullptr)) != nullptr) {
                std::string text = WindowText(child);
                if (!text.empty()) {
                    answer.text = text;
                }
            }
            YatSaveWindowShot(box, "start_without_hall.png");
            ::PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(answer.button), 0);
            return true;
        });
        app.hallLaunches = 0;
        // The test program's own command line holds no hand-over line.
        EXPECT_FALSE(app.InitInstance()) << button;
        // Needed when no box came up: the timer would otherwise go on with a step that refers to
        // an answer already gone.
        StopModalScript();
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(kStartFromHallText, answer.text);
        EXPECT_EQ(button == IDYES ? 1 : 0, app.hallLaunches);
        EXPECT_EQ(nullptr, app.GetCommThread()) << "nothing past the hand-over started";
        // The app framework calls ExitInstance after a failed start too; here it also leaves the
        // app ready for the second answer.
        app.ExitInstance();
    }
}

TEST_F(GameAppTest, RestartLineIsAQuotedPlayerLineWithFieldNineSet)
{
    // The handle is an arbitrary number: no window is looked up here, it just has to come back
    // unchanged.
    ASSERT_TRUE(app.ParseHallHandOver(HandOverLine(reinterpret_cast<HWND>(66051), 1).c_str()));
    EXPECT_TRUE(app.IsLookerOnMode());
    CString line = app.BuildRelaunchCommandLine();
    // Against the line parsed above two fields differ: field 8 goes from 1 to 0 and field 9 from 0
    // to 1.
    EXPECT_STREQ("\"23|127.0.0.1|501|66051|9|1001|12|2|0|1|升级 第12桌|4000\"", line);
    // Building the line changes the app as well as returning the text: it now counts as rejoined
    // and no longer as a looker-on.
    EXPECT_TRUE(app.IsRejoined());
    EXPECT_FALSE(app.IsLookerOnMode());
    // The new copy reads the same fields back.
    CTestGameApp copy;
    // The line is passed on with its quotes, which the parser has to accept.
    ASSERT_TRUE(copy.ParseHallHandOver(line));
    EXPECT_EQ(66051, copy.GetHandOver().HallWindow);
    EXPECT_EQ(4000, copy.GetServerPort());
    EXPECT_STREQ("升级 第12桌", copy.GetWindowTitle());
    EXPECT_FALSE(copy.IsLookerOnMode());
    EXPECT_FALSE(copy.IsRejoined()) << "the parser starts with the rejoin flag clear";
}

TEST_F(GameAppTest, ExitReportAndGameWindowReachTheHall)
{
    CHallStandIn hall;
    ASSERT_TRUE(app.ParseHallHandOver(HandOverLine(hall.Window(), 0).c_str()));
    CCountingMainWnd main;
    ASSERT_TRUE(main.CreateOnScreen());
    app.NotifyHallWindow(&main);
    // Three reports under changing flags: a plain one, one after a loss in a running game, and one
    // with the restart flag set, which must send nothing.
    app.NotifyHallCopyData(0);
    app.SetLostInGame(TRUE);
    app.NotifyHallCopyData(static_cast<int32_t>(reinterpret_cast<INT_PTR>(main.GetSafeHwnd())));
    app.SetRestartOnExit(TRUE);
    app.NotifyHallCopyData(0);
    app.SetRestartOnExit(FALSE);

    ASSERT_EQ(1u, hall.gameWindows.size());
    // The message carries the game's window in wParam and the table number in lParam.
    EXPECT_EQ(reinterpret_cast<WPARAM>(main.GetSafeHwnd()), hall.gameWindows[0].first);
    EXPECT_EQ(12, hall.gameWindows[0].second);
    ASSERT_EQ(2u, hall.copies.size()) << "none while the restart flag is set";
    const CHallStandIn::Copy& failed = hall.copies[0];
    EXPECT_EQ(2u, failed.kind);
    // Zero although the hall has been told the window: wParam follows the argument of the call, as
    // the second report shows.
    EXPECT_EQ(0u, failed.wParam);
    ASSERT_EQ(47u, failed.ints.size());
    std::vector<int32_t> head(failed.ints.begin(), failed.ints.begin() + 9);
    // Place 0 is the argument. Places 1 to 3 repeat the hand-over's fields 5 to 7 (1001, 12, 2),
    // and place 7 its first field, 23.
    EXPECT_EQ((std::vector<int32_t>{0, 1001, 12, 2, 0, 0, 0, 23, 0}), head);
    const CHallStandIn::Copy& closed = hall.copies[1];
    EXPECT_EQ(5u, closed.kind) << "a game was running at the loss";
    EXPECT_EQ(reinterpret_cast<WPARAM>(main.GetSafeHwnd()), closed.wParam);
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<INT_PTR>(main.GetSafeHwnd())), closed.ints[0]);
    // The same place was 0 in the first report; SetLostInGame has turned it to 1.
    EXPECT_EQ(1, closed.ints[6]);
    main.DestroyWindow();
}

TEST_F(GameAppTest, NoHallWindowNoReport)
{
    // On the heap so that it can be ended in mid-test, leaving a handle that no longer names a
    // window.
    CHallStandIn* hall = new CHallStandIn;
    HWND gone = hall->Window();
    delete hall;
    ASSERT_TRUE(app.ParseHallHandOver(HandOverLine(gone, 0).c_str()));
    DWORD start = ::GetTickCount();
    app.NotifyHallCopyData(0);
    // A null window must be accepted here, since the hall is gone and there is nothing to tell.
    app.NotifyHallWindow(nullptr);
    EXPECT_LT(::GetTickCount() - start, 1000u) << "nothing is sent to a window that is gone";
}

// A port of 127.0.0.1 that nobody listens on.
int ClosedPort()
{
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system choose a free one; getsockname then tells which.
    // Once the socket is closed a connection to that port is refused.
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::closesocket(s);
    return ntohs(a.sin_port);
}

TEST_F(GameAppTest, FailedConnectionShowsItsTextAndReportsCodeZero)
{
    // Starts the socket library, which ClosedPort needs as well when the line is built.
    ASSERT_TRUE(AfxSocketInit());
    RegisterSocketWindowClass();
    CHallStandIn hall;
    char line[256];
    std::snprintf(line, sizeof line, "23|127.0.0.1|501|%d|9|1001|12|2|0|0|t|%d",
                  static_cast<int>(reinterpret_cast<INT_PTR>(hall.Window())), ClosedPort());
    ASSERT_TRUE(app.ParseHallHandOver(line));
    std::string ini = std::string(app.GetAppIniPath());
    ::WritePrivateProfileStringA("SERVER", "Key", "000102030405060708090a0b0c0d0e0f", ini.c_str());
    // Lives in this test while the app belongs to the fixture, so the app's pointer to it is
    // cleared before the test ends.
    CGameConnection connection(nullptr, 0, 0, 0, &app);
    app.connection = &connection;
    ASSERT_TRUE(app.StartCommThread());
    // Fetched before connecting; the text and the visibility of this window are checked after the
    // failure.
    HWND wait = app.GetCommThread()->GetDialogWindow();

    DWORD start = ::GetTickCount();
    EXPECT_FALSE(app.ConnectGameServer());
    // The tick count moves in steps of several milliseconds, so a wait of 2 seconds may measure
    // slightly less; 50 ms are allowed for that.
    EXPECT_GE(::GetTickCount() - start, 2000u - 50) << "the text stays 2 seconds before the end";
    EXPECT_EQ(kServerFailedText, DlgItemText(wait, 1009));
    EXPECT_TRUE(::IsWindowVisible(wait));
    YatSaveWindowShot(wait, "connect_failed_wait_dialog.png");
    ASSERT_EQ(1u, hall.copies.size());
    EXPECT_EQ(2u, hall.copies[0].kind);
    // Unlike a normal close, which passes the window, a failed start reports 0 in the first place.
    EXPECT_EQ(0, hall.copies[0].ints[0]);

    app.CloseConnection();
    app.StopCommThread();
    EXPECT_EQ(nullptr, app.GetCommThread());
    app.connection = nullptr;
    ::DeleteFileA(ini.c_str());
}

TEST_F(GameAppTest, NoConnectionFailsTheSameWay)
{
    CHallStandIn hall;
    ASSERT_TRUE(app.ParseHallHandOver(HandOverLine(hall.Window(), 0).c_str()));
    // The fixture's connection pointer is still null and no communication thread runs, so the call
    // must fail and report without using either.
    EXPECT_FALSE(app.ConnectGameServer());
    ASSERT_EQ(1u, hall.copies.size());
    EXPECT_EQ(0, hall.copies[0].ints[0]);
}

TEST_F(GameAppTest, PortraitsFallBackToTheProgramIcon)
{
    ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|0|0"));
    std::vector<uint8_t> data = StartData();
    ASSERT_TRUE(app.StoreTableUsers(data.data(), data.size()));
    app.LoadPortraitImages();
    // One image for each of the four players; the two lookers-on in the start data add none.
    EXPECT_EQ(4, app.GetLargePortraits().GetImageCount());
    EXPECT_EQ(4, app.GetSmallPortraits().GetImageCount());
    int cx = 0, cy = 0;
    app.GetSmallPortraits().GetIconSize(&cx, &cy);
    EXPECT_EQ(16, cx);
    // The first set is not cleared, so 4 images and 4 more make 8.
    app.LoadPortraitImages();
    EXPECT_EQ(8, app.GetLargePortraits().GetImageCount()) << "a later start data appends a set";
}

}  // namespace
