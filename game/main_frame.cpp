#include "main_frame.h"

#include "kobu_app.h"
#include "table_view.h"
#include "yat_messages.h"

#include "mfc/view.h"

IMPLEMENT_DYNCREATE(CMainFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CGameFrameWnd)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::OnCreateClient(CREATESTRUCTA*, CCreateContext* context)
{
    CCreateContext tableContext = context ? *context : CCreateContext();
    tableContext.m_pNewViewClass = RUNTIME_CLASS(CTableView);
    m_tableView = static_cast<CTableView*>(CreateView(&tableContext, AFX_IDW_PANE_FIRST));
    if (!m_tableView) {
        return FALSE;
    }
    // The document's own empty view is kept out of sight.
    if (context && context->m_pNewViewClass) {
        if (CWnd* view = CreateView(context, AFX_IDW_PANE_FIRST + 1)) {
            view->ShowWindow(SW_HIDE);
        }
    }
    OnSkinChanged();
    m_clientCreated = TRUE;
    return TRUE;
}

CGameTableView* CMainFrame::GetTableView()
{
    return m_tableView;
}

void CMainFrame::OnSkinChanged()
{
    if (m_tableView) {
        m_tableView->LoadTableSkin();
    }
}

CGameSkinManager* CMainFrame::GetSkinManager()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetSkinManager() : nullptr;
}

CGameNotifySink* CMainFrame::GetNotifySink()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetNotifySink() : nullptr;
}

CGameConnection* CMainFrame::GetConnection()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetConnection() : nullptr;
}

LRESULT CMainFrame::OnGameEntered(WPARAM, LPARAM)
{
    if (CKobuApp* app = GetKobuApp()) {
        app->GetGameState().LoadSkinBitmaps();
    }
    if (m_tableView && m_tableView->GetSafeHwnd()) {
        m_tableView->SendMessage(WM_GAME_ENTERED);
    }
    return 0;
}
