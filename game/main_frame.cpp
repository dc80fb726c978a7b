#include "main_frame.h"

#include "kobu_app.h"
#include "score_board.h"
#include "table_view.h"
#include "yat_messages.h"

#include "mfc/file.h"
#include "mfc/view.h"

namespace {
const char kRulesPageFormat[] = "%srules/%s.html";
// The operation panel's commands; its third one (1003) does nothing.
constexpr UINT kCommandRules = 1001;
constexpr UINT kCommandSettings = 1002;
constexpr UINT kCommandExit = 1004;
}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CGameFrameWnd)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
ON_COMMAND(kCommandRules, OnRulesPage)
ON_COMMAND(kCommandSettings, OnGameSettings)
ON_COMMAND(kCommandExit, OnExitGame)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::OnCreateClient(CREATESTRUCTA*, CCreateContext* context)
{
    CCreateContext paneContext = context ? *context : CCreateContext();
    if (!m_outerSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) {
        return FALSE;
    }
    CKobuApp* app = GetKobuApp();
    const BOOL small = app && app->IsSmallScreen();
    const int tableWidth = ::GetSystemMetrics(SM_CXSCREEN) * 13 / 18 + (small ? 60 : 0);
    if (!m_outerSplitter.CreateView(0, 0, RUNTIME_CLASS(CTableView), CSize(tableWidth, 0), &paneContext)) {
        return FALSE;
    }
    m_tableView = static_cast<CTableView*>(m_outerSplitter.GetPane(0, 0));
    if (!m_innerSplitter.CreateStatic(&m_outerSplitter, 1, 1, WS_CHILD | WS_VISIBLE,
                                      static_cast<UINT>(m_outerSplitter.IdFromRowCol(0, 1)))) {
        return FALSE;
    }
    if (!m_innerSplitter.CreateView(0, 0, RUNTIME_CLASS(CTableView2), CSize(0, 150), &paneContext)) {
        return FALSE;
    }
    m_scoreBoard = static_cast<CTableView2*>(m_innerSplitter.GetPane(0, 0));
    if (!m_tableView || !m_scoreBoard) {
        return FALSE;
    }
    m_tableView->SetScoreBoard(m_scoreBoard);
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
    if (m_scoreBoard && m_scoreBoard->GetSafeHwnd()) {
        m_scoreBoard->SendMessage(WM_GAME_ENTERED);
    }
    return 0;
}

void CMainFrame::OnRulesPage()
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
    CWaitCursor wait;
    CString address;
    address.Format(kRulesPageFormat, kGameHomePageUrl, app->GetShortName().GetString());
    app->OpenUrl(address);
}

void CMainFrame::OnGameSettings() {}

void CMainFrame::OnExitGame()
{
    SendMessage(WM_CLOSE);
}

void CMainFrame::ShowPlayerInfoDlg(GameUserInfo*) {}
