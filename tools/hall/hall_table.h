// The table the stand-in hall hands to the client: the room, the table's
// counts, the seated players, the lookers-on and the guests who may join
// later, read from a small INI (sections [ROOM], [TABLE], [PLAYERn],
// [LOOKERn], [GUESTn], [USERDATA]) or made from the options; and the
// records built from them with the framework's layouts.
#pragma once

#include "hall_options.h"
#include "hall_records.h"
#include "profile_store.h"

#include <cstdint>
#include <vector>

// The user's file: [PLAYER] colours the player list reads.
struct HallUserColors {
    int FriendColor = 8421440;
    int KnowColor = 10715996;
    int UnwelcomeColor = 3158064;
};

class CHallTable {
public:
    // Reads the table's INI (path empty: nothing but the defaults). The
    // own user is the hand-over's user; without --user it is the record at
    // the own chair (a player) or the first looker-on.
    void Read(CProfileStore& profile, const char* path, HallOptions& options);

    const RoomInfo& Room() const { return m_room; }
    const std::vector<GameUserInfo>& Players() const { return m_players; }
    const std::vector<GameUserInfo>& LookersOn() const { return m_lookersOn; }
    const std::vector<GameUserInfo>& Guests() const { return m_guests; }
    const HallUserColors& Colors() const { return m_colors; }

    // RoomInfo, TableInfo, the players, the lookers-on.
    std::vector<uint8_t> BuildStartData() const;
    // Guests first (who joins is a guest), then players, then lookers-on.
    const GameUserInfo* FindUser(int userId) const;
    // Kind 6 for a user of the table; FALSE for an unknown user.
    bool BuildUserLeft(int userId, int32_t hallWindow, int tableId, HallUserLeftRecord& record) const;

private:
    RoomInfo m_room{};
    std::vector<GameUserInfo> m_players;
    std::vector<GameUserInfo> m_lookersOn;
    std::vector<GameUserInfo> m_guests;
    HallUserColors m_colors;
};
