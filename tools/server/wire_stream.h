// One side of a game-server connection as bytes: the raw greeting, frames
// in, messages out of their fragments, and messages encoded into frames.
// Used by the server for each connection and by the test client.
#pragma once

#include "yat_wire.h"

#include <cstdint>
#include <string>
#include <vector>

struct WireMessage {
    int nKind = 0;  // FRAME_MESSAGE or FRAME_REPLY
    int32_t nMessageId = 0;
    int nNeedsReply = 0;
    int32_t nType = 0;  // request id, reply code or notification id
    std::vector<uint8_t> Body;
};

class CWireStream {
public:
    // expectGreeting: the first bytes are [u32 L][L bytes] (the server side).
    // acceptReplies false: this side awaits no replies (the server), so a
    // reply frame is a bad frame, dropped and counted.
    CWireStream(const uint8_t key[16], bool expectGreeting, bool acceptReplies = true);

    // Takes received bytes; complete messages are appended to out. 0 when
    // the stream can no longer be trusted (bad greeting, broken framing);
    // a single bad frame or undecodable message is dropped and counted.
    int Feed(const uint8_t* data, unsigned length, std::vector<WireMessage>& out);

    // The greeting once it has arrived (without its length word).
    bool GreetingDone() const { return m_greetingDone; }
    const std::string& Greeting() const { return m_greeting; }
    int DroppedFrames() const { return m_dropped; }

    // Appends the frames of one message to out. kind FRAME_MESSAGE takes the
    // next message id of this side (returned); FRAME_REPLY uses replyTo.
    // 0 on failure.
    int32_t Encode(int kind, int32_t replyTo, int needsReply, int32_t type, const uint8_t* body, int length,
                   std::string& out);

    // The greeting block a client writes first.
    static void BuildGreeting(const char* text, int length, std::string& out);

private:
    struct Handler;

    uint8_t m_key[16];
    bool m_greetingDone;
    bool m_acceptReplies;
    std::string m_greeting;
    uint8_t m_greetingLength[4];
    int m_greetingHave = 0;       // bytes of the length word read
    uint32_t m_greetingNeed = 0;  // bytes of the greeting still to come
    CFrameReader m_reader;
    CMessageAssembler m_messages;
    CMessageAssembler m_replies;
    volatile LONG m_frameCounter = 0;
    int32_t m_messageCounter = 0;
    int m_dropped = 0;
};
