// The wait bar's painting and animation.
#include "wait_bar.h"

BEGIN_MESSAGE_MAP(CWaitBar, CStatic)
ON_WM_TIMER()
ON_WM_PAINT()
END_MESSAGE_MAP()

CWaitBar::CWaitBar()
{
    RebuildBrushes();
}

void CWaitBar::SetBarColours(COLORREF base, COLORREF end)
{
    m_bands.SetColours(base, end);
    RebuildBrushes();
}

void CWaitBar::RebuildBrushes()
{
    for (int i = 0; i < CWaitBarBands::kBands; ++i) {
        // The old brush is released before a new one is created in the same object, since this
        // runs again on each colour change and tick.
        m_brushes[i].DeleteObject();
        m_brushes[i].CreateSolidBrush(m_bands.Band(i));
    }
}

void CWaitBar::StartAnimation(UINT periodMs)
{
    KillTimer(kTimerId);
    SetTimer(kTimerId, periodMs);
}

void CWaitBar::DrawBar()
{
    if (!m_hWnd) {
        return;
    }
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bands.End());
    for (int i = 0; i < CWaitBarBands::kBands; ++i) {
        int from = 0;
        int to = 0;
        CWaitBarBands::BandSpan(i, client.left, client.right, &from, &to);
        CRect band(from, client.top, to, client.bottom);
        dc.FillRect(&band, &m_brushes[i]);
    }
}

void CWaitBar::OnTimer(UINT_PTR id)
{
    // The brushes hold copies of the band colours, so they are rebuilt after the rotation and
    // before drawing.
    m_bands.Rotate();
    RebuildBrushes();
    DrawBar();
    CStatic::OnTimer(id);
}

void CWaitBar::OnPaint()
{
    // DrawBar paints through a client DC, which does not clear the update region; without this
    // call WM_PAINT would keep coming.
    ValidateRect(nullptr);
    DrawBar();
}
