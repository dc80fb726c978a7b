// The framework's requests to the game server and their replies: ids, reply
// codes and their texts, time-outs, the fixed request bodies with their
// builders, and the readers of the replies, all without a socket.
#pragma once

#include "hall_handover.h"
#include "hall_records.h"
#include "mfc/cstring.h"

#include <cstddef>
#include <cstdint>

enum : int {
    REQ_ENTER_GAME = 200110,
    REQ_CHECK_VERSION = 201001,
    REQ_HEARTBEAT = 201020,
    REQ_LEAVE_TABLE = 201120,
    REQ_QUERY_GAME_RUNNING = 201130,
    REQ_GET_TABLE_DATA = 201140,
    REQ_READY = 201160,
    REQ_SEND_VALUE = 201180,
    REQ_CALL_PLAYER = 201200,
    REQ_CHAT = 201210,
};

enum : int {
    RC_OK = 10,
    RC_NOT_FOUND = 1000,
    RC_EXISTS = 1001,
    RC_FAILED = 1010,
    RC_TIMEOUT = 1030,       // set by the client itself
    RC_DISCONNECTED = 1031,  // set by the client itself
    RC_UNSUPPORTED = 10000,
    RC_ENTER_OK = 200500,
    RC_AUTH_FAILED = 210008,
    RC_GAME_NOT_READY = 210010,
    RC_NO_LOOKER_SEAT = 210020,
    RC_GAME_RUNNING = 210030,
    RC_ENTER_FAILED = 210060,
    RC_ENTER_FAILED_2 = 210070,
};

// Texts of the request contract's own failures.
extern const char* const kTextDisconnected;  // no connection: code 1031
extern const char* const kTextTimedOut;      // no reply in time: code 1030
extern const char* const kTextSendFailed;
// The version check's texts.
extern const char* const kTextServerBusy;
extern const char* const kTextClientTooOld;
extern const char* const kTextServerUpdating;
extern const char* const kTextClientNeedsUpdate;

// Seconds a waited request waits for its reply.
int GetRequestTimeout(int type);
// Sets text to the code's text; leaves it unchanged for a code without one.
void GetReplyText(CString& text, int code);

// The machine id in a record: at most 31 characters and a NUL.
constexpr int MACHINE_ID_FIELD = 32;

struct RequestIdentity {
    int32_t UserId;
    int32_t RoomId;
    int32_t TableId;
    int32_t Chair;
};
static_assert(sizeof(RequestIdentity) == 16, "RequestIdentity is 16 bytes");

struct EnterGameRecord {
    int32_t UserId;
    int32_t UserFlags;
    int32_t GameId;
    int32_t RoomId;
    int32_t TableId;
    int32_t Chair;
    char MachineId[MACHINE_ID_FIELD];
    int32_t LookerOn;
    int32_t Score;
    int32_t Silver;
    int32_t Standing;
    int32_t EnterParam;
    int32_t RoomOptions;
    int32_t ParamA;
    int32_t ParamB;
    int32_t ParamC;
    int32_t ParamD;
    int32_t ParamE;
    int32_t ParamF;
    uint8_t Reserved104[104];
};
static_assert(sizeof(EnterGameRecord) == 208, "EnterGameRecord is 208 bytes");
static_assert(offsetof(EnterGameRecord, MachineId) == 24 && offsetof(EnterGameRecord, LookerOn) == 56 &&
                  offsetof(EnterGameRecord, Score) == 60 && offsetof(EnterGameRecord, Silver) == 64 &&
                  offsetof(EnterGameRecord, Standing) == 68 && offsetof(EnterGameRecord, EnterParam) == 72 &&
                  offsetof(EnterGameRecord, RoomOptions) == 76 && offsetof(EnterGameRecord, ParamA) == 80 &&
                  offsetof(EnterGameRecord, ParamF) == 100 && offsetof(EnterGameRecord, Reserved104) == 104,
              "EnterGameRecord layout");

struct LeaveTableRecord {
    int32_t LeaverId;
    int32_t RoomId;
    int32_t TableId;
    int32_t LeaverChair;
    int32_t NotSelf;  // 1 when the leaver is not the own user
    int32_t OwnTableId;
    int32_t OwnChair;
    int32_t OwnUserId;
    char MachineId[MACHINE_ID_FIELD];
    uint8_t Reserved64[32];
};
static_assert(sizeof(LeaveTableRecord) == 96, "LeaveTableRecord is 96 bytes");
static_assert(offsetof(LeaveTableRecord, NotSelf) == 16 && offsetof(LeaveTableRecord, OwnUserId) == 28 &&
                  offsetof(LeaveTableRecord, MachineId) == 32 && offsetof(LeaveTableRecord, Reserved64) == 64,
              "LeaveTableRecord layout");

// The queries with the identity alone: game running, table data, ready.
struct IdentityRequest {
    RequestIdentity Identity;
    uint8_t Reserved16[16];
};
static_assert(sizeof(IdentityRequest) == 32, "IdentityRequest is 32 bytes");

struct SendValueRecord {
    RequestIdentity Identity;
    int32_t Value;
    uint8_t Reserved20[16];
};
static_assert(sizeof(SendValueRecord) == 36 && offsetof(SendValueRecord, Value) == 16, "SendValueRecord layout");

struct CallPlayerRecord {
    RequestIdentity Identity;
    int32_t CalledUserId;
    int32_t CalledChair;  // -1 when the user is in neither table
    uint8_t Reserved24[16];
};
static_assert(sizeof(CallPlayerRecord) == 40 && offsetof(CallPlayerRecord, CalledUserId) == 16 &&
                  offsetof(CallPlayerRecord, CalledChair) == 20,
              "CallPlayerRecord layout");

// Most bytes of a chat line's text (the field holds 64 with its NUL).
constexpr int CHAT_TEXT_MAX = 61;

struct ChatRecord {
    RequestIdentity Identity;
    char MachineId[MACHINE_ID_FIELD];
    char Text[64];
    uint8_t Reserved112[16];
};
static_assert(sizeof(ChatRecord) == 128 && offsetof(ChatRecord, MachineId) == 16 && offsetof(ChatRecord, Text) == 48 &&
                  offsetof(ChatRecord, Reserved112) == 112,
              "ChatRecord layout");

struct HeartbeatRecord {
    int32_t UserId;
    uint8_t Reserved4[12];
};
static_assert(sizeof(HeartbeatRecord) == 16, "HeartbeatRecord is 16 bytes");

struct VersionReply {
    int32_t Major;
    int32_t Minor;
    uint8_t Reserved8[20];
};
static_assert(sizeof(VersionReply) == 28 && offsetof(VersionReply, Minor) == 4, "VersionReply layout");

// The table snapshot of the enter and table-data replies.
constexpr int TABLE_SNAPSHOT_SIZE = 2960;

RequestIdentity MakeRequestIdentity(const HallHandOver& handOver);
EnterGameRecord BuildEnterGameRecord(const GameUserInfo& own, const HallHandOver& handOver, const RoomInfo& room,
                                     const char* machineId, int enterParam);
class CGameUserTables;
// The enter record of the own user: FALSE with a zero record when the own
// user's record is not in the tables.
BOOL FillEnterRecord(const CGameUserTables& tables, const HallHandOver& handOver, const char* machineId, int enterParam,
                     EnterGameRecord& record);
LeaveTableRecord BuildLeaveTableRecord(int leaverId, int leaverChair, const HallHandOver& handOver,
                                       const char* machineId);
IdentityRequest BuildIdentityRequest(const HallHandOver& handOver);
SendValueRecord BuildSendValueRecord(const HallHandOver& handOver, int value);
CallPlayerRecord BuildCallPlayerRecord(const HallHandOver& handOver, int userId, int chair);
// The text cut to CHAT_TEXT_MAX bytes, never inside a GBK character.
ChatRecord BuildChatRecord(const HallHandOver& handOver, const char* machineId, const char* text);
HeartbeatRecord BuildHeartbeatRecord(const HallHandOver& handOver);

// The version check's verdict from the request's outcome: TRUE when the
// versions are equal. A failed send, no reply body or a body shorter than
// VersionReply gives the busy text; otherwise the text says which side is
// behind and the needed version is set when the client is the older one.
BOOL CheckVersionReply(BOOL sent, const uint8_t* body, int length, int clientMajor, int clientMinor, CString& text,
                       int& neededMajor, int& neededMinor);

// A body holds a whole snapshot for the buffer.
BOOL IsWholeTableData(int length, int bufferSize);
// Copies a snapshot into the table-data buffer: nothing unless the body
// holds a whole one, never more than the buffer holds.
void StoreTableData(uint8_t* buffer, int bufferSize, const uint8_t* data, int length);

// The enter-game reply (after a successful send): TRUE for RC_ENTER_OK;
// then rejoin is 1 when a snapshot came and the user plays, else 0, and the
// snapshot is stored. A body shorter than a snapshot counts as none.
BOOL ReadEnterReply(int code, const uint8_t* body, int length, int lookerOn, int& rejoin, uint8_t* tableBuffer,
                    int bufferSize);
// The table-data reply: TRUE for RC_OK with a whole snapshot, which is
// stored; a shorter body is refused and nothing is stored.
BOOL ReadTableDataReply(int code, const uint8_t* body, int length, uint8_t* tableBuffer, int bufferSize);
