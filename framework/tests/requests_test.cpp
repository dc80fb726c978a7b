// The framework's request bodies, reply readers, time-outs and texts.
#include "game_requests.h"
#include "game_users.h"

#include "hall_fixture.h"
#include "yat_le.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Short enough to be stored uncut in the records below. Its zeros are the character '0', not zero
// bytes, so the ZeroFrom checks have to start after them.
const char* kMachine = "001a2b3c4d5e0000000000000000000";

// Lets the tests read a record at fixed byte offsets, so that a moved or resized member fails even
// when its name still compiles. The pointer is good only while the record lives.
template <typename T> const uint8_t* Bytes(const T& record)
{
    return reinterpret_cast<const uint8_t*>(&record);
}

// Checks the bytes from up to but not including to, which defaults to the end of the record. An
// empty range passes. It finds leftover memory that would otherwise go out with a request.
template <typename T> bool ZeroFrom(const T& record, size_t from, size_t to = sizeof(T))
{
    for (size_t i = from; i < to; ++i) {
        if (Bytes(record)[i] != 0) {
            return false;
        }
    }
    return true;
}

// Time-outs are in seconds. The bare number 221001 gets 10, the same as the table data and
// heartbeat requests.
TEST(RequestTables, TimeoutsAndTexts)
{
    struct Case {
        int type, seconds;
    } timeouts[] = {
        {REQ_ENTER_GAME, 30},     {REQ_CHECK_VERSION, 15}, {REQ_QUERY_GAME_RUNNING, 5},
        {REQ_GET_TABLE_DATA, 10}, {REQ_HEARTBEAT, 10},     {221001, 10},
    };
    for (const Case& c : timeouts) {
        EXPECT_EQ(c.seconds, GetRequestTimeout(c.type)) << c.type;
    }
    struct Text {
        int code;
        const char* text;
    } texts[] = {
        {RC_NOT_FOUND, "对象不存在。"},
        {RC_EXISTS, "对象已存在。"},
        {RC_FAILED, "请求处理失败。"},
        {RC_UNSUPPORTED, "不支持的请求。"},
        {RC_AUTH_FAILED, "用户认证失败。"},
        {RC_GAME_NOT_READY, "游戏还没有准备好,请稍候再旁观。"},
        {RC_NO_LOOKER_SEAT, "没有空余的旁观位置。"},
        {RC_ENTER_FAILED, "进入游戏失败，请重新开始。"},
        {RC_ENTER_FAILED_2, "进入游戏失败，请重新开始。"},
        {RC_TIMEOUT, "请求处理超时。"},
        {RC_DISCONNECTED, "与服务器连接已经断开。"},
        // Codes without a text leave the caller's text as it was.
        {RC_OK, "before"},
        {RC_ENTER_OK, "before"},
        {RC_GAME_RUNNING, "before"},
        {4242, "before"},
    };
    for (const Text& t : texts) {
        // GetReplyText writes only for codes it has a text for, so a caller must put its own
        // fallback in first: 4242 keeps it, RC_NOT_FOUND replaces it.
        CString text("before");
        GetReplyText(text, t.code);
        EXPECT_EQ(CString(t.text), text) << t.code;
    }
}

// Checks where each value lands in the body. The record mixes three sources: the own user's entry,
// the hand-over and the room data. The inputs are mostly different numbers, so two swapped fields
// would show.
TEST(RequestRecords, EnterGameRecordFields)
{
    GameUserInfo own = MakeUser(1001, 2, 0);
    own.Flags = 0x1234;
    own.Score = -50;
    own.Silver = 900;
    own.Standing = 77;
    HallHandOver h = MakeHandOver(1001, 2, 0);
    RoomInfo room;
    // Clears the members that are not set below, so nothing random can reach the record.
    memset(&room, 0, sizeof room);
    room.Options = 0x4004;
    room.ParamA = 11;
    room.ParamB = 12;
    room.ParamC = 13;
    room.ParamD = 14;
    room.ParamE = 15;
    room.ParamF = 16;
    EnterGameRecord r = BuildEnterGameRecord(own, h, room, kMachine, 0);
    const uint8_t* p = Bytes(r);
    struct Field {
        size_t offset;
        int32_t value;
    } fields[] = {
        {0, 1001}, {4, 0x1234}, {8, 23},      {12, 501}, {16, 12}, {20, 2},  {56, 0},  {60, -50}, {64, 900},
        {68, 77},  {72, 0},     {76, 0x4004}, {80, 11},  {84, 12}, {88, 13}, {92, 14}, {96, 15},  {100, 16},
    };
    for (const Field& f : fields) {
        // Read as signed, since the score at offset 60 is -50.
        EXPECT_EQ(f.value, GetLE32s(p + f.offset)) << "offset " << f.offset;
    }
    EXPECT_EQ(std::string(kMachine), std::string(reinterpret_cast<const char*>(p + 24)));
    // The id's field takes offsets 24 to 55. With 31 characters at most, byte 55 is left for the
    // terminating zero.
    EXPECT_TRUE(ZeroFrom(r, 24 + 31, 56));
    // The last room value sits at offset 100 and takes four bytes; whatever follows must be sent
    // as zeros.
    EXPECT_TRUE(ZeroFrom(r, 104));
}

// Forty characters go in and 31 come out, leaving the last byte of the 32-byte field for the zero.
// A longer copy would spill 'f' bytes into the flag at offset 56.
TEST(RequestRecords, MachineIdIsCutTo31Characters)
{
    std::string longId(40, 'f');
    EnterGameRecord r = BuildEnterGameRecord(MakeUser(1, 0, 0), MakeHandOver(1, 0, 0), RoomInfo{}, longId.c_str(), 0);
    EXPECT_EQ(std::string(31, 'f'), std::string(r.MachineId));
    EXPECT_EQ(0, GetLE32s(Bytes(r) + 56)) << "the id's field ends before the looker-on flag";
}

// The record names both the user who leaves and the user who sends it. The flag at offset 16 is 1
// when the two differ: user 1002 on chair 3 gives 1, the own user 1001 gives 0.
TEST(RequestRecords, LeaveTableMarksAnotherUser)
{
    HallHandOver h = MakeHandOver(1001, 2, 0);
    struct Case {
        int leaver, chair, notSelf;
    } cases[] = {{1001, 2, 0}, {1002, 3, 1}};
    for (const Case& c : cases) {
        LeaveTableRecord r = BuildLeaveTableRecord(c.leaver, c.chair, h, kMachine);
        const uint8_t* p = Bytes(r);
        // The first four values and the flag describe the leaver; the last two are the sender's
        // own chair and id from the hand-over, and stay 2 and 1001 in both cases.
        const int32_t expected[8] = {c.leaver, 501, 12, c.chair, c.notSelf, 12, 2, 1001};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(expected[i], GetLE32s(p + 4 * i)) << "offset " << 4 * i;
        }
        EXPECT_STREQ(kMachine, reinterpret_cast<const char*>(p + 32));
        // The machine id's field runs from offset 32 to 63, so the zeros are checked from 64.
        EXPECT_TRUE(ZeroFrom(r, 64));
    }
}

// The identity request starts with four numbers from the hand-over. The value record puts its
// number after them, at offset 16, while the heartbeat carries the user id and nothing else.
TEST(RequestRecords, IdentityBodies)
{
    HallHandOver h = MakeHandOver(1001, 2, 0);
    IdentityRequest q = BuildIdentityRequest(h);
    const int32_t identity[4] = {1001, 501, 12, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(identity[i], GetLE32s(Bytes(q) + 4 * i));
    }
    EXPECT_TRUE(ZeroFrom(q, 16));

    SendValueRecord v = BuildSendValueRecord(h, -9);
    EXPECT_EQ(1001, GetLE32s(Bytes(v)));
    EXPECT_EQ(-9, GetLE32s(Bytes(v) + 16));
    EXPECT_TRUE(ZeroFrom(v, 20));

    HeartbeatRecord b = BuildHeartbeatRecord(h);
    EXPECT_EQ(1001, GetLE32s(Bytes(b)));
    EXPECT_TRUE(ZeroFrom(b, 4));
}

// The chair in the record comes from a lookup by id, so the tables must be filled first. For user
// 555, who is not in them, the lookup gives -1 and the record carries it unchanged.
TEST(RequestRecords, CallPlayerChairFromTheTables)
{
    CGameUserTables tables;
    std::vector<uint8_t> data = MakeStartData({MakeUser(1, 0, 0), MakeUser(2, 1, 0)}, {});
    ASSERT_TRUE(tables.StoreTableUsers(data.data(), data.size(), MakeHandOver(1, 0, 0)));
    HallHandOver h = MakeHandOver(1, 0, 0);
    struct Case {
        int id, chair;
    } cases[] = {{2, 1}, {555, -1}};
    for (const Case& c : cases) {
        CallPlayerRecord r = BuildCallPlayerRecord(h, c.id, tables.GetUserChair(c.id));
        EXPECT_EQ(c.id, GetLE32s(Bytes(r) + 16));
        EXPECT_EQ(c.chair, GetLE32s(Bytes(r) + 20));
        EXPECT_TRUE(ZeroFrom(r, 24));
    }
}

// The text is cut to 61 bytes but not inside a two-byte character. For GBK text 61 bytes hold 30
// whole characters, so 60 are sent; with one letter in front, 1 + 60 fills all 61.
TEST(RequestRecords, ChatTextCutTo61BytesOnACharacter)
{
    HallHandOver h = MakeHandOver(1, 0, 0);
    std::string ascii(100, 'x');
    std::string gbk;
    for (int i = 0; i < 40; ++i) {
        gbk += "好";
    }
    struct Case {
        const char* name;
        std::string text;
        std::string sent;
    } cases[] = {
        {"100 characters", ascii, ascii.substr(0, 61)},
        {"short", "hi", "hi"},
        {"GBK: 61 bytes would split the 31st character", gbk, gbk.substr(0, 60)},
        {"GBK after one letter ends on 61", "a" + gbk, ("a" + gbk).substr(0, 61)},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        ChatRecord r = BuildChatRecord(h, kMachine, c.text.c_str());
        EXPECT_EQ(c.sent, std::string(r.Text)) << c.name;
        // The text starts at offset 48, so "hi" must be followed by zeros from 50 to 127. This
        // proves both the terminating zero and that no old bytes are sent along.
        EXPECT_TRUE(ZeroFrom(r, 48 + c.sent.size(), 128)) << c.name;
        EXPECT_STREQ(kMachine, reinterpret_cast<const char*>(Bytes(r) + 16));
    }
}

// The client is 12.0 in each case. The major number decides first, so 11.5 means an older server
// in spite of its higher minor number. The needed version is filled in when the client is the
// older side and stays 0 otherwise. A 27-byte body would hold both numbers, yet it is refused for
// being shorter than the record.
TEST(VersionReply, Verdicts)
{
    // Builds a reply body with the two numbers in front and zeros behind. The -1 is stored as
    // 0xFFFFFFFF and must be read back as signed; read as unsigned it would look like a newer
    // minor version and ask for an update.
    auto reply = [](int major, int minor) {
        std::vector<uint8_t> body(sizeof(VersionReply), 0);
        PutLE32(body.data(), static_cast<uint32_t>(major));
        PutLE32(body.data() + 4, static_cast<uint32_t>(minor));
        return body;
    };
    struct Case {
        const char* name;
        BOOL sent;
        std::vector<uint8_t> body;
        BOOL ok;
        const char* text;
        int neededMajor, neededMinor;
    } cases[] = {
        {"12.0 equals", TRUE, reply(12, 0), TRUE, "", 0, 0},
        {"13.0 client too old", TRUE, reply(13, 0), FALSE, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 13, 0},
        {"11.5 server updating", TRUE, reply(11, 5), FALSE, "服务正在更新中，请稍候再试。", 0, 0},
        {"12.3 client needs update", TRUE, reply(12, 3), FALSE, "您的游戏程序需要更新。", 0, 3},
        {"12.-1 server updating", TRUE, reply(12, -1), FALSE, "服务正在更新中，请稍候再试。", 0, 0},
        {"send failed", FALSE, reply(12, 0), FALSE, "服务器繁忙，请稍候再试。", 0, 0},
        {"no body", TRUE, {}, FALSE, "服务器繁忙，请稍候再试。", 0, 0},
        {"body shorter than the record", TRUE, std::vector<uint8_t>(27, 0), FALSE, "服务器繁忙，请稍候再试。", 0, 0},
    };
    for (const Case& c : cases) {
        CString text;
        int major = 0;
        int minor = 0;
        // An exactly sized copy, so that a read past it shows under the sanitizer.
        std::unique_ptr<uint8_t[]> body(c.body.empty() ? nullptr : new uint8_t[c.body.size()]);
        if (body) {
            memcpy(body.get(), c.body.data(), c.body.size());
        }
        EXPECT_EQ(c.ok,
                  CheckVersionReply(c.sent, body.get(), static_cast<int>(c.body.size()), 12, 0, text, major, minor))
            << c.name;
        EXPECT_EQ(CString(c.text), text) << c.name;
        // Both numbers start at 0, so the failed replies also prove that nothing was written to
        // them.
        EXPECT_EQ(c.neededMajor, major) << c.name;
        EXPECT_EQ(c.neededMinor, minor) << c.name;
    }
}

// The rejoin flag becomes 1 when the entry is accepted, a whole snapshot came and the user plays.
// A looker-on gets the snapshot with the flag at 0. A body one byte short is treated as no body,
// and the entry still succeeds.
TEST(EnterReply, RejoinFlagAndSnapshot)
{
    std::vector<uint8_t> snapshot(TABLE_SNAPSHOT_SIZE, 0x5A);
    struct Case {
        const char* name;
        int code;
        int body;  // bytes of the reply body
        int lookerOn;
        BOOL ok;
        int rejoin;
        bool stored;
    } cases[] = {
        {"accepted, no body", RC_ENTER_OK, 0, 0, TRUE, 0, false},
        {"accepted, body, looker-on", RC_ENTER_OK, TABLE_SNAPSHOT_SIZE, 1, TRUE, 0, true},
        {"accepted, body, player", RC_ENTER_OK, TABLE_SNAPSHOT_SIZE, 0, TRUE, 1, true},
        {"accepted, short body is none", RC_ENTER_OK, TABLE_SNAPSHOT_SIZE - 1, 0, TRUE, 0, false},
        {"refused", RC_ENTER_FAILED, TABLE_SNAPSHOT_SIZE, 0, FALSE, 7, false},
        {"plain ok is no enter", RC_OK, TABLE_SNAPSHOT_SIZE, 0, FALSE, 7, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(TABLE_SNAPSHOT_SIZE, 0);
        // 7 is neither of the values the reader sets, so finding it afterwards shows that a
        // refused reply left the flag alone.
        int rejoin = 7;
        EXPECT_EQ(c.ok, ReadEnterReply(c.code, c.body ? snapshot.data() : nullptr, c.body, c.lookerOn, rejoin,
                                       buffer.data(), TABLE_SNAPSHOT_SIZE))
            << c.name;
        EXPECT_EQ(c.rejoin, rejoin) << c.name;
        // Looking at the first and the last byte shows that the copy reached both ends, or that
        // the buffer was not touched at either.
        EXPECT_EQ(c.stored ? 0x5A : 0, buffer[0]) << c.name;
        EXPECT_EQ(c.stored ? 0x5A : 0, buffer[TABLE_SNAPSHOT_SIZE - 1]) << c.name;
    }
}

// A snapshot is stored whole or not at all. A body 100 bytes too long is cut at the buffer size,
// with the 16 extra bytes behind it as a guard, while a body even one byte short changes nothing.
TEST(TableData, NeverWrittenPastTheBuffer)
{
    std::vector<uint8_t> longer(TABLE_SNAPSHOT_SIZE + 100, 0x33);
    std::vector<uint8_t> guarded(TABLE_SNAPSHOT_SIZE + 16, 0);
    StoreTableData(guarded.data(), TABLE_SNAPSHOT_SIZE, longer.data(), static_cast<int>(longer.size()));
    EXPECT_EQ(0x33, guarded[TABLE_SNAPSHOT_SIZE - 1]);
    EXPECT_EQ(0, guarded[TABLE_SNAPSHOT_SIZE]);

    std::vector<uint8_t> buffer(TABLE_SNAPSHOT_SIZE, 0x11);
    StoreTableData(buffer.data(), TABLE_SNAPSHOT_SIZE, longer.data(), 0);
    EXPECT_EQ(0x11, buffer[0]) << "an empty body copies nothing";

    StoreTableData(buffer.data(), TABLE_SNAPSHOT_SIZE, longer.data(), TABLE_SNAPSHOT_SIZE - 1);
    EXPECT_EQ(0x11, buffer[0]) << "part of a snapshot copies nothing";
    EXPECT_FALSE(ReadTableDataReply(RC_OK, longer.data(), 10, buffer.data(), TABLE_SNAPSHOT_SIZE));
    EXPECT_EQ(0x11, buffer[0]) << "a short table-data reply is refused, the table kept";
    EXPECT_TRUE(ReadTableDataReply(RC_OK, longer.data(), TABLE_SNAPSHOT_SIZE, buffer.data(), TABLE_SNAPSHOT_SIZE));
    EXPECT_EQ(0x33, buffer[TABLE_SNAPSHOT_SIZE - 1]);
    EXPECT_FALSE(ReadTableDataReply(RC_FAILED, longer.data(), 10, buffer.data(), TABLE_SNAPSHOT_SIZE));
    // A good reply code without a body is still a failure, so callers cannot take RC_OK alone to
    // mean that the table was refreshed.
    EXPECT_FALSE(ReadTableDataReply(RC_OK, nullptr, 0, buffer.data(), TABLE_SNAPSHOT_SIZE));
}

}  // namespace

namespace {

// FillEnterRecord looks up the own user in the tables, so StoreTableUsers has to succeed before
// it. The same record is used for the failed call and then for the good one.
TEST(RequestRecords, EnterRecordNeedsTheOwnUser)
{
    CGameUserTables tables;
    HallHandOver h = MakeHandOver(2, 1, 0);
    EnterGameRecord r;
    // Filled with a nonzero byte so that the zeros found after the failed call must have been
    // written by the call itself.
    memset(&r, 0x77, sizeof r);
    EXPECT_FALSE(FillEnterRecord(tables, h, kMachine, 0, r));
    EXPECT_TRUE(ZeroFrom(r, 0)) << "the record stays zero";

    GameUserInfo own = MakeUser(2, 1, 0);
    own.Silver = 321;
    std::vector<uint8_t> data = MakeStartData({MakeUser(1, 0, 0), own}, {});
    ASSERT_TRUE(tables.StoreTableUsers(data.data(), data.size(), h));
    ASSERT_TRUE(FillEnterRecord(tables, h, kMachine, 0, r));
    EXPECT_EQ(2, r.UserId);
    // The silver comes from the stored user record, and the values below come from the room data
    // stored by the same call; neither is part of the hand-over passed in.
    EXPECT_EQ(321, r.Silver);
    EXPECT_EQ(0x4004, r.RoomOptions);
    EXPECT_EQ(1, r.ParamA);
    EXPECT_EQ(6, r.ParamF);
}

}  // namespace
