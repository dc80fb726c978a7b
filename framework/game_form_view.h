// CGameFormView: the base of every pane of the client's main window, a form
// view made from the deriving pane's child template. It erases no
// background (each pane paints all of it), grows by one pixel on each side
// when its parent places it (once: CPaneGrowth) so that the form's border
// lies outside the parent's visible area, keeps its last non-zero client
// size, and carries an off-screen DC and bitmap for panes that paint
// double-buffered. CInterfaceHolder: a member of it that would release an
// interface reference; nothing puts one in. Windows only.
#pragma once

#include "pane_growth.h"

#include "mfc/gdi.h"
#include "mfc/view.h"

struct IUnknown;
class CGameApp;

class CInterfaceHolder {
public:
    CInterfaceHolder() = default;
    // Releases the reference, if any, and zeroes it and the next three words.
    virtual ~CInterfaceHolder();
    CInterfaceHolder(const CInterfaceHolder&) = delete;
    CInterfaceHolder& operator=(const CInterfaceHolder&) = delete;

    IUnknown* m_interface = nullptr;
    DWORD_PTR m_words[4] = {};
};

class CGameFormView : public CFormView {
    DECLARE_DYNAMIC(CGameFormView)
public:
    explicit CGameFormView(UINT templateId);
    // The holder's reference, the off-screen bitmap, then the off-screen DC.
    ~CGameFormView() override = default;

    // Shows or hides window (not the pane) with the show command; the skin
    // engine hears first of a window about to be hidden.
    virtual void ShowView(CWnd* window, int show);
    // Invalidates the whole pane (with erase) and paints it at once.
    virtual void Redraw();
    virtual CGameApp* GetGameApp();

    int GetStoredWidth() const { return m_width; }
    int GetStoredHeight() const { return m_height; }

    void OnWindowPosChanging(WINDOWPOS* pos);
    BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
    // Stores the size; the form view's own size handling is not called.
    void OnSize(UINT type, int cx, int cy) { StoreSize(cx, cy); }

protected:
    // TRUE when cx and cy are both non-zero and differ from the stored size,
    // which they become.
    BOOL StoreSize(int cx, int cy);

    int m_width = 0;
    int m_height = 0;
    CDC m_memDC;
    CBitmap m_memBitmap;
    CInterfaceHolder m_holder;
    CPaneGrowth m_growth;

    DECLARE_MESSAGE_MAP()
};
