// A top-level pop-up window that holds the controls of a test, and pixel
// helpers shared by the control tests.
#pragma once

#include "mfc/types.h"
#include "mfc/wnd.h"
#include "yat_testimage.h"

#include <ostream>
#include <string>

void PrintTo(const CRect& r, std::ostream* os);

// A visible WS_POPUP window with a button-face background at (x, y).
class CMiscTestHost : public CWnd {
public:
    BOOL CreateHost(int x, int y, int width, int height);
    ~CMiscTestHost() override;
};

// The client area of window, painted first.
CTestImage MiscCaptureClient(HWND window);

// The text of tool id of window in a tooltip control.
std::string MiscToolText(HWND tooltip, HWND window, UINT_PTR id);
