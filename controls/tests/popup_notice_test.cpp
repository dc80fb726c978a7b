// Pop-up notices on real windows: rising to their height less one step,
// their flat and gradient backgrounds, the stagger of a second notice,
// sliding down early, self-destruction with the open count back to zero,
// and the once-per-run hooks across notices. The hooks' flags are shared by
// the whole process, so the test that counts them runs first.
#include "controls_misc_test_res.h"
#include "link_label.h"
#include "misc_test_host.h"
#include "popup_notice_dlg.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HookCounts {
    int upHalf = 0;
    int upDone = 0;
    int downTwoThirds = 0;
    int downHalf = 0;
    int deleted = 0;
    CRect risenRect;
    CTestImage risen;
};

// A notice that counts its hooks and captures itself once risen.
class CCountingNotice : public CPopupNoticeDlg {
public:
    CCountingNotice(HookCounts* counts, bool slideAtOnce) : m_counts(counts), m_slideAtOnce(slideAtOnce) {}
    ~CCountingNotice() override { ++m_counts->deleted; }
    void OnSlideUpHalf() override { ++m_counts->upHalf; }
    void OnSlideDownTwoThirds() override { ++m_counts->downTwoThirds; }
    void OnSlideDownHalf() override { ++m_counts->downHalf; }
    void OnSlideUpDone() override
    {
        ++m_counts->upDone;
        GetWindowRect(&m_counts->risenRect);
        YatCaptureWindow(m_hWnd, m_counts->risen);
        if (m_slideAtOnce) {
            SlideDown();
        }
    }

private:
    HookCounts* m_counts;
    bool m_slideAtOnce;
};

// Pumps until every notice is gone (at most timeoutMs).
bool WaitForNoNotices(DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (CPopupNoticeDlg::Shared().openNotices > 0 && ::GetTickCount() - start < timeoutMs) {
        YatPumpMessages(20);
    }
    return CPopupNoticeDlg::Shared().openNotices == 0;
}

TEST(PopupNotice, RisesShowsAndDestroysItselfWithHooksOncePerRun)
{
    ASSERT_EQ(CPopupNoticeDlg::Shared().openNotices, 0);
    HookCounts first;
    CCountingNotice* notice = new CCountingNotice(&first, true);
    notice->SetSize(160, 80);
    notice->SetStartColor(0x808000);
    notice->SetEndColor(0x808000);
    notice->SetShowTime(30);
    CRect work = notice->WorkArea();
    int left = work.right - 250;
    EXPECT_EQ(notice->WindowRect(), CRect());  // nothing until Create
    ASSERT_TRUE(notice->Create(IDD_MISC_NOTICE, nullptr));
    EXPECT_EQ(CPopupNoticeDlg::Shared().openNotices, 1);
    EXPECT_EQ(notice->WindowRect(), CRect(left, work.bottom, left + 160, work.bottom));

    ASSERT_TRUE(WaitForNoNotices(5000));
    EXPECT_EQ(first.deleted, 1);
    // Risen to 80 less one step: the last tick does not move the window.
    EXPECT_EQ(first.risenRect, CRect(left, work.bottom - 75, left + 160, work.bottom));
    EXPECT_EQ(first.upDone, 1);
    EXPECT_EQ(first.upHalf, 1);
    EXPECT_EQ(first.downTwoThirds, 1);
    EXPECT_EQ(first.downHalf, 1);
    // Start and end colour both teal: one flat colour, the static text aside.
    ASSERT_EQ(first.risen.Width(), 160);
    ASSERT_EQ(first.risen.Height(), 75);
    for (int y : {0, 30, 74}) {
        for (int x : {0, 80, 159}) {
            EXPECT_EQ(first.risen.GetPixel(x, y), 0x808000u) << x << "," << y;
        }
    }
    first.risen.WritePng(YatScreenshotPath("popup_notice_flat.png"));

    // A second notice of the run: its own slide, none of the three hooks.
    HookCounts second;
    CCountingNotice* again = new CCountingNotice(&second, true);
    again->SetSize(160, 80);
    ASSERT_TRUE(again->Create(IDD_MISC_NOTICE, nullptr));
    ASSERT_TRUE(WaitForNoNotices(5000));
    EXPECT_EQ(second.upDone, 1);
    EXPECT_EQ(second.upHalf + second.downTwoThirds + second.downHalf, 0);
    EXPECT_EQ(second.deleted, 1);
}

TEST(PopupNotice, GradientBackgroundAndStaggeredSecondNotice)
{
    HookCounts a;
    HookCounts b;
    CCountingNotice* first = new CCountingNotice(&a, false);
    first->SetSize(200, 105);
    first->SetStartColor(0x808000);
    first->SetShowTime(30);
    ASSERT_TRUE(first->Create(IDD_MISC_NOTICE, nullptr));
    // Constructed while the first is open: 10 pixels further left.
    CCountingNotice* second = new CCountingNotice(&b, false);
    second->SetSize(200, 105);
    second->SetStartColor(0x808000);
    second->SetShowTime(30);
    second->RaiseBaseLine(120);
    ASSERT_TRUE(second->Create(IDD_MISC_NOTICE, nullptr));
    EXPECT_EQ(CPopupNoticeDlg::Shared().openNotices, 2);
    EXPECT_EQ(second->WindowRect().left, first->WindowRect().left - 10);
    EXPECT_EQ(second->WindowRect().bottom, first->WindowRect().bottom - 120);

    DWORD start = ::GetTickCount();
    while ((a.upDone == 0 || b.upDone == 0) && ::GetTickCount() - start < 5000) {
        YatPumpMessages(20);
    }
    ASSERT_EQ(a.upDone, 1);
    ASSERT_EQ(b.upDone, 1);
    // Shown 100 of 105 pixels: the upper half teal, then towards white.
    YatPumpMessages(100);
    CTestImage image;
    ASSERT_TRUE(YatCaptureWindow(*first, image));
    ASSERT_EQ(image.Height(), 100);
    EXPECT_EQ(image.GetPixel(150, 10), 0x808000u);
    EXPECT_EQ(image.GetPixel(150, 45), 0x808000u);
    EXPECT_EQ(image.GetPixel(0, 45), 0x808000u);
    COLORREF low = image.GetPixel(150, 99);
    EXPECT_GT(GetRValue(low), 0xC0);
    EXPECT_GT(GetGValue(low), 0xE0);
    for (int y = 53; y < 100; ++y) {
        EXPECT_GE(GetRValue(image.GetPixel(150, y)), GetRValue(image.GetPixel(150, y - 1))) << y;
    }
    image.WritePng(YatScreenshotPath("popup_notice_gradient.png"));
    // Both slide down at once when asked, and go.
    first->SlideDown();
    second->SlideDown();
    ASSERT_TRUE(WaitForNoNotices(5000));
    EXPECT_EQ(a.deleted, 1);
    EXPECT_EQ(b.deleted, 1);
}

TEST(PopupNotice, SlideDownDuringTheRiseNeverShows)
{
    HookCounts c;
    CCountingNotice* notice = new CCountingNotice(&c, false);
    notice->SetSize(160, 80);
    notice->SetShowTime(30);
    ASSERT_TRUE(notice->Create(IDD_MISC_NOTICE, nullptr));
    DWORD start = ::GetTickCount();
    while (notice->WindowRect().Height() < 20 && ::GetTickCount() - start < 3000) {
        YatPumpMessages(5);
    }
    ASSERT_GE(notice->WindowRect().Height(), 20);
    EXPECT_TRUE(notice->IsRising());
    notice->SlideDown();
    EXPECT_FALSE(notice->IsRising());
    ASSERT_TRUE(WaitForNoNotices(3000));
    EXPECT_EQ(c.upDone, 0);  // the show timer never started
    EXPECT_EQ(c.deleted, 1);
}

TEST(PopupNotice, ATemplateThatDoesNotExistLeavesTheCountAlone)
{
    HookCounts c;
    CCountingNotice* notice = new CCountingNotice(&c, false);
    EXPECT_FALSE(notice->Create(9999, nullptr));
    EXPECT_EQ(c.deleted, 1);
    EXPECT_EQ(CPopupNoticeDlg::Shared().openNotices, 0);
}

// A notice whose text is a link label, as the look-request notice has them.
class CLinkNotice : public CPopupNoticeDlg {
public:
    explicit CLinkNotice(CTestImage* shot) : m_shot(shot) {}
    BOOL OnInitDialog() override
    {
        CPopupNoticeDlg::OnInitDialog();
        m_link.SubclassDlgItem(IDC_MISC_NOTICE_TEXT, this);
        return TRUE;
    }
    void OnSlideUpDone() override
    {
        m_link.Invalidate();
        m_link.UpdateWindow();
        YatCaptureWindow(m_hWnd, *m_shot);
        SlideDown();
    }

private:
    CTestImage* m_shot;
    CLinkLabel m_link;
};

TEST(PopupNotice, LinkLabelsKeepTheirColourOnTheGradient)
{
    CTestImage shot;
    CLinkNotice* notice = new CLinkNotice(&shot);
    notice->SetSize(160, 80);
    notice->SetStartColor(0x808000);
    notice->SetEndColor(0x808000);
    ASSERT_TRUE(notice->Create(IDD_MISC_NOTICE, nullptr));
    ASSERT_TRUE(WaitForNoNotices(5000));
    ASSERT_FALSE(shot.IsEmpty());
    shot.WritePng(YatScreenshotPath("popup_notice_link.png"));
    // The label's text in the link colour, on the notice's own background
    // (the hollow brush leaves it).
    bool link = false;
    for (int y = 0; y < 25 && !link; ++y) {
        for (int x = 0; x < 100 && !link; ++x) {
            link = shot.GetPixel(x, y) == 0xEE0000u;
        }
    }
    EXPECT_TRUE(link);
    EXPECT_EQ(shot.GetPixel(2, 2), 0x808000u);
    EXPECT_EQ(shot.GetPixel(100, 8), 0x808000u);
}

}  // namespace
