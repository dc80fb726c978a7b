/*
 * Joins the table's window to the game: it paints the table, takes clicks and timers, shows what
 * the server announces and sends the player's actions. The seat board holds the clock and the seat
 * marks, the card board the hands, the played cards and the bottom, and the methods here keep both
 * in step with the game state. Clicked, hosted and timed-out plays all end in PlaySelectedCards,
 * which sends the current selection, so the cards must be selected first. The server counts in
 * chairs and the view in seats, and ChairToSeat and SeatToChair convert between them. When a
 * play's reply cannot be used, ResyncTable rebuilds the table from a new snapshot.
 */
#include "table_view.h"

#include "chat_lines_core.h"
#include "chat_view.h"
#include "game_draw.h"
#include "main_frame.h"
#include "game_state.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "seat_map.h"
#include "table_sounds.h"
#include "table_timers_core.h"
#include "card_layout.h"
#include "hand_result_core.h"
#include "result_dlg.h"
#include "notify_sink.h"
#include "rule_table.h"
#include "yat_messages.h"

#include "mfc/dialog.h"
#include "table_paint.h"

#include <cstring>
#include <string>

namespace {

// The fifteen buttons of dialog 140, in the members' order.
constexpr UINT kButtonIds[TABLE_BUTTON_COUNT] = {
    IDC_HOST_OFF,         IDC_HOST_ON,     IDC_CALL_SUIT3,  IDC_CALL_SUIT2,      IDC_CALL_SUIT0,
    IDC_CALL_SUIT1,       IDC_CALL_JOKER1, IDC_CALL_JOKER2, IDC_VIEW_LAST_TRICK, IDC_BURY,
    IDC_VIEW_POINT_CARDS, IDC_VIEW_BOTTOM, IDC_PLAY,        IDC_LOOK_REQUEST,    IDC_START,
};

// Kept in m_playActive while the play button is offered; the code here tests it only for non-zero.
constexpr int kPlayButtonActive = 5;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 30;
constexpr int kParkedPlayWidth = 71;
// Where the idle play button waits: even at its full 76 x 30 pixels it ends at -24 and -70, wholly
// outside the client area.
constexpr int kParked = -100;
// The key colour of the small call-card faces.
constexpr COLORREF CALL_FACE_KEY = 0xffff00;

// A play's Count cards (at most 45) into a 45-entry list, the rest -1.
int CopyPlayedCards(const CardsPlayedInfo& info, int* cards)
{
    ClearCardList(cards);
    // The count arrives with the message, so it is clamped before it is used as an index: -1
    // copies nothing, 60 copies 45.
    const int count = info.Count < 0 ? 0 : (info.Count > HAND_LIST_LEN ? HAND_LIST_LEN : info.Count);
    for (int i = 0; i < count; ++i) {
        cards[i] = info.Cards[i];
    }
    return count;
}

}  // namespace

// Lets the framework create the view from its runtime class, which requires the constructor
// without arguments below.
IMPLEMENT_DYNCREATE(CTableView, CGameTableView)

BEGIN_MESSAGE_MAP(CTableView, CGameTableView)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
ON_WM_TIMER()    // void OnTimer(UINT_PTR id)
ON_WM_SIZE()     // void OnSize(UINT type, int cx, int cy)
ON_WM_DESTROY()  // void OnDestroy()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_BN_CLICKED(IDC_START, OnStart)
ON_BN_CLICKED(IDC_BURY, OnBuryBottom)
ON_BN_CLICKED(IDC_PLAY, OnPlayCards)
ON_BN_CLICKED(IDC_CALL_SUIT0, OnCallSuit0)
ON_BN_CLICKED(IDC_CALL_SUIT1, OnCallSuit1)
ON_BN_CLICKED(IDC_CALL_SUIT2, OnCallSuit2)
ON_BN_CLICKED(IDC_CALL_SUIT3, OnCallSuit3)
ON_BN_CLICKED(IDC_VIEW_BOTTOM, OnViewBottom)
ON_BN_CLICKED(IDC_VIEW_LAST_TRICK, OnViewLastTrick)
ON_BN_CLICKED(IDC_VIEW_POINT_CARDS, OnViewPointCards)
ON_BN_CLICKED(IDC_LOOK_REQUEST, OnLookRequest)
ON_BN_CLICKED(IDC_HOST_ON, OnHostOnCommand)
ON_BN_CLICKED(IDC_HOST_OFF, OnHostOff)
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
    // kButtonIds and m_buttons share one index, so a new button needs its id at the same position
    // as its member.
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        DDX_Control(pDX, static_cast<int>(kButtonIds[i]), m_buttons[i]);
    }
}

// Looks the button up by the place of its id in kButtonIds. The result is null for an unknown id
// and also for a control that has no window yet, so every caller has to test it.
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
    // The negative height asks for characters of 16 pixels. The font is a member because a control
    // keeps only the handle it is given, and DrawBubble writes with it too.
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
    // The logo is 346 pixels wide, so minus 173 centres it across; its middle lies about 40 pixels
    // above the table's.
    m_seatBoard.Pictures().Logo().Draw(dc->GetSafeHdc(), width / 2 - 173, height / 2 - 180, 346, 281);
    if (m_hosted) {
        CRect banner = m_seatBoard.GetHostedMarkRect(OWN_SEAT);
        CRect meets;
        // A repaint of some other part of the table leaves the hosted mark alone; one that touches
        // its rectangle has just painted background over it and must draw it again.
        if (meets.IntersectRect(banner, rect)) {
            m_seatBoard.PaintHostedMark(dc, OWN_SEAT);
        }
    }
}

// Builds the whole table in a memory picture and copies it to the window in one step, so that no
// half-drawn table is seen. The order of the calls is the stacking order: whatever is drawn later
// lies on top.
void CTableView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    // One picture of the client size kept between paints: the partial
    // repaints draw into it too, and the skin engine keeps its DC.
    CDC* buffer = m_paintBuffer.Get(dc, client.Size());
    if (!buffer) {
        return;
    }
    CDC& memory = *buffer;
    DrawTableBackground(&memory, client);
    if (CGameState* state = GetState()) {
        state->DrawInfoPanel(&memory);
    }
    const int ownChair = GetMyChair();
    // The index is a chair for the panel and the offline state, but the marks are placed by view
    // position, hence the conversion inside the loop.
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
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        // -1 stands for a position without a bubble.
        if (m_bubbleChairs[seat] != -1) {
            DrawBubble(&memory, seat);
        }
    }
    m_cardBoard.DrawDeck(&memory);
    // While a result shows, the bottom cards are drawn after the hands and lie on top of them;
    // during play they are drawn first and lie underneath.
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
    // The own played cards come after the other seats' cards and after the bottom, so neither
    // covers them.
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
    // Passed on only now, when the buffer holds the finished picture.
    if (CKobuApp* app = GetKobuApplication()) {
        app->GetGameSkinManager().GetEngine().SetBackgroundDC(m_hWnd, memory.GetSafeHdc());
    }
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
    // The bitmaps belong to the card pictures and are used again by later draws. A bitmap can be
    // selected into only one DC at a time, so the old objects are put back before the two DCs go.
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
    // The own chair is set before the players are loaded, because every view position is counted
    // from it.
    m_seatBoard.SetOwnChair(GetMyChair());
    m_seatBoard.LoadSeatPlayers();
    m_entered = TRUE;
    CKobuApp* app = GetKobuApplication();
    const BOOL rejoin = app && app->IsRejoined();
    const BOOL watching = IsLookerOn();
    // A returning player or a looker-on finds a hand under way and gets the boards from the
    // snapshot; a player who enters afresh gets a full deck and the start button.
    if (rejoin || watching) {
        m_seatBoard.LoadFromGameState();
        m_cardBoard.RestoreFromSnapshot();
        CGameState* state = GetState();
        CTableView2* board = GetScoreBoard();
        if (board && state) {
            board->RestoreHistory(state->GetSnapshot());
        }
    } else {
        m_cardBoard.FillDeck();
        ShowTableButton(IDC_START, TRUE);
    }
    // Only a player asks the server to go on. A looker-on who rejoined has his picture restored
    // and sends nothing.
    if (rejoin && !watching && app) {
        app->GetGameConnection().SendResume();
    }
    if (watching) {
        ShowTableButton(IDC_LOOK_REQUEST, TRUE);
    }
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
    const std::string folder = std::string(static_cast<const char*>(app->GetExeDir())) + "skins\\skin1\\";
    // The pictures are indexed by view position. Positions 0 and 1 load the same file, and
    // position 1 mirrors its copy.
    m_bubbles[0].LoadFile(folder + "chatup.png");
    m_bubbles[1].LoadFile(folder + "chatup.png");
    m_bubbles[1].MirrorLeftRight();
    m_bubbles[2].LoadFile(folder + "chatright.png");
    m_bubbles[3].LoadFile(folder + "chatbottom.png");
    for (int& chair : m_bubbleChairs) {
        // -1 and not 0, because 0 is a real chair.
        chair = -1;
    }
    m_cardBoard.LoadCardBitmaps(&skin.GetEngine());
    m_seatBoard.LoadMarkBitmaps(&skin.GetEngine());
}

void CTableView::OnGameStart()
{
    for (BOOL& mark : m_readyMarks) {
        mark = FALSE;
    }
    // For a player the flag brings up the call phase picture in OnDraw and keeps chat bubbles
    // away; a looker-on gets neither effect.
    m_dealAndCall = IsLookerOn() ? FALSE : TRUE;
    m_seatBoard.ResetForGameStart();
    m_cardBoard.OnGameStart();
    Invalidate(FALSE);
    // Paints at once instead of waiting until the message queue is empty, so the cleared table is
    // on the screen before the score board is told.
    UpdateWindow();
    if (CTableView2* board = GetScoreBoard()) {
        board->OnGameStart();
    }
}

namespace {
// The main frame's chat view: null with the fallback pane.
CChatView* FrameChatView()
{
    // The cast gives null when the main window is of another class, so callers must test the
    // result.
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame ? frame->GetGameChatView() : nullptr;
}
}  // namespace

// Enter puts the focus into the chat input wherever it was inside this view. The message is not
// swallowed but still goes on to the base class.
BOOL CTableView::PreTranslateMessage(MSG* msg)
{
    // The key messages WM_KEYDOWN to WM_SYSDEADCHAR.
    if (msg && msg->message >= WM_KEYDOWN && msg->message <= WM_SYSDEADCHAR && msg->wParam == VK_RETURN) {
        if (CChatView* chat = FrameChatView()) {
            chat->FocusInput();
        }
    }
    return CGameTableView::PreTranslateMessage(msg);
}

// Keeps the two hosting buttons, m_hosted and the chat view in step. The timer is armed at once so
// that a turn already running is played too; if it fires outside the own turn, DecideHostedMove
// gives no move unless the hand is full.
void CTableView::OnHostOn()
{
    if (IsLookerOn()) {
        return;
    }
    ShowTableButton(IDC_HOST_ON, FALSE);
    ShowTableButton(IDC_HOST_OFF, TRUE);
    m_hosted = TRUE;
    ArmTimer(IDT_HOSTED);
    m_seatBoard.ShowHostedMark(OWN_SEAT);
    UpdateWindow();
    if (CChatView* chat = FrameChatView()) {
        chat->ShowHostedState(TRUE);
    }
}

// Brings the clock, the waiting requests and the buttons to rest before a result is shown or a
// snapshot restored. The cards and the hosted mode stay as they are, so the caller has to deal
// with them.
void CTableView::ResetTable()
{
    StopClock();
    m_seatBoard.ClearClock();
    m_seatBoard.DrawCountdown();
    KillTableTimer(IDT_RESUME);
    KillTableTimer(IDT_OFFLINE);
    m_resumeTimer = 0;
    // Cleared together with its timer, because OnOfflineState reads it to see whether a countdown
    // is pending.
    m_offlineTimer = 0;
    KillTableTimer(IDT_AUTO_PLAY);
    ShowPlayButton(FALSE);
    ShowBuryButton(FALSE);
    for (UINT id : {IDC_VIEW_BOTTOM, IDC_VIEW_LAST_TRICK, IDC_VIEW_POINT_CARDS, IDC_HOST_ON, IDC_HOST_OFF}) {
        if (CButton* button = GetTableButton(id)) {
            ShowView(button, SW_HIDE);
        }
    }
}

// A window timer repeats until it is killed, so each one-shot case kills its id before it acts.
// The order matters: a hosted move may arm IDT_HOSTED again for the next turn, and a kill after
// the move would take away that new timer.
void CTableView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case IDT_DEAL:
        m_cardBoard.DealStep();
        break;
    case IDT_CALL_TRUMP:
        // The call window closed: a pass, waited for.
        KillTableTimer(IDT_CALL_TRUMP);
        // Both notes of a running call timer, the card board's and m_callClock, are cleared before
        // the pass goes out and its reply is awaited.
        m_cardBoard.CallTimerFired();
        m_callClock = 0;
        SendPass();
        break;
    case IDT_CLOCK:
        OnClockTick();
        break;
    case IDT_AUTO_PLAY: {
        KillTableTimer(IDT_AUTO_PLAY);
        CKobuApp* app = GetKobuApplication();
        // The clock knows only a view position, so it is turned back into a chair for the range
        // check in DecideAutoPlay.
        const int chair = SeatToChair(m_seatBoard.GetClockSeat(), GetMyChair());
        if (app && DecideAutoPlay(app->IsGameRunning() != FALSE, IsLookerOn() != FALSE, m_seatBoard.GetSecondsLeft(),
                                  chair) >= 0) {
            app->GetGameConnection().SendAutoPlay();
        }
        break;
    }
    case IDT_RESUME:
    case IDT_OFFLINE: {
        KillTableTimer(static_cast<UINT>(id));
        (id == IDT_RESUME ? m_resumeTimer : m_offlineTimer) = 0;
        CKobuApp* app = GetKobuApplication();
        // For a looker-on the request id is 0, so the timer ends without sending anything.
        const TimerRequest request = DecideTimerRequest(static_cast<int>(id), IsLookerOn() != FALSE);
        if (app && request.Id == REQ_RESUME) {
            app->GetGameConnection().SendResume();
        } else if (app && request.Id == REQ_OFFLINE_TIMEOUT) {
            app->GetGameConnection().SendOfflineTimeout();
        }
        break;
    }
    case IDT_TRICK_CLEAR: {
        KillTableTimer(IDT_TRICK_CLEAR);
        // Counted when the timer fires, not when it was armed: if another card was played within
        // that second, the four areas differ and the table is left alone.
        int counts[4];
        for (int seat = 0; seat < SEAT_COUNT; ++seat) {
            counts[seat] = m_cardBoard.CountPlayed(seat);
        }
        if (DecideTrickClear(m_cardBoard.CountHandCards(OWN_SEAT), counts)) {
            PlayGameSound(TRICK_CLEAR_SOUND, SOUND_MODE_ASYNC);
            m_cardBoard.ErasePlayedAndClear();
            // A player who leads gets his play button here and not in OnCardsPlayed, so he cannot
            // lead while the old trick still lies on the table.
            ShowPlayButton(TRUE);
            EnablePlayBySelection();
        }
        break;
    }
    case IDT_HOSTED:
        KillTableTimer(IDT_HOSTED);
        DoHostedAction();
        break;
    case IDT_LAST_TRICK:
    case IDT_POINT_CARDS:
        KillTableTimer(static_cast<UINT>(id));
        (id == IDT_LAST_TRICK ? m_lastTrickReview : m_pointReview) = FALSE;
        // Either review disabled both buttons, so the end of either enables both.
        EnableTableButton(IDC_VIEW_LAST_TRICK, TRUE);
        EnableTableButton(IDC_VIEW_POINT_CARDS, TRUE);
        Invalidate(FALSE);
        break;
    case IDT_BOTTOM_VIEW:
        KillTableTimer(IDT_BOTTOM_VIEW);
        m_bottomView = FALSE;
        m_cardBoard.RedrawBottom();
        Invalidate(FALSE);
        break;
    case IDT_LOOK_REQUEST:
        KillTableTimer(IDT_LOOK_REQUEST);
        EnableTableButton(IDC_LOOK_REQUEST, TRUE);
        break;
    default: {
        const int seat = BubbleTimerSeat(static_cast<int>(id));
        if (seat >= 0) {
            KillTableTimer(static_cast<UINT>(id));
            // With -1 in place OnDraw skips this position, and the repaint of the rectangle below
            // removes the bubble.
            m_bubbleChairs[seat] = -1;
            m_bubbleTexts[seat].clear();
            CRect rect = GetBubbleRect(seat);
            InvalidateRect(&rect, FALSE);
        }
        break;
    }
    }
}

void CTableView::OnSize(UINT type, int cx, int cy)
{
    CGameTableView::OnSize(type, cx, cy);
    m_cardBoard.SyncContext();
    // Sizes can arrive before the dialog's controls are attached, and an empty client area has no
    // room for buttons. Nothing is moved in either case.
    if (cx <= 0 || cy <= 0 || !GetTableButton(IDC_START)) {
        return;
    }
    const BOOL small = IsSmallScreen();
    const int w = cx;
    const int h = cy;
    auto place = [this](UINT id, int x, int y, int width, int height) {
        if (CButton* button = GetTableButton(id)) {
            button->MoveWindow(x, y, width, height);
        }
    };
    // Minus 38 is half of the 76 pixel width and centres the button. Start, bury and play share
    // this spot, as each belongs to another phase of the hand.
    place(IDC_START, w / 2 - 38, small ? h - 190 : h - 184, kButtonWidth, kButtonHeight);
    place(IDC_BURY, w / 2 - 38, h - 184, kButtonWidth, kButtonHeight);
    // An idle play button must stay parked when the window is resized; it is still a visible
    // window and would otherwise turn up on the table.
    if (m_playActive) {
        place(IDC_PLAY, w / 2 - 38, h - 184, kButtonWidth, kButtonHeight);
    } else {
        place(IDC_PLAY, kParked, kParked, kButtonWidth, kButtonHeight);
    }
    place(IDC_LOOK_REQUEST, 0, h - 24, 84, 24);
    // Both hosting buttons take the same place, since switching the mode shows one and hides the
    // other.
    place(IDC_HOST_ON, 0, h - 24, 50, 24);
    place(IDC_HOST_OFF, 0, h - 24, 50, 24);
    // Three buttons of 50 pixels fill the lower right corner: with a width of 1024 they start at
    // 974, 924 and 874.
    place(IDC_VIEW_LAST_TRICK, w - 50, h - 24, 50, 24);
    place(IDC_VIEW_POINT_CARDS, w - 100, h - 24, 50, 24);
    place(IDC_VIEW_BOTTOM, w - 150, h - 24, 50, 24);
    // x0 is the left edge of the last of four call buttons, each 29 pixels wide. A width of 1024
    // on a normal screen gives x0 = 784, so the row runs from 697 to 813.
    const int x0 = small ? w - 115 : w - 240;
    // The height of the screen decides here, not that of the view: up to 600 pixels the row sits
    // 22 pixels lower.
    const int y = ::GetSystemMetrics(SM_CYSCREEN) <= 600 ? h - 210 : h - 232;
    place(IDC_CALL_SUIT3, x0 - 87, y, 29, 37);
    place(IDC_CALL_SUIT2, x0 - 58, y, 29, 37);
    place(IDC_CALL_SUIT1, x0 - 29, y, 29, 37);
    place(IDC_CALL_SUIT0, x0, y, 29, 37);
}

void CTableView::OnDestroy()
{
    // Done while the window still exists: the clock's timer needs it, and the score board must
    // drop its pointer to this view before the view goes.
    StopClock();
    SetScoreBoard(nullptr);
    CGameTableView::OnDestroy();
}

// ---- the score board ----

void CTableView::SetScoreBoard(CTableView2* board)
{
    // The former board is released before the new one is noted, so a board that is replaced does
    // not keep this view as its source.
    if (CTableView2* old = GetScoreBoard()) {
        old->SetSource(nullptr);
    }
    m_scoreBoard = board;
    // The handle is kept beside the pointer because a pointer alone cannot tell whether the board
    // still exists.
    m_scoreBoardWnd = board ? board->GetSafeHwnd() : nullptr;
    if (board) {
        board->SetSource(this);
    }
}

CTableView2* CTableView::GetScoreBoard()
{
    // The handle is checked before the pointer is handed out. Once the board's window is destroyed
    // m_scoreBoard still holds the old address, but IsWindow fails and callers get null.
    return m_scoreBoard && m_scoreBoardWnd && ::IsWindow(m_scoreBoardWnd) ? m_scoreBoard : nullptr;
}

BOOL CTableView::FindCardSlot(int card)
{
    CTableView2* board = GetScoreBoard();
    // Slot 0 is a hit as well; only a negative slot means that the card has no place.
    return board && board->FindCardSlot(card) >= 0;
}

BOOL CTableView::FindFreeCardSlot(int card, POINT* place)
{
    CTableView2* board = GetScoreBoard();
    int x = 0;
    int y = 0;
    // On FALSE the caller's point is left unwritten.
    if (!board || !place || board->FindFreeCardSlot(card, x, y) < 0) {
        return FALSE;
    }
    place->x = x;
    place->y = y;
    return TRUE;
}

void CTableView::AddPointCard(int card)
{
    if (CTableView2* board = GetScoreBoard()) {
        board->AddPointCard(card);
    }
}

// Draws a card in its large size through the mask, so the table shows around its corners. FALSE
// means that a picture or a DC was missing and nothing was drawn.
BOOL CTableView::DrawCardFace(CDC* dc, int card, int x, int y)
{
    CCardPictures& pictures = m_cardBoard.Pictures();
    HBITMAP face = pictures.Face(GetCardImageIndex(card));
    HBITMAP mask = pictures.Mask(CARD_MASK_LARGE);
    if (!dc || !face || !mask) {
        return FALSE;
    }
    CDC faceDc;
    CDC maskDc;
    if (!faceDc.CreateCompatibleDC(dc) || !maskDc.CreateCompatibleDC(dc)) {
        return FALSE;
    }
    HGDIOBJ oldFace = ::SelectObject(faceDc.GetSafeHdc(), face);
    HGDIOBJ oldMask = ::SelectObject(maskDc.GetSafeHdc(), mask);
    BlitTransparentMasked(dc, x, y, LARGE_CARD_W, LARGE_CARD_H, &faceDc, &maskDc, 0, 0, CALL_FACE_KEY);
    ::SelectObject(maskDc.GetSafeHdc(), oldMask);
    ::SelectObject(faceDc.GetSafeHdc(), oldFace);
    return TRUE;
}

std::string CTableView::GetPlayerName(int chair)
{
    CKobuApp* app = GetKobuApplication();
    return app ? std::string(static_cast<const char*>(app->GetPlayerName(chair))) : std::string();
}

int CTableView::GetGameNumber()
{
    CGameState* state = GetState();
    return state ? state->GetGameNumber() : 0;
}

bool CTableView::IsGameRunning()
{
    CKobuApp* app = GetKobuApplication();
    return app && app->IsGameRunning() != FALSE;
}

// The same condition by which OnGameEntered chooses the snapshot over a fresh deck; the two must
// agree, or the score board and the table would start from different states.
bool CTableView::RestoresSnapshot()
{
    CKobuApp* app = GetKobuApplication();
    return (app && app->IsRejoined()) || IsLookerOn();
}

// Points into the game state and is no copy, so it must not be kept longer than the state and
// shows later changes to it.
const TableSnapshotInfo* CTableView::GetSnapshot()
{
    CGameState* state = GetState();
    return state ? &state->GetSnapshot() : nullptr;
}

// ---- the boards' host ----

BOOL CTableView::IsSmallScreen()
{
    CKobuApp* app = GetKobuApplication();
    return app ? app->IsSmallScreen() : FALSE;
}

// Without an application the answer is -1, which is no valid chair.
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
    // A record with user id 0 is an empty chair, reported as null so that callers need only one
    // test.
    return user && user->UserId != 0 ? user : nullptr;
}

// Returns a reference and therefore has no way to report a missing state: call it only while the
// application object exists.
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
    // The whole condition is evaluated before the ?:, so the value is 5 only for a player with
    // show set and 0 for any looker-on.
    m_playActive = !IsLookerOn() && show ? kPlayButtonActive : 0;
    CButton* button = GetTableButton(IDC_PLAY);
    if (!button) {
        return;
    }
    // The window is made visible once, on the first call. From then on the button is offered or
    // withdrawn by its position and not by hiding it.
    if (!m_playLaidOut) {
        m_playLaidOut = TRUE;
        button->ShowWindow(SW_SHOW);
    }
    if (m_playActive) {
        // The same place that OnSize gives an active play button; change both together, or the
        // button jumps when the window is resized.
        button->MoveWindow(GetStoredWidth() / 2 - kButtonWidth / 2, GetStoredHeight() - 184, kButtonWidth,
                           kButtonHeight);
        // Cards picked before the turn began count at once: if they are legal, the button comes up
        // enabled.
        button->EnableWindow(CanPlaySelection());
    } else {
        button->MoveWindow(kParked, kParked, kParkedPlayWidth, kButtonHeight);
        button->EnableWindow(FALSE);
    }
}

// Showing the button does not enable it, while hiding also disables it. OnRButtonDown asks for
// both states, so a right click cannot bury with a hidden button.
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
    // The joker buttons are hidden whatever show says; only the four suit buttons follow it.
    ShowTableButton(IDC_CALL_JOKER1, FALSE);
    ShowTableButton(IDC_CALL_JOKER2, FALSE);
    const BOOL shown = !IsLookerOn() && show;
    for (UINT id : {IDC_CALL_SUIT0, IDC_CALL_SUIT1, IDC_CALL_SUIT2, IDC_CALL_SUIT3}) {
        ShowTableButton(id, shown);
    }
}

// This also blocks the calls themselves, because CallTrump refuses a card whose suit button is
// disabled.
void CTableView::DisableCallButtons()
{
    for (UINT id : {IDC_CALL_SUIT0, IDC_CALL_SUIT1, IDC_CALL_SUIT2, IDC_CALL_SUIT3, IDC_CALL_JOKER1, IDC_CALL_JOKER2}) {
        EnableTableButton(id, FALSE);
    }
}

void CTableView::SendTableCommand(UINT id)
{
    // Sent and not posted, so the button's handler has finished when this returns.
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CTableView::SendPass()
{
    CKobuApp* app = GetKobuApplication();
    if (app && !app->IsLookerOnMode()) {
        // No card and no copies make the pass; a real call sends a card code and the number of
        // copies held.
        app->GetGameConnection().SendCallTrump(0, 0);
    }
}

BOOL CTableView::SetTableTimer(UINT id, UINT periodMs)
{
    // Setting an id that already runs restarts it with the new period, so arming a timer twice
    // does not make it fire twice.
    return GetSafeHwnd() && SetTimer(id, periodMs) != 0;
}

void CTableView::KillTableTimer(UINT id)
{
    if (GetSafeHwnd()) {
        KillTimer(id);
    }
}

// ---- the game's notifications ----

void CTableView::OnPlayerReady(int chair)
{
    const int seat = ChairToSeat(chair, GetMyChair());
    m_seatBoard.MarkReady(chair);
    if (IsValidSeat(seat)) {
        // MarkReady goes by chair and this flag by view position. OnDraw paints the mark from the
        // flag until OnGameStart clears it.
        m_readyMarks[seat] = TRUE;
    }
    PlayGameSound(SOUND_CLICK, SOUND_MODE_NOSTOP);
}

void CTableView::RestartCallClock()
{
    KillCallClock();
    // A looker-on gets no call timer, since its end would stand for a pass in a game he only
    // watches.
    if (IsLookerOn()) {
        return;
    }
    CGameState* state = GetState();
    // ArmTimer passes 0 call seconds and would yield a period of 0, so the period is worked out
    // here with the game's own value: 10 seconds give 10000 ms.
    const UINT period = static_cast<UINT>(TableTimerPeriod(IDT_CALL_TRUMP, 0, 0, state ? state->GetCallSeconds() : 0));
    if (SetTableTimer(IDT_CALL_TRUMP, period)) {
        m_callClock = IDT_CALL_TRUMP;
    }
}

void CTableView::KillCallClock()
{
    KillTableTimer(IDT_CALL_TRUMP);
    m_cardBoard.CallTimerFired();
    m_callClock = 0;
}

void CTableView::RedrawInfoPanel()
{
    if (CGameState* state = GetState()) {
        state->RedrawInfoPanel();
    }
}

void CTableView::OnCallState()
{
    m_cardBoard.OnCallState();
}

void CTableView::OnTrumpDecided()
{
    if (CGameState* state = GetState()) {
        m_seatBoard.MarkBanker(state->GetBanker());
    }
    m_cardBoard.OnTrumpDecided();
    // Hosting may have been switched on during the deal. If the clock now runs for the own seat,
    // the bury has to be started here; the clock's seat is read only after the card board has
    // handled the decision.
    if (ShouldArmHosted(m_hosted != FALSE, IsLookerOn() != FALSE, m_seatBoard.GetClockSeat())) {
        ArmTimer(IDT_HOSTED);
    }
    Invalidate(FALSE);
}

void CTableView::StartBankerClock()
{
    StartClock();
    CGameState* state = GetState();
    if (!state) {
        return;
    }
    const int seat = ChairToSeat(state->GetBanker(), GetMyChair());
    if (IsValidSeat(seat)) {
        // All four flags are written, so the mark of an earlier banker goes as the new one comes.
        for (int chair = 0; chair < 4; ++chair) {
            m_seatBoard.SetBankerFlag(chair, chair == state->GetBanker() ? 1 : 0);
        }
        m_seatBoard.SetClockSeat(seat);
    }
    m_seatBoard.SetClockRunning(1);
    m_seatBoard.SetClockShown(1);
    m_seatBoard.SetWarningSounds(1);
    // No trick is open yet, and a complete trick is how the rest of the code recognises a lead:
    // the banker's first play must count as one.
    m_seatBoard.SetTrickComplete(1);
    m_seatBoard.SetSecondsLeft(state->GetBottomSeconds());
}

void CTableView::OnBottomCards()
{
    if (!IsLookerOn()) {
        ShowTableButton(IDC_VIEW_LAST_TRICK, TRUE);
        EnableTableButton(IDC_VIEW_LAST_TRICK, TRUE);
        ShowTableButton(IDC_VIEW_POINT_CARDS, TRUE);
        EnableTableButton(IDC_VIEW_POINT_CARDS, TRUE);
    }
    m_bottomWait = FALSE;
    m_cardBoard.OnBottomCards();
    if (CGameState* state = GetState()) {
        // The burying is over, so the clock changes from the bottom seconds to those of a normal
        // move.
        m_seatBoard.SetSecondsLeft(state->GetMoveSeconds());
    }
    m_cardBoard.LayoutPlayed();
    // Play begins here, and the first lead must start with its full number of corrections.
    m_corrections.Reset();
    if (ShouldArmHosted(m_hosted != FALSE, IsLookerOn() != FALSE, m_seatBoard.GetClockSeat())) {
        ArmTimer(IDT_HOSTED);
    }
    Invalidate(FALSE);
    UpdateWindow();
}

// Removes played cards from the hand shown at a seat. Both branches fill the local list with the
// cards that stay; they differ because a face-up hand can show which cards leave, while a
// face-down one goes through HiddenHandList.
void CTableView::TakePlayedFromHand(int seat, int cardsLeft, const int* cards)
{
    int hand[HAND_LIST_LEN];
    if (m_cardBoard.IsHandFaceUp(seat)) {
        m_cardBoard.SelectAll(seat, 0);
        m_cardBoard.SelectCards(seat, cards);
        // The chosen cards are redrawn before the pause below. The pause blocks this thread for
        // half a second, so no other message is handled meanwhile.
        m_cardBoard.RedrawHand(seat);
        ::Sleep(500);
        m_cardBoard.HandWithout(seat, hand, cards);
    } else {
        m_cardBoard.HiddenHandList(seat, hand, cards);
    }
    m_cardBoard.SetHandCards(seat, cardsLeft, hand);
    if (CGameState* state = GetState()) {
        m_cardBoard.SortHandRange(seat, state->GetLevel());
    }
    m_cardBoard.RedrawHand(seat);
}

// The trick is saved for a later look first, while its cards still lie on the table. The winner
// leads the next trick, which is why callers pass the seat that plays next.
void CTableView::EndTrickOnTable(int winnerSeat)
{
    m_cardBoard.SaveLastTrick();
    m_cardBoard.FlyPointCards(winnerSeat);
}

// Shows a play that the server announced: the clock moves on, the cards go from the hand to the
// table and a complete trick is ended. If the own seat is next, the second half prepares that
// turn.
void CTableView::OnCardsPlayed(const CardsPlayedInfo& info)
{
    // The awaited play has arrived, so the server need not be asked to play for this seat.
    KillTableTimer(IDT_AUTO_PLAY);
    // A trick or point card review still on the screen is painted away first, because the play
    // below is drawn onto the table.
    if (m_pointReview || m_lastTrickReview) {
        m_pointReview = m_lastTrickReview = FALSE;
        Invalidate(FALSE);
        UpdateWindow();
    }
    const int ownChair = GetMyChair();
    const int seat = ChairToSeat(info.Chair, ownChair);
    const int next = ChairToSeat(info.NextChair, ownChair);
    // Both positions are checked before the clock or any card changes, so a message with an
    // unknown chair leaves them as they were.
    if (!IsValidSeat(seat) || !IsValidSeat(next)) {
        return;
    }
    int cards[HAND_LIST_LEN];
    const int count = CopyPlayedCards(info, cards);
    // The countdown is erased at its old place before the clock moves to the next seat.
    m_seatBoard.EraseCountdown(seat);
    m_seatBoard.StartClock(next);
    m_seatBoard.DrawCountdown();
    m_seatBoard.SetTrickComplete(info.TrickComplete);
    m_cardBoard.RecordTrickPlay(info.Chair, info.PlaysInTrick, cards);
    // The first play of a trick: whatever still lies before the other seats belongs to the trick
    // before.
    if (info.PlaysInTrick == 1) {
        m_cardBoard.ClearOtherPlayed(seat);
    }
    TakePlayedFromHand(seat, info.CardsLeft, cards);
    m_seatBoard.RedrawPanel(seat);
    m_cardBoard.ErasePlayed(seat);
    m_cardBoard.SetPlayedCards(seat, count, cards);
    m_cardBoard.RedrawPlayed(seat);
    m_cardBoard.PlayCardsSound(cards);
    if (info.TrickComplete) {
        EndTrickOnTable(next);
    }
    RedrawBubbles();
    // The rest prepares the own turn and needs a player with cards left.
    if (next != OWN_SEAT || IsLookerOn() || m_cardBoard.CountHandCards(OWN_SEAT) == 0) {
        return;
    }
    m_corrections.Reset();
    // When leading, the finished trick stays visible for 1000 ms and the timer then brings the
    // play button. When following, the button comes at once.
    if (m_seatBoard.GetTrickComplete()) {
        ArmTimer(IDT_TRICK_CLEAR);
    } else {
        ShowPlayButton(TRUE);
        if (m_cardBoard.CountHandCards(0) == 0) {
            // The player before me played his last card: mine all go.
            m_cardBoard.SelectAll(OWN_SEAT, 1);
            PlaySelectedCards();
            return;
        }
        // A selection that is already legal is the player's own choice and is not touched.
        if (!CanPlaySelection()) {
            CGameState* state = GetState();
            CRuleTable rules;
            int mine[HAND_LIST_LEN];
            int suited[HAND_LIST_LEN];
            m_cardBoard.GetHandCards(OWN_SEAT, mine);
            const int lead = FirstListCard(m_cardBoard.GetLeadCards());
            if (state && lead >= 0) {
                const int suit = rules.GetPlaySuit(lead, state->GetTrumpSuit(), state->GetLevel());
                const int n = state->FilterPlaySuit(rules, mine, suited, suit);
                // Cards of the led suit that are no more than the lead are forced, so they are
                // picked in advance. With two cards led and one of that suit in the hand, that one
                // is selected and the player adds another; with three in the hand the choice is
                // his and nothing is selected.
                if (n > 0 && n <= CountCardList(m_cardBoard.GetLeadCards())) {
                    m_cardBoard.SelectAll(OWN_SEAT, 0);
                    m_cardBoard.SelectCards(OWN_SEAT, suited);
                    EnablePlayBySelection();
                    Invalidate(FALSE);
                }
            }
        }
    }
    // In the leading case both timers now run: the trick clears after 1000 ms and the hosted move
    // comes after 2000 ms, so the table is empty by the time the card is played.
    if (m_hosted) {
        ArmTimer(IDT_HOSTED);
    }
}

// Lays the cards before the seat without taking them from its hand and without moving the clock.
// The pause at the end holds this thread for two seconds, so later messages wait until the cards
// have been seen.
void CTableView::OnShowCards(const CardsPlayedInfo& info)
{
    const int seat = ChairToSeat(info.Chair, GetMyChair());
    if (!IsValidSeat(seat)) {
        return;
    }
    int cards[HAND_LIST_LEN];
    const int count = CopyPlayedCards(info, cards);
    m_cardBoard.ClearOtherPlayed(seat);
    m_cardBoard.ErasePlayed(seat);
    m_cardBoard.SetPlayedCards(seat, count, cards);
    m_cardBoard.RedrawPlayed(seat);
    PlayGameSound(SOUND_REFUSED, SOUND_MODE_ASYNC);
    ::Sleep(2000);
}

void CTableView::OnTrickWon(const TrickWonInfo& info)
{
    for (int chair = 0; chair < 4; ++chair) {
        m_seatBoard.SetPoints(chair, info.Points[chair]);
        const int seat = ChairToSeat(chair, GetMyChair());
        if (IsValidSeat(seat)) {
            m_seatBoard.RedrawPanel(seat);
        }
    }
    // Played to its end, so the point cards are collected only after the sound.
    PlayGameSound(SOUND_TRICK_WON, SOUND_MODE_SYNC);
    m_cardBoard.CollectPointCards(info.Winner);
}

void CTableView::OnLookCards(const LookCardsInfo& info)
{
    // The cards matter only to a looker-on, and only when they are those of the chair he watches.
    if (!IsLookerOn() || info.Chair != GetMyChair()) {
        return;
    }
    m_cardBoard.ReplaceHandCodes(OWN_SEAT, info.Cards);
    const int count = info.Count < 0 ? 0 : (info.Count > HAND_LIST_LEN ? HAND_LIST_LEN : info.Count);
    // The hand is sorted only if it holds as many cards as the message announced.
    if (m_cardBoard.CountHandCards(OWN_SEAT) == count) {
        if (CGameState* state = GetState()) {
            m_cardBoard.SortHandRange(OWN_SEAT, state->GetLevel());
        }
    }
    m_cardBoard.SetHandFaceDown(OWN_SEAT, 0);
    m_cardBoard.RedrawHand(OWN_SEAT);
    PlayGameSound(SOUND_BOTTOM, SOUND_MODE_ASYNC);
}

void CTableView::OnLookResult(int watcherId, int allow)
{
    CKobuApp* app = GetKobuApplication();
    // Only a refusal meant for this watcher has an effect, and it turns the hand face down again.
    // It is OnLookCards that turns the hand up.
    if (!app || !IsLookerOn() || watcherId != app->GetMyUserId() || allow != 0) {
        return;
    }
    if (m_cardBoard.IsHandFaceUp(OWN_SEAT)) {
        m_cardBoard.SetHandFaceDown(OWN_SEAT, 1);
        m_cardBoard.RedrawHand(OWN_SEAT);
        PlayGameSound(SOUND_BOTTOM, SOUND_MODE_ASYNC);
    }
}

void CTableView::OnOfflineState(const OfflineStateInfo& info)
{
    CKobuApp* app = GetKobuApplication();
    for (int chair = 0; chair < 4; ++chair) {
        const int now = info.Offline[chair] != 0 ? 1 : 0;
        // Both values are reduced to 0 or 1, so only a change gets through. A repeated message
        // writes no second chat line and does not restart the countdown.
        if (now == (m_seatBoard.GetOffline(chair) != 0 ? 1 : 0)) {
            continue;
        }
        CString name = app ? app->GetPlayerName(chair) : CString();
        CString line;
        if (now == 0) {
            if (m_offlineTimer) {
                KillTableTimer(IDT_OFFLINE);
                m_offlineTimer = 0;
            }
            line.Format("<c=%d>【系统】<c=%d>%s重新回到了游戏!\r\n", 255, 4953725, static_cast<const char*>(name));
        } else if (info.NoCountdown != 0) {
            line.Format("<c=%d>【系统】<c=%d>%s断开了游戏!\r\n", 255, 4953725, static_cast<const char*>(name));
        } else {
            // Only this branch starts the countdown; with NoCountdown set the chat line appears
            // alone and no time-out request will follow.
            ArmTimer(IDT_OFFLINE);
            m_offlineTimer = IDT_OFFLINE;
            line.Format("<c=%d>【系统】<c=%d>%s断开了游戏,2分钟后游戏结束!\r\n", 255, 4953725,
                        static_cast<const char*>(name));
        }
        if (app) {
            app->ShowChatText(line);
        }
        m_seatBoard.SetOffline(chair, now);
        const int seat = ChairToSeat(chair, GetMyChair());
        if (now && IsValidSeat(seat)) {
            m_seatBoard.ShowOfflineMark(seat);
        }
    }
    Invalidate(FALSE);
}

void CTableView::OnSeatCounters(const SeatCountersInfo& info)
{
    // The counters are taken over only once a red five has been seen. The icon areas are repainted
    // in either case.
    if (info.RedFiveSeen != 0) {
        for (int chair = 0; chair < 4; ++chair) {
            m_seatBoard.SetHeartFivesTaken(chair, info.HeartFivesTaken[chair]);
            m_seatBoard.SetDiamondFivesTaken(chair, info.DiamondFivesTaken[chair]);
            m_seatBoard.SetHeartFivesLost(chair, info.HeartFivesLost[chair]);
            m_seatBoard.SetDiamondFivesLost(chair, info.DiamondFivesLost[chair]);
        }
        if (CGameState* state = GetState()) {
            state->SetRedFiveFlag(1);
        }
        PlayGameSound(SOUND_RED_FIVE_SEEN, SOUND_MODE_NOSTOP);
    }
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        CRect area = m_seatBoard.GetIconArea(seat);
        InvalidateRect(&area, FALSE);
    }
}

void CTableView::OnTurn(int chair, int seconds)
{
    const int seat = ChairToSeat(chair, GetMyChair());
    // The seat on the clock has been given time again, so an automatic play still pending for it
    // is dropped.
    if (IsValidSeat(seat) && seat == m_seatBoard.GetClockSeat()) {
        KillTableTimer(IDT_AUTO_PLAY);
    }
    m_seatBoard.SetSecondsLeft(seconds);
}

// ---- actions ----

void CTableView::EnablePlayBySelection()
{
    EnableTableButton(IDC_PLAY, CanPlaySelection());
}

// The one test behind the play button and behind each round of PlaySelectedCards. It fails while
// the clock runs for another seat; the trick-complete flag tells the rules whether the cards are a
// lead or have to follow one.
BOOL CTableView::CanPlaySelection()
{
    CGameState* state = GetState();
    if (!state || IsLookerOn() || m_seatBoard.GetClockSeat() != OWN_SEAT) {
        return FALSE;
    }
    CRuleTable rules;
    return m_cardBoard.IsLegalSelection(OWN_SEAT, m_seatBoard.GetTrickComplete(), rules, *state) ? TRUE : FALSE;
}

void CTableView::ClearSelection()
{
    // Without a selection there is no click sound and no redraw.
    if (m_cardBoard.CountSelected(OWN_SEAT) == 0) {
        return;
    }
    PlayGameSound(SOUND_CLICK, SOUND_MODE_ASYNC);
    m_cardBoard.SelectAll(OWN_SEAT, 0);
    m_cardBoard.RedrawHand(OWN_SEAT);
    // An empty selection can be neither played nor buried, so both buttons go off without asking
    // the rules.
    EnableTableButton(IDC_PLAY, FALSE);
    EnableTableButton(IDC_BURY, FALSE);
}

// Carries out on the table what the server has just accepted, the counterpart of OnCardsPlayed for
// the own seat. It works from the selection, which must still be the one that was sent.
void CTableView::ShowOwnPlay(int n, const int* cards, int nextChair, int trickComplete)
{
    ShowPlayButton(FALSE);
    int rest[HAND_LIST_LEN];
    // What is not selected stays in the hand, so the new hand needs no comparison with the played
    // list.
    const int left = m_cardBoard.GetUnselectedCards(OWN_SEAT, rest);
    m_cardBoard.SetHandCards(OWN_SEAT, left, rest);
    m_cardBoard.RedrawHand(OWN_SEAT);
    m_seatBoard.RedrawPanel(OWN_SEAT);
    m_cardBoard.ErasePlayed(OWN_SEAT);
    m_cardBoard.SetPlayedCards(OWN_SEAT, n, cards);
    m_cardBoard.RedrawPlayed(OWN_SEAT);
    m_cardBoard.PlayCardsSound(cards);
    const int next = ChairToSeat(nextChair, GetMyChair());
    m_seatBoard.EraseCountdown(OWN_SEAT);
    // Without a valid next seat the clock keeps its seat and the trick is not ended here.
    if (IsValidSeat(next)) {
        m_seatBoard.StartClock(next);
        m_seatBoard.DrawCountdown();
    }
    m_seatBoard.SetTrickComplete(trickComplete);
    if (trickComplete && IsValidSeat(next)) {
        EndTrickOnTable(next);
    }
}

void CTableView::PlaySelectedCards()
{
    CKobuApp* app = GetKobuApplication();
    CGameState* state = GetState();
    // Each round sends the selection once: a corrected play comes back as a
    // new selection, at most PLAY_CORRECTIONS_MAX times in a turn.
    while (app && state && !IsLookerOn() && CanPlaySelection()) {
        if (m_pointReview || m_lastTrickReview) {
            m_pointReview = m_lastTrickReview = FALSE;
            Invalidate(FALSE);
            UpdateWindow();
        }
        int selected[HAND_LIST_LEN];
        ClearCardList(selected);
        const int n = m_cardBoard.GetSelectedCards(OWN_SEAT, selected);
        const int ownChair = GetMyChair();
        // A complete trick on the table means that this play leads, so it is noted as the first of
        // a new trick.
        if (m_seatBoard.GetTrickComplete()) {
            m_cardBoard.RecordTrickPlay(ownChair, 1, selected);
        }
        PlayReply reply = {};
        ClearCardList(reply.Cards);
        // Starts as no chair, so that a reply which leaves it unset is not mistaken for chair 0.
        reply.NextChair = -1;
        const BOOL accepted =
            app->GetGameConnection().SendPlayCards(selected, reply.Cards, reply.NextChair, reply.TrickComplete);
        if (accepted) {
            reply.Kind = PlayReplyKind::Accepted;
        } else {
            // A refusal that brings cards is a correction; one with an empty list counts as failed
            // and leads to a new snapshot.
            reply.Count = CountCardList(reply.Cards);
            reply.Kind = reply.Count > 0 ? PlayReplyKind::Corrected : PlayReplyKind::Failed;
        }
        switch (DecidePlayReply(reply, m_corrections)) {
        case PlayFollowUp::Done:
            ShowOwnPlay(n, selected, reply.NextChair, reply.TrickComplete);
            RedrawBubbles();
            // The clock has come back to the own seat, so the next lead is mine. As in
            // OnCardsPlayed, the trick clears after one second and a hosted lead follows after
            // two.
            if (m_seatBoard.GetClockSeat() == OWN_SEAT && !IsLookerOn()) {
                if (m_cardBoard.CountHandCards(OWN_SEAT) > 0) {
                    ArmTimer(IDT_TRICK_CLEAR);
                }
                if (m_hosted) {
                    ArmTimer(IDT_HOSTED);
                }
            }
            return;
        case PlayFollowUp::SendCorrected:
            // The corrected cards replace the old selection entirely; otherwise the next round
            // would send both together.
            m_cardBoard.SelectAll(OWN_SEAT, 0);
            m_cardBoard.SelectCards(OWN_SEAT, reply.Cards);
            m_cardBoard.RedrawHand(OWN_SEAT);
            PlayGameSound(SOUND_REFUSED, SOUND_MODE_SYNC);
            // Goes back to the loop's condition and not merely out of the switch.
            continue;
        case PlayFollowUp::Refetch:
            ResyncTable();
            return;
        }
    }
}

void CTableView::OnPlayCards()
{
    PlaySelectedCards();
}

void CTableView::CallSuit(int suit)
{
    CGameState* state = GetState();
    if (state) {
        // A suit is called with the card of the current level in that suit.
        CallTrump(MakeCardCode(suit, state->GetLevel()));
    }
}

BOOL CTableView::CallTrump(int card)
{
    CKobuApp* app = GetKobuApplication();
    CGameState* state = GetState();
    if (!app || !state || IsLookerOn() || !CCardBoardCore::CanCallTrump(card, state->GetLevel())) {
        return FALSE;
    }
    // Each suit takes 39 codes, so the division gives the suit: card 85 gives 2.
    const UINT button = CallButtonForSuit(card / 39);
    // The button stands for the right to call: when DisableCallButtons has run, this path refuses
    // as well.
    if (button == 0 || !IsTableButtonEnabled(button)) {
        return FALSE;
    }
    const int copies = m_cardBoard.CountCopies(OWN_SEAT, card);
    if (!app->GetGameConnection().SendCallTrump(card, copies)) {
        return FALSE;
    }
    // The state changes only after the server has taken the call, so a refused call leaves the
    // earlier caller and banker in place.
    state->SetCallCard(card);
    state->SetCardsShown(copies);
    state->SetLastCaller(GetMyChair());
    state->SetBanker(GetMyChair());
    state->RedrawInfoPanel();
    // While cards are still being dealt, a call starts no call window.
    if (state->GetDealFinished()) {
        RestartCallClock();
    }
    OnCallState();
    return TRUE;
}

void CTableView::OnBuryBottom()
{
    CKobuApp* app = GetKobuApplication();
    int six[6];
    if (!app || IsLookerOn() || !m_cardBoard.PrepareBury(six)) {
        return;
    }
    CString text;
    // The bury is completed on the table only after the server has accepted the six cards.
    // Otherwise the text filled in by the request is shown.
    if (app->GetGameConnection().SendBuryBottom(text, six)) {
        m_cardBoard.FinishBury();
    } else {
        MessageBox(text, nullptr, MB_ICONINFORMATION);
    }
}

void CTableView::OnStart()
{
    CKobuApp* app = GetKobuApplication();
    CButton* start = GetTableButton(IDC_START);
    // The command also arrives by message after a result, so the button's visibility is checked:
    // once it is hidden, the player has reported ready and a second report is not sent.
    if (!app || IsLookerOn() || !start || !start->IsWindowVisible()) {
        return;
    }
    RequestBody body = BuildIdentityBody(MakeRequestIdentity(app->GetHandOver()));
    CString text;
    if (!app->GetGameConnection().SendPlayerReady(text, body.data())) {
        MessageBox(text, nullptr, MB_ICONINFORMATION);
        if (app->m_pMainWnd) {
            // Posted, so this handler returns before the main window begins to close.
            app->m_pMainWnd->PostMessage(WM_CLOSE);
        }
        return;
    }
    ShowView(start, SW_HIDE);
    m_seatBoard.ShowReadyMark(OWN_SEAT);
    static_cast<CNotifySink*>(app->GetNotifySink())->OnPlayerReady(body.data(), static_cast<int>(body.size()));
}

void CTableView::OnViewBottom()
{
    m_bottomView = TRUE;
    if (!IsLookerOn() && m_cardBoard.ViewBottom()) {
        PlayGameSound(SOUND_CLICK, SOUND_MODE_ASYNC);
        ArmTimer(IDT_BOTTOM_VIEW);
    }
}

void CTableView::OnViewLastTrick()
{
    m_lastTrickReview = TRUE;
    // Both review buttons go off, so that a second review cannot be started over this one; OnTimer
    // enables them again.
    EnableTableButton(IDC_VIEW_LAST_TRICK, FALSE);
    EnableTableButton(IDC_VIEW_POINT_CARDS, FALSE);
    m_cardBoard.ReviewLastTrick();
}

void CTableView::OnViewPointCards()
{
    m_pointReview = TRUE;
    EnableTableButton(IDC_VIEW_LAST_TRICK, FALSE);
    EnableTableButton(IDC_VIEW_POINT_CARDS, FALSE);
    m_cardBoard.ReviewPointCards();
}

void CTableView::OnLookRequest()
{
    CKobuApp* app = GetKobuApplication();
    // There is nothing to ask for while the watched hand is empty or already lies face up.
    if (!app || !IsLookerOn() || m_cardBoard.CountHandCards(OWN_SEAT) == 0 || m_cardBoard.IsHandFaceUp(OWN_SEAT)) {
        return;
    }
    PlayGameSound(SOUND_CLICK, SOUND_MODE_ASYNC);
    ArmTimer(IDT_LOOK_REQUEST);
    EnableTableButton(IDC_LOOK_REQUEST, FALSE);
    app->GetGameConnection().SendLookRequest();
    CString line;
    line.Format(" <c=%d>请求%s给我看牌\r\n", 2906200,
                static_cast<const char*>(app->GetPlayerDisplayName(GetMyChair())));
    app->ShowChatText(line);
}

void CTableView::OnHostOff()
{
    ShowTableButton(IDC_HOST_ON, TRUE);
    ShowTableButton(IDC_HOST_OFF, FALSE);
    m_hosted = FALSE;
    // The state's current chair follows only the snapshots: a pending
    // hosted move goes in every case, so none is made after hosting ends.
    KillTableTimer(IDT_HOSTED);
    // m_hosted is already off, so the repaint of this area leaves the mark out.
    CRect banner = m_seatBoard.GetHostedMarkRect(OWN_SEAT);
    InvalidateRect(&banner, FALSE);
    if (CChatView* chat = FrameChatView()) {
        chat->ShowHostedState(FALSE);
    }
}

// ---- mouse ----

int CTableView::HitTestOwnCard(CPoint point)
{
    return m_cardBoard.HitTestCardAt(point.x, point.y);
}

void CTableView::OnLButtonDown(UINT, CPoint point)
{
    if (IsLookerOn() || m_cardBoard.IsDealing()) {
        return;
    }
    // Stands before the hit test on purpose of order: any left click by the player ends hosting,
    // even one that misses the cards.
    if (m_hosted) {
        OnHostOff();
    }
    const int slot = HitTestOwnCard(point);
    if (slot < 0) {
        return;
    }
    PlayGameSound(SOUND_CLICK, SOUND_MODE_ASYNC);
    m_cardBoard.SetSelected(OWN_SEAT, slot, m_cardBoard.IsSelected(OWN_SEAT, slot) ? 0 : 1);
    m_cardBoard.RedrawHand(OWN_SEAT);
    CGameState* state = GetState();
    // In the bottom phase cards are chosen for burying, so the play button is left alone.
    if (state && !state->IsBottomPhase() && m_seatBoard.GetClockSeat() == OWN_SEAT) {
        EnablePlayBySelection();
    }
}

void CTableView::OnLButtonUp(UINT, CPoint)
{
    if (IsLookerOn() || m_cardBoard.IsDealing()) {
        return;
    }
    // A full hand still contains the bottom cards, so the bury button is offered and not the play
    // button.
    if (m_cardBoard.CountHandCards(OWN_SEAT) == HAND_LIST_LEN) {
        ShowBuryButton(TRUE);
    } else {
        EnablePlayBySelection();
    }
}

// The right button is a shortcut: on an own card it confirms the selection, elsewhere it drops it.
// A confirmation needs the matching button to be enabled and visible, as a click on it would.
void CTableView::OnRButtonDown(UINT, CPoint point)
{
    if (IsLookerOn() || m_cardBoard.IsDealing()) {
        return;
    }
    if (HitTestOwnCard(point) < 0) {
        ClearSelection();
        return;
    }
    CButton* bury = GetTableButton(IDC_BURY);
    // The parked play button is still a visible window, so visibility proves nothing for it and
    // m_playActive is tested in addition.
    CButton* play = GetTableButton(IDC_PLAY);
    if (m_cardBoard.CountHandCards(OWN_SEAT) == HAND_LIST_LEN) {
        if (bury && bury->IsWindowEnabled() && bury->IsWindowVisible()) {
            OnBuryBottom();
        }
    } else if (play && play->IsWindowEnabled() && play->IsWindowVisible() && m_playActive) {
        PlaySelectedCards();
    }
}

void CTableView::OnMouseMove(UINT, CPoint point)
{
    SetCursorState(HitTestOwnCard(point) >= 0 ? TABLE_CURSOR_HAND : TABLE_CURSOR_ARROW);
}

// ---- timers ----

void CTableView::ArmTimer(UINT id, int seat)
{
    // Not meant for IDT_CALL_TRUMP, since 0 call seconds are passed; RestartCallClock arms that
    // one. The seat changes the period only for IDT_AUTO_PLAY.
    SetTableTimer(id, static_cast<UINT>(TableTimerPeriod(static_cast<int>(id), GetMyChair(), seat, 0)));
}

void CTableView::OnClockTick()
{
    ClockState clock = {m_seatBoard.IsClockRunning() != 0, m_seatBoard.GetSecondsLeft(), m_seatBoard.GetClockSeat(),
                        m_seatBoard.GetWarningSounds() != 0};
    ::ClockTick tick = DecideClockTick(clock);
    if (!tick.Ticked) {
        return;
    }
    // Stored before the expiry is handled, because that step may set the seconds anew, for example
    // to 1 after a bury.
    m_seatBoard.SetSecondsLeft(tick.SecondsLeft);
    m_seatBoard.DrawCountdown();
    if (tick.Sound != 0) {
        PlayGameSound(static_cast<UINT>(tick.Sound), SOUND_MODE_ASYNC);
    }
    if (tick.Expired) {
        OnCountdownExpired();
    }
}

// Carries out a move chosen by DecideExpiry or DecideHostedMove. The plays take the same way as a
// click: select, then PlaySelectedCards, which still checks the rules and the turn.
void CTableView::PlayOwnMove(int move)
{
    switch (static_cast<OwnMove>(move)) {
    case OwnMove::AutoBury:
        m_cardBoard.AutoBury();
        break;
    case OwnMove::PlayLastCard:
        // Cards the player had picked are dropped first, so exactly one card is led.
        m_cardBoard.SelectAll(OWN_SEAT, 0);
        m_cardBoard.SelectLastCard(OWN_SEAT);
        EnablePlayBySelection();
        PlaySelectedCards();
        break;
    case OwnMove::PlayFollowHint: {
        CGameState* state = GetState();
        CRuleTable rules;
        int hint[HAND_LIST_LEN];
        ClearCardList(hint);
        // Without a hint the present selection stays, and PlaySelectedCards sends it only if it is
        // legal.
        if (state && m_cardBoard.SelectFollowHint(hint, rules, *state)) {
            m_cardBoard.SelectAll(OWN_SEAT, 0);
            m_cardBoard.SelectCards(OWN_SEAT, hint);
        }
        EnablePlayBySelection();
        PlaySelectedCards();
        break;
    }
    case OwnMove::None:
        break;
    }
}

void CTableView::OnCountdownExpired()
{
    CKobuApp* app = GetKobuApplication();
    CGameState* state = GetState();
    if (!app || !state) {
        return;
    }
    const int seat = m_seatBoard.GetClockSeat();
    // The fields are filled by position, so this order must match that of ExpiryInput. An invalid
    // seat counts as holding no cards.
    ExpiryInput in = {IsLookerOn() != FALSE,
                      app->IsGameRunning() != FALSE,
                      seat,
                      GetMyChair(),
                      IsValidSeat(seat) ? m_cardBoard.CountHandCards(seat) : 0,
                      m_seatBoard.GetTrickComplete() != 0};
    ExpiryActions a = DecideExpiry(in, *state);
    if (a.ArmResume) {
        SetTableTimer(IDT_RESUME, static_cast<UINT>(a.ResumeDelayMs));
        m_resumeTimer = IDT_RESUME;
    }
    if (a.ArmAutoPlay) {
        SetTableTimer(IDT_AUTO_PLAY, static_cast<UINT>(a.AutoPlayDelayMs));
    }
    // The move comes before the seconds: an accepted play starts the clock of the next seat, and
    // as a play carries -1 in SecondsAfter, that clock is not overwritten.
    PlayOwnMove(static_cast<int>(a.Move));
    if (a.SecondsAfter >= 0) {
        m_seatBoard.SetSecondsLeft(a.SecondsAfter);
    }
    // Hosting starts after the move, and OnHostOn arms the timer that takes over from there.
    if (a.HostOn && !m_hosted) {
        OnHostOn();
    }
}

void CTableView::DoHostedAction()
{
    HostedMove move = DecideHostedMove(m_cardBoard.CountHandCards(OWN_SEAT), m_seatBoard.GetClockSeat(),
                                       m_seatBoard.GetTrickComplete() != 0);
    PlayOwnMove(static_cast<int>(move.Move));
    if (move.SecondsAfter >= 0) {
        m_seatBoard.SetSecondsLeft(move.SecondsAfter);
    }
}

// ---- the hand's end, entering and re-synchronising ----

void CTableView::OnGameResult(const GameResultInfo& result)
{
    CKobuApp* app = GetKobuApplication();
    CGameState* state = GetState();
    if (!app || !state) {
        return;
    }
    // Clock, requests and buttons stop before the bottom is laid open, so nothing of the finished
    // hand fires into the result.
    ResetTable();
    m_cardBoard.SetBottomCards(result.Bottom, state->GetLevel());
    m_cardBoard.SetBottomLayout(true);
    m_cardBoard.ShowBottom(1);
    m_cardBoard.SetResultShowing(1);
    if (result.bRedFive) {
        for (int chair = 0; chair < 4; ++chair) {
            m_seatBoard.SetHeartFivesTaken(chair, result.HeartFivesTaken[chair]);
            m_seatBoard.SetDiamondFivesTaken(chair, result.DiamondFivesTaken[chair]);
            m_seatBoard.SetHeartFivesLost(chair, result.HeartFivesLost[chair]);
            m_seatBoard.SetDiamondFivesLost(chair, result.DiamondFivesLost[chair]);
        }
        state->SetRedFiveFlag(1);
    }
    Invalidate(FALSE);
    // Painted now, so the opened bottom cards are on the screen before the dialog comes up.
    UpdateWindow();
    if (CTableView2* board = GetScoreBoard()) {
        board->AddHandResult(state->GetGameNumber(), result.ScoreChange);
    }
    ResultNames names;
    for (int i = 0; i < 4; ++i) {
        names.Player[i] = static_cast<const char*>(app->GetPlayerName(i));
        names.Seat[i] = m_seatBoard.GetSeatName(i);
    }
    HWND mainWindow = app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    CResultDlg dialog;
    dialog.LoadBackground(result.bRedFive ? TRUE : FALSE, static_cast<const char*>(app->GetExeDir()));
    dialog.SetTexts(BuildResultTexts(result, GetMyChair(), names));
    dialog.SetTableView(m_hWnd, GetStoredWidth(), GetStoredHeight());
    PlayGameSound(RESULT_SOUND, SOUND_MODE_ASYNC);
    const BOOL alive = RunResultDialog(dialog, mainWindow);
    // Messages are still handled while the dialog is open, so the table's window may be gone by
    // now. The dialog's answer is tested first, and only then is m_hWnd read.
    AfterResult after = DecideAfterResult(result, alive != FALSE && ::IsWindow(m_hWnd));
    if (!after.ResetForNextGame) {
        return;
    }
    m_cardBoard.SetResultShowing(0);
    NextHandPlan plan = PlanNextHand(result);
    // The plan worked out from the result decides the next banker and the levels; the state here
    // still holds those of the finished hand.
    ResetForNextGame(plan.NextBanker, plan.BankerLevel, plan.Levels, plan.LevelChange);
    if (after.PostStart) {
        // Posted, so OnStart runs only after this handler has returned and the table has been
        // reset.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
    }
}

void CTableView::ResetForNextGame(int nextBanker, int bankerLevel, const int* levels, int levelChange)
{
    CKobuApp* app = GetKobuApplication();
    CGameState* state = GetState();
    if (!app || !state ||
        !MayResetForNextGame(m_cardBoard.IsDealing(), app->IsGameRunning() != FALSE,
                             m_cardBoard.CountHandCards(OWN_SEAT))) {
        return;
    }
    m_cardBoard.LayoutPlayed();
    m_cardBoard.LayoutHands();
    m_cardBoard.ClearBottom();
    m_cardBoard.LayoutDeck();
    m_cardBoard.FillDeck();
    m_seatBoard.ClearClock();
    m_seatBoard.ClearPanels();
    m_seatBoard.LoadSeatPlayers();
    // The flag is set after ClearPanels, which would wipe it. After a level change no banker is
    // marked.
    if (levelChange == 0 && IsValidChair(nextBanker)) {
        m_seatBoard.SetBankerFlag(nextBanker, 1);
    }
    int next[8];
    for (int i = 0; i < 8; ++i) {
        // A level change puts all eight levels back to 1; otherwise the planned ones are taken
        // over.
        next[i] = levelChange != 0 ? 1 : levels[i];
    }
    state->SetLevel(bankerLevel);
    state->SetLevels(next);
    state->SetTrumpSuit(0);
    state->SetBanker(nextBanker);
    state->SetRedFiveFlag(0);
    // Hosting does not carry over into the next game, and no review flag may outlive the cards it
    // showed.
    m_hosted = m_bottomView = m_pointReview = m_lastTrickReview = FALSE;
    Invalidate(FALSE);
    if (!IsLookerOn()) {
        ShowTableButton(IDC_START, TRUE);
    }
    if (CTableView2* board = GetScoreBoard()) {
        board->OnGameStart();
    }
}

// Replaces the table with the server's picture of it. TRUE means that both boards were rebuilt; on
// FALSE the program is already closing.
BOOL CTableView::ResyncTable()
{
    CKobuApp* app = GetKobuApplication();
    if (!app) {
        return FALSE;
    }
    ResetTable();
    if (DecideResync(app->GetGameConnection().RequestTableSnapshot() != FALSE) == ResyncStep::RestoreBoard) {
        m_seatBoard.LoadFromGameState();
        m_cardBoard.RestoreFromSnapshot();
        // The rebuilt turn starts with its full number of corrections, or the first one after a
        // fetch could lead straight to another fetch.
        m_corrections.Reset();
        // The restore shows the hosting button as if not hosted: keep the
        // buttons with the mode, and a hosted player's turn goes on.
        if (m_hosted) {
            ShowTableButton(IDC_HOST_ON, FALSE);
            ShowTableButton(IDC_HOST_OFF, TRUE);
            if (ShouldArmHosted(true, IsLookerOn() != FALSE, m_seatBoard.GetClockSeat())) {
                ArmTimer(IDT_HOSTED);
            }
        }
        Invalidate(FALSE);
        return TRUE;
    }
    // Without a snapshot the table cannot be continued: the restart is noted, the connection
    // closed and the main window asked to close after the callers have returned.
    app->SetRestartOnExit(TRUE);
    app->CloseConnection();
    if (app->m_pMainWnd) {
        app->m_pMainWnd->PostMessage(WM_CLOSE);
    }
    return FALSE;
}

// ---- chat bubbles ----

CRect CTableView::GetBubbleRect(int seat)
{
    if (!IsValidSeat(seat)) {
        return CRect(0, 0, 0, 0);
    }
    // The bubble hangs on the seat's played area and moves with the layout. Each case yields 187 x
    // 144 pixels, the size DrawBubble paints; at position 0, left - 62 to left + 125 makes 187.
    BoardRect a = m_cardBoard.GetPlayedRect(seat);
    switch (seat) {
    case 0:
        return CRect(a.left - 62, a.top + 144, a.left + 125, a.top + 288);
    case 1:
        return CRect(a.left, a.top, a.left + 187, a.top + 144);
    case 2:
        return CRect(a.right - 187, a.top - 144, a.right, a.top);
    default:
        return CRect(a.right - 187, a.top - 72, a.right, a.top + 72);
    }
}

void CTableView::DrawBubble(CDC* dc, int seat)
{
    if (!dc || !IsValidSeat(seat)) {
        return;
    }
    CRect r = GetBubbleRect(seat);
    m_bubbles[seat].Draw(dc->GetSafeHdc(), r.left, r.top, 187, 144);
    // The text box is 137 x 74 pixels inside the bubble and sits 15 pixels lower at positions 0
    // and 1, which use other pictures than 2 and 3.
    const int textTop = seat <= 1 ? r.top + 50 : r.top + 35;
    CRect text(r.left + 25, textTop, r.left + 162, textTop + 74);
    CFont* old = m_buttonFont.GetSafeHandle() ? dc->SelectObject(&m_buttonFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    // DT_EDITCONTROL leaves out a last line that would fit only in part, so long texts end on a
    // whole line.
    dc->DrawText(m_bubbleTexts[seat].c_str(), -1, &text, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    // The DC is the kept paint buffer and outlives this call, so the font must not stay selected
    // in it.
    if (old) {
        dc->SelectObject(old);
    }
}

// Called after a play has been drawn onto the table, which may have covered a bubble; only the
// positions that show one are repainted.
void CTableView::RedrawBubbles()
{
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        if (m_bubbleChairs[seat] != -1) {
            CRect rect = GetBubbleRect(seat);
            InvalidateRect(&rect, FALSE);
        }
    }
}

void CTableView::ShowChatBubble(const ChatRecord& record)
{
    const int chair = record.Identity.Chair;
    const GameUserInfo* sender = GetPlayerRecord(chair);
    // The user id must be that of the player now in the chair, so a line from someone who has left
    // or only watches gets no bubble.
    if (!sender || sender->UserId != record.Identity.UserId || IsSmallScreen() || m_dealAndCall) {
        return;
    }
    // One byte longer than the record's field and filled with zeros, so a text that uses the whole
    // field still ends.
    char text[sizeof record.Text + 1] = {};
    std::memcpy(text, record.Text, sizeof record.Text);
    if (std::strstr(text, "<z=")) {
        return;
    }
    // The chat pane's operation: the reset tags go, nothing else.
    char plain[sizeof record.Text + 1] = {};
    const int seat = ChairToSeat(chair, GetMyChair());
    if (!StripChatMarkup(text, plain, sizeof plain) || !IsValidSeat(seat)) {
        return;
    }
    m_bubbleChairs[seat] = chair;
    m_bubbleTexts[seat] = plain;
    // A new line in the same bubble restarts its 10 seconds; the timer of the old line would
    // otherwise remove the new one too early.
    KillTableTimer(static_cast<UINT>(BubbleTimerId(seat)));
    ArmTimer(static_cast<UINT>(BubbleTimerId(seat)), seat);
    CRect rect = GetBubbleRect(seat);
    InvalidateRect(&rect, FALSE);
}
