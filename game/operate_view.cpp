// The operation panel.
#include "operate_view.h"

#include "dialogs_core.h"
#include "game_app.h"
#include "game_draw.h"
#include "kobu_res.h"
#include "main_frame.h"
#include "skin_manager.h"
#include "table_view.h"
#include "yat_messages.h"

#include "mfc/dialog.h"

namespace {

// The order matters: OnSize gives the button at each index the rectangle at the same index from
// PlanOperateButtons, so swapping two ids swaps their places on the panel.
constexpr int kButtonIds[4] = {ID_GAME_RULES, ID_GAME_SETTINGS, ID_GAME_SPARE, ID_GAME_EXIT};

}  // namespace

IMPLEMENT_DYNCREATE(COperateView2, CGameFormView)

BEGIN_MESSAGE_MAP(COperateView2, CGameFormView)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)   // LRESULT OnGameEntered(WPARAM, LPARAM)
ON_WM_ERASEBKGND()                           // BOOL OnEraseBkgnd(CDC* dc)
ON_WM_SIZE()                                 // void OnSize(UINT type, int cx, int cy)
ON_BN_CLICKED(ID_GAME_RULES, OnRules)        // void OnRules()
ON_BN_CLICKED(ID_GAME_SETTINGS, OnSettings)  // void OnSettings()
ON_BN_CLICKED(ID_GAME_SPARE, OnSpare)        // void OnSpare()
ON_BN_CLICKED(ID_GAME_EXIT, OnExit)          // void OnExit()
END_MESSAGE_MAP()

COperateView2::COperateView2() : CGameFormView(IDD_OPERATE_VIEW), m_tableColour(DEFAULT_TABLE_COLOUR) {}

COperateView2::~COperateView2() = default;

void COperateView2::DoDataExchange(CDataExchange* pDX)
{
    CGameFormView::DoDataExchange(pDX);
    DDX_Control(pDX, ID_GAME_SETTINGS, m_settingsButton);
    DDX_Control(pDX, ID_GAME_RULES, m_rulesButton);
    DDX_Control(pDX, ID_GAME_SPARE, m_spareButton);
    DDX_Control(pDX, ID_GAME_EXIT, m_exitButton);
}

void COperateView2::OnInitialUpdate()
{
    // The base goes first so that the zero scroll size set afterwards is the one that stays.
    CGameFormView::OnInitialUpdate();
    // The pane is lower than its form: no scroll bars.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

// Without an application or a skin manager the earlier background, sizes and colour stay in use.
// OnSize reads the button sizes, so new ones show in the layout when it next runs.
void COperateView2::LoadSkin()
{
    CGameApp* app = GetGameApp();
    CGameSkinManager* skin = app != nullptr ? app->GetSkinManager() : nullptr;
    if (skin == nullptr) {
        return;
    }
    m_background = skin->GetEngine().GetBitmapRes("Operate2BK");
    m_buttonWidth = skin->GetButtonWidth();
    m_buttonHeight = skin->GetButtonHeight();
    m_tableColour = skin->GetSkinColor("CommColors", "TableColor", DEFAULT_TABLE_COLOUR);
}

BOOL COperateView2::OnEraseBkgnd(CDC* dc)
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // Before a skin is loaded, or when it has no such picture, the null bitmap leaves the table
    // colour to fill the pane.
    TileBitmap(dc, client, m_background != nullptr ? CBitmap::FromHandle(m_background) : nullptr, m_tableColour);
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

void COperateView2::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    HWND buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = ::GetDlgItem(m_hWnd, kButtonIds[i]);
        if (buttons[i] == nullptr) {
            // A size message can arrive before the form's controls exist. All four handles are
            // collected before the first move, so the buttons are placed together or not at all.
            return;
        }
    }
    const auto places = PlanOperateButtons(cx, cy, m_buttonWidth, m_buttonHeight);
    for (int i = 0; i < 4; ++i) {
        ::MoveWindow(buttons[i], places[i].left, places[i].top, places[i].Width(), places[i].Height(), TRUE);
    }
}

CMainFrame* COperateView2::GetMainFrame() const
{
    CWnd* top = GetTopLevelParent();
    // The class test is what makes the static_cast valid; under another top-level window the
    // result is null and the button handlers below do nothing.
    return top != nullptr && top->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(top) : nullptr;
}

void COperateView2::OnRules()
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->OnRulesPage();
    }
}

void COperateView2::OnSettings()
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->OnGameSettings();
    }
}

void COperateView2::OnExit()
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->OnExitGame();
    }
}
