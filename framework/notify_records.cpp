// Readers of the framework's notification bodies.
#include "notify_records.h"

#include "game_requests.h"
#include "game_text.h"

#include <cstring>

namespace {

// Copies the bytes instead of casting the pointer, because a body offset need not be aligned for
// an int32_t. It checks no length: the caller must have made sure that four bytes lie at p.
int32_t ReadInt32(const uint8_t* p)
{
    int32_t value;
    memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

BOOL ReadPlayersInfo(const uint8_t* body, int length, std::vector<PlayerInfoEntry>& entries)
{
    // Cleared first, so a refused body leaves the list empty and not with the entries of an
    // earlier call.
    entries.clear();
    int count = 0;
    if (!ReadNotifyInt(body, length, 0, count) || count < 0) {
        return FALSE;
    }
    // The count read above succeeded, so length is at least 4 and this is not negative. Dividing
    // avoids multiplying an unchecked count by 52: a 110-byte body has room for (110 - 4) / 52 = 2
    // entries, so a count of 3 is refused.
    int room = (length - PLAYERS_INFO_COUNT_SIZE) / static_cast<int>(sizeof(PlayerInfoEntry));
    if (count > room) {
        return FALSE;
    }
    entries.resize(static_cast<size_t>(count));
    if (count > 0) {
        memcpy(entries.data(), body + PLAYERS_INFO_COUNT_SIZE, static_cast<size_t>(count) * sizeof(PlayerInfoEntry));
    }
    return TRUE;
}

int ApplyPlayersInfo(CGameUserTables& tables, const std::vector<PlayerInfoEntry>& entries)
{
    // Counts the entries applied: an id listed twice counts twice, and the later entry's values
    // stay.
    int changed = 0;
    for (const PlayerInfoEntry& entry : entries) {
        GameUserInfo* user = tables.FindUser(entry.UserId);
        if (!user || entry.UserId == 0) {
            continue;  // id 0 would find a free place
        }
        user->Score = entry.Score;
        user->Silver = entry.Silver;
        user->Standing = entry.Standing;
        CString level = FieldText(entry.LevelText);
        CopyToField(user->LevelText, sizeof user->LevelText, level);
        ++changed;
    }
    return changed;
}

BOOL ReadNotifyInt(const uint8_t* body, int length, size_t offset, int& value)
{
    value = 0;
    // The sign test must come before the cast, which would turn -1 into a huge size_t and let it
    // pass. An int at offset 12 needs a body of at least 16 bytes.
    if (!body || length < 0 || static_cast<size_t>(length) < offset + sizeof(int32_t)) {
        return FALSE;
    }
    value = ReadInt32(body + offset);
    return TRUE;
}

BOOL ReadChatNotice(const uint8_t* body, int length, ChatNotice& notice)
{
    notice = ChatNotice();
    if (!body || length < static_cast<int>(sizeof(ChatRecord))) {
        return FALSE;
    }
    ChatRecord record;
    memcpy(&record, body, sizeof record);
    notice.SpeakerId = record.Identity.UserId;
    notice.Text = FieldText(record.Text);
    return TRUE;
}

BOOL ReadCallNotice(const uint8_t* body, int length, CallNotice& notice)
{
    notice = CallNotice();
    if (!body || length < static_cast<int>(sizeof(CallPlayerRecord))) {
        return FALSE;
    }
    CallPlayerRecord record;
    memcpy(&record, body, sizeof record);
    notice.CallerId = record.Identity.UserId;
    notice.CalledId = record.CalledUserId;
    notice.CalledChair = record.CalledChair;
    return TRUE;
}

// Names the same six types as the switches in ReadTableOverNotice and FormatTableOverText; a new
// type has to be added to all three.
BOOL IsTableOverNotice(int type)
{
    switch (type) {
    case NTF_SILVER_SHORT:
    case NTF_SCORE_SHORT:
    case NTF_SCORE_OVER_LIMIT:
    case NTF_USER_ROUNDS_OVER_LIMIT:
    case NTF_TABLE_ROUNDS_OVER_LIMIT:
    case NTF_TABLE_OVER_TEXT:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ReadTableOverNotice(int type, const uint8_t* body, int length, int& userId, int& limit, CString& serverText)
{
    userId = 0;
    limit = 0;
    serverText = CString();
    switch (type) {
    case NTF_SILVER_SHORT:
    case NTF_SCORE_SHORT:
    case NTF_SCORE_OVER_LIMIT:
        return ReadNotifyInt(body, length, 0, userId);
    case NTF_USER_ROUNDS_OVER_LIMIT:
        // With the limit read first, a body of 4 to 15 bytes fails here while userId is still 0;
        // once this read succeeds, the one at offset 0 does too.
        if (!ReadNotifyInt(body, length, USER_ROUNDS_LIMIT_OFFSET, limit)) {
            return FALSE;
        }
        return ReadNotifyInt(body, length, 0, userId);
    case NTF_TABLE_ROUNDS_OVER_LIMIT:
        return ReadNotifyInt(body, length, TABLE_ROUNDS_LIMIT_OFFSET, limit);
    case NTF_TABLE_OVER_TEXT:
        // Keeps the length handed to FieldText from going negative; a body of exactly 8 bytes
        // passes with 0 bytes of text.
        if (!body || length < static_cast<int>(TABLE_OVER_TEXT_OFFSET)) {
            return FALSE;
        }
        // Up to the NUL or the body's end, whichever comes first.
        serverText = FieldText(reinterpret_cast<const char*>(body) + TABLE_OVER_TEXT_OFFSET,
                               length - static_cast<int>(TABLE_OVER_TEXT_OFFSET));
        return TRUE;
    default:
        return FALSE;
    }
}

CString FormatTableOverText(int type, const char* name, int limit, const char* serverText)
{
    const char* who = name ? name : "";
    CString text;
    switch (type) {
    case NTF_SILVER_SHORT:
        text.Format("%s的银子不够了，这一桌游戏结束。", who);
        break;
    case NTF_SCORE_SHORT:
        text.Format("%s的积分不够了，这一桌游戏结束。", who);
        break;
    case NTF_SCORE_OVER_LIMIT:
        text.Format("%s的积分超出限制，这一桌游戏结束。", who);
        break;
    case NTF_USER_ROUNDS_OVER_LIMIT:
        text.Format("%s的总局数超出限制(%d局)，这一桌游戏结束。", who, limit);
        break;
    case NTF_TABLE_ROUNDS_OVER_LIMIT:
        text.Format("这一桌的局数超出限制(%d局)，游戏结束。", limit);
        break;
    case NTF_TABLE_OVER_TEXT:
        // Assigned and not passed through Format, so a percent sign in the server's text stays
        // plain text.
        text = serverText ? serverText : "";
        break;
    default:
        break;
    }
    return text;
}
