// The player list's rows, cells, results, players' list ids and menu
// decisions without a window.
#include "player_list_core.h"

#include "column_layout.h"
#include "game_result.h"
#include "game_text.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Four players at chairs 0..3, two lookers-on watching chairs 2 and 0, the
// own user at chair 3; an empty place and a nameless record among them.
CGameUserTables FourPlayersTwoLookers()
{
    std::vector<GameUserInfo> players = {
        MakePlayer(101, 0, "东风", "", 1200, 300, "新手"),
        MakePlayer(102, 1, "南风", "小南", -40, 0, "学徒"),
        MakePlayer(103, 2, "西风", "", 0, 99999, "大师"),
        MakePlayer(104, 3, "北风", "阿北", 7, 15, "新手"),
    };
    // MakeUser's second argument is the chair and the third marks a looker-on, whose chair is the
    // one being watched. That is how chair 2 leads to 西风 in the expected rows.
    GameUserInfo watcherA = MakeUser(201, 2, 1, "看客甲");
    GameUserInfo nameless = MakeUser(202, 1, 1, "");
    GameUserInfo watcherB = MakeUser(203, 0, 1, "看客乙", "乙");
    CGameUserTables tables;
    std::vector<uint8_t> data = MakeStartData(players, {watcherA, nameless, watcherB});
    // This has to be an EXPECT: a gtest ASSERT returns without a value and doesn't compile in a
    // function that returns the tables.
    EXPECT_TRUE(tables.StoreTableUsers(data.data(), data.size(), MakeHandOver(104, 3, 0)));
    return tables;
}

TEST(PlayerList, RowsArePlayersInChairOrderThenLookersOnWithTheWatchedPlayer)
{
    CGameUserTables tables = FourPlayersTwoLookers();
    std::vector<PlayerListRow> rows = PlayerRowsOf(tables);
    struct Expect {
        int id;
        const char* name;
        const char* nick;
        const char* level;
        const char* score;
        const char* silver;
        const char* watched;
        bool lookerOn;
    } expect[] = {
        {101, "东风", "", "新手", "1200", "300", "", false}, {102, "南风", "小南", "学徒", "-40", "0", "", false},
        {103, "西风", "", "大师", "0", "99999", "", false},  {104, "北风", "阿北", "新手", "7", "15", "", false},
        {201, "看客甲", "", "", "0", "0", "西风", true},     {203, "看客乙", "乙", "", "0", "0", "东风", true},
    };
    // Seven records went in and six rows must come out. The check is fatal because the loop below
    // indexes expect by row number.
    ASSERT_EQ(std::size(expect), rows.size()) << "the nameless looker-on gets no row";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Expect& e = expect[i];
        EXPECT_EQ(e.id, rows[i].userId) << i;
        EXPECT_STREQ(e.name, rows[i].name) << i;
        EXPECT_STREQ(e.nick, rows[i].nickName) << i;
        EXPECT_STREQ(e.level, rows[i].level) << i;
        EXPECT_STREQ(e.score, rows[i].score) << i;
        EXPECT_STREQ(e.silver, rows[i].silver) << i;
        EXPECT_STREQ(e.watched, rows[i].watched) << i;
        EXPECT_EQ(e.lookerOn, rows[i].lookerOn) << i;
    }
}

TEST(PlayerList, RecordsWithoutIdOrNameGetNoRowAndAWatchedChairOutsideGivesNoName)
{
    CGameUserTables tables;
    PlayerListRow row;
    // Id 0 and an empty name are each enough to refuse a row. Chair 99 in the third call is not:
    // the looker-on still gets a row, only with nothing in its watched cell.
    EXPECT_FALSE(MakePlayerRow(MakeUser(0, 0, 0, "无号"), tables, row));
    EXPECT_FALSE(MakePlayerRow(MakeUser(5, 0, 0, ""), tables, row));
    ASSERT_TRUE(MakePlayerRow(MakeUser(5, 99, 1, "看客"), tables, row));
    EXPECT_STREQ("", row.watched);
    // A name filling its field without a terminating zero is read to the
    // field's end, never past it.
    GameUserInfo full = MakeUser(6, 0, 0, "");
    // The fill overwrites the terminating zero as well, so the length of 32 is the whole field and
    // shows that reading stopped at its end.
    memset(full.Name, 'a', sizeof full.Name);
    memset(full.NickName, 'b', sizeof full.NickName);
    ASSERT_TRUE(MakePlayerRow(full, tables, row));
    EXPECT_EQ(32, row.name.GetLength());
}

TEST(PlayerList, CellsLandInTheirCaptionsColumnsInEitherOrder)
{
    CGameUserTables tables = FourPlayersTwoLookers();
    std::vector<PlayerListRow> rows = PlayerRowsOf(tables);
    ASSERT_EQ(6u, rows.size());
    // Only positions 2 to 4 differ: level, score, silver in the first order become silver, level,
    // score in the second. This user's empty level therefore moves from position 2 to 3.
    struct Case {
        bool silverFirst;
        const char* byColumn[6];  // the row's text per column position
    } cases[] = {
        {false, {"看客乙", "乙", "", "0", "0", "东风"}},
        {true, {"看客乙", "乙", "0", "", "0", "东风"}},
    };
    for (const Case& c : cases) {
        const char* layout = PlayerColumnLayout(c.silverFirst);
        ASSERT_EQ(6u, CColumnLayout::Parse(layout).size());
        std::vector<CString> cells(6);
        // The name is placed by its caption here, as the loop below adds only the cells
        // PlayerRowCells returns.
        cells[CColumnLayout::Find(layout, kColumnUserName)] = rows[5].name;
        for (const PlayerCell& cell : PlayerRowCells(rows[5])) {
            int column = CColumnLayout::Find(layout, cell.caption);
            // Find's answer is used as an index right after this, so a caption missing from the
            // layout has to end the test first.
            ASSERT_GE(column, 0) << cell.caption;
            cells[column] = cell.text;
        }
        for (int i = 0; i < 6; ++i) {
            EXPECT_STREQ(c.byColumn[i], cells[i]) << c.silverFirst << " column " << i;
        }
    }
    // The silver-first order's columns and widths.
    std::vector<CColumnLayout::Column> columns = CColumnLayout::Parse(kPlayerColumnsSilverFirst);
    EXPECT_STREQ("银子", columns[2].caption);
    EXPECT_EQ(80, columns[2].width);
    EXPECT_STREQ("级别", columns[3].caption);
    EXPECT_EQ(50, columns[3].width);
    EXPECT_STREQ("积分", columns[4].caption);
    EXPECT_EQ(60, columns[4].width);
    // A player's row has no watched cell.
    for (const PlayerCell& cell : PlayerRowCells(rows[0])) {
        EXPECT_STRNE(kColumnWatched, cell.caption);
    }
}

TEST(PlayerList, SilverFirstIsBitTwoOfTheRoomOptions)
{
    // Only the bit with the value 4 counts. 0x4004 contains it, 0x4003 has its neighbours but not
    // it, and -1 has all bits set.
    EXPECT_FALSE(UseSilverFirstColumns(0));
    EXPECT_TRUE(UseSilverFirstColumns(4));
    EXPECT_TRUE(UseSilverFirstColumns(0x4004));
    EXPECT_FALSE(UseSilverFirstColumns(0x4003));
    EXPECT_TRUE(UseSilverFirstColumns(-1));
}

GameResultInfo ResultOf(int chairs)
{
    GameResultInfo r;
    memset(&r, 0, sizeof r);
    r.nChairCount = chairs;
    // All eight chairs get values whatever the chair count says, so a write beyond the counted
    // chairs would show. Odd chairs lose five points and even ones win five: chair 3 goes from 300
    // to 295 and its silver from 1000 to 997.
    for (int i = 0; i < 8; ++i) {
        r.ScoreLevelAfter[i] = 10 + i;
        snprintf(r.LevelTitles[i], sizeof r.LevelTitles[i], "称号%d", i);
        r.ScoreBefore[i] = 100 * i;
        r.ScoreChange[i] = i % 2 ? -5 : 5;
        r.SilverBefore[i] = 1000;
        r.SilverChange[i] = -i;
    }
    return r;
}

TEST(PlayerList, AResultWritesStandingTitleScoreAndSilverOfItsChairsOnly)
{
    // The number of chairs written is the count limited to 0..8: -3 gives 0, while 9 and
    // 0x7fffffff give 8.
    struct Case {
        int chairs;
        int written;
    } cases[] = {{4, 4}, {0, 0}, {-3, 0}, {8, 8}, {9, 8}, {0x7fffffff, 8}};
    for (const Case& c : cases) {
        GameUserInfo players[8];
        for (int i = 0; i < 8; ++i) {
            // The -1 marks a value that was not written. ResultOf can't produce it: its standings
            // start at 10, its scores at 5 and its silver doesn't fall below 993.
            players[i] = MakePlayer(100 + i, i, "p", "", -1, -1, "旧");
            players[i].Standing = -1;
        }
        GameUserInfo* places[8];
        for (int i = 0; i < 8; ++i) {
            places[i] = &players[i];
        }
        GameResultInfo r = ResultOf(c.chairs);
        // The return value is the record's own chair count, not limited; only the writing is. A
        // count of 9 therefore returns 9 with eight players changed.
        EXPECT_EQ(c.chairs, ApplyResultToPlayers(r, places, 8));
        EXPECT_EQ(c.written, ResultChairsApplied(r, 8));
        for (int i = 0; i < 8; ++i) {
            if (i < c.written) {
                EXPECT_EQ(10 + i, players[i].Standing) << c.chairs << " " << i;
                char title[16];
                snprintf(title, sizeof title, "称号%d", i);
                EXPECT_STREQ(title, players[i].LevelText);
                EXPECT_EQ(100 * i + (i % 2 ? -5 : 5), players[i].Score);
                EXPECT_EQ(1000 - i, players[i].Silver);
                std::vector<PlayerCell> cells = PlayerValueCells(players[i]);
                // Cell 2 is the silver. The cells are built after the result was applied, so they
                // must show the new number.
                EXPECT_STREQ(IntToString(players[i].Silver), cells[2].text);
            } else {
                EXPECT_EQ(-1, players[i].Standing) << c.chairs << " " << i;
                EXPECT_EQ(-1, players[i].Score);
                EXPECT_STREQ("旧", players[i].LevelText);
            }
        }
    }
}

TEST(PlayerList, ATitleFillingItsFieldIsCutAndAnEmptyPlaceIsSkipped)
{
    // Place 1 is empty and players[1] sits at place 2, so the array index and the chair differ
    // from there on. The five places left out of the list are null too.
    GameUserInfo players[2] = {};
    GameUserInfo* places[8] = {&players[0], nullptr, &players[1]};
    GameResultInfo r = ResultOf(3);
    memset(r.LevelTitles[0], 'x', 16);  // no terminating zero
    ApplyResultToPlayers(r, places, 8);
    // Of the sixteen x characters fifteen are kept, because the last byte of the field is needed
    // for the terminating zero.
    EXPECT_EQ(15u, strlen(players[0].LevelText));
    EXPECT_EQ(200 + 5, players[1].Score) << "chair 2's values, past the empty place";
}

std::vector<uint8_t> PlayersInfoBody(int count, const std::vector<int>& ids)
{
    // The body is a four-byte count followed by entries of fixed size, zero except for the user id
    // at its offset. The count is passed separately from the ids so that a test can make it
    // disagree with the entries present.
    std::vector<uint8_t> body(4 + ids.size() * PLAYERS_INFO_ENTRY_SIZE, 0);
    memcpy(body.data(), &count, 4);
    for (size_t i = 0; i < ids.size(); ++i) {
        memcpy(body.data() + 4 + i * PLAYERS_INFO_ENTRY_SIZE + PLAYERS_INFO_USER_ID_OFFSET, &ids[i], 4);
    }
    return body;
}

TEST(PlayerList, PlayersInfoIdsStayInsideTheBody)
{
    // The ids returned are limited by both the count and the entries that fit whole. A count of 50
    // over two entries gives two, and one byte off the end of three entries makes the third
    // incomplete, so again two remain. A negative count gives none.
    struct Case {
        const char* name;
        int count;
        std::vector<int> ids;
        size_t cut;  // bytes taken off the end
        std::vector<int> expect;
    } cases[] = {
        {"all", 3, {7, 8, 9}, 0, {7, 8, 9}},
        {"count below the entries", 2, {7, 8, 9}, 0, {7, 8}},
        {"count past the body", 50, {7, 8}, 0, {7, 8}},
        {"last entry cut short", 3, {7, 8, 9}, 1, {7, 8}},
        {"negative count", -1, {7}, 0, {}},
        {"no entries", 0, {}, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> body = PlayersInfoBody(c.count, c.ids);
        EXPECT_EQ(c.expect, PlayersInfoUserIds(body.data(), body.size() - c.cut)) << c.name;
    }
    // Three bytes can't hold the four-byte count, so the result has to be empty without reading
    // it. A null body gives the same even with a length of 100.
    uint8_t three[3] = {1, 0, 0};
    EXPECT_TRUE(PlayersInfoUserIds(three, 3).empty());
    EXPECT_TRUE(PlayersInfoUserIds(nullptr, 100).empty());
}

TEST(PlayerList, MenuTextsAndTheCallRule)
{
    CGameUserTables tables = FourPlayersTwoLookers();
    // The plan only adds captions and units to the texts it is given. The name already comes with
    // its nickname in brackets from GetUserDisplayName, which returns the bare name for a user
    // without one, such as 101.
    PlayerMenuPlan plan = MakePlayerMenuPlan(tables.GetUserDisplayName(102), "学徒", "-40", "0", true,
                                             CanCallUser(102, 104, false, false));
    EXPECT_STREQ("南风[小南]", plan.nameText);
    EXPECT_STREQ("级别：学徒", plan.levelText);
    EXPECT_STREQ("积分：-40分", plan.scoreText);
    EXPECT_STREQ("银子：0两", plan.silverText);
    EXPECT_TRUE(plan.silverFirst);
    EXPECT_TRUE(plan.callEnabled);
    EXPECT_STREQ("东风", tables.GetUserDisplayName(101));

    // A call needs a clicked user other than oneself, and neither side may be watching. One
    // condition failing is enough to disable it.
    struct Case {
        int clicked, me;
        bool watching, clickedWatches, enabled;
    } cases[] = {
        {102, 104, false, false, true}, {104, 104, false, false, false}, {201, 104, false, true, false},
        {102, 201, true, false, false}, {203, 201, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.enabled, CanCallUser(c.clicked, c.me, c.watching, c.clickedWatches)) << c.clicked << " " << c.me;
    }
    EXPECT_TRUE(tables.IsLookerOn(201));
    EXPECT_FALSE(tables.IsLookerOn(102));
}

TEST(PlayerList, ContextMenuOpensOnRowsOnlyAndAPointOutsideDeselects)
{
    // The arguments are positional and mostly plain numbers and flags, so their order here is what
    // gives the table's rows below their meaning.
    auto in = [](bool keyboard, int selected, bool inside, bool report, int y, int header, int hit, bool hitSel) {
        ContextMenuInput i;
        i.keyboard = keyboard;
        i.selectedRow = selected;
        i.insideList = inside;
        i.reportView = report;
        i.clientY = y;
        i.headerBottom = header;
        i.hitRow = hit;
        i.hitSelected = hitSel;
        return i;
    };
    // With the menu key only the selected row counts and the pointer's hit is ignored. With the
    // mouse, a point outside the list deselects even if a hit is reported. In report view y = 10
    // lies above the header's bottom at 20 and opens nothing despite hit row 0; icon view has no
    // such limit but needs the hit item to be selected.
    struct Case {
        const char* name;
        ContextMenuInput input;
        ContextMenuAction action;
        int row;
    } cases[] = {
        {"menu key, a selected row", in(true, 2, false, true, 0, 0, -1, false), ContextMenuAction::ShowAtRow, 2},
        {"menu key, nothing selected", in(true, -1, true, true, 0, 0, 1, true), ContextMenuAction::None, -1},
        {"on a row", in(false, -1, true, true, 40, 20, 1, false), ContextMenuAction::ShowAtPoint, 1},
        {"on the header", in(false, -1, true, true, 10, 20, 0, false), ContextMenuAction::None, -1},
        {"below the last row", in(false, -1, true, true, 200, 20, -1, false), ContextMenuAction::None, -1},
        {"outside the list", in(false, 1, false, true, 40, 20, 1, true), ContextMenuAction::Deselect, -1},
        {"icon view, unselected row", in(false, -1, true, false, 5, 20, 3, false), ContextMenuAction::None, -1},
        {"icon view, selected row", in(false, -1, true, false, 5, 20, 3, true), ContextMenuAction::ShowAtPoint, 3},
    };
    for (const Case& c : cases) {
        ContextMenuDecision d = DecideContextMenu(c.input);
        EXPECT_EQ(c.action, d.action) << c.name;
        EXPECT_EQ(c.row, d.row) << c.name;
    }
}

TEST(PlayerList, AllowedWatchers)
{
    CAllowedWatchers watchers;
    EXPECT_FALSE(watchers.IsAllowed(201));
    // Allowing the same user twice counts once, so together with 203 the count is 2, and a single
    // Revoke is enough to withdraw it.
    watchers.Allow(201);
    watchers.Allow(201);
    watchers.Allow(203);
    EXPECT_TRUE(watchers.IsAllowed(201));
    EXPECT_EQ(2u, watchers.Count());
    watchers.Revoke(201);
    EXPECT_FALSE(watchers.IsAllowed(201));
    EXPECT_TRUE(watchers.IsAllowed(203));
    watchers.Clear();
    EXPECT_EQ(0u, watchers.Count());
}

}  // namespace
