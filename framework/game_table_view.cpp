/*
 * Keeps the table pane's clock, cursor and background picture. OnSize and SetBackgroundBitmap both
 * lead to RebuildBackground, which scales the picture once into m_stretched; DrawBackground then
 * only copies from that bitmap, so painting does no scaling. TileBackground works from the
 * unscaled picture instead. Each of the two fills with the background colour when its bitmap is
 * missing. OnDestroy stops the clock while the window handle is still valid.
 */
#include "game_table_view.h"

#include "game_draw.h"
#include "game_timers.h"

IMPLEMENT_DYNAMIC(CGameTableView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameTableView, CGameFormView)
ON_WM_SETCURSOR()  // BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
ON_WM_SIZE()       // void OnSize(UINT type, int cx, int cy)
ON_WM_DESTROY()    // void OnDestroy()
END_MESSAGE_MAP()

CGameTableView::CGameTableView(UINT templateId) : CGameFormView(templateId)
{
    // The system's shared cursors: never destroyed.
    m_handCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    m_arrowCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    m_sizeAllCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL));
}

CGameTableView::~CGameTableView()
{
    if (m_stretched) {
        ::DeleteObject(m_stretched);
        m_stretched = nullptr;
    }
}

void CGameTableView::StartClock()
{
    // A second start replaces the running timer, so the next tick comes a full period after the
    // latest call.
    if (m_clockTimer) {
        KillTimer(m_clockTimer);
    }
    m_clockTimer = SetTimer(IDT_TABLE_CLOCK, TABLE_CLOCK_PERIOD_MS);
}

void CGameTableView::StopClock()
{
    if (m_clockTimer) {
        KillTimer(m_clockTimer);
    }
    // Cleared in every case, because IsClockRunning takes a nonzero id as the running state.
    m_clockTimer = 0;
}

void CGameTableView::SetBackgroundBitmap(HBITMAP bitmap)
{
    m_background = bitmap;
    // Without a size there is nothing to scale to yet; OnSize makes the copy once one is stored.
    if (m_width > 0 && m_height > 0) {
        RebuildBackground();
    }
}

BOOL CGameTableView::RebuildBackground()
{
    if (!m_background) {
        return FALSE;
    }
    // The old copy goes before the new one is tried, so a failure below leaves m_stretched null
    // and DrawBackground paints the colour, not a picture of the wrong size.
    if (m_stretched) {
        ::DeleteObject(m_stretched);
        m_stretched = nullptr;
    }
    BITMAP info = {};
    if (!::GetObjectA(m_background, sizeof info, &info) || m_width <= 0 || m_height <= 0) {
        return FALSE;
    }
    HDC screen = ::GetDC(m_hWnd);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with it would lose the colours.
    HBITMAP stretched = ::CreateCompatibleBitmap(screen, m_width, m_height);
    HDC src = ::CreateCompatibleDC(screen);
    HDC dst = ::CreateCompatibleDC(screen);
    ::ReleaseDC(m_hWnd, screen);
    if (!stretched || !src || !dst) {
        if (stretched) {
            ::DeleteObject(stretched);
        }
        if (src) {
            ::DeleteDC(src);
        }
        if (dst) {
            ::DeleteDC(dst);
        }
        return FALSE;
    }
    HGDIOBJ oldSrc = ::SelectObject(src, m_background);
    HGDIOBJ oldDst = ::SelectObject(dst, stretched);
    ::SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchBlt(dst, 0, 0, m_width, m_height, src, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(src, oldSrc);
    ::SelectObject(dst, oldDst);
    ::DeleteDC(src);
    ::DeleteDC(dst);
    m_stretched = stretched;
    return TRUE;
}

void CGameTableView::DrawBackground(CDC* dc, const RECT& rect)
{
    if (!dc) {
        return;
    }
    if (!m_stretched) {
        dc->FillSolidRect(&rect, m_backgroundColour);
        return;
    }
    // Source and destination offsets are the same because the copy has the pane's size: a repaint
    // at (200, 100) reads from (200, 100) and joins its surroundings.
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, m_stretched);
    ::BitBlt(dc->GetSafeHdc(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, rect.left,
             rect.top, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CGameTableView::TileBackground(CDC* dc, const RECT& rect)
{
    if (!dc) {
        return;
    }
    if (!m_background) {
        dc->FillSolidRect(&rect, m_backgroundColour);
        return;
    }
    TileBitmap(dc, rect, CBitmap::FromHandle(m_background), m_backgroundColour);
}

void CGameTableView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

BOOL CGameTableView::OnSetCursor(CWnd*, UINT, UINT)
{
    switch (m_cursorState) {
    case TABLE_CURSOR_ARROW:
        ::SetCursor(m_arrowCursor);
        break;
    case TABLE_CURSOR_HAND:
        ::SetCursor(m_handCursor);
        break;
    case TABLE_CURSOR_SIZEALL:
        ::SetCursor(m_sizeAllCursor);
        break;
    default:
        break;
    }
    // TRUE ends the handling, so the default cursor does not replace this one; an unknown state
    // leaves the cursor as it is.
    return TRUE;
}

void CGameTableView::OnSize(UINT, int cx, int cy)
{
    if (StoreSize(cx, cy)) {
        CRect all(0, 0, cx, cy);
        // This only marks the pane for painting. WM_PAINT comes later, when the copy made on the
        // next line is ready.
        InvalidateRect(&all, TRUE);
        RebuildBackground();
    }
}

void CGameTableView::OnDestroy()
{
    StopClock();
    CGameFormView::OnDestroy();
}
