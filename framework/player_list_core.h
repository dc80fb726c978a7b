// The player list pane's decisions that need no window: its column layouts
// and cell texts, the rows of the user tables (players first, then
// lookers-on), a finished hand written into the player records, the user ids
// of a players' list notification, the context menu's texts and call rule,
// where a right click opens the menu, and the allowed watchers.
#pragma once

#include "game_users.h"
#include "hall_records.h"

#include "mfc/cstring.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

struct GameResultInfo;

// Column layouts: caption|width|alignment, per column.
constexpr const char* kPlayerColumnsNormal = "用户名|100|0|昵称|50|0|级别|50|0|积分|80|0|银子|60|0|旁观对象|100|0|";
constexpr const char* kPlayerColumnsSilverFirst =
    "用户名|100|0|昵称|50|0|银子|80|0|级别|50|0|积分|60|0|旁观对象|100|0|";
constexpr const char* kColumnUserName = "用户名";
constexpr const char* kColumnNickName = "昵称";
constexpr const char* kColumnLevel = "级别";
constexpr const char* kColumnScore = "积分";
constexpr const char* kColumnSilver = "银子";
constexpr const char* kColumnWatched = "旁观对象";

// Menu texts of the clicked user's values.
constexpr const char* kMenuLevelFormat = "级别：%s";
constexpr const char* kMenuScoreFormat = "积分：%s分";
constexpr const char* kMenuSilverFormat = "银子：%s两";
// What a click puts into the chat input: the name and a comma.
constexpr const char* kChatInputNameFormat = "%s,";

// Bit 2 of the room's option word: silver before level and score.
inline bool UseSilverFirstColumns(int roomOptions)
{
    return (static_cast<uint32_t>(roomOptions) & ROOM_OPT_SILVER_FIRST) != 0;
}
inline const char* PlayerColumnLayout(bool silverFirst)
{
    return silverFirst ? kPlayerColumnsSilverFirst : kPlayerColumnsNormal;
}

// One row of the list.
struct PlayerListRow {
    int userId = 0;
    bool lookerOn = false;
    CString name;
    CString nickName;
    CString level;
    CString score;
    CString silver;
    CString watched;  // a looker-on: the watched player's name
};

// The row of a record; false (no row) for an empty name or user id 0.
bool MakePlayerRow(const GameUserInfo& user, const CGameUserTables& tables, PlayerListRow& row);
// The rows of the 8 player places in order, then of the 64 looker-on places.
std::vector<PlayerListRow> PlayerRowsOf(const CGameUserTables& tables);

// A cell addressed by its column's caption.
struct PlayerCell {
    const char* caption;
    CString text;
};
// The cells after the name (nickname, level, score, silver, and the watched
// player for a looker-on), each with its caption.
std::vector<PlayerCell> PlayerRowCells(const PlayerListRow& row);
// Level, score and silver of a record, the cells a hand's result or the
// players' list rewrites.
std::vector<PlayerCell> PlayerValueCells(const GameUserInfo& user);

// Writes a finished hand into the player records: standing value, level
// title, score (before + change) and silver (before + change) of chairs
// 0 .. count - 1 (players[i] is chair i's record; null for an empty place,
// which is skipped). The result's chair count is bounded by the places; 0
// or less changes nothing. Returns the result's chair count as given.
int ApplyResultToPlayers(const GameResultInfo& result, GameUserInfo* const* players, int placeCount);
// How many chairs of a result are written (its count cut to 0..places).
int ResultChairsApplied(const GameResultInfo& result, int placeCount);

// A players' list notification: an entry count, then 52-byte entries with
// the user id at byte 16. The ids of the entries that lie wholly inside the
// body; a body shorter than the count word gives none.
constexpr size_t PLAYERS_INFO_ENTRY_SIZE = 52;
constexpr size_t PLAYERS_INFO_USER_ID_OFFSET = 16;
std::vector<int> PlayersInfoUserIds(const uint8_t* body, size_t length);

// The context menu's changing parts for the clicked user.
struct PlayerMenuPlan {
    CString nameText;          // item 1900: the display name
    CString levelText;         // 1902
    CString scoreText;         // 1903
    CString silverText;        // 1904
    bool silverFirst = false;  // 1904 moved before 1902
    bool callEnabled = true;   // 1905
};
// The call item is grey for oneself, for a looker-on, and for everybody
// while oneself only watches.
bool CanCallUser(int clickedUser, int myUserId, bool lookerOnMode, bool clickedIsLookerOn);
PlayerMenuPlan MakePlayerMenuPlan(const CString& displayName, const CString& level, const CString& score,
                                  const CString& silver, bool silverFirst, bool callEnabled);

// Where a WM_CONTEXTMENU opens the menu.
struct ContextMenuInput {
    bool keyboard = false;    // the point is (-1, -1)
    int selectedRow = -1;     // the list's selected row (keyboard)
    bool insideList = false;  // the point lies in the list's window rectangle
    bool reportView = true;
    int clientY = 0;       // the point in the list's client coordinates
    int headerBottom = 0;  // height of header item 0
    int hitRow = -1;       // the row under the point
    bool hitSelected = false;
};
enum class ContextMenuAction {
    None,         // no menu
    Deselect,     // no menu; every row deselected
    ShowAtRow,    // at the row's icon centre (keyboard)
    ShowAtPoint,  // at the clicked point
};
struct ContextMenuDecision {
    ContextMenuAction action = ContextMenuAction::None;
    int row = -1;
};
ContextMenuDecision DecideContextMenu(const ContextMenuInput& in);

// The lookers-on the own player lets see his cards.
class CAllowedWatchers {
public:
    void Allow(int userId) { m_ids.insert(userId); }
    void Revoke(int userId) { m_ids.erase(userId); }
    void Clear() { m_ids.clear(); }
    bool IsAllowed(int userId) const { return m_ids.count(userId) != 0; }
    size_t Count() const { return m_ids.size(); }

private:
    std::unordered_set<int> m_ids;
};
