// The skinned splitter's sizes and bar painting.
#include "skin_splitter_wnd.h"

#include "mfc/gdi.h"

// The bar colour is read once, here, while the system colours of the border frames are read at
// each paint.
CSkinSplitterWnd::CSkinSplitterWnd() : m_barColour(::GetSysColor(COLOR_BTNSHADOW))
{
    SplitterMetrics m = CSkinSplitterPlan::Metrics();
    m_cxSplitter = m.barWidth;
    m_cySplitter = m.barHeight;
    m_cxSplitterGap = m.gapX;
    m_cySplitterGap = m.gapY;
    m_cxBorderShare = m.shareX;
    m_cyBorderShare = m.shareY;
    m_cxBorder = m.borderX;
    m_cyBorder = m.borderY;
}

void CSkinSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    // The type is passed on as a plain number, so ESplitType and Part must keep the same values.
    // For a null dc the plan sets base alone, which is why the drawing below needs no check of its
    // own.
    CSkinSplitterPlan::Paint paint = CSkinSplitterPlan::PaintFor(m_barStyle, type, dc != nullptr);
    switch (paint.frame) {
    case CSkinSplitterPlan::frameShadowHighlight:
        dc->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case CSkinSplitterPlan::frameGrayTextHighlight:
        dc->Draw3dRect(&rect, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case CSkinSplitterPlan::frameBarColour:
        dc->Draw3dRect(&rect, m_barColour, m_barColour);
        return;
    case CSkinSplitterPlan::frameNone:
        break;
    }
    // The order matters: the platform painting lies at the bottom, the colour or tiles cover it,
    // and the picture comes last.
    if (paint.base) {
        CSplitterWnd::OnDrawSplitter(dc, type, rect);
    }
    if (paint.fill) {
        dc->FillSolidRect(&rect, m_barColour);
    }
    if (paint.tile) {
        // A square bar counts as not wider than tall and gets the vertical bitmap; one of 300 by 5
        // gets the horizontal.
        TileBitmap(dc, rect, CSkinSplitterPlan::UsesHorizontalBitmap(rect) ? m_horizontal : m_vertical);
    }
    if (paint.picture && m_picture) {
        BITMAP info{};
        if (::GetObjectA(m_picture, sizeof(info), &info)) {
            CDC memory;
            memory.CreateCompatibleDC(dc);
            HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(m_picture));
            dc->BitBlt(rect.left, rect.top, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
}

void CSkinSplitterWnd::TileBitmap(CDC* dc, const CRect& rect, HBITMAP bitmap)
{
    BITMAP info{};
    // With no bitmap set, or a handle GDI cannot describe, the bar keeps its base painting.
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) {
        return;
    }
    std::vector<CSkinSplitterPlan::Tile> tiles = CSkinSplitterPlan::TileRect(rect, info.bmWidth, info.bmHeight);
    if (tiles.empty()) {
        return;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) {
        return;
    }
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    // The tiles are already clipped to rect, so no copy reaches past the bar.
    for (const CSkinSplitterPlan::Tile& t : tiles) {
        dc->BitBlt(t.x, t.y, t.width, t.height, &memory, t.srcX, t.srcY, SRCCOPY);
    }
    // A bitmap can be selected into only one device context at a time, and this one belongs to the
    // skin, so it is released before the memory context goes.
    memory.SelectObject(old);
}
