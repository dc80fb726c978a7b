// The records the hall and the client exchange by WM_COPYDATA: the start
// data (room, table and user records), single user records, a user who left,
// and the client's exit report; their protection, and the checks a received
// record must pass before anything reads it.
#pragma once

#include "yat_messages.h"
#include "yat_types.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

struct RoomInfo {
    uint8_t Reserved0[12];
    int32_t AreaId;
    int32_t Options;
    char AreaName[64];
    char WebHost[64];
    char NoticeBaseUrl[64];
    char RoomName[68];
    int32_t NoticeInterval;  // seconds
    uint8_t Reserved284[8];
    int32_t ParamB;
    int32_t ParamA;
    uint8_t Reserved300[4];
    int32_t ParamC;
    int32_t ParamD;
    int32_t ParamE;
    int32_t ParamF;
    uint8_t Reserved320[124];
};
static_assert(sizeof(RoomInfo) == 444, "RoomInfo is 444 bytes");
static_assert(offsetof(RoomInfo, AreaId) == 12 && offsetof(RoomInfo, Options) == 16 &&
                  offsetof(RoomInfo, AreaName) == 20 && offsetof(RoomInfo, WebHost) == 84 &&
                  offsetof(RoomInfo, NoticeBaseUrl) == 148 && offsetof(RoomInfo, RoomName) == 212 &&
                  offsetof(RoomInfo, NoticeInterval) == 280 && offsetof(RoomInfo, ParamB) == 292 &&
                  offsetof(RoomInfo, ParamA) == 296 && offsetof(RoomInfo, ParamC) == 304 &&
                  offsetof(RoomInfo, ParamF) == 316,
              "RoomInfo layout");

// RoomInfo::Options bits.
enum : uint32_t {
    ROOM_OPT_SILVER_FIRST = 1u << 2,     // the player list shows silver before score
    ROOM_OPT_QUIT_FORBIDDEN = 1u << 14,  // leaving a running game is refused
};

struct TableInfo {
    uint8_t Reserved0[8];
    int32_t PlayerCount;
    int32_t LookerOnCount;
    uint8_t Reserved16[160];
};
static_assert(sizeof(TableInfo) == 176, "TableInfo is 176 bytes");
static_assert(offsetof(TableInfo, PlayerCount) == 8 && offsetof(TableInfo, LookerOnCount) == 12, "TableInfo layout");

struct GameUserInfo {
    int32_t UserId;  // 0: a free looker-on place
    int32_t Flags;
    uint8_t Reserved8[12];
    char Name[32];
    char NickName[20];
    int32_t PortraitId;
    uint8_t Reserved76[4];
    int32_t Silver;
    int32_t Standing;
    char LevelText[16];
    int32_t Score;
    int32_t Experience;
    int32_t Disconnects;
    int32_t NetSpeed;
    int32_t Wins;
    int32_t Losses;
    int32_t Draws;
    uint8_t Reserved132[12];
    int32_t Chair;  // a looker-on: the chair watched
    int32_t LookerOn;
    uint8_t Reserved152[8];
    int32_t FriendMark;
    int32_t UnwelcomeMark;
    int32_t KnownMark;
    uint8_t Reserved172[20];
    char WatchText[128];
};
static_assert(sizeof(GameUserInfo) == 320, "GameUserInfo is 320 bytes");
static_assert(offsetof(GameUserInfo, Flags) == 4 && offsetof(GameUserInfo, Name) == 20 &&
                  offsetof(GameUserInfo, NickName) == 52 && offsetof(GameUserInfo, PortraitId) == 72 &&
                  offsetof(GameUserInfo, Silver) == 80 && offsetof(GameUserInfo, Standing) == 84 &&
                  offsetof(GameUserInfo, LevelText) == 88 && offsetof(GameUserInfo, Score) == 104 &&
                  offsetof(GameUserInfo, Experience) == 108 && offsetof(GameUserInfo, Disconnects) == 112 &&
                  offsetof(GameUserInfo, NetSpeed) == 116 && offsetof(GameUserInfo, Wins) == 120 &&
                  offsetof(GameUserInfo, Losses) == 124 && offsetof(GameUserInfo, Draws) == 128 &&
                  offsetof(GameUserInfo, Chair) == 144 && offsetof(GameUserInfo, LookerOn) == 148 &&
                  offsetof(GameUserInfo, FriendMark) == 160 && offsetof(GameUserInfo, UnwelcomeMark) == 164 &&
                  offsetof(GameUserInfo, KnownMark) == 168 && offsetof(GameUserInfo, WatchText) == 192,
              "GameUserInfo layout");

// GameUserInfo::Flags bits.
enum : uint32_t { USER_FLAG_SPECIAL = 1u << 12 };

struct HallUserLeftRecord {
    int32_t HallWindow;
    int32_t UserId;
    int32_t TableId;
    int32_t Chair;
};
static_assert(sizeof(HallUserLeftRecord) == 16, "HallUserLeftRecord is 16 bytes");

struct HallExitReport {
    int32_t Code;  // the main window when it closes, 0 after a failed start
    int32_t UserId;
    int32_t TableId;
    int32_t Chair;
    int32_t NeededMajor;
    int32_t LookerOn;
    int32_t LostInGame;
    int32_t GameId;
    int32_t NeededMinor;
    int32_t Reserved[38];
};
static_assert(sizeof(HallExitReport) == 188, "HallExitReport is 47 ints");
static_assert(offsetof(HallExitReport, NeededMajor) == 4 * 4 && offsetof(HallExitReport, GameId) == 7 * 4 &&
                  offsetof(HallExitReport, NeededMinor) == 8 * 4,
              "HallExitReport layout");

// The user tables of the application never grow.
constexpr int MAX_PLAYERS = 8;
constexpr int MAX_LOOKERS_ON = 64;

// HallStartData: RoomInfo, TableInfo, then the player and looker-on records.
constexpr size_t START_DATA_ROOM_OFFSET = 0;
constexpr size_t START_DATA_TABLE_OFFSET = sizeof(RoomInfo);
constexpr size_t START_DATA_USERS_OFFSET = sizeof(RoomInfo) + sizeof(TableInfo);
static_assert(START_DATA_USERS_OFFSET == 620, "the user records start at 620");

// The hall encrypts in whole AES blocks; a record may carry up to one
// block's padding after its contents.
constexpr size_t HALL_BLOCK = 16;
constexpr size_t HALL_MAX_START_DATA =
    START_DATA_USERS_OFFSET + (MAX_PLAYERS + MAX_LOOKERS_ON) * sizeof(GameUserInfo) + HALL_BLOCK - 1;

// The kinds the client takes from the hall: 1, 4, 6 and 7.
bool IsHallRecordKindHandled(unsigned kind);

// Whether a record of this kind and received size may be read: a handled
// kind, at least its record's size, at most its largest form plus padding.
bool HallRecordSizeFits(unsigned kind, size_t size);

// A record is taken only from the hall window named in the hand-over line
// and when its size fits its kind.
bool AcceptHallRecord(unsigned kind, intptr_t sender, intptr_t hallWindow, size_t size);

// Decrypts length bytes (AES-128, ECB, the hall record key) into out, which
// holds length bytes: whole blocks are decrypted, a tail shorter than a
// block is zeroed. 0 for a negative length or a missing buffer or key.
int DecodeHallData(const uint8_t key[16], int length, uint8_t* out, const uint8_t* in);
// The hall's side of it (the stand-in hall and the tests): the record
// zero-padded to whole blocks; out holds EncodedHallSize(length) bytes.
size_t EncodedHallSize(size_t length);
int EncodeHallData(const uint8_t key[16], size_t length, uint8_t* out, const uint8_t* in);

// The start data's counts when they fit the tables and the bytes given
// (refused otherwise: negative counts, more than 8 players or 64 lookers-on,
// records past the end).
struct StartDataCounts {
    int Players;
    int LookersOn;
};
bool ReadStartDataCounts(const uint8_t* data, size_t size, StartDataCounts& counts);

// The exit report's kind: 5 after a connection loss in a running game, else 2.
unsigned HallExitReportKind(int lostInGame);
