// The receiving path of one peer without a socket, as the tests and fuzz
// targets drive it: frame reader -> frame check -> assembly -> decode.
#pragma once

#include "yat_codec.h"
#include "yat_wire.h"

#include <cstring>
#include <vector>

// Owns its data, so it stays valid after the decoded records are deleted.
struct ReceivedMessage {
    SocketEventHeader header;
    MessageHeader message;
    std::vector<uint8_t> body;
    bool reply;
};

// Keeps the key as a pointer, so the key must outlive the receiver. Messages and replies have
// separate assemblers, and a reply is accepted only for a request registered through Replies().
class CTestReceiver : public IFrameHandler {
public:
    CTestReceiver(const uint8_t* key, int keyBits, int maxPacket = YAT_MAX_PACKET)
        : m_key(key), m_keyBits(keyBits), m_maxPacket(maxPacket), m_reader(maxPacket)
    {
    }

    int Feed(const uint8_t* data, unsigned length) { return m_reader.Feed(data, length, *this); }

    int OnFrame(const uint8_t* frame, int n) override
    {
        // Has to come first, since reading the header and subtracting FRAME_FIXED_SIZE both need a
        // frame that holds the whole fixed part.
        if (!CheckFrame(frame, n, m_maxPacket)) {
            return 0;
        }
        NetFrameHeader h;
        ReadFrameHeader(frame, h);
        const uint8_t* packet = frame + FRAME_FIXED_SIZE;
        const int length = n - FRAME_FIXED_SIZE;
        if (!FrameFieldsValid(h)) {
            return 0;
        }
        if (h.Kind == FRAME_MESSAGE) {
            int r = m_messages.AddFrame(h, packet, length, 77, 5);
            if (r == ASSEMBLY_ERROR) {
                return 0;
            }
            if (r == ASSEMBLY_COMPLETE) {
                Deliver(m_messages.GetAssembly(), false);
                // Done follows Deliver, which still reads the assembly. It also runs when decoding
                // failed, so a broken message does not block the next one; the frame then counts
                // as handled and only undecodable goes up.
                m_messages.Done();
            }
            return 1;
        }
        CByteBuffer complete;
        int r = m_replies.AddFrame(h, packet, length, 77, 5, complete);
        if (r == ASSEMBLY_ERROR) {
            return 0;
        }
        // The pending request is taken only when the reply could be decoded; otherwise it stays
        // pending.
        if (r == ASSEMBLY_COMPLETE && Deliver(complete, true)) {
            m_replies.TakePending(h.MessageId);
        }
        return 1;
    }

    CReplyAssembler& Replies() { return m_replies; }
    std::vector<ReceivedMessage> received;
    int undecodable = 0;

private:
    bool Deliver(const CByteBuffer& assembly, bool reply)
    {
        SocketEventHeader* h = nullptr;
        MessageRecord* r = nullptr;
        if (!DecodeMessage(assembly.GetData(), static_cast<int>(assembly.GetSize()), &h, &r, m_key, m_keyBits,
                           CODEC_AES, 0, m_maxPacket)) {
            ++undecodable;
            return false;
        }
        // Everything is copied before DeleteSocketEvent frees both records, and the body only when
        // there is one.
        ReceivedMessage m;
        m.header = *h;
        m.message = r->Header;
        if (r->BodyLength > 0) {
            m.body.assign(r->Body, r->Body + r->BodyLength);
        }
        m.reply = reply;
        received.push_back(m);
        DeleteSocketEvent(h, r);
        return true;
    }

    const uint8_t* m_key;
    int m_keyBits;
    int m_maxPacket;
    CFrameReader m_reader;
    CMessageAssembler m_messages;
    CReplyAssembler m_replies;
};

// Collects the frames of WriteMessageFrames, CRC stamped.
class CFrameCollector : public IFrameSink {
public:
    int SendFrame(const uint8_t* data, int length, const NetFrameHeader& header) override
    {
        // Headers are stored in the order of the frames in stream, so headers[i] belongs to frame
        // i.
        headers.push_back(header);
        return BuildFrame(stream, header, data, length, 1);
    }
    CByteBuffer stream;
    std::vector<NetFrameHeader> headers;
};
