/*
 * Appends formatted lines to the file YAT_FRAME_OUT names, and gives a table view that stops its
 * clock and notes the event on each reset, and fills its whole area on paint.
 */
#include "frame_run_support.h"

#include "frame_test_res.h"

#include "mfc/gdi.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Note(const char* format, ...)
{
    const char* path = std::getenv("YAT_FRAME_OUT");
    if (!path) {
        return;
    }
    // Opened and closed for each line, so a line is handed over before the client goes on; binary
    // append keeps the line end a single byte.
    if (FILE* f = std::fopen(path, "ab")) {
        va_list args;
        va_start(args, format);
        std::vfprintf(f, format, args);
        va_end(args);
        std::fputs("\n", f);
        std::fclose(f);
    }
}

IMPLEMENT_DYNCREATE(CRunTableView, CGameTableView)
BEGIN_MESSAGE_MAP(CRunTableView, CGameTableView)
ON_WM_PAINT()  // void OnPaint()
END_MESSAGE_MAP()

CRunTableView::CRunTableView() : CGameTableView(IDD_FRAME_TEST_PANE)
{
    SetBackgroundColour(RGB(0, 96, 48));
}

void CRunTableView::ResetTable()
{
    ++resets;
    StopClock();
    Note("table reset");
}

void CRunTableView::OnPaint()
{
    CPaintDC dc(this);
    CRect all(0, 0, GetViewWidth(), GetViewHeight());
    DrawBackground(&dc, all);
}
