// The hand-over line: parser, restart line and the exit report.
#include "hall_handover.h"

#include "hall_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the hand-over line in both directions, and the exit report built from the same structure.
// Text goes through ParseHallHandOver into a HallHandOver, whose return value is the number of
// fields found, and FormatHallHandOver turns the structure back into a line that must parse again.
// The cases cover default values, quotes, short lines, overlong fields and extreme numbers. The
// report tests view the finished structure as a row of 32-bit integers, since its layout matters
// as much as its values. This constant is the port handed to the parser as the fallback when a
// line carries none of its own.
constexpr int kDefaultPort = 31118;

TEST(HallHandOver, FieldsOfALine)
{
    struct Case {
        const char* name;
        std::string line;
        int fields;
        int port;
        const char* title;
    } cases[] = {
        {"nine fields", "23|game.example|501|66051|9|1001|12|2|0", 9, kDefaultPort, ""},
        {"nine fields in quotes", "\"23|game.example|501|66051|9|1001|12|2|0\"", 9, kDefaultPort, ""},
        {"title and port", "23|game.example|501|66051|9|1001|12|2|0|1|升级大厅|4000", 12, 4000, "升级大厅"},
        {"port 0 is the default", "23|game.example|501|66051|9|1001|12|2|0|1|t|0", 12, kDefaultPort, "t"},
        {"title without port", "23|game.example|501|66051|9|1001|12|2|0|1|t", 11, kDefaultPort, "t"},
        {"fields past 11 ignored", "23|game.example|501|66051|9|1001|12|2|0|1|t|4000|x|y", 14, 4000, "t"},
    };
    for (const Case& c : cases) {
        HallHandOver h;
        // The count includes fields that are not stored: the last case returns 14 although x and y
        // go nowhere. It is an ASSERT because the field checks below mean nothing after a failed
        // parse.
        ASSERT_EQ(c.fields, ParseHallHandOver(c.line.c_str(), kDefaultPort, h)) << c.name;
        EXPECT_EQ(23, h.GameId) << c.name;
        EXPECT_STREQ("game.example", h.ServerHost) << c.name;
        EXPECT_EQ(501, h.RoomId) << c.name;
        EXPECT_EQ(66051, h.HallWindow) << c.name;
        EXPECT_EQ(9, h.HallValue) << c.name;
        EXPECT_EQ(1001, h.UserId) << c.name;
        EXPECT_EQ(12, h.TableId) << c.name;
        EXPECT_EQ(2, h.Chair) << c.name;
        EXPECT_EQ(0, h.LookerOn) << c.name;
        EXPECT_EQ(0, h.Rejoin) << c.name;
        EXPECT_EQ(c.port, h.ServerPort) << c.name;
        EXPECT_STREQ(c.title, h.WindowTitle) << c.name;
    }
}

TEST(HallHandOver, TooFewFieldsLeaveTheFieldsAlone)
{
    const char* lines[] = {"", "\"\"", "23|host|501|66051|9|1001|12|2", "just a word"};
    for (const char* line : lines) {
        HallHandOver h;
        // The longest of these lines has eight fields, one short of the nine that parse elsewhere.
        // A rejected line must not write anything, so table and chair keep their initial -1 and
        // the port stays 0 instead of taking the default. A fresh structure for each line keeps
        // one case from hiding behind another.
        EXPECT_LT(ParseHallHandOver(line, kDefaultPort, h), HANDOVER_MIN_FIELDS) << line;
        EXPECT_EQ(-1, h.TableId) << line;
        EXPECT_EQ(-1, h.Chair) << line;
        EXPECT_EQ(0, h.ServerPort) << line;
    }
}

TEST(HallHandOver, UnbalancedQuoteKeepsEveryCharacter)
{
    HallHandOver h;
    // The opening quote stays with field 0, so the game id reads as 0, and the
    // last character (the port's last digit) is kept.
    ASSERT_EQ(12, ParseHallHandOver("\"23|h|501|1|9|1001|12|2|0|1|t|4001", kDefaultPort, h));
    EXPECT_EQ(0, h.GameId);
    EXPECT_EQ(4001, h.ServerPort);
    // A lone quote mark is no pair of quotes either.
    EXPECT_EQ(1, ParseHallHandOver("\"", kDefaultPort, h));
}

TEST(HallHandOver, EmptyFieldsCount)
{
    HallHandOver h;
    // Eight bars separate nine empty fields, which is enough for a valid line. Empty numbers then
    // read as 0, so the table becomes 0 here and does not keep the -1 of a rejected line.
    ASSERT_EQ(9, ParseHallHandOver("||||||||", kDefaultPort, h));
    EXPECT_EQ(0, h.GameId);
    EXPECT_STREQ("", h.ServerHost);
    EXPECT_EQ(0, h.TableId);
    EXPECT_EQ(kDefaultPort, h.ServerPort);
}

TEST(HallHandOver, FieldsAreCutToTheirBuffers)
{
    std::string host(40, 'h');
    std::string title(200, 't');
    std::string line = "1|" + host + "|2|3|4|5|6|1|0|1|" + title + "|7";
    HallHandOver h;
    ASSERT_EQ(12, ParseHallHandOver(line.c_str(), kDefaultPort, h));
    // The 40 and 200 characters are cut to 31 and 127. The cut affects only the stored copy: the
    // port behind the long title is still found and read as 7.
    EXPECT_EQ(std::string(31, 'h'), h.ServerHost);
    EXPECT_EQ(std::string(127, 't'), h.WindowTitle);
    EXPECT_EQ(7, h.ServerPort);

    // A GBK title is cut before a character that would not fit whole.
    std::string gbk;
    for (int i = 0; i < 100; ++i) {
        gbk += "升";
    }
    line = "1|h|2|3|4|5|6|1|0|1|" + gbk + "|7";
    ASSERT_EQ(12, ParseHallHandOver(line.c_str(), kDefaultPort, h));
    // The character takes two bytes in GBK, so 63 of them fill 126 bytes. Byte 127 could hold only
    // the first half of the next one, which is why the title ends at 126 and not at 127.
    EXPECT_EQ(gbk.substr(0, 126), std::string(h.WindowTitle));
    EXPECT_EQ(7, h.ServerPort);
}

TEST(HallHandOver, ThirtiethFieldEndsAtTheNextBar)
{
    std::string line = "1|h|2|3|4|5|6|1|0";
    // Nine fields are already in the line and the loop adds 31, giving 40. The returned count must
    // stop at HANDOVER_MAX_FIELDS however many bars follow.
    for (int i = 9; i < 40; ++i) {
        line += "|f" + std::to_string(i);
    }
    HallHandOver h;
    EXPECT_EQ(HANDOVER_MAX_FIELDS, ParseHallHandOver(line.c_str(), kDefaultPort, h));
}

TEST(HallHandOver, RestartLineIsAPlayerWithFieldNineSet)
{
    // The structure starts as a looker on purpose: the restart line must still carry 0 in the
    // looker field and 1 in the field after it. The negative window value checks that numbers are
    // written with their sign.
    HallHandOver h = MakeHandOver(1001, 2, 1);
    h.HallWindow = -5;
    CString line = FormatHallHandOver(h);
    EXPECT_EQ(CString("\"23|127.0.0.1|501|-5|9|1001|12|2|0|1|升级|31118\""), line);

    HallHandOver again;
    ASSERT_EQ(12, ParseHallHandOver(line, kDefaultPort, again));
    EXPECT_EQ(h.GameId, again.GameId);
    EXPECT_STREQ(h.ServerHost, again.ServerHost);
    EXPECT_EQ(h.HallWindow, again.HallWindow);
    EXPECT_EQ(h.HallValue, again.HallValue);
    EXPECT_EQ(h.UserId, again.UserId);
    EXPECT_EQ(h.TableId, again.TableId);
    EXPECT_EQ(h.Chair, again.Chair);
    EXPECT_EQ(0, again.LookerOn);
    EXPECT_STREQ(h.WindowTitle, again.WindowTitle);
    EXPECT_EQ(h.ServerPort, again.ServerPort);
}

TEST(HallHandOver, RestartLineOfFullFieldsIsWhole)
{
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int literal.
    // With its sign it has 11 characters, the longest text an int can have.
    HallHandOver h = MakeHandOver(-2147483647 - 1, -2147483647 - 1, 0);
    // Neither these fills nor the short strings copied by MakeHandOver write the byte after the
    // last character, so the terminators depend on how HallHandOver initialises its buffers.
    memset(h.ServerHost, 'h', 31);
    memset(h.WindowTitle, 't', 127);
    h.GameId = h.RoomId = h.HallWindow = h.HallValue = h.TableId = h.ServerPort = -2147483647 - 1;
    CString line = FormatHallHandOver(h);
    // Two quotes, host, title, 11 bars, eight numbers of 11 characters and two one-digit flags
    // make 2 + 31 + 127 + 11 + 88 + 2 = 261. A formatting buffer that is too small would show up
    // here as a shorter line.
    EXPECT_EQ(2 + 31 + 127 + 11 + 8 * 11 + 2, line.GetLength());
    EXPECT_EQ('"', line[line.GetLength() - 1]);
}

TEST(HallExitReport, ValuesAtTheirIndexes)
{
    HallHandOver h = MakeHandOver(1001, 3, 1);
    HallExitReport r = BuildHallExitReport(0, h, 13, 2, 1);
    const int32_t* ints = reinterpret_cast<const int32_t*>(&r);
    const int32_t expected[9] = {0, 1001, 12, 3, 13, 1, 1, 23, 2};
    // Beyond the nine expected values, the integers up to index 46 must be 0, so leftover memory
    // can't reach the receiver.
    for (int i = 0; i < 47; ++i) {
        EXPECT_EQ(i < 9 ? expected[i] : 0, ints[i]) << "index " << i;
    }
    EXPECT_EQ(static_cast<unsigned>(HALL_CD_EXIT_REPORT), HallExitReportKind(0));
    EXPECT_EQ(static_cast<unsigned>(HALL_CD_EXIT_REPORT_RUNNING), HallExitReportKind(1));
}

TEST(HallExitReport, AfterAFailedConnectionCodeZeroKindTwo)
{
    // The last argument ends up in LostInGame, and its 0 selects report kind 2.
    HallExitReport r = BuildHallExitReport(0, MakeHandOver(5, 0, 0), 0, 0, 0);
    EXPECT_EQ(0, r.Code);
    EXPECT_EQ(5, r.UserId);
    EXPECT_EQ(2u, HallExitReportKind(r.LostInGame));
}

}  // namespace
