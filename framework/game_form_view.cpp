/*
 * Common window behaviour for panes: placing, size keeping, repainting, and hiding other windows
 * with notice to the skin engine. A placement passes through the default handling and then through
 * m_growth, which works on the same position record. The resulting WM_SIZE ends in StoreSize.
 */
#include "game_form_view.h"

#include "game_app.h"
#include "skin_manager.h"

CInterfaceHolder::~CInterfaceHolder()
{
    if (m_interface) {
        m_interface->Release();
    }
    m_interface = nullptr;
    m_words[0] = m_words[1] = m_words[2] = 0;
}

IMPLEMENT_DYNAMIC(CGameFormView, CFormView)

BEGIN_MESSAGE_MAP(CGameFormView, CFormView)
ON_WM_WINDOWPOSCHANGING()  // void OnWindowPosChanging(WINDOWPOS* pos)
ON_WM_ERASEBKGND()         // BOOL OnEraseBkgnd(CDC* dc)
ON_WM_SIZE()               // void OnSize(UINT type, int cx, int cy)
END_MESSAGE_MAP()

CGameFormView::CGameFormView(UINT templateId) : CFormView(templateId) {}

void CGameFormView::ShowView(CWnd* window, int show)
{
    if (!window || !window->GetSafeHwnd()) {
        return;
    }
    if (show == SW_HIDE) {
        CGameApp* app = GetGameApp();
        if (CGameSkinManager* skins = app ? app->GetSkinManager() : nullptr) {
            skins->GetEngine().BeforeHide(window->GetSafeHwnd());
        }
    }
    window->ShowWindow(show);
}

void CGameFormView::Redraw()
{
    Invalidate(TRUE);
    UpdateWindow();
}

CGameApp* CGameFormView::GetGameApp()
{
    return ::GetGameApp();
}

void CGameFormView::OnWindowPosChanging(WINDOWPOS* pos)
{
    Default();
    m_growth.Apply(pos->flags, pos->x, pos->y, pos->cx, pos->cy);
}

BOOL CGameFormView::StoreSize(int cx, int cy)
{
    // After 300 x 200, a 0 x 0 leaves 300 x 200 stored, and a second 300 x 200 gives FALSE, so
    // TRUE means a real change of usable size.
    if (cx == 0 || cy == 0 || (cx == m_width && cy == m_height)) {
        return FALSE;
    }
    m_width = cx;
    m_height = cy;
    return TRUE;
}
