// Hall records: size checks, the protection, the start data and the user
// tables with their lookups.
#include "game_text.h"
#include "game_users.h"
#include "hall_records.h"

#include "hall_fixture.h"
#include "yat_le.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The encode and decode calls that succeed below share this key. It has a zero byte just before
// its last one, so it must be passed as 16 raw bytes; handled as a C string it would lose its end.
const uint8_t kKey[16] = {0x48, 0x61, 0x6c, 0x6c, 0x2d, 0x74, 0x65, 0x73,
                          0x74, 0x2d, 0x6b, 0x65, 0x79, 0x21, 0x00, 0x7f};

// The sizes probe both edges of a range per kind. Kind 1 starts at 620 bytes and ends at
// startMost, kind 4 takes 320 to 335, kind 6 takes 16 to 31. The upper edges leave up to 15 bytes
// of padding, so 335 passes and 336, a further whole block, does not. Kinds 2, 5, 3, 0 and 99 are
// refused at the sizes tried.
TEST(HallRecordSize, FitsItsKind)
{
    // The largest start record: 620 fixed bytes, 72 places of 320 bytes (8 players and 64
    // lookers-on) and 15 bytes of padding, which makes 23675.
    const size_t startMost = 620 + 72 * 320 + 15;
    struct Case {
        unsigned kind;
        size_t size;
        bool fits;
    } cases[] = {
        {1, 619, false}, {1, 620, true},  {1, 624, true},  {1, startMost, true}, {1, startMost + 1, false},
        {4, 319, false}, {4, 320, true},  {4, 335, true},  {4, 336, false},      {7, 320, true},
        {7, 0, false},   {6, 15, false},  {6, 16, true},   {6, 31, true},        {6, 32, false},
        {2, 188, false}, {5, 188, false}, {3, 320, false}, {0, 16, false},       {99, 620, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fits, HallRecordSizeFits(c.kind, c.size)) << "kind " << c.kind << " size " << c.size;
    }
}

// The second and third arguments are the two window values that must agree. A matching window is
// not enough, since the size must also fit the kind.
TEST(HallRecordSize, OnlyFromTheHallWindow)
{
    EXPECT_TRUE(AcceptHallRecord(6, 0x1234, 0x1234, 16));
    EXPECT_FALSE(AcceptHallRecord(6, 0x1235, 0x1234, 16));
    // The two values are equal here, yet the record is refused: a zero window must not match
    // another zero, or records would be taken before a hall window is known.
    EXPECT_FALSE(AcceptHallRecord(6, 0, 0, 16));
    // The windows match, but 8 bytes is below the 16 that kind 6 needs.
    EXPECT_FALSE(AcceptHallRecord(6, 0x1234, 0x1234, 8));
    // The kinds handled are the same four that have a size range in the test above; a kind added
    // to one check needs the other as well.
    EXPECT_TRUE(IsHallRecordKindHandled(1) && IsHallRecordKindHandled(4) && IsHallRecordKindHandled(6) &&
                IsHallRecordKindHandled(7));
    EXPECT_FALSE(IsHallRecordKindHandled(2) || IsHallRecordKindHandled(5) || IsHallRecordKindHandled(3));
}

// Encodes a known pattern, then decodes it twice, once at its full padded size and once at a size
// that cuts through a block. The lengths 16 and 320 are whole 16-byte blocks, while 620 and 1900
// each leave 12 bytes in their last block and so need padding.
TEST(DecodeHallData, RoundTripWithTheTailZeroed)
{
    for (size_t length : {size_t{16}, size_t{320}, size_t{620}, size_t{1900}}) {
        std::vector<uint8_t> plain(length);
        for (size_t i = 0; i < length; ++i) {
            // Stepping by 7 gives a byte pattern that repeats only after 256 bytes, so
            // neighbouring blocks differ and a swapped or repeated block would fail the compare.
            plain[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        // The encoded form can be longer than the plain data, so its buffer is sized by
        // EncodedHallSize and not by length.
        std::vector<uint8_t> cipher(EncodedHallSize(length));
        ASSERT_EQ(1, EncodeHallData(kKey, length, cipher.data(), plain.data()));
        // Without this check a pair of functions that merely copied the bytes would pass the round
        // trip.
        EXPECT_NE(0, memcmp(cipher.data(), plain.data(), 16));

        // The padded record decodes whole.
        std::vector<uint8_t> out(cipher.size(), 0xEE);
        // The output was filled with 0xEE, so the zeros expected after the data have to be written
        // by the decode or come from the decoded padding.
        ASSERT_EQ(1, DecodeHallData(kKey, static_cast<int>(cipher.size()), out.data(), cipher.data()));
        EXPECT_EQ(0, memcmp(out.data(), plain.data(), length)) << length;
        for (size_t i = length; i < out.size(); ++i) {
            EXPECT_EQ(0, out[i]);
        }

        // A record whose size is not whole blocks: the blocks decode, the tail
        // becomes zeros, and nothing past the length is written.
        size_t odd = length + 5 <= cipher.size() ? length + 5 : length - 3;
        // The 16 extra bytes of 0xAB are one block long: a decoder that rounded the size up to a
        // whole block would overwrite some of them.
        std::vector<uint8_t> guarded(odd + 16, 0xAB);
        ASSERT_EQ(1, DecodeHallData(kKey, static_cast<int>(odd), guarded.data(), cipher.data()));
        // Rounds down to whole blocks. An odd of 617 gives 608, so bytes 608 to 616 must be zero
        // and the bytes from 617 on must still hold 0xAB.
        size_t whole = odd / 16 * 16;
        // The compare stops at the shorter of the two, because whole blocks can reach into the
        // padding, where plain has no bytes to compare with.
        EXPECT_EQ(0, memcmp(guarded.data(), plain.data(), whole < length ? whole : length));
        for (size_t i = whole; i < odd; ++i) {
            EXPECT_EQ(0, guarded[i]) << "tail byte " << i;
        }
        for (size_t i = odd; i < guarded.size(); ++i) {
            ASSERT_EQ(0xAB, guarded[i]) << "written past the length at " << i;
        }
    }
}

// A null key, a negative size and a null output each return 0, the failure value, while success is
// 1.
TEST(DecodeHallData, BadArguments)
{
    uint8_t buffer[16] = {};
    EXPECT_EQ(0, DecodeHallData(nullptr, 16, buffer, buffer));
    EXPECT_EQ(0, DecodeHallData(kKey, -1, buffer, buffer));
    EXPECT_EQ(0, DecodeHallData(kKey, 16, nullptr, buffer));
    // With a size of zero there is nothing to read or write, so null buffers are accepted and the
    // call counts as a success.
    EXPECT_EQ(1, DecodeHallData(kKey, 0, nullptr, nullptr));
}

// The counts inside the start data must pass two limits: the tables, with 8 players and 64
// lookers-on, and the bytes really given. Nine players fail although their records are present,
// and a count of 5 fails because just four records follow.
TEST(StartDataCounts, BoundedByTheTablesAndTheBytes)
{
    // MakeUser takes the user id, the chair and the looker-on flag.
    std::vector<GameUserInfo> four = {MakeUser(1, 0, 0), MakeUser(2, 1, 0), MakeUser(3, 2, 0), MakeUser(4, 3, 0)};
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool ok;
    } cases[] = {
        {"four players", MakeStartData(four, {}), true},
        {"no users", MakeStartData({}, {}), true},
        {"count above the records given", MakeStartData(four, {}, 5), false},
        {"lookers-on past the end", MakeStartData(four, {MakeUser(9, 0, 1)}, -1, 2), false},
        {"nine players", MakeStartData(std::vector<GameUserInfo>(9, MakeUser(1, 0, 0)), {}), false},
        {"65 lookers-on", MakeStartData({}, std::vector<GameUserInfo>(65, MakeUser(9, 0, 1))), false},
        {"negative players", MakeStartData(four, {}, -2), false},
        {"negative lookers-on", MakeStartData(four, {}, 4, -1), false},
        {"full tables",
         MakeStartData(std::vector<GameUserInfo>(8, MakeUser(1, 0, 0)),
                       std::vector<GameUserInfo>(64, MakeUser(9, 0, 1))),
         true},
    };
    // A count of -2 or -1 above means "as many as given" in the builder, so
    // write the negative counts by hand.
    PutLE32(cases[6].data.data() + START_DATA_TABLE_OFFSET + offsetof(TableInfo, PlayerCount), 0xFFFFFFFEu);
    // The indexes 6 and 7 count from zero into the table above, so a case inserted before those
    // rows would send these writes to the wrong ones. 0xFFFFFFFF is -1 as a signed 32-bit number,
    // and 0xFFFFFFFE is -2.
    PutLE32(cases[7].data.data() + START_DATA_TABLE_OFFSET + offsetof(TableInfo, LookerOnCount), 0xFFFFFFFFu);
    for (const Case& c : cases) {
        StartDataCounts counts = {-9, -9};
        EXPECT_EQ(c.ok, ReadStartDataCounts(c.data.data(), c.data.size(), counts)) << c.name;
    }
    StartDataCounts counts;
    // The data itself is the valid first case. The stated size, one byte under the 620 fixed
    // bytes, is what gets it refused.
    EXPECT_FALSE(ReadStartDataCounts(cases[0].data.data(), 619, counts));
}

// Two rules are checked. A player's chair must equal the place of the record, and the user named
// in the hand-over must be found with the same chair and the same looker-on flag. The chair rule
// does not bind lookers-on: user 50 is the first looker-on and may still name chair 3.
TEST(StoreTableUsers, ChecksChairsAndTheOwnRecord)
{
    std::vector<GameUserInfo> four = {MakeUser(1, 0, 0), MakeUser(2, 1, 0), MakeUser(3, 2, 0), MakeUser(4, 3, 0)};
    std::vector<GameUserInfo> wrongChair = four;
    // Place 2 now claims chair 3, which the fourth record also has.
    wrongChair[2].Chair = 3;
    std::vector<GameUserInfo> ownWatching = four;
    // User 2 is the own user in most cases below; the hand-over says playing, the record now says
    // watching.
    ownWatching[1].LookerOn = 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        HallHandOver handOver;
        BOOL accepted;
    } cases[] = {
        {"four players, own chair 1", MakeStartData(four, {}), MakeHandOver(2, 1, 0), TRUE},
        {"third record with chair 3", MakeStartData(wrongChair, {}), MakeHandOver(2, 1, 0), FALSE},
        {"own record watching, line says playing", MakeStartData(ownWatching, {}), MakeHandOver(2, 1, 0), FALSE},
        {"own user missing", MakeStartData(four, {}), MakeHandOver(77, 1, 0), FALSE},
        {"own chair differs", MakeStartData(four, {}), MakeHandOver(2, 2, 0), FALSE},
        {"own user watching chair 3", MakeStartData(four, {MakeUser(50, 3, 1)}), MakeHandOver(50, 3, 1), TRUE},
        {"too short", std::vector<uint8_t>(100), MakeHandOver(2, 1, 0), FALSE},
    };
    for (const Case& c : cases) {
        // Fresh tables for each case, so that users stored by an accepted case cannot help a later
        // one.
        CGameUserTables tables;
        EXPECT_EQ(c.accepted, tables.StoreTableUsers(c.data.data(), c.data.size(), c.handOver)) << c.name;
    }
}

// The hand-over fits user 1 on chair 0, so the count of 9 is the one reason for the refusal. The
// counts must be checked before anything is copied: the new tables still show user id 0 and no
// players.
TEST(StoreTableUsers, RefusedCountsCopyNothing)
{
    CGameUserTables tables;
    std::vector<GameUserInfo> four = {MakeUser(1, 0, 0), MakeUser(2, 1, 0), MakeUser(3, 2, 0), MakeUser(4, 3, 0)};
    std::vector<uint8_t> data = MakeStartData(four, {}, 9);
    EXPECT_FALSE(tables.StoreTableUsers(data.data(), data.size(), MakeHandOver(1, 0, 0)));
    EXPECT_EQ(0, tables.GetPlayerUserId(0));
    EXPECT_EQ(0, tables.GetPlayerCount());
}

// A single store fills the room values, the table values and the users. The test passes just the
// users; the room and area values come from MakeStartData.
TEST(StoreTableUsers, RoomAndTableValues)
{
    CGameUserTables tables;
    std::vector<GameUserInfo> two = {MakeUser(1, 0, 0, "甲"), MakeUser(2, 1, 0, "乙", "小乙")};
    std::vector<uint8_t> data = MakeStartData(two, {MakeUser(30, 0, 1, "丙")});
    ASSERT_TRUE(tables.StoreTableUsers(data.data(), data.size(), MakeHandOver(1, 0, 0)));
    EXPECT_EQ(7, tables.GetAreaId());
    EXPECT_EQ(0x4004, tables.GetRoomOptions());
    EXPECT_TRUE(tables.IsQuitForbidden());
    EXPECT_EQ(CString("华东区"), tables.GetAreaName());
    EXPECT_EQ(CString("升级一号房"), tables.GetRoomName());
    EXPECT_EQ(CString("notice.example"), tables.GetNoticeBaseUrl());
    EXPECT_EQ(300, tables.GetNoticeInterval());
    // The looker-on with id 30 is not part of this count, though the name lookup below does find
    // that user.
    EXPECT_EQ(2, tables.GetPlayerCount());
    // A nickname is added in brackets after the name; a player without one shows the bare name,
    // with no empty brackets.
    EXPECT_EQ(CString("乙[小乙]"), tables.GetPlayerDisplayName(1));
    EXPECT_EQ(CString("甲"), tables.GetPlayerDisplayName(0));
    EXPECT_EQ(CString("丙"), tables.GetUserName(30));
    // The places run from 0 to 7, so 8 and -1 are the nearest values outside. They must give 0 or
    // an empty name and not read beside the table.
    EXPECT_EQ(0, tables.GetPlayerUserId(8));
    EXPECT_EQ(0, tables.GetPlayerUserId(-1));
    EXPECT_EQ(CString(), tables.GetPlayerName(8));
}

// A store writes as many places as its counts say and does not clear the rest. After the second
// one, place 2 still holds user 3 and looker-on place 1 still holds user 41. Code that walks the
// places must therefore stop at the count and not trust a nonzero id.
TEST(StoreTableUsers, PlacesBeyondTheCountsKeepTheirRecords)
{
    CGameUserTables tables;
    std::vector<GameUserInfo> four = {MakeUser(1, 0, 0), MakeUser(2, 1, 0), MakeUser(3, 2, 0), MakeUser(4, 3, 0)};
    std::vector<uint8_t> first = MakeStartData(four, {MakeUser(40, 0, 1), MakeUser(41, 0, 1)});
    ASSERT_TRUE(tables.StoreTableUsers(first.data(), first.size(), MakeHandOver(1, 0, 0)));
    std::vector<uint8_t> second = MakeStartData({MakeUser(1, 0, 0), MakeUser(5, 1, 0)}, {MakeUser(42, 0, 1)});
    ASSERT_TRUE(tables.StoreTableUsers(second.data(), second.size(), MakeHandOver(1, 0, 0)));
    EXPECT_EQ(5, tables.GetPlayerUserId(1));
    EXPECT_EQ(3, tables.GetPlayerUserId(2));
    EXPECT_EQ(42, tables.GetLookerOn(0)->UserId);
    EXPECT_EQ(41, tables.GetLookerOn(1)->UserId);
}

// The lookups by id run over both tables, players before lookers-on. User 2 is put in both to show
// which record wins.
TEST(GameUserTables, FindUserAndLookups)
{
    CGameUserTables tables;
    GameUserInfo friendly = MakeUser(2, 1, 0, "友");
    friendly.FriendMark = 1;
    friendly.PortraitId = 17;
    // This flag is what the special column below expects to see for user 2.
    friendly.Flags = 0x1000;
    GameUserInfo watcher = MakeUser(60, 2, 1, "看");
    watcher.UnwelcomeMark = 1;
    watcher.KnownMark = 1;
    GameUserInfo twin = MakeUser(2, 3, 1, "双");  // the same id as a player
    std::vector<uint8_t> data = MakeStartData({MakeUser(1, 0, 0), friendly}, {watcher, twin});
    ASSERT_TRUE(tables.StoreTableUsers(data.data(), data.size(), MakeHandOver(1, 0, 0)));

    ASSERT_NE(nullptr, tables.FindUser(2));
    EXPECT_EQ(CString("友"), FieldText(tables.FindUser(2)->Name)) << "players are searched first";
    // Follows from the search order: the player record for id 2 is found first, so the looker-on
    // record with the same id does not count.
    EXPECT_FALSE(tables.IsLookerOn(2));
    EXPECT_TRUE(tables.IsLookerOn(60));
    EXPECT_FALSE(tables.IsLookerOn(1));
    EXPECT_FALSE(tables.IsLookerOn(999));
    EXPECT_EQ(nullptr, tables.FindUser(999));

    struct Case {
        int id;
        BOOL isFriend, unwelcome, known, special;
        int face, chair;
    } cases[] = {
        {2, 1, 0, 0, 1, 17, 1},
        {60, 0, 1, 1, 0, 0, 2},
        {1, 0, 0, 0, 0, 0, 0},
        {999, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isFriend, tables.IsFriend(c.id)) << c.id;
        EXPECT_EQ(c.unwelcome, tables.IsUnwelcome(c.id)) << c.id;
        EXPECT_EQ(c.known, tables.IsKnown(c.id)) << c.id;
        // The expected value is exactly 1, so returning the raw masked bit, 0x1000, would fail
        // here.
        EXPECT_EQ(c.special, tables.IsSpecialUser(c.id)) << c.id;
        EXPECT_EQ(c.face, tables.GetUserFaceId(c.id)) << c.id;
        // An unknown user gives -1 for the chair but 0 for the face and the marks, because chair 0
        // is a real seat, held by user 1.
        EXPECT_EQ(c.chair, tables.GetUserChair(c.id)) << c.id;
    }
    EXPECT_EQ(CString(), tables.GetUserDisplayName(999));
    // Id 0 finds the first empty place, players first.
    EXPECT_EQ(tables.GetPlayer(2), tables.FindUser(0));
}

// The name fields may arrive full, with no terminating zero, so readers must stop at the field
// size. Otherwise the text would run on into whatever follows in the record.
TEST(GameUserTables, NamesReadWithinTheirFields)
{
    CGameUserTables tables;
    GameUserInfo u = MakeUser(1, 0, 0);
    memset(u.Name, 'n', sizeof u.Name);          // no terminating zero
    memset(u.NickName, 'k', sizeof u.NickName);  // nor here
    std::vector<uint8_t> data = MakeStartData({u}, {});
    ASSERT_TRUE(tables.StoreTableUsers(data.data(), data.size(), MakeHandOver(1, 0, 0)));
    EXPECT_EQ(32, tables.GetUserName(1).GetLength());
    // 32 bytes of name, 20 of nickname and the two brackets make 54.
    EXPECT_EQ(32 + 20 + 2, tables.GetUserDisplayName(1).GetLength());
}

// The result of AddLookerOn is the place taken, counted from 0, or -1 when nothing was stored. The
// loop fills the table to its last place first.
TEST(GameUserTables, LookersOnJoinTheFirstFreePlace)
{
    CGameUserTables tables;
    for (int i = 0; i < MAX_LOOKERS_ON; ++i) {
        GameUserInfo u = MakeUser(100 + i, 0, 1);
        EXPECT_EQ(i, tables.AddLookerOn(reinterpret_cast<const uint8_t*>(&u), sizeof u));
    }
    GameUserInfo late = MakeUser(999, 0, 1);
    // A full table refuses the newcomer and replaces nobody.
    EXPECT_EQ(-1, tables.AddLookerOn(reinterpret_cast<const uint8_t*>(&late), sizeof late));
    EXPECT_EQ(nullptr, tables.FindUser(999));

    // User 105 sits at place 5, as the ids start at 100. The second removal finds no such user and
    // reports it.
    EXPECT_TRUE(tables.RemoveLookerOn(105));
    EXPECT_FALSE(tables.RemoveLookerOn(105));
    // The gap at place 5 is used again; the users behind it did not move up when 105 left.
    EXPECT_EQ(5, tables.AddLookerOn(reinterpret_cast<const uint8_t*>(&late), sizeof late));
    EXPECT_EQ(-1, tables.AddLookerOn(reinterpret_cast<const uint8_t*>(&late), sizeof late - 1));
}

}  // namespace

namespace {

// The last argument tells one connection from another. Start data is taken once for each number,
// and just a successful store uses that number up.
TEST(StoreStartDataOnce, OncePerConnection)
{
    CGameUserTables tables;
    std::vector<GameUserInfo> two = {MakeUser(1, 0, 0), MakeUser(2, 1, 0)};
    std::vector<uint8_t> data = MakeStartData(two, {});
    // Refused because the record at place 0 names chair 1.
    std::vector<uint8_t> wrong = MakeStartData({MakeUser(1, 1, 0)}, {});
    HallHandOver h = MakeHandOver(1, 0, 0);
    EXPECT_FALSE(tables.StoreStartDataOnce(wrong.data(), wrong.size(), h, 1)) << "refused";
    EXPECT_TRUE(tables.StoreStartDataOnce(data.data(), data.size(), h, 1)) << "a refused one does not count";
    std::vector<uint8_t> other = MakeStartData({MakeUser(1, 0, 0), MakeUser(3, 1, 0)}, {});
    EXPECT_FALSE(tables.StoreStartDataOnce(other.data(), other.size(), h, 1)) << "the repeat is ignored";
    EXPECT_EQ(2, tables.GetPlayerUserId(1)) << "and changes nothing";
    // The same bytes were refused two checks earlier, so the new number alone makes the
    // difference.
    EXPECT_TRUE(tables.StoreStartDataOnce(other.data(), other.size(), h, 2)) << "a new connection";
    EXPECT_EQ(3, tables.GetPlayerUserId(1));
}

// Three conditions must hold together: the hall window matches, the table id matches and the table
// is still active. Each refused row breaks exactly one of them. The second and fourth record
// values are the same in all rows and so decide nothing here.
TEST(UserLeftRecord, OnlyForThisTableFromTheHall)
{
    HallHandOver h = MakeHandOver(1, 0, 0);
    struct Case {
        const char* name;
        HallUserLeftRecord record;
        int active;
        bool acts;
    } cases[] = {
        {"this table", {h.HallWindow, 2, h.TableId, 1}, 1, true},
        {"another table", {h.HallWindow, 2, h.TableId + 1, 1}, 1, false},
        {"another hall window", {h.HallWindow + 1, 2, h.TableId, 1}, 1, false},
        {"table closed", {h.HallWindow, 2, h.TableId, 1}, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.acts, IsUserLeftForThisTable(c.record, h, c.active)) << c.name;
    }
}

}  // namespace
