// The control tests' host window.
#include "misc_test_host.h"

#include "yat_wincapture.h"

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison of two
// CRects prints coordinates instead of raw bytes.
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

BOOL CMiscTestHost::CreateHost(int x, int y, int width, int height)
{
    // A class brush may be a system colour index plus one; the added one keeps index 0 apart from
    // a null brush.
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    return CreateEx(0, cls, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, nullptr, nullptr);
}

CMiscTestHost::~CMiscTestHost()
{
    if (m_hWnd) {
        DestroyWindow();
    }
}

CTestImage MiscCaptureClient(HWND window)
{
    ::UpdateWindow(window);
    YatPumpMessages(200);
    CTestImage image;
    YatCaptureClient(window, image);
    return image;
}

std::string MiscToolText(HWND tooltip, HWND window, UINT_PTR id)
{
    // The zeroed buffer makes the result an empty string if the control writes nothing.
    char text[256] = {};
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    info.uId = id;
    info.lpszText = text;
    ::SendMessageA(tooltip, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
    return text;
}
