// The game's requests (ids, bodies and their builders), the replies'
// readers, the request time-outs and timer delays, and the notification
// records the cores read, all without a socket. Every field is a 32-bit
// little-endian int at a fixed offset; a body is zero-filled before its
// fields are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cards.h"
#include "game_requests.h"

class CRuleTable;

// The framework's ids that the game sends too: REQ_GET_TABLE_DATA, REQ_READY.
enum : int {
    REQ_ASK_LOOK = 221050,
    REQ_LOOK_ANSWER = 221052,
    REQ_PLAY_CARDS = 221080,
    REQ_CALL_TRUMP = 225000,
    REQ_BURY_BOTTOM = 225005,
    REQ_RESUME = 400103,
    REQ_ASK_QUIT = 400106,
    REQ_QUIT_ANSWER = 400107,
    REQ_OFFLINE_TIMEOUT = 400108,
};

enum : int {
    RC_PLAY_CORRECTED = 221100,
};

// ---- request bodies ----

struct PlayCardsRecord {
    RequestIdentity Identity;  // the chair whose cards are played
    int32_t Reserved16;
    int32_t SenderTableId;
    int32_t SenderChair;
    int32_t SenderUserId;
    char MachineId[48];
    int32_t PlayType;
    uint8_t Reserved84[16];
    int32_t Count;
    int32_t Cards[PLAY_LIST_LEN];
};
constexpr int PLAY_CARDS_HEADER = 104;
static_assert(sizeof(PlayCardsRecord) == 360 && offsetof(PlayCardsRecord, SenderTableId) == 20 &&
                  offsetof(PlayCardsRecord, SenderUserId) == 28 && offsetof(PlayCardsRecord, MachineId) == 32 &&
                  offsetof(PlayCardsRecord, PlayType) == 80 && offsetof(PlayCardsRecord, Count) == 100 &&
                  offsetof(PlayCardsRecord, Cards) == PLAY_CARDS_HEADER,
              "PlayCardsRecord layout");

struct CallTrumpRecord {
    RequestIdentity Identity;
    int32_t Card;
    int32_t Suit;
    int32_t Rank;
    int32_t Copies;
    int32_t Reserved32;
    int32_t DealFinished;
    uint8_t Reserved40[8];
};
static_assert(sizeof(CallTrumpRecord) == 48 && offsetof(CallTrumpRecord, Copies) == 28 &&
                  offsetof(CallTrumpRecord, DealFinished) == 36,
              "CallTrumpRecord layout");

struct BuryBottomRecord {
    RequestIdentity Identity;
    int32_t Bottom[6];
    uint8_t Reserved40[120];
};
static_assert(sizeof(BuryBottomRecord) == 160 && offsetof(BuryBottomRecord, Bottom) == 16, "BuryBottomRecord layout");

struct LookAnswerRecord {
    RequestIdentity Identity;
    int32_t Watcher;
    int32_t Allow;
    uint8_t Reserved24[16];
};
static_assert(sizeof(LookAnswerRecord) == 40 && offsetof(LookAnswerRecord, Allow) == 20, "LookAnswerRecord layout");

// Most bytes of a quit reason (the field holds 64 with its NUL).
constexpr int QUIT_REASON_MAX = 63;

struct QuitRequestRecord {
    RequestIdentity Identity;
    char Reason[QUIT_REASON_MAX + 1];
};
static_assert(sizeof(QuitRequestRecord) == 80 && offsetof(QuitRequestRecord, Reason) == 16, "QuitRequestRecord layout");

struct QuitAnswerRecord {
    RequestIdentity Identity;
    int32_t Requester;
    int32_t Agree;
    uint8_t Reserved24[16];
};
static_assert(sizeof(QuitAnswerRecord) == 40 && offsetof(QuitAnswerRecord, Agree) == 20, "QuitAnswerRecord layout");

typedef std::vector<uint8_t> RequestBody;

// The identity and 16 zero bytes (32): table data, ready, ask look, resume.
RequestBody BuildIdentityBody(const RequestIdentity& own);
// The identity alone (16): the offline time-out.
RequestBody BuildOfflineTimeoutBody(const RequestIdentity& own);
RequestBody BuildLookAnswerBody(const RequestIdentity& own, int watcherId, int allow);
// The selected cards (45 entries, the cards at the front; -1 and codes
// outside 0..161 are no cards) with their play type under the trump suit
// and level: 104 + 4 x count bytes.
RequestBody BuildPlayCardsBody(const RequestIdentity& own, const char* machineId, const int* selected,
                               CRuleTable& rules, int trumpSuit, int level);
// The automatic play for the chair in turn (its user id and chair at +0 and
// +12), sent by own: 104 bytes, no cards.
RequestBody BuildAutoPlayBody(const RequestIdentity& own, int chairUserId, int chair, const char* machineId);
// A call of copies of card; copies 0 (or less) is a pass: card 0, suit 0,
// rank 1, copies 0. The deal-finished flag goes only with a call.
RequestBody BuildCallTrumpBody(const RequestIdentity& own, int card, int copies, int dealFinished);
RequestBody BuildBuryBottomBody(const RequestIdentity& own, const int* bottom);
// The reason cut to 63 bytes at a character boundary.
RequestBody BuildQuitRequestBody(const RequestIdentity& own, const char* reason);
RequestBody BuildQuitAnswerBody(const RequestIdentity& own, int requesterId, int agree);

// ---- replies ----

enum class PlayReplyKind {
    Accepted,   // next chair and trick complete are set
    Corrected,  // the cards to play instead are set (count > 0)
    Failed,     // anything else: fetch the table again
};
struct PlayReply {
    PlayReplyKind Kind;
    int NextChair;  // 0..3, -1 when the reply named none
    int TrickComplete;
    int Count;
    int Cards[HAND_LIST_LEN];  // packed at the front, the rest -1
};
constexpr int PLAY_REPLY_SIZE = 8;
constexpr int CORRECTED_HEADER = 20;
// Reads the reply of a manual play. A corrected play keeps at most 45 codes
// that its length holds, each a card 0..161; one without any is Failed.
PlayReply ReadPlayReply(int code, const uint8_t* body, int length);

// Corrected plays sent again in one turn before the table is fetched anew.
constexpr int PLAY_CORRECTIONS_MAX = 3;
class CPlayCorrections {
public:
    // A new turn of the own chair.
    void Reset() { m_count = 0; }
    // One more correction came: true while the corrected play may be sent,
    // false once the limit is passed (fetch the table instead).
    bool Note() { return ++m_count <= PLAY_CORRECTIONS_MAX; }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

// The table-data reply: TRUE for RC_OK with a body of at least 2960 bytes,
// whose first 2960 are copied to snapshot; nothing is written otherwise.
BOOL ReadSnapshotReply(int code, const uint8_t* body, int length, uint8_t* snapshot);

// Seconds a game request waits: 10 for the play, the framework's otherwise.
int GetGameRequestTimeout(int id);
// The staggered timer delays (ms) of the timer-driven requests.
int ResumeDelayMs(int ownChair);
int OfflineTimeoutDelayMs(int ownChair);
// A request that acts for a chair (never sent by a looker-on).
bool IsChairRequest(int id);
bool LookerOnMaySend(int id);

// ---- notification records ----

// A play (or shown cards) of one chair: 84 bytes and Count codes.
struct CardsPlayedInfo {
    int32_t Reserved0;
    int32_t Chair;
    int32_t NextChair;
    int32_t TrickComplete;
    int32_t Reserved16;
    int32_t CardsLeft;
    int32_t Reserved24[8];
    int32_t PlayType;
    int32_t PlaysInTrick;
    int32_t Reserved64[4];
    int32_t Count;
    int32_t Cards[HAND_LIST_LEN];
};
constexpr int CARDS_PLAYED_HEADER = 84;
static_assert(offsetof(CardsPlayedInfo, TrickComplete) == 12 && offsetof(CardsPlayedInfo, CardsLeft) == 20 &&
                  offsetof(CardsPlayedInfo, PlayType) == 56 && offsetof(CardsPlayedInfo, PlaysInTrick) == 60 &&
                  offsetof(CardsPlayedInfo, Count) == 80 && offsetof(CardsPlayedInfo, Cards) == CARDS_PLAYED_HEADER,
              "CardsPlayedInfo layout");
// FALSE for a body shorter than its header or its Count cards, a Count
// outside 0..45 or a listed code that is not a card; the cards past Count
// are -1.
BOOL ReadCardsPlayed(const uint8_t* body, int length, CardsPlayedInfo& info);

// The trick's winner and every chair's captured points (20 bytes).
struct TrickWonInfo {
    int32_t Winner;
    int32_t Points[4];
};
static_assert(sizeof(TrickWonInfo) == 20, "TrickWonInfo layout");

// The call that now stands (32 bytes).
struct CallStateInfo {
    int32_t Reserved0;
    int32_t Caller;
    int32_t CallCard;
    int32_t Reserved12[2];
    int32_t Shown;
    int32_t Reserved24;
    int32_t RestartClock;
};
static_assert(sizeof(CallStateInfo) == 32 && offsetof(CallStateInfo, Shown) == 20 &&
                  offsetof(CallStateInfo, RestartClock) == 28,
              "CallStateInfo layout");

// The trump decided (48 bytes).
struct TrumpDecidedInfo {
    int32_t Banker;
    int32_t Caller;
    int32_t CallCard;
    int32_t TrumpSuit;
    int32_t Reserved16;
    int32_t Shown;
    int32_t Bottom[6];
};
static_assert(sizeof(TrumpDecidedInfo) == 48 && offsetof(TrumpDecidedInfo, Shown) == 20 &&
                  offsetof(TrumpDecidedInfo, Bottom) == 24,
              "TrumpDecidedInfo layout");

// The bottom buried (28 bytes).
struct BottomCardsInfo {
    int32_t Reserved0;
    int32_t Bottom[6];
};
static_assert(sizeof(BottomCardsInfo) == 28, "BottomCardsInfo layout");

// Every chair's connection (20 bytes).
struct OfflineStateInfo {
    int32_t NoCountdown;
    int32_t Offline[4];
};
static_assert(sizeof(OfflineStateInfo) == 20, "OfflineStateInfo layout");

// The red-five counters by chair (72 bytes).
struct SeatCountersInfo {
    int32_t Reserved0;
    int32_t HeartFivesTaken[4];
    int32_t DiamondFivesTaken[4];
    int32_t HeartFivesLost[4];
    int32_t DiamondFivesLost[4];
    int32_t RedFiveSeen;
};
static_assert(sizeof(SeatCountersInfo) == 72 && offsetof(SeatCountersInfo, DiamondFivesLost) == 52 &&
                  offsetof(SeatCountersInfo, RedFiveSeen) == 68,
              "SeatCountersInfo layout");

// The chair whose clock the server restarts (4 bytes).
struct TurnInfo {
    int32_t Chair;
};

// A watched player's hand: 12 bytes and Count codes.
struct LookCardsInfo {
    int32_t Reserved0;
    int32_t Chair;
    int32_t Count;
    int32_t Cards[HAND_LIST_LEN];
};
constexpr int LOOK_CARDS_HEADER = 12;
static_assert(offsetof(LookCardsInfo, Cards) == LOOK_CARDS_HEADER, "LookCardsInfo layout");

// Every one of n codes is a card (0..161), or -1 where noCardAllowed.
bool AreCardCodes(const int32_t* codes, int n, bool noCardAllowed);

// A fixed record from a notification body: FALSE (record zeroed) for a body
// shorter than the record; a longer one gives its first bytes.
BOOL ReadNotifyRecord(const uint8_t* body, int length, void* record, int size);
template <typename Record> BOOL ReadNotifyRecord(const uint8_t* body, int length, Record& record)
{
    return ReadNotifyRecord(body, length, &record, static_cast<int>(sizeof(Record)));
}
// As ReadCardsPlayed.
BOOL ReadLookCards(const uint8_t* body, int length, LookCardsInfo& info);

// ---- notifications for the frame's panes ----
// NTF_PLAYER_LEFT (the framework's 211000) as the game reads it: the chair
// that left, whether the exit was forced, and the score and silver it cost
// (negative numbers).
struct PlayerLeftInfo {
    uint8_t Reserved0[4];
    int32_t Chair;
    int32_t Forced;
    uint8_t Reserved12[8];
    int32_t Score;
    int32_t Silver;
};
static_assert(sizeof(PlayerLeftInfo) == 28 && offsetof(PlayerLeftInfo, Score) == 20 &&
                  offsetof(PlayerLeftInfo, Silver) == 24,
              "PlayerLeftInfo layout");
// The box a player's leaving shows, with its seconds and type.
constexpr int PLAYER_LEFT_BOX_SECONDS = 10;
constexpr int PLAYER_LEFT_BOX_TYPE = 65;
// "%s 已经强行退出，游戏结束。(扣除%d两,%d分)" with the silver and the score
// lost as positive amounts (a cost that cannot be negated shows the
// largest amount), or "%s 已经离开，游戏结束。".
std::string FormatPlayerLeftText(const char* name, const PlayerLeftInfo& info);
