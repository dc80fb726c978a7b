// CSplitterWnd: a static splitter, panes in rows and columns separated by
// bars that the mouse drags. The layout arithmetic is CSplitterLayout's
// (mfc/framelayout.h); this class applies it to the panes and paints the
// parts. A derived splitter changes the sizes in its constructor (the
// m_cx/m_cy fields), the painting (OnDrawSplitter) and the layout
// (RecalcLayout, through LayoutPanes). Windows only.
#pragma once

#include "mfc/framelayout.h"
#include "mfc/types.h"
#include "mfc/view.h"

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    // The parts OnDrawSplitter paints.
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

    CSplitterWnd();

    // The splitter window with rows x cols empty cells (1 to 16 each) as
    // child id of parent.
    BOOL CreateStatic(CWnd* parent, int nRows, int nCols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // A view of class viewClass in an empty cell; sizeInit is the ideal
    // width of its column and the ideal height of its row. The view joins
    // the context's document and deletes itself when its window goes.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE sizeInit, CCreateContext* context);

    CWnd* GetPane(int row, int col) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, IdFromRowCol(row, col))); }
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    int GetRowCount() const { return m_layout.Rows(); }
    int GetColumnCount() const { return m_layout.Cols(); }

    // Ideal and minimum sizes; the layout shows them at the next
    // RecalcLayout.
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    // The size of the last layout and the minimum.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;

    // Sizes the rows and columns, moves the panes and redraws the bars.
    virtual void RecalcLayout();
    // Paints one part into dc; with no dc, invalidates the part.
    virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);

protected:
    // The layout with the m_cx/m_cy sizes, applied: every pane is moved at
    // once (those whose rectangle is unchanged stay), a pane with a sunken
    // client edge or that is itself a splitter enlarged by paneGrowth on
    // every side; then every bar is redrawn.
    void LayoutPanes(int paneGrowth);
    SplitterMetrics Metrics() const;
    // Every part through OnDrawSplitter (dc null: invalidates them).
    void DrawAllSplitBars(CDC* dc);

    // Sizes in pixels, set by the constructor: the platform's 7, 7, 0, 2.
    int m_cxSplitter;  // bar width (the drag tracker's)
    int m_cySplitter;
    int m_cxSplitterGap;  // space between panes
    int m_cySplitterGap;
    int m_cxBorderShare;  // border share on each side of a bar
    int m_cyBorderShare;
    int m_cxBorder;  // client border
    int m_cyBorder;

    CSplitterLayout m_layout;

private:
    void DrawTracker();
    void EndTracking(BOOL apply);

    // A bar drag: the bars held (-1 none), the pointer's offset from the
    // bar's edge, the bar's edge now, and whether the tracker is drawn.
    int m_trackRow = -1;
    int m_trackCol = -1;
    CPoint m_grab;
    CPoint m_trackEdge;
    BOOL m_bTrackerShown = FALSE;

    DECLARE_MESSAGE_MAP()
};
