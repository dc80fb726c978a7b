// The game's small windows under Wine, on the game's application with the
// client's resources and the skin engine (attached to the test's main
// window, so that every button made later is the engine's unless it is
// left out): the settings dialog (cancel, OK, the brown swatch), the quit
// dialog (the request count, a blocked leave, Enter and the 40-byte
// reason, a request without a connection), the player details card
// (rates, portraits from the hall's folder, hide and show, refresh to the
// hall window, deleted with its parent) and the operation panel (made by
// its run-time class: layout, the skin's background or the table's colour,
// the spare button). Pixels from the windows; a screenshot of each.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "dialogs_core.h"
#include "dialogs_fixture.h"
#include "game_draw.h"
#include "hall_fixture.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "main_frame.h"
#include "machine_id.h"
#include "operate_view.h"
#include "player_info_dlg.h"
#include "quit_dlg.h"
#include "setting_dlg.h"
#include "test_scratch.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

namespace {

// SetUp writes this id once more as a literal in the hall's hand-over line, so the two have to
// change together.
constexpr int kOwnUser = 1001;
constexpr int kOwnChair = 2;

class CTestKobuApp : public CKobuApp {
protected:
    // Reports success without playing, so that no test depends on a sound device.
    BOOL PlaySoundNow(UINT, DWORD) override { return TRUE; }
};

CTestKobuApp& App()
{
    // Built on the first call and then shared by all the tests of the program. What one test
    // leaves in it is seen by the next, which is why SetUp sets the counts and flags again.
    static CTestKobuApp app;
    return app;
}

// Chat lines sent to the chat pane.
class CChatSpy : public CWnd {
public:
    std::vector<std::string> lines;
    LRESULT OnAddText(WPARAM wParam, LPARAM)
    {
        // The text is copied while the message is handled, so the stored line does not depend on
        // how long the sender keeps its buffer.
        lines.emplace_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CChatSpy, CWnd)
ON_MESSAGE(WM_CHAT_ADDTEXT, OnAddText)  // LRESULT OnAddText(WPARAM, LPARAM)
END_MESSAGE_MAP()

// A window that records the commands and hall requests it gets.
class CRecordingWnd : public CWnd {
public:
    std::vector<WPARAM> commands;
    std::vector<std::pair<WPARAM, LPARAM>> userInfoAsks;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class handles it, so a command counts whatever the base class
        // answers, and its normal handling still takes place.
        commands.push_back(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT OnUserInfo(WPARAM wParam, LPARAM lParam)
    {
        // Both parameters are kept raw. The refresh test reads the first as a window handle and
        // the second as a user id.
        userInfoAsks.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_MESSAGE(WM_HALL_USERINFO, OnUserInfo)  // LRESULT OnUserInfo(WPARAM, LPARAM)
END_MESSAGE_MAP()

std::string ProgramDir()
{
    return static_cast<const char*>(App().GetExeDir());
}

// The application's skin: the shipped skin1 of the program's folder, or
// the skins of another program folder; the program's INI in the scratch.
bool LoadSkinFrom(const std::string& programDir)
{
    // Static, so the scratch folder is asked for once and every later load uses the same INI path.
    static const std::string ini = ScratchFolder("ini") + "kobu.ini";
    CSkinManager& skin = App().GetGameSkinManager();
    // The engine is bound once for the whole run; later calls find it bound and go straight on to
    // the skin. Its DLL is taken from the real program folder even when programDir names another
    // one.
    if (!skin.GetEngine().IsBound() && !skin.GetEngine().Bind((ProgramDir() + kSkinEngineDll).c_str())) {
        return false;
    }
    ::WritePrivateProfileStringA("SKIN", nullptr, nullptr, ini.c_str());
    // A null key name has just deleted the INI's whole [SKIN] section, so a choice stored by an
    // earlier load cannot decide this one. The paths have to be set before LoadSkin, which takes
    // no arguments and works from them.
    skin.SetProgramPaths(programDir.c_str(), ini.c_str());
    return skin.LoadSkin() == kSkinLoaded;
}

// Brings the shared application to a known state before each test: the shipped skin, a main and a
// hall window, a table of four users with the own one on chair 2, no quit requests and a leave
// that is not blocked. The chat pane is left out unless a test calls OpenChat.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because it binds the engine, which is needed for AttachWindow further down.
        ASSERT_TRUE(LoadSkinFrom(ProgramDir()));
        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(main.CreateEx(0, cls, "main", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, nullptr, nullptr));
        ASSERT_TRUE(hall.CreateEx(0, cls, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // The engine skins every button made later on this thread.
        App().GetGameSkinManager().GetEngine().AttachWindow(main.GetSafeHwnd(), 0);
        App().m_pMainWnd = &main;
        // The hall's window handle travels as a decimal number in the line. Cutting it to an int
        // loses nothing, since Windows keeps only 32 significant bits in a window handle. The
        // window therefore has to exist before the line is built.
        const std::string line = "23|127.0.0.1|501|" +
                                 std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(hall.GetSafeHwnd()))) +
                                 "|9|1001|12|2|0|0|升级 第12桌|31118";
        ASSERT_TRUE(App().ParseHallHandOver(line.c_str()));
        std::vector<GameUserInfo> players;
        // Chairs 0, 1 and 3 get the ids 1100, 1101 and 1103; chair 2 gets the own id 1001.
        for (int chair = 0; chair < 4; ++chair) {
            players.push_back(
                MakeUser(chair == kOwnChair ? kOwnUser : 1100 + chair, chair, 0, chair == kOwnChair ? "张三" : "对手"));
        }
        const std::vector<uint8_t> data = MakeStartData(players, {});
        ASSERT_TRUE(App().StoreTableUsers(data.data(), data.size()));
        App().GetGameState().SetQuitRequests(kOwnChair, 0);
        // The test of the blocked leave sets this flag and does not clear it, so it is cleared
        // here for the next test.
        App().GetGameState().GetSnapshot().bAnyBit4000 = 0;
    }
    void TearDown() override
    {
        // Stopped before the windows go, so that no script is left to act on them.
        StopModalScript();
        // The application outlives the fixture, so its pointers to the fixture's windows are
        // cleared before those objects end.
        App().SetChatPane(nullptr);
        App().m_pMainWnd = nullptr;
        // Not every window exists at this point: chat is made only by OpenChat, and one test
        // destroys main itself. The main window goes last because the dialogs and panels hang on
        // it.
        for (CWnd* w : {static_cast<CWnd*>(&chat), static_cast<CWnd*>(&hall), static_cast<CWnd*>(&main)}) {
            if (w->GetSafeHwnd()) {
                w->DestroyWindow();
            }
        }
    }
    void OpenChat()
    {
        ASSERT_TRUE(chat.CreateEx(0, nullptr, "chat", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        App().SetChatPane(&chat);
    }

    CRecordingWnd main;
    CRecordingWnd hall;
    CChatSpy chat;
};

// BM_CLICK is sent, not posted, so the parent's handler for the button has run by the time this
// returns.
void Click(HWND dialog, int id)
{
    ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool Checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND parent, int id)
{
    // Stays zero if the child does not exist, because GetWindowRect then fails. The mapping that
    // follows treats the rectangle as two points and shifts both corners alike, so the size is
    // kept.
    RECT r = {};
    HWND child = ::GetDlgItem(parent, id);
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& r, int x, int y, int w, int h)
{
    return r.left == x && r.top == y && r.right - r.left == w && r.bottom - r.top == h;
}

// ---- settings dialog ----

TEST_F(DialogsTest, SettingsCancelKeepsBothOptionsEvenWhenToggled)
{
    // All four combinations, so that an option swapped with the other one, or always written as
    // the same value, would show.
    const int starts[][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    for (const auto& start : starts) {
        SCOPED_TRACE(testing::Message() << start[0] << start[1]);
        CSettingDlg dialog(&main);
        dialog.m_keepQuiet = start[0];
        dialog.m_rejectLook = start[1];
        bool shown[2] = {};
        // The script has to be set before DoModal, which does not return until the dialog closes.
        // It is called again and again, with a null box while no dialog is up; returning false
        // asks for another call and true ends it.
        RunModalScript([&](HWND box) {
            if (!box) {
                return false;
            }
            // Read before the clicks, so these are the values the dialog itself loaded from its
            // members. Afterwards both boxes differ from the start, and a Cancel that stored them
            // would be noticed.
            shown[0] = Checked(box, IDC_SETTING_QUIET);
            shown[1] = Checked(box, IDC_SETTING_REJECT_LOOK);
            Click(box, IDC_SETTING_QUIET);
            Click(box, IDC_SETTING_REJECT_LOOK);
            Click(box, IDCANCEL);
            return true;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(shown[0], start[0] != 0);
        EXPECT_EQ(shown[1], start[1] != 0);
        EXPECT_EQ(dialog.m_keepQuiet, start[0]);
        EXPECT_EQ(dialog.m_rejectLook, start[1]);
    }
}

TEST_F(DialogsTest, SettingsOkStoresTheBoxesAndDrawsTheBrownSwatch)
{
    CSettingDlg dialog(&main);
    dialog.m_keepQuiet = 0;
    dialog.m_rejectLook = 1;
    CTestImage swatch;
    LONG_PTR swatchStyle = 0;
    int ticks = 0;
    RunModalScript([&](HWND box) {
        // The counter goes up only in calls that have a box, so four ticks pass with the dialog
        // open and the fifth does the work.
        if (!box || ++ticks < 5) {
            return false;  // painted first
        }
        HWND button = ::GetDlgItem(box, IDC_SETTING_SWATCH);
        // Read and captured while the dialog is open, since its windows no longer exist once
        // DoModal has returned.
        swatchStyle = ::GetWindowLongPtrA(button, GWL_STYLE);
        ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        YatCaptureClient(button, swatch);
        YatSaveWindowShot(box, "dialogs_settings.png");
        // The start values are 0 and 1, so one click on each box turns them into 1 and 0. Both
        // differ from what was set before, which proves that OK wrote them.
        Click(box, IDC_SETTING_QUIET);
        Click(box, IDC_SETTING_REJECT_LOOK);
        Click(box, IDOK);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_keepQuiet, 1);
    EXPECT_EQ(dialog.m_rejectLook, 0);
    EXPECT_EQ(dialog.m_swatchColour, RGB(128, 64, 0));
    // The button types are numbers within the mask and not single flags, so the type has to be
    // masked out and compared as a whole.
    EXPECT_EQ(swatchStyle & BS_TYPEMASK, BS_OWNERDRAW);
    ASSERT_FALSE(swatch.IsEmpty());
    const int w = swatch.Width();
    const int h = swatch.Height();
    // Filled brown inside, outlined by the DC's pen (black) on every side.
    EXPECT_EQ(swatch.GetPixel(w / 2, h / 2), RGB(128, 64, 0));
    EXPECT_EQ(swatch.GetPixel(2, 2), RGB(128, 64, 0));
    // The middle of each side; the last column and row are w - 1 and h - 1.
    for (POINT p : {POINT{0, h / 2}, POINT{w - 1, h / 2}, POINT{w / 2, 0}, POINT{w / 2, h - 1}}) {
        EXPECT_EQ(swatch.GetPixel(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    }
}

// ---- quit dialog ----

struct QuitRun {
    // What RunQuit sees of the dialog is copied here while it is open, because texts and
    // rectangles cannot be asked for after DoModal.
    INT_PTR result = 0;
    std::string askText;
    bool askEnabled = false;
    bool forceVisible = false;
    RECT ask = {}, force = {}, cancel = {}, reason = {};
};

// Runs the quit dialog; act(box) is called once it is up and ends it.
QuitRun RunQuit(CWnd* parent, std::function<bool(HWND, int)> act)
{
    QuitRun run;
    CQuitDlg dialog(parent);
    // Counts only the calls that have a box. On tick 0 the state is noted before act runs, so a
    // click made by act cannot change what is recorded; act is called again with the next number
    // for as long as it returns false.
    int tick = 0;
    RunModalScript([&](HWND box) {
        if (!box) {
            return false;
        }
        if (tick == 0) {
            run.askText = DlgItemText(box, IDC_QUIT_ASK);
            run.askEnabled = ::IsWindowEnabled(::GetDlgItem(box, IDC_QUIT_ASK)) != FALSE;
            run.forceVisible = ::IsWindowVisible(::GetDlgItem(box, IDOK)) != FALSE;
            run.ask = ChildRect(box, IDC_QUIT_ASK);
            run.force = ChildRect(box, IDOK);
            run.cancel = ChildRect(box, IDCANCEL);
            run.reason = ChildRect(box, IDC_QUIT_DLG_REASON);
        }
        return act(box, tick++);
    });
    run.result = dialog.DoModal();
    // The script refers to run, tick and act by reference, so it is stopped before these go out of
    // scope.
    StopModalScript();
    return run;
}

TEST_F(DialogsTest, QuitRequestsCountDownAndGoToTheChat)
{
    OpenChat();
    const struct {
        // Two requests may be made in a game, and the text shows how many are left: 2 - 0, 2 - 1
        // and 2 - 2. At zero the button is disabled.
        const char* text;
        bool enabled;
    } expected[] = {{"请求退出(2)", true}, {"请求退出(1)", true}, {"请求退出(0)", false}};
    for (int made = 0; made < 3; ++made) {
        SCOPED_TRACE(made);
        const QuitRun run = RunQuit(&main, [&](HWND box, int) {
            if (made == 1) {
                YatSaveWindowShot(box, "dialogs_quit.png");
            }
            ::SetDlgItemTextA(box, IDC_QUIT_DLG_REASON, "有事先走");
            // A request closes the dialog with IDCANCEL just as the Cancel button does, so the
            // result alone does not tell them apart; the count and the chat lines do.
            Click(box, made < 2 ? IDC_QUIT_ASK : IDCANCEL);
            return true;
        });
        EXPECT_EQ(run.askText, expected[made].text);
        EXPECT_EQ(run.askEnabled, expected[made].enabled);
        EXPECT_EQ(run.result, IDCANCEL) << "the game goes on";
        // No connection: the request is counted and told all the same.
        EXPECT_EQ(App().GetGameState().GetQuitRequests(kOwnChair), made < 2 ? made + 1 : 2);
    }
    // The third run was cancelled and adds no line. This is an ASSERT because the next lines index
    // the vector. The typed reason is not part of the chat line.
    ASSERT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.lines[0], " <c=2906200>张三请求退出 \r\n");
    EXPECT_EQ(chat.lines[1], chat.lines[0]);
    // Counted for the own chair only.
    for (int chair : {0, 1, 3}) {
        EXPECT_EQ(App().GetGameState().GetQuitRequests(chair), 0) << chair;
    }
}

TEST_F(DialogsTest, QuitRequestWithoutAChatPaneIsCounted)
{
    // Starts from one request made, so the button shows that one is left. SetUp has set no chat
    // pane, and the request must still be counted without one.
    App().GetGameState().SetQuitRequests(kOwnChair, 1);
    const QuitRun run = RunQuit(&main, [](HWND box, int) {
        Click(box, IDC_QUIT_ASK);
        return true;
    });
    EXPECT_EQ(run.askText, "请求退出(1)");
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(App().GetGameState().GetQuitRequests(kOwnChair), 2);
}

TEST_F(DialogsTest, QuitButtonsPlacedByTheBlockedLeave)
{
    // Leaving allowed: three buttons, the force button ends with IDOK.
    QuitRun run = RunQuit(&main, [](HWND box, int) {
        ::SendMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(run.forceVisible);
    // At the unscaled size the buttons cover 22 to 104, 127 to 207 and 227 to 307. In the blocked
    // case below, the two that remain move inward, to 62 and 187, to fill the place of the hidden
    // one.
    EXPECT_TRUE(SameRect(run.ask, ScaleX(22), ScaleY(115), ScaleX(82), ScaleY(25)));
    EXPECT_TRUE(SameRect(run.force, ScaleX(127), ScaleY(115), ScaleX(80), ScaleY(25)));
    EXPECT_TRUE(SameRect(run.cancel, ScaleX(227), ScaleY(115), ScaleX(80), ScaleY(25)));
    // The reason box, sized by the dialog's font, ends above the buttons
    // placed in pixels, whatever that font's size.
    EXPECT_LE(run.reason.bottom, run.ask.top);
    // Without a least height, a box squeezed almost to nothing would pass the check above.
    EXPECT_GT(run.reason.bottom - run.reason.top, ScaleY(12));

    // Blocked: no force button, and IDOK (Enter on a button, a command)
    // leaves the dialog open.
    App().GetGameState().GetSnapshot().bAnyBit4000 = 1;
    bool openAfterOk = false;
    run = RunQuit(&main, [&](HWND box, int tick) {
        // The first tick sends IDOK and returns false, which gives the dialog the chance to close.
        // Only the next tick looks whether it is still there. Had it closed, openAfterOk would
        // stay false and the result would be IDOK.
        if (tick == 0) {
            YatSaveWindowShot(box, "dialogs_quit_blocked.png");
            ::SendMessageA(box, WM_COMMAND, IDOK, 0);
            return false;
        }
        openAfterOk = ::IsWindow(box) && ::IsWindowVisible(box);
        Click(box, IDCANCEL);
        return true;
    });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_FALSE(run.forceVisible);
    EXPECT_TRUE(SameRect(run.ask, ScaleX(62), ScaleY(115), ScaleX(82), ScaleY(25)));
    EXPECT_TRUE(SameRect(run.cancel, ScaleX(187), ScaleY(115), ScaleX(80), ScaleY(25)));
}

// Typed characters: GBK text as the keyboard's characters, in order,
// given to the edit class's own procedure. (A posted WM_CHAR of a Chinese
// character loses it on the way through the layer's ANSI subclass under
// Wine: each byte becomes '?'.)
void PostChars(HWND edit, const std::string& text)
{
    // Room for 128 characters. A longer text makes the conversion fail and return 0, and then
    // nothing is typed; the longest text used here has 42 bytes.
    wchar_t wide[128] = {};
    const int n = ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide, 128);
    // The value may be a handle that stands for the procedure and not its address, so it is called
    // through CallWindowProcW and never directly.
    const auto classProc = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(edit, GCLP_WNDPROC));
    // Goes by converted characters, not bytes: a Chinese character arrives as one WM_CHAR.
    for (int i = 0; i < n; ++i) {
        ::CallWindowProcW(classProc, edit, WM_CHAR, wide[i], 1);
    }
}

// Runs the quit dialog, one step a tick on its reason box (focused first),
// then reads the reason and closes it; the dialog's result in *result.
std::string TypeReason(CWnd* parent, const std::vector<std::function<void(HWND)>>& steps, INT_PTR* result)
{
    // Stays empty if the dialog closes before the steps are through, so a key that ends the dialog
    // too early shows in the text as well as in the result.
    std::string reason;
    const QuitRun run = RunQuit(parent, [&](HWND box, int tick) {
        HWND edit = ::GetDlgItem(box, IDC_QUIT_DLG_REASON);
        if (tick == 0) {
            ::SetFocus(edit);
        }
        // One step a tick, so that messages posted by a step can be handled by the dialog's loop
        // before the next one starts.
        if (tick < static_cast<int>(steps.size())) {
            steps[tick](edit);
            return false;
        }
        // Two idle ticks let the messages posted by the last step arrive. With three steps, ticks
        // 0 to 2 run them, 3 and 4 wait, and 5 reads the text and cancels.
        if (tick < static_cast<int>(steps.size()) + 2) {
            return false;
        }
        reason = DlgItemText(box, IDC_QUIT_DLG_REASON);
        Click(box, IDCANCEL);
        return true;
    });
    *result = run.result;
    return reason;
}

TEST_F(DialogsTest, QuitReasonTakesEnterAsANewLine)
{
    INT_PTR result = 0;
    const std::string reason = TypeReason(&main,
                                          {[](HWND edit) {
                                               // PostChars calls the edit directly, so "ab" is in
                                               // the box at once, while the Enter below is posted
                                               // and arrives later. That is why "cd" needs a step
                                               // of its own: typed here, it would land in front of
                                               // the new line.
                                               PostChars(edit, "ab");
                                               // A key press as the keyboard gives it: through the
                                               // loop's pre-translation, then translated into its
                                               // character (queued behind what is waiting).
                                               ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
                                               ::PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
                                           },
                                           [](HWND edit) { PostChars(edit, "cd"); },
                                           // Enter on the force button does not press it either.
                                           [](HWND edit) {
                                               // Gives the focus to the force button, where Enter
                                               // would normally press it and end the dialog with
                                               // IDOK; the expected IDCANCEL can only come from the
                                               // click at the end of TypeReason.
                                               HWND force = ::GetDlgItem(::GetParent(edit), IDOK);
                                               ::SetFocus(force);
                                               ::PostMessageA(force, WM_KEYDOWN, VK_RETURN, 1);
                                               ::PostMessageA(force, WM_KEYUP, VK_RETURN, 0xC0000001);
                                           }},
                                          &result);
    EXPECT_EQ(result, IDCANCEL) << "Enter pressed no button";
    EXPECT_EQ(reason, "ab\r\ncd");
}

TEST_F(DialogsTest, QuitReasonHoldsFortyBytes)
{
    const struct {
        const char* name;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"letters", Repeat("x", 41), Repeat("x", 40)},
        {"Chinese", Repeat("中", 21), Repeat("中", 20)},
        {"a character past the end", "a" + Repeat("中", 20), "a" + Repeat("中", 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INT_PTR result = 0;
        EXPECT_EQ(TypeReason(&main, {[&](HWND edit) { PostChars(edit, c.typed); }}, &result), c.kept);
    }
}

// ---- player details ----

// A 32 x 32 24-bit BMP: colour inside, the see-through teal on its border.
void WritePortrait(const std::string& path, COLORREF colour)
{
    const int side = 32;
    // BMP rows must fill a multiple of four bytes. 32 * 3 = 96 does, so no padding is written;
    // another side length could need it.
    const int rowBytes = side * 3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = side;
    // A positive height means that the rows are stored from the bottom up. The picture is the same
    // upside down, so the loop need not turn them round.
    info.biHeight = side;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    // 14 bytes of file header and 40 of info header put the pixels at 54; with 96 * 32 = 3072
    // bytes of pixels the file has 3126.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + rowBytes * side;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // A border two pixels wide on each side, which leaves 28 x 28 pixels of the given
            // colour.
            const bool border = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            const COLORREF c = border ? PLAYER_INFO_PORTRAIT_KEY : colour;
            // The bytes of a 24-bit pixel stand in the order blue, green, red.
            pixels.push_back(GetBValue(c));
            pixels.push_back(GetGValue(c));
            pixels.push_back(GetRValue(c));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

// Kept outside the card, because it is read after the card is gone.
int g_cardsDeleted = 0;
// Differs from the real card only in counting its destructor, which shows whether the object is
// deleted along with its window.
class CCountedInfoDlg : public CPlayerInfoDlg {
public:
    ~CCountedInfoDlg() override { ++g_cardsDeleted; }
};

// Points the hall's path at a scratch folder holding one portrait, so that the card finds files
// known to the test. The old path is put back in TearDown.
class PlayerInfoTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The old path is read with "\x01" as its default, a text no path consists of. TearDown
        // can thus tell a missing key from a stored one: it deletes the key in the first case and
        // writes the old value back in the other.
        machineIni = static_cast<const char*>(GetMachineIniPath());
        ::GetPrivateProfileStringA("SYSTEM", "ExePath", "\x01", saved, MAX_PATH, machineIni.c_str());
        // The folder name ends in a backslash, as the joins below rely on. GameHall.exe is never
        // created; only the folder part of its path matters for the portraits.
        const std::string hallDir = ScratchFolder("hall");
        ASSERT_TRUE(
            ::WritePrivateProfileStringA("SYSTEM", "ExePath", (hallDir + "GameHall.exe").c_str(), machineIni.c_str()));
        const std::string portraits = static_cast<const char*>(App().GetPortraitDir());
        // An ASSERT, so that no folder or picture is made below a path other than the scratch one.
        ASSERT_EQ(portraits, hallDir + "Share\\Image\\portrait\\");
        ::CreateDirectoryA((hallDir + "Share").c_str(), nullptr);
        ::CreateDirectoryA((hallDir + "Share\\Image").c_str(), nullptr);
        ::CreateDirectoryA(portraits.c_str(), nullptr);
        // The only portrait file here: users with portrait 7 get this red square, and portrait 99
        // has no file.
        WritePortrait(portraits + "7_0.bmp", RGB(220, 30, 30));
        // The test never deletes it. The card's window deletes the object when it is destroyed
        // together with main.
        card = new CCountedInfoDlg;
        ASSERT_TRUE(card->CreateCard(&main));
    }
    void TearDown() override
    {
        ::WritePrivateProfileStringA("SYSTEM", "ExePath", std::string(saved) == "\x01" ? nullptr : saved,
                                     machineIni.c_str());
        // Runs last because it destroys main and, with it, the card.
        DialogsTest::TearDown();
    }
    CTestImage Capture()
    {
        ::RedrawWindow(card->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        YatPumpMessages(50);
        CTestImage image;
        EXPECT_TRUE(YatCaptureClient(card->GetSafeHwnd(), image));
        return image;
    }
    std::string Box(int id) { return DlgItemText(card->GetSafeHwnd(), id); }

    std::string machineIni;
    char saved[MAX_PATH] = {};
    CPlayerInfoDlg* card = nullptr;
};

// Chair, nickname and silver are the same for each user; the tests vary what the rates and the
// portrait depend on.
GameUserInfo User(int id, const char* name, int portrait, int wins, int losses, int draws, int disconnects)
{
    GameUserInfo u = MakeUser(id, 1, 0, name, "昵称");
    u.PortraitId = portrait;
    u.Silver = 500;
    u.Wins = wins;
    u.Losses = losses;
    u.Draws = draws;
    u.Disconnects = disconnects;
    return u;
}

TEST_F(PlayerInfoTest, RatesAndValuesInTheBoxes)
{
    // 10 + 5 + 5 = 20 games: 10 of 20 won is 50.00%, and 1 disconnect in 20 is 5.00%. The
    // disconnect is not counted as a game of its own.
    card->ShowUser(User(1100, "李四", 7, 10, 5, 5, 1));
    card->ShowWindow(SW_SHOW);
    EXPECT_EQ(Box(IDC_INFO_NAME), "李四");
    EXPECT_EQ(Box(IDC_INFO_NICKNAME), "昵称");
    EXPECT_EQ(Box(IDC_INFO_SILVER), "500两");
    EXPECT_EQ(Box(IDC_INFO_WIN_RATE), "50.00%");
    EXPECT_EQ(Box(IDC_INFO_DISCONNECT_RATE), "5.00%");
    EXPECT_EQ(Box(IDC_INFO_WINS), "10");
    EXPECT_EQ(Box(IDC_INFO_DRAWS), "5");
    EXPECT_EQ(Box(IDC_INFO_FRIEND), "");
    CTestImage image = Capture();
    YatSaveWindowShot(card->GetSafeHwnd(), "dialogs_player_info.png");
    // White card, the portrait at (10, 4) with its teal border see-through.
    EXPECT_EQ(image.GetPixel(5, image.Height() - 3), RGB(255, 255, 255));
    // The 32 x 32 portrait starts at (10, 4), so 16 further each way is its middle. Its first
    // pixel, checked next, belongs to the teal border and must let the white card show through.
    EXPECT_EQ(image.GetPixel(10 + 16, 4 + 16), RGB(220, 30, 30));
    EXPECT_EQ(image.GetPixel(10, 4), RGB(255, 255, 255));

    // With no games there is nothing to divide by. The win rate is then the fixed text "100%",
    // without decimals, and the disconnect rate is zero in spite of 4 disconnects.
    card->ShowUser(User(1101, "王五", 7, 0, 0, 0, 4));
    EXPECT_EQ(Box(IDC_INFO_NAME), "王五");
    EXPECT_EQ(Box(IDC_INFO_WIN_RATE), "100%");
    EXPECT_EQ(Box(IDC_INFO_DISCONNECT_RATE), "0.00%");
}

TEST_F(PlayerInfoTest, ASecondUserReplacesThePortrait)
{
    card->ShowUser(User(1100, "李四", 7, 1, 1, 1, 0));
    card->ShowWindow(SW_SHOW);
    // The list holds the current user's portrait alone. It must stay at one image with every
    // change of user, or it would grow and the card could draw an old picture.
    EXPECT_EQ(card->GetPortraits().GetImageCount(), 1);
    EXPECT_FALSE(card->ShowsDefaultPortrait());
    // No file for portrait 99: the program's icon, still one image.
    card->ShowUser(User(1101, "王五", 99, 1, 1, 1, 0));
    EXPECT_EQ(card->GetPortraits().GetImageCount(), 1);
    EXPECT_TRUE(card->ShowsDefaultPortrait());
    CTestImage image = Capture();
    YatSaveWindowShot(card->GetSafeHwnd(), "dialogs_player_info_default.png");
    EXPECT_NE(image.GetPixel(10 + 16, 4 + 16), RGB(220, 30, 30));
    // Counts the pixels of the 32 x 32 portrait area that are not white. The icon may have
    // see-through parts, so 100 of the 1024 are enough.
    int drawn = 0;
    for (int y = 4; y < 36; ++y) {
        for (int x = 10; x < 42; ++x) {
            drawn += image.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 100) << "the icon is drawn";
    // Back from the icon to a file, so that the change is shown in both directions.
    card->ShowUser(User(1100, "李四", 7, 1, 1, 1, 0));
    EXPECT_EQ(card->GetPortraits().GetImageCount(), 1);
    EXPECT_EQ(Capture().GetPixel(10 + 16, 4 + 16), RGB(220, 30, 30));
}

TEST_F(PlayerInfoTest, HiddenAndShownAgainIsTheSameWindow)
{
    const HWND window = card->GetSafeHwnd();
    card->ShowUser(User(1100, "李四", 7, 1, 1, 1, 0));
    card->ShowWindow(SW_SHOW);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_INFO_CLOSE, STN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDC_INFO_CLOSE)));
    // The click hides the window and must not destroy it: the same handle is used again below.
    EXPECT_FALSE(::IsWindowVisible(window));
    ASSERT_TRUE(::IsWindow(window));
    // Filled in while still hidden, so the new name is already there when the card appears.
    card->ShowUser(User(1101, "王五", 7, 1, 1, 1, 0));
    card->ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(card->GetSafeHwnd(), window);
    EXPECT_EQ(Box(IDC_INFO_NAME), "王五");
    // Escape and the close box hide it too.
    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(PlayerInfoTest, RefreshAsksTheHallAndTheParentTakesTheCardAlong)
{
    card->ShowUser(User(1100, "李四", 7, 1, 1, 1, 0));
    card->ShowWindow(SW_SHOW);
    ::SendMessageA(card->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_INFO_REFRESH, STN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(card->GetSafeHwnd(), IDC_INFO_REFRESH)));
    // Gives a posted request the time to reach the hall's window.
    YatPumpMessages(50);
    ASSERT_EQ(hall.userInfoAsks.size(), 1u);
    // The request carries the main window's handle, which tells the hall where to answer, and the
    // id of the user on the card.
    EXPECT_EQ(hall.userInfoAsks[0].first, reinterpret_cast<WPARAM>(main.GetSafeHwnd()));
    EXPECT_EQ(hall.userInfoAsks[0].second, 1100);
    EXPECT_TRUE(::IsWindowVisible(card->GetSafeHwnd())) << "the card waits for the hall's record";

    const int before = g_cardsDeleted;
    // Destroying the parent takes the card's window along, and the object deletes itself exactly
    // once. TearDown then finds no handle in main and skips it.
    main.DestroyWindow();
    EXPECT_EQ(g_cardsDeleted, before + 1);
    // The object is gone, so the fixture's pointer must not be used any more.
    card = nullptr;
}

// ---- operation panel ----

class OperatePanelTest : public DialogsTest {
protected:
    void Open()
    {
        // Made from its run-time class, the way a frame makes its views, which also proves that
        // the class can be created without arguments.
        CObject* made = RUNTIME_CLASS(COperateView2)->CreateObject();
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(COperateView2)));
        panel = static_cast<COperateView2*>(made);
        ASSERT_TRUE(
            panel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 50), &main, AFX_IDW_PANE_FIRST));
        // Called by hand because the plain parent window, unlike a frame, does not start its
        // views. The skin is loaded after it and the window is moved last, so the layout is worked
        // out for the final size.
        panel->OnInitialUpdate();
        panel->LoadSkin();
        // The pane grows by a pixel on each side: placed so that its client
        // is 300 x 50.
        ::MoveWindow(panel->GetSafeHwnd(), 1, 1, 298, 48, TRUE);
        YatPumpMessages(50);
    }
    CTestImage Capture()
    {
        // Drawn afresh and the messages handled first, so the capture shows the present state of
        // the panel.
        panel->Redraw();
        YatPumpMessages(50);
        CTestImage image;
        EXPECT_TRUE(YatCaptureClient(panel->GetSafeHwnd(), image));
        return image;
    }
    COperateView2* panel = nullptr;
};

TEST_F(OperatePanelTest, FourButtonsInEqualGapsOnTheSkinsBackground)
{
    Open();
    RECT client = {};
    ::GetClientRect(panel->GetSafeHwnd(), &client);
    // The positions below hold for this size only, so the test stops here if it is not met.
    ASSERT_EQ(client.right, 300);
    ASSERT_EQ(client.bottom, 50);
    EXPECT_EQ(panel->GetButtonWidth(), 48);
    EXPECT_EQ(panel->GetButtonHeight(), 40);
    const int ids[4] = {ID_GAME_RULES, ID_GAME_SETTINGS, ID_GAME_SPARE, ID_GAME_EXIT};
    // Four buttons of 48 leave 300 - 192 = 108 pixels for five gaps, 21 each after rounding down.
    // Each button starts 21 + 48 = 69 after the one before, and the rest of the division stays at
    // the right edge. From top to bottom, (50 - 40) / 2 = 5.
    const int xs[4] = {21, 90, 159, 228};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameRect(ChildRect(panel->GetSafeHwnd(), ids[i]), xs[i], 5, 48, 40)) << ids[i];
    }
    ASSERT_NE(panel->GetBackground(), nullptr);
    CTestImage background;
    ASSERT_TRUE(YatCaptureBitmap(panel->GetBackground(), background));
    const CTestImage image = Capture();
    YatSaveWindowShot(main.GetSafeHwnd(), "dialogs_operate_panel.png");
    // Tiled from the top-left corner, between and beside the buttons.
    for (POINT p : {POINT{3, 2}, POINT{70, 47}, POINT{290, 25}, POINT{150, 1}}) {
        // The remainder of the division finds the matching pixel of the picture when the panel is
        // larger than one tile. The points lie clear of the buttons; 70, for example, is just past
        // the first one, which ends before 69.
        EXPECT_EQ(image.GetPixel(p.x, p.y), background.GetPixel(p.x % background.Width(), p.y % background.Height()))
            << p.x << "," << p.y;
    }
}

TEST_F(OperatePanelTest, ASkinWithoutItsPictureShowsTheTableColour)
{
    // A program folder whose skin1 names no "Operate2BK".
    const std::string program = ScratchFolder("program");
    ::CreateDirectoryA((program + "skins").c_str(), nullptr);
    ::CreateDirectoryA((program + "skins\\skin1").c_str(), nullptr);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the skin is loaded from it.
    std::ofstream((program + "skins\\skin1\\skin.ini").c_str())
        << "[SKIN]\r\nName=plain\r\n[DLGBAR]\r\nBTNWidth=40\r\nBTNHeight=30\r\n"
           "[CommColors]\r\nTableColor=200 10 10\r\n[BitmapResource]\r\nButton=button.bmp\r\n";
    ASSERT_TRUE(LoadSkinFrom(program));
    // Opened after the skin has been changed, because the panel takes its picture, colour and
    // button size from the skin when it loads.
    Open();
    EXPECT_EQ(panel->GetBackground(), nullptr);
    EXPECT_EQ(panel->GetTableColour(), RGB(200, 10, 10));
    const CTestImage image = Capture();
    YatSaveWindowShot(main.GetSafeHwnd(), "dialogs_operate_panel_plain.png");
    for (POINT p : {POINT{3, 2}, POINT{70, 47}, POINT{290, 25}}) {
        EXPECT_EQ(image.GetPixel(p.x, p.y), RGB(200, 10, 10)) << p.x << "," << p.y;
    }
    // (300 - 160) / 5 = 28, (50 - 30) / 2 = 10.
    EXPECT_TRUE(SameRect(ChildRect(panel->GetSafeHwnd(), ID_GAME_RULES), 28, 10, 40, 30));
    // The last button has three buttons and four gaps to its left: 120 + 112 = 232.
    EXPECT_TRUE(SameRect(ChildRect(panel->GetSafeHwnd(), ID_GAME_EXIT), 3 * 40 + 4 * 28, 10, 40, 30));
    // The application is shared, so the shipped skin is put back. SetUp loads it as well, which
    // covers a run that stops at an ASSERT above.
    ASSERT_TRUE(LoadSkinFrom(ProgramDir()));
}

// The main frame without its panes, counting the closes it is asked for.
class CCountingFrame : public CMainFrame {
public:
    int closes = 0;
    // Reports success without making any panes, so the test can put in a single panel of its own.
    BOOL OnCreateClient(CREATESTRUCTA*, CCreateContext*) override { return TRUE; }
    // Only counts and does not call the base class, so the frame stays alive after the exit button
    // and can be checked.
    void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingFrame, CMainFrame)
ON_WM_CLOSE()  // void OnClose()
END_MESSAGE_MAP()

TEST_F(OperatePanelTest, TheExitButtonClosesTheMainFrame)
{
    // Made with new and not deleted here, since a frame window deletes its own object when its
    // window is destroyed at the end of the test.
    CCountingFrame* frame = new CCountingFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 40, 400, 320, 80, nullptr, nullptr));
    const HWND frameWindow = frame->GetSafeHwnd();
    // Open is not used, because it makes the panel a child of main, which is not a main frame.
    CObject* made = RUNTIME_CLASS(COperateView2)->CreateObject();
    ASSERT_NE(made, nullptr);
    panel = static_cast<COperateView2*>(made);
    ASSERT_TRUE(panel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 20, 300, 70), frame, 0xE901));
    panel->OnInitialUpdate();
    panel->LoadSkin();
    ::MoveWindow(panel->GetSafeHwnd(), 1, 21, 298, 48, TRUE);
    EXPECT_EQ(panel->GetMainFrame(), frame);
    ::SendMessageA(::GetDlgItem(panel->GetSafeHwnd(), ID_GAME_SPARE), BM_CLICK, 0, 0);
    // The spare button is tried first, so the single close counted afterwards can only come from
    // the exit button.
    EXPECT_EQ(frame->closes, 0);
    ::SendMessageA(::GetDlgItem(panel->GetSafeHwnd(), ID_GAME_EXIT), BM_CLICK, 0, 0);
    EXPECT_EQ(frame->closes, 1);
    ::DestroyWindow(frameWindow);
}

TEST_F(OperatePanelTest, TheSpareButtonDoesNothing)
{
    Open();
    // Drops whatever main recorded while the panel was being made, so that only commands from the
    // clicks count.
    main.commands.clear();
    const HWND pane = panel->GetSafeHwnd();
    ::SendMessageA(::GetDlgItem(pane, ID_GAME_SPARE), BM_CLICK, 0, 0);
    // A command or a window that was posted and not sent at once would show up only after the
    // messages have been handled.
    YatPumpMessages(50);
    EXPECT_TRUE(main.commands.empty()) << "nothing reaches the frame";
    EXPECT_EQ(FindThreadDialog(), nullptr) << "no window opened";
    EXPECT_TRUE(::IsWindow(pane));
    EXPECT_TRUE(::IsWindowVisible(main.GetSafeHwnd()));
    // Outside a main frame the other buttons reach nothing either.
    EXPECT_EQ(panel->GetMainFrame(), nullptr);
    ::SendMessageA(::GetDlgItem(pane, ID_GAME_EXIT), BM_CLICK, 0, 0);
    EXPECT_TRUE(main.commands.empty());
}

}  // namespace
