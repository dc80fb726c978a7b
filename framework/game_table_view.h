// CGameTableView: the base of the card-table pane. On the form pane base it
// keeps the table's one-second clock (whose running state is the
// application's answer to whether a game runs), the table picture stretched
// once per size change to the pane's size, three cursors chosen by a state
// number, and the hooks the framework calls to reset the table and to paint
// the background. The table picture belongs to the skin and the cursors are
// the system's shared ones: the pane frees neither; it owns only the
// stretched copy, which it makes again when the picture changes (after a
// skin switch). Windows only.
#pragma once

#include "game_form_view.h"

// The cursor states.
enum : int {
    TABLE_CURSOR_ARROW = 0,
    TABLE_CURSOR_HAND = 1,
    TABLE_CURSOR_SIZEALL = 2,
};

class CGameTableView : public CGameFormView {
    DECLARE_DYNAMIC(CGameTableView)
public:
    explicit CGameTableView(UINT templateId);
    // Frees the stretched background only.
    ~CGameTableView() override;

    // Restarts the clock (IDT_TABLE_CLOCK every second); the id is 0 when
    // the timer could not be set.
    virtual void StartClock();
    virtual void StopClock();
    virtual void ResetTable() {}
    virtual void DrawTableBackground(CDC* dc, const RECT& rect) {}

    int GetViewWidth() const { return m_width; }
    int GetViewHeight() const { return m_height; }
    // The background bitmap stretched to the stored size; FALSE without one.
    BOOL RebuildBackground();
    // The stretched background's rectangle, or the colour without one.
    void DrawBackground(CDC* dc, const RECT& rect);
    // The unstretched picture tiled, or the colour without one.
    void TileBackground(CDC* dc, const RECT& rect);

    void SetCursorState(int state) { m_cursorState = state; }
    int GetCursorState() const { return m_cursorState; }
    void SetBackgroundColour(COLORREF colour) { m_backgroundColour = colour; }
    COLORREF GetBackgroundColour() const { return m_backgroundColour; }
    // The skin's picture (not owned); the stretched copy is made again at
    // once when a size is known.
    void SetBackgroundBitmap(HBITMAP bitmap);
    HBITMAP GetBackgroundBitmap() const { return m_background; }
    HBITMAP GetStretchedBackground() const { return m_stretched; }
    UINT_PTR GetClockTimer() const { return m_clockTimer; }
    BOOL IsClockRunning() const { return m_clockTimer != 0; }

    // The form base's, then no scrolling.
    void OnInitialUpdate() override;

    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

protected:
    int m_cursorState = TABLE_CURSOR_ARROW;
    COLORREF m_backgroundColour = 0;
    HBITMAP m_background = nullptr;
    HBITMAP m_stretched = nullptr;
    HCURSOR m_handCursor = nullptr;
    HCURSOR m_arrowCursor = nullptr;
    HCURSOR m_sizeAllCursor = nullptr;
    UINT_PTR m_clockTimer = 0;

    DECLARE_MESSAGE_MAP()
};
