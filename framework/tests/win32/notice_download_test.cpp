// The notice download against notice_server.py on 127.0.0.1 (its port in
// YAT_NOTICE_PORT, set by run_notice_tests.sh): tagged answers in either
// case shown without their tags, other answers not shown, a first read
// shorter than the tag, the cap, overlapping jobs on a slow server, a fresh
// answer at every tick, the frame gone while a worker runs, and no
// temporary file left behind on any path.
#include "notice_download.h"

#include "chatrichedit.h"
#include "richeditlibrary.h"
#include "test_scratch.h"
#include "yat_messages.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One area id for every job here; the tests pick the server's answer through the game id alone.
constexpr int kAreaId = 7;

// A hidden frame stand-in that keeps the pointers WM_NOTIFY_READY brings.
class CReadyWindow {
public:
    CReadyWindow()
    {
        // Each test's fixture registers this class again. Once the name is taken in the process
        // the call fails, and CreateWindowExA uses the class that is already there, so the result
        // is not looked at.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NoticeReadyWindow";
        ::RegisterClassA(&wc);
        // The user data is set only after creation, so Proc finds no object behind the messages
        // that arrive while the window is being made. Without WS_VISIBLE the window stays off the
        // screen but still gets posted messages.
        m_hwnd =
            ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CReadyWindow() { Destroy(); }
    // May be called twice: the handle is nulled, so the destructor does nothing after a test has
    // removed the window itself.
    void Destroy()
    {
        if (m_hwnd) {
            ::DestroyWindow(m_hwnd);
            m_hwnd = nullptr;
        }
    }
    HWND Handle() const { return m_hwnd; }
    // Pumps until count pointers have come or ms have passed.
    bool WaitFor(size_t count, DWORD ms = 15000)
    {
        // count is compared with everything still held in ready, so a caller with old pointers
        // there has to add their number. The unsigned difference of ticks stays right when the
        // tick count wraps.
        DWORD start = ::GetTickCount();
        while (ready.size() < count && ::GetTickCount() - start < ms) {
            MSG msg;
            // A posted message reaches Proc only through DispatchMessageA, so without this pumping
            // ready would stay empty even after the workers had ended.
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(10);
        }
        // The size decides, not the clock: pointers that came in the last round before the time
        // ran out still count.
        return ready.size() >= count;
    }
    std::vector<WPARAM> ready;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        // The pointer is only stored; OnReady is called later by the test. Several jobs can thus
        // be finished and unread at the same time, which the overlap test needs.
        if (msg == WM_NOTIFY_READY) {
            auto* self = reinterpret_cast<CReadyWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            if (self) {
                self->ready.push_back(wp);
            }
            return 0;
        }
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND m_hwnd = nullptr;
};

std::string Base()
{
    // The fall-back keeps a null pointer out of the string; in the fixture's tests SetUp has
    // already failed when the variable is missing.
    const char* port = std::getenv("YAT_NOTICE_PORT");
    return std::string("127.0.0.1:") + (port ? port : "0");
}

// Files left in a folder.
std::vector<std::string> FilesIn(const std::string& folder)
{
    // The folder must end in a separator, because the pattern is simply appended to it. A folder
    // that does not exist gives the same empty list as an empty one.
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    // FindFirstFileA has already filled in the first entry, so it is looked at before the next one
    // is asked for. The directory test also drops the entries "." and "..".
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            names.push_back(data.cFileName);
        }
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    return names;
}

class NoticeDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing port is a failure and not a skip; the fatal assertion keeps the test's body
        // from running.
        ASSERT_NE(nullptr, std::getenv("YAT_NOTICE_PORT")) << "run through run_notice_tests.sh";
        m_temp = ScratchFolder("notice_temp");
        ASSERT_FALSE(m_temp.empty());
    }
    // Starts one job per game id, waits for all, and hands each back.
    struct Outcome {
        // The value OnReady returned and the text it left. The text starts empty, so an answer
        // that is not shown must leave it so.
        BOOL shown;
        CString text;
    };
    // All jobs are started before the first wait and run side by side, so outcomes come in the
    // order the jobs ended, not in the order of games. Callers with several ids must sort them or
    // expect the same of each.
    std::vector<Outcome> Run(const std::vector<int>& games)
    {
        for (int game : games) {
            EXPECT_TRUE(m_downloader.Start(m_window.Handle(), Base().c_str(), game, kAreaId, m_temp.c_str()));
        }
        // The goal is the pointers already held plus one for each new job, for example 0 + 2 for
        // Run({1, 2}).
        EXPECT_TRUE(m_window.WaitFor(m_window.ready.size() + games.size()));
        std::vector<Outcome> out;
        for (WPARAM job : m_window.ready) {
            Outcome o = {FALSE, ""};
            o.shown = m_downloader.OnReady(job, o.text);
            out.push_back(o);
        }
        // A pointer is good for one OnReady only, so none may stay for the next Run.
        m_window.ready.clear();
        return out;
    }
    // Allows up to 100 waits of 10 ms, about a second, before it judges the job list and the
    // folder.
    void ExpectNothingLeft()
    {
        // A worker sets its finished flag right after posting.
        for (int i = 0; i < 100 && m_downloader.Prune() == 0 && m_downloader.JobCount() > 0; ++i) {
            ::Sleep(10);
        }
        EXPECT_EQ(0u, m_downloader.JobCount());
        EXPECT_TRUE(FilesIn(m_temp).empty())
            << FilesIn(m_temp).size() << " files left, first " << (FilesIn(m_temp).empty() ? "" : FilesIn(m_temp)[0]);
    }

    std::string m_temp;
    CReadyWindow m_window;
    // Declared after the window and so destroyed before it, while the window its jobs post to
    // still exists.
    CGameNoticeDownloader m_downloader;
};

TEST_F(NoticeDownload, TaggedNoticesInEitherCaseAreShownWithoutTheirTags)
{
    ASSERT_EQ(1, InitRichEditLibrary());
    std::vector<Outcome> got = Run({1, 2});
    ASSERT_EQ(2u, got.size());
    std::vector<std::string> texts;
    for (const Outcome& o : got) {
        EXPECT_TRUE(o.shown);
        texts.push_back(static_cast<const char*>(o.text));
    }
    // Either worker may end first. Sorting by bytes puts 'N' (0x4E) before 'n' (0x6E), so the
    // upper-case notice is always texts[0].
    std::sort(texts.begin(), texts.end());
    // OnReady hands the text on with its markup; it is AppendMarkupText further down that turns
    // the tags into formats.
    EXPECT_EQ("<NOTIFY>大写标记", texts[0]);
    EXPECT_EQ("<notify>今晚<c=255>八点</c>维护", texts[1]);
    ExpectNothingLeft();

    // In the chat display the tags are formats, not text.
    const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, cls, "notice", WS_POPUP | WS_VISIBLE, 40, 40, 360, 80, nullptr, nullptr));
    CChatRichEdit display;
    ASSERT_TRUE(display.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 360, 80), &host, 1));
    display.SetDefaultFont();
    for (const std::string& t : texts) {
        ASSERT_TRUE(display.AppendMarkupText((t + "\n").c_str()));
    }
    char shown[256] = {};
    ::GetWindowTextA(display, shown, sizeof shown);
    std::string s(shown);
    // The control may hand back line ends with a carriage return, so these are dropped before the
    // comparison with plain newlines.
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    EXPECT_EQ("大写标记\n今晚八点维护\n", s);
    host.UpdateWindow();
    YatPumpMessages(200);
    YatSaveWindowShot(host, "notice_shown.png");
    display.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(NoticeDownload, Non200AndUntaggedAnswersShowNothing)
{
    // 404 and 500 with tagged bodies, 200 without the tag, a missing notice.
    std::vector<Outcome> got = Run({3, 8, 5, 99});
    ASSERT_EQ(4u, got.size());
    for (const Outcome& o : got) {
        EXPECT_FALSE(o.shown) << o.text;
        EXPECT_STREQ("", o.text);
    }
    ExpectNothingLeft();
}

TEST_F(NoticeDownload, AFirstReadShorterThanTheTagIsTaken)
{
    std::vector<Outcome> got = Run({6});
    ASSERT_EQ(1u, got.size());
    EXPECT_TRUE(got[0].shown);
    EXPECT_STREQ("<notify>分段到达", got[0].text);
    ExpectNothingLeft();
}

TEST_F(NoticeDownload, ALongAnswerIsCutAt64KiB)
{
    std::vector<Outcome> got = Run({7});
    ASSERT_EQ(1u, got.size());
    EXPECT_TRUE(got[0].shown);
    // An answer over the limit is cut and still shown, not refused. The length is exactly the
    // limit, with the leading tag counted in.
    EXPECT_EQ(static_cast<int>(NOTICE_MAX_BYTES), got[0].text.GetLength());
    ExpectNothingLeft();
}

TEST_F(NoticeDownload, EveryTickFetchesAFreshAnswer)
{
    std::vector<Outcome> first = Run({9});
    std::vector<Outcome> second = Run({9});
    ASSERT_EQ(1u, first.size());
    ASSERT_EQ(1u, second.size());
    EXPECT_TRUE(first[0].shown && second[0].shown);
    EXPECT_STRNE(first[0].text, second[0].text) << "the answer said it may be cached";
    ExpectNothingLeft();
}

TEST_F(NoticeDownload, OverlappingJobsOnASlowServerEachKeepTheirOwnFile)
{
    // The three jobs share game, area and folder, so nothing but a file name of its own keeps one
    // job's answer from another's.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_downloader.Start(m_window.Handle(), Base().c_str(), 4, kAreaId, m_temp.c_str()));
    }
    EXPECT_EQ(3u, m_downloader.JobCount()) << "none has ended yet";
    // A job ends while the others still run; its text is shown at once.
    ASSERT_TRUE(m_window.WaitFor(3));
    EXPECT_EQ(3u, FilesIn(m_temp).size()) << "three files, one per job, before the frame reads them";
    int shown = 0;
    for (WPARAM job : m_window.ready) {
        CString text;
        if (m_downloader.OnReady(job, text)) {
            ++shown;
            EXPECT_STREQ("<notify>慢服务器", text);
        }
    }
    EXPECT_EQ(3, shown);
    // A second message with the same pointer is refused.
    CString again;
    // The loop above has already used this job up, so the repeated pointer must find no job.
    EXPECT_FALSE(m_downloader.OnReady(m_window.ready[0], again));
    m_window.ready.clear();
    ExpectNothingLeft();
}

TEST_F(NoticeDownload, AFrameGoneWhileTheWorkerRunsLeavesNoFileAndNoJob)
{
    {
        // The downloader goes out of scope while both workers still wait for the slow server.
        CGameNoticeDownloader gone;
        ASSERT_TRUE(gone.Start(m_window.Handle(), Base().c_str(), 4, kAreaId, m_temp.c_str()));
        ASSERT_TRUE(gone.Start(m_window.Handle(), Base().c_str(), 4, kAreaId, m_temp.c_str()));
    }
    m_window.Destroy();  // and the window with it: nothing is posted
    ::Sleep(3500);
    // No downloader is left to ask for a job count, so after a fixed wait long enough for the slow
    // answers the folder is the only witness.
    EXPECT_TRUE(FilesIn(m_temp).empty()) << "the worker's last reference removed the file";
}

TEST_F(NoticeDownload, AMessageForAFrameWhoseDownloaderIsGoneIsNotOurs)
{
    {
        // Here the window outlives the downloader, so the worker's message still arrives, with a
        // pointer that m_downloader never gave out.
        CGameNoticeDownloader gone;
        ASSERT_TRUE(gone.Start(m_window.Handle(), Base().c_str(), 1, kAreaId, m_temp.c_str()));
    }
    ASSERT_TRUE(m_window.WaitFor(1));
    CString text;
    EXPECT_FALSE(m_downloader.OnReady(m_window.ready[0], text)) << "a job of another downloader";
    ::Sleep(100);
    EXPECT_TRUE(FilesIn(m_temp).empty());
}

TEST_F(NoticeDownload, NoServerAndNonWebAddresses)
{
    // A closed port: the worker fails and says so.
    ASSERT_TRUE(m_downloader.Start(m_window.Handle(), "127.0.0.1:1", 1, kAreaId, m_temp.c_str()));
    // A failed download posts its message too; otherwise the frame would never learn that the job
    // can be removed.
    ASSERT_TRUE(m_window.WaitFor(1));
    CString text;
    EXPECT_FALSE(m_downloader.OnReady(m_window.ready[0], text));
    m_window.ready.clear();
    // Start itself refuses these schemes: no job is made and no message comes, so there is nothing
    // to wait for.
    EXPECT_FALSE(m_downloader.Start(m_window.Handle(), "ftp://127.0.0.1", 1, kAreaId, m_temp.c_str()));
    EXPECT_FALSE(m_downloader.Start(m_window.Handle(), "file://C:/x", 1, kAreaId, m_temp.c_str()));
    ExpectNothingLeft();
}

}  // namespace
