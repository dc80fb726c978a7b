// A top-level pop-up window that holds the controls of a test, and pixel
// helpers shared by the control tests.
#pragma once

#include "mfc/types.h"
#include "mfc/wnd.h"
#include "yat_testimage.h"

#include <ostream>

void PrintTo(const CRect& r, std::ostream* os);

// A visible WS_POPUP window with a button-face background at (x, y).
class CMiscTestHost : public CWnd {
public:
    BOOL CreateHost(int x, int y, int width, int height);
    ~CMiscTestHost() override;
};

// The client area of window, painted first.
CTestImage MiscCaptureClient(HWND window);
