// The wire format of the game-server connection: messages, packet lists,
// frames, and the in-memory records that carry a message or a connection
// event. All wire integers are 32-bit little-endian.
//
//   message bytes  [MessageHeader 24][u32 BodyLength][body]
//   encoded bytes  the message bytes after the codec (yat_codec.h)
//   packet list    [u32 L][L bytes]...  (L <= the maximum packet size)
//   frame          [u32 56 + L][NetFrameHeader 52][u32 L][L bytes]
//   assembly       [SocketEventHeader 24][u32 L][L bytes]...  (one per fragment)
#pragma once

#include "bytebuffer.h"
#include "yat_lock.h"
#include "yat_types.h"

#include <cstddef>
#include <cstdint>

constexpr int YAT_MAX_PACKET = 4000;             // largest packet the packet routines accept
constexpr int LENGTH_WORD_SIZE = 4;              // every length word: a frame's, a packet's, BodyLength
constexpr int FRAME_HEADER_SIZE = 52;            // NetFrameHeader
constexpr int FRAME_FIXED_SIZE = 56;             // NetFrameHeader + PacketLength
constexpr int FRAME_PREFIX_SIZE = 60;            // length word + the fixed part
constexpr int MESSAGE_PREFIX_SIZE = 28;          // MessageHeader + BodyLength
constexpr unsigned YAT_MAX_ASSEMBLY = 1u << 20;  // a message's assembly is dropped beyond 1 MiB

// Positions in a frame, counted from its length word.
constexpr int FRAME_HEADER_OFFSET = LENGTH_WORD_SIZE;                                // NetFrameHeader
constexpr int FRAME_PACKET_LENGTH_OFFSET = FRAME_HEADER_OFFSET + FRAME_HEADER_SIZE;  // PacketLength
constexpr int FRAME_DATA_OFFSET = FRAME_PACKET_LENGTH_OFFSET + LENGTH_WORD_SIZE;     // the packet data
static_assert(FRAME_FIXED_SIZE == FRAME_HEADER_SIZE + LENGTH_WORD_SIZE, "the fixed part of a frame");
static_assert(FRAME_PREFIX_SIZE == FRAME_DATA_OFFSET, "the packet data follows the fixed part");

enum {
    FRAME_MESSAGE = 1,
    FRAME_REPLY = 2,
};

enum {
    SOCKET_EVENT_CLOSED = 1,
    SOCKET_EVENT_ERROR = 2,
};

struct MessageHeader {
    uint32_t Reserved0;
    int32_t Type;  // request id, reply code or notification id
    uint32_t Reserved[4];
};
static_assert(sizeof(MessageHeader) == 24, "MessageHeader is 24 bytes");
static_assert(offsetof(MessageHeader, Type) == 4, "Type at 4");

// Positions in the message bytes.
constexpr int MESSAGE_BODY_LENGTH_OFFSET = sizeof(MessageHeader);  // BodyLength
static_assert(MESSAGE_PREFIX_SIZE == MESSAGE_BODY_LENGTH_OFFSET + LENGTH_WORD_SIZE, "the body follows BodyLength");

// In memory; made zero-filled before its fields are set. 32 bytes in the
// 32-bit program (the body pointer makes it 40 on a 64-bit host).
struct MessageRecord {
    MessageHeader Header;
    int32_t BodyLength;
    uint8_t* Body;  // BodyLength bytes owned by the record, or null
};
static_assert(offsetof(MessageRecord, BodyLength) == 24, "BodyLength at 24");
static_assert(offsetof(MessageRecord, Body) == (sizeof(void*) == 4 ? 28 : 32), "Body after BodyLength");
static_assert(sizeof(void*) != 4 || sizeof(MessageRecord) == 32, "MessageRecord is 32 bytes");

// One received message or connection event; also the options argument of a
// request (only NeedsReply is read there).
struct SocketEventHeader {
    uint32_t Socket;
    int32_t MessageId;
    int32_t NeedsReply;
    int32_t Serial;
    uint32_t Reserved[2];
};
static_assert(sizeof(SocketEventHeader) == 24, "SocketEventHeader is 24 bytes");
static_assert(offsetof(SocketEventHeader, MessageId) == 4 && offsetof(SocketEventHeader, NeedsReply) == 8 &&
                  offsetof(SocketEventHeader, Serial) == 12,
              "SocketEventHeader layout");

struct NetFrameHeader {
    int32_t Kind;
    int32_t Sequence;
    int32_t CrcFlag;
    uint32_t Crc32;
    uint32_t Reserved4;
    uint32_t Reserved5;
    int32_t MessageId;
    int32_t FragmentNo;
    int32_t LastFragment;
    uint32_t Reserved9;
    int32_t NeedsReply;
    uint32_t Reserved11;
    uint32_t Reserved12;
};
static_assert(sizeof(NetFrameHeader) == FRAME_HEADER_SIZE, "NetFrameHeader is 52 bytes");
static_assert(offsetof(NetFrameHeader, CrcFlag) == 8 && offsetof(NetFrameHeader, Crc32) == 12 &&
                  offsetof(NetFrameHeader, MessageId) == 24 && offsetof(NetFrameHeader, FragmentNo) == 28 &&
                  offsetof(NetFrameHeader, LastFragment) == 32 && offsetof(NetFrameHeader, NeedsReply) == 40,
              "NetFrameHeader layout");

// Word-by-word (de)serialisation, independent of the host's byte order.
void ReadFrameHeader(const uint8_t* p, NetFrameHeader& h);
void WriteFrameHeader(uint8_t* p, const NetFrameHeader& h);
void ReadEventHeader(const uint8_t* p, SocketEventHeader& h);
void WriteEventHeader(uint8_t* p, const SocketEventHeader& h);

// --- packet lists ----------------------------------------------------------

// Empties out, moves all of in into out as a packet list of packets of at
// most maxPacket bytes (1..4000); returns the packet count (0 for an empty
// input or a bad maxPacket, which leaves in as it was). in is empty afterwards.
int ChunkMessage(CByteBuffer& in, CByteBuffer& out, int maxPacket);
// Empties out, moves the data of every packet of the list in in into out and
// returns the packet count. 0 means failure: an empty list (4 bytes or
// fewer), a length word that is negative, above maxPacket or beyond the
// bytes left. in is empty afterwards.
int UnchunkMessage(CByteBuffer& in, CByteBuffer& out, int maxPacket);
// The same over a block of memory.
int UnchunkBytes(const uint8_t* in, unsigned length, CByteBuffer& out, int maxPacket);

// --- message records -------------------------------------------------------

void FreeMessageRecord(MessageRecord* record);
void CopyMessageRecord(MessageRecord* dst, const MessageRecord* src);
// Appends header, BodyLength and body to an emptied out; 0 for a negative
// BodyLength or a missing body.
int BuildMessageBytes(const MessageRecord& record, CByteBuffer& out);
// Message bytes -> codec -> packet list in out; 0 on failure.
int EncodeMessage(const MessageRecord& record, const uint8_t* key, int keyBits, int cipherFlags, int zipFlags,
                  int maxPacket, CByteBuffer& out);
// A complete assembly buffer -> a new header and a new record (new / delete,
// body with new[]); 1 on success, else 0 and neither is returned.
int DecodeMessage(const uint8_t* assembly, int length, SocketEventHeader** header, MessageRecord** record,
                  const uint8_t* key, int keyBits, int cipherFlags, int zipFlags, int maxPacket);
// Frees what DecodeMessage returned (either may be null).
void DeleteSocketEvent(SocketEventHeader* header, MessageRecord* record);

// --- frames ----------------------------------------------------------------

// Whether N, the frame length word, is one a frame of kind 1 or 2 can have:
// 57 .. maxPacket + 56. (A frame of 24 bytes cannot hold those fields.)
bool FrameLengthValid(int n, int maxPacket);
// The checks on [u32 N][N bytes], given the N bytes after the length word:
// the length, PacketLength == N - 56, and the CRC when CrcFlag is not 0.
// Reads nothing beyond the N bytes and changes nothing. 1 when it passes.
int CheckFrame(const uint8_t* frame, int n, int maxPacket);
// Kind 1 or 2 and MessageId, FragmentNo of 1 or more.
bool FrameFieldsValid(const NetFrameHeader& h);
// Appends [56 + L][header][L][data] to out; with crc the CRC-32 over the
// whole frame (CrcFlag and Crc32 zero) goes into Crc32 and CrcFlag becomes 1.
int BuildFrame(CByteBuffer& out, const NetFrameHeader& header, const uint8_t* data, int length, int crc);

// Receives the frames of one message from WriteMessageFrames.
class IFrameSink {
public:
    // header is complete but for the CRC; 0 fails the message.
    virtual int SendFrame(const uint8_t* data, int length, const NetFrameHeader& header) = 0;

protected:
    ~IFrameSink() = default;
};

// One frame per packet of the list: Kind 1, the given MessageId, Sequence
// from *frameCounter (atomic), FragmentNo from 1, LastFragment on the last.
// Fails on a malformed list or a failed frame (frames already sent stay sent).
int WriteMessageFrames(const CByteBuffer& packetList, int32_t messageId, volatile LONG* frameCounter, int needsReply,
                       int maxPacket, IFrameSink& sink);

// Cuts a received byte stream into frames with bounded buffering. The length
// word is checked as soon as its 4 bytes are in: one of 1..56 reports a bad
// frame whose bytes are then skipped; one of 0 or less or above the maximum
// breaks the stream for good (every later Feed fails, nothing more is kept).
class IFrameHandler {
public:
    // frame: the n bytes after the length word. 0 reports a bad frame.
    virtual int OnFrame(const uint8_t* frame, int n) = 0;

protected:
    ~IFrameHandler() = default;
};

class CFrameReader {
public:
    explicit CFrameReader(int maxPacket = YAT_MAX_PACKET);
    // 1 when everything fed so far is in step and every frame was accepted;
    // 0 when a frame was bad or the stream is broken. Frames after a bad one
    // are still handled.
    int Feed(const uint8_t* data, unsigned length, IFrameHandler& handler);
    void Reset();
    bool IsBroken() const { return m_broken; }
    unsigned Buffered() const { return m_have; }

private:
    int m_maxPacket;
    uint8_t m_buf[FRAME_PREFIX_SIZE + YAT_MAX_PACKET];
    unsigned m_have = 0;  // bytes of the current frame in m_buf
    unsigned m_skip = 0;  // bytes of a bad frame still to pass over
    bool m_broken = false;
};

// Appends one fragment to an assembly buffer; fragment 1 starts it with the
// event header {socket, MessageId, NeedsReply, serial, 0, 0}. 0 when the
// assembly would pass YAT_MAX_ASSEMBLY.
int AppendFragment(CByteBuffer& assembly, const NetFrameHeader& h, const uint8_t* data, int length, uint32_t socket,
                   int32_t serial);

enum {
    ASSEMBLY_ERROR = 0,     // report SOCKET_EVENT_ERROR
    ASSEMBLY_IGNORED = 1,   // nothing kept
    ASSEMBLY_ADDED = 2,     // kept, more to come
    ASSEMBLY_COMPLETE = 3,  // GetAssembly() holds the message; call Done()
    ASSEMBLY_DROPPED = 4,   // the message grew past 1 MiB and was dropped
};

// Puts together the kind 1 messages of one peer (worker thread only).
class CMessageAssembler {
public:
    // h comes from a frame that passed CheckFrame; data/length is its packet.
    int AddFrame(const NetFrameHeader& h, const uint8_t* data, int length, uint32_t socket, int32_t serial);
    const CByteBuffer& GetAssembly() const { return m_buffer; }
    void Done() { Abandon(); }
    void Abandon();
    int32_t GetAssemblyId() const { return m_id; }

private:
    CByteBuffer m_buffer;
    int32_t m_id = 0;
    int32_t m_last = 0;
    bool m_complete = false;
};

// Puts together the reply to the one pending request of a peer. Every
// decision on the pending id is taken under the assembler's lock.
class CReplyAssembler {
public:
    // A new pending request (0: none); empties the assembly.
    void SetPending(int32_t id);
    void GetPending(int32_t* id, int32_t* lastFragment);
    // ASSEMBLY_COMPLETE copies the assembly into complete (the request stays
    // pending until TakePending).
    int AddFrame(const NetFrameHeader& h, const uint8_t* data, int length, uint32_t socket, int32_t serial,
                 CByteBuffer& complete);
    // Clears the pending request when it still is id; 1 when it was.
    int TakePending(int32_t id);

private:
    CYatLock m_lock;
    CByteBuffer m_buffer;
    int32_t m_pending = 0;
    int32_t m_last = 0;
    bool m_complete = false;
};
