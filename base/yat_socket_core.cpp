/*
 * Turns a byte stream into messages and messages into frames, leaving the socket calls themselves
 * to the derived class. Incoming bytes go through ReceivePeerData and FeedFrames to the peer's
 * reader, whose complete frames come back to HandleFrame; finished messages are decoded and posted
 * to the receiver, while a finished reply is stored in the peer for TakeReply. Outgoing requests
 * are encoded by EncodeRequest and then written frame by frame by SendMessageFrames. The peer
 * table is shared between threads under m_socketLock, and the stored reply is guarded by the
 * peer's ReplyLock.
 */
#include "yat_socket_core.h"

#include "yat_codec.h"
#include "yat_le.h"
#include "yatlog.h"

#include <cstring>

namespace {

volatile LONG g_serialCounter = 0;

// Hands each frame the reader cuts to the socket's check and assembly.
class CPeerFrameHandler : public IFrameHandler {
public:
    CPeerFrameHandler(CYatSocketCore& socket, PeerInfo* peer) : m_socket(socket), m_peer(peer) {}
    int OnFrame(const uint8_t* frame, int n) override
    {
        return m_socket.ValidateFrame(frame, n, m_peer) && m_socket.HandleFrame(frame, n, m_peer);
    }

private:
    CYatSocketCore& m_socket;
    PeerInfo* m_peer;
};

// Writes the frames of one message through the socket.
class CPeerFrameSink : public IFrameSink {
public:
    CPeerFrameSink(CYatSocketCore& socket, PeerInfo* peer, int crc) : m_socket(socket), m_peer(peer), m_crc(crc) {}
    int SendFrame(const uint8_t* data, int length, const NetFrameHeader& header) override
    {
        return m_socket.SendFrame(data, length, header, m_crc, m_peer);
    }

private:
    CYatSocketCore& m_socket;
    PeerInfo* m_peer;
    int m_crc;
};

}  // namespace

PeerInfo::PeerInfo()
{
    memset(&Reply, 0, sizeof Reply);
}

PeerInfo::~PeerInfo()
{
    FreeMessageRecord(&Reply);
}

// Host "game" and port 7000 give "game:7000"; a null host with port 0 gives ":0". Hosts are cut at
// 127 characters, so longer names that share those characters and the port share a key.
CString MakePeerKey(const char* host, int port)
{
    CString key;
    key.Format("%.127s:%d", host ? host : "", port);
    return key;
}

LONG NextSequence()
{
    return YatInterlockedIncrement(&g_serialCounter);
}

// A maxPacket outside 1 to YAT_MAX_PACKET, such as 0 or -5, becomes YAT_MAX_PACKET; EncodeRequest
// divides by the value and relies on it not being 0.
CYatSocketCore::CYatSocketCore(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags, int crcOnSend,
                               int maxPacket)
    : m_key(key), m_keyBits(keyBits), m_cipherFlags(cipherFlags), m_zipFlags(zipFlags), m_crcOnSend(crcOnSend),
      m_maxPacket(maxPacket >= 1 && maxPacket <= YAT_MAX_PACKET ? maxPacket : YAT_MAX_PACKET)
{
}

CYatSocketCore::~CYatSocketCore()
{
    // The owner closes first; what is left are records no worker can reach.
    PeerList peers;
    CollectPeers(peers, true);
    for (PeerInfo* peer : peers) {
        // Plain delete and not FreePeer, since the derived class that implements DeletePeerEvent
        // no longer exists at this point.
        delete peer;
    }
}

// Copies the pointers under the lock so that callers can wait or call out without holding it. With
// remove set the table is emptied in the same locked step, and the caller then owns the peers.
void CYatSocketCore::CollectPeers(PeerList& peers, bool remove)
{
    CYatLockGuard guard(m_socketLock);
    POSITION pos = m_peers.GetStartPosition();
    while (pos) {
        CString key;
        void* value = nullptr;
        m_peers.GetNextAssoc(pos, key, value);
        peers.push_back(static_cast<PeerInfo*>(value));
    }
    if (remove) {
        m_peers.RemoveAll();
    }
}

int CYatSocketCore::SetCodec(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags)
{
    m_key = key;
    m_keyBits = keyBits;
    m_cipherFlags = cipherFlags;
    m_zipFlags = zipFlags;
    return 1;
}

LONG CYatSocketCore::GetSerial()
{
    return AtomicRead(m_serial);
}

void CYatSocketCore::SetSerial(LONG serial)
{
    AtomicWrite(m_serial, serial);
}

// --- peers -------------------------------------------------------------

void CYatSocketCore::FreePeer(PeerInfo* peer)
{
    if (!peer) {
        return;
    }
    DeletePeerEvent(peer->Event);
    peer->Event = nullptr;
    delete peer;
}

void CYatSocketCore::MarkPeersClosing()
{
    // Peers leave the table only in Close, after this.
    PeerList peers;
    CollectPeers(peers, false);
    for (PeerInfo* peer : peers) {
        YatInterlockedIncrement(&peer->Closing);
    }
}

void CYatSocketCore::RemoveAllPeers()
{
    PeerList peers;
    CollectPeers(peers, true);
    for (PeerInfo* peer : peers) {
        FreePeer(peer);
    }
}

PeerInfo* CYatSocketCore::AddPeer(const char* host, int port)
{
    PeerInfo* peer = new PeerInfo;
    peer->Event = CreatePeerEvent();
    CString key = MakePeerKey(host, port);
    CYatLockGuard guard(m_socketLock);
    void* old = nullptr;
    // The map holds one peer per key, so an entry that is about to be replaced is freed here or it
    // would be lost.
    if (m_peers.Lookup(key, old)) {
        FreePeer(static_cast<PeerInfo*>(old));
    }
    m_peers.SetAt(key, peer);
    return peer;
}

PeerInfo* CYatSocketCore::FindPeer(const char* host, int port, CString& key)
{
    key = MakePeerKey(host, port);
    CYatLockGuard guard(m_socketLock);
    void* value = nullptr;
    return m_peers.Lookup(key, value) ? static_cast<PeerInfo*>(value) : nullptr;
}

PeerInfo* CYatSocketCore::GetFirstPeer(CString& key)
{
    CYatLockGuard guard(m_socketLock);
    POSITION pos = m_peers.GetStartPosition();
    if (!pos) {
        return nullptr;
    }
    void* value = nullptr;
    m_peers.GetNextAssoc(pos, key, value);
    return static_cast<PeerInfo*>(value);
}

void CYatSocketCore::SetPeer(const char* host, int port, PeerInfo* peer)
{
    CYatLockGuard guard(m_socketLock);
    m_peers.SetAt(MakePeerKey(host, port), peer);
}

// Falls back to the first peer in the table when the key is unknown. Callers that pass no host
// depend on this: a request with the default null host and port 0 looks for ":0" and ends up with
// the connection's peer. With an empty table the result is null.
PeerInfo* CYatSocketCore::PickPeer(const char* host, int port)
{
    CString key;
    PeerInfo* peer = FindPeer(host, port, key);
    return peer ? peer : GetFirstPeer(key);
}

int CYatSocketCore::GetPeerCount()
{
    CYatLockGuard guard(m_socketLock);
    return m_peers.GetCount();
}

// --- receiving -----------------------------------------------------------

unsigned CYatSocketCore::FeedFrames(PeerInfo* peer, const uint8_t* p, unsigned size, int& ok)
{
    CPeerFrameHandler handler(*this, peer);
    unsigned used = 0;
    ok = 1;
    while (used < size) {
        unsigned left = size - used;
        // The input is cut so that the reader gets a length word and the bytes behind it in
        // separate calls. Ten bytes starting with a length word of 20: the first round feeds 4 and
        // sets FrameLeft to 20, the second feeds the other 6 and leaves 14 for the next call.
        // FrameLeft lives in the peer, so a frame may spread over many reads.
        bool lengthWord = peer->FrameLeft == 0;
        unsigned take = 4;
        if (lengthWord) {
            // Alone, so that the reader checks it before anything behind it.
            if (left < 4) {
                // One to three bytes of a length word are left unused; the caller keeps them until
                // the rest arrives.
                break;
            }
        } else {
            take = left < peer->FrameLeft ? left : peer->FrameLeft;
        }
        int fed = peer->Reader.Feed(p + used, take, handler);
        if (lengthWord) {
            // A bad length word leaves its frame to be passed over, or the
            // stream broken, where FrameLeft no longer matters.
            int32_t n = GetLE32s(p + used);
            peer->FrameLeft = n > 0 ? static_cast<unsigned>(n) : 0;
        } else {
            peer->FrameLeft -= take;
        }
        used += take;
        if (!fed) {
            ok = 0;
            break;
        }
    }
    return used;
}

int CYatSocketCore::ReceivePeerData(PeerInfo* peer, const uint8_t* data, unsigned length)
{
    if (!peer || (length > 0 && !data) || IsOutOfStep(peer)) {
        return 0;
    }
    if (peer->Received.GetSize() > 0) {
        // Behind what is waiting.
        if (length > 0) {
            peer->Received.Append(data, length);
        }
        return HandleWaitingFrames(peer);
    }
    int ok = 1;
    unsigned used = FeedFrames(peer, data, length, ok);
    if (!IsOutOfStep(peer) && used < length) {
        // Keeps what was not consumed, be it a piece of a length word or the frames behind a bad
        // one, for the next call. For a broken stream nothing is kept.
        peer->Received.Append(data + used, length - used);
    }
    return ok;
}

int CYatSocketCore::HandleWaitingFrames(PeerInfo* peer)
{
    if (!peer) {
        return 0;
    }
    if (IsOutOfStep(peer)) {
        peer->Received.Reset();
        return 0;
    }
    int ok = 1;
    unsigned used = FeedFrames(peer, peer->Received.GetData(), peer->Received.GetSize(), ok);
    if (IsOutOfStep(peer)) {
        peer->Received.Reset();
    } else {
        peer->Received.Discard(used);
    }
    return ok;
}

bool CYatSocketCore::HasWaitingFrames(const PeerInfo* peer) const
{
    if (!peer || IsOutOfStep(peer)) {
        return false;
    }
    unsigned size = peer->Received.GetSize();
    // In the middle of a frame a single byte can be fed, but a new frame needs its four-byte
    // length word. Without this difference two leftover bytes would count as waiting for ever, and
    // ReceiveChunk would no longer read the socket that holds the rest.
    return peer->FrameLeft > 0 ? size > 0 : size >= 4;
}

bool CYatSocketCore::IsOutOfStep(const PeerInfo* peer) const
{
    return peer && peer->Reader.IsBroken();
}

int CYatSocketCore::ValidateFrame(const uint8_t* frame, int n, PeerInfo* peer)
{
    return CheckFrame(frame, n, m_maxPacket);
}

int CYatSocketCore::HandleFrame(const uint8_t* frame, int n, PeerInfo* peer)
{
    if (!peer || n < FRAME_FIXED_SIZE) {
        return 0;
    }
    NetFrameHeader h;
    ReadFrameHeader(frame, h);
    if (!FrameFieldsValid(h)) {
        return 0;
    }
    const uint8_t* data = frame + FRAME_FIXED_SIZE;
    int length = n - FRAME_FIXED_SIZE;
    int32_t serial = GetSerial();
    if (h.Kind == FRAME_MESSAGE) {
        int r = peer->Messages.AddFrame(h, data, length, m_socketValue, serial);
        if (r == ASSEMBLY_ERROR) {
            return 0;
        }
        if (r == ASSEMBLY_DROPPED) {
            // A message that is too long is logged and passed over; the stream itself is in order,
            // so the frame does not count as bad.
            YatLogPrintf("message %ld dropped: too long", static_cast<long>(h.MessageId));
        }
        if (r == ASSEMBLY_COMPLETE) {
            const CByteBuffer& a = peer->Messages.GetAssembly();
            OnMessageComplete(a.GetData(), static_cast<int>(a.GetSize()), peer);
            peer->Messages.Done();
        }
        return 1;
    }
    CByteBuffer complete;
    int r = peer->Replies.AddFrame(h, data, length, m_socketValue, serial, complete);
    if (r == ASSEMBLY_ERROR) {
        return 0;
    }
    if (r == ASSEMBLY_DROPPED) {
        YatLogPrintf("reply %ld dropped: too long", static_cast<long>(h.MessageId));
    }
    if (r == ASSEMBLY_COMPLETE) {
        OnReplyComplete(complete.GetData(), static_cast<int>(complete.GetSize()), peer);
    }
    return 1;
}

int CYatSocketCore::Decode(const uint8_t* assembly, int length, SocketEventHeader** header, MessageRecord** record)
{
    return DecodeMessage(assembly, length, header, record, m_key, m_keyBits, m_cipherFlags, m_zipFlags, m_maxPacket);
}

int CYatSocketCore::OnMessageComplete(const uint8_t* assembly, int length, PeerInfo* peer)
{
    SocketEventHeader* header = nullptr;
    MessageRecord* record = nullptr;
    if (!Decode(assembly, length, &header, &record)) {
        return 0;
    }
    // The receiver owns header and record once they are posted; if posting fails they are still
    // ours to delete.
    if (!PostSocketEvent(header, record)) {
        DeleteSocketEvent(header, record);
    }
    return 1;
}

int CYatSocketCore::OnReplyComplete(const uint8_t* assembly, int length, PeerInfo* peer)
{
    SocketEventHeader* header = nullptr;
    MessageRecord* record = nullptr;
    if (!Decode(assembly, length, &header, &record)) {
        return 0;
    }
    int32_t id = header->MessageId;
    delete header;
    // Only the request that still waits for this id gets it; a newer one
    // has replaced it otherwise, and the reply is dropped.
    if (!peer->Replies.TakePending(id)) {
        DeleteSocketEvent(nullptr, record);
        return 1;
    }
    {
        CYatLockGuard guard(peer->ReplyLock);
        FreeMessageRecord(&peer->Reply);
        peer->Reply = *record;  // takes the body over
        peer->ReplyId = id;
    }
    delete record;
    // Signalled after the reply is in place, so that a waiter that wakes finds it.
    SetPeerEvent(peer);
    return 1;
}

void CYatSocketCore::SetPendingRequest(int32_t id, PeerInfo* peer)
{
    if (peer) {
        peer->Replies.SetPending(id);
    }
}

void CYatSocketCore::GetPendingRequest(int32_t* id, int32_t* lastFragment, PeerInfo* peer)
{
    if (peer) {
        peer->Replies.GetPending(id, lastFragment);
    }
}

int CYatSocketCore::TakeReply(PeerInfo* peer, int32_t id, MessageRecord* reply)
{
    if (!peer) {
        return 0;
    }
    CYatLockGuard guard(peer->ReplyLock);
    // Checked under ReplyLock: if the reply was stored before this point, the ids match; if it is
    // stored afterwards, its signal comes after the reset below and wakes the waiter again.
    // ReplyId 0 stands for an empty slot, so id 0 is refused.
    if (id == 0 || peer->ReplyId != id) {
        ResetPeerEvent(peer);
        return 0;
    }
    if (reply) {
        *reply = peer->Reply;  // the body moves to the caller
        // The slot is zeroed because the caller now owns the body, which the peer's destructor
        // would otherwise free as well.
        memset(&peer->Reply, 0, sizeof peer->Reply);
    } else {
        FreeMessageRecord(&peer->Reply);
    }
    peer->ReplyId = 0;
    return 1;
}

void CYatSocketCore::PostConnectionEvent(int type)
{
    auto* header = new SocketEventHeader;
    memset(header, 0, sizeof *header);
    header->Socket = m_socketValue;
    header->Serial = GetSerial();
    auto* record = new MessageRecord;
    memset(record, 0, sizeof *record);
    record->Header.Type = type;
    if (!PostSocketEvent(header, record)) {
        DeleteSocketEvent(header, record);
    }
}

// --- sending ---------------------------------------------------------------

int CYatSocketCore::EncodeRequest(const MessageRecord& request, int cipherOverride, int zipOverride,
                                  CByteBuffer& packets)
{
    CByteBuffer bytes;
    if (!BuildMessageBytes(request, bytes)) {
        return 0;
    }
    // An override of 0 selects the socket's own setting, so a request cannot switch either one off
    // by passing 0.
    CYatCodec codec(m_key, m_keyBits, cipherOverride ? cipherOverride : m_cipherFlags,
                    zipOverride ? zipOverride : m_zipFlags);
    if (!codec.Process(bytes, CODEC_ENCODE)) {
        return 0;
    }
    // One block for the whole list (the buffer grows by what each append needs).
    unsigned size = bytes.GetSize();
    packets.Reset();
    // Allows four bytes for each started packet: 10000 bytes with a maximum of 4000 reserve 10000
    // + 4 * 3 = 10012.
    packets.Reserve(size + 4 * (size / static_cast<unsigned>(m_maxPacket) + 1));
    return Chunk(bytes, packets, m_maxPacket) > 0;
}

int CYatSocketCore::SendMessageFrames(const CByteBuffer& packets, int needsReply, int crc, const char* host, int port,
                                      int32_t* messageId)
{
    PeerInfo* peer = PickPeer(host, port);
    if (!peer || peer->IsClosing() || !IsAlive()) {
        return 0;
    }
    int32_t id = YatInterlockedIncrement(&peer->MessageCounter);
    if (messageId) {
        *messageId = id;
    }
    if (needsReply) {
        // Both steps come before the first frame is written, because the reply can arrive while
        // this thread is still sending. A reply whose id is not yet pending would be dropped, and
        // a late reset would wipe out its signal.
        SetPendingRequest(id, peer);
        ResetPeerEvent(peer);
    }
    CPeerFrameSink sink(*this, peer, crc);
    return WriteMessageFrames(packets, id, &peer->FrameCounter, needsReply, m_maxPacket, sink);
}

int CYatSocketCore::SendFrame(const uint8_t* data, int length, const NetFrameHeader& header, int crc, PeerInfo* peer)
{
    if (!IsAlive()) {
        return 0;
    }
    CByteBuffer frame;
    if (!BuildFrame(frame, header, data, length, crc == 1 || m_crcOnSend)) {
        return 0;
    }
    // A partly written frame counts as a failure: SendAll then returns fewer bytes than the prefix
    // and the data together.
    return SendAll(frame, nullptr, 0) == length + FRAME_PREFIX_SIZE;
}

int CYatSocketCore::SendRaw(const uint8_t* data, int length, const char* host, int port)
{
    if (length < 0 || (length > 0 && !data)) {
        return 0;
    }
    CByteBuffer block;
    // Little-endian length word: 300 is 0x12C and goes out as 2C 01 00 00.
    uint8_t word[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                       static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    block.Append(word, 4);
    if (length) {
        block.Append(data, static_cast<unsigned>(length));
    }
    return SendAll(block, host, port) == length + 4;
}

int CYatSocketCore::Chunk(CByteBuffer& in, CByteBuffer& out, int maxPacket)
{
    return ChunkMessage(in, out, maxPacket);
}

int CYatSocketCore::Unchunk(CByteBuffer& in, CByteBuffer& out, int maxPacket)
{
    return UnchunkMessage(in, out, maxPacket);
}
