// Window captures: a pop-up painted in four known colours with a child of a
// fifth, away from the screen's corner, captured whole, by client area and
// child alone; the capture written as PNG and read back unchanged.
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// No two of them equal, and none equal to another with red and blue swapped.
const COLORREF kTopLeft = RGB(200, 30, 60);
const COLORREF kTopRight = RGB(20, 180, 90);
const COLORREF kBottomLeft = RGB(40, 70, 230);
const COLORREF kBottomRight = RGB(250, 250, 120);
const COLORREF kChild = RGB(130, 10, 170);

const int kLeft = 37;
const int kTop = 53;
const int kWidth = 120;
const int kHeight = 80;
// Straddles both midlines of the 120 by 80 window (x 60, y 40), so the child covers a part of
// every quadrant. Right and bottom are exclusive: it is 20 by 20 pixels and its last one is 69,49.
const RECT kChildRect = {50, 30, 70, 50};

// FillRect leaves out the right and bottom edges, so rectangles that share a coordinate meet
// without a gap or an overlap. The brush belongs to this call and is deleted before it returns.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    RECT rect = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Splits whatever client area the window has, so the same procedure serves the plain and the
// bordered pop-up. Without a border the client is 120 by 80, and the right half starts at x 60,
// the lower half at y 40.
LRESULT CALLBACK QuadrantProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        int midX = client.right / 2;
        int midY = client.bottom / 2;
        Fill(dc, 0, 0, midX, midY, kTopLeft);
        Fill(dc, midX, 0, client.right, midY, kTopRight);
        Fill(dc, 0, midY, midX, client.bottom, kBottomLeft);
        Fill(dc, midX, midY, client.right, client.bottom, kBottomRight);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        Fill(dc, 0, 0, client.right, client.bottom, kChild);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA quadrants = {};
        quadrants.lpfnWndProc = QuadrantProc;
        quadrants.hInstance = instance;
        quadrants.lpszClassName = "YatCaptureQuadrants";
        RegisterClassA(&quadrants);
        WNDCLASSA child = {};
        child.lpfnWndProc = ChildProc;
        child.hInstance = instance;
        child.lpszClassName = "YatCaptureChild";
        RegisterClassA(&child);
    }
    void TearDown() override
    {
        // Windows go before their classes, since a class cannot be unregistered while a window of
        // it exists. The child window is not in the list: destroying its parent destroys it too.
        for (HWND window : m_windows) {
            DestroyWindow(window);
        }
        UnregisterClassA("YatCaptureQuadrants", GetModuleHandleA(nullptr));
        UnregisterClassA("YatCaptureChild", GetModuleHandleA(nullptr));
    }

    // The size is that of the whole window: with style 0 the client area is just as large, with a
    // border it is smaller. Returns null if creation fails, so callers check it first.
    HWND Show(DWORD style)
    {
        HWND window = CreateWindowExA(0, "YatCaptureQuadrants", "", WS_POPUP | WS_VISIBLE | style, kLeft, kTop, kWidth,
                                      kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (window) {
            // Listed before anything else can happen, so TearDown destroys the window even when an
            // assertion ends the test early.
            m_windows.push_back(window);
            // Makes the window paint at once instead of waiting for WM_PAINT to come up in the
            // queue; the pump then handles what else is pending.
            UpdateWindow(window);
            YatPumpMessages(300);
        }
        return window;
    }

    std::vector<HWND> m_windows;
};

}  // namespace

TEST_F(CaptureTest, WholeWindowHasItsOwnPixelsTopRowFirst)
{
    HWND window = Show(0);
    ASSERT_NE(window, nullptr);
    // Created after Show has painted the parent, so the child's pixels land on top of the
    // quadrants.
    HWND child = CreateWindowExA(0, "YatCaptureChild", "", WS_CHILD | WS_VISIBLE, kChildRect.left, kChildRect.top,
                                 kChildRect.right - kChildRect.left, kChildRect.bottom - kChildRect.top, window,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    UpdateWindow(child);
    YatPumpMessages(300);

    CTestImage image;
    ASSERT_TRUE(YatCaptureWindow(window, image));
    ASSERT_EQ(image.Width(), kWidth);
    ASSERT_EQ(image.Height(), kHeight);
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // Pairs on either side of an edge catch a shift by one pixel: x 59 and 60, y 39 and 40. At the
    // child, 69,49 is its last pixel, 70,50 is already the bottom right quadrant, and 49,30 is
    // still the top left one.
    const Probe probes[] = {
        {0, 0, kTopLeft},
        {59, 10, kTopLeft},
        {10, 39, kTopLeft},
        {60, 0, kTopRight},
        {kWidth - 1, 0, kTopRight},
        {0, 40, kBottomLeft},
        {0, kHeight - 1, kBottomLeft},
        {kWidth - 1, kHeight - 1, kBottomRight},
        {kChildRect.left, kChildRect.top, kChild},
        {kChildRect.right - 1, kChildRect.bottom - 1, kChild},
        {kChildRect.right, kChildRect.bottom, kBottomRight},
        {kChildRect.left - 1, kChildRect.top, kTopLeft},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(image.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    // One past the last column must give the invalid value, not a pixel of the next row.
    EXPECT_EQ(image.GetPixel(kWidth, 0), CTestImage::kInvalid);

    // Coordinates now count from the child's own corner, and no pixel of the parent may show.
    CTestImage alone;
    ASSERT_TRUE(YatCaptureWindow(child, alone));
    ASSERT_EQ(alone.Width(), 20);
    ASSERT_EQ(alone.Height(), 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(alone.GetPixel(x, y), kChild) << x << "," << y;
        }
    }

    // The screenshot file holds exactly the captured pixels.
    std::string path = YatScreenshotPath("mfc_capture_popup.png");
    ASSERT_TRUE(image.WritePng(path));
    CTestImage back;
    ASSERT_TRUE(back.ReadPng(path));
    EXPECT_TRUE(back == image);
    EXPECT_TRUE(YatSaveWindowShot(child, "mfc_capture_child.png"));
    CTestImage childBack;
    ASSERT_TRUE(childBack.ReadPng(YatScreenshotPath("mfc_capture_child.png")));
    EXPECT_TRUE(childBack == alone);
}

TEST_F(CaptureTest, ClientCaptureLeavesTheFrameOut)
{
    HWND window = Show(WS_BORDER);
    ASSERT_NE(window, nullptr);
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // With equal widths there would be no frame to leave out, and the comparisons below would
    // prove nothing.
    ASSERT_GT(outer.right - outer.left, client.right);  // the border takes room

    CTestImage whole;
    ASSERT_TRUE(YatCaptureWindow(window, whole));
    EXPECT_EQ(whole.Width(), kWidth);
    CTestImage inside;
    ASSERT_TRUE(YatCaptureClient(window, inside));
    ASSERT_EQ(inside.Width(), client.right);
    ASSERT_EQ(inside.Height(), client.bottom);
    EXPECT_EQ(inside.GetPixel(0, 0), kTopLeft);
    EXPECT_EQ(inside.GetPixel(client.right - 1, client.bottom - 1), kBottomRight);

    // The client area sits inside the whole capture at the border's offset.
    POINT origin = {0, 0};
    // Both corners are now in screen coordinates, so their difference is the client area's place
    // in the whole capture. With a border one pixel wide, the client would start at x 38 in a
    // window at 37, and dx would be 1.
    ClientToScreen(window, &origin);
    int dx = origin.x - outer.left;
    int dy = origin.y - outer.top;
    ASSERT_GT(dx, 0);
    // A sample of every seventh pixel each way is compared; the assertion stops at the first
    // mismatch.
    for (int y = 0; y < inside.Height(); y += 7) {
        for (int x = 0; x < inside.Width(); x += 7) {
            ASSERT_EQ(whole.GetPixel(x + dx, y + dy), inside.GetPixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(YatSaveWindowShot(window, "mfc_capture_bordered.png"));
}

TEST_F(CaptureTest, NoWindowNoCapture)
{
    CTestImage image;
    // Filled beforehand, so that the empty image below shows that the failed capture cleared it.
    image.Create(2, 2);
    // A handle that was valid once and is destroyed before use; the null handle is tried
    // separately below.
    HWND gone = CreateWindowExA(0, "YatCaptureQuadrants", "", WS_POPUP, kLeft, kTop, kWidth, kHeight, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(YatCaptureWindow(gone, image));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_FALSE(YatCaptureClient(nullptr, image));
    EXPECT_FALSE(YatSaveWindowShot(gone, "mfc_capture_none.png"));
    // Opening for reading never creates a file, so this only succeeds if one exists under that
    // name.
    std::ifstream none(YatScreenshotPath("mfc_capture_none.png"));
    EXPECT_FALSE(none.good());
}
