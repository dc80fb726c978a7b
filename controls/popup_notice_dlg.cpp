// The pop-up notice: creation, the slide timers and the gradient background.
#include "popup_notice_dlg.h"

BEGIN_MESSAGE_MAP(CPopupNoticeDlg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

PopupNoticeShared& CPopupNoticeDlg::Shared()
{
    static PopupNoticeShared shared;
    return shared;
}

CPopupNoticeDlg::CPopupNoticeDlg()
{
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    m_workArea = work;
    m_left = CPopupSlide::DefaultLeft(m_workArea.right, Shared().openNotices);
}

BOOL CPopupNoticeDlg::Create(UINT templateId, CWnd* front, int)
{
    if (m_hWnd) {
        return FALSE;
    }
    m_slide.Start(m_left, m_workArea.bottom, m_width, m_height);
    m_painter.SetDirection(CGradientBands::topToBottom);
    m_painter.SetColors({m_startColour, m_startColour, m_endColour});
    // Counted before the window exists: a window that cannot be made has its
    // PostNcDestroy, which deletes the object and takes the count back.
    ++Shared().openNotices;
    if (!CDialog::Create(templateId, CWnd::GetDesktopWindow())) {
        return FALSE;  // the object is gone
    }
    HWND keep = GetSafeHwnd(front);
    if (keep && ::IsWindow(keep)) {
        ::SetForegroundWindow(keep);
    }
    SetTimer(kSlideTimer, CPopupSlide::kTickMs);
    return TRUE;
}

BOOL CPopupNoticeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CPopupNoticeDlg::SlideDown()
{
    KillTimer(kShowTimer);
    SetTimer(kSlideTimer, CPopupSlide::kTickMs);
    m_slide.SlideDown();
}

void CPopupNoticeDlg::OnTimer(UINT_PTR id)
{
    if (id == kSlideTimer) {
        CPopupSlide::Tick tick = m_slide.OnTick(Shared());
        if (tick.finished) {
            KillTimer(kSlideTimer);
            DestroyWindow();
            return;  // the object is gone with its window
        }
        if (tick.riseDone) {
            KillTimer(kSlideTimer);
            SetTimer(kShowTimer, static_cast<UINT>(m_showTimeMs));
            OnSlideUpDone();
        }
        if (tick.slideUpHalf) {
            OnSlideUpHalf();
        }
        if (tick.slideDownTwoThirds) {
            OnSlideDownTwoThirds();
        }
        if (tick.slideDownHalf) {
            OnSlideDownHalf();
        }
        if (tick.move) {
            const CRect& r = m_slide.Rect();
            MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
            // The gradient depends on the height: the bits the move kept
            // are painted again, or a gradient would come out in stripes.
            Invalidate();
            ShowWindow(SW_SHOWNOACTIVATE);
        }
    } else if (id == kShowTimer) {
        KillTimer(kShowTimer);
        SetTimer(kSlideTimer, CPopupSlide::kTickMs);
        m_slide.SlideDown();
    }
    CDialog::OnTimer(id);
}

void CPopupNoticeDlg::Fill(CDC* dc)
{
    const CRect& r = m_slide.Rect();
    m_painter.Draw(dc, CRect(0, 0, r.Width(), r.Height()));
}

void CPopupNoticeDlg::OnPaint()
{
    CPaintDC dc(this);
    Fill(&dc);
}

BOOL CPopupNoticeDlg::OnEraseBkgnd(CDC* dc)
{
    Fill(dc);
    return TRUE;
}

HBRUSH CPopupNoticeDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The base first: a control that colours itself (a link label) keeps
    // its text colour.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return brush;
}

void CPopupNoticeDlg::PostNcDestroy()
{
    --Shared().openNotices;
    delete this;
}
