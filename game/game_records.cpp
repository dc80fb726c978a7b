/*
 * Turns the game's requests into byte bodies and checks received bodies before their values are
 * used. Builders fill a zeroed record and hand its leading bytes to one shared copier, which lets
 * card lists travel without their unused tail. Readers test the length first, then counts and card
 * codes, and report failure by FALSE or by a Failed reply. The functions keep no state between
 * calls, so timing and retries rest with the caller.
 */
#include "game_records.h"

#include <cstdio>
#include <cstring>

#include "game_text.h"
#include "yat_le.h"
#include "rule_table.h"
#include "seat_map.h"

namespace {

// The record's memory is the body, so its layout must match the wire format; length may be less
// than the record's size but never more.
template <typename Record> RequestBody BodyOf(const Record& record, int length)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return RequestBody(p, p + length);
}

// The sender is the player at this client, which can differ from the chair named in the record's
// Identity.
void FillSender(PlayCardsRecord& r, const RequestIdentity& own, const char* machineId)
{
    r.SenderTableId = own.TableId;
    r.SenderChair = own.Chair;
    r.SenderUserId = own.UserId;
    CopyToField(r.MachineId, MACHINE_ID_FIELD, machineId != nullptr ? machineId : "");
}

int ReadInt(const uint8_t* body, int offset)
{
    return GetLE32s(body + offset);
}

// A record of a header and Count codes (count at countOffset): FALSE for a
// body shorter than the header or its cards, or a Count outside 0..45; the
// codes past Count become -1.
BOOL ReadCountedCards(const uint8_t* body, int length, int header, int countOffset, void* record, int32_t* cards)
{
    if (body == nullptr || length < header) {
        return FALSE;
    }
    const int count = ReadInt(body, countOffset);
    // The range test comes before the multiplication and bounds the copy to the record's 45 cards.
    // With an 84-byte header, 3 cards need at least 96 bytes.
    if (count < 0 || count > HAND_LIST_LEN || length < header + 4 * count) {
        return FALSE;
    }
    std::memcpy(record, body, header + 4 * count);
    // The codes are checked after the copy, so the record may already be filled when this returns
    // FALSE; callers use it only on TRUE.
    if (!AreCardCodes(cards, count, false)) {
        return FALSE;
    }
    for (int i = count; i < HAND_LIST_LEN; ++i) {
        cards[i] = NO_CARD;
    }
    return TRUE;
}

// Failed is the starting value, so a reply that matches no known form needs no further handling.
PlayReply EmptyPlayReply()
{
    PlayReply reply;
    reply.Kind = PlayReplyKind::Failed;
    reply.NextChair = -1;
    reply.TrickComplete = 0;
    reply.Count = 0;
    ClearCardList(reply.Cards);
    return reply;
}

void ReadCorrectedCards(const uint8_t* body, int length, PlayReply& reply)
{
    int count = ReadInt(body, 16);
    // The claimed count is cut to what the body holds: 32 bytes leave room for (32 - 20) / 4 = 3
    // codes, even if the count says 5.
    const int fits = (length - CORRECTED_HEADER) / 4;
    count = count < 0 ? 0 : count;
    count = count > fits ? fits : count;
    count = count > HAND_LIST_LEN ? HAND_LIST_LEN : count;
    for (int i = 0; i < count; ++i) {
        const int code = ReadInt(body, CORRECTED_HEADER + 4 * i);
        // Codes that are no cards are skipped and later ones move up, so Count can end below the
        // number read.
        if (IsValidCardCode(code)) {
            reply.Cards[reply.Count++] = code;
        }
    }
}

}  // namespace

RequestBody BuildIdentityBody(const RequestIdentity& own)
{
    IdentityRequest r = {};
    r.Identity = own;
    return BodyOf(r, sizeof(r));
}

RequestBody BuildOfflineTimeoutBody(const RequestIdentity& own)
{
    return BodyOf(own, sizeof(own));
}

RequestBody BuildLookAnswerBody(const RequestIdentity& own, int watcherId, int allow)
{
    LookAnswerRecord r = {};
    r.Identity = own;
    r.Watcher = watcherId;
    r.Allow = allow;
    return BodyOf(r, sizeof(r));
}

RequestBody BuildPlayCardsBody(const RequestIdentity& own, const char* machineId, const int* selected,
                               CRuleTable& rules, int trumpSuit, int level)
{
    PlayCardsRecord r = {};
    r.Identity = own;
    FillSender(r, own, machineId);
    int list[HAND_LIST_LEN];
    ClearCardList(list);
    int count = 0;
    // Gaps in the selection are closed: cards at entries 2 and 7 go to places 0 and 1. The list
    // for the rules and the record receive the same order.
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        if (IsValidCardCode(selected[i])) {
            list[count] = selected[i];
            r.Cards[count++] = selected[i];
        }
    }
    r.Count = count;
    // The rules are asked only when a card was chosen; an empty selection is sent with type 0.
    r.PlayType = count > 0 ? rules.GetPlayType(list, HAND_LIST_LEN, trumpSuit, level) : 0;
    // Only the used cards are sent: 3 cards make 104 + 12 = 116 bytes.
    return BodyOf(r, PLAY_CARDS_HEADER + 4 * count);
}

RequestBody BuildAutoPlayBody(const RequestIdentity& own, int chairUserId, int chair, const char* machineId)
{
    PlayCardsRecord r = {};
    // The identity mixes the user and chair being played for with the sender's own room and table.
    r.Identity = {chairUserId, own.RoomId, own.TableId, chair};
    FillSender(r, own, machineId);
    return BodyOf(r, PLAY_CARDS_HEADER);
}

RequestBody BuildCallTrumpBody(const RequestIdentity& own, int card, int copies, int dealFinished)
{
    CallTrumpRecord r = {};
    r.Identity = own;
    // Suit and rank are derived after the card is settled, so a pass describes card 0 and not the
    // card passed in.
    const bool pass = copies <= 0;
    r.Card = pass ? 0 : card;
    r.Suit = GetCardSuit(r.Card);
    r.Rank = GetCardRank(r.Card);
    r.Copies = pass ? 0 : copies;
    r.DealFinished = pass ? 0 : dealFinished;
    return BodyOf(r, sizeof(r));
}

RequestBody BuildBuryBottomBody(const RequestIdentity& own, const int* bottom)
{
    BuryBottomRecord r = {};
    r.Identity = own;
    for (int i = 0; i < 6; ++i) {
        r.Bottom[i] = bottom[i];
    }
    return BodyOf(r, sizeof(r));
}

RequestBody BuildQuitRequestBody(const RequestIdentity& own, const char* reason)
{
    QuitRequestRecord r = {};
    r.Identity = own;
    CopyToField(r.Reason, sizeof(r.Reason), reason != nullptr ? reason : "");
    return BodyOf(r, sizeof(r));
}

RequestBody BuildQuitAnswerBody(const RequestIdentity& own, int requesterId, int agree)
{
    QuitAnswerRecord r = {};
    r.Identity = own;
    r.Requester = requesterId;
    r.Agree = agree;
    return BodyOf(r, sizeof(r));
}

PlayReply ReadPlayReply(int code, const uint8_t* body, int length)
{
    PlayReply reply = EmptyPlayReply();
    if (body == nullptr) {
        return reply;
    }
    // The result code picks the layout and each layout has its own minimum length; a known code
    // with too short a body stays Failed.
    if (code == RC_OK && length >= PLAY_REPLY_SIZE) {
        const int next = ReadInt(body, 0);
        reply.Kind = PlayReplyKind::Accepted;
        reply.NextChair = IsValidChair(next) ? next : -1;
        reply.TrickComplete = ReadInt(body, 4);
    } else if (code == RC_PLAY_CORRECTED && length >= CORRECTED_HEADER) {
        ReadCorrectedCards(body, length, reply);
        // A correction whose codes were all dropped offers nothing to play, so it counts as a
        // failure.
        reply.Kind = reply.Count > 0 ? PlayReplyKind::Corrected : PlayReplyKind::Failed;
    }
    return reply;
}

BOOL ReadSnapshotReply(int code, const uint8_t* body, int length, uint8_t* snapshot)
{
    if (code != RC_OK || body == nullptr || length < TABLE_SNAPSHOT_SIZE) {
        return FALSE;
    }
    std::memcpy(snapshot, body, TABLE_SNAPSHOT_SIZE);
    return TRUE;
}

int GetGameRequestTimeout(int id)
{
    return id == REQ_PLAY_CARDS ? 10 : GetRequestTimeout(id);
}

// Each chair waits one second longer than the one before, so clients do not all send together:
// chair 2 gives 5000 ms. An invalid chair waits as chair 0.
int ResumeDelayMs(int ownChair)
{
    return (IsValidChair(ownChair) ? ownChair : 0) * 1000 + 3000;
}

int OfflineTimeoutDelayMs(int ownChair)
{
    return (IsValidChair(ownChair) ? ownChair : 0) * 1000 + 120000;
}

bool IsChairRequest(int id)
{
    switch (id) {
    case REQ_READY:
    case REQ_LOOK_ANSWER:
    case REQ_PLAY_CARDS:
    case REQ_CALL_TRUMP:
    case REQ_BURY_BOTTOM:
    case REQ_RESUME:
    case REQ_ASK_QUIT:
    case REQ_QUIT_ANSWER:
    case REQ_OFFLINE_TIMEOUT:
        return true;
    default:
        return false;
    }
}

// Any id missing from the chair list is allowed, so a new request that acts for a chair must be
// added to IsChairRequest.
bool LookerOnMaySend(int id)
{
    return !IsChairRequest(id);
}

BOOL ReadCardsPlayed(const uint8_t* body, int length, CardsPlayedInfo& info)
{
    // A body refused early leaves zeros, and 0 is itself a card code, so the result must be tested
    // before Cards is read.
    std::memset(&info, 0, sizeof(info));
    return ReadCountedCards(body, length, CARDS_PLAYED_HEADER, offsetof(CardsPlayedInfo, Count), &info, info.Cards);
}

// An empty list passes, which is why a Count of 0 is accepted by the counted-card readers.
bool AreCardCodes(const int32_t* codes, int n, bool noCardAllowed)
{
    for (int i = 0; i < n; ++i) {
        if (!IsValidCardCode(codes[i]) && !(noCardAllowed && codes[i] == NO_CARD)) {
            return false;
        }
    }
    return true;
}

BOOL ReadNotifyRecord(const uint8_t* body, int length, void* record, int size)
{
    std::memset(record, 0, size);
    if (body == nullptr || length < size) {
        return FALSE;
    }
    std::memcpy(record, body, size);
    return TRUE;
}

BOOL ReadLookCards(const uint8_t* body, int length, LookCardsInfo& info)
{
    std::memset(&info, 0, sizeof(info));
    return ReadCountedCards(body, length, LOOK_CARDS_HEADER, offsetof(LookCardsInfo, Count), &info, info.Cards);
}

namespace {
// -value, as a cost shown in a text: INT_MIN has no positive int.
long long NegatedAmount(int32_t value)
{
    return -static_cast<long long>(value);
}
}  // namespace

std::string FormatPlayerLeftText(const char* name, const PlayerLeftInfo& info)
{
    const std::string who = name ? name : "";
    char text[256];
    if (info.Forced != 0) {
        // The record holds costs as negative numbers: Silver -50 is shown as 50. Silver comes
        // first in the text, then the score.
        std::snprintf(text, sizeof text, "%s 已经强行退出，游戏结束。(扣除%lld两,%lld分)", who.c_str(),
                      NegatedAmount(info.Silver), NegatedAmount(info.Score));
    } else {
        std::snprintf(text, sizeof text, "%s 已经离开，游戏结束。", who.c_str());
    }
    return text;
}
