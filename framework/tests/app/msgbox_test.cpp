// The countdown boxes under Wine: the counter driven by WM_TIMER sent to the
// box (its own timer is killed first, so no real second interferes), the
// answers of each type, disabled Cancel and Close, the keys, the captions,
// the seconds written back, and the modeless box that closes the main
// window by every path. A screenshot of each kind of box.
#include "app_test_support.h"
#include "game_msgbox.h"
#include "game_timers.h"
#include "kobu_res.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stops the box's real counter so that only the ticks sent here count.
void TakeOverCounter(HWND box)
{
    ::KillTimer(box, IDT_COUNTDOWN);
}

// Sent rather than posted, so the box has handled the tick by the time this returns. A caller can
// read the seconds field straight away.
void Tick(HWND box)
{
    ::SendMessageA(box, WM_TIMER, IDT_COUNTDOWN, 0);
}

// GetMenuState returns -1 for an item that does not exist, and that value has the MF_GRAYED bit
// too, so a system menu without Close also counts as greyed here.
bool CloseMenuGreyed(HWND box)
{
    HMENU menu = ::GetSystemMenu(box, FALSE);
    return menu && (::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

class MsgBoxTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but still runs TearDown. The window must exist
    // before the application gets it as its main window.
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateOnScreen());
        app.m_pMainWnd = &main;
        // The hall's line carries the table title "升级 第12桌", which the boxes then show as their
        // own title.
        ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|2|0|1|升级 第12桌|31118"));
    }
    void TearDown() override
    {
        // The script goes first, so that one left behind by a test that stopped early cannot act
        // on a later box. The application lets go of the main window before that window is
        // destroyed.
        StopModalScript();
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    // seconds goes in as the start of the count and comes back as what was left, so each call
    // needs a variable of its own. extraHeight comes before extraWidth.
    int Show(int type, int& seconds, const char* ok = "确定", const char* cancel = "取消", int extraHeight = 0,
             int extraWidth = 0, BOOL single = FALSE)
    {
        return app.ShowMessageBox("本局游戏还没有结束，请继续游戏。", ok, cancel, seconds, type, extraHeight,
                                  extraWidth, single, FALSE);
    }

    // Declared before main, so it outlives the window: members are destroyed in reverse order.
    CTestGameApp app;
    CCountingMainWnd main;
};

TEST_F(MsgBoxTest, EachTypeAnswersItsWayWhenTheCounterEnds)
{
    // Where Cancel is disabled the end of the counter answers OK, where it is enabled it answers
    // Cancel. Type 7 differs from the other Cancel types in having no icon.
    struct Case {
        int type;
        int result;
        bool cancelEnabled;
        bool icon;
    } cases[] = {{0, IDOK, false, true},     {16, IDOK, false, true},    {48, IDOK, false, true},
                 {33, IDCANCEL, true, true}, {65, IDCANCEL, true, true}, {7, IDCANCEL, true, false}};
    for (const Case& c : cases) {
        // Kept outside the script because the script is called several times for one box, and the
        // checks run after Show has returned.
        bool seen = false, cancelEnabled = false, greyed = false, icon = false;
        std::string title;
        int ticks = 0;
        RunModalScript([&](HWND box) {
            if (!box) {
                return false;
            }
            // The state is read on the first call alone, before any tick has changed the box.
            if (!seen) {
                seen = true;
                TakeOverCounter(box);
                cancelEnabled = ::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)) != FALSE;
                greyed = CloseMenuGreyed(box);
                icon = ::SendDlgItemMessageA(box, IDC_MSGBOX_ICON, STM_GETICON, 0, 0) != 0;
                title = WindowText(box);
                YatSaveWindowShot(box, "msgbox_type" + std::to_string(c.type) + ".png");
            }
            // One tick for each call; returning false asks for the next one. From 3 seconds the
            // ticks leave 2, then 1, and the third answers, so the script ends with the box and
            // not by its own return value.
            ++ticks;
            Tick(box);
            return false;
        });
        int seconds = 3;
        EXPECT_EQ(c.result, Show(c.type, seconds)) << c.type;
        StopModalScript();
        EXPECT_EQ(3, ticks) << c.type;
        EXPECT_EQ(0, seconds) << c.type;
        EXPECT_EQ(c.cancelEnabled, cancelEnabled) << c.type;
        // Greyed is the opposite of enabled: with Cancel disabled, the title bar's Close must be
        // greyed as well.
        EXPECT_EQ(!c.cancelEnabled, greyed) << c.type << ": Close follows Cancel";
        EXPECT_EQ(c.icon, icon) << c.type;
        EXPECT_EQ("升级 第12桌", title) << c.type;
    }
    EXPECT_EQ(0, main.closes) << "the modal box never closes the main window";
}

TEST_F(MsgBoxTest, DisabledCancelAndCloseDoNotAnswer)
{
    bool stillOpen = false;
    // Counts the script's calls: the first tries the ways out, the second checks that the box
    // survived them.
    int step = 0;
    RunModalScript([&](HWND box) {
        if (!box) {
            return false;
        }
        TakeOverCounter(box);
        // The first three messages are sent and so handled on the spot. Escape is posted, because
        // a key has to come through the message loop to be translated; returning false gives the
        // loop a chance to reach it before the second call looks at the box.
        switch (step++) {
        case 0:
            ::SendMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            ::SendMessageA(box, WM_CLOSE, 0, 0);
            ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
            ::PostMessageA(::GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
            return false;
        case 1:
            stillOpen = ::IsWindow(box) && ::IsWindowVisible(box);
            ::SendMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            return true;
        }
        return true;
    });
    int seconds = 5;
    EXPECT_EQ(IDOK, Show(MSGBOX_TYPE_WARNING, seconds));
    EXPECT_TRUE(stillOpen) << "Close, Escape and IDCANCEL do nothing without a Cancel";
    // No tick was sent and the real timer was stopped, so the seconds come back as they went in.
    EXPECT_EQ(5, seconds);
}

TEST_F(MsgBoxTest, EnterAndSpaceAnswerOkWhicheverButtonHasTheFocus)
{
    // Both keys are aimed at Cancel while it has the focus, yet the answer must be OK. They are
    // posted because a sent key would go straight to the button and miss the handling in the
    // message loop.
    for (WPARAM key : {VK_SPACE, VK_RETURN}) {
        HWND focused = nullptr;
        RunModalScript([&](HWND box) {
            if (!box) {
                return false;
            }
            TakeOverCounter(box);
            HWND cancel = ::GetDlgItem(box, IDCANCEL);
            ::SetFocus(cancel);
            focused = ::GetFocus();
            ::PostMessageA(cancel, WM_KEYDOWN, key, 0);
            ::PostMessageA(cancel, WM_KEYUP, key, 0);
            return true;
        });
        int seconds = 10;
        EXPECT_EQ(IDOK, Show(MSGBOX_TYPE_QUESTION, seconds)) << key;
        EXPECT_NE(nullptr, focused);
    }
}

TEST_F(MsgBoxTest, FiveSecondsShowFiveThenFourAndCloseOnTheFifthTickWithoutZero)
{
    // Takes six readings, one before the first tick and one after each of the five.
    std::vector<std::string> shown;
    bool openAfterFourth = false;
    RunModalScript([&](HWND box) {
        if (!box) {
            return false;
        }
        TakeOverCounter(box);
        shown.push_back(DlgItemText(box, IDC_MSGBOX_SECONDS));
        // The five ticks run within one call of the script. The dialog window still exists after
        // the fifth, since DoModal cannot destroy it before the script returns, so the last
        // reading is still possible.
        for (int tick = 1; tick <= 5; ++tick) {
            Tick(box);
            shown.push_back(DlgItemText(box, IDC_MSGBOX_SECONDS));
            // An ended modal dialog is hidden first, so being visible here shows that the fourth
            // tick has not answered yet.
            if (tick == 4) {
                openAfterFourth = ::IsWindowVisible(box) != FALSE;
            }
        }
        return true;
    });
    int seconds = 5;
    EXPECT_EQ(IDCANCEL, Show(MSGBOX_TYPE_NOTICE, seconds));
    // The second "1" is the reading after the fifth tick: that tick ends the box and leaves the
    // field as it was, while the seconds written back do reach 0.
    std::vector<std::string> expected = {"5", "4", "3", "2", "1", "1"};
    EXPECT_EQ(expected, shown) << "the fifth tick answers; \"0\" is never shown";
    EXPECT_TRUE(openAfterFourth);
    EXPECT_EQ(0, seconds);
}

TEST_F(MsgBoxTest, SecondsLeftAreWrittenBack)
{
    RunModalScript([&](HWND box) {
        if (!box) {
            return false;
        }
        TakeOverCounter(box);
        Tick(box);
        Tick(box);
        Tick(box);
        ::SendMessageA(::GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
        return true;
    });
    int seconds = 10;
    EXPECT_EQ(IDCANCEL, Show(MSGBOX_TYPE_QUESTION, seconds));
    // 10 seconds less three ticks; the click on Cancel takes none off.
    EXPECT_EQ(7, seconds);
}

TEST_F(MsgBoxTest, EmptyCaptionsKeepTheTemplatesTexts)
{
    // Each caption falls back by itself: an empty one keeps the template's text even when the
    // other is given.
    struct Case {
        const char* ok;
        const char* cancel;
        const char* okShown;
        const char* cancelShown;
    } cases[] = {{"", "", "确定", "取消"}, {"继续", "", "继续", "取消"}, {"", "退出", "确定", "退出"}};
    for (const Case& c : cases) {
        std::string ok, cancel;
        RunModalScript([&](HWND box) {
            if (!box) {
                return false;
            }
            // Read before the click, which ends the box.
            ok = DlgItemText(box, IDOK);
            cancel = DlgItemText(box, IDCANCEL);
            ::SendMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            return true;
        });
        int seconds = 10;
        EXPECT_EQ(IDOK, Show(MSGBOX_TYPE_NOTICE, seconds, c.ok, c.cancel));
        EXPECT_EQ(c.okShown, ok);
        EXPECT_EQ(c.cancelShown, cancel);
    }
}

TEST_F(MsgBoxTest, ExtraSizesAndTheSingleButton)
{
    CRect plain, grown, ok, text, plainText;
    bool cancelVisible = true;
    // Run 0 measures the plain box, run 1 the enlarged one with a single button. Comparing the two
    // keeps the test free of absolute sizes, which depend on font and theme.
    for (int run = 0; run < 2; ++run) {
        RunModalScript([&](HWND box) {
            if (!box) {
                return false;
            }
            CRect window;
            ::GetWindowRect(box, &window);
            CRect textRect;
            ::GetWindowRect(::GetDlgItem(box, IDC_MSGBOX_TEXT), &textRect);
            // Both rectangles are in screen coordinates, which is enough for comparing sizes. The
            // OK button's place matters, so its two corners are mapped to the box's client area.
            if (run == 0) {
                plain = window;
                plainText = textRect;
            } else {
                grown = window;
                text = textRect;
                ::GetWindowRect(::GetDlgItem(box, IDOK), &ok);
                ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&ok), 2);
                cancelVisible = ::IsWindowVisible(::GetDlgItem(box, IDCANCEL)) != FALSE;
                YatSaveWindowShot(box, "msgbox_single_button.png");
            }
            ::SendMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        });
        int seconds = 10;
        if (run == 0) {
            Show(MSGBOX_TYPE_NOTICE, seconds);
        } else {
            Show(MSGBOX_TYPE_NOTICE, seconds, "确定", "取消", 20, 30, TRUE);
        }
    }
    EXPECT_EQ(plain.Height() + 20, grown.Height());
    EXPECT_EQ(plain.Width() + 30, grown.Width());
    // The message field takes up the whole growth of the box, 20 in height and 30 in width.
    EXPECT_EQ(plainText.Height() + 20, text.Height());
    EXPECT_EQ(plainText.Width() + 30, text.Width());
    EXPECT_FALSE(cancelVisible);
    // Centred on the outer width, in client coordinates.
    EXPECT_EQ((grown.Width() - ok.Width()) / 2, ok.left);
}

TEST_F(MsgBoxTest, MessageTextTakesTheBoxsColour)
{
    // Built directly instead of through Show, which has no parameter for the text colour.
    CGameMsgBox box(&main);
    box.SetText("红色的字红色的字");
    box.SetTextColor(RGB(255, 0, 0));
    box.SetBoxType(MSGBOX_TYPE_NOTICE);
    // Stays -1 if the capture fails, which tells that apart from a capture without any red; both
    // fail the check at the end.
    int reds = -1;
    RunModalScript([&](HWND dialog) {
        if (!dialog) {
            return false;
        }
        HWND text = ::GetDlgItem(dialog, IDC_MSGBOX_TEXT);
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CTestImage image;
        if (YatCaptureWindow(text, image)) {
            reds = 0;
            for (int y = 0; y < image.Height(); ++y) {
                for (int x = 0; x < image.Width(); ++x) {
                    // Pure red alone counts. Smoothed edges of the glyphs have blended colours, so
                    // the check asks for a modest number of pixels.
                    if (image.GetPixel(x, y) == RGB(255, 0, 0)) {
                        ++reds;
                    }
                }
            }
        }
        YatSaveWindowShot(dialog, "msgbox_red_text.png");
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_EQ(IDOK, box.DoModal());
    EXPECT_GT(reds, 20) << "the message is drawn in the box's text colour";
}

TEST_F(MsgBoxTest, ModelessBoxClosesTheMainWindowByEveryPath)
{
    // The buttons and Close are sent messages, the keys are posted and take effect in the pump
    // below. The counter case sends 30 ticks for 30 seconds and checks the handle each time, as
    // the box may be gone after the last.
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
    } cases[] = {
        {"OK button", [](HWND box) { ::SendMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
        {"Cancel button", [](HWND box) { ::SendMessageA(::GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); }},
        {"title bar Close", [](HWND box) { ::SendMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Enter", [](HWND box) { ::PostMessageA(::GetDlgItem(box, IDCANCEL), WM_KEYDOWN, VK_RETURN, 0); }},
        {"Space", [](HWND box) { ::PostMessageA(::GetDlgItem(box, IDCANCEL), WM_KEYDOWN, VK_SPACE, 0); }},
        {"counter end",
         [](HWND box) {
             for (int i = 0; i < 30; ++i) {
                 if (::IsWindow(box)) {
                     Tick(box);
                 }
             }
         }},
    };
    for (const Case& c : cases) {
        // The cases share one main window, so its count starts afresh for each.
        main.closes = 0;
        app.ShowMessageBoxModeless("网络连接已断开。", "确定", "取消", 30, MSGBOX_TYPE_NOTICE, 0, 0, FALSE, FALSE);
        // The modeless call returns with the box still open, so the test finds the window itself
        // and needs no modal script.
        HWND box = FindThreadDialog();
        ASSERT_NE(nullptr, box) << c.name;
        TakeOverCounter(box);
        // Compared as a std::string, since two const char pointers would compare addresses.
        if (c.name == std::string("OK button")) {
            YatSaveWindowShot(box, "msgbox_modeless.png");
        }
        c.close(box);
        // Handles the posted keys and the close request posted to the main window; before this,
        // closes may still be 0.
        PumpThroughPreTranslate();
        EXPECT_FALSE(::IsWindow(box)) << c.name;
        // Exactly one: a path that asked twice would fail as well.
        EXPECT_EQ(1, main.closes) << c.name;
    }
}

TEST_F(MsgBoxTest, ModelessBoxIsAlwaysANoticeAndZeroSecondsCountFromTen)
{
    // The arguments are chosen to be overruled: 0 seconds, a type whose Cancel is disabled, and
    // TRUE for the single button.
    app.ShowMessageBoxModeless("你的银子不够了。", "确定", "取消", 0, MSGBOX_TYPE_WARNING, 40, 40, TRUE, TRUE);
    HWND box = FindThreadDialog();
    ASSERT_NE(nullptr, box);
    TakeOverCounter(box);
    EXPECT_EQ("10", DlgItemText(box, IDC_MSGBOX_SECONDS));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(box, IDCANCEL))) << "laid out as type 65";
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box, IDCANCEL))) << "flags given after the start change nothing";
    Tick(box);
    EXPECT_EQ("9", DlgItemText(box, IDC_MSGBOX_SECONDS));
    // One tick is already spent, so nine more make the ten.
    for (int i = 0; i < 9; ++i) {
        Tick(box);
    }
    PumpThroughPreTranslate();
    EXPECT_FALSE(::IsWindow(box)) << "ten ticks end it";
    EXPECT_EQ(1, main.closes);
}

TEST_F(MsgBoxTest, ModelessBoxWithoutAMainWindowPostsNothing)
{
    // Must be cleared before the box is used. The window itself still exists and counts, so a
    // stray close would show up.
    app.m_pMainWnd = nullptr;
    app.ShowMessageBoxModeless("没有主窗口。", "确定", "取消", 30, MSGBOX_TYPE_NOTICE, 0, 0, FALSE, FALSE);
    HWND box = FindThreadDialog();
    ASSERT_NE(nullptr, box);
    ::SendMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    PumpThroughPreTranslate();
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_EQ(0, main.closes);
    app.m_pMainWnd = &main;
}

}  // namespace
