// CSkinSplitterWnd: the static splitter with 5-pixel bars and gaps, a
// 1-pixel client border, and bars painted by a bar style: 0 the system's
// look, 1 a flat colour, 2 skin bitmaps tiled along the bars, 3 as 2 with a
// picture at each bar's corner, 4 a flat colour with borders of it; any
// other style paints neither bars nor borders (CSkinSplitterPlan). The
// bitmaps belong to the skin: the splitter neither copies nor frees them.
// Windows only.
#pragma once

#include "mfc/splitter.h"
#include "skin_splitter_plan.h"

class CSkinSplitterWnd : public CSplitterWnd {
public:
    CSkinSplitterWnd();

    // Take effect at the next layout or paint.
    void SetBarStyle(int style) { m_barStyle = style; }
    void SetBarBitmaps(HBITMAP vertical, HBITMAP horizontal)
    {
        m_vertical = vertical;
        m_horizontal = horizontal;
    }
    int GetBarStyle() const { return m_barStyle; }

    void RecalcLayout() override { LayoutPanes(CSkinSplitterPlan::kPaneGrowth); }
    void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;

private:
    void TileBitmap(CDC* dc, const CRect& rect, HBITMAP bitmap);

    int m_barStyle = CSkinSplitterPlan::styleSystem;
    COLORREF m_barColour;  // the button-shadow colour
    HBITMAP m_vertical = nullptr;
    HBITMAP m_horizontal = nullptr;
    HBITMAP m_picture = nullptr;  // drawn at a bar's corner in style 3; nothing sets it
};
