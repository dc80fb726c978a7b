// The portable part of the game-server socket: codec settings, connection
// serials, the peer table, and the data path without any I/O - frames cut
// from the received bytes, checked and put back together per peer, complete
// messages decoded and handed on, replies matched to the pending request,
// and outgoing messages encoded and framed. CYatSocket (yat_socket.h) adds
// the Windows socket, the worker thread and the waits.
#pragma once

#include "bytebuffer.h"
#include "mfc/collections.h"
#include "yat_lock.h"
#include "yat_types.h"
#include "yat_wire.h"

#include <cstdint>
#include <vector>

// A field that two threads use is read and written only through these
// (counters change through YatInterlockedIncrement and -Decrement).
template <typename T> inline T AtomicRead(const volatile T& field)
{
    return __atomic_load_n(&field, __ATOMIC_SEQ_CST);
}
template <typename T> inline void AtomicWrite(volatile T& field, T value)
{
    __atomic_store_n(&field, value, __ATOMIC_SEQ_CST);
}

// One remote end of a connection (one per connection in this system).
struct PeerInfo {
    PeerInfo();
    ~PeerInfo();
    PeerInfo(const PeerInfo&) = delete;
    PeerInfo& operator=(const PeerInfo&) = delete;

    bool IsClosing() const { return AtomicRead(Closing) > 0; }

    volatile LONG Closing = 0;  // above 0 refuses every send
    void* Event = nullptr;      // the reply event (a HANDLE on Windows)
    // Lock A: the last complete reply and the request id it answers.
    CYatLock ReplyLock;
    MessageRecord Reply;
    int32_t ReplyId = 0;
    // Worker thread only: bytes not yet cut into frames, and the kind 1
    // message being put together. Received holds what was read but not yet
    // handed to the reader (the bytes behind a bad frame, or a length word
    // that is not whole yet); FrameLeft counts the bytes of the frame being
    // handed over that are still to come (0: a length word is next).
    CByteBuffer Received;
    unsigned FrameLeft = 0;
    CFrameReader Reader;
    CMessageAssembler Messages;
    // Lock B (inside): the reply being put together and the pending id.
    CReplyAssembler Replies;
    volatile LONG MessageCounter = 0;
    volatile LONG FrameCounter = 0;
};

typedef std::vector<PeerInfo*> PeerList;

// "%s:%d" of host (null counts as "") and port.
CString MakePeerKey(const char* host, int port);
// The process-wide connection serial counter: 1 for the first call.
LONG NextSequence();

class CYatSocketCore {
public:
    CYatSocketCore(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags, int crcOnSend, int maxPacket);
    virtual ~CYatSocketCore();
    CYatSocketCore(const CYatSocketCore&) = delete;
    CYatSocketCore& operator=(const CYatSocketCore&) = delete;

    virtual int SetCodec(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags);
    virtual LONG GetSerial();
    virtual void SetSerial(LONG serial);

    // --- peer table (socket lock) --------------------------------------
    virtual void MarkPeersClosing();
    virtual void RemoveAllPeers();
    virtual PeerInfo* AddPeer(const char* host, int port);
    virtual PeerInfo* FindPeer(const char* host, int port, CString& key);
    virtual PeerInfo* GetFirstPeer(CString& key);
    virtual void SetPeer(const char* host, int port, PeerInfo* peer);
    // The peer keyed by host and port, else the first peer.
    PeerInfo* PickPeer(const char* host, int port);
    int GetPeerCount();

    // --- receiving (worker thread) -------------------------------------
    // Hands bytes read from the stream to the peer's frame reader, one frame
    // at a time. 1 when every frame was taken. 0 at the first bad frame,
    // which is dropped: the bytes behind it wait in the peer (see
    // HandleWaitingFrames), so that its SOCKET_EVENT_ERROR goes out before
    // anything that follows it. 0 also when the stream is out of step
    // (IsOutOfStep): nothing of it is kept then, now or later.
    int ReceivePeerData(PeerInfo* peer, const uint8_t* data, unsigned length);
    // Goes on with the bytes waiting behind a bad frame; the same results.
    int HandleWaitingFrames(PeerInfo* peer);
    // Whether HandleWaitingFrames has bytes to take without a new read.
    bool HasWaitingFrames(const PeerInfo* peer) const;
    // Whether a length word of 0 or less, or past the maximum, broke the
    // peer's stream: no frame boundary can be found after it.
    bool IsOutOfStep(const PeerInfo* peer) const;
    virtual int ValidateFrame(const uint8_t* frame, int n, PeerInfo* peer);
    virtual int HandleFrame(const uint8_t* frame, int n, PeerInfo* peer);
    virtual int OnMessageComplete(const uint8_t* assembly, int length, PeerInfo* peer);
    virtual int OnReplyComplete(const uint8_t* assembly, int length, PeerInfo* peer);
    virtual void SetPendingRequest(int32_t id, PeerInfo* peer);
    virtual void GetPendingRequest(int32_t* id, int32_t* lastFragment, PeerInfo* peer);

    // --- sending (caller's thread) -------------------------------------
    // Message bytes -> codec (overrides when not 0) -> packet list.
    int EncodeRequest(const MessageRecord& request, int cipherOverride, int zipOverride, CByteBuffer& packets);
    // One frame per packet; a message that needs a reply becomes the
    // peer's pending request (its reply event reset before the first frame).
    virtual int SendMessageFrames(const CByteBuffer& packets, int needsReply, int crc, const char* host, int port,
                                  int32_t* messageId = nullptr);
    virtual int SendFrame(const uint8_t* data, int length, const NetFrameHeader& header, int crc, PeerInfo* peer);
    // [u32 L][data] without a frame (the greeting).
    virtual int SendRaw(const uint8_t* data, int length, const char* host, int port);
    virtual int Chunk(CByteBuffer& in, CByteBuffer& out, int maxPacket);
    virtual int Unchunk(CByteBuffer& in, CByteBuffer& out, int maxPacket);

    // Moves the reply to request id into *reply (the caller owns its body)
    // and returns 1; when the peer holds no reply to id (nothing yet, or a
    // late one to an older request), resets the reply event under the reply
    // lock and returns 0.
    int TakeReply(PeerInfo* peer, int32_t id, MessageRecord* reply);

    uint32_t GetSocketValue() const { return m_socketValue; }
    // Requests inside the socket (see Close).
    LONG GetRequestsInFlight() const { return AtomicRead(m_inFlight); }

protected:
    // --- what the platform provides ------------------------------------
    // Writes the whole buffer; returns the bytes written.
    virtual int SendAll(CByteBuffer& data, const char* host, int port) = 0;
    virtual int IsAlive() = 0;
    // Hands a received message or connection event to its one receiver,
    // which owns it from then on; false leaves it with the caller.
    virtual bool PostSocketEvent(SocketEventHeader* header, MessageRecord* record) = 0;
    virtual void* CreatePeerEvent() { return nullptr; }
    virtual void DeletePeerEvent(void* event) {}
    virtual void SetPeerEvent(PeerInfo* peer) {}
    virtual void ResetPeerEvent(PeerInfo* peer) {}

    // The peers of the table, which is emptied when remove is set.
    void CollectPeers(PeerList& peers, bool remove);
    int Decode(const uint8_t* assembly, int length, SocketEventHeader** header, MessageRecord** record);
    // Posts a connection event of this type (SOCKET_EVENT_*).
    void PostConnectionEvent(int type);
    void FreePeer(PeerInfo* peer);
    // Hands p[0, size) to the reader a frame at a time; stops after a bad
    // frame or before a length word that is not whole. The bytes taken.
    unsigned FeedFrames(PeerInfo* peer, const uint8_t* p, unsigned size, int& ok);

    uint32_t m_socketValue = 0;  // the handle as events carry it
    volatile LONG m_serial = 0;
    const uint8_t* m_key = nullptr;
    int m_keyBits = 0;
    int m_cipherFlags = 0;
    int m_zipFlags = 0;
    int m_crcOnSend = 0;
    int m_maxPacket = YAT_MAX_PACKET;
    CYatLock m_socketLock;
    CMapStringToPtr m_peers{10};
    volatile LONG m_inFlight = 0;
};
