// CWaitBar: the animated strip of the wait dialog. Six bands in a gradient
// that peaks at the base colour; each timer tick moves the colours one band
// to the right. The colours and positions are CWaitBarBands'; this window
// keeps a brush per band and paints. Windows only.
#pragma once

#include "mfc/controls.h"
#include "mfc/gdi.h"
#include "wait_bar_bands.h"

class CWaitBar : public CStatic {
public:
    static constexpr UINT_PTR kTimerId = 1;

    // The bands start in the end colour (white) until SetBarColours.
    CWaitBar();

    // Rebuilds the gradient and the brushes; does not repaint.
    void SetBarColours(COLORREF base, COLORREF end);
    // Timer 1 with the period (restarted when it runs).
    void StartAnimation(UINT periodMs);
    void StopAnimation() { KillTimer(kTimerId); }
    // Paints the strip now, on a DC of its own client area.
    void DrawBar();

    const CWaitBarBands& Bands() const { return m_bands; }

    void OnTimer(UINT_PTR id);
    void OnPaint();

private:
    void RebuildBrushes();

    CWaitBarBands m_bands;
    CBrush m_brushes[CWaitBarBands::kBands];

    DECLARE_MESSAGE_MAP()
};
