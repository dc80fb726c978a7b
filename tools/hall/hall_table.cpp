/*
 * Builds the hall's table from an INI or from defaults, and the client's records from that table.
 * Read must run after the options are parsed, because the hand-over's chair and looker-on flag
 * feed its defaults, and it may write the user id back into them. BuildStartData, FindUser and
 * BuildUserLeft then work on the lists Read has filled. Guests can be looked up but are not part
 * of the start data.
 */
#include "hall_table.h"

#include "game_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kDefaultPlayers = 4;
// Default ids count up from these bases, so PLAYER2 gets 1003. With at most 8 players and 64
// lookers-on the default ranges cannot meet.
constexpr int kFirstPlayerId = 1001;
constexpr int kFirstLookerId = 2001;
constexpr int kFirstGuestId = 3001;

void ReadText(CProfileStore& p, const char* path, const char* section, const char* key, const char* def, char* field,
              int size)
{
    p.GetString(section, key, def, field, size, path);
}

GameUserInfo ReadUser(CProfileStore& p, const char* path, const char* section, int defId, const char* defName,
                      int defChair, int defLookerOn)
{
    GameUserInfo u;
    // BuildStartData sends the struct byte for byte, so bytes that no key fills must be zero and
    // not leftovers from the stack.
    memset(&u, 0, sizeof u);
    u.UserId = p.GetInt(section, "UserId", defId, path);
    u.Flags = p.GetInt(section, "Flags", 0, path);
    ReadText(p, path, section, "Name", defName, u.Name, sizeof u.Name);
    ReadText(p, path, section, "NickName", "", u.NickName, sizeof u.NickName);
    u.PortraitId = p.GetInt(section, "PortraitId", 0, path);
    u.Silver = p.GetInt(section, "Silver", 0, path);
    u.Standing = p.GetInt(section, "Standing", 0, path);
    ReadText(p, path, section, "LevelText", "", u.LevelText, sizeof u.LevelText);
    u.Score = p.GetInt(section, "Score", 0, path);
    u.Experience = p.GetInt(section, "Experience", 0, path);
    u.Disconnects = p.GetInt(section, "Disconnects", 0, path);
    u.NetSpeed = p.GetInt(section, "NetSpeed", 0, path);
    u.Wins = p.GetInt(section, "Wins", 0, path);
    u.Losses = p.GetInt(section, "Losses", 0, path);
    u.Draws = p.GetInt(section, "Draws", 0, path);
    u.Chair = p.GetInt(section, "Chair", defChair, path);
    u.LookerOn = p.GetInt(section, "LookerOn", defLookerOn, path);
    u.FriendMark = p.GetInt(section, "FriendMark", 0, path);
    u.UnwelcomeMark = p.GetInt(section, "UnwelcomeMark", 0, path);
    u.KnownMark = p.GetInt(section, "KnownMark", 0, path);
    ReadText(p, path, section, "WatchText", "", u.WatchText, sizeof u.WatchText);
    return u;
}

// With limits 0 and 8, a value of 12 gives 8 and -1 gives 0.
int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

}  // namespace

void CHallTable::Read(CProfileStore& p, const char* path, HallOptions& options)
{
    const char* file = path ? path : "";
    HallHandOver& h = options.HandOver;
    memset(&m_room, 0, sizeof m_room);
    m_room.AreaId = p.GetInt("ROOM", "AreaId", 1, file);
    m_room.Options = p.GetInt("ROOM", "Options", 0, file);
    ReadText(p, file, "ROOM", "AreaName", "测试区", m_room.AreaName, sizeof m_room.AreaName);
    ReadText(p, file, "ROOM", "WebHost", "", m_room.WebHost, sizeof m_room.WebHost);
    ReadText(p, file, "ROOM", "NoticeBaseUrl", "", m_room.NoticeBaseUrl, sizeof m_room.NoticeBaseUrl);
    ReadText(p, file, "ROOM", "RoomName", "测试房间", m_room.RoomName, sizeof m_room.RoomName);
    m_room.NoticeInterval = p.GetInt("ROOM", "NoticeInterval", 0, file);
    m_room.ParamA = p.GetInt("ROOM", "ParamA", 0, file);
    m_room.ParamB = p.GetInt("ROOM", "ParamB", 0, file);
    m_room.ParamC = p.GetInt("ROOM", "ParamC", 0, file);
    m_room.ParamD = p.GetInt("ROOM", "ParamD", 0, file);
    m_room.ParamE = p.GetInt("ROOM", "ParamE", 0, file);
    m_room.ParamF = p.GetInt("ROOM", "ParamF", 0, file);

    // The tables of the client hold 8 players and 64 lookers-on.
    const int players = Clamp(p.GetInt("TABLE", "Players", kDefaultPlayers, file), 0, MAX_PLAYERS);
    // A hall started for a looker-on gets one such record by default, so that the own user below
    // can be found even without an INI.
    const int lookers = Clamp(p.GetInt("TABLE", "LookersOn", h.LookerOn ? 1 : 0, file), 0, MAX_LOOKERS_ON);
    char section[16];
    char name[32];
    m_players.clear();
    for (int i = 0; i < players; ++i) {
        snprintf(section, sizeof section, "PLAYER%d", i);
        snprintf(name, sizeof name, "玩家%d", i + 1);
        m_players.push_back(ReadUser(p, file, section, kFirstPlayerId + i, name, i, 0));
    }
    m_lookersOn.clear();
    for (int i = 0; i < lookers; ++i) {
        snprintf(section, sizeof section, "LOOKER%d", i);
        snprintf(name, sizeof name, "旁观者%d", i + 1);
        m_lookersOn.push_back(ReadUser(p, file, section, kFirstLookerId + i, name, h.Chair, 1));
    }
    // Guests: GUEST0, GUEST1, ... up to the first section without a user id.
    m_guests.clear();
    // Numbering must have no gap: with GUEST0 and GUEST2 but no GUEST1, only GUEST0 is read. A
    // user id of 0 ends the list as well.
    for (int i = 0; i < MAX_LOOKERS_ON; ++i) {
        snprintf(section, sizeof section, "GUEST%d", i);
        if (p.GetInt(section, "UserId", 0, file) == 0) {
            break;
        }
        snprintf(name, sizeof name, "来宾%d", i + 1);
        m_guests.push_back(ReadUser(p, file, section, kFirstGuestId + i, name, h.Chair, 1));
    }
    // The present colour is the default, so a missing key leaves it unchanged.
    m_colors.FriendColor = p.GetInt("USERDATA", "FriendColor", m_colors.FriendColor, file);
    m_colors.KnowColor = p.GetInt("USERDATA", "KnowColor", m_colors.KnowColor, file);
    m_colors.UnwelcomeColor = p.GetInt("USERDATA", "UnwelcomeColor", m_colors.UnwelcomeColor, file);

    // This has to come after the lists are filled. With all defaults, chair 2 gives user 1003 and
    // a looker-on gives 2001. If the chair has no player record, such as chair 5 at a table of 4,
    // the hand-over keeps the id it had.
    if (!options.UserGiven) {
        const std::vector<GameUserInfo>& own = h.LookerOn ? m_lookersOn : m_players;
        const size_t index = h.LookerOn ? 0 : static_cast<size_t>(h.Chair);
        if (h.Chair >= 0 && index < own.size()) {
            h.UserId = own[index].UserId;
        }
    }
}

// The two counts let the reader split the single run of user records: with 4 players and 1
// looker-on, five records follow and the last is the looker-on's.
std::vector<uint8_t> CHallTable::BuildStartData() const
{
    TableInfo table;
    memset(&table, 0, sizeof table);
    table.PlayerCount = static_cast<int32_t>(m_players.size());
    table.LookerOnCount = static_cast<int32_t>(m_lookersOn.size());
    // Sized to end where the users begin, so the inserts below land at that offset; any gap
    // between the blocks stays zero.
    std::vector<uint8_t> data(START_DATA_USERS_OFFSET);
    memcpy(data.data() + START_DATA_ROOM_OFFSET, &m_room, sizeof m_room);
    memcpy(data.data() + START_DATA_TABLE_OFFSET, &table, sizeof table);
    for (const std::vector<GameUserInfo>* list : {&m_players, &m_lookersOn}) {
        for (const GameUserInfo& u : *list) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&u);
            data.insert(data.end(), bytes, bytes + sizeof u);
        }
    }
    return data;
}

// The first match wins, so an id listed both as guest and as player gives the guest's record. The
// pointer leads into the table's own lists and is good only until the next Read, which clears
// them.
const GameUserInfo* CHallTable::FindUser(int userId) const
{
    for (const std::vector<GameUserInfo>* list : {&m_guests, &m_players, &m_lookersOn}) {
        for (const GameUserInfo& u : *list) {
            if (u.UserId == userId) {
                return &u;
            }
        }
    }
    return nullptr;
}

// The chair comes from the user's record, while the window and table id are the caller's. For an
// unknown user the record is left untouched.
bool CHallTable::BuildUserLeft(int userId, int32_t hallWindow, int tableId, HallUserLeftRecord& record) const
{
    const GameUserInfo* user = FindUser(userId);
    if (!user) {
        return false;
    }
    record.HallWindow = hallWindow;
    record.UserId = userId;
    record.TableId = tableId;
    record.Chair = user->Chair;
    return true;
}
