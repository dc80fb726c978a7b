/*
 * Turns the server's numbered notifications into state changes and screen updates. OnServerNotify
 * picks a handler by type; the handler copies the raw body into a record, checks the ranges it
 * depends on and normally drops a bad body before anything changes. Where a notification changes
 * the game state, the state is written before the table is told to show the result, because
 * several table calls carry no data of their own. The panes are looked up afresh through the main
 * frame and may be null, so the state advances even when there is nothing to draw on.
 */
#include "notify_sink.h"

#include "chat_lines_core.h"
#include "chat_view.h"
#include "dialogs_core.h"
#include "player_view.h"
#include "game_records.h"
#include "kobu_app.h"
#include "game_result.h"
#include "game_state_core.h"
#include "main_frame.h"
#include "records.h"
#include "seat_map.h"
#include "table_view.h"

#include <cstring>

// Types named here end with their own handler and do not reach the framework; any other type goes
// to the base class unchanged. Chat and player-left messages have no case because they are handled
// in overrides of their own.
void CNotifySink::OnServerNotify(int type, const uint8_t* body, int length)
{
    switch (type) {
    case NTF_GAME_START:
        OnGameStart(body, length);
        break;
    case REQ_READY:
        OnPlayerReady(body, length);
        break;
    case NTF_CALL_STATE:
        OnCallState(body, length);
        break;
    case NTF_TRUMP_DECIDED:
        OnTrumpDecided(body, length);
        break;
    case NTF_BOTTOM_CARDS:
        OnBottomCards(body, length);
        break;
    case NTF_CARDS_PLAYED:
        OnCardsPlayed(body, length);
        break;
    case NTF_SHOW_CARDS:
        OnShowCards(body, length);
        break;
    case NTF_TRICK_WON:
        OnTrickWon(body, length);
        break;
    case NTF_GAME_RESULT:
        OnGameResult(body, length);
        break;
    case NTF_OFFLINE_STATE:
        OnOfflineState(body, length);
        break;
    case NTF_SEAT_COUNTERS:
        OnSeatCounters(body, length);
        break;
    case NTF_TURN:
        OnTurn(body, length);
        break;
    case NTF_LOOK_CARDS:
        OnLookCards(body, length);
        break;
    case NTF_LOOK_RESULT:
        OnLookResult(body, length);
        break;
    case REQ_ASK_LOOK:
        OnLookRequest(body, length);
        break;
    case REQ_ASK_QUIT:
        OnQuitRequest(body, length);
        break;
    case REQ_QUIT_ANSWER:
        OnQuitAnswer(body, length);
        break;
    default:
        CGameNotifySink::OnServerNotify(type, body, length);
        break;
    }
}

// The cast yields null both when there is no main frame and when the frame is of another class, so
// callers need a single null test. The same holds for the two getters below.
CTableView* CNotifySink::GetTableView()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    return frame ? frame->GetGameTableView() : nullptr;
}

CPlayerView* CNotifySink::GetGamePlayerView()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    return frame ? frame->GetGamePlayerView() : nullptr;
}

CChatView* CNotifySink::GetGameChatView()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    return frame ? frame->GetGameChatView() : nullptr;
}

void CNotifySink::OnGameStart(const uint8_t* body, int length)
{
    // The cast keeps the comparison signed: a length of -1 counts as too short, whereas against
    // the unsigned sizeof it would convert to a huge value and pass.
    if (!body || length < static_cast<int>(sizeof(GameStartInfo)) || !m_gameState) {
        return;
    }
    GameStartInfo start;
    // Copying the bytes instead of casting the pointer gives an aligned record whatever address
    // the body starts at.
    std::memcpy(&start, body, sizeof start);
    // Chairs that are none (-1) or a chair, codes that are none or a card.
    for (int chair : {start.nBanker, start.nCurrentChair, start.nFirstDealChair, start.nFirstPlayChair}) {
        if (chair != -1 && !IsValidChair(chair)) {
            return;
        }
    }
    if (!AreCardCodes(start.Hand, HAND_LIST_LEN, true) || !AreCardCodes(start.Bottom, 6, true)) {
        return;
    }
    // The checks above come first, so a body that fails one changes nothing. The state is filled
    // before both panes are called, since ShowGameNumber and OnGameStart are passed no data.
    m_gameState->ApplyGameStart(&start);
    m_gameState->MarkGameStarted();
    if (CChatView* chat = GetGameChatView()) {
        chat->ShowGameNumber();
    }
    if (CTableView* table = GetTableView()) {
        table->OnGameStart();
    }
}

void CNotifySink::OnPlayerReady(const uint8_t* body, int length)
{
    RequestIdentity identity;
    if (!ReadNotifyRecord(body, length, identity)) {
        return;
    }
    // The chat pane is handed the raw body and the table just the chair, so this test has to stand
    // before both calls.
    if (!IsValidChair(identity.Chair)) {
        return;
    }
    if (CChatView* chat = GetGameChatView()) {
        chat->ShowPlayerReady(body, length);
    }
    if (CTableView* table = GetTableView()) {
        table->OnPlayerReady(identity.Chair);
    }
}

void CNotifySink::OnCallState(const uint8_t* body, int length)
{
    CallStateInfo info;
    if (!m_gameState || !ReadNotifyRecord(body, length, info)) {
        return;
    }
    if (!IsValidChair(info.Caller) || info.CallCard < 0 || info.CallCard > CARD_CODE_MAX) {
        return;
    }
    CTableView* table = GetTableView();
    if (info.RestartClock != 0 && table) {
        table->RestartCallClock();
    }
    m_gameState->SetCallCard(info.CallCard);
    // Held to the range 0 to 3: -1 is stored as 0 and 5 as 3, so an odd count is adjusted and the
    // call still goes through.
    m_gameState->SetCardsShown(info.Shown < 0 ? 0 : (info.Shown > 3 ? 3 : info.Shown));
    m_gameState->SetLastCaller(info.Caller);
    // The caller stands as banker for now; OnTrumpDecided sets the banker again from its own
    // record.
    m_gameState->SetBanker(info.Caller);
    if (table) {
        table->RedrawInfoPanel();
        table->OnCallState();
    }
}

// Once the record is read, just the banker and the bottom cards can cause it to be dropped; the
// other fields are replaced by usable values, so the phase still changes. The state is complete
// before OnTrumpDecided and ShowTrumpCaller run, as neither is passed any data.
void CNotifySink::OnTrumpDecided(const uint8_t* body, int length)
{
    TrumpDecidedInfo info;
    if (!m_gameState || !ReadNotifyRecord(body, length, info)) {
        return;
    }
    if (!IsValidChair(info.Banker) || !AreCardCodes(info.Bottom, 6, true)) {
        return;
    }
    m_gameState->MarkTrumpDecided();
    CTableView* table = GetTableView();
    if (table) {
        table->KillCallClock();
    }
    // Unlike in OnCallState the stored count is at least 1: zero is raised here and negatives two
    // lines down, so 0 gives 1, -2 gives 1 and 5 gives 3.
    const int shown = info.Shown == 0 ? 1 : info.Shown;
    m_gameState->SetBanker(info.Banker);
    m_gameState->SetCardsShown(shown < 0 ? 1 : (shown > 3 ? 3 : shown));
    m_gameState->SetCallCard(info.CallCard >= -1 && info.CallCard <= CARD_CODE_MAX ? info.CallCard : -1);
    m_gameState->SetTrumpSuit(info.TrumpSuit >= 0 && info.TrumpSuit <= 4 ? info.TrumpSuit : 4);
    // An invalid caller falls back to the banker, which has already been checked.
    m_gameState->SetLastCaller(IsValidChair(info.Caller) ? info.Caller : info.Banker);
    m_gameState->SetBottom(info.Bottom);
    if (table) {
        table->OnTrumpDecided();
    }
    if (CChatView* chat = GetGameChatView()) {
        chat->ShowTrumpCaller();
    }
}

void CNotifySink::OnBottomCards(const uint8_t* body, int length)
{
    BottomCardsInfo info;
    if (!m_gameState || !ReadNotifyRecord(body, length, info) || !AreCardCodes(info.Bottom, 6, true)) {
        return;
    }
    // Phase and cards are both set before the table's OnBottomCards, which is passed neither.
    m_gameState->MarkBottomBuried();
    m_gameState->SetBottom(info.Bottom);
    if (CTableView* table = GetTableView()) {
        table->OnBottomCards();
    }
}

void CNotifySink::OnCardsPlayed(const uint8_t* body, int length)
{
    CardsPlayedInfo info;
    if (!m_gameState || !ReadCardsPlayed(body, length, info)) {
        return;
    }
    // One field out of range refuses the whole record, because it goes into the game state next.
    // PlaysInTrick counts from 1, so 0 is refused as well.
    if (!IsValidChair(info.Chair) || !IsValidChair(info.NextChair) || info.PlaysInTrick < 1 || info.PlaysInTrick > 4 ||
        info.CardsLeft < 0 || info.CardsLeft > HAND_LIST_LEN) {
        return;
    }
    m_gameState->StoreSeatCards(&info);
    if (CTableView* table = GetTableView()) {
        table->OnCardsPlayed(info);
    }
}

// The record goes to the table alone and the game state stays as it is, so this handler, unlike
// OnCardsPlayed, also works when no state has been set.
void CNotifySink::OnShowCards(const uint8_t* body, int length)
{
    CardsPlayedInfo info;
    if (!ReadCardsPlayed(body, length, info) || !IsValidChair(info.Chair)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnShowCards(info);
    }
}

void CNotifySink::OnTrickWon(const uint8_t* body, int length)
{
    TrickWonInfo info;
    if (!ReadNotifyRecord(body, length, info) || !IsValidChair(info.Winner)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnTrickWon(info);
    }
}

void CNotifySink::OnGameResult(const uint8_t* body, int length)
{
    GameResultInfo result;
    if (!m_gameState || !ReadNotifyRecord(body, length, result)) {
        return;
    }
    CTableView* table = GetTableView();
    // Hosting is switched off before MarkIdle, while the state still describes the running hand;
    // the panes get the result after it.
    if (table && table->IsHosted()) {
        table->OnHostOff();
    }
    m_gameState->MarkIdle();
    if (CPlayerView* players = GetGamePlayerView()) {
        players->ApplyGameResult(&result);
    }
    if (CChatView* chat = GetGameChatView()) {
        chat->ShowNextGameInfo(result);
    }
    if (table) {
        table->OnGameResult(result);
    }
}

void CNotifySink::OnOfflineState(const uint8_t* body, int length)
{
    OfflineStateInfo info;
    if (!ReadNotifyRecord(body, length, info)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnOfflineState(info);
    }
}

void CNotifySink::OnSeatCounters(const uint8_t* body, int length)
{
    SeatCountersInfo info;
    if (!ReadNotifyRecord(body, length, info)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnSeatCounters(info);
    }
}

void CNotifySink::OnTurn(const uint8_t* body, int length)
{
    TurnInfo info;
    // A turn that arrives during the calling phase is ignored.
    if (!m_gameState || !ReadNotifyRecord(body, length, info) || m_gameState->IsCallingPhase() ||
        !IsValidChair(info.Chair)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        // The bottom phase has its own time allowance, so the phase at the moment of arrival
        // decides which number of seconds the table gets.
        table->OnTurn(info.Chair,
                      m_gameState->IsBottomPhase() ? m_gameState->GetBottomSeconds() : m_gameState->GetMoveSeconds());
    }
}

void CNotifySink::OnLookCards(const uint8_t* body, int length)
{
    LookCardsInfo info;
    if (!ReadLookCards(body, length, info) || !IsValidChair(info.Chair)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnLookCards(info);
    }
}

void CNotifySink::OnLookResult(const uint8_t* body, int length)
{
    LookAnswerRecord answer;
    if (!ReadNotifyRecord(body, length, answer)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnLookResult(answer.Watcher, answer.Allow);
    }
    if (CChatView* chat = GetGameChatView()) {
        chat->ShowLookResult(answer);
    }
}

void CNotifySink::OnChatNotify(const uint8_t* body, int length)
{
    // The base runs before any check, so a body too short for ChatRecord or with an invalid chair
    // still gets the framework's handling and loses just the bubble.
    CGameNotifySink::OnChatNotify(body, length);
    ChatRecord record;
    if (!ReadNotifyRecord(body, length, record) || !IsValidChair(record.Identity.Chair)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->ShowChatBubble(record);
    }
}

void CNotifySink::OnLookRequest(const uint8_t* body, int length)
{
    RequestIdentity watcher;
    CKobuApp* app = GetKobuApp();
    if (!app || !ReadNotifyRecord(body, length, watcher)) {
        return;
    }
    if (app->GetRejectKanPaiAsk() != 0 || app->IsUnwelcome(watcher.UserId)) {
        return;
    }
    if (CPlayerView* players = GetGamePlayerView()) {
        players->ShowLookRequest(watcher.UserId);
    }
}

void CNotifySink::OnPlayerLeft(const uint8_t* body, int length)
{
    // Runs first and without conditions. With no application or a short body the method stops
    // after it, and neither the box nor the close follows.
    CGameNotifySink::OnPlayerLeft(body, length);
    PlayerLeftInfo info;
    CKobuApp* app = GetKobuApp();
    if (!app || !ReadNotifyRecord(body, length, info)) {
        return;
    }
    CWnd* main = GetMainFrame();
    const HWND window = main ? main->GetSafeHwnd() : nullptr;
    if (window) {
        ::SetForegroundWindow(window);
    }
    const std::string text = FormatPlayerLeftText(app->GetPlayerDisplayName(info.Chair).GetString(), info);
    app->ShowCountdownBox(text.c_str(), PLAYER_LEFT_BOX_SECONDS, PLAYER_LEFT_BOX_TYPE);
    // The box's loop may have seen the window go: only the saved handle.
    if (window && ::IsWindow(window)) {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

void CNotifySink::OnQuitRequest(const uint8_t* body, int length)
{
    QuitRequestRecord request;
    CKobuApp* app = GetKobuApp();
    if (!app || !ReadNotifyRecord(body, length, request)) {
        return;
    }
    // The pop-up reads the reason within its 64-byte field.
    if (CPlayerView* players = GetGamePlayerView()) {
        players->ShowQuitRequest(request.Identity.UserId, request.Reason);
    }
    // The chat line is written even when there is no player list to show the pop-up. The formatted
    // string is a temporary that lives until the call ends, so the pointer is valid just for its
    // duration.
    app->ShowChatText(FormatQuitChatLine(app->GetUserName(request.Identity.UserId).GetString()).c_str());
}

void CNotifySink::OnQuitAnswer(const uint8_t* body, int length)
{
    QuitAnswerRecord answer;
    CKobuApp* app = GetKobuApp();
    if (!app || !ReadNotifyRecord(body, length, answer)) {
        return;
    }
    app->ShowChatText(FormatQuitAnswerLine(app->GetUserName(answer.Identity.UserId).GetString(), answer.Agree != 0,
                                           app->GetUserName(answer.Requester).GetString())
                          .c_str());
}
