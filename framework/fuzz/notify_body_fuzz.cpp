// The framework's notification readers on arbitrary bytes. The first byte
// picks the reader (players info, chat, call, the int of a body, the six
// table-over notices); the rest is the body, in an exactly sized heap copy
// so that a read past its end shows under the sanitizer.
#include "chat_lines.h"
#include "notify_records.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kTableOverTypes[] = {
    NTF_SILVER_SHORT,   NTF_SCORE_SHORT, NTF_SCORE_OVER_LIMIT, NTF_USER_ROUNDS_OVER_LIMIT, NTF_TABLE_ROUNDS_OVER_LIMIT,
    NTF_TABLE_OVER_TEXT};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    uint8_t pick = data[0];
    size_t length = size - 1;
    std::unique_ptr<uint8_t[]> body(new uint8_t[length ? length : 1]);
    if (length) {
        memcpy(body.get(), data + 1, length);
    }
    int n = static_cast<int>(length);
    volatile size_t sum = 0;
    switch (pick % 5) {
    case 0: {
        std::vector<PlayerInfoEntry> entries;
        if (ReadPlayersInfo(body.get(), n, entries)) {
            CGameUserTables tables;
            sum = sum + static_cast<size_t>(ApplyPlayersInfo(tables, entries));
        }
        break;
    }
    case 1: {
        ChatNotice notice;
        if (ReadChatNotice(body.get(), n, notice)) {
            sum = sum + FormatUserChatLine("name", pick & 0x80, notice.Text).GetLength();
        }
        break;
    }
    case 2: {
        CallNotice call;
        sum = sum + static_cast<size_t>(ReadCallNotice(body.get(), n, call));
        break;
    }
    case 3: {
        int value = 0;
        sum = sum + static_cast<size_t>(ReadNotifyInt(body.get(), n, pick >> 3, value));
        break;
    }
    default: {
        int type = kTableOverTypes[(pick >> 3) % 6];
        int userId = 0;
        int limit = 0;
        CString text;
        if (ReadTableOverNotice(type, body.get(), n, userId, limit, text)) {
            sum = sum + FormatTableOverText(type, "name", limit, text).GetLength();
        }
        break;
    }
    }
    return 0;
}
