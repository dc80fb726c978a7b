/*
 * Stores the room, table and user records and answers questions about users by id or place. Start
 * data enters through StoreStartDataOnce, which calls StoreTableUsers and remembers the connection
 * on success; later lookers-on come and go one at a time. Most id lookups go through FindUser and
 * Locate, so they share one search order, players first. A UserId of 0 marks a free place
 * throughout, which is why the tables are zeroed at the start and on removal.
 */
#include "game_users.h"

#include "game_text.h"

#include <cstring>

CGameUserTables::CGameUserTables()
{
    // Zeroed records make every place free and every room text empty until start data arrives.
    memset(&m_room, 0, sizeof m_room);
    memset(&m_table, 0, sizeof m_table);
    memset(m_players, 0, sizeof m_players);
    memset(m_lookers, 0, sizeof m_lookers);
}

BOOL CGameUserTables::StoreTableUsers(const uint8_t* data, size_t size, const HallHandOver& handOver)
{
    StartDataCounts counts;
    // The counts set the lengths of the copies below, so nothing may be copied before this check
    // has passed.
    if (!ReadStartDataCounts(data, size, counts)) {
        return FALSE;
    }
    memcpy(&m_room, data + START_DATA_ROOM_OFFSET, sizeof m_room);
    memcpy(&m_table, data + START_DATA_TABLE_OFFSET, sizeof m_table);
    const uint8_t* users = data + START_DATA_USERS_OFFSET;
    // The user records form one run: the players, then the lookers-on directly after the last
    // player. With 3 players the lookers-on start at the fourth record.
    memcpy(m_players, users, static_cast<size_t>(counts.Players) * sizeof(GameUserInfo));
    users += static_cast<size_t>(counts.Players) * sizeof(GameUserInfo);
    memcpy(m_lookers, users, static_cast<size_t>(counts.LookersOn) * sizeof(GameUserInfo));

    // GetPlayer and its relatives take the array index for the chair, so record i must hold chair
    // i. These checks read the tables after the copy, so a refusal here leaves the new records in
    // place.
    for (int i = 0; i < counts.Players; ++i) {
        if (m_players[i].Chair != i) {
            return FALSE;
        }
    }
    const GameUserInfo* own = FindUser(handOver.UserId);
    if (!own || own->LookerOn != handOver.LookerOn || own->Chair != handOver.Chair) {
        return FALSE;
    }
    return TRUE;
}

BOOL CGameUserTables::StoreStartDataOnce(const uint8_t* data, size_t size, const HallHandOver& handOver,
                                         int connectionSerial)
{
    // The flag is needed beside the serial: m_startSerial begins at 0, and without the flag a
    // first connection numbered 0 would look like a repeat.
    if (m_startTaken && m_startSerial == connectionSerial) {
        return FALSE;
    }
    if (!StoreTableUsers(data, size, handOver)) {
        return FALSE;
    }
    // Set only after success, so refused data leaves the way open for another attempt on the same
    // connection.
    m_startTaken = true;
    m_startSerial = connectionSerial;
    return TRUE;
}

int CGameUserTables::AddLookerOn(const uint8_t* data, size_t size)
{
    // Only the first record's bytes are used; a longer block is accepted and its rest ignored.
    if (!data || size < sizeof(GameUserInfo)) {
        return -1;
    }
    for (int i = 0; i < MAX_LOOKERS_ON; ++i) {
        if (m_lookers[i].UserId == 0) {
            memcpy(&m_lookers[i], data, sizeof(GameUserInfo));
            return i;
        }
    }
    return -1;
}

BOOL CGameUserTables::RemoveLookerOn(int userId)
{
    for (GameUserInfo& user : m_lookers) {
        // Id 0 is ruled out because it would match a free place and report a removal that never
        // happened.
        if (user.UserId == userId && userId != 0) {
            // Zeroing frees the place without moving the others, so the indexes AddLookerOn
            // returned for them stay valid.
            memset(&user, 0, sizeof user);
            return TRUE;
        }
    }
    return FALSE;
}

// One number covers both arrays: 3 is player place 3, and 10 is looker-on place 2, since
// MAX_PLAYERS is 8. A user present in both is found as a player.
int CGameUserTables::Locate(int userId) const
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        if (m_players[i].UserId == userId) {
            return i;
        }
    }
    for (int i = 0; i < MAX_LOOKERS_ON; ++i) {
        if (m_lookers[i].UserId == userId) {
            return MAX_PLAYERS + i;
        }
    }
    return -1;
}

GameUserInfo* CGameUserTables::FindUser(int userId)
{
    int place = Locate(userId);
    if (place < 0) {
        return nullptr;
    }
    return place < MAX_PLAYERS ? &m_players[place] : &m_lookers[place - MAX_PLAYERS];
}

const GameUserInfo* CGameUserTables::FindUser(int userId) const
{
    int place = Locate(userId);
    if (place < 0) {
        return nullptr;
    }
    return place < MAX_PLAYERS ? &m_players[place] : &m_lookers[place - MAX_PLAYERS];
}

BOOL CGameUserTables::IsFriend(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    return user ? user->FriendMark : 0;
}

BOOL CGameUserTables::IsUnwelcome(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    return user ? user->UnwelcomeMark : 0;
}

BOOL CGameUserTables::IsKnown(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    return user ? user->KnownMark : 0;
}

BOOL CGameUserTables::IsSpecialUser(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    // The conditional applies to the whole && expression, so the result is exactly TRUE or FALSE
    // and not the flag's bit value.
    return user && (static_cast<uint32_t>(user->Flags) & USER_FLAG_SPECIAL) ? TRUE : FALSE;
}

// Both arrays are searched here directly, and a match among the players settles the answer before
// any looker-on is looked at.
BOOL CGameUserTables::IsLookerOn(int userId) const
{
    for (const GameUserInfo& user : m_players) {
        if (user.UserId == userId) {
            return FALSE;
        }
    }
    for (const GameUserInfo& user : m_lookers) {
        if (user.UserId == userId) {
            return TRUE;
        }
    }
    return FALSE;
}

int CGameUserTables::GetUserFaceId(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    return user ? user->PortraitId : 0;
}

int CGameUserTables::GetUserChair(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    // Chair 0 is a real place, so an unknown user needs -1.
    return user ? user->Chair : -1;
}

CString CGameUserTables::GetUserName(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    return user ? FieldText(user->Name) : CString();
}

CString CGameUserTables::DisplayName(const GameUserInfo& user)
{
    CString name = FieldText(user.Name);
    CString nick = FieldText(user.NickName);
    // Both texts come through FieldText, so a field filled to its end is read no further than its
    // size.
    if (nick.IsEmpty()) {
        return name;
    }
    CString text;
    text.Format("%s[%s]", name.GetString(), nick.GetString());
    return text;
}

CString CGameUserTables::GetUserDisplayName(int userId) const
{
    const GameUserInfo* user = FindUser(userId);
    return user ? DisplayName(*user) : CString();
}

const GameUserInfo* CGameUserTables::GetPlayer(int n) const
{
    // Null only means an index out of range. A free place still gives a record, with UserId 0, so
    // callers must test the id too.
    return n >= 0 && n < MAX_PLAYERS ? &m_players[n] : nullptr;
}

const GameUserInfo* CGameUserTables::GetLookerOn(int n) const
{
    return n >= 0 && n < MAX_LOOKERS_ON ? &m_lookers[n] : nullptr;
}

int CGameUserTables::GetPlayerUserId(int n) const
{
    const GameUserInfo* user = GetPlayer(n);
    // 0 stands both for an index out of range and for a free place.
    return user ? user->UserId : 0;
}

CString CGameUserTables::GetPlayerName(int n) const
{
    const GameUserInfo* user = GetPlayer(n);
    return user ? FieldText(user->Name) : CString();
}

CString CGameUserTables::GetPlayerDisplayName(int n) const
{
    const GameUserInfo* user = GetPlayer(n);
    return user ? DisplayName(*user) : CString();
}

CString CGameUserTables::GetAreaName() const
{
    return FieldText(m_room.AreaName);
}

CString CGameUserTables::GetRoomName() const
{
    return FieldText(m_room.RoomName);
}

CString CGameUserTables::GetNoticeBaseUrl() const
{
    return FieldText(m_room.NoticeBaseUrl);
}

CString CGameUserTables::GetWebHost() const
{
    return FieldText(m_room.WebHost);
}
