// The hall's input and the server's framework replies on arbitrary bytes.
// The first byte picks the reader: 0 the hand-over line, 1 a decrypted
// start data, 2 an encrypted hall record of any kind, 3 the version and
// enter replies. Every reader gets an exactly sized heap copy, so a read
// past the end shows under the sanitizer.
#include "game_requests.h"
#include "game_users.h"
#include "hall_handover.h"
#include "hall_records.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

const uint8_t kHallKey[16] = {0x66, 0x75, 0x7a, 0x7a, 0x2d, 0x68, 0x61, 0x6c,
                              0x6c, 0x2d, 0x6b, 0x65, 0x79, 0x2d, 0x30, 0x31};

// Traps in every build, where an assert would vanish under NDEBUG.
void Check(bool ok)
{
    if (!ok) {
        __builtin_trap();
    }
}

// Reads the tables through their getters so that a bad length or index left behind by a record
// shows here. The volatile sum keeps the compiler from dropping the reads.
void TouchTables(const CGameUserTables& tables)
{
    volatile size_t sum = 0;
    for (int n = 0; n < MAX_PLAYERS; ++n) {
        sum = sum + tables.GetPlayerDisplayName(n).GetLength();
        int id = tables.GetPlayerUserId(n);
        sum = sum + tables.GetUserDisplayName(id).GetLength() + static_cast<unsigned>(tables.GetUserChair(id));
    }
    // Every place is read, whether or not a record filled it.
    for (int n = 0; n < MAX_LOOKERS_ON; ++n) {
        const GameUserInfo* user = tables.GetLookerOn(n);
        sum = sum + tables.GetUserName(user->UserId).GetLength() + (tables.IsLookerOn(user->UserId) ? 1 : 0);
    }
    sum = sum + tables.GetAreaName().GetLength() + tables.GetRoomName().GetLength() +
          tables.GetNoticeBaseUrl().GetLength() + tables.GetWebHost().GetLength();
    Check(tables.GetPlayerCount() >= 0 && tables.GetPlayerCount() <= MAX_PLAYERS);
}

void HandOverLine(const uint8_t* data, size_t size)
{
    // The copy adds the NUL that the parser's C string needs; a zero byte inside the data ends the
    // line early.
    std::string line(reinterpret_cast<const char*>(data), size);
    HallHandOver h;
    int fields = ParseHallHandOver(line.c_str(), 31118, h);
    // Even an empty line has to count as one field.
    Check(fields >= 1 && fields <= HANDOVER_MAX_FIELDS);
    // A line with too few fields must not leave a half-filled result: table and chair stay at -1
    // and the port at 0.
    if (fields < HANDOVER_MIN_FIELDS) {
        Check(h.TableId == -1 && h.Chair == -1 && h.ServerPort == 0);
        return;
    }
    // strnlen returns the full array size when it finds no NUL, so being below it proves that the
    // text is terminated.
    Check(strnlen(h.ServerHost, sizeof h.ServerHost) < sizeof h.ServerHost);
    Check(strnlen(h.WindowTitle, sizeof h.WindowTitle) < sizeof h.WindowTitle);
    Check(h.ServerPort != 0);
    // The restart line reads back as the same fields, as a player.
    CString again = FormatHallHandOver(h);
    HallHandOver r;
    Check(ParseHallHandOver(again, 31118, r) == 12);
    Check(r.GameId == h.GameId && r.RoomId == h.RoomId && r.HallWindow == h.HallWindow && r.HallValue == h.HallValue &&
          r.UserId == h.UserId && r.TableId == h.TableId && r.Chair == h.Chair && r.LookerOn == 0 &&
          r.ServerPort == h.ServerPort);
    Check(strcmp(r.ServerHost, h.ServerHost) == 0 && strcmp(r.WindowTitle, h.WindowTitle) == 0);
    HallExitReport report = BuildHallExitReport(0, h, 0, 0, 0);
    Check(report.UserId == h.UserId);
}

// Draws the own user id, chair (0 to 3) and looker-on flag from the record's bytes, so that the
// input also steers these. Data too short for an offset gives 0.
HallHandOver HandOverFor(const uint8_t* data, size_t size)
{
    HallHandOver h;
    h.UserId = size > 4 ? data[4] : 0;
    h.Chair = size > 8 ? data[8] % 4 : 0;
    h.LookerOn = size > 9 ? data[9] & 1 : 0;
    return h;
}

void StartData(const uint8_t* data, size_t size)
{
    CGameUserTables tables;
    tables.StoreTableUsers(data, size, HandOverFor(data, size));
    TouchTables(tables);
}

void EncryptedRecord(unsigned kind, const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> plain(new uint8_t[size ? size : 1]);
    // Decoding has to succeed for every length, 0 included; the buffer has at least one byte so
    // that it is a real array even then.
    Check(DecodeHallData(kHallKey, static_cast<int>(size), plain.get(), data) == 1);
    // The memcpy calls below have no size test of their own: they rely on this call refusing a
    // record too short for its kind.
    if (!AcceptHallRecord(kind, 0x1000, 0x1000, size)) {
        return;
    }
    CGameUserTables tables;
    switch (kind) {
    case HALL_CD_START_DATA:
        tables.StoreTableUsers(plain.get(), size, HandOverFor(plain.get(), size));
        break;
    case HALL_CD_LOOKER_JOINED:
        tables.AddLookerOn(plain.get(), size);
        break;
    case HALL_CD_USER_LEFT: {
        HallUserLeftRecord left;
        memcpy(&left, plain.get(), sizeof left);
        // The tables are fresh and nobody is seated, so an id other than 0 must have no chair.
        Check(tables.GetUserChair(left.UserId) == -1 || left.UserId == 0);
        break;
    }
    case HALL_CD_SHOW_USER: {
        GameUserInfo user;
        memcpy(&user, plain.get(), sizeof user);
        Check(CGameUserTables::DisplayName(user).GetLength() <= 32 + 20 + 2);
        break;
    }
    default:
        // A kind that is accepted but has no case here traps, so a new record kind needs its own
        // case.
        Check(false);
    }
    TouchTables(tables);
}

void Replies(const uint8_t* data, size_t size)
{
    CString text;
    int major = 0;
    int minor = 0;
    BOOL ok = CheckVersionReply(TRUE, size ? data : nullptr, static_cast<int>(size), 12, 0, text, major, minor);
    // A reply may be longer than VersionReply, but a shorter one must never pass.
    Check(!ok || size >= sizeof(VersionReply));
    std::unique_ptr<uint8_t[]> table(new uint8_t[TABLE_SNAPSHOT_SIZE]);
    int rejoin = 0;
    ReadEnterReply(RC_ENTER_OK, size ? data : nullptr, static_cast<int>(size), 0, rejoin, table.get(),
                   TABLE_SNAPSHOT_SIZE);
    // The rejoin flag may be set only when a whole table snapshot came with the reply; one byte
    // less must leave it 0.
    Check(rejoin == (size >= static_cast<size_t>(TABLE_SNAPSHOT_SIZE) ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    // The upper limit of 1 MiB also keeps the casts of the size to int exact.
    if (inputSize < 1 || inputSize > 0x100000) {
        return 0;
    }
    // The low two bits pick the reader and the upper six the record kind: 0x0A gives mode 2 and
    // kind 2.
    unsigned mode = input[0] & 3;
    unsigned kind = input[0] >> 2;
    size_t size = inputSize - 1;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    memcpy(copy.get(), input + 1, size);
    const uint8_t* data = copy.get();
    switch (mode) {
    case 0:
        HandOverLine(data, size);
        break;
    case 1:
        StartData(data, size);
        break;
    case 2:
        EncryptedRecord(kind, data, size);
        break;
    default:
        Replies(data, size);
        break;
    }
    return 0;
}
