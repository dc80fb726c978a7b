// kobu_seat (host build): the same seat over the server's test client, for
// machines where the Windows program cannot run. Connects to 127.0.0.1 only.
#include "seat_options.h"
#include "seat_player.h"
#include "test_client.h"

#include <cstdio>

namespace {

class CClientLink : public ISeatLink {
public:
    CClientLink(CTestClient& client, int replyMs) : m_client(client), m_replyMs(replyMs) {}
    bool Request(int type, const kobu_proto::CBody& body, bool wait, int* code, kobu_proto::CBody* reply) override
    {
        return m_client.Request(type, body, wait, code, reply, m_replyMs);
    }

private:
    CTestClient& m_client;
    int m_replyMs;
};

}  // namespace

int main(int argc, char** argv)
{
    SeatOptions options;
    if (!ParseSeatCommandLine(argc, argv, options)) {
        return 2;
    }
    // The host is compared as text and then dropped: Connect below takes only the port.
    if (options.host != "127.0.0.1" && options.host != "localhost") {
        fprintf(stderr, "kobu_seat: this build connects to 127.0.0.1 only\n");
        return 2;
    }
    CTestClient client(options.key);
    client.nUserId = options.userId;
    client.nChair = options.chair;
    if (!client.Connect(options.port)) {
        fprintf(stderr, "kobu_seat: cannot connect to 127.0.0.1:%d\n", options.port);
        return 1;
    }
    PrintSeatLine("connected to 127.0.0.1:" + std::to_string(options.port));
    CClientLink link(client, options.replySeconds * 1000);
    CSeatPlayer seat(link, options.userId, options.chair, options.hands, PrintSeatLine);
    if (seat.Join()) {
        // Index of the first notification not yet handled. The client's list is read in place and
        // not emptied, so this count alone keeps a note from being handled twice.
        size_t taken = 0;
        while (!seat.Done() && !seat.Failed()) {
            const auto& notes = client.Notifications();
            if (taken < notes.size()) {
                const WireMessage& m = notes[taken++];
                // One note a pass, so that Done and Failed are tested again before the next one is
                // handed over.
                seat.OnNotify(m.nType, kobu_proto::CBody(m.Body.data(), static_cast<int>(m.Body.size())));
                continue;
            }
            // A false Pump counts as the end of the connection only when it also left no new note;
            // a note that came in with it is handled first.
            if (!client.Pump(1000) && client.Notifications().size() == taken) {
                seat.OnClosed(false);
            }
        }
    }
    client.Close();
    // Exit codes: 0 when the hands asked for were played, 1 for a failed connection or seat, 2 for
    // bad options.
    return seat.Done() ? 0 : 1;
}
