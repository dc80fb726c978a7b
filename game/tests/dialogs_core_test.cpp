// The game dialogs' plans: the operation panel's button places, the player
// card's texts (rates with and without games, fields without an end), the
// quit dialog's request button, buttons and places, and its chat line.
#include "dialogs_core.h"
#include "dialogs_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <utility>
#include <cstring>

#include "game_text.h"

namespace {

// PlanOperateButtons puts four equal buttons in a row with five equal gaps: before, between and
// after them. For a 300 wide pane and 48 wide buttons the gap is (300 - 4 * 48) / 5 = 21, so the
// lefts step by 21 + 48 = 69: 21, 90, 159, 228. The top is half the spare height, (50 - 40) / 2 =
// 5.
TEST(OperatePanel, ButtonsShareTheWidthInEqualGaps)
{
    struct Case {
        const char* name;
        int cx, cy, w, h;
        int x[4];
        int y;
    };
    const Case cases[] = {
        {"the pane of the main window", 300, 50, 48, 40, {21, 90, 159, 228}, 5},
        {"remainders dropped", 301, 51, 48, 40, {21, 90, 159, 228}, 5},
        {"wider pane", 392, 60, 48, 40, {40, 128, 216, 304}, 10},
        // Narrower than the buttons: the gap and the offset truncate toward zero.
        {"too narrow", 190, 37, 48, 40, {0, 48, 96, 144}, -1},
        {"skin without sizes", 300, 50, 0, 0, {60, 120, 180, 240}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto places = PlanOperateButtons(c.cx, c.cy, c.w, c.h);
        for (int i = 0; i < 4; ++i) {
            // The right and bottom edges are derived from the button size, so the row without
            // sizes expects empty rectangles that still have their places: 300 / 5 = 60 apart, at
            // half the height.
            EXPECT_EQ(places[i], (BoardRect{c.x[i], c.y, c.x[i] + c.w, c.y + c.h})) << i;
        }
    }
}

// Both rates divide by wins + losses + draws; disconnects are not part of that sum, so 2
// disconnects in 1 + 2 + 0 games give 66.67%. With no games there is nothing to divide by, and
// fixed texts stand in: "0.00%" even with 3 disconnects, and "100%" without decimals.
TEST(PlayerInfo, RatesOverTheGamesPlayed)
{
    struct Case {
        int wins, losses, draws, disconnects;
        const char* disconnectRate;
        const char* winRate;
    };
    const Case cases[] = {
        {10, 5, 5, 1, "5.00%", "50.00%"},
        {0, 0, 0, 0, "0.00%", "100%"},
        {0, 0, 0, 3, "0.00%", "100%"},
        {1, 2, 0, 2, "66.67%", "33.33%"},
        {0, 7, 0, 0, "0.00%", "0.00%"},
        // Counters near the top of the range: summed without overflow.
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "33.33%", "33.33%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins << "/" << c.losses << "/" << c.draws << "/" << c.disconnects);
        EXPECT_EQ(FormatDisconnectRate(c.disconnects, c.wins, c.losses, c.draws), c.disconnectRate);
        EXPECT_EQ(FormatWinRate(c.wins, c.losses, c.draws), c.winRate);
    }
}

GameUserInfo SampleUser()
{
    GameUserInfo user;
    // Marks and texts not set below stay zero or empty; the empty INFO_UNWELCOME text expected
    // from this record relies on it.
    std::memset(&user, 0, sizeof user);
    user.UserId = 1001;
    std::strcpy(user.Name, "张三");
    std::strcpy(user.NickName, "小张");
    user.Silver = 12345;
    std::strcpy(user.LevelText, "中级");
    user.Score = -20;
    user.Experience = 300;
    user.Disconnects = 1;
    user.NetSpeed = 80;
    user.Wins = 10;
    user.Losses = 5;
    user.Draws = 5;
    user.FriendMark = 1;
    std::strcpy(user.WatchText, "李四");
    return user;
}

TEST(PlayerInfo, EveryBoxFromTheRecord)
{
    const GameUserInfo user = SampleUser();
    const PlayerInfoTexts texts = BuildPlayerInfoTexts(user);
    CString wealth;
    // The title is asked from the same function instead of being written out, so a change of the
    // wealth table does not break this test. The check that the text is not empty, at the end,
    // keeps two empty strings from passing as a match.
    GetWealthTitle(user.Silver, wealth);
    const std::pair<PlayerInfoField, std::string> expected[] = {
        {INFO_NAME, "张三"},
        {INFO_NICKNAME, "小张"},
        {INFO_WEALTH, static_cast<const char*>(wealth)},
        {INFO_SILVER, "12345两"},
        {INFO_LEVEL, "中级"},
        {INFO_SCORE, "-20"},
        {INFO_EXPERIENCE, "300"},
        {INFO_DISCONNECT_RATE, "5.00%"},
        {INFO_NET_SPEED, "80"},
        {INFO_WINS, "10"},
        {INFO_LOSSES, "5"},
        {INFO_DRAWS, "5"},
        {INFO_WIN_RATE, "50.00%"},
        {INFO_FRIEND, "是"},
        {INFO_UNWELCOME, ""},
        {INFO_WATCHING, "李四"},
    };
    // A field added to the enum stops the build until the table has a row for it. Only the number
    // of rows is compared, so a field listed twice in place of another would pass here.
    static_assert(std::size(expected) == INFO_FIELD_COUNT);
    for (const auto& [field, text] : expected) {
        EXPECT_EQ(texts[field], text) << field;
    }
    EXPECT_FALSE(texts[INFO_WEALTH].empty());
}

TEST(PlayerInfo, MarksAndFieldsWithoutTheirEnd)
{
    GameUserInfo user = SampleUser();
    user.FriendMark = 0;
    // A value other than 1 also counts as set: 7 gives the same "是" as the friend mark's 1 in the
    // sample record.
    user.UnwelcomeMark = 7;
    // Full fields without a terminating zero, the next field's bytes behind.
    std::memset(user.Name, 'n', sizeof user.Name);
    // Each field gets its own letter, so a read running on into another of these fields shows up
    // as a foreign letter as well as a wrong length.
    std::memset(user.NickName, 'k', sizeof user.NickName);
    std::memset(user.LevelText, 'l', sizeof user.LevelText);
    std::memset(user.WatchText, 'w', sizeof user.WatchText);
    const PlayerInfoTexts texts = BuildPlayerInfoTexts(user);
    EXPECT_EQ(texts[INFO_NAME], std::string(sizeof user.Name, 'n'));
    EXPECT_EQ(texts[INFO_NICKNAME], std::string(sizeof user.NickName, 'k'));
    EXPECT_EQ(texts[INFO_LEVEL], std::string(sizeof user.LevelText, 'l'));
    EXPECT_EQ(texts[INFO_WATCHING], std::string(sizeof user.WatchText, 'w'));
    EXPECT_EQ(texts[INFO_FRIEND], "");
    EXPECT_EQ(texts[INFO_UNWELCOME], "是");
}

// The number in brackets is 2 minus the requests made, held at 0, so 5 made still reads (0). The
// button is enabled while that number is above 0.
TEST(QuitDialog, RequestButtonCountsDown)
{
    struct Case {
        int made;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {0, "请求退出(2)", true},
        {1, "请求退出(1)", true},
        {2, "请求退出(0)", false},
        {5, "请求退出(0)", false},
    };
    for (const Case& c : cases) {
        // Text and enabling depend on the count alone; a blocked leave must not change either.
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.made << (blocked ? " blocked" : ""));
            const QuitDialogPlan plan = PlanQuitDialog(c.made, blocked);
            EXPECT_EQ(plan.AskText, c.text);
            EXPECT_EQ(plan.AskEnabled, c.enabled);
        }
    }
}

// A blocked leave drops the force button and moves the other two 40 pixels towards the middle: Ask
// from 22 to 62, Cancel from 227 to 187. Widths and the row from 115 to 140 stay the same.
TEST(QuitDialog, ButtonsAndPlacesByBlockedLeave)
{
    const QuitDialogPlan open = PlanQuitDialog(0, false);
    EXPECT_TRUE(open.ForceShown);
    EXPECT_EQ(open.Ask, (BoardRect{22, 115, 104, 140}));
    EXPECT_EQ(open.Force, (BoardRect{127, 115, 207, 140}));
    EXPECT_EQ(open.Cancel, (BoardRect{227, 115, 307, 140}));

    const QuitDialogPlan blocked = PlanQuitDialog(1, true);
    EXPECT_FALSE(blocked.ForceShown);
    EXPECT_TRUE(blocked.Force.IsEmpty());
    EXPECT_EQ(blocked.Ask, (BoardRect{62, 115, 144, 140}));
    EXPECT_EQ(blocked.Cancel, (BoardRect{187, 115, 267, 140}));
}

// The limit counts bytes, and the expectations need "中" to take two of them: 20 characters fill
// the 40 exactly, 21 make 42 and lose one. After a leading "a" only 19 fit, 39 bytes in all, since
// half a character must not remain. A line break counts as two bytes and is kept.
TEST(QuitDialog, ReasonCutToFortyBytesOnACharacter)
{
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"", ""},
        {Repeat("x", 40), Repeat("x", 40)},
        {Repeat("x", 41), Repeat("x", 40)},
        {Repeat("中", 20), Repeat("中", 20)},
        {Repeat("中", 21), Repeat("中", 20)},
        // 41 bytes: the last character does not fit whole.
        {"a" + Repeat("中", 20), "a" + Repeat("中", 19)},
        {"ab\r\n" + Repeat("中", 18), "ab\r\n" + Repeat("中", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CutQuitReason(c.text), c.kept);
    }
}

// The name goes in directly after the colour tag; an empty one leaves the rest of the line, with
// its spaces and line break, unchanged.
TEST(QuitDialog, ChatLineNamesTheRequester)
{
    EXPECT_EQ(FormatQuitChatLine("张三"), " <c=2906200>张三请求退出 \r\n");
    EXPECT_EQ(FormatQuitChatLine(""), " <c=2906200>请求退出 \r\n");
}

}  // namespace
