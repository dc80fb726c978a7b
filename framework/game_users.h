// The hall's room, table and user records as the application keeps them for
// the whole run: 8 player places (index = chair) and 64 looker-on places,
// filled by the start data and single user records, and the lookups the rest
// of the client asks of them.
#pragma once

#include "hall_handover.h"
#include "hall_records.h"
#include "mfc/cstring.h"

class CGameUserTables {
public:
    CGameUserTables();

    // A decrypted start data. Refused before anything is copied when its
    // counts do not fit the tables or the bytes; otherwise the records are
    // copied (places beyond the counts keep theirs) and TRUE when every
    // player place below the count holds its own chair and the own user is
    // found with the hand-over's looker-on flag and chair.
    BOOL StoreTableUsers(const uint8_t* data, size_t size, const HallHandOver& handOver);
    // The start data is taken once per connection: a repeat on the same
    // connection serial is ignored without touching the tables (no second
    // set of portraits, no second enter request). A refused one does not
    // count, so an acceptable one may still follow.
    BOOL StoreStartDataOnce(const uint8_t* data, size_t size, const HallHandOver& handOver, int connectionSerial);

    // A single user record (a looker-on joined) into the first free
    // looker-on place: its index, or -1 when all are taken or the record is
    // too short.
    int AddLookerOn(const uint8_t* data, size_t size);
    // Frees the looker-on place of the user; FALSE when there is none.
    BOOL RemoveLookerOn(int userId);

    // Players first (0 to 7), then lookers-on (0 to 63); null when unknown.
    // Empty places have id 0, so id 0 finds the first empty place.
    GameUserInfo* FindUser(int userId);
    const GameUserInfo* FindUser(int userId) const;

    BOOL IsFriend(int userId) const;
    BOOL IsUnwelcome(int userId) const;
    BOOL IsKnown(int userId) const;
    BOOL IsSpecialUser(int userId) const;
    // Only when among the lookers-on and not among the players.
    BOOL IsLookerOn(int userId) const;
    int GetUserFaceId(int userId) const;
    int GetUserChair(int userId) const;  // -1 when unknown
    CString GetUserName(int userId) const;
    // "name[nickname]", or the name when the nickname is empty.
    CString GetUserDisplayName(int userId) const;

    // Player place n (0 to 7); 0 and empty texts outside.
    int GetPlayerUserId(int n) const;
    CString GetPlayerName(int n) const;
    CString GetPlayerDisplayName(int n) const;
    const GameUserInfo* GetPlayer(int n) const;
    const GameUserInfo* GetLookerOn(int n) const;

    const RoomInfo& GetRoom() const { return m_room; }
    const TableInfo& GetTable() const { return m_table; }
    int GetAreaId() const { return m_room.AreaId; }
    int GetRoomOptions() const { return m_room.Options; }
    BOOL IsQuitForbidden() const { return (static_cast<uint32_t>(m_room.Options) & ROOM_OPT_QUIT_FORBIDDEN) != 0; }
    CString GetAreaName() const;
    CString GetRoomName() const;
    CString GetNoticeBaseUrl() const;
    CString GetWebHost() const;
    int GetNoticeInterval() const { return m_room.NoticeInterval; }
    int GetPlayerCount() const { return m_table.PlayerCount; }

    static CString DisplayName(const GameUserInfo& user);

private:
    // The place of the first record with the id: players 0 to 7, then
    // lookers-on from 8; -1 when there is none.
    int Locate(int userId) const;

    RoomInfo m_room;
    TableInfo m_table;
    GameUserInfo m_players[MAX_PLAYERS];
    GameUserInfo m_lookers[MAX_LOOKERS_ON];
    int m_startSerial = 0;  // connection serial of the accepted start data
    bool m_startTaken = false;
};
