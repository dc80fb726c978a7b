#include "table_view.h"

#include "game_draw.h"
#include "game_state.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "seat_map.h"
#include "table_sounds.h"
#include "table_timers.h"
#include "yat_messages.h"

#include "mfc/dialog.h"

namespace {

// The fifteen buttons of dialog 140, in the members' order.
constexpr UINT kButtonIds[TABLE_BUTTON_COUNT] = {
    IDC_HOST_OFF,         IDC_HOST_ON,     IDC_CALL_SUIT3,  IDC_CALL_SUIT2,      IDC_CALL_SUIT0,
    IDC_CALL_SUIT1,       IDC_CALL_JOKER1, IDC_CALL_JOKER2, IDC_VIEW_LAST_TRICK, IDC_BURY,
    IDC_VIEW_POINT_CARDS, IDC_VIEW_BOTTOM, IDC_PLAY,        IDC_LOOK_REQUEST,    IDC_START,
};

constexpr int kPlayButtonActive = 5;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 30;
constexpr int kParkedPlayWidth = 71;
constexpr int kParked = -100;
// The key colour of the small call-card faces.
constexpr COLORREF CALL_FACE_KEY = 0xffff00;

}  // namespace

IMPLEMENT_DYNCREATE(CTableView, CGameTableView)

BEGIN_MESSAGE_MAP(CTableView, CGameTableView)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
ON_WM_TIMER()    // void OnTimer(UINT_PTR id)
ON_WM_SIZE()     // void OnSize(UINT type, int cx, int cy)
ON_WM_DESTROY()  // void OnDestroy()
END_MESSAGE_MAP()

CTableView::CTableView() : CGameTableView(IDD_TABLE_VIEW), m_seatBoard(this), m_cardBoard(this) {}

CTableView::~CTableView() = default;

CKobuApp* CTableView::GetKobuApplication()
{
    return GetKobuApp();
}

CGameState* CTableView::GetState()
{
    CKobuApp* app = GetKobuApplication();
    return app ? &app->GetGameState() : nullptr;
}

void CTableView::DoDataExchange(CDataExchange* pDX)
{
    CGameTableView::DoDataExchange(pDX);
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        DDX_Control(pDX, static_cast<int>(kButtonIds[i]), m_buttons[i]);
    }
}

CButton* CTableView::GetTableButton(UINT id)
{
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        if (kButtonIds[i] == id) {
            return m_buttons[i].GetSafeHwnd() ? &m_buttons[i] : nullptr;
        }
    }
    return nullptr;
}

void CTableView::OnInitialUpdate()
{
    CGameTableView::OnInitialUpdate();
    m_cardBoard.SyncContext();
    m_cardBoard.LayoutDeck();
    m_cardBoard.ClearBottom();
    m_cardBoard.LayoutHands();
    m_cardBoard.LayoutPlayed();
    m_seatBoard.SetOwnChair(GetMyChair());
    m_seatBoard.ClearClock();
    m_buttonFont.CreateFont(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, GB2312_CHARSET, OUT_STROKE_PRECIS,
                            CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, "楷体_GB2312");
    for (CButton& button : m_buttons) {
        if (button.GetSafeHwnd()) {
            button.SetFont(m_buttonFont);
        }
    }
}

// ---- drawing ----

void CTableView::DrawTableBackground(CDC* dc, const RECT& rect)
{
    DrawBackground(dc, rect);
    const int width = GetStoredWidth();
    const int height = GetStoredHeight();
    m_seatBoard.Pictures().Logo().Draw(dc->GetSafeHdc(), width / 2 - 173, height / 2 - 180, 346, 281);
    if (m_hosted) {
        CRect banner = m_seatBoard.GetHostedMarkRect(OWN_SEAT);
        CRect meets;
        if (meets.IntersectRect(banner, rect)) {
            m_seatBoard.PaintHostedMark(dc, OWN_SEAT);
        }
    }
}

void CTableView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    CDC memory;
    CBitmap picture;
    if (!memory.CreateCompatibleDC(dc) || !picture.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        return;
    }
    CBitmap* old = memory.SelectObject(&picture);
    DrawTableBackground(&memory, client);
    if (CGameState* state = GetState()) {
        state->DrawInfoPanel(&memory);
    }
    const int ownChair = GetMyChair();
    for (int i = 0; i < SEAT_COUNT; ++i) {
        m_seatBoard.DrawSeatPanel(&memory, i);
        const int seat = ChairToSeat(i, ownChair);
        if (seat < 0) {
            continue;
        }
        if (m_readyMarks[seat]) {
            m_seatBoard.PaintReadyMark(&memory, seat);
        }
        if (m_seatBoard.GetOffline(i)) {
            m_seatBoard.PaintOfflineMark(&memory, seat);
        }
    }
    m_cardBoard.DrawDeck(&memory);
    const bool resultShowing = m_cardBoard.GetResultShowing() != 0;
    if (!resultShowing) {
        m_cardBoard.DrawBottom(&memory);
    }
    for (int position = 0; position < SEAT_COUNT; ++position) {
        m_cardBoard.DrawHand(&memory, position);
    }
    for (int position = 0; position < OWN_SEAT; ++position) {
        m_cardBoard.DrawPlayed(&memory, position);
    }
    if (resultShowing) {
        m_cardBoard.DrawBottom(&memory);
    }
    m_cardBoard.DrawPlayed(&memory, OWN_SEAT);
    m_seatBoard.PaintCountdown(&memory);
    if (m_hosted) {
        m_seatBoard.PaintHostedMark(&memory, OWN_SEAT);
    }
    if (m_bottomWait) {
        m_seatBoard.PaintBottomWait(&memory);
    }
    if (m_dealAndCall) {
        m_seatBoard.PaintCallPhasePicture(&memory);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    if (CKobuApp* app = GetKobuApplication()) {
        app->GetGameSkinManager().GetEngine().SetBackgroundDC(m_hWnd, memory.GetSafeHdc());
    }
    memory.SelectObject(old);
}

void CTableView::DrawSmallCallFace(CDC* dc, int image, int x, int y, int width, int height)
{
    CCardPictures& pictures = m_cardBoard.Pictures();
    HBITMAP face = pictures.Face(image);
    HBITMAP mask = pictures.Mask(CARD_MASK_SMALL);
    if (!dc || !face || !mask) {
        return;
    }
    CDC faceDc;
    CDC maskDc;
    if (!faceDc.CreateCompatibleDC(dc) || !maskDc.CreateCompatibleDC(dc)) {
        return;
    }
    HGDIOBJ oldFace = ::SelectObject(faceDc.GetSafeHdc(), face);
    HGDIOBJ oldMask = ::SelectObject(maskDc.GetSafeHdc(), mask);
    BlitTransparentMasked(dc, x, y, width, height, &faceDc, &maskDc, 0, 0, CALL_FACE_KEY);
    ::SelectObject(maskDc.GetSafeHdc(), oldMask);
    ::SelectObject(faceDc.GetSafeHdc(), oldFace);
}

int CTableView::GetClockSeat()
{
    return m_seatBoard.GetClockSeat();
}

// ---- entry points ----

LRESULT CTableView::OnGameEntered(WPARAM, LPARAM)
{
    m_seatBoard.SetOwnChair(GetMyChair());
    m_seatBoard.LoadSeatPlayers();
    m_entered = TRUE;
    Invalidate(FALSE);
    return 0;
}

void CTableView::LoadTableSkin()
{
    CKobuApp* app = GetKobuApplication();
    if (!app) {
        return;
    }
    CSkinManager& skin = app->GetGameSkinManager();
    SetBackgroundColour(skin.GetSkinColor("CommColors", "TableColor", DEFAULT_TABLE_COLOUR));
    SetBackgroundBitmap(skin.GetEngine().GetBitmapRes("TableCloth"));
    m_cardBoard.LoadCardBitmaps(&skin.GetEngine());
    m_seatBoard.LoadMarkBitmaps(&skin.GetEngine());
}

void CTableView::OnGameStart()
{
    for (BOOL& mark : m_readyMarks) {
        mark = FALSE;
    }
    m_dealAndCall = IsLookerOn() ? FALSE : TRUE;
    m_seatBoard.ResetForGameStart();
    m_cardBoard.OnGameStart();
    Invalidate(FALSE);
    UpdateWindow();
}

void CTableView::OnHostOn()
{
    m_hosted = TRUE;
    Invalidate(FALSE);
}

void CTableView::ResetTable()
{
    StopClock();
    m_seatBoard.ClearClock();
    m_seatBoard.DrawCountdown();
    KillTableTimer(IDT_RESUME);
    KillTableTimer(IDT_OFFLINE);
    KillTableTimer(IDT_AUTO_PLAY);
    ShowPlayButton(FALSE);
    ShowBuryButton(FALSE);
    for (UINT id : {IDC_VIEW_BOTTOM, IDC_VIEW_LAST_TRICK, IDC_VIEW_POINT_CARDS, IDC_HOST_ON, IDC_HOST_OFF}) {
        if (CButton* button = GetTableButton(id)) {
            ShowView(button, SW_HIDE);
        }
    }
}

void CTableView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case IDT_DEAL:
        m_cardBoard.DealStep();
        break;
    case IDT_CALL_TRUMP:
        // The call window closed: a pass, waited for.
        KillTableTimer(IDT_CALL_TRUMP);
        m_cardBoard.CallTimerFired();
        SendPass();
        break;
    default:
        break;
    }
}

void CTableView::OnSize(UINT type, int cx, int cy)
{
    CGameTableView::OnSize(type, cx, cy);
    m_cardBoard.SyncContext();
}

void CTableView::OnDestroy()
{
    StopClock();
    CGameTableView::OnDestroy();
}

// ---- the boards' host ----

BOOL CTableView::IsSmallScreen()
{
    CKobuApp* app = GetKobuApplication();
    return app ? app->IsSmallScreen() : FALSE;
}

int CTableView::GetMyChair()
{
    CKobuApp* app = GetKobuApplication();
    return app ? app->GetMyChair() : -1;
}

BOOL CTableView::IsLookerOn()
{
    CKobuApp* app = GetKobuApplication();
    return app ? app->IsLookerOnMode() : FALSE;
}

const GameUserInfo* CTableView::GetPlayerRecord(int chair)
{
    CKobuApp* app = GetKobuApplication();
    if (!app || chair < 0 || chair >= 4) {
        return nullptr;
    }
    const GameUserInfo* user = app->GetUserTables().GetPlayer(chair);
    return user && user->UserId != 0 ? user : nullptr;
}

CGameStateCore& CTableView::GetGameState()
{
    return *GetState();
}

void CTableView::PlayGameSound(UINT soundId, DWORD mode)
{
    if (CKobuApp* app = GetKobuApplication()) {
        app->PlayGameSound(soundId, mode);
    }
}

void CTableView::ShowTableButton(UINT id, BOOL show)
{
    if (CButton* button = GetTableButton(id)) {
        ShowView(button, show ? SW_SHOW : SW_HIDE);
    }
}

void CTableView::EnableTableButton(UINT id, BOOL enable)
{
    if (CButton* button = GetTableButton(id)) {
        button->EnableWindow(enable);
    }
}

BOOL CTableView::IsTableButtonEnabled(UINT id)
{
    CButton* button = GetTableButton(id);
    return button && button->IsWindowEnabled();
}

void CTableView::ShowPlayButton(BOOL show)
{
    m_playActive = !IsLookerOn() && show ? kPlayButtonActive : 0;
    CButton* button = GetTableButton(IDC_PLAY);
    if (!button) {
        return;
    }
    if (!m_playLaidOut) {
        m_playLaidOut = TRUE;
        button->ShowWindow(SW_SHOW);
    }
    if (m_playActive) {
        button->MoveWindow(GetStoredWidth() / 2 - kButtonWidth / 2, GetStoredHeight() - 184, kButtonWidth,
                           kButtonHeight);
    } else {
        button->MoveWindow(kParked, kParked, kParkedPlayWidth, kButtonHeight);
        button->EnableWindow(FALSE);
    }
}

void CTableView::ShowBuryButton(BOOL show)
{
    const BOOL shown = !IsLookerOn() && show;
    ShowTableButton(IDC_BURY, shown);
    if (!shown) {
        EnableTableButton(IDC_BURY, FALSE);
    }
}

void CTableView::ShowCallButtons(BOOL show)
{
    ShowTableButton(IDC_CALL_JOKER1, FALSE);
    ShowTableButton(IDC_CALL_JOKER2, FALSE);
    const BOOL shown = !IsLookerOn() && show;
    for (UINT id : {IDC_CALL_SUIT0, IDC_CALL_SUIT1, IDC_CALL_SUIT2, IDC_CALL_SUIT3}) {
        ShowTableButton(id, shown);
    }
}

void CTableView::DisableCallButtons()
{
    for (UINT id : {IDC_CALL_SUIT0, IDC_CALL_SUIT1, IDC_CALL_SUIT2, IDC_CALL_SUIT3, IDC_CALL_JOKER1, IDC_CALL_JOKER2}) {
        EnableTableButton(id, FALSE);
    }
}

void CTableView::SendTableCommand(UINT id)
{
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CTableView::StartBankerClock()
{
    StartClock();
}

void CTableView::SendPass()
{
    CKobuApp* app = GetKobuApplication();
    if (app && !app->IsLookerOnMode()) {
        app->GetGameConnection().SendCallTrump(0, 0);
    }
}

BOOL CTableView::SetTableTimer(UINT id, UINT periodMs)
{
    return GetSafeHwnd() && SetTimer(id, periodMs) != 0;
}

void CTableView::KillTableTimer(UINT id)
{
    if (GetSafeHwnd()) {
        KillTimer(id);
    }
}
