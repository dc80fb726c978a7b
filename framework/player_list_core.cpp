// The player list's rows, cells, results and menu decisions.
#include "player_list_core.h"

#include "game_text.h"

#include "game_result.h"

#include <cstring>

bool MakePlayerRow(const GameUserInfo& user, const CGameUserTables& tables, PlayerListRow& row)
{
    if (user.UserId == 0 || user.Name[0] == '\0') {
        return false;
    }
    // Starts from an empty row because PlayerRowsOf passes the same object each time; without this
    // a player could keep the watched name of an earlier looker-on. A rejected record returns
    // before this and leaves row as it was.
    row = PlayerListRow();
    row.userId = user.UserId;
    row.lookerOn = user.LookerOn != 0;
    row.name = FieldText(user.Name);
    row.nickName = FieldText(user.NickName);
    row.level = FieldText(user.LevelText);
    row.score = IntToString(user.Score);
    row.silver = IntToString(user.Silver);
    if (row.lookerOn) {
        // A looker-on's record holds the chair being watched, so the name comes from the player
        // tables by that chair.
        row.watched = tables.GetPlayerName(user.Chair);
    }
    return true;
}

std::vector<PlayerListRow> PlayerRowsOf(const CGameUserTables& tables)
{
    std::vector<PlayerListRow> rows;
    PlayerListRow row;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        const GameUserInfo* user = tables.GetPlayer(i);
        if (user && MakePlayerRow(*user, tables, row)) {
            rows.push_back(row);
        }
    }
    for (int i = 0; i < MAX_LOOKERS_ON; ++i) {
        const GameUserInfo* user = tables.GetLookerOn(i);
        if (user && MakePlayerRow(*user, tables, row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<PlayerCell> PlayerRowCells(const PlayerListRow& row)
{
    // Cells carry captions instead of column numbers, so the order here need not follow either
    // column layout, including the one with silver first.
    std::vector<PlayerCell> cells = {
        {kColumnNickName, row.nickName},
        {kColumnLevel, row.level},
        {kColumnScore, row.score},
        {kColumnSilver, row.silver},
    };
    if (row.lookerOn) {
        cells.push_back({kColumnWatched, row.watched});
    }
    return cells;
}

std::vector<PlayerCell> PlayerValueCells(const GameUserInfo& user)
{
    return {
        {kColumnLevel, FieldText(user.LevelText)},
        {kColumnScore, IntToString(user.Score)},
        {kColumnSilver, IntToString(user.Silver)},
    };
}

int ResultChairsApplied(const GameResultInfo& result, int placeCount)
{
    int count = result.nChairCount;
    if (count <= 0) {
        return 0;
    }
    // With 8 player places, a placeCount of 12 gives 8, so a result for 10 chairs is cut to 8 and
    // one for 4 stays 4.
    const int places = placeCount < MAX_PLAYERS ? placeCount : MAX_PLAYERS;
    return count < places ? count : places;
}

// Score and silver are rebuilt from the result's own before and change values, not added to the
// record, so applying the same result twice gives the same record.
int ApplyResultToPlayers(const GameResultInfo& result, GameUserInfo* const* players, int placeCount)
{
    const int chairs = ResultChairsApplied(result, placeCount);
    for (int i = 0; i < chairs; ++i) {
        if (!players[i]) {
            continue;
        }
        GameUserInfo& user = *players[i];
        user.Standing = result.ScoreLevelAfter[i];
        CopyToField(user.LevelText, sizeof(user.LevelText), FieldText(result.LevelTitles[i]));
        // Added as unsigned because signed overflow is undefined; 2147483647 + 1 wraps to
        // -2147483648 here.
        user.Score = static_cast<int32_t>(static_cast<uint32_t>(result.ScoreBefore[i]) +
                                          static_cast<uint32_t>(result.ScoreChange[i]));
        user.Silver = static_cast<int32_t>(static_cast<uint32_t>(result.SilverBefore[i]) +
                                           static_cast<uint32_t>(result.SilverChange[i]));
    }
    // The uncut count: it can be larger than the number of records written, or negative, so it is
    // no loop bound for players.
    return result.nChairCount;
}

std::vector<int> PlayersInfoUserIds(const uint8_t* body, size_t length)
{
    std::vector<int> ids;
    if (!body || length < sizeof(int32_t)) {
        return ids;
    }
    int32_t count = 0;
    std::memcpy(&count, body, sizeof(count));
    if (count <= 0) {
        return ids;
    }
    // Whole entries after the count word. A 100-byte body has room for (100 - 4) / 52 = 1, so a
    // count of 2 yields one id here, where ReadPlayersInfo would refuse the body.
    const size_t room = (length - sizeof(int32_t)) / PLAYERS_INFO_ENTRY_SIZE;
    const size_t n = static_cast<size_t>(count) < room ? static_cast<size_t>(count) : room;
    for (size_t i = 0; i < n; ++i) {
        int32_t id = 0;
        // Entry 1's id lies at 4 + 52 + 16 = 72. Copied bytewise since the body need not be
        // aligned; ids of 0 and duplicates are passed on.
        std::memcpy(&id, body + sizeof(int32_t) + i * PLAYERS_INFO_ENTRY_SIZE + PLAYERS_INFO_USER_ID_OFFSET,
                    sizeof(id));
        ids.push_back(id);
    }
    return ids;
}

bool CanCallUser(int clickedUser, int myUserId, bool lookerOnMode, bool clickedIsLookerOn)
{
    return clickedUser != myUserId && !lookerOnMode && !clickedIsLookerOn;
}

PlayerMenuPlan MakePlayerMenuPlan(const CString& displayName, const CString& level, const CString& score,
                                  const CString& silver, bool silverFirst, bool callEnabled)
{
    PlayerMenuPlan plan;
    plan.nameText = displayName;
    // Format takes variable arguments, so the CString is converted explicitly to the character
    // pointer that %s expects.
    plan.levelText.Format(kMenuLevelFormat, static_cast<const char*>(level));
    plan.scoreText.Format(kMenuScoreFormat, static_cast<const char*>(score));
    plan.silverText.Format(kMenuSilverFormat, static_cast<const char*>(silver));
    plan.silverFirst = silverFirst;
    plan.callEnabled = callEnabled;
    return plan;
}

ContextMenuDecision DecideContextMenu(const ContextMenuInput& in)
{
    ContextMenuDecision out;
    // Decided before any point test, because a keyboard request carries no real mouse position;
    // without a selected row no menu opens.
    if (in.keyboard) {
        if (in.selectedRow >= 0) {
            out.action = ContextMenuAction::ShowAtRow;
            out.row = in.selectedRow;
        }
        return out;
    }
    if (!in.insideList) {
        out.action = ContextMenuAction::Deselect;
        return out;
    }
    if (in.hitRow < 0) {
        return out;
    }
    // In report view a point above the header's bottom edge is refused even if a row was hit: with
    // headerBottom 18, y = 17 gives no menu and y = 18 does. Other views need the hit row to be
    // selected already.
    if (in.reportView ? in.clientY < in.headerBottom : !in.hitSelected) {
        return out;
    }
    out.action = ContextMenuAction::ShowAtPoint;
    out.row = in.hitRow;
    return out;
}
