// The hall's hand-over line: the command line the hall starts the client
// with ('|'-separated fields), its parser and the line the client writes
// when it starts itself again; and the exit report built from it.
#pragma once

#include "hall_records.h"
#include "mfc/cstring.h"

#include <cstdint>

enum {
    HANDOVER_GAME_ID = 0,
    HANDOVER_SERVER_HOST = 1,
    HANDOVER_ROOM_ID = 2,
    HANDOVER_HALL_WINDOW = 3,
    HANDOVER_HALL_VALUE = 4,
    HANDOVER_USER_ID = 5,
    HANDOVER_TABLE_ID = 6,
    HANDOVER_CHAIR = 7,
    HANDOVER_LOOKER_ON = 8,
    HANDOVER_RESTARTED = 9,  // not read; the client's own restart writes 1
    HANDOVER_WINDOW_TITLE = 10,
    HANDOVER_SERVER_PORT = 11,
    HANDOVER_MIN_FIELDS = 9,
    HANDOVER_MAX_FIELDS = 30,
};

struct HallHandOver {
    int GameId = 0;
    char ServerHost[32] = {};
    int RoomId = 0;
    int32_t HallWindow = 0;  // the hall's window handle as the line gives it
    int HallValue = 0;       // written back unchanged on a restart
    int UserId = 0;
    int TableId = -1;
    int Chair = -1;
    int LookerOn = 0;
    int Rejoin = 0;
    int ServerPort = 0;
    char WindowTitle[128] = {};
};

#ifdef _WIN32
// The hall's window as the line names it (a 32-bit handle value).
inline HWND HallWindowHandle(int32_t value)
{
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(value));
}
#endif

// Reads the process's whole command line. Returns the number of fields
// found (at most 30); out is set only when there are at least 9. A port of
// 0 or none is defaultPort. A line in double quotes loses them; a line
// whose quotes do not balance keeps every character.
int ParseHallHandOver(const char* commandLine, int defaultPort, HallHandOver& out);

// The restart's line, in double quotes: a player (field 8 is 0) with
// field 9 = 1.
CString FormatHallHandOver(const HallHandOver& handOver);

// A user-left record (kind 6) is acted on only while the table is active,
// for the own table, and from the hall window of the hand-over line.
bool IsUserLeftForThisTable(const HallUserLeftRecord& record, const HallHandOver& handOver, int tableActive);

// The exit report: code, the hand-over's identity, the needed server
// version and the connection-lost-in-game flag; every other int 0.
HallExitReport BuildHallExitReport(int32_t code, const HallHandOver& handOver, int neededMajor, int neededMinor,
                                   int lostInGame);
