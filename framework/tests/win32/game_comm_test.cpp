// The communication thread and its wait dialog under Wine: texts shown and
// hidden, the auto-hide timer, socket events relayed in order or freed, the
// pointers of other processes left alone, the skin's background and bar
// colours in the box's pixels, the keyboard that cannot close it, and the
// stop within its time.
#include "conn_test_env.h"
#include "test_scratch.h"
#include "wait_bar.h"
#include "yat_wincapture.h"

#include <cstring>
#include <fstream>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CConnTestEnvironment);

constexpr COLORREF kPicture = 0x2850C8;  // the test background: red 200, green 80, blue 40

// A 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int width, int height, COLORREF colour)
{
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> file(54 + dataSize, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &file[54 + y * stride + x * 3];
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

bool WaitVisible(HWND window, bool visible, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while ((IsWindowVisible(window) != FALSE) != visible) {
        if (GetTickCount() - start >= timeoutMs) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

// A registered socket event as the connection posts it.
void PostEvent(DWORD thread, int type)
{
    auto* header = new SocketEventHeader;
    memset(header, 0, sizeof *header);
    auto* record = new MessageRecord;
    memset(record, 0, sizeof *record);
    record->Header.Type = type;
    record->BodyLength = 4;
    record->Body = new uint8_t[4]{1, 2, 3, 4};
    PostedPointers().Register(WM_SOCKET_NOTIFY, header);
    EXPECT_TRUE(PostThreadMessageA(thread, WM_SOCKET_NOTIFY, reinterpret_cast<WPARAM>(header),
                                   reinterpret_cast<LPARAM>(record)));
}

class CommThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_thread = CGameCommThread::Start(m_skin.c_str());
        ASSERT_NE(m_thread, nullptr);
        m_dialog = m_thread->GetDialogWindow();
        ASSERT_TRUE(IsWindow(m_dialog));
    }
    void TearDown() override
    {
        if (m_thread) {
            DWORD start = GetTickCount();
            EXPECT_TRUE(CGameCommThread::Stop(m_thread));
            EXPECT_LT(GetTickCount() - start, 1000u);
            EXPECT_EQ(m_thread, nullptr);
        }
        EXPECT_FALSE(IsWindow(m_dialog)) << "the dialog outlived its thread";
    }
    // The box's picture once the comm thread has painted it.
    CTestImage Capture()
    {
        Sleep(300);
        CTestImage image;
        EXPECT_TRUE(YatCaptureWindow(m_dialog, image));
        return image;
    }
    std::string m_skin;
    CGameCommThread* m_thread = nullptr;
    HWND m_dialog = nullptr;
};

TEST_F(CommThreadTest, CreatedHiddenShownByATextHiddenByNone)
{
    EXPECT_FALSE(IsWindowVisible(m_dialog));
    EXPECT_FALSE(IsWindowEnabled(m_dialog)) << "the box never takes input";
    EXPECT_TRUE(GetWindowLongPtrA(m_dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetParent(m_dialog), m_thread->GetMainWnd()->m_hWnd);
    EXPECT_FALSE(IsWindowVisible(m_thread->GetMainWnd()->m_hWnd));

    ASSERT_TRUE(m_thread->PostShowText("正在连接游戏服务器......", 0));
    ASSERT_TRUE(WaitVisible(m_dialog, true, 2000));
    char text[64] = {};
    GetDlgItemTextA(m_dialog, IDC_COMM_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "正在连接游戏服务器......");
    // No skin: the button face behind the text, the bar in the default
    // colours (band 3 the foreground colour).
    CTestImage image = Capture();
    EXPECT_EQ(image.GetPixel(3, 3), GetSysColor(COLOR_BTNFACE));
    CRect bar;
    GetWindowRect(GetDlgItem(m_dialog, IDC_COMM_WAITBAR), &bar);
    CRect box;
    GetWindowRect(m_dialog, &box);
    bool foreground = false;
    for (int x = bar.left; x < bar.right; ++x) {
        foreground = foreground || image.GetPixel(x - box.left, bar.top - box.top + 2) == 0x1A462E;
    }
    EXPECT_TRUE(foreground) << "no band of the bar's foreground colour";
    YatSaveWindowShot(m_dialog, "comm_dialog_default.png");

    // Enter, Escape and their commands do not close the box.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        PostMessageA(m_dialog, WM_KEYDOWN, key, 0);
    }
    SendMessageA(m_dialog, WM_COMMAND, IDOK, 0);
    SendMessageA(m_dialog, WM_COMMAND, IDCANCEL, 0);
    Sleep(200);
    EXPECT_TRUE(IsWindow(m_dialog));
    EXPECT_TRUE(IsWindowVisible(m_dialog));

    ASSERT_TRUE(m_thread->PostHideText());
    EXPECT_TRUE(WaitVisible(m_dialog, false, 2000));
}

// seconds > 0 hides the box after them; a later text without seconds does
// not stop an earlier timer, and neither does a hide.
TEST_F(CommThreadTest, AutoHide)
{
    ASSERT_TRUE(m_thread->PostShowText("正在打开www.example.com...", 1));
    ASSERT_TRUE(WaitVisible(m_dialog, true, 2000));
    EXPECT_TRUE(WaitVisible(m_dialog, false, 3000)) << "not hidden after its second";

    ASSERT_TRUE(m_thread->PostShowText("first", 1));
    ASSERT_TRUE(m_thread->PostHideText());
    ASSERT_TRUE(m_thread->PostShowText("stays until hidden", 0));
    ASSERT_TRUE(WaitVisible(m_dialog, true, 2000));
    EXPECT_TRUE(WaitVisible(m_dialog, false, 3000)) << "the earlier timer did not hide the later text";

    ASSERT_TRUE(m_thread->PostShowText("stays", 0));
    ASSERT_TRUE(WaitVisible(m_dialog, true, 2000));
    Sleep(1500);
    EXPECT_TRUE(IsWindowVisible(m_dialog)) << "a text with 0 seconds hid itself";
}

TEST_F(CommThreadTest, SocketEventsRelayedInOrderOnlyOnceTargeted)
{
    CRelayWindow relay;
    const size_t before = PostedPointers().GetCount();
    PostEvent(m_thread->m_nThreadID, 211001);
    PostEvent(m_thread->m_nThreadID, 211002);
    // Pointers of another process: never touched, never relayed.
    PostThreadMessageA(m_thread->m_nThreadID, WM_SOCKET_NOTIFY, 0x1234, 0x5678);
    CRelayWindow::Pump(300);
    EXPECT_TRUE(relay.events.empty());
    EXPECT_EQ(PostedPointers().GetCount(), before) << "events before the target were not freed";

    ASSERT_TRUE(m_thread->PostSetTarget(relay.m_hWnd));
    for (int type = 211010; type < 211015; ++type) {
        PostEvent(m_thread->m_nThreadID, type);
    }
    PostThreadMessageA(m_thread->m_nThreadID, WM_SOCKET_NOTIFY, 0x1234, 0x5678);
    ASSERT_GE(relay.WaitFor(211014), 0);
    ASSERT_EQ(relay.events.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(relay.events[i].type, 211010 + i);
        EXPECT_EQ(relay.events[i].body, (std::vector<uint8_t>{1, 2, 3, 4}));
    }
    EXPECT_EQ(relay.foreign, 0);
    EXPECT_EQ(PostedPointers().GetCount(), before);

    // A target that is gone: the events are freed.
    HWND gone = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    ASSERT_TRUE(m_thread->PostSetTarget(gone));
    PostEvent(m_thread->m_nThreadID, 211020);
    CRelayWindow::Pump(300);
    EXPECT_EQ(PostedPointers().GetCount(), before);
}

// What is posted behind the quit (an event, a text) is still taken and freed
// by the thread, whether its loop or its end meets it.
TEST_F(CommThreadTest, WhatArrivesAtTheEndIsFreed)
{
    const size_t before = PostedPointers().GetCount();
    // All three are queued before the thread handles the first.
    ASSERT_NE(SuspendThread(m_thread->m_hThread), static_cast<DWORD>(-1));
    m_thread->PostThreadMessage(WM_COMM_QUIT, 0, 0);
    PostEvent(m_thread->m_nThreadID, 211030);
    EXPECT_TRUE(m_thread->PostShowText("late", 0));
    ResumeThread(m_thread->m_hThread);
    ASSERT_EQ(WaitForSingleObject(m_thread->m_hThread, 2000), WAIT_OBJECT_0);
    delete m_thread;
    m_thread = nullptr;
    EXPECT_EQ(PostedPointers().GetCount(), before);
}

struct SkinCase {
    const char* name;
    const char* ini;
    bool picture;
    COLORREF background;  // at the box's top left; CLR_INVALID: the button face
    COLORREF bar;         // band 3
};

class CommDialogSkin : public CommThreadTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(CommDialogSkin, BackgroundAndBarColours)
{
    const SkinCase& c = GetParam();
    std::string folder = ScratchFolder(c.name);
    std::string ini = folder + "skin.ini";
    std::ofstream(ini, std::ios::binary) << c.ini;
    if (c.picture) {
        WriteBmp(folder + "comm.bmp", 40, 20, kPicture);
    }
    ASSERT_TRUE(SendCommDlgSkin(m_dialog, ini.c_str()));
    EXPECT_STREQ(m_thread->GetDialog().GetSkinPath(), ini.c_str());
    EXPECT_EQ(m_thread->GetDialog().GetBackground() != nullptr, c.picture);
    EXPECT_EQ(m_thread->GetDialog().GetWaitBar()->Bands().Band(3), c.bar);
    ASSERT_TRUE(m_thread->PostShowText("进入游戏失败，请重新开始。", 0));
    ASSERT_TRUE(WaitVisible(m_dialog, true, 2000));
    const COLORREF background = c.background == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : c.background;
    CTestImage image = Capture();
    EXPECT_EQ(image.GetPixel(2, 2), background);
    CRect box;
    GetWindowRect(m_dialog, &box);
    EXPECT_EQ(image.GetPixel(box.Width() - 3, box.Height() / 2 - 4), background) << "not stretched over the box";
    YatSaveWindowShot(m_dialog, std::string("comm_dialog_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Skins, CommDialogSkin,
    ::testing::Values(
        SkinCase{"picture",
                 "[BitmapResource]\r\nCommDlgBK=comm.bmp\r\n[CommColors]\r\nWaitBarfg=10 20 30\r\nWaitBarbg=200 210 "
                 "220\r\n",
                 true, kPicture, RGB(10, 20, 30)},
        SkinCase{"nopicture", "[CommColors]\r\nWaitBarfg=10 20 30\r\nWaitBarbg=200 210 220\r\n", false, CLR_INVALID,
                 RGB(10, 20, 30)},
        SkinCase{"missingfile", "[BitmapResource]\r\nCommDlgBK=absent.bmp\r\n", false, CLR_INVALID, 0x1A462E}),
    [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.name); });

// The skin shipped with the client, copied beside the test program.
TEST_F(CommThreadTest, ShippedSkin)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string ini(exe);
    ini = ini.substr(0, ini.find_last_of('\\') + 1) + "skins\\skin1\\skin.ini";
    ASSERT_NE(GetFileAttributesA(ini.c_str()), INVALID_FILE_ATTRIBUTES) << ini;
    ASSERT_TRUE(SendCommDlgSkin(m_dialog, ini.c_str()));
    EXPECT_NE(m_thread->GetDialog().GetBackground(), nullptr);
    EXPECT_EQ(m_thread->GetDialog().GetWaitBar()->Bands().Band(3), RGB(46, 70, 26));
    ASSERT_TRUE(m_thread->PostShowText("正在连接游戏服务器......", 0));
    ASSERT_TRUE(WaitVisible(m_dialog, true, 2000));
    Capture();
    YatSaveWindowShot(m_dialog, "comm_dialog_skin1.png");
}

// A path not registered by this process is not taken (nor freed).
TEST_F(CommThreadTest, ForeignSkinPathIgnored)
{
    char path[] = "Z:\\nowhere\\skin.ini";
    EXPECT_EQ(SendMessageA(m_dialog, WM_GAME_SKIN, reinterpret_cast<WPARAM>(path), 0), 0);
    EXPECT_STREQ(m_thread->GetDialog().GetSkinPath(), "");
    EXPECT_FALSE(SendCommDlgSkin(nullptr, "x"));
}

}  // namespace
