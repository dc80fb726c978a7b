// The face picker on folders of face pictures the test draws (listing
// order, files left out, tool tips from face.ini, the grid's pixels, a
// choice reaching the owner, commands past 256 ignored) and the look
// request's notice asked and answered (WM_LOOK_ANSWER posted) or left alone.
#include "chat_test_support.h"
#include "game_face_wnd.h"
#include "game_lookreq_dlg.h"
#include "kobu_res.h"
#include "test_scratch.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The folder's "*.bmp" names in the order the file system lists them.
std::vector<std::string> ListingOrder(const std::string& folder)
{
    // The folder must end in a backslash, as the pattern is appended directly. A missing folder
    // gives an empty list.
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "*.bmp").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(found.cFileName);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    return names;
}

// Runs a picker whose owner is a message keeper, so a choice can be checked as a recorded message.
class FacePickerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_owner.CreateKeeper()); }
    void TearDown() override
    {
        // A test may fail before the picker has a window. If there is one, it goes before its
        // owner does.
        if (m_picker.m_hWnd) {
            m_picker.DestroyWindow();
        }
        m_owner.DestroyWindow();
    }
    // Owner and folder are set before creation, and the size is asked for afterwards. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void Open(const std::string& folder)
    {
        m_picker.SetOwner(&m_owner);
        m_picker.SetFolder(folder.c_str());
        ASSERT_TRUE(m_picker.CreatePicker(&m_owner));
        CSize size = m_picker.GetWindowSize();
        ::SetWindowPos(m_picker.m_hWnd, nullptr, 100, 100, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // Shown without activation, so that opening the picker does not move the focus.
        m_picker.ShowWindow(SW_SHOWNOACTIVATE);
        ::UpdateWindow(m_picker.m_hWnd);
        PumpFor(100);
    }
    CMessageKeeper m_owner;
    CGameFaceWnd m_picker;
};

TEST_F(FacePickerTest, FacesInListingOrderWithTheirRemarksAndPixels)
{
    std::string folder = ScratchFolder("faces");
    // Only 1, 2 and 10 are to appear. Left out are 0, the read-only 5, the nameless number x and
    // the unreadable 7.
    for (int n : {1, 2, 10, 0, 5}) {
        ASSERT_TRUE(WriteFaceBitmap(folder + std::to_string(n) + ".bmp", FaceColour(n)));
    }
    ASSERT_TRUE(WriteFaceBitmap(folder + "x.bmp", FaceColour(3)));
    ASSERT_TRUE(::SetFileAttributesA((folder + "5.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    // The temporary streams close at the end of their statements, so both files are complete
    // before the picker reads them.
    std::ofstream(folder + "7.bmp", std::ios::binary) << "not a picture";
    std::ofstream(folder + "face.ini", std::ios::binary) << "[Remark]\r\n1=微笑\r\n10=大笑\r\n";

    Open(folder);
    std::vector<int> expected;
    for (const std::string& name : ListingOrder(folder)) {
        // The number is read up to the dot: "10.bmp" gives 10 and "x.bmp" gives 0. Following the
        // real listing keeps the test independent of the file system's order, which may put 10
        // before 2.
        int n = atoi(name.c_str());
        if (n == 1 || n == 2 || n == 10) {
            expected.push_back(n);
        }
    }
    // Both counts are asserted because the loops below index buttons and expected numbers with the
    // same i.
    ASSERT_EQ(m_picker.GetFaceCount(), 3);
    ASSERT_EQ(expected.size(), 3u);
    // A row holds ten cells of 24 pixels, so three faces still take the full 240 in width and one
    // row in height.
    EXPECT_EQ(m_picker.GetWindowSize(), CSize(240, 24));
    CRect client;
    m_picker.GetClientRect(&client);
    CTestImage image;
    ASSERT_TRUE(YatCaptureClient(m_picker.m_hWnd, image));
    EXPECT_TRUE(image.WritePng(YatScreenshotPath("face_picker.png")));
    for (int i = 0; i < 3; ++i) {
        CImageButton& button = m_picker.GetFaceButton(i);
        ASSERT_TRUE(button.m_hWnd) << i;
        EXPECT_EQ(::GetDlgCtrlID(button.m_hWnd), expected[i]) << i;
        CRect rect;
        button.GetWindowRect(&rect);
        m_picker.ScreenToClient(&rect);
        // Cells follow each other without gaps: the third one, i = 2, spans 48 to 72.
        EXPECT_EQ(rect, CRect(i * 24, 0, i * 24 + 24, 24)) << i;
        // The picture's own colour at the cell's centre.
        EXPECT_EQ(image.GetPixel(i * 24 + 12, 12), FaceColour(expected[i])) << i;
    }
    // Remarks from face.ini; a face without one has an empty tool tip.
    auto tipOf = [&](int n) {
        // Finds the button by its face number, since its position depends on the listing. The "?"
        // returned for a missing face keeps that case apart from an empty tip.
        for (int i = 0; i < 3; ++i) {
            if (expected[i] == n) {
                CImageButton& button = m_picker.GetFaceButton(i);
                TOOLINFOA info = {};
                info.cbSize = sizeof info;
                char text[256] = {};
                // The tool is looked up by window and id together, so both must match what the
                // button registered.
                info.hwnd = button.m_hWnd;
                info.uId = 1;
                info.lpszText = text;
                ::SendMessageA(button.Tooltip().m_hWnd, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
                return std::string(text);
            }
        }
        return std::string("?");
    };
    EXPECT_EQ(tipOf(1), "微笑");
    EXPECT_EQ(tipOf(10), "大笑");
    EXPECT_EQ(tipOf(2), "");

    // Choosing face 10: the picker hides and its owner hears the number.
    HWND ten = ::GetDlgItem(m_picker.m_hWnd, 10);
    ASSERT_TRUE(ten);
    ::SendMessageA(ten, BM_CLICK, 0, 0);
    // Pumping first makes the check hold whether the choice is sent or posted.
    PumpFor(50);
    EXPECT_FALSE(::IsWindowVisible(m_picker.m_hWnd));
    ASSERT_EQ(m_owner.Count(WM_FACE_SELECTED), 1);
    EXPECT_EQ(m_owner.kept.back().wParam, 10u);
    EXPECT_EQ(m_owner.kept.back().lParam, 0);
    ::SetFileAttributesA((folder + "5.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FacePickerTest, TwentyThreeFacesAndANumberPastTheCommands)
{
    std::string folder = ScratchFolder("faces23");
    for (int n = 1; n <= 22; ++n) {
        ASSERT_TRUE(WriteFaceBitmap(folder + std::to_string(n) + ".bmp", FaceColour(n)));
    }
    // With this one there are 23 faces: two full rows and a third with three, hence the height of
    // 3 * 24 = 72.
    ASSERT_TRUE(WriteFaceBitmap(folder + "300.bmp", FaceColour(300)));
    Open(folder);
    EXPECT_EQ(m_picker.GetFaceCount(), 23);
    EXPECT_EQ(m_picker.GetWindowSize(), CSize(240, 72));
    YatSaveWindowShot(m_picker.m_hWnd, "face_picker_23.png");
    // Face 300 has its button, but its click chooses nothing.
    HWND beyond = ::GetDlgItem(m_picker.m_hWnd, 300);
    ASSERT_TRUE(beyond);
    // The pointer inside the picker, as when a user clicks: the focus going
    // to the button does not hide it.
    CRect inside;
    m_picker.GetWindowRect(&inside);
    ::SetCursorPos(inside.left + 5, inside.top + 5);
    ::SendMessageA(beyond, BM_CLICK, 0, 0);
    PumpFor(50);
    EXPECT_TRUE(::IsWindowVisible(m_picker.m_hWnd));
    EXPECT_EQ(m_owner.Count(WM_FACE_SELECTED), 0);
}

TEST_F(FacePickerTest, MissingFolderGivesNoFaces)
{
    Open(ScratchFolder("nofaces") + "absent\\");
    EXPECT_EQ(m_picker.GetFaceCount(), 0);
    // The width does not depend on the faces; with no rows the height is 0.
    EXPECT_EQ(m_picker.GetWindowSize(), CSize(240, 0));
}

// Pumps until no notice is open (at most ms).
bool WaitForNoNotices(DWORD ms)
{
    DWORD start = ::GetTickCount();
    // The count is shared by the notices, so this waits for all open ones, not for a particular
    // one.
    while (CPopupNoticeDlg::Shared().openNotices > 0 && ::GetTickCount() - start < ms) {
        PumpFor(20);
    }
    // Asked again because the loop also ends on the timeout.
    return CPopupNoticeDlg::Shared().openNotices == 0;
}

// Opens look request notices that answer to a message keeper, with the table's users there to
// supply the watcher's name.
class LookRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetUpTable();
        ASSERT_TRUE(m_answers.CreateKeeper());
    }
    void TearDown() override
    {
        // The notices hold a pointer to the keeper, so they have to be gone before it is
        // destroyed. EXPECT lets the clean-up go on after a timeout.
        EXPECT_TRUE(WaitForNoNotices(5000));
        m_answers.DestroyWindow();
    }
    // Settings are made before Create. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value. The tests leave the dialog undeleted and stop using the
    // pointer once they wait for the notices to go.
    CGameLookReqDlg* Open(int watcher, int showSeconds)
    {
        auto* dlg = new CGameLookReqDlg(&m_answers);
        dlg->SetWatcher(watcher);
        dlg->SetSize(200, 110);
        dlg->SetStartColor(RGB(0, 128, 128));
        dlg->SetEndColor(RGB(255, 255, 255));
        dlg->SetShowTime(showSeconds);
        EXPECT_TRUE(dlg->Create(IDD_LOOK_REQUEST, nullptr));
        return dlg;
    }
    CChatTestApp m_app;
    CMessageKeeper m_answers;
};

TEST_F(LookRequestTest, AgreePostsTheAnswerAndSlidesAway)
{
    CGameLookReqDlg* dlg = Open(2001, 30);
    HWND window = dlg->m_hWnd;
    DWORD start = ::GetTickCount();
    // Risen.
    while (dlg->WindowRect().Height() < 105 && ::GetTickCount() - start < 5000) {
        PumpFor(20);
    }
    // The loop may have ended on its timeout, so the height is checked again before the contents
    // are.
    ASSERT_GE(dlg->WindowRect().Height(), 105);
    PumpFor(100);
    char name[64] = {};
    ::GetDlgItemTextA(window, IDC_LOOK_NAME, name, sizeof name);
    EXPECT_STREQ(name, "看客");
    EXPECT_TRUE(dlg->IsDefaultPortraitShown());
    HWND picture = ::GetDlgItem(window, IDC_LOOK_PORTRAIT);
    EXPECT_TRUE(::SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0);
    // The default portrait's background colour shows in the picture.
    CTestImage shot;
    ASSERT_TRUE(YatCaptureWindow(window, shot));
    EXPECT_TRUE(shot.WritePng(YatScreenshotPath("look_request.png")));
    CRect pictureRect;
    ::GetWindowRect(picture, &pictureRect);
    CRect windowRect;
    ::GetWindowRect(window, &windowRect);
    // The shot covers the whole window, so screen positions are made relative to the window's
    // corner. Two pixels further in lies past the picture's edge.
    EXPECT_EQ(shot.GetPixel(pictureRect.left - windowRect.left + 2, pictureRect.top - windowRect.top + 2),
              RGB(170, 205, 235));

    // A click on "同意".
    HWND agree = ::GetDlgItem(window, IDC_LOOK_AGREE);
    ASSERT_TRUE(agree);
    ::SendMessageA(agree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(agree, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(m_answers.Count(WM_LOOK_ANSWER), 0);  // posted, not sent
    PumpFor(50);
    ASSERT_EQ(m_answers.Count(WM_LOOK_ANSWER), 1);
    // The answer carries the watcher's id in wParam and 1 for agreement in lParam; a refusal has 0
    // there.
    EXPECT_EQ(m_answers.kept.back().wParam, 2001u);
    EXPECT_EQ(m_answers.kept.back().lParam, 1);
    // Sliding away at once, well before its 30 seconds.
    EXPECT_FALSE(dlg->IsRising());
    // The limit of 3 seconds is far below the 30 of showing time, so passing means the answer
    // closed the notice.
    EXPECT_TRUE(WaitForNoNotices(3000));
}

TEST_F(LookRequestTest, RefuseAnswersZeroAndALeftAloneNoticeAnswersNothing)
{
    // The command is sent straight to the dialog here, without the mouse messages of the agree
    // test.
    CGameLookReqDlg* refused = Open(2001, 30);
    ::SendMessageA(refused->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LOOK_REFUSE, STN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(refused->m_hWnd, IDC_LOOK_REFUSE)));
    PumpFor(50);
    ASSERT_EQ(m_answers.Count(WM_LOOK_ANSWER), 1);
    EXPECT_EQ(m_answers.kept.back().lParam, 0);
    // The first notice must be gone before the second opens, or the later wait would cover both.
    ASSERT_TRUE(WaitForNoNotices(3000));

    // An unknown watcher, shown for no time: an empty name, and it goes
    // without an answer.
    CGameLookReqDlg* alone = Open(777, 0);
    // Starts as "x" so that an empty result shows the call really wrote the empty name.
    char name[64] = "x";
    ::GetDlgItemTextA(alone->m_hWnd, IDC_LOOK_NAME, name, sizeof name);
    EXPECT_STREQ(name, "");
    ASSERT_TRUE(WaitForNoNotices(5000));
    PumpFor(50);
    // Still the one answer from the refusal; the notice that timed out added none.
    EXPECT_EQ(m_answers.Count(WM_LOOK_ANSWER), 1);
}

}  // namespace
