/*
 * Converts message records to the bytes of the connection and back. Going out, a record is
 * flattened to message bytes, run through the codec and cut into a packet list, and every packet
 * of that list becomes a numbered frame. Coming in, the stream is cut into frames, a frame's
 * length and CRC are checked, and an assembler joins fragments behind an event header. What
 * follows that header is again a packet list, so DecodeMessage can unchunk it, undo the codec and
 * allocate the records. The length and field checks on the way keep later size arithmetic within
 * bounds.
 */
#include "yat_wire.h"

#include "yat_codec.h"
#include "yat_crc32.h"
#include "yat_le.h"
#include "yatlog.h"

#include <cstring>

namespace {
constexpr unsigned kWord = sizeof(uint32_t);

// The frame's CRC covers CrcFlag and Crc32 as zeros.
constexpr unsigned kCrcFlagAt = offsetof(NetFrameHeader, CrcFlag);
constexpr unsigned kCrcAt = offsetof(NetFrameHeader, Crc32);
// The two fields sit at 8 and 12, so this is 16 and the zeroed gap is 8 bytes.
constexpr unsigned kCrcFieldsEnd = kCrcAt + kWord;
static_assert(kCrcAt == kCrcFlagAt + kWord, "Crc32 follows CrcFlag");

// The lower bound of 1 matters to ChunkMessage, which divides by maxPacket and must take at least
// one byte per round to finish.
bool MaxPacketValid(int maxPacket)
{
    return maxPacket >= 1 && maxPacket <= YAT_MAX_PACKET;
}

// The records are runs of 32-bit words (asserted in the header).
template <typename T> void ReadWords(const uint8_t* p, T& record)
{
    static_assert(sizeof(T) % kWord == 0, "a run of words");
    // Going through a word array and memcpy avoids reaching into the record through a uint32_t
    // pointer, and p can be at any byte position.
    uint32_t w[sizeof(T) / kWord];
    for (size_t i = 0; i < sizeof(T) / kWord; ++i) {
        w[i] = GetLE32(p + kWord * i);
    }
    memcpy(&record, w, sizeof w);
}

template <typename T> void WriteWords(uint8_t* p, const T& record)
{
    static_assert(sizeof(T) % kWord == 0, "a run of words");
    uint32_t w[sizeof(T) / kWord];
    memcpy(w, &record, sizeof w);
    for (size_t i = 0; i < sizeof(T) / kWord; ++i) {
        PutLE32(p + kWord * i, w[i]);
    }
}

void WriteMessageHeader(uint8_t* p, const MessageHeader& h)
{
    WriteWords(p, h);
}

void ReadMessageHeader(const uint8_t* p, MessageHeader& h)
{
    ReadWords(p, h);
}
}  // namespace

void ReadFrameHeader(const uint8_t* p, NetFrameHeader& h)
{
    ReadWords(p, h);
}

void WriteFrameHeader(uint8_t* p, const NetFrameHeader& h)
{
    WriteWords(p, h);
}

void ReadEventHeader(const uint8_t* p, SocketEventHeader& h)
{
    ReadWords(p, h);
}

void WriteEventHeader(uint8_t* p, const SocketEventHeader& h)
{
    WriteWords(p, h);
}

// --- packet lists ----------------------------------------------------------

int ChunkMessage(CByteBuffer& in, CByteBuffer& out, int maxPacket)
{
    // Emptied before in is read, so the two must be different buffers. It also means a rejected
    // maxPacket leaves out empty.
    out.Reset();
    if (!MaxPacketValid(maxPacket)) {
        return 0;
    }
    const uint8_t* p = in.GetData();
    unsigned left = in.GetSize();
    int count = 0;
    // The data plus one length word per packet, with the division rounded up: 10000 bytes at 4000
    // per packet make 3 packets and 10012 bytes.
    uint64_t total = left + uint64_t{LENGTH_WORD_SIZE} *
                                ((left + static_cast<unsigned>(maxPacket) - 1) / static_cast<unsigned>(maxPacket));
    // Reserving only saves regrowth; a total beyond 32 bits skips it, and the append results below
    // still decide success.
    if (total <= 0xFFFFFFFFull) {
        out.Reserve(static_cast<unsigned>(total));
    }
    while (left) {
        unsigned n = left > static_cast<unsigned>(maxPacket) ? static_cast<unsigned>(maxPacket) : left;
        uint8_t word[LENGTH_WORD_SIZE];
        PutLE32(word, n);
        if (out.Append(word, sizeof word) != sizeof word || out.Append(p, n) != n) {
            out.Reset();
            return 0;
        }
        p += n;
        left -= n;
        ++count;
    }
    // Reached only when all the data is in out, so a failed append leaves the input whole for the
    // caller.
    in.Reset();
    return count;
}

int UnchunkBytes(const uint8_t* in, unsigned length, CByteBuffer& out, int maxPacket)
{
    out.Reset();
    if (!MaxPacketValid(maxPacket) || !in) {
        return 0;
    }
    out.Reserve(length);
    unsigned pos = 0;
    int count = 0;
    // Since pos stays at or below length, the subtraction cannot wrap. A tail of 4 bytes or fewer
    // ends the list without an error, so a final packet of length 0 is not counted, while one
    // followed by another packet is.
    while (length - pos > LENGTH_WORD_SIZE) {
        int32_t len = GetLE32s(in + pos);
        unsigned left = length - pos - LENGTH_WORD_SIZE;
        // The sign test comes first, because the casts after it would turn a negative length into
        // a huge positive one.
        if (len < 0 || len > maxPacket || static_cast<unsigned>(len) > left) {
            YatLogPrintf("packet length error! len = %ld", static_cast<long>(len));
            out.Reset();
            return 0;
        }
        if (len && out.Append(in + pos + LENGTH_WORD_SIZE, static_cast<unsigned>(len)) != static_cast<unsigned>(len)) {
            out.Reset();
            return 0;
        }
        pos += LENGTH_WORD_SIZE + static_cast<unsigned>(len);
        ++count;
    }
    return count;
}

int UnchunkMessage(CByteBuffer& in, CByteBuffer& out, int maxPacket)
{
    // With one buffer for both, emptying out would destroy the input before it was read.
    if (&in == &out) {
        return 0;
    }
    int count = UnchunkBytes(in.GetData(), in.GetSize(), out, maxPacket);
    // The packets were copied, so the list can go; this happens on a malformed list too.
    in.Reset();
    return count;
}

// --- message records -------------------------------------------------------

void FreeMessageRecord(MessageRecord* record)
{
    if (!record) {
        return;
    }
    delete[] record->Body;
    record->Body = nullptr;
}

// Makes a deep copy, so both records can be freed independently. The old dst->Body is overwritten,
// not freed, so dst must not own a body on entry. A positive length without a body is copied as
// length 0, because BuildMessageBytes would refuse the mismatch.
void CopyMessageRecord(MessageRecord* dst, const MessageRecord* src)
{
    if (!dst || !src) {
        return;
    }
    dst->Header = src->Header;
    dst->BodyLength = src->BodyLength;
    dst->Body = nullptr;
    if (src->BodyLength > 0 && src->Body) {
        dst->Body = new uint8_t[static_cast<unsigned>(src->BodyLength)];
        memcpy(dst->Body, src->Body, static_cast<unsigned>(src->BodyLength));
    } else if (src->BodyLength > 0) {
        dst->BodyLength = 0;  // a record whose body was freed
    }
}

int BuildMessageBytes(const MessageRecord& record, CByteBuffer& out)
{
    out.Reset();
    if (record.BodyLength < 0 || (record.BodyLength > 0 && !record.Body)) {
        return 0;
    }
    uint8_t prefix[MESSAGE_PREFIX_SIZE];
    WriteMessageHeader(prefix, record.Header);
    PutLE32(prefix + MESSAGE_BODY_LENGTH_OFFSET, static_cast<uint32_t>(record.BodyLength));
    if (out.Append(prefix, sizeof prefix) != sizeof prefix) {
        return 0;
    }
    // An empty body is valid and gives just the 28 prefix bytes.
    unsigned n = static_cast<unsigned>(record.BodyLength);
    if (n && out.Append(record.Body, n) != n) {
        out.Reset();
        return 0;
    }
    return 1;
}

int EncodeMessage(const MessageRecord& record, const uint8_t* key, int keyBits, int cipherFlags, int zipFlags,
                  int maxPacket, CByteBuffer& out)
{
    CByteBuffer bytes;
    if (!BuildMessageBytes(record, bytes)) {
        return 0;
    }
    CYatCodec codec(key, keyBits, cipherFlags, zipFlags);
    // The codec runs over the whole message before it is cut, so a single packet is only a slice
    // of encoded bytes and cannot be decoded alone.
    if (!codec.Process(bytes, CODEC_ENCODE)) {
        return 0;
    }
    // This is the first step that touches out, so the earlier failures leave its contents as they
    // were. A bad maxPacket or no encoded bytes gives a count of 0 and so counts as failure.
    return ChunkMessage(bytes, out, maxPacket) > 0;
}

int DecodeMessage(const uint8_t* assembly, int length, SocketEventHeader** header, MessageRecord** record,
                  const uint8_t* key, int keyBits, int cipherFlags, int zipFlags, int maxPacket)
{
    if (header) {
        *header = nullptr;
    }
    if (record) {
        *record = nullptr;
    }
    // The signed comparison also rejects a negative length, which keeps the cast of length -
    // headerSize below from wrapping.
    if (!assembly || !header || !record || length < static_cast<int>(sizeof(SocketEventHeader))) {
        return 0;
    }
    CByteBuffer joined;
    const int headerSize = static_cast<int>(sizeof(SocketEventHeader));
    if (!UnchunkBytes(assembly + headerSize, static_cast<unsigned>(length - headerSize), joined, maxPacket)) {
        return 0;
    }
    CYatCodec codec(key, keyBits, cipherFlags, zipFlags);
    if (!codec.Process(joined, CODEC_DECODE)) {
        return 0;
    }
    unsigned size = joined.GetSize();
    if (size < static_cast<unsigned>(MESSAGE_PREFIX_SIZE)) {
        return 0;
    }
    const uint8_t* p = joined.GetData();
    int32_t bodyLength = GetLE32s(p + MESSAGE_BODY_LENGTH_OFFSET);
    // The subtraction is valid because size was checked against the prefix. Bytes after the body
    // are ignored: with a size of 48 the limit is 20, so a BodyLength of 13 takes 13 bytes and
    // leaves 7 unread.
    if (bodyLength < 0 || static_cast<unsigned>(bodyLength) > size - MESSAGE_PREFIX_SIZE) {
        return 0;
    }

    // Allocation starts only after the last check, so no failing return has anything to free.
    SocketEventHeader* h = new SocketEventHeader;
    ReadEventHeader(assembly, *h);
    MessageRecord* r = new MessageRecord;
    // Leaves Body null for an empty message, which FreeMessageRecord relies on.
    memset(r, 0, sizeof *r);
    ReadMessageHeader(p, r->Header);
    r->BodyLength = bodyLength;
    if (bodyLength > 0) {
        r->Body = new uint8_t[static_cast<unsigned>(bodyLength)];
        memcpy(r->Body, p + MESSAGE_PREFIX_SIZE, static_cast<unsigned>(bodyLength));
    }
    *header = h;
    *record = r;
    return 1;
}

void DeleteSocketEvent(SocketEventHeader* header, MessageRecord* record)
{
    // The body goes first, while the record that points to it still exists.
    FreeMessageRecord(record);
    delete record;
    delete header;
}

// --- frames ----------------------------------------------------------------

bool FrameLengthValid(int n, int maxPacket)
{
    // At least one data byte is required. With maxPacket 4000 the range is 57 to 4056.
    return MaxPacketValid(maxPacket) && n >= FRAME_FIXED_SIZE + 1 && n <= maxPacket + FRAME_FIXED_SIZE;
}

// Checks the frame without changing it, so the CRC is rebuilt from pieces instead of zeroing the
// fields in place. For n = 156 the pieces are 4 + 8 + 8 + 140 = 160 bytes, the same span
// BuildFrame covers for 100 data bytes.
int CheckFrame(const uint8_t* frame, int n, int maxPacket)
{
    if (!frame || !FrameLengthValid(n, maxPacket)) {
        return 0;
    }
    if (GetLE32s(frame + FRAME_HEADER_SIZE) != n - FRAME_FIXED_SIZE) {
        return 0;
    }
    // A sender may leave the CRC out; such a frame passes on its lengths alone.
    if (GetLE32(frame + kCrcFlagAt) == 0) {
        return 1;
    }
    uint32_t kept = GetLE32(frame + kCrcAt);
    CCrc32 crc;
    uint8_t word[LENGTH_WORD_SIZE];
    // The length word is part of the CRC but lies before frame, so it is recreated from n.
    PutLE32(word, static_cast<uint32_t>(n));
    static const uint8_t zeros[kCrcFieldsEnd - kCrcFlagAt] = {0};
    uint32_t s = crc.Update(CCrc32::Begin(), word, sizeof word);
    s = crc.Update(s, frame, kCrcFlagAt);
    s = crc.Update(s, zeros, sizeof zeros);
    s = crc.Update(s, frame + kCrcFieldsEnd, static_cast<unsigned>(n) - kCrcFieldsEnd);
    return CCrc32::End(s) == kept;
}

// Ids and fragment numbers start at 1, which lets the assemblers use 0 for "no message" and "no
// fragment yet".
bool FrameFieldsValid(const NetFrameHeader& h)
{
    return (h.Kind == FRAME_MESSAGE || h.Kind == FRAME_REPLY) && h.MessageId >= 1 && h.FragmentNo >= 1;
}

int BuildFrame(CByteBuffer& out, const NetFrameHeader& header, const uint8_t* data, int length, int crc)
{
    if (length < 0 || length > YAT_MAX_PACKET || (length > 0 && !data)) {
        return 0;
    }
    uint8_t prefix[FRAME_PREFIX_SIZE];
    NetFrameHeader h = header;
    // Both stay zero while the CRC is computed, and remain so when no CRC is asked for.
    h.CrcFlag = 0;
    h.Crc32 = 0;
    PutLE32(prefix, static_cast<uint32_t>(FRAME_FIXED_SIZE + length));
    WriteFrameHeader(prefix + FRAME_HEADER_OFFSET, h);
    PutLE32(prefix + FRAME_PACKET_LENGTH_OFFSET, static_cast<uint32_t>(length));
    // out may already hold earlier frames, so the position of this one is kept for the CRC step.
    unsigned start = out.GetSize();
    if (static_cast<uint64_t>(start) + FRAME_PREFIX_SIZE + static_cast<unsigned>(length) <= 0xFFFFFC00u) {
        out.Reserve(start + FRAME_PREFIX_SIZE + static_cast<unsigned>(length));
    }
    if (out.Append(prefix, sizeof prefix) != sizeof prefix) {
        return 0;
    }
    if (length && out.Append(data, static_cast<unsigned>(length)) != static_cast<unsigned>(length)) {
        return 0;
    }
    if (crc) {
        // Fetched after the appends, since growing the buffer may move its bytes.
        uint8_t* frame = out.GetData(start);
        // Has to come before the two writes below, because the CRC covers those fields as zeros.
        uint32_t value = CCrc32().Compute(frame, FRAME_PREFIX_SIZE + length);
        PutLE32(frame + FRAME_HEADER_OFFSET + kCrcAt, value);
        PutLE32(frame + FRAME_HEADER_OFFSET + kCrcFlagAt, 1);
    }
    return 1;
}

// Walks the list with the same limits as UnchunkBytes, but finds errors as it goes, so frames
// before a bad length word have already been sent. An empty list sends nothing and returns 1.
int WriteMessageFrames(const CByteBuffer& packetList, int32_t messageId, volatile LONG* frameCounter, int needsReply,
                       int maxPacket, IFrameSink& sink)
{
    if (!frameCounter || !MaxPacketValid(maxPacket)) {
        return 0;
    }
    const uint8_t* p = packetList.GetData();
    unsigned size = packetList.GetSize();
    unsigned pos = 0;
    int32_t fragment = 0;
    while (size - pos > LENGTH_WORD_SIZE) {
        int32_t len = GetLE32s(p + pos);
        if (len < 0 || len > maxPacket || static_cast<unsigned>(len) > size - pos - LENGTH_WORD_SIZE) {
            return 0;
        }
        unsigned next = pos + LENGTH_WORD_SIZE + static_cast<unsigned>(len);
        NetFrameHeader h;
        memset(&h, 0, sizeof h);
        h.Kind = FRAME_MESSAGE;
        // The counter belongs to the caller and may be shared, so the sequence numbers of one
        // message can have gaps; FragmentNo is what orders its parts.
        h.Sequence = YatInterlockedIncrement(frameCounter);
        h.MessageId = messageId;
        h.FragmentNo = ++fragment;
        // Uses the same cutoff as the loop, so the flag is set exactly in the final round. For
        // packets of 4000 and 2000 bytes the size is 6008: after the first, 2004 bytes remain and
        // the flag is 0; after the second, none remain and it is 1.
        h.LastFragment = size - next <= LENGTH_WORD_SIZE ? 1 : 0;
        h.NeedsReply = needsReply ? 1 : 0;
        if (!sink.SendFrame(p + pos + LENGTH_WORD_SIZE, len, h)) {
            return 0;
        }
        pos = next;
    }
    return 1;
}

// --- receiving -------------------------------------------------------------

CFrameReader::CFrameReader(int maxPacket) : m_maxPacket(MaxPacketValid(maxPacket) ? maxPacket : YAT_MAX_PACKET) {}

// Also the way out of a broken stream. The next byte fed must be the first of a length word. m_buf
// needs no clearing, as m_have tells how much of it counts.
void CFrameReader::Reset()
{
    m_have = 0;
    m_skip = 0;
    m_broken = false;
}

// A small state machine: skip a bad frame, collect the length word, then collect the frame. Its
// progress lives in m_skip and m_have, so the stream may be split between calls at any byte.
int CFrameReader::Feed(const uint8_t* data, unsigned length, IFrameHandler& handler)
{
    if (m_broken) {
        return 0;
    }
    if (!data) {
        return length == 0;
    }
    int ok = 1;
    while (length) {
        if (m_skip) {
            unsigned take = length < m_skip ? length : m_skip;
            m_skip -= take;
            data += take;
            length -= take;
            continue;
        }
        if (m_have < LENGTH_WORD_SIZE) {
            unsigned take = LENGTH_WORD_SIZE - m_have;
            if (take > length) {
                take = length;
            }
            memcpy(m_buf + m_have, data, take);
            m_have += take;
            data += take;
            length -= take;
            if (m_have < LENGTH_WORD_SIZE) {
                // The input has run out inside the length word; the next call carries on from
                // m_have.
                break;
            }
            int32_t n = GetLE32s(m_buf);
            // This limit keeps the copy below inside m_buf: at the default size the largest frame
            // is 4 + 4056 = 4060 bytes, which is the size of the buffer.
            if (n <= 0 || n > m_maxPacket + FRAME_FIXED_SIZE) {
                m_broken = true;  // out of step: nothing after this can be framed
                m_have = 0;
                return 0;
            }
            if (n <= FRAME_FIXED_SIZE) {
                // The length word is already consumed, so only the n bytes after it remain to be
                // skipped.
                m_skip = static_cast<unsigned>(n);  // a bad frame, passed over as it arrives
                m_have = 0;
                ok = 0;
            }
            continue;
        }
        // Worked out again from the stored length word on every pass, so a frame spread over
        // several calls needs no extra state.
        unsigned total = LENGTH_WORD_SIZE + GetLE32(m_buf);
        unsigned take = total - m_have;
        if (take > length) {
            take = length;
        }
        memcpy(m_buf + m_have, data, take);
        m_have += take;
        data += take;
        length -= take;
        if (m_have == total) {
            // Cleared before the call, so the next byte starts a new frame whatever the handler
            // returns. The handler must copy what it wants to keep, as the following frame
            // overwrites m_buf.
            m_have = 0;
            if (!handler.OnFrame(m_buf + FRAME_HEADER_OFFSET, static_cast<int>(total - LENGTH_WORD_SIZE))) {
                ok = 0;
            }
        }
    }
    return ok;
}

int AppendFragment(CByteBuffer& assembly, const NetFrameHeader& h, const uint8_t* data, int length, uint32_t socket,
                   int32_t serial)
{
    if (length < 0 || (length > 0 && !data)) {
        return 0;
    }
    // Starting afresh here drops whatever an earlier message left in the buffer.
    if (h.FragmentNo == 1) {
        assembly.Reset();
        SocketEventHeader e;
        memset(&e, 0, sizeof e);
        e.Socket = socket;
        e.MessageId = h.MessageId;
        e.NeedsReply = h.NeedsReply;
        e.Serial = serial;
        uint8_t bytes[sizeof(SocketEventHeader)];
        WriteEventHeader(bytes, e);
        assembly.Append(bytes, sizeof bytes);
    }
    // The length word counts towards the limit. With 4000-byte packets a fragment costs 4004 bytes
    // after the 24-byte header, so 261 fit and the 262nd is refused. Earlier fragments stay in the
    // buffer, and both assemblers clear it on refusal.
    if (static_cast<uint64_t>(assembly.GetSize()) + LENGTH_WORD_SIZE + static_cast<unsigned>(length) >
        YAT_MAX_ASSEMBLY) {
        return 0;
    }
    uint8_t word[LENGTH_WORD_SIZE];
    PutLE32(word, static_cast<uint32_t>(length));
    assembly.Append(word, sizeof word);
    if (length) {
        assembly.Append(data, static_cast<unsigned>(length));
    }
    return 1;
}

// An id of 0 marks the assembler as idle, which no valid frame can carry.
void CMessageAssembler::Abandon()
{
    m_id = 0;
    m_last = 0;
    m_complete = false;
    m_buffer.Reset();
}

int CMessageAssembler::AddFrame(const NetFrameHeader& h, const uint8_t* data, int length, uint32_t socket,
                                int32_t serial)
{
    if (!FrameFieldsValid(h) || h.Kind != FRAME_MESSAGE || length < 0) {
        return ASSEMBLY_ERROR;
    }
    // A finished message lasts only until the next valid frame, so it must be read from
    // GetAssembly before then.
    if (m_complete) {
        Abandon();
    }
    if (m_id == 0) {
        // Tail fragments of a message whose start was missed or dropped end here.
        if (h.FragmentNo != 1) {
            return ASSEMBLY_IGNORED;
        }
        m_id = h.MessageId;
    } else if (h.MessageId != m_id || h.FragmentNo != m_last + 1) {
        // A different id or a gap loses the half-built message and this frame with it: after
        // fragment 2 only fragment 3 of the same id will do. Assembly resumes at a later fragment
        // 1.
        Abandon();
        return ASSEMBLY_IGNORED;
    }
    m_last = h.FragmentNo;
    if (!AppendFragment(m_buffer, h, data, length, socket, serial)) {
        Abandon();
        return ASSEMBLY_DROPPED;
    }
    if (h.LastFragment) {
        m_complete = true;
        return ASSEMBLY_COMPLETE;
    }
    return ASSEMBLY_ADDED;
}

// Replaces any earlier request, whose late frames AddFrame then sorts out by their id.
void CReplyAssembler::SetPending(int32_t id)
{
    CYatLockGuard guard(m_lock);
    m_buffer.Reset();
    m_pending = id;
    m_last = 0;
    m_complete = false;
}

void CReplyAssembler::GetPending(int32_t* id, int32_t* lastFragment)
{
    CYatLockGuard guard(m_lock);
    if (id) {
        *id = m_pending;
    }
    if (lastFragment) {
        *lastFragment = m_last;
    }
}

// Accepts only the next fragment of the pending request. With 7 pending, a frame for 6 is ignored
// as late, while one for 8 cancels the request and reports an error.
int CReplyAssembler::AddFrame(const NetFrameHeader& h, const uint8_t* data, int length, uint32_t socket, int32_t serial,
                              CByteBuffer& complete)
{
    CYatLockGuard guard(m_lock);
    if (!FrameFieldsValid(h) || h.Kind != FRAME_REPLY || length < 0) {
        return ASSEMBLY_ERROR;
    }
    if (m_pending == 0) {
        return ASSEMBLY_ERROR;
    }
    if (h.MessageId < m_pending) {
        return ASSEMBLY_IGNORED;  // late reply to an earlier request
    }
    if (h.MessageId == m_pending) {
        // Repeats are harmless: after fragment 3, another 2 or 3 changes nothing.
        if (m_complete || h.FragmentNo <= m_last) {
            return ASSEMBLY_IGNORED;
        }
        if (h.FragmentNo == m_last + 1) {
            m_last = h.FragmentNo;
            if (!AppendFragment(m_buffer, h, data, length, socket, serial)) {
                // The request is given up along with its data, so a later TakePending for this id
                // returns 0.
                m_pending = 0;
                m_last = 0;
                m_buffer.Reset();
                return ASSEMBLY_DROPPED;
            }
            if (!h.LastFragment) {
                return ASSEMBLY_ADDED;
            }
            m_complete = true;
            // Copied under the lock, so the caller's reply survives a SetPending from another
            // thread that empties m_buffer.
            complete.Reset();
            complete.Append(m_buffer.GetData(), m_buffer.GetSize());
            return ASSEMBLY_COMPLETE;
        }
    }
    // Reached by a gap in the fragments or an id above the pending one; neither can be repaired,
    // so the request is cancelled.
    m_pending = 0;
    m_last = 0;
    m_complete = false;
    m_buffer.Reset();
    return ASSEMBLY_ERROR;
}

// Test and clear happen under one lock, so when several callers compete for the same id only one
// gets 1. An id of 0 is refused, or an idle assembler would seem to hold a request.
int CReplyAssembler::TakePending(int32_t id)
{
    CYatLockGuard guard(m_lock);
    if (id == 0 || m_pending != id) {
        return 0;
    }
    m_pending = 0;
    m_last = 0;
    m_complete = false;
    m_buffer.Reset();
    return 1;
}
