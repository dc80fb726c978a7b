// Builders of hall records for the tests.
#pragma once

#include "hall_handover.h"
#include "hall_records.h"

#include <cstring>
#include <vector>

// Builds ready-made hall records so the tests need no running hall. MakeUser results are collected
// into two lists, which MakeStartData serialises behind a room and a table header into one byte
// block. MakeHandOver stands apart and fills a hand-over structure with fixed values, leaving the
// user, chair and looker flag to the caller. Everything is returned by value, so tests share no
// state.
inline GameUserInfo MakeUser(int id, int chair, int lookerOn, const char* name = "", const char* nick = "")
{
    GameUserInfo u;
    memset(&u, 0, sizeof u);
    u.UserId = id;
    u.Chair = chair;
    u.LookerOn = lookerOn;
    // The record was zeroed and the copy stops one byte short of the buffer, so a name that is too
    // long is cut but still terminated.
    strncpy(u.Name, name, sizeof u.Name - 1);
    strncpy(u.NickName, nick, sizeof u.NickName - 1);
    return u;
}

// RoomInfo, TableInfo with the counts, then the records.
inline std::vector<uint8_t> MakeStartData(const std::vector<GameUserInfo>& players,
                                          const std::vector<GameUserInfo>& lookers, int playerCount = -1,
                                          int lookerCount = -1)
{
    RoomInfo room;
    memset(&room, 0, sizeof room);
    room.AreaId = 7;
    room.Options = 0x4004;
    strcpy(room.AreaName, "华东区");
    strcpy(room.RoomName, "升级一号房");
    strcpy(room.NoticeBaseUrl, "notice.example");
    room.NoticeInterval = 300;
    room.ParamA = 1;
    room.ParamB = 2;
    room.ParamC = 3;
    room.ParamD = 4;
    room.ParamE = 5;
    room.ParamF = 6;
    TableInfo table;
    memset(&table, 0, sizeof table);
    // A count of 0 or more is written as given, so a test can make the header disagree with the
    // records: playerCount 5 with two players gives a header of 5 followed by two records. The
    // default of -1 takes the size of the list.
    table.PlayerCount = playerCount >= 0 ? playerCount : static_cast<int>(players.size());
    table.LookerOnCount = lookerCount >= 0 ? lookerCount : static_cast<int>(lookers.size());
    std::vector<uint8_t> data(sizeof room + sizeof table);
    memcpy(data.data(), &room, sizeof room);
    memcpy(data.data() + sizeof room, &table, sizeof table);
    for (const std::vector<GameUserInfo>* list : {&players, &lookers}) {
        for (const GameUserInfo& u : *list) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&u);
            data.insert(data.end(), p, p + sizeof u);
        }
    }
    return data;
}

inline HallHandOver MakeHandOver(int userId, int chair, int lookerOn)
{
    HallHandOver h;
    h.GameId = 23;
    strcpy(h.ServerHost, "127.0.0.1");
    h.RoomId = 501;
    h.HallWindow = 0x10203;
    h.HallValue = 9;
    h.UserId = userId;
    h.TableId = 12;
    h.Chair = chair;
    h.LookerOn = lookerOn;
    h.ServerPort = 31118;
    strcpy(h.WindowTitle, "升级");
    return h;
}
