// Requests of any id and body from four seated players and a looker-on at a
// table whose hand is under way: the server must refuse what is wrong and
// never read or write past a body.
#include "game_server.h"

#include <cstddef>
#include <cstdint>

using namespace kobu_proto;

namespace {

const int kTypes[] = {
    REQ_ENTER_GAME,     REQ_CHECK_VERSION, REQ_HEARTBEAT,   REQ_LEAVE_TABLE,     REQ_QUERY_GAME_RUNNING,
    REQ_GET_TABLE_DATA, REQ_READY,         REQ_SEND_VALUE,  REQ_CALL_PLAYER,     REQ_CHAT,
    REQ_ASK_LOOK,       REQ_LOOK_ANSWER,   REQ_PLAY_CARDS,  REQ_CALL_TRUMP,      REQ_BURY_BOTTOM,
    REQ_RESUME,         REQ_ASK_QUIT,      REQ_QUIT_ANSWER, REQ_OFFLINE_TIMEOUT, 123456,
};
constexpr int kTypeCount = sizeof kTypes / sizeof kTypes[0];

void Enter(CGameServer& server, int id, int user, int chair, int looker)
{
    CBody b(ENTER_GAME_SIZE);
    b.Set(off::EnterUserId, user);
    b.Set(off::EnterRoom, 1);
    b.Set(off::EnterTable, 1);
    b.Set(off::EnterChair, chair);
    b.Set(off::EnterLooker, looker);
    server.Deliver(id, REQ_ENTER_GAME, 1, b.Data(), b.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CServerSettings s;
    s.bSeedSet = true;
    s.nSeed = 3;
    s.nAutoDelayMs = 0;
    CGameServer server(s);
    int ids[5];
    for (int i = 0; i < 5; ++i)
        ids[i] = server.AddLocalConnection();
    for (int i = 0; i < 4; ++i)
        Enter(server, ids[i], 100 + i, i, 0);
    Enter(server, ids[4], 200, 1, 1);
    for (int i = 0; i < 4; ++i) {
        CBody ready(TABLE_REQUEST_SIZE);
        ready.Set(off::UserId, 100 + i);
        ready.Set(off::RoomId, 1);
        ready.Set(off::TableId, 1);
        ready.Set(off::Chair, i);
        server.Deliver(ids[i], REQ_READY, 0, ready.Data(), ready.Size());
    }
    // Records: [conn][type][flags][length lo][length hi][body].
    size_t pos = 0;
    while (pos + 5 <= size) {
        const int conn = data[pos] % 5;
        const int type = kTypes[data[pos + 1] % kTypeCount];
        const int flags = data[pos + 2];
        size_t length = data[pos + 3] | (size_t(data[pos + 4]) << 8);
        pos += 5;
        if (length > size - pos)
            length = size - pos;
        CBody body(data + pos, static_cast<int>(length));
        pos += length;
        if (flags & 1) {  // the sender's own identity, so the request gets past the first checks
            const int chair = conn == 4 ? 1 : conn;
            body.Set(off::UserId, conn == 4 ? 200 : 100 + conn);
            body.Set(off::RoomId, 1);
            body.Set(off::TableId, 1);
            body.Set(off::Chair, chair);
        }
        server.Deliver(ids[conn], type, (flags >> 1) & 1, body.Data(), body.Size());
        if (flags & 4)
            server.Tick();
        for (int id : ids)
            server.TakeOutput(id);
    }
    return 0;
}
