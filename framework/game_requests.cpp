/*
 * Builds the fixed-size bodies of the framework's requests to the game server and judges the
 * replies. The builders return records by value, filled from the hall's hand-over and, for
 * entering, also from the own user's and the room's data. The reply readers take the outcome, body
 * and length from the caller and answer through reference parameters. The table-data readers share
 * one length rule, so a table buffer is either replaced whole or left as it was.
 */
#include "game_requests.h"

#include "game_text.h"
#include "game_users.h"
#include "yat_le.h"

#include <cstring>

const char* const kTextDisconnected = "与服务器连接已经断开。";
const char* const kTextTimedOut = "请求处理超时。";
const char* const kTextSendFailed = "请求发送失败。";
const char* const kTextServerBusy = "服务器繁忙，请稍候再试。";
const char* const kTextClientTooOld = "您的游戏程序太旧了,必须下载新的程序才能玩游戏。";
const char* const kTextServerUpdating = "服务正在更新中，请稍候再试。";
const char* const kTextClientNeedsUpdate = "您的游戏程序需要更新。";

int GetRequestTimeout(int type)
{
    switch (type) {
    case REQ_ENTER_GAME:
        return 30;
    case REQ_CHECK_VERSION:
        return 15;
    case REQ_QUERY_GAME_RUNNING:
        return 5;
    // Also catches ids without a case of their own, so a new request type waits 10 seconds until
    // it is listed here.
    default:
        return 10;
    }
}

// Searches the table for the code. An unlisted one, such as RC_GAME_RUNNING, runs off the end of
// the loop, so the caller has to put a usable text in beforehand.
void GetReplyText(CString& text, int code)
{
    struct ReplyText {
        int code;
        const char* text;
    };
    static const ReplyText kTexts[] = {
        {RC_NOT_FOUND, "对象不存在。"},
        {RC_EXISTS, "对象已存在。"},
        {RC_FAILED, "请求处理失败。"},
        {RC_UNSUPPORTED, "不支持的请求。"},
        {RC_AUTH_FAILED, "用户认证失败。"},
        {RC_GAME_NOT_READY, "游戏还没有准备好,请稍候再旁观。"},
        {RC_NO_LOOKER_SEAT, "没有空余的旁观位置。"},
        {RC_ENTER_FAILED, "进入游戏失败，请重新开始。"},
        {RC_ENTER_FAILED_2, "进入游戏失败，请重新开始。"},
        {RC_TIMEOUT, kTextTimedOut},
        {RC_DISCONNECTED, kTextDisconnected},
    };
    for (const ReplyText& entry : kTexts) {
        if (entry.code == code) {
            text = entry.text;
            return;
        }
    }
}

RequestIdentity MakeRequestIdentity(const HallHandOver& h)
{
    return RequestIdentity{h.UserId, h.RoomId, h.TableId, h.Chair};
}

EnterGameRecord BuildEnterGameRecord(const GameUserInfo& own, const HallHandOver& h, const RoomInfo& room,
                                     const char* machineId, int enterParam)
{
    EnterGameRecord r;
    // Clearing the whole record first makes the reserved bytes zero instead of leftover stack
    // contents; the other builders do the same.
    memset(&r, 0, sizeof r);
    r.UserId = own.UserId;
    r.UserFlags = own.Flags;
    r.GameId = h.GameId;
    r.RoomId = h.RoomId;
    r.TableId = h.TableId;
    r.Chair = h.Chair;
    CopyToField(r.MachineId, sizeof r.MachineId, machineId);
    r.LookerOn = h.LookerOn;
    r.Score = own.Score;
    r.Silver = own.Silver;
    r.Standing = own.Standing;
    r.EnterParam = enterParam;
    r.RoomOptions = room.Options;
    r.ParamA = room.ParamA;
    r.ParamB = room.ParamB;
    r.ParamC = room.ParamC;
    r.ParamD = room.ParamD;
    r.ParamE = room.ParamE;
    r.ParamF = room.ParamF;
    return r;
}

BOOL FillEnterRecord(const CGameUserTables& tables, const HallHandOver& h, const char* machineId, int enterParam,
                     EnterGameRecord& record)
{
    // Cleared before the lookup, so the early return cannot leave an earlier user's data in the
    // record.
    memset(&record, 0, sizeof record);
    const GameUserInfo* own = tables.FindUser(h.UserId);
    if (!own) {
        return FALSE;
    }
    record = BuildEnterGameRecord(*own, h, tables.GetRoom(), machineId, enterParam);
    return TRUE;
}

LeaveTableRecord BuildLeaveTableRecord(int leaverId, int leaverChair, const HallHandOver& h, const char* machineId)
{
    LeaveTableRecord r;
    memset(&r, 0, sizeof r);
    r.LeaverId = leaverId;
    r.RoomId = h.RoomId;
    r.TableId = h.TableId;
    r.LeaverChair = leaverChair;
    // With own user 7, leaver 9 gives 1 and leaver 7 gives 0.
    r.NotSelf = leaverId != h.UserId ? 1 : 0;
    // Same value as TableId above: room and table both come from the own hand-over, so the record
    // can only describe a leaver at the own table.
    r.OwnTableId = h.TableId;
    r.OwnChair = h.Chair;
    r.OwnUserId = h.UserId;
    CopyToField(r.MachineId, sizeof r.MachineId, machineId);
    return r;
}

IdentityRequest BuildIdentityRequest(const HallHandOver& h)
{
    IdentityRequest r;
    memset(&r, 0, sizeof r);
    r.Identity = MakeRequestIdentity(h);
    return r;
}

SendValueRecord BuildSendValueRecord(const HallHandOver& h, int value)
{
    SendValueRecord r;
    memset(&r, 0, sizeof r);
    r.Identity = MakeRequestIdentity(h);
    r.Value = value;
    return r;
}

CallPlayerRecord BuildCallPlayerRecord(const HallHandOver& h, int userId, int chair)
{
    CallPlayerRecord r;
    memset(&r, 0, sizeof r);
    r.Identity = MakeRequestIdentity(h);
    r.CalledUserId = userId;
    r.CalledChair = chair;
    return r;
}

ChatRecord BuildChatRecord(const HallHandOver& h, const char* machineId, const char* text)
{
    ChatRecord r;
    memset(&r, 0, sizeof r);
    r.Identity = MakeRequestIdentity(h);
    CopyToField(r.MachineId, sizeof r.MachineId, machineId);
    // The limit is 62, not the field's 64: 61 bytes of text and the NUL. The last two bytes stay
    // zero from the memset.
    CopyToField(r.Text, CHAT_TEXT_MAX + 1, text);
    return r;
}

HeartbeatRecord BuildHeartbeatRecord(const HallHandOver& h)
{
    HeartbeatRecord r;
    memset(&r, 0, sizeof r);
    r.UserId = h.UserId;
    return r;
}

BOOL CheckVersionReply(BOOL sent, const uint8_t* body, int length, int clientMajor, int clientMinor, CString& text,
                       int& neededMajor, int& neededMinor)
{
    if (!sent || !body || length < static_cast<int>(sizeof(VersionReply))) {
        text = kTextServerBusy;
        return FALSE;
    }
    // Read by byte offset rather than through a cast, so the body needs no particular alignment.
    // The length check above must come first.
    int major = GetLE32s(body + offsetof(VersionReply, Major));
    int minor = GetLE32s(body + offsetof(VersionReply, Minor));
    // The major number decides before the minor. Client 3.5 against a reply of 4.0 ends here with
    // neededMajor 4, and neededMinor keeps the caller's value.
    if (major > clientMajor) {
        text = kTextClientTooOld;
        neededMajor = major;
        return FALSE;
    }
    if (major < clientMajor) {
        text = kTextServerUpdating;
        return FALSE;
    }
    // Reached only with equal majors. Client 3.5 against 3.7 sets neededMinor to 7 and leaves
    // neededMajor alone; against 3.4 it gets the updating text below.
    if (minor > clientMinor) {
        text = kTextClientNeedsUpdate;
        neededMinor = minor;
        return FALSE;
    }
    if (minor < clientMinor) {
        text = kTextServerUpdating;
        return FALSE;
    }
    return TRUE;
}

BOOL IsWholeTableData(int length, int bufferSize)
{
    // Without the first test a buffer size of 0 would accept every body. For a size of 2960, a
    // length of 2959 fails while 2960 and 3000 pass.
    return bufferSize > 0 && length >= bufferSize;
}

void StoreTableData(uint8_t* buffer, int bufferSize, const uint8_t* data, int length)
{
    if (!IsWholeTableData(length, bufferSize) || !buffer || !data) {
        return;
    }
    // Copies the buffer's size, not the body's: of 3000 bytes for a 2960-byte buffer the last 40
    // are dropped. The check above also keeps a negative size from turning huge in the cast.
    memcpy(buffer, data, static_cast<size_t>(bufferSize));
}

BOOL ReadEnterReply(int code, const uint8_t* body, int length, int lookerOn, int& rejoin, uint8_t* tableBuffer,
                    int bufferSize)
{
    // On this way out rejoin and the table buffer keep what the caller had in them.
    if (code != RC_ENTER_OK) {
        return FALSE;
    }
    if (!body || !IsWholeTableData(length, bufferSize)) {
        // A body too short for a snapshot is taken as none: half of one
        // mixed into the old table would be worse.
        rejoin = 0;
        return TRUE;
    }
    // A looker-on's snapshot is stored as well; only the rejoin mark is withheld.
    rejoin = lookerOn ? 0 : 1;
    StoreTableData(tableBuffer, bufferSize, body, length);
    return TRUE;
}

BOOL ReadTableDataReply(int code, const uint8_t* body, int length, uint8_t* tableBuffer, int bufferSize)
{
    // Stricter than ReadEnterReply: the snapshot is all this request asks for, so a short body
    // means failure here, not success without data.
    if (code != RC_OK || !body || !IsWholeTableData(length, bufferSize)) {
        return FALSE;
    }
    StoreTableData(tableBuffer, bufferSize, body, length);
    return TRUE;
}
