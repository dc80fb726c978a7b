/*
 * Turns the game's actions into server requests. Each Send method builds a body, usually headed by
 * OwnIdentity, and passes it to SendGameRequest, which refuses looker-on requests, calls the
 * framework and hands back code and reply. Waited requests judge the reply before they return; for
 * the others the result tells only whether the sending succeeded. The table snapshot and the play
 * need SetGameState to have been called first.
 */
#include "connection.h"

#include "game_state_core.h"
#include "kobu_app.h"
#include "main_frame.h"
#include "rule_table.h"
#include "seat_map.h"
#include "table_view.h"

#include <memory>

namespace {

// A reply body (new[]) freed whatever way the request ends.
struct ReplyHolder {
    // Passed by reference as the reply pointer, so the destructor frees whatever the request
    // stored; delete[] of null does nothing.
    uint8_t* body = nullptr;
    ~ReplyHolder() { delete[] body; }
};

}  // namespace

CConnection::CConnection(CGameConnectionHost* host) : CGameConnection(nullptr, 0, 0, 0, host) {}

CConnection::~CConnection() = default;

int CConnection::GetRequestTimeout(int type)
{
    return GetGameRequestTimeout(type);
}

void CConnection::GetReplyText(CString& text, int code)
{
    CGameConnection::GetReplyText(text, code);
}

// Without a host the identity is empty; the body built from it never leaves, because
// SendGameRequest refuses in that case.
RequestIdentity CConnection::OwnIdentity() const
{
    CGameConnectionHost* host = GetHost();
    return host ? MakeRequestIdentity(host->GetHandOver()) : RequestIdentity{};
}

BOOL CConnection::IsLookerOn() const
{
    CGameConnectionHost* host = GetHost();
    return host && host->GetHandOver().LookerOn;
}

// Sets reply, replyLength and code before any refusal, so a caller finds null, 0 and RC_FAILED
// when nothing was sent. An old reply must be freed before the call, since the pointer is
// overwritten.
BOOL CConnection::SendGameRequest(CString& errorText, int id, const RequestBody& body, int& code, uint8_t*& reply,
                                  int& replyLength, BOOL wait)
{
    reply = nullptr;
    replyLength = 0;
    code = RC_FAILED;
    // The host is tested first: IsLookerOn answers FALSE without one and would let the request
    // through.
    if (!GetHost() || (IsLookerOn() && !LookerOnMaySend(id))) {
        return FALSE;
    }
    int length = static_cast<int>(body.size());
    // length goes in as the body's size and comes back as the reply's, which is why it is a
    // variable and is read again afterwards.
    BOOL sent = SendRequest(errorText, id, length, body.data(), code, reply, wait);
    replyLength = sent ? length : 0;
    return sent;
}

// For requests whose outcome the caller does not look at: error text, code and reply are dropped,
// and TRUE does not mean that the server agreed.
BOOL CConnection::SendGameRequest(int id, const RequestBody& body, BOOL wait)
{
    CString text;
    int code = 0;
    int length = 0;
    ReplyHolder reply;
    return SendGameRequest(text, id, body, code, reply.body, length, wait);
}

BOOL CConnection::RequestTableSnapshot()
{
    CString text;
    int code = 0;
    int length = 0;
    ReplyHolder reply;
    if (!SendGameRequest(text, REQ_GET_TABLE_DATA, BuildIdentityBody(OwnIdentity()), code, reply.body, length, TRUE)) {
        return FALSE;
    }
    // Tested after the sending, so without a game state the request still goes out and its reply
    // is discarded.
    if (!m_gameState) {
        return FALSE;
    }
    return ReadSnapshotReply(code, reply.body, length, m_gameState->GetSnapshotBuffer());
}

BOOL CConnection::SendPlayerReady(CString& errorText, const void* body)
{
    if (!body) {
        return FALSE;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(body);
    // Reads sizeof(IdentityRequest) bytes from body, so the caller's buffer must be at least that
    // long.
    RequestBody copy(bytes, bytes + sizeof(IdentityRequest));
    int code = 0;
    int length = 0;
    ReplyHolder reply;
    return SendGameRequest(errorText, REQ_READY, copy, code, reply.body, length, FALSE);
}

BOOL CConnection::SendLookRequest()
{
    return SendGameRequest(REQ_ASK_LOOK, BuildIdentityBody(OwnIdentity()), FALSE);
}

BOOL CConnection::SendLookAnswer(int watcherId, int allow)
{
    return SendGameRequest(REQ_LOOK_ANSWER, BuildLookAnswerBody(OwnIdentity(), watcherId, allow), FALSE);
}

// nextChair and trickComplete are written only on TRUE, corrected only for a Corrected reply. A
// caller therefore has to tell a correction from a plain failure by whether corrected, cleared
// beforehand, now holds cards.
BOOL CConnection::SendPlayCards(const int* selected, int* corrected, int& nextChair, int& trickComplete)
{
    CGameConnectionHost* host = GetHost();
    if (!selected || !host || !m_gameState) {
        return FALSE;
    }
    // A rules object of the game's own for the play's type.
    auto rules = std::make_unique<CRuleTable>();
    // Trump suit and level come from the game state at this moment, as the type of the play
    // depends on them.
    RequestBody body = BuildPlayCardsBody(OwnIdentity(), host->GetMachineId(), selected, *rules,
                                          m_gameState->GetTrumpSuit(), m_gameState->GetLevel());
    CString text;
    int code = 0;
    int length = 0;
    ReplyHolder reply;
    if (!SendGameRequest(text, REQ_PLAY_CARDS, body, code, reply.body, length, TRUE)) {
        return FALSE;
    }
    const PlayReply read = ReadPlayReply(code, reply.body, length);
    if (read.Kind == PlayReplyKind::Accepted) {
        nextChair = read.NextChair;
        trickComplete = read.TrickComplete;
        return TRUE;
    }
    if (read.Kind == PlayReplyKind::Corrected && corrected) {
        // Stops at HAND_LIST_LEN whatever Count says, so corrected needs that many entries; those
        // past Count are not touched.
        for (int i = 0; i < read.Count && i < HAND_LIST_LEN; ++i) {
            corrected[i] = read.Cards[i];
        }
    }
    return FALSE;
}

// The table view keeps the clock by seat, so the seat is converted with the own chair as
// reference. A missing application, frame, view or host gives -1.
int CConnection::GetClockChair()
{
    CKobuApp* app = GetKobuApp();
    CMainFrame* frame = app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    CTableView* table = frame ? frame->GetGameTableView() : nullptr;
    if (!table || !GetHost()) {
        return -1;
    }
    return SeatToChair(table->GetClockSeat(), GetHost()->GetHandOver().Chair);
}

BOOL CConnection::SendAutoPlay()
{
    CGameConnectionHost* host = GetHost();
    const int chair = GetClockChair();
    // Also drops the -1 of GetClockChair, so no request goes out while no clock runs.
    if (!host || !IsValidChair(chair)) {
        return FALSE;
    }
    // The body carries two users: the own identity as sender and the player at the clock's chair,
    // for whom the cards are played.
    const int userId = host->GetUserTables().GetPlayerUserId(chair);
    return SendGameRequest(REQ_PLAY_CARDS, BuildAutoPlayBody(OwnIdentity(), userId, chair, host->GetMachineId()),
                           FALSE);
}

BOOL CConnection::SendCallTrump(int card, int copies)
{
    // Without a game state the deal counts as not finished.
    const int dealFinished = m_gameState ? m_gameState->GetDealFinished() : 0;
    CString text;
    int code = 0;
    int length = 0;
    ReplyHolder reply;
    RequestBody body = BuildCallTrumpBody(OwnIdentity(), card, copies, dealFinished);
    // TRUE needs both a completed exchange and RC_OK; a call the server turned down gives FALSE
    // just like a failed send.
    return SendGameRequest(text, REQ_CALL_TRUMP, body, code, reply.body, length, TRUE) && code == RC_OK;
}

// errorText is passed on to the framework, so a refusal here, or a reply other than RC_OK, can
// return FALSE without a text set by this method.
BOOL CConnection::SendBuryBottom(CString& errorText, const int* bottom)
{
    if (!bottom) {
        return FALSE;
    }
    int code = 0;
    int length = 0;
    ReplyHolder reply;
    RequestBody body = BuildBuryBottomBody(OwnIdentity(), bottom);
    return SendGameRequest(errorText, REQ_BURY_BOTTOM, body, code, reply.body, length, TRUE) && code == RC_OK;
}

BOOL CConnection::SendResume()
{
    return SendGameRequest(REQ_RESUME, BuildIdentityBody(OwnIdentity()), FALSE);
}

// A null reason is sent as an empty one.
BOOL CConnection::SendQuitRequest(const char* reason)
{
    return SendGameRequest(REQ_ASK_QUIT, BuildQuitRequestBody(OwnIdentity(), reason ? reason : ""), FALSE);
}

BOOL CConnection::SendQuitAnswer(int requesterId, int agree)
{
    return SendGameRequest(REQ_QUIT_ANSWER, BuildQuitAnswerBody(OwnIdentity(), requesterId, agree), FALSE);
}

// Not waited, so TRUE says nothing about how the server decided.
BOOL CConnection::SendOfflineTimeout()
{
    return SendGameRequest(REQ_OFFLINE_TIMEOUT, BuildOfflineTimeoutBody(OwnIdentity()), FALSE);
}
