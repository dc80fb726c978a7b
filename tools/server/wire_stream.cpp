// Greeting, frames and messages of one connection side.
#include "wire_stream.h"

#include "protocol.h"
#include "yat_codec.h"
#include "yat_le.h"

#include <cstring>

namespace {

// Matches the 16-byte key the constructor takes: 16 * 8. Encoding and decoding both use it.
constexpr int KEY_BITS = 128;

// Collects the frames of one outgoing message into a byte string, with the
// kind the caller wants.
class CFrameCollector : public IFrameSink {
public:
    // Keeps a reference to the caller's string, so the collector must not outlive it; Encode makes
    // one for each message.
    CFrameCollector(int kind, std::string& out) : m_kind(kind), m_out(out) {}
    int SendFrame(const uint8_t* data, int length, const NetFrameHeader& header) override
    {
        // WriteMessageFrames is not told the kind, so it is set here, on a copy because the header
        // is const.
        NetFrameHeader h = header;
        h.Kind = m_kind;
        CByteBuffer frame;
        if (!BuildFrame(frame, h, data, length, 1)) {
            return 0;
        }
        m_out.append(reinterpret_cast<const char*>(frame.GetData()), frame.GetSize());
        return 1;
    }

private:
    int m_kind;
    std::string& m_out;
};

}  // namespace

// Lives for one Feed call; what must last between calls, such as half-assembled messages, is kept
// in the stream. OnFrame returns 0 to refuse a frame and 1 to go on, also while the message still
// lacks frames.
struct CWireStream::Handler : IFrameHandler {
    CWireStream& self;
    std::vector<WireMessage>& out;
    Handler(CWireStream& s, std::vector<WireMessage>& o) : self(s), out(o) {}

    int OnFrame(const uint8_t* frame, int n) override
    {
        // The order matters: the raw bytes are checked before a header is read from them, and its
        // fields before they are used.
        if (!CheckFrame(frame, n, YAT_MAX_PACKET)) {
            return 0;
        }
        NetFrameHeader h;
        ReadFrameHeader(frame, h);
        if (!FrameFieldsValid(h)) {
            return 0;
        }
        const int kind = h.Kind;
        if (kind == FRAME_REPLY && !self.m_acceptReplies) {
            return 0;
        }
        // Separate assemblers keep the frames of a reply from mixing with those of a message that
        // arrives in between.
        CMessageAssembler& assembler = kind == FRAME_REPLY ? self.m_replies : self.m_messages;
        h.Kind = FRAME_MESSAGE;  // both kinds are put together the same way
        int r = assembler.AddFrame(h, frame + FRAME_FIXED_SIZE, n - FRAME_FIXED_SIZE, 0, 0);
        if (r == ASSEMBLY_ERROR) {
            return 0;
        }
        if (r != ASSEMBLY_COMPLETE) {
            return 1;
        }
        const CByteBuffer& a = assembler.GetAssembly();
        SocketEventHeader* header = nullptr;
        MessageRecord* record = nullptr;
        int ok = DecodeMessage(a.GetData(), static_cast<int>(a.GetSize()), &header, &record, self.m_key, KEY_BITS,
                               CODEC_AES, 0, YAT_MAX_PACKET);
        // Done comes after the decoding, which reads the assembler's buffer, and before the test
        // of ok, so that a message that failed to decode is cleared as well.
        assembler.Done();
        if (!ok) {
            return 0;
        }
        WireMessage m;
        m.nKind = kind;
        m.nMessageId = header->MessageId;
        m.nNeedsReply = header->NeedsReply;
        m.nType = record->Header.Type;
        if (record->BodyLength > 0 && record->Body) {
            m.Body.assign(record->Body, record->Body + record->BodyLength);
        }
        // Ids, type and body have been copied into m by now; header and record must not be used
        // after this.
        DeleteSocketEvent(header, record);
        out.push_back(std::move(m));
        return 1;
    }
};

CWireStream::CWireStream(const uint8_t key[16], bool expectGreeting, bool acceptReplies)
    : m_greetingDone(!expectGreeting), m_acceptReplies(acceptReplies), m_reader(YAT_MAX_PACKET)
{
    memcpy(m_key, key, sizeof m_key);
    memset(m_greetingLength, 0, sizeof m_greetingLength);
}

// Input may be cut anywhere. A greeting of 5 bytes takes 9 with its length: fed as 3 and then 8
// bytes, the second call completes the length, takes the 5 and leaves 2 for the frame reader.
// Returns 0 when the stream cannot go on.
int CWireStream::Feed(const uint8_t* data, unsigned length, std::vector<WireMessage>& out)
{
    while (!m_greetingDone && length) {
        if (m_greetingHave < 4) {
            m_greetingLength[m_greetingHave++] = *data++;
            --length;
            if (m_greetingHave == 4) {
                int32_t n = GetLE32s(m_greetingLength);
                if (n <= 0 || n > kobu_proto::MAX_GREETING) {
                    return 0;
                }
                m_greetingNeed = static_cast<uint32_t>(n);
            }
            continue;
        }
        unsigned take = length < m_greetingNeed ? length : m_greetingNeed;
        m_greeting.append(reinterpret_cast<const char*>(data), take);
        data += take;
        length -= take;
        m_greetingNeed -= take;
        if (m_greetingNeed == 0) {
            m_greetingDone = true;
        }
    }
    if (!length) {
        return 1;
    }
    Handler handler(*this, out);
    if (!m_reader.Feed(data, length, handler)) {
        // A refusal that leaves the reader usable is only counted and the stream goes on; a broken
        // reader ends it.
        if (m_reader.IsBroken()) {
            return 0;
        }
        ++m_dropped;
    }
    return 1;
}

int32_t CWireStream::Encode(int kind, int32_t replyTo, int needsReply, int32_t type, const uint8_t* body, int length,
                            std::string& out)
{
    if (length < 0 || (length > 0 && !body)) {
        return 0;
    }
    MessageRecord record;
    memset(&record, 0, sizeof record);
    record.Header.Type = type;
    record.BodyLength = length;
    record.Body = const_cast<uint8_t*>(body);
    CByteBuffer packets;
    if (!EncodeMessage(record, m_key, KEY_BITS, CODEC_AES, 0, YAT_MAX_PACKET, packets)) {
        return 0;
    }
    // A reply carries the number of the message it answers, a message the next of the stream's own
    // count. The encoding above comes first, so a failure there uses up no number. As 0 reports
    // failure, ids must be positive.
    int32_t id = kind == FRAME_REPLY ? replyTo : ++m_messageCounter;
    if (id <= 0) {
        return 0;
    }
    CFrameCollector sink(kind, out);
    if (!WriteMessageFrames(packets, id, &m_frameCounter, needsReply, YAT_MAX_PACKET, sink)) {
        return 0;
    }
    return id;
}

// The text "abc" becomes the bytes 3, 0, 0, 0 and then the three letters. Feed takes lengths from
// 1 to MAX_GREETING, so the text must keep to that range.
void CWireStream::BuildGreeting(const char* text, int length, std::string& out)
{
    uint8_t word[4];
    PutLE32(word, static_cast<uint32_t>(length));
    out.append(reinterpret_cast<const char*>(word), 4);
    out.append(text, static_cast<size_t>(length));
}
