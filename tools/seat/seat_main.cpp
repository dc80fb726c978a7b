// kobu_seat: one player's seat at the game server over the client's own
// connection class, in a console. It plays the hands asked for with the
// rules engine and prints each step.
#include "seat_options.h"
#include "seat_player.h"
#include "yat_codec.h"
#include "yat_socket.h"

#include <cstdio>

namespace {

constexpr int kMaxPacket = 4000;

// Connect is given sizeof this array, so the length covers the closing zero: 21 bytes for 20
// characters.
const char kGreeting[] = "Hello! Quorvaledine.";

// Lets CSeatPlayer talk through a CYatSocket without knowing it. It holds only a reference, so the
// socket must outlive the link.
class CSocketLink : public ISeatLink {
public:
    CSocketLink(CYatSocket& socket, int replyMs) : m_socket(socket), m_replyMs(replyMs) {}

    // Writes code and reply only when the request succeeded and a reply was asked for; otherwise
    // the caller's values stay as they were.
    bool Request(int type, const kobu_proto::CBody& body, bool wait, int* code, kobu_proto::CBody* reply) override
    {
        SocketEventHeader options;
        memset(&options, 0, sizeof options);
        options.NeedsReply = wait ? 1 : 0;
        MessageRecord request;
        memset(&request, 0, sizeof request);
        request.Header.Type = type;
        request.BodyLength = body.Size();
        // The record borrows the body's bytes for the length of the call, which is why request is
        // not freed below; the cast is there because Body is not a const pointer.
        request.Body = const_cast<uint8_t*>(body.Data());
        MessageRecord answer;
        memset(&answer, 0, sizeof answer);
        int timedOut = 0;
        const int ok = m_socket.Request(&options, &request, &answer, &timedOut, m_replyMs, 0, 0, 1);
        if (ok && wait) {
            if (code) {
                *code = answer.Header.Type;
            }
            if (reply) {
                *reply = kobu_proto::CBody(answer.Body, answer.BodyLength);
            }
        }
        // Runs on success and failure alike, and must come after reply is built, since that reads
        // answer.Body.
        FreeMessageRecord(&answer);
        if (!ok && timedOut) {
            fprintf(stderr, "kobu_seat: no reply to request %d in time\n", type);
        }
        return ok != 0;
    }

private:
    CYatSocket& m_socket;
    int m_replyMs;
};

}  // namespace

int main(int argc, char** argv)
{
    SeatOptions options;
    if (!ParseSeatCommandLine(argc, argv, options)) {
        return 2;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        fprintf(stderr, "kobu_seat: Windows Sockets did not start\n");
        return 1;
    }
    RegisterSocketWindowClass();
    MSG msg;
    // Peeking makes Windows create the message queue. That has to happen before Connect hands out
    // this thread's id, because posting to a thread without a queue fails.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue takes the notifications

    int rc = 1;
    {
        // The inner block ends the socket's life before the leftover notifications are drained and
        // before WSACleanup.
        CYatSocket socket(nullptr, 0, 0, 0, 1, kMaxPacket);
        socket.SetCodec(options.key, 128, CODEC_AES, 0);
        if (!socket.Connect(options.host.c_str(), options.port, 10, nullptr, GetCurrentThreadId(), 0, kGreeting,
                            sizeof kGreeting, 0)) {
            fprintf(stderr, "kobu_seat: cannot connect to %s:%d\n", options.host.c_str(), options.port);
        } else {
            PrintSeatLine("connected to " + options.host + ":" + std::to_string(options.port));
            CSocketLink link(socket, options.replySeconds * 1000);
            CSeatPlayer seat(link, options.userId, options.chair, options.hands, PrintSeatLine);
            if (seat.Join()) {
                // Done and Failed are tested before GetMessageA, which would otherwise block after
                // the last hand. Its result is 0 on WM_QUIT and -1 on an error, and both end the
                // loop.
                while (!seat.Done() && !seat.Failed() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
                    if (msg.message != WM_SOCKET_NOTIFY) {
                        DispatchMessageA(&msg);
                        continue;
                    }
                    auto* header = reinterpret_cast<SocketEventHeader*>(msg.wParam);
                    auto* record = reinterpret_cast<MessageRecord*>(msg.lParam);
                    const int type = record ? record->Header.Type : 0;
                    if (type == SOCKET_EVENT_CLOSED || type == SOCKET_EVENT_ERROR) {
                        seat.OnClosed(type == SOCKET_EVENT_ERROR);
                    } else if (record) {
                        seat.OnNotify(type, kobu_proto::CBody(record->Body, record->BodyLength));
                    }
                    // Frees the pair only after the seat has handled it, since the body passed to
                    // OnNotify is built from the record's bytes. A notification without a record
                    // comes here too.
                    DeleteSocketEvent(header, record);
                }
            }
            // A refused Join leaves Done false, so it gives 1, the same as a failed connection.
            rc = seat.Done() ? 0 : 1;
            socket.Close();
        }
    }
    // Notifications still queued are ours to free.
    while (PeekMessageA(&msg, nullptr, WM_SOCKET_NOTIFY, WM_SOCKET_NOTIFY, PM_REMOVE)) {
        DeleteSocketEvent(reinterpret_cast<SocketEventHeader*>(msg.wParam),
                          reinterpret_cast<MessageRecord*>(msg.lParam));
    }
    UnregisterSocketWindowClass();
    WSACleanup();
    return rc;
}
