// The chat pane's texts and flood guard, the face list, and the readers of
// the framework's notification bodies with normal, short and hostile bodies.
#include "chat_lines.h"
#include "face_list.h"
#include "game_requests.h"
#include "hall_fixture.h"
#include "memory_profile.h"
#include "notify_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each row gets a new guard, so no earlier send leaks into the next case. The interval is
// inclusive: a send marked at 1000 still blocks at 2999 and lets go at 3000. The two wrap rows
// hold only if the elapsed time is an unsigned 32-bit difference: 0x3D0 minus 0xFFFFFC00 gives
// 1024 + 976 = 2000.
TEST(ChatFloodGuard, TwoSecondsBetweenSendsAcrossTheTickWrap)
{
    struct Case {
        DWORD last;  // 0: never sent
        DWORD now;
        BOOL allowed;
    } cases[] = {
        {0, 5, TRUE},
        {1000, 2999, FALSE},
        {1000, 3000, TRUE},
        {1000, 1000, FALSE},
        {0xFFFFFC00u, 0x00000100u, FALSE},  // 1280 ms across the wrap
        {0xFFFFFC00u, 0x000003D0u, TRUE},   // 2000 ms across the wrap
    };
    for (const Case& c : cases) {
        CChatFloodGuard guard;
        // Zero stands for a guard on which MarkSent was never called. Its first send must pass
        // even at tick 5, although fewer than 2000 ms have gone by since tick 0.
        if (c.last) {
            guard.MarkSent(c.last);
        }
        EXPECT_EQ(guard.MaySend(c.now), c.allowed) << c.last << " " << c.now;
    }
}

TEST(ChatInput, CutToSixtyOneBytesOnACharacterBoundary)
{
    // Single-byte letters can fill the limit exactly, so 61 of the 70 remain. The mixed and wide
    // inputs below end at 60, because one more byte would be half a character.
    std::string seventy(70, 'x');
    EXPECT_EQ(std::string(CutChatInput(seventy.c_str())), std::string(61, 'x'));
    // 60 letters and a GBK character: the character would end at byte 62.
    std::string split = std::string(60, 'a') + "中";
    EXPECT_EQ(std::string(CutChatInput(split.c_str())), std::string(60, 'a'));
    // Whole characters only: 30 of them are 60 bytes, the 31st is cut.
    std::string wide;
    for (int i = 0; i < 31; ++i) {
        wide += "文";
    }
    EXPECT_EQ(CutChatInput(wide.c_str()).GetLength(), 60);
    EXPECT_EQ(std::string(CutChatInput("hi")), "hi");
    // Null input gives an empty string, so a caller need not check for it first.
    EXPECT_EQ(CutChatInput(nullptr).GetLength(), 0);
}

// The expected strings pin details that are easily lost: own echoes end in "\r\n" but other users'
// lines in "\n", and the face echo has a full-width colon. The table number goes in zero-based and
// is shown one higher, so 4 reads as 第5桌. Markup in a user's text, such as <s=2000>, passes
// through unchanged, and an empty name still leaves the leading space.
TEST(ChatLines, EchoesAndStandardLines)
{
    struct Case {
        CString line;
        const char* expected;
    } cases[] = {
        {FormatOwnChatEcho("hello", FALSE), " 我说: <c=8421440>hello<>\r\n"},
        {FormatOwnChatEcho("hello", TRUE), " 我说: <c=255,e=b,s=300>hello<>\r\n"},
        {FormatFaceText(12), "<><z=12>"},
        {FormatFaceEcho(12), " 我说：<><z=12>\n"},
        {FormatWelcomeLine("华东区", "新手房", 4),
         " 欢迎来到<s=180,c=10715996,e=b>华东区\n<> 您的位置： 新手房 第5桌\r\n"},
        {FormatLookerOnLine("tom", TRUE), " <c=2906200>tom进入旁观 \n"},
        {FormatLookerOnLine("tom", FALSE), " <c=2906200>tom退出旁观 \n"},
        {FormatUserChatLine("ann[小安]", FALSE, "<s=2000>hi"), " ann[小安]说: <c=8421440><s=2000>hi\n"},
        {FormatUserChatLine("", TRUE, "x"), " 说: <c=255,e=b,s=300>x\n"},
        {FormatUserCallLine("ann", "bob"), " ann呼叫 <c=32768>bob\n"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.line, c.expected);
    }
}

// A notification body built from bytes.
struct Body {
    std::vector<uint8_t> bytes;
    // Appends the value's four bytes in the machine's own order. The hand-written byte lists in
    // the tests below assume little-endian, where 1 is {1, 0, 0, 0}.
    void Int(int32_t v)
    {
        uint8_t b[4];
        memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    // The entry is zeroed first, so a short level text is padded with NULs. At most levelBytes are
    // copied, which lets a caller fill LevelText to its last byte with no NUL; levelBytes must not
    // exceed the field's size.
    void Entry(int userId, int score, int silver, int standing, const char* level, size_t levelBytes = 16)
    {
        PlayerInfoEntry e;
        memset(&e, 0, sizeof e);
        e.UserId = userId;
        e.Score = score;
        e.Silver = silver;
        e.Standing = standing;
        memcpy(e.LevelText, level, levelBytes < strlen(level) ? levelBytes : strlen(level));
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&e);
        bytes.insert(bytes.end(), p, p + sizeof e);
    }
    int Length() const { return static_cast<int>(bytes.size()); }
};

// Gives the tables two players, 100 and 101, and one looker-on, 200. Tests can thus reach users of
// both lists, while an id such as 999 stays unknown.
CGameUserTables MakeTables()
{
    HallHandOver handOver = MakeHandOver(100, 0, 0);
    std::vector<GameUserInfo> players = {MakeUser(100, 0, 0, "me"), MakeUser(101, 1, 0, "ann")};
    std::vector<GameUserInfo> lookers = {MakeUser(200, 1, 1, "tom")};
    std::vector<uint8_t> data = MakeStartData(players, lookers);
    CGameUserTables tables;
    tables.StoreTableUsers(data.data(), data.size(), handOver);
    return tables;
}

TEST(PlayersInfo, KnownUsersUpdatedUnknownSkipped)
{
    CGameUserTables tables = MakeTables();
    Body body;
    body.Int(3);
    body.Entry(101, 55, 1000, 7, "高手");
    body.Entry(999, 1, 2, 3, "x");  // unknown
    // A level text of 16 bytes without its NUL: 15 bytes kept, the last
    // character whole.
    body.Entry(200, -4, 9, 1, "abcdefghijklmn中文", 16);
    std::vector<PlayerInfoEntry> entries;
    // Reading and applying are separate steps: the reader checks only the body's shape, so the
    // unknown user 999 still counts among the three entries. ApplyPlayersInfo then returns how
    // many users it updated, here 2.
    ASSERT_TRUE(ReadPlayersInfo(body.bytes.data(), body.Length(), entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(ApplyPlayersInfo(tables, entries), 2);
    const GameUserInfo* ann = tables.FindUser(101);
    // An assertion rather than an expectation, because the lines after it dereference the pointer.
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->Score, 55);
    EXPECT_EQ(ann->Silver, 1000);
    EXPECT_EQ(ann->Standing, 7);
    EXPECT_STREQ(ann->LevelText, "高手");
    // The looker-on's level shows the cut. The 16 bytes sent are 14 letters and the two bytes of
    // "中"; keeping 15 would leave half of that character, so it is dropped whole and 14 letters
    // remain.
    const GameUserInfo* tom = tables.FindUser(200);
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(tom->Score, -4);
    EXPECT_STREQ(tom->LevelText, "abcdefghijklmn");  // "中" would end at byte 16
    // Applying an entry never adds its user to the tables.
    EXPECT_EQ(tables.FindUser(999), nullptr);
}

TEST(PlayersInfo, CountsOutsideTheBodyAreRefused)
{
    Body one;
    one.Int(1);
    one.Entry(101, 1, 1, 1, "a");
    // The first four bytes are the count, low byte first, so the negative row is -1 and the huge
    // one 0x7FFFFFFF. Multiplying such a count by the entry size in 32 bits would overflow, so the
    // size check must not depend on that product.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BOOL ok;
        size_t entries;
    } cases[] = {
        {"whole", one.bytes, TRUE, 1},
        {"zero entries", {0, 0, 0, 0}, TRUE, 0},
        {"empty body", {}, FALSE, 0},
        {"count cut", {1, 0}, FALSE, 0},
        {"entry one byte short", std::vector<uint8_t>(one.bytes.begin(), one.bytes.end() - 1), FALSE, 0},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, FALSE, 0},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F}, FALSE, 0},
        {"count past the entries", {2, 0, 0, 0}, FALSE, 0},
    };
    for (const Case& c : cases) {
        // Five stale entries are put in beforehand. A refused body and a count of zero must both
        // leave the list empty, not merely untouched.
        std::vector<PlayerInfoEntry> entries(5);
        std::vector<uint8_t> copy = c.bytes;  // exact size, so a sanitizer sees an overrun
        // The empty row is passed as a null pointer with length 0, so it covers a missing body as
        // well.
        EXPECT_EQ(ReadPlayersInfo(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()), entries), c.ok)
            << c.name;
        EXPECT_EQ(entries.size(), c.entries) << c.name;
    }
    std::vector<PlayerInfoEntry> entries;
    // The bytes are good here and only the length is negative, so the refusal must come from the
    // length.
    EXPECT_FALSE(ReadPlayersInfo(one.bytes.data(), -1, entries));
    // A longer body than the count needs is fine: the rest is not read.
    Body longer = one;
    longer.Int(77);
    EXPECT_TRUE(ReadPlayersInfo(longer.bytes.data(), longer.Length(), entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(ChatAndCallNotices, ReadWithinTheirRecords)
{
    ChatRecord chat;
    memset(&chat, 0, sizeof chat);
    chat.Identity.UserId = 101;
    strcpy(chat.Text, "<c=255>hi");
    ChatNotice notice;
    ASSERT_TRUE(ReadChatNotice(reinterpret_cast<const uint8_t*>(&chat), sizeof chat, notice));
    EXPECT_EQ(notice.SpeakerId, 101);
    EXPECT_STREQ(notice.Text, "<c=255>hi");
    // A text that fills its field without a NUL stops at the field's end.
    memset(chat.Text, 'z', sizeof chat.Text);
    // The reserved bytes get a different letter, so if any of them were read as text the
    // comparison with 64 z's would fail.
    memset(chat.Reserved112, 'q', sizeof chat.Reserved112);
    ASSERT_TRUE(ReadChatNotice(reinterpret_cast<const uint8_t*>(&chat), sizeof chat, notice));
    EXPECT_EQ(std::string(notice.Text), std::string(64, 'z'));
    // One byte less than the record is refused even though the speaker and the text would still
    // fit: the whole record has to be there.
    std::vector<uint8_t> shortChat(reinterpret_cast<const uint8_t*>(&chat),
                                   reinterpret_cast<const uint8_t*>(&chat) + sizeof chat - 1);
    EXPECT_FALSE(ReadChatNotice(shortChat.data(), static_cast<int>(shortChat.size()), notice));
    EXPECT_FALSE(ReadChatNotice(nullptr, 128, notice));
    EXPECT_FALSE(ReadChatNotice(shortChat.data(), INT_MIN, notice));

    CallPlayerRecord call;
    memset(&call, 0, sizeof call);
    call.Identity.UserId = 101;
    call.CalledUserId = 100;
    call.CalledChair = 0;
    CallNotice callNotice;
    ASSERT_TRUE(ReadCallNotice(reinterpret_cast<const uint8_t*>(&call), sizeof call, callNotice));
    EXPECT_EQ(callNotice.CallerId, 101);
    EXPECT_EQ(callNotice.CalledId, 100);
    // The cut copy has its own buffer of 20 bytes, so a read past the given length would leave the
    // allocation instead of landing in the rest of the record.
    std::vector<uint8_t> shortCall(reinterpret_cast<const uint8_t*>(&call),
                                   reinterpret_cast<const uint8_t*>(&call) + 20);
    EXPECT_FALSE(ReadCallNotice(shortCall.data(), static_cast<int>(shortCall.size()), callNotice));
}

TEST(TableOverNotices, FieldsWithinTheBodyAndTheirTexts)
{
    // Four integers serve two layouts. With a user id in front, the limit 500 lies at offset 12,
    // so 15 bytes are too few. The table form starts at the second integer, which puts the limit
    // at offset 8, so it needs 12 bytes and 11 are refused.
    Body rounds;
    rounds.Int(101);
    rounds.Int(0);
    rounds.Int(0);
    rounds.Int(500);
    struct Case {
        const char* name;
        int type;
        std::vector<uint8_t> bytes;
        BOOL ok;
        int userId;
        int limit;
    } cases[] = {
        {"silver", NTF_SILVER_SHORT, {101, 0, 0, 0}, TRUE, 101, 0},
        {"silver short", NTF_SILVER_SHORT, {101, 0, 0}, FALSE, 0, 0},
        {"user rounds", NTF_USER_ROUNDS_OVER_LIMIT, rounds.bytes, TRUE, 101, 500},
        {"user rounds without limit", NTF_USER_ROUNDS_OVER_LIMIT,
         std::vector<uint8_t>(rounds.bytes.begin(), rounds.bytes.begin() + 15), FALSE, 0, 0},
        {"table rounds", NTF_TABLE_ROUNDS_OVER_LIMIT,
         std::vector<uint8_t>(rounds.bytes.begin() + 4, rounds.bytes.end()), TRUE, 0, 500},
        {"table rounds short", NTF_TABLE_ROUNDS_OVER_LIMIT, std::vector<uint8_t>(11, 0), FALSE, 0, 0},
        {"not a table-over type", NTF_LOOKER_LEFT, {1, 0, 0, 0}, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> copy = c.bytes;
        // Starting from -1 shows that both outputs are written on every path: a refused body, or a
        // type without that field, must set them to 0.
        int userId = -1;
        int limit = -1;
        CString text;
        EXPECT_EQ(ReadTableOverNotice(c.type, copy.data(), static_cast<int>(copy.size()), userId, limit, text), c.ok)
            << c.name;
        EXPECT_EQ(userId, c.userId) << c.name;
        EXPECT_EQ(limit, c.limit) << c.name;
    }

    // The server's text: to its NUL, or to the body's end without one.
    std::string raw = std::string(8, '\0') + "本桌结束";
    std::vector<uint8_t> text(raw.begin(), raw.end());
    int userId;
    int limit;
    CString serverText;
    ASSERT_TRUE(ReadTableOverNotice(NTF_TABLE_OVER_TEXT, text.data(), static_cast<int>(text.size()), userId, limit,
                                    serverText));
    EXPECT_STREQ(serverText, "本桌结束");
    // The explicit length 2 is needed to append the NUL and the "x" after it; without it the
    // literal would end at its NUL and add nothing.
    raw += std::string("\0x", 2);
    text.assign(raw.begin(), raw.end());
    ASSERT_TRUE(ReadTableOverNotice(NTF_TABLE_OVER_TEXT, text.data(), static_cast<int>(text.size()), userId, limit,
                                    serverText));
    EXPECT_STREQ(serverText, "本桌结束");
    // Eight bytes are the shortest valid body and give an empty text, which also replaces the one
    // left from the previous read. With 7 the fixed part is incomplete.
    EXPECT_TRUE(ReadTableOverNotice(NTF_TABLE_OVER_TEXT, text.data(), 8, userId, limit, serverText));
    EXPECT_EQ(serverText.GetLength(), 0);
    EXPECT_FALSE(ReadTableOverNotice(NTF_TABLE_OVER_TEXT, text.data(), 7, userId, limit, serverText));

    struct TextCase {
        int type;
        const char* name;
        int limit;
        const char* expected;
    } texts[] = {
        {NTF_SILVER_SHORT, "ann", 0, "ann的银子不够了，这一桌游戏结束。"},
        {NTF_SCORE_SHORT, "", 0, "的积分不够了，这一桌游戏结束。"},
        {NTF_SCORE_OVER_LIMIT, "ann", 0, "ann的积分超出限制，这一桌游戏结束。"},
        {NTF_USER_ROUNDS_OVER_LIMIT, "ann", 500, "ann的总局数超出限制(500局)，这一桌游戏结束。"},
        {NTF_TABLE_ROUNDS_OVER_LIMIT, "ann", 500, "这一桌的局数超出限制(500局)，游戏结束。"},
        {NTF_TABLE_OVER_TEXT, "ann", 500, "%s%d"},  // the server's text is never a format
    };
    // Every row is given "%s%d" as the server's text, but only NTF_TABLE_OVER_TEXT may show it,
    // and then literally. The table rounds row leaves out the name it is given.
    for (const TextCase& t : texts) {
        EXPECT_STREQ(FormatTableOverText(t.type, t.name, t.limit, "%s%d"), t.expected) << t.type;
    }
}

TEST(FaceList, ListingOrderNumbersAndLeftOutFiles)
{
    std::vector<FaceFileEntry> files = {
        {"1.bmp", FALSE}, {"10.bmp", FALSE}, {"2.bmp", FALSE}, {"0.bmp", FALSE},
        {"x.bmp", FALSE}, {"5.bmp", TRUE},   {"7.bmp", FALSE}, {"300.bmp", FALSE},
    };
    auto loads = [](const char* name) { return strcmp(name, "7.bmp") != 0; };  // 7.bmp is broken
    // Listing order is kept, so 10 comes before 2. Left out are 0.bmp, x.bmp, the entry flagged
    // TRUE and the file the callback rejects.
    std::vector<FaceEntry> faces = ListFaces(files, loads);
    std::vector<int> numbers;
    for (const FaceEntry& face : faces) {
        // Index counts the kept faces without gaps and is independent of the file's number: face
        // 300 has index 3.
        EXPECT_EQ(face.Index, static_cast<int>(numbers.size()));
        numbers.push_back(face.Number);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 10, 2, 300}));
    // Being listed does not make a number a face command: 300 is in the list above but outside the
    // command range, whose upper end 256 is still inside and whose 0 is not.
    EXPECT_FALSE(IsFaceCommand(300));
    EXPECT_TRUE(IsFaceCommand(256));
    EXPECT_FALSE(IsFaceCommand(0));
}

TEST(FaceList, AtMostTheGridsButtons)
{
    std::vector<FaceFileEntry> files;
    for (int i = 1; i <= 300; ++i) {
        FaceFileEntry file;
        file.Name = IntToString(i);
        file.Name += ".bmp";
        files.push_back(file);
    }
    std::vector<FaceEntry> faces = ListFaces(files, [](const char*) { return true; });
    // Of 300 usable files the first 256 are kept. The assertion stops the test on a wrong size,
    // since back() on an empty list is undefined.
    ASSERT_EQ(faces.size(), 256u);
    EXPECT_EQ(faces.back().Number, 256);
}

TEST(FaceList, CellsSizesAndRemarks)
{
    // Rows hold ten cells of 24 pixels and a started row counts in full: 23 faces need 3 rows, 72
    // high, and 256 need 26, 624 high. With no faces the height is 0 but the width stays 240.
    struct SizeCase {
        int count, height;
    } sizes[] = {{0, 0}, {1, 24}, {10, 24}, {11, 48}, {23, 72}, {256, 624}};
    for (const SizeCase& s : sizes) {
        int width = 0;
        int height = -1;
        FacePickerSize(s.count, width, height);
        EXPECT_EQ(width, 240);
        EXPECT_EQ(height, s.height) << s.count;
    }
    // Cells are numbered from zero along the rows: 23 is column 3 of row 2, so x is 3 * 24 = 72
    // and y is 2 * 24 = 48.
    FaceCell cell = FaceCellAt(23);
    EXPECT_EQ(cell.x, 72);
    EXPECT_EQ(cell.y, 48);
    EXPECT_EQ(cell.width, 24);
    EXPECT_EQ(cell.height, 24);

    // Remarks are looked up by face number in face.ini under the given folder, which must end in a
    // backslash. A remark of 300 bytes comes back as 254, and a missing key or file gives an empty
    // string.
    CMemoryProfile profile;
    profile.Set("C:\\faces\\face.ini", "Remark", "3", "微笑");
    profile.Set("C:\\faces\\face.ini", "Remark", "4", std::string(300, 'r').c_str());
    EXPECT_STREQ(ReadFaceRemark(profile, "C:\\faces\\", 3), "微笑");
    EXPECT_EQ(ReadFaceRemark(profile, "C:\\faces\\", 4).GetLength(), 254);
    EXPECT_EQ(ReadFaceRemark(profile, "C:\\faces\\", 9).GetLength(), 0);
    EXPECT_EQ(ReadFaceRemark(profile, "C:\\other\\", 3).GetLength(), 0);
}

}  // namespace
