// The hall's core: its options, the line it starts the client with, the
// table and its records, and what it makes of the client's records.
#include "hall_options.h"
#include "hall_report.h"
#include "hall_table.h"
#include "hall_fixture.h"
#include "memory_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes args by value, so the program name goes into a copy and a caller can pass the same list
// again. The error text is copied out whether or not the parse succeeds; callers that need only
// the result leave error null.
bool Parse(std::vector<const char*> args, HallOptions& o, std::string* error = nullptr)
{
    // ParseHallOptions gets argc and argv shaped as main gets them, with the program name in slot
    // 0. Without this insert the first option would stand in that slot.
    args.insert(args.begin(), "kobu_hall");
    std::string e;
    bool ok = ParseHallOptions(static_cast<int>(args.size()), args.data(), o, e);
    if (error) {
        *error = e;
    }
    return ok;
}

// An empty command line has to give a complete hand-over, since the other tests start from
// Parse({}) and change single fields.
TEST(HallOptionsTest, ValuesAndDefaults)
{
    HallOptions o;
    ASSERT_TRUE(Parse({}, o));
    EXPECT_EQ(1, o.HandOver.GameId);
    EXPECT_STREQ("127.0.0.1", o.HandOver.ServerHost);
    EXPECT_EQ(31118, o.HandOver.ServerPort);
    EXPECT_EQ(0, o.HandOver.TableId);
    EXPECT_EQ(0, o.HandOver.Chair);
    // UserGiven keeps "no --user" apart from an id that was asked for. CHallTable::Read depends on
    // it: it fills in an id of its own when the flag is false and leaves the given id alone when
    // it is true.
    EXPECT_FALSE(o.UserGiven);
    EXPECT_EQ(1080, o.Proxy.Port);
    EXPECT_EQ(3, o.Proxy.Type);

    // A value may begin with a minus sign: "-5" after --user is the id, not another option. --then
    // may be repeated, and its actions keep the order of the line.
    ASSERT_TRUE(Parse({"--client", "c.exe", "--user", "-5", "--chair", "3", "--looker-on", "1", "--title", "升级",
                       "--proxy-pwd", "pw", "--then", "join:7", "--then", "quit", "--timeout-seconds", "9"},
                      o));
    EXPECT_EQ("c.exe", o.Client);
    EXPECT_EQ(-5, o.HandOver.UserId);
    EXPECT_TRUE(o.UserGiven);
    EXPECT_EQ(3, o.HandOver.Chair);
    EXPECT_EQ(1, o.HandOver.LookerOn);
    EXPECT_STREQ("升级", o.HandOver.WindowTitle);
    EXPECT_STREQ("pw", o.Proxy.Password);
    ASSERT_EQ(2u, o.Then.size());
    // The text before the colon picks the kind and the number after it the user, so "join:7" gives
    // JOIN with 7, while "quit" stands without a colon.
    EXPECT_EQ(HALL_ACTION_JOIN, o.Then[0].Kind);
    EXPECT_EQ(7, o.Then[0].UserId);
    EXPECT_EQ(HALL_ACTION_QUIT, o.Then[1].Kind);
    EXPECT_EQ(9, o.TimeoutSeconds);
}

TEST(HallOptionsTest, RefusesWhatTheLineCannotCarry)
{
    // These strings must outlive the list below, which holds only their c_str() pointers. Each is
    // one character too long: 32 where 31 fit, 128 where 127 fit.
    const std::string longHost(32, 'h');
    const std::string longTitle(128, 't');
    const std::string longUser(32, 'u');
    // Each row is a command line of its own with a single fault, so a refusal can be traced to
    // that fault. "2x" must fail as a whole and not be read as 2.
    const std::vector<std::vector<const char*>> bad = {
        {"--chair"},                         // no value
        {"--chair", "2x"},                   // not a number
        {"--port", "99999999999"},           // out of range
        {"--bogus", "1"},                    // unknown
        {"--host", "a|b"},                   // would add a field
        {"--title", "say \"hi\""},           // would change the quotes
        {"--host", longHost.c_str()},        // past its 31 characters
        {"--title", longTitle.c_str()},      // past its 127 characters
        {"--proxy-user", longUser.c_str()},  // past its 31 characters
        {"--then", "join"},                  // needs a user
        {"--then", "quit:3"},                // takes none
        {"--then", "dance:1"},
        {"--then-delay-ms", "-1"},
    };
    for (const auto& args : bad) {
        HallOptions o;
        // A fresh string for each row, so the message of an earlier row cannot satisfy the check
        // for a non-empty error.
        std::string error;
        EXPECT_FALSE(Parse(args, o, &error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

// A round trip: the line is formatted from one hand-over and parsed into another, and the two are
// compared field by field, once for a player and once for a looker-on.
TEST(HallStartLineTest, TheClientsParserReadsWhatTheHallGave)
{
    for (int lookerOn : {0, 1}) {
        HallHandOver h = MakeHandOver(1003, 2, lookerOn);
        h.HallWindow = 0x7ffe1234;
        // A negative value shows that the sign survives being written as text and read back.
        h.HallValue = -9;
        // Differs from the 31118 given to the parser as its default, so a port lost on the way
        // would come back as 31118 and fail.
        h.ServerPort = 4321;
        CString line = FormatHallStartLine(h);
        HallHandOver back;
        // The parser returns the number of fields it read; all twelve must be there before the
        // values are worth comparing.
        ASSERT_EQ(12, ParseHallHandOver(line, 31118, back)) << line.GetString();
        EXPECT_EQ(h.GameId, back.GameId);
        EXPECT_STREQ(h.ServerHost, back.ServerHost);
        EXPECT_EQ(h.RoomId, back.RoomId);
        EXPECT_EQ(h.HallWindow, back.HallWindow);
        EXPECT_EQ(h.HallValue, back.HallValue);
        EXPECT_EQ(h.UserId, back.UserId);
        EXPECT_EQ(h.TableId, back.TableId);
        EXPECT_EQ(h.Chair, back.Chair);
        EXPECT_EQ(lookerOn, back.LookerOn);
        EXPECT_STREQ(h.WindowTitle, back.WindowTitle);
        EXPECT_EQ(h.ServerPort, back.ServerPort);
        // The restart line's form; only fields 8 and 9 differ.
        std::string restart = FormatHallHandOver(h).GetString();
        std::string expected = restart;
        // The 5 is the length of "|0|1|". find takes the first match, so no earlier pair of fields
        // in the hand-over may read 0 and 1. The start line has 0 in field 9 and the looker-on
        // flag in field 8, which gives "|1|0|" for a looker-on and "|0|0|" for a player.
        expected.replace(restart.find("|0|1|"), 5, lookerOn ? "|1|0|" : "|0|0|");
        EXPECT_EQ(expected, line.GetString());
    }
}

// The hall takes a new client process only when its command line is the
// client's own restart of the line the hall gave.
TEST(HallStartLineTest, OnlyTheClientsRestartLineIsTakenAsARestart)
{
    HallHandOver h = MakeHandOver(1003, 2, 0);
    h.HallWindow = 0x1234;
    h.ServerPort = 4321;
    const std::string restart = FormatHallHandOver(h).GetString();
    std::string why;
    EXPECT_TRUE(IsClientRestartLine(restart.c_str(), h, why)) << restart << ": " << why;
    const std::string start = FormatHallStartLine(h).GetString();
    // The variants differ from h in one field each, the chair here and the hall window below, so
    // each shows that this field alone is enough for a refusal.
    HallHandOver other = h;
    other.Chair = 3;
    HallHandOver otherHall = h;
    otherHall.HallWindow = 0x4321;
    // Cuts the line at its last separator and closes the quote again, which leaves a line that is
    // one field short but otherwise in form.
    const std::string shortLine = restart.substr(0, restart.rfind('|')) + "\"";
    // The texts are copied into std::string because the CString results are temporaries that end
    // with this expression, while the list is read throughout the loop.
    for (const std::string& line :
         {start, std::string(FormatHallHandOver(other).GetString()),
          std::string(FormatHallHandOver(otherHall).GetString()), shortLine, std::string("kobu.exe"), std::string()}) {
        EXPECT_FALSE(IsClientRestartLine(line.c_str(), h, why)) << line;
        EXPECT_FALSE(why.empty());
    }
    // The number of restarts may be zero or more; a negative one is refused.
    HallOptions o;
    std::string error;
    EXPECT_TRUE(Parse({"--restarts", "2"}, o, &error)) << error;
    EXPECT_EQ(2, o.Restarts);
    EXPECT_FALSE(Parse({"--restarts", "-1"}, o, &error));
}

// The name under which entries are set and then read; both sides must use the same one, or Read
// would find nothing.
const char* kIni = "table.ini";

// With an empty INI path Read makes up the table: players 1001 to 1004 in chairs 0 to 3. A
// player's own id follows from the chair, so chair 3 gives 1001 + 3 = 1004. A looker-on becomes
// 2001 and is added as a record of its own at the chair he watches.
TEST(HallTableTest, DefaultTableSeatsTheOwnUser)
{
    CMemoryProfile profile;
    struct Case {
        int Chair;
        int LookerOn;
        int OwnId;
        int Lookers;
    } cases[] = {{0, 0, 1001, 0}, {3, 0, 1004, 0}, {2, 1, 2001, 1}};
    for (const Case& c : cases) {
        // New options for each case, because Read writes the id it chose back into
        // HandOver.UserId.
        HallOptions o;
        ASSERT_TRUE(Parse({}, o));
        o.HandOver.Chair = c.Chair;
        o.HandOver.LookerOn = c.LookerOn;
        CHallTable table;
        table.Read(profile, "", o);
        EXPECT_EQ(c.OwnId, o.HandOver.UserId);
        ASSERT_EQ(4u, table.Players().size());
        ASSERT_EQ(static_cast<size_t>(c.Lookers), table.LookersOn().size());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(1001 + i, table.Players()[i].UserId);
            EXPECT_EQ(i, table.Players()[i].Chair);
            EXPECT_EQ(0, table.Players()[i].LookerOn);
        }
        if (c.Lookers) {
            EXPECT_EQ(c.Chair, table.LookersOn()[0].Chair) << "watches the own chair";
            EXPECT_EQ(1, table.LookersOn()[0].LookerOn);
        }
        EXPECT_EQ(8421440, table.Colors().FriendColor);
    }
}

TEST(HallTableTest, TheIniDescribesTheTableAndAGivenUserStays)
{
    CMemoryProfile profile;
    profile.Set(kIni, "ROOM", "RoomName", "升级一号房");
    profile.Set(kIni, "ROOM", "ParamF", "66");
    profile.Set(kIni, "TABLE", "Players", "2");
    profile.Set(kIni, "TABLE", "LookersOn", "1");
    profile.Set(kIni, "PLAYER1", "UserId", "77");
    profile.Set(kIni, "PLAYER1", "Chair", "5");
    // 200 characters for a field that holds 127 and its end mark; the text is cut, not refused, as
    // the length check below shows.
    profile.Set(kIni, "PLAYER1", "WatchText", std::string(200, 'w').c_str());
    profile.Set(kIni, "LOOKER0", "Name", "观众");
    // Guests have no count in [TABLE], unlike players and lookers-on. They are read from GUEST0
    // upwards until a number is absent, so here the reading stops at GUEST2 with two guests.
    profile.Set(kIni, "GUEST0", "UserId", "301");
    profile.Set(kIni, "GUEST1", "UserId", "302");
    profile.Set(kIni, "GUEST3", "UserId", "304");  // after a gap: not read
    profile.Set(kIni, "USERDATA", "KnowColor", "5");
    HallOptions o;
    ASSERT_TRUE(Parse({"--user", "9", "--chair", "1"}, o));
    CHallTable table;
    table.Read(profile, kIni, o);
    EXPECT_EQ(9, o.HandOver.UserId) << "--user wins";
    EXPECT_STREQ("升级一号房", table.Room().RoomName);
    EXPECT_EQ(66, table.Room().ParamF);
    ASSERT_EQ(2u, table.Players().size());
    EXPECT_EQ(77, table.Players()[1].UserId);
    EXPECT_EQ(5, table.Players()[1].Chair) << "as written, for tests of the client's checks";
    EXPECT_EQ(127u, strlen(table.Players()[1].WatchText));
    ASSERT_EQ(1u, table.LookersOn().size());
    EXPECT_STREQ("观众", table.LookersOn()[0].Name);
    ASSERT_EQ(2u, table.Guests().size());
    EXPECT_EQ(302, table.Guests()[1].UserId);
    // The INI does not say so: a guest is a looker-on by default.
    EXPECT_EQ(1, table.Guests()[1].LookerOn);
    EXPECT_EQ(5, table.Colors().KnowColor);
}

// Counts outside the range are cut, not refused: 9 players become 8, 65 lookers-on become 64 and
// -1 becomes 0.
TEST(HallTableTest, CountsAreCutToTheClientsTables)
{
    CMemoryProfile profile;
    profile.Set(kIni, "TABLE", "Players", "9");
    profile.Set(kIni, "TABLE", "LookersOn", "65");
    HallOptions o;
    ASSERT_TRUE(Parse({}, o));
    CHallTable table;
    table.Read(profile, kIni, o);
    EXPECT_EQ(8u, table.Players().size());
    EXPECT_EQ(64u, table.LookersOn().size());
    profile.Set(kIni, "TABLE", "Players", "-1");
    // Reads into the same table again; the eight players of the first read must be replaced, not
    // added to.
    table.Read(profile, kIni, o);
    EXPECT_EQ(0u, table.Players().size());
}

TEST(HallTableTest, StartDataAndSingleRecords)
{
    CMemoryProfile profile;
    profile.Set(kIni, "ROOM", "AreaId", "7");
    profile.Set(kIni, "TABLE", "Players", "3");
    profile.Set(kIni, "TABLE", "LookersOn", "2");
    profile.Set(kIni, "LOOKER1", "UserId", "1002");  // also a player's id
    profile.Set(kIni, "LOOKER1", "Chair", "2");
    profile.Set(kIni, "GUEST0", "UserId", "1001");  // also a player's id
    profile.Set(kIni, "GUEST0", "Name", "来宾");
    HallOptions o;
    ASSERT_TRUE(Parse({}, o));
    CHallTable table;
    table.Read(profile, kIni, o);
    std::vector<uint8_t> data = table.BuildStartData();
    // Three players and two lookers-on make five user records after the fixed part. Guests are not
    // in the start data, so GUEST0 adds nothing to the size.
    ASSERT_EQ(START_DATA_USERS_OFFSET + 5 * sizeof(GameUserInfo), data.size());
    StartDataCounts counts;
    ASSERT_TRUE(ReadStartDataCounts(data.data(), data.size(), counts));
    EXPECT_EQ(3, counts.Players);
    EXPECT_EQ(2, counts.LookersOn);
    RoomInfo room;
    memcpy(&room, data.data(), sizeof room);
    EXPECT_EQ(7, room.AreaId);
    GameUserInfo fourth;
    // Index 4 counts from zero: 0 to 2 are the players, 3 is LOOKER0 and 4 is LOOKER1. The bytes
    // are copied out because the buffer is not aligned for the struct.
    memcpy(&fourth, data.data() + START_DATA_USERS_OFFSET + 4 * sizeof fourth, sizeof fourth);
    EXPECT_EQ(1002, fourth.UserId) << "the lookers-on follow the players";

    // Guests first, then players, then lookers-on.
    ASSERT_NE(nullptr, table.FindUser(1001));
    EXPECT_STREQ("来宾", table.FindUser(1001)->Name);
    ASSERT_NE(nullptr, table.FindUser(1002));
    // 1002 is both the player in chair 1 and LOOKER1; a LookerOn of 0 shows that the player's
    // record was found first.
    EXPECT_EQ(0, table.FindUser(1002)->LookerOn);
    EXPECT_EQ(nullptr, table.FindUser(4242));

    HallUserLeftRecord left;
    // The window and table come from the caller, the chair from the user's own record: 1003 sits
    // in chair 2. A user the table does not know gives false.
    ASSERT_TRUE(table.BuildUserLeft(1003, 0x1234, 12, left));
    EXPECT_EQ(0x1234, left.HallWindow);
    EXPECT_EQ(1003, left.UserId);
    EXPECT_EQ(12, left.TableId);
    EXPECT_EQ(2, left.Chair);
    EXPECT_FALSE(table.BuildUserLeft(4242, 0x1234, 12, left));
}

TEST(HallReportTest, OnlyExitReportsOfTheirSizeAreTaken)
{
    // The code 0x5678 is 22136 in decimal, the form in which the expected lines below show it.
    const HallExitReport report = BuildHallExitReport(0x5678, MakeHandOver(1003, 2, 1), 12, 1, 1);
    // Starts with a complete report and goes on with 16 zero bytes, so the size is the only thing
    // wrong with it.
    std::vector<uint8_t> big(sizeof report + 16);
    memcpy(big.data(), &report, sizeof report);
    // Data may be null while Size is not zero. Says is only a part of the line, looked up with
    // find.
    const struct Case {
        uintptr_t Kind;
        const void* Data;
        size_t Size;
        bool Taken;
        const char* Says;
    } cases[] = {
        {2, &report, sizeof report, true,
         "exit report code=22136 user=1003 table=12 chair=2 needed=12.1 looker-on=1 "
         "lost-in-game=1 game=23"},
        {5, &report, sizeof report, true, "exit report code=22136"},
        {2, &report, sizeof report - 1, false, "dropped: an exit report is 188 bytes"},
        {5, big.data(), big.size(), false, "dropped: an exit report is 188 bytes"},
        {2, nullptr, sizeof report, false, "dropped: an exit report is 188 bytes"},
        {2, nullptr, 0, false, "dropped: an exit report is 188 bytes"},
        {1, &report, sizeof report, false, "dropped: not a kind the hall takes"},
        {3, &report, sizeof report, false, "dropped: not a kind the hall takes"},
    };
    for (const Case& c : cases) {
        HallCopyDataResult r = ReadClientCopyData(c.Kind, 0x5678, c.Data, c.Size);
        EXPECT_EQ(c.Taken, r.Accepted) << r.Line;
        EXPECT_NE(std::string::npos, r.Line.find(c.Says)) << r.Line;
        // The size and wparam come before the verdict, so taken and dropped records are logged
        // with the same beginning.
        EXPECT_NE(std::string::npos, r.Line.find("size=" + std::to_string(c.Size) + " wparam=22136: ")) << r.Line;
        if (c.Taken) {
            EXPECT_EQ(0, memcmp(&report, &r.Report, sizeof report));
        }
    }
    // With no report received, the kind and the record passed along must not show up in the text.
    EXPECT_EQ("client ended: exit code 3; no exit report", DescribeClientEnd(3, false, 0, report));
    EXPECT_EQ("client ended: exit code 0; exit report kind=5 " + DescribeExitReport(report),
              DescribeClientEnd(0, true, 5, report));
}

}  // namespace
