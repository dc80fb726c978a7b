// The records and texts of the notifications the frame's panes show.
#include "game_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Packs the ints back to back in the machine's own byte order, so value n (from 0) starts at byte
// 4 * n and a list of 7 makes a 28-byte body.
std::vector<uint8_t> Body(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    int i = 0;
    for (int v : values) {
        std::memcpy(bytes.data() + 4 * i++, &v, 4);
    }
    return bytes;
}

}  // namespace

// Value 2 of a body is the forced flag, and 5 counts as well as 1. The score is value 5 and the
// silver value 6, but the text names the silver first. INT_MIN needs a type wider than int, as
// 2147483648 is one above INT_MAX. A null name prints as nothing.
TEST(FrameRecords, PlayerLeftTexts)
{
    struct Case {
        std::vector<uint8_t> body;
        const char* name;
        const char* text;
    } cases[] = {
        // Forced: score -30 and silver -500 are shown as amounts taken.
        {Body({7, 2, 1, 0, 0, -30, -500}), "玩家3", "玩家3 已经强行退出，游戏结束。(扣除500两,30分)"},
        {Body({7, 2, 0, 0, 0, -30, -500}), "玩家3", "玩家3 已经离开，游戏结束。"},
        {Body({7, 1, 5, 0, 0, 0, 0}), "a", "a 已经强行退出，游戏结束。(扣除0两,0分)"},
        // A cost the server gives as the smallest int is still a number.
        {Body({0, 0, 1, 0, 0, INT_MIN, INT_MIN}), "b", "b 已经强行退出，游戏结束。(扣除2147483648两,2147483648分)"},
        {Body({0, 0, 0, 0, 0, 0, 0}), nullptr, " 已经离开，游戏结束。"},
    };
    for (const Case& c : cases) {
        PlayerLeftInfo info;
        ASSERT_TRUE(ReadNotifyRecord(c.body.data(), static_cast<int>(c.body.size()), info));
        EXPECT_EQ(FormatPlayerLeftText(c.name, info), c.text);
    }
}

TEST(FrameRecords, ShortBodiesAreRefused)
{
    // Each int is its position plus 1, so a field that reads v starts at byte 4 * (v - 1): Silver
    // reads 7, starts at byte 24 and ends at 28, the shortest body accepted.
    const auto body = Body({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    PlayerLeftInfo left;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 27, left));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 28, left));
    EXPECT_EQ(left.Chair, 2);
    EXPECT_EQ(left.Forced, 3);
    EXPECT_EQ(left.Score, 6);
    EXPECT_EQ(left.Silver, 7);
    QuitRequestRecord request;
    // The buffer holds 80 bytes throughout; the refusal comes from the length passed in.
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 79, request));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 80, request));
    QuitAnswerRecord answer;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 39, answer));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 40, answer));
    EXPECT_EQ(answer.Requester, 5);
    EXPECT_EQ(answer.Agree, 6);
    RequestIdentity asker;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 15, asker));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 16, asker));
    EXPECT_EQ(asker.UserId, 1);
}

TEST(FrameRecords, QuitReasonStaysInItsField)
{
    QuitRequestRecord record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.Reason, "有事先走");
    EXPECT_EQ(ReadQuitReason(record), "有事先走");
    // No NUL anywhere in the field: the 64 bytes, nothing past them.
    std::memset(record.Reason, 'x', sizeof record.Reason);
    EXPECT_EQ(ReadQuitReason(record), std::string(64, 'x'));
    std::memset(record.Reason, 0, sizeof record.Reason);
    EXPECT_EQ(ReadQuitReason(record), "");
}
