// What the stand-in game server speaks: request, notification and reply ids,
// and the byte layouts of the bodies it reads and writes. Every field is a
// 32-bit little-endian int at a byte offset; the table records come from the
// rules engine (records.h, game_result.h).
#pragma once

#include "yat_le.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kobu_proto {

// Framework requests.
constexpr int REQ_ENTER_GAME = 200110;
constexpr int REQ_CHECK_VERSION = 201001;
constexpr int REQ_HEARTBEAT = 201020;
constexpr int REQ_LEAVE_TABLE = 201120;
constexpr int REQ_QUERY_GAME_RUNNING = 201130;
constexpr int REQ_GET_TABLE_DATA = 201140;
constexpr int REQ_READY = 201160;
constexpr int REQ_SEND_VALUE = 201180;
constexpr int REQ_CALL_PLAYER = 201200;
constexpr int REQ_CHAT = 201210;

// Game requests.
constexpr int REQ_ASK_LOOK = 221050;
constexpr int REQ_LOOK_ANSWER = 221052;
constexpr int REQ_PLAY_CARDS = 221080;
constexpr int REQ_CALL_TRUMP = 225000;
constexpr int REQ_BURY_BOTTOM = 225005;
constexpr int REQ_RESUME = 400103;
constexpr int REQ_ASK_QUIT = 400106;
constexpr int REQ_QUIT_ANSWER = 400107;
constexpr int REQ_OFFLINE_TIMEOUT = 400108;

// Framework notifications (besides the relayed 201160, 201200, 201210).
constexpr int NTF_PLAYER_LEFT = 211000;
constexpr int NTF_LOOKER_LEFT = 211020;
constexpr int NTF_HALL_FORWARD = 211025;
constexpr int NTF_PLAYERS_INFO = 211030;
constexpr int NTF_SILVER_SHORT = 211110;
constexpr int NTF_SCORE_SHORT = 211130;
constexpr int NTF_SCORE_OVER_LIMIT = 211132;
constexpr int NTF_USER_ROUNDS_OVER_LIMIT = 211134;
constexpr int NTF_TABLE_ROUNDS_OVER_LIMIT = 211136;
constexpr int NTF_TABLE_OVER_TEXT = 211138;

// Game notifications (besides the relayed 201160, 221050, 400106, 400107).
constexpr int NTF_GAME_START = 211040;
constexpr int NTF_GAME_RESULT = 211080;
constexpr int NTF_TRICK_WON = 211090;
constexpr int NTF_LOOK_RESULT = 221160;
constexpr int NTF_CARDS_PLAYED = 221170;
constexpr int NTF_SHOW_CARDS = 221175;
constexpr int NTF_LOOK_CARDS = 221200;
constexpr int NTF_CALL_STATE = 225100;
constexpr int NTF_TRUMP_DECIDED = 225105;
constexpr int NTF_BOTTOM_CARDS = 225110;
constexpr int NTF_OFFLINE_STATE = 400104;
constexpr int NTF_SEAT_COUNTERS = 400105;
constexpr int NTF_TURN = 400109;

// Reply codes.
constexpr int RC_OK = 10;
constexpr int RC_NOT_FOUND = 1000;
constexpr int RC_EXISTS = 1001;
constexpr int RC_FAILED = 1010;
constexpr int RC_UNSUPPORTED = 10000;
constexpr int RC_ENTER_OK = 200500;
constexpr int RC_AUTH_FAILED = 210008;
constexpr int RC_GAME_NOT_READY = 210010;
constexpr int RC_NO_LOOKER_SEAT = 210020;
constexpr int RC_GAME_RUNNING = 210030;
constexpr int RC_ENTER_FAILED = 210060;
constexpr int RC_ENTER_FAILED_2 = 210070;
constexpr int RC_PLAY_CORRECTED = 221100;

// The raw greeting the client writes before its first frame.
constexpr char GREETING[] = "Hello! Quorvaledine.";
constexpr int GREETING_SIZE = 21;   // with its terminating zero
constexpr int MAX_GREETING = 1024;  // a longer greeting is refused

// Body sizes.
constexpr int IDENTITY_SIZE = 16;  // user id, room id, table id, chair
constexpr int ENTER_GAME_SIZE = 208;
constexpr int HEARTBEAT_SIZE = 16;
constexpr int LEAVE_TABLE_SIZE = 96;
constexpr int TABLE_REQUEST_SIZE = 32;  // identity + 16 zero bytes
constexpr int CALL_PLAYER_SIZE = 40;
constexpr int CHAT_SIZE = 128;
constexpr int VERSION_REPLY_SIZE = 28;
constexpr int PLAY_HEADER_SIZE = 104;  // PlayCardsRecord without cards
constexpr int PLAY_FULL_SIZE = PLAY_HEADER_SIZE + 4 * 64;
constexpr int MAX_PLAY_CARDS = 45;
constexpr int CALL_TRUMP_SIZE = 48;
constexpr int BURY_BOTTOM_SIZE = 160;
constexpr int LOOK_ANSWER_SIZE = 40;
constexpr int QUIT_REQUEST_SIZE = 80;
constexpr int QUIT_ANSWER_SIZE = 40;
constexpr int OFFLINE_TIMEOUT_SIZE = 16;
constexpr int PLAYER_LEFT_SIZE = 32;
constexpr int CARDS_PLAYED_HEADER = 84;  // CardsPlayedInfo without cards
constexpr int TRICK_WON_SIZE = 20;
constexpr int LOOK_CARDS_HEADER = 12;
constexpr int CALL_STATE_SIZE = 32;
constexpr int TRUMP_DECIDED_SIZE = 48;
constexpr int BOTTOM_CARDS_SIZE = 28;
constexpr int OFFLINE_STATE_SIZE = 20;
constexpr int SEAT_COUNTERS_SIZE = 72;
constexpr int TURN_SIZE = 4;
constexpr int NOTICE_SIZE = 128;      // the table-over notices
constexpr int CORRECTED_HEADER = 20;  // RC_PLAY_CORRECTED reply without cards

// Field offsets.
namespace off {
constexpr int UserId = 0, RoomId = 4, TableId = 8, Chair = 12;
// EnterGameRecord
constexpr int EnterUserId = 0, EnterFlags = 4, EnterGameId = 8, EnterRoom = 12, EnterTable = 16, EnterChair = 20,
              EnterMachineId = 24, EnterLooker = 56, EnterScore = 60, EnterSilver = 64;
// LeaveTableRecord
constexpr int LeaveUserId = 0, LeaveChair = 12, LeaveOther = 16, LeaveOwnChair = 24, LeaveOwnUserId = 28;
// CallPlayerRecord
constexpr int CalledUserId = 16, CalledChair = 20;
// ChatRecord
constexpr int ChatText = 48, ChatTextSize = 64;
// VersionReply
constexpr int VersionMajor = 0, VersionMinor = 4;
// PlayCardsRecord
constexpr int PlaySenderChair = 24, PlaySenderUserId = 28, PlayType = 80, PlayCount = 100, PlayCards = 104;
// CallTrumpRecord
constexpr int CallCard = 16, CallSuit = 20, CallRank = 24, CallCopies = 28, CallDealFinished = 36;
// BuryBottomRecord
constexpr int BuryCards = 16;
// LookAnswerRecord, QuitAnswerRecord
constexpr int AnswerUser = 16, AnswerFlag = 20;
// QuitRequestRecord
constexpr int QuitReason = 16, QuitReasonSize = 64;
// NTF_PLAYER_LEFT
constexpr int LeftUserId = 0, LeftChair = 4, LeftForced = 8, LeftScore = 20, LeftSilver = 24;
// CardsPlayedInfo
constexpr int CpChair = 4, CpNextChair = 8, CpTrickComplete = 12, CpCardsLeft = 20, CpPlayType = 56,
              CpPlaysInTrick = 60, CpCount = 80, CpCards = 84;
// TrickWonInfo
constexpr int TwWinner = 0, TwPoints = 4;
// LookCardsInfo
constexpr int LcChair = 4, LcCount = 8, LcCards = 12;
// CallStateInfo
constexpr int CsCaller = 4, CsCallCard = 8, CsShown = 20, CsRestartClock = 28;
// TrumpDecidedInfo
constexpr int TdBanker = 0, TdCaller = 4, TdCallCard = 8, TdTrumpSuit = 12, TdShown = 20, TdBottom = 24;
// BottomCardsInfo
constexpr int BcBottom = 4;
// OfflineStateInfo
constexpr int OsNoCountdown = 0, OsOffline = 4;
// SeatCountersInfo
constexpr int ScHeartTaken = 4, ScDiamondTaken = 20, ScHeartLost = 36, ScDiamondLost = 52, ScRedFiveSeen = 68;
// RC_PLAY_CORRECTED reply
constexpr int CorrCount = 16, CorrCards = 20;
// The table-over notices
constexpr int NoticeUserId = 0, NoticeTableLimit = 8, NoticeUserLimit = 12, NoticeText = 8;
}  // namespace off

// A zero-filled body with little-endian accessors; reads outside it give 0
// and writes outside it are dropped.
class CBody {
public:
    CBody() = default;
    explicit CBody(int size) : m_bytes(size > 0 ? static_cast<size_t>(size) : 0, 0) {}
    CBody(const uint8_t* data, int size)
        : m_bytes(data && size > 0 ? data : nullptr, data && size > 0 ? data + size : nullptr)
    {
    }

    int Size() const { return static_cast<int>(m_bytes.size()); }
    const uint8_t* Data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    uint8_t* Data() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    bool Has(int offset, int width = 4) const { return offset >= 0 && width >= 0 && offset <= Size() - width; }
    int32_t Get(int offset) const { return Has(offset) ? GetLE32s(m_bytes.data() + offset) : 0; }
    void Set(int offset, int32_t value)
    {
        if (Has(offset)) {
            PutLE32(m_bytes.data() + offset, static_cast<uint32_t>(value));
        }
    }
    void SetInts(int offset, const int* values, int n)
    {
        for (int i = 0; i < n; ++i) {
            Set(offset + 4 * i, values[i]);
        }
    }
    // Copies text into a field of size bytes, always leaving a terminator.
    void SetText(int offset, const char* text, int size)
    {
        if (!text || size <= 0 || !Has(offset, size)) {
            return;
        }
        size_t n = strnlen(text, static_cast<size_t>(size - 1));
        memcpy(m_bytes.data() + offset, text, n);
        memset(m_bytes.data() + offset + n, 0, static_cast<size_t>(size) - n);
    }
    // The first size bytes (zero-filled where the body is shorter), for
    // relaying a record; a text field in it is cut so that it ends within
    // itself (textSize 0: none).
    CBody Record(int size, int textOffset = 0, int textSize = 0) const
    {
        CBody out(size);
        if (size > 0 && Size() > 0) {
            memcpy(out.Data(), Data(), static_cast<size_t>(size < Size() ? size : Size()));
        }
        if (textSize > 0 && out.Has(textOffset, textSize)) {
            out.Data()[textOffset + textSize - 1] = 0;
        }
        return out;
    }
    // Reads a text field of size bytes, stopping at its end without a zero.
    std::vector<char> GetText(int offset, int size) const
    {
        std::vector<char> out;
        if (!Has(offset, size)) {
            return out;
        }
        const char* p = reinterpret_cast<const char*>(m_bytes.data() + offset);
        out.assign(p, p + strnlen(p, static_cast<size_t>(size)));
        return out;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Milliseconds of the steady clock: the server's turn clock.
inline int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace kobu_proto
