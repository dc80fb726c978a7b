// The framework's notifications from the game server: their types, the
// layouts of their bodies, and readers that take nothing outside the body's
// length (a body too short for its record is refused), plus the texts of the
// table-over notices.
#pragma once

#include "game_users.h"
#include "hall_records.h"
#include "mfc/cstring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum : int {
    NTF_PLAYER_LEFT = 211000,
    NTF_LOOKER_LEFT = 211020,
    NTF_HALL_FORWARD = 211025,
    NTF_PLAYERS_INFO = 211030,
    NTF_SILVER_SHORT = 211110,
    NTF_SCORE_SHORT = 211130,
    NTF_SCORE_OVER_LIMIT = 211132,
    NTF_USER_ROUNDS_OVER_LIMIT = 211134,
    NTF_TABLE_ROUNDS_OVER_LIMIT = 211136,
    NTF_TABLE_OVER_TEXT = 211138,
};

// Sound of a call to the own user.
constexpr unsigned CALL_SOUND_ID = 29012;

// One entry of the players-info notification.
struct PlayerInfoEntry {
    uint8_t Reserved0[16];
    int32_t UserId;
    uint8_t Reserved20[4];
    int32_t Score;
    int32_t Silver;
    int32_t Standing;
    char LevelText[16];
};
static_assert(sizeof(PlayerInfoEntry) == 52 && offsetof(PlayerInfoEntry, UserId) == 16 &&
                  offsetof(PlayerInfoEntry, Score) == 24 && offsetof(PlayerInfoEntry, Silver) == 28 &&
                  offsetof(PlayerInfoEntry, Standing) == 32 && offsetof(PlayerInfoEntry, LevelText) == 36,
              "PlayerInfoEntry layout");
constexpr int PLAYERS_INFO_COUNT_SIZE = 4;

// The players-info entries; FALSE (nothing read) for a negative count or
// one whose entries do not all lie within the body.
BOOL ReadPlayersInfo(const uint8_t* body, int length, std::vector<PlayerInfoEntry>& entries);
// Copies each entry's values into the stored record of its user (unknown
// users are skipped; the level text cut to 15 bytes, whole characters);
// the number of records changed.
int ApplyPlayersInfo(CGameUserTables& tables, const std::vector<PlayerInfoEntry>& entries);

// The first int of a body (user id of the looker-on left and of the
// table-over notices, the hall's int); FALSE for a body shorter than 4.
BOOL ReadNotifyInt(const uint8_t* body, int length, size_t offset, int& value);
// Offsets of the table-over notices' fields.
constexpr size_t USER_ROUNDS_LIMIT_OFFSET = 12;
constexpr size_t TABLE_ROUNDS_LIMIT_OFFSET = 8;
constexpr size_t TABLE_OVER_TEXT_OFFSET = 8;

// The chat echo's speaker and text (read within the 64-byte field); FALSE
// for a body shorter than a ChatRecord.
struct ChatNotice {
    int SpeakerId = 0;
    CString Text;
};
BOOL ReadChatNotice(const uint8_t* body, int length, ChatNotice& notice);
// The call echo; FALSE for a body shorter than a CallPlayerRecord.
struct CallNotice {
    int CallerId = 0;
    int CalledId = 0;
    int CalledChair = 0;
};
BOOL ReadCallNotice(const uint8_t* body, int length, CallNotice& notice);

// The text of a table-over notice: name and the body's values formatted as
// the type's text, or the server's text (read within the body) for
// NTF_TABLE_OVER_TEXT. FALSE when the type is not one of the six or the body
// is too short for its fields; userId is set for the types that name a user.
BOOL ReadTableOverNotice(int type, const uint8_t* body, int length, int& userId, int& limit, CString& serverText);
CString FormatTableOverText(int type, const char* name, int limit, const char* serverText);
BOOL IsTableOverNotice(int type);
