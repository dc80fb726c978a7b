// The wait bar on a real window: its bands before and after the colours are
// set, a tick's rotation, and a strip narrower than six pixels.
#include "misc_test_host.h"
#include "wait_bar.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

namespace {

class WaitBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(40, 40, 200, 60));
        ASSERT_TRUE(m_bar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 30), &m_host, 1008));
    }
    // The colour in the middle of each of the six 20-pixel bands.
    void ExpectBands(const CTestImage& image, const COLORREF* bands)
    {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(image.GetPixel(10 + 20 * i + 10, 20), bands[i]) << "band " << i;
            EXPECT_EQ(image.GetPixel(10 + 20 * i, 10), bands[i]) << "band " << i << " first column";
            EXPECT_EQ(image.GetPixel(10 + 20 * i + 19, 29), bands[i]) << "band " << i << " last column";
        }
    }
    CMiscTestHost m_host;
    CWaitBar m_bar;
};

const COLORREF kSkinBands[6] = {CtlRgb(115, 148, 65), CtlRgb(92, 122, 52), CtlRgb(69, 96, 39),
                                CtlRgb(46, 70, 26),   CtlRgb(69, 96, 39),  CtlRgb(92, 122, 52)};

TEST_F(WaitBarTest, WhiteUntilTheColoursAreSet)
{
    const COLORREF white[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    ExpectBands(MiscCaptureClient(m_host), white);
}

TEST_F(WaitBarTest, SkinColoursAndOneTick)
{
    m_bar.SetBarColours(0x1A462E, 0x429473);
    m_bar.Invalidate();
    CTestImage image = MiscCaptureClient(m_host);
    ExpectBands(image, kSkinBands);
    EXPECT_EQ(image.GetPixel(9, 20), ::GetSysColor(COLOR_BTNFACE));  // outside the strip
    YatSaveWindowShot(m_host, "wait_bar.png");

    // A tick moves the colours one band right and paints at once.
    m_bar.SendMessage(WM_TIMER, CWaitBar::kTimerId);
    CTestImage ticked;
    ASSERT_TRUE(YatCaptureClient(m_host, ticked));
    const COLORREF rotated[6] = {kSkinBands[5], kSkinBands[0], kSkinBands[1],
                                 kSkinBands[2], kSkinBands[3], kSkinBands[4]};
    ExpectBands(ticked, rotated);
    YatSaveWindowShot(m_host, "wait_bar_ticked.png");
}

TEST_F(WaitBarTest, TheAnimationTimerRotates)
{
    m_bar.SetBarColours(0x1A462E, 0x429473);
    m_bar.StartAnimation(10);
    // Ticks arrive while messages are pumped; after the animation stops the
    // base colour is somewhere else than band 3 or has come round again.
    int moved = 0;
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 2000 && moved == 0) {
        YatPumpMessages(30);
        moved = m_bar.Bands().Band(3) != 0x1A462Eu ? 1 : 0;
    }
    m_bar.StopAnimation();
    EXPECT_EQ(moved, 1);
    COLORREF now[6];
    for (int i = 0; i < 6; ++i) {
        now[i] = m_bar.Bands().Band(i);
    }
    YatPumpMessages(100);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_bar.Bands().Band(i), now[i]) << "moved after StopAnimation";
    }
}

TEST_F(WaitBarTest, NarrowStripShowsOnlyTheLastBand)
{
    m_bar.SetBarColours(0x1A462E, 0x429473);
    m_bar.MoveWindow(10, 10, 5, 20);
    CTestImage image = MiscCaptureClient(m_host);
    for (int x = 10; x < 15; ++x) {
        EXPECT_EQ(image.GetPixel(x, 15), kSkinBands[5]) << x;
    }
}

}  // namespace
