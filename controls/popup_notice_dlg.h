// CPopupNoticeDlg: a small modeless dialog that rises out of the bottom of
// the work area, stays for its show time, slides down and destroys itself
// (the object deletes itself with its window). Its background is a vertical
// gradient: the upper half the start colour, the lower half fading to the
// end colour. Notices of the process share the open count (a new notice
// starts 10 pixels further left per open one) and three hooks that are
// called once per run. The movement is CPopupSlide's. Windows only.
#pragma once

#include "gradient_painter.h"
#include "mfc/dialog.h"
#include "popup_slide.h"

class CPopupNoticeDlg : public CDialog {
public:
    static constexpr UINT_PTR kSlideTimer = 10;
    static constexpr UINT_PTR kShowTimer = 100;

    // Reads the work area; the left edge follows the notices open now.
    CPopupNoticeDlg();

    void SetSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void SetLeft(int x) { m_left = x; }
    // Moves the base line n pixels up from the work area's bottom edge.
    void RaiseBaseLine(int n) { m_workArea.bottom -= n; }
    void SetShowTime(int seconds) { m_showTimeMs = seconds * 1000; }
    void SetStartColor(COLORREF colour) { m_startColour = colour; }
    void SetEndColor(COLORREF colour) { m_endColour = colour; }

    // Creates the notice from the template as a child of the desktop, brings
    // front to the foreground (when it exists) and starts rising. FALSE when
    // the window could not be made: the object has deleted itself then.
    BOOL Create(UINT templateId, CWnd* front, int unused = 0);
    // Ends the rise or the stay now: the notice slides down.
    void SlideDown();

    BOOL OnInitDialog() override;

    // Hooks for derived notices: each of the three once-per-run ones is
    // called for whichever notice reaches its point first.
    virtual void OnSlideDownTwoThirds() {}
    virtual void OnSlideUpHalf() {}
    virtual void OnSlideUpDone() {}
    virtual void OnSlideDownHalf() {}

    // What every notice of the process shares.
    static PopupNoticeShared& Shared();

    const CRect& WindowRect() const { return m_slide.Rect(); }
    const CRect& WorkArea() const { return m_workArea; }
    bool IsRising() const { return m_slide.IsRising(); }

    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

protected:
    // The window's last message: the object goes, and the open count with it.
    void PostNcDestroy() override;

private:
    void Fill(CDC* dc);

    COLORREF m_endColour = 0xFFFFFF;
    COLORREF m_startColour = 0;
    CPopupSlide m_slide;  // the window rectangle in screen pixels
    CRect m_workArea;
    int m_left = 0;
    int m_width = 240;
    int m_height = 120;
    int m_showTimeMs = 3000;
    CGradientPainter m_painter;

    DECLARE_MESSAGE_MAP()
};
