// The socket's data path without a network: what it writes for a request,
// how it takes frames apart and puts messages together, and which request
// a reply completes.
#include "server_frames.h"
#include "test_receiver.h"
#include "yat_socket_core.h"

#include <gtest/gtest.h>

namespace {

// Holds copies of one posted event, because PostSocketEvent deletes the originals before it
// returns.
struct Posted {
    SocketEventHeader header;
    int32_t type;
    std::vector<uint8_t> body;
};

// A socket whose wire is a byte buffer and whose receiver is a list.
class CWireSocket : public CYatSocketCore {
public:
    // The socket value and the serial are set to fixed numbers so that a test can look for 0x1234
    // and 7 in the header of a posted message. The one peer is added with an empty host and port
    // 0, which gives it the key ":0".
    CWireSocket() : CYatSocketCore(TestKey(), 128, CODEC_AES, 0, 1, YAT_MAX_PACKET)
    {
        m_socketValue = 0x1234;
        SetSerial(7);
        peer = AddPeer("", 0);
    }

    // Encodes the request first and cuts it into frames second; when encoding fails it returns 0
    // and leaves id as it was. id receives the number given to the message and may be null.
    int Send(int32_t type, const std::vector<uint8_t>& body, int needsReply, int32_t* id)
    {
        CByteBuffer packets;
        MessageRecord r = MakeRecord(type, body);
        if (!EncodeRequest(r, 0, 0, packets)) {
            return 0;
        }
        return SendMessageFrames(packets, needsReply, 0, nullptr, 0, id);
    }
    // Hands the bytes over as one network read. A result of 0 means the read failed at some frame;
    // an incomplete last frame is no failure and still gives 1.
    int Feed(const std::vector<uint8_t>& bytes) { return ReceivePeerData(peer, bytes.data(), bytes.size()); }
    // What the worker does on the notifications after a failed one.
    int FeedThenDrain(const std::vector<uint8_t>& bytes, std::vector<int32_t>& events)
    {
        // events receives the message types in the order they arrive, with SOCKET_EVENT_ERROR at
        // the place of each failure, and the result counts the failures. For good, bad, bad, good
        // the list is type, error, error, type and the result is 2.
        int failures = 0;
        auto step = [&](int ok) {
            if (!ok) {
                ++failures;
                events.push_back(SOCKET_EVENT_ERROR);
            }
        };
        // Copies only the entries from noted onwards. noted is a member and not a local, so a
        // second call, as for a frame split over two reads, does not list older messages again.
        auto note = [&] {
            for (size_t i = noted; i < posted.size(); ++i) {
                events.push_back(posted[i].type);
            }
            noted = posted.size();
        };
        int ok = Feed(bytes);
        // Messages are noted before the result is, because a failing call first posts the good
        // frames that stand ahead of the bad one. The other order would put the error in front of
        // them.
        note();
        step(ok);
        // A pass ends at the next bad frame, so a failed pass can leave frames waiting and the
        // loop must go on after it.
        while (HasWaitingFrames(peer)) {
            int ok = HandleWaitingFrames(peer);
            note();
            step(ok);
        }
        return failures;
    }

    PeerInfo* peer;
    size_t noted = 0;
    CByteBuffer wire;
    bool alive = true;
    std::vector<Posted> posted;
    int signals = 0;

protected:
    int SendAll(CByteBuffer& data, const char*, int) override
    {
        // The size has to be read before Reset empties the buffer; it is returned as the number of
        // bytes sent, so every send succeeds in full.
        int n = static_cast<int>(data.GetSize());
        wire.Append(data.GetData(), data.GetSize());
        data.Reset();
        return n;
    }
    int IsAlive() override { return alive; }
    bool PostSocketEvent(SocketEventHeader* header, MessageRecord* record) override
    {
        // This override owns both records once it is called: it copies what the tests look at, the
        // body only when there is one, and then deletes them.
        Posted p{*header, record->Header.Type, {}};
        if (record->BodyLength > 0) {
            p.body.assign(record->Body, record->Body + record->BodyLength);
        }
        posted.push_back(p);
        DeleteSocketEvent(header, record);
        return true;
    }
    // Counts the wake-ups instead of setting an event, so a test can tell at which fragment a
    // reply became complete.
    void SetPeerEvent(PeerInfo*) override { ++signals; }
};

TEST(SocketCore, RequestsAreFramedWithIdsCrcAndThePendingReply)
{
    CWireSocket s;
    std::vector<uint8_t> big = Pattern(9000, 3);
    int32_t id1 = 0, id2 = 0;
    ASSERT_TRUE(s.Send(201001, big, 1, &id1));
    // Starts at a value that is no message id, so a call that wrote nothing would show up in the
    // comparison.
    int32_t pending = -1;
    s.GetPendingRequest(&pending, nullptr, s.peer);
    EXPECT_EQ(pending, 1);
    ASSERT_TRUE(s.Send(211000, {}, 0, &id2));
    EXPECT_EQ(id1, 1);
    EXPECT_EQ(id2, 2);
    s.GetPendingRequest(&pending, nullptr, s.peer);
    EXPECT_EQ(pending, 1) << "a message without reply leaves the pending request";

    // Every frame carries its CRC (CRC-on-send), and the server reads both.
    const uint8_t* p = s.wire.GetData();
    // Steps over the wire by the length words. A length word does not count itself, so a frame
    // takes 4 + n bytes, and the walk must end exactly at the end of the buffer.
    unsigned pos = 0;
    int frames = 0;
    while (pos < s.wire.GetSize()) {
        int32_t n = GetLE32s(p + pos);
        EXPECT_EQ(GetLE32(p + pos + 4 + 8), 1u) << "CrcFlag of frame " << frames;
        EXPECT_EQ(CheckFrame(p + pos + 4, n, YAT_MAX_PACKET), 1);
        pos += 4 + static_cast<unsigned>(n);
        ++frames;
    }
    EXPECT_EQ(frames, 4);  // 9000 message bytes -> 3 packets, then 1
    // Decoding with the same key shows that the frames carry the original message, not just that
    // they are well formed.
    CTestReceiver server(TestKey(), 128);
    ASSERT_EQ(server.Feed(s.wire.GetData(), s.wire.GetSize()), 1);
    ASSERT_EQ(server.received.size(), 2u);
    EXPECT_EQ(server.received[0].message.Type, 201001);
    EXPECT_EQ(server.received[0].header.NeedsReply, 1);
    EXPECT_EQ(server.received[0].body, big);
    EXPECT_EQ(server.received[1].header.MessageId, 2);
    EXPECT_EQ(server.received[1].header.NeedsReply, 0);
}

TEST(SocketCore, NothingIsWrittenToAClosingPeerOrADeadConnection)
{
    CWireSocket s;
    s.alive = false;
    EXPECT_FALSE(s.Send(1, {1}, 0, nullptr));
    // The connection is alive again, so the second refusal can only come from the closing mark.
    s.alive = true;
    s.MarkPeersClosing();
    EXPECT_FALSE(s.Send(1, {1}, 0, nullptr));
    EXPECT_EQ(s.wire.GetSize(), 0u);
}

TEST(SocketCore, GreetingIsARawLengthAndItsBytes)
{
    CWireSocket s;
    // The length 4 takes in the terminating zero of the text. The expected bytes show a plain
    // little-endian length and the text as it is, with no frame header and no encryption.
    ASSERT_TRUE(s.SendRaw(reinterpret_cast<const uint8_t*>("hi!"), 4, nullptr, 0));
    std::vector<uint8_t> expect = {4, 0, 0, 0, 'h', 'i', '!', 0};
    EXPECT_EQ(Contents(s.wire), expect);
}

TEST(SocketCore, MessageFedOneByteAtATimeArrivesOnceAndWhole)
{
    CWireSocket s;
    std::vector<uint8_t> body = Pattern(100, 9);
    // Packets of 64 bytes spread the message over three frames, so both the frame reader and the
    // assembly have to keep their state between calls.
    auto frames = ServerFrames(FRAME_MESSAGE, 5, 211110, body, 64);
    ASSERT_EQ(frames.size(), 3u);
    std::vector<uint8_t> all = Joined(frames);
    for (uint8_t b : all) {
        // A partly received frame must count as success, since the worker would otherwise report
        // an error for an ordinary short read.
        ASSERT_EQ(s.Feed({b}), 1);
    }
    ASSERT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.posted[0].type, 211110);
    EXPECT_EQ(s.posted[0].body, body);
    EXPECT_EQ(s.posted[0].header.MessageId, 5);
    EXPECT_EQ(s.posted[0].header.Serial, 7);
    EXPECT_EQ(s.posted[0].header.Socket, 0x1234u);
}

TEST(SocketCore, FiftyFramesInOneReadArriveInOrder)
{
    CWireSocket s;
    std::vector<uint8_t> all;
    for (int i = 1; i <= 50; ++i) {
        // Id, type and body all come from i, so a lost, repeated or swapped message shows in the
        // comparison below. Message 3, for example, has type 300003 and the body {3}.
        AppendTo(all, Joined(ServerFrames(FRAME_MESSAGE, i, 300000 + i, {static_cast<uint8_t>(i)})));
    }
    ASSERT_EQ(s.Feed(all), 1);
    ASSERT_EQ(s.posted.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(s.posted[i].type, 300001 + i);
        EXPECT_EQ(s.posted[i].body, std::vector<uint8_t>{uint8_t(i + 1)});
    }
}

TEST(SocketCore, BadFramesFailTheReadAndWhatFollowsStillArrives)
{
    std::vector<uint8_t> packet = Pattern(20, 1);
    std::vector<uint8_t> badCrc = RawFrame(FrameHeader(FRAME_MESSAGE, 1, 1, 1), packet, 1);
    // The length word takes 4 bytes and the fixed part 56, so the packet starts at offset 60 and
    // this changes its byte 10. The header stays valid and only the CRC can reveal the change.
    badCrc[70] ^= 0x01;
    // The length word is true but 24 bytes cannot hold the 56-byte fixed part. The reader still
    // knows where the next frame starts, which is why the stream survives it.
    std::vector<uint8_t> shortFrame = {24, 0, 0, 0};
    AppendTo(shortFrame, std::vector<uint8_t>(24, 0));
    // Built without a CRC so that the wrong length is what has to fail, not a checksum over
    // changed bytes. The packet length is the last word of the fixed part, at 4 + 52 = 56, and
    // says 19 for a packet of 20.
    std::vector<uint8_t> lengthMismatch = RawFrame(FrameHeader(FRAME_MESSAGE, 1, 1, 1), packet, 0);
    PutLE32(&lengthMismatch[56], 19);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"changed bit", badCrc},
        {"kind 3", RawFrame(FrameHeader(3, 1, 1, 1), packet, 1)},
        {"message id 0", RawFrame(FrameHeader(FRAME_MESSAGE, 0, 1, 1), packet, 1)},
        {"fragment 0", RawFrame(FrameHeader(FRAME_MESSAGE, 1, 0, 1), packet, 1)},
        {"24-byte frame", shortFrame},
        {"packet length", lengthMismatch},
        {"reply without request", Joined(ServerFrames(FRAME_REPLY, 1, 10, {1, 2}))},
    };
    for (const Case& c : cases) {
        // Each case gets its own socket, so the posted list can hold nothing but the one good
        // message. No request was sent on it either, which is what makes the reply case a failure.
        CWireSocket s;
        EXPECT_EQ(s.Feed(c.bytes), 0) << c.name;
        EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_MESSAGE, 9, 211020, {7}))), 1) << c.name;
        ASSERT_EQ(s.posted.size(), 1u) << c.name;
        EXPECT_EQ(s.posted[0].type, 211020) << c.name;
    }
    // A length word of 0 puts the stream out of step for good.
    CWireSocket s;
    // Unlike the cases above, a wrong length word leaves no way to find the next frame, so even a
    // good frame is refused afterwards.
    EXPECT_EQ(s.Feed({0, 0, 0, 0}), 0);
    EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_MESSAGE, 9, 211020, {7}))), 0);
    EXPECT_TRUE(s.posted.empty());
}

// Every frame behind a bad one waits until the bad one was reported, also
// when all of them came in one read.
TEST(SocketCore, BadFrameIsReportedBeforeTheFramesBehindIt)
{
    std::vector<uint8_t> packet = Pattern(20, 1);
    std::vector<uint8_t> badCrc = RawFrame(FrameHeader(FRAME_MESSAGE, 1, 1, 1), packet, 1);
    badCrc[70] ^= 0x01;
    std::vector<uint8_t> shortFrame = {24, 0, 0, 0};
    AppendTo(shortFrame, std::vector<uint8_t>(24, 0));
    std::vector<uint8_t> before = Joined(ServerFrames(FRAME_MESSAGE, 4, 211021, {1}));
    std::vector<uint8_t> after = Joined(ServerFrames(FRAME_MESSAGE, 5, 211020, {2}));
    struct Case {
        const char* name;
        std::vector<uint8_t> bad;
    } cases[] = {
        {"changed bit", badCrc},
        {"kind 3", RawFrame(FrameHeader(3, 1, 1, 1), packet, 1)},
        {"fragment 0", RawFrame(FrameHeader(FRAME_MESSAGE, 1, 0, 1), packet, 1)},
        {"24-byte frame", shortFrame},
        {"reply without request", Joined(ServerFrames(FRAME_REPLY, 1, 10, {1, 2}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> all = before;
        AppendTo(all, c.bad);
        AppendTo(all, after);
        CWireSocket s;
        // The read posts the frame in front, fails at the bad one and stops there. The frame
        // behind it stays buffered until HandleWaitingFrames is called, so the worker can report
        // the error in between.
        EXPECT_EQ(s.Feed(all), 0);
        ASSERT_EQ(s.posted.size(), 1u) << "nothing behind the bad frame yet";
        EXPECT_TRUE(s.HasWaitingFrames(s.peer));
        EXPECT_EQ(s.HandleWaitingFrames(s.peer), 1);
        ASSERT_EQ(s.posted.size(), 2u);
        EXPECT_EQ(s.posted[1].type, 211020);
        EXPECT_FALSE(s.HasWaitingFrames(s.peer));

        // Two bad frames in a row: two errors, each before what follows it.
        CWireSocket twice;
        std::vector<uint8_t> doubled = before;
        AppendTo(doubled, c.bad);
        AppendTo(doubled, c.bad);
        AppendTo(doubled, after);
        std::vector<int32_t> events;
        EXPECT_EQ(twice.FeedThenDrain(doubled, events), 2);
        EXPECT_EQ(events, (std::vector<int32_t>{211021, SOCKET_EVENT_ERROR, SOCKET_EVENT_ERROR, 211020}));
    }
    // A bad frame split over two reads: its error comes with the read that
    // completes it, and the next read's frames still follow it.
    CWireSocket split;
    std::vector<uint8_t> bad = cases[0].bad;
    // The bad frame is 4 + 56 + 20 = 80 bytes long, so the first 30 end inside its fixed part.
    // Nothing can be judged yet and the first read must report no failure.
    std::vector<uint8_t> head(bad.begin(), bad.begin() + 30);
    std::vector<uint8_t> tail(bad.begin() + 30, bad.end());
    AppendTo(tail, after);
    std::vector<int32_t> events;
    EXPECT_EQ(split.FeedThenDrain(head, events), 0);
    EXPECT_EQ(split.FeedThenDrain(tail, events), 1);
    EXPECT_EQ(events, (std::vector<int32_t>{SOCKET_EVENT_ERROR, 211020}));
}

// A length word out of step fails once and keeps nothing of the stream.
TEST(SocketCore, LengthWordOutOfStepKeepsNothing)
{
    std::vector<uint8_t> good = Joined(ServerFrames(FRAME_MESSAGE, 1, 211020, {7}));
    // The limits of a length word: zero, -1 when read as signed, one more than the largest frame,
    // and a huge positive number that would ask for about 2 GB.
    const uint32_t words[] = {0, 0xFFFFFFFFu, static_cast<uint32_t>(YAT_MAX_PACKET + FRAME_FIXED_SIZE + 1),
                              0x7FFFFFF0u};
    for (uint32_t word : words) {
        SCOPED_TRACE(word);
        CWireSocket s;
        std::vector<uint8_t> all = good;
        std::vector<uint8_t> bytes(4);
        PutLE32(bytes.data(), word);
        AppendTo(all, bytes);
        AppendTo(all, std::vector<uint8_t>(3000, 0x5A));  // what the length word announces
        AppendTo(all, good);
        EXPECT_EQ(s.Feed(all), 0);
        EXPECT_TRUE(s.IsOutOfStep(s.peer));
        EXPECT_FALSE(s.HasWaitingFrames(s.peer));
        EXPECT_EQ(s.peer->Received.GetSize(), 0u);
        // The state lasts: a good frame fed later is refused and not stored either, so a broken
        // stream cannot fill the buffer.
        EXPECT_EQ(s.Feed(good), 0);
        EXPECT_EQ(s.peer->Received.GetSize(), 0u);
        ASSERT_EQ(s.posted.size(), 1u) << "only the frame before it";
    }
}

TEST(SocketCore, MessageWhoseFragmentsNeverEndIsDroppedPastOneMegabyte)
{
    CWireSocket s;
    std::vector<uint8_t> packet = Pattern(4000, 2);
    std::vector<uint8_t> all;
    for (int i = 1; i <= 300; ++i) {
        // No fragment is marked as the last one, so the message can never complete. 300 packets of
        // 4000 bytes make 1,200,000 bytes, past the limit of 1,048,576, which fragment 263 is the
        // first to exceed.
        AppendTo(all, RawFrame(FrameHeader(FRAME_MESSAGE, 1, i, 0), packet, 1));
    }
    // Dropping the oversized message is not a failed read, and the frames after it are still
    // handled.
    EXPECT_EQ(s.Feed(all), 1);
    EXPECT_LT(s.peer->Messages.GetAssembly().GetSize(), 1u << 20);
    EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_MESSAGE, 2, 211020, {5}))), 1);
    ASSERT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.posted[0].type, 211020);
}

TEST(SocketCore, ReplyFragmentsCompleteThePendingRequestOnce)
{
    CWireSocket s;
    int32_t id = 0;
    ASSERT_TRUE(s.Send(201001, {1}, 1, &id));
    std::vector<uint8_t> body = Pattern(100, 4);
    auto frames = ServerFrames(FRAME_REPLY, id, 10, body, 64);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(s.Feed(frames[0]), 1);
    EXPECT_EQ(s.Feed(frames[1]), 1);
    EXPECT_EQ(s.Feed(frames[1]), 1) << "a repeated fragment is ignored";
    // Two of three fragments are in and the repeated one must not count as the third, so nobody
    // may be woken yet.
    EXPECT_EQ(s.signals, 0);
    EXPECT_EQ(s.Feed(frames[2]), 1);
    EXPECT_EQ(s.signals, 1);
    MessageRecord reply;
    // The record is cleared first and freed after use, because TakeReply hands its body over to
    // the caller.
    memset(&reply, 0, sizeof reply);
    ASSERT_EQ(s.TakeReply(s.peer, id, &reply), 1);
    EXPECT_EQ(reply.Header.Type, 10);
    ASSERT_EQ(reply.BodyLength, 100);
    EXPECT_EQ(std::vector<uint8_t>(reply.Body, reply.Body + 100), body);
    FreeMessageRecord(&reply);
    EXPECT_EQ(s.TakeReply(s.peer, id, &reply), 0) << "taken once";
    // A reply goes only to the request waiting for it and is not posted as an event as well.
    EXPECT_TRUE(s.posted.empty());
}

TEST(SocketCore, SkippedReplyFragmentClearsTheRequest)
{
    CWireSocket s;
    int32_t id = 0;
    ASSERT_TRUE(s.Send(201001, {1}, 1, &id));
    auto frames = ServerFrames(FRAME_REPLY, id, 10, Pattern(100, 4), 64);
    EXPECT_EQ(s.Feed(frames[0]), 1);
    // Fragment 3 arrives where 2 is due. The reply can no longer be completed, so the read fails
    // and the pending request is given up without a signal.
    EXPECT_EQ(s.Feed(frames[2]), 0);
    int32_t pending = -1;
    s.GetPendingRequest(&pending, nullptr, s.peer);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(s.signals, 0);
}

TEST(SocketCore, LateReplyIsNeverHandedToTheNextRequest)
{
    // Request 1 timed out; request 2 replaced it before the late reply came.
    {
        CWireSocket s;
        int32_t id1 = 0, id2 = 0;
        ASSERT_TRUE(s.Send(201001, {1}, 1, &id1));
        ASSERT_TRUE(s.Send(201001, {2}, 1, &id2));
        // A reply to an older request is dropped quietly: the read succeeds, unlike a reply that
        // comes when no request is pending at all.
        EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_REPLY, id1, 10, {0xA1}))), 1);
        EXPECT_EQ(s.signals, 0);
        EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_REPLY, id2, 10, {0xB2}))), 1);
        MessageRecord reply;
        memset(&reply, 0, sizeof reply);
        ASSERT_EQ(s.TakeReply(s.peer, id2, &reply), 1);
        ASSERT_EQ(reply.BodyLength, 1);
        EXPECT_EQ(reply.Body[0], 0xB2);
        FreeMessageRecord(&reply);
    }
    // The late reply completed while request 1 was still pending, but
    // request 2 was sent before anyone took it: request 2 does not get it.
    {
        CWireSocket s;
        int32_t id1 = 0, id2 = 0;
        ASSERT_TRUE(s.Send(201001, {1}, 1, &id1));
        EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_REPLY, id1, 10, {0xA1}))), 1);
        EXPECT_EQ(s.signals, 1);
        ASSERT_TRUE(s.Send(201001, {2}, 1, &id2));
        MessageRecord reply;
        memset(&reply, 0, sizeof reply);
        // Sending request 2 discarded the finished reply of request 1. The signal counted above is
        // therefore no proof of a reply, and TakeReply has to go by the id.
        EXPECT_EQ(s.TakeReply(s.peer, id2, &reply), 0);
        EXPECT_EQ(s.Feed(Joined(ServerFrames(FRAME_REPLY, id2, 10, {0xB2}))), 1);
        ASSERT_EQ(s.TakeReply(s.peer, id2, &reply), 1);
        ASSERT_EQ(reply.BodyLength, 1);
        EXPECT_EQ(reply.Body[0], 0xB2);
        FreeMessageRecord(&reply);
    }
}

TEST(SocketCore, PeerTable)
{
    EXPECT_STREQ(MakePeerKey("game.example", 31118), "game.example:31118");
    EXPECT_STREQ(MakePeerKey(nullptr, 0), ":0");
    CWireSocket s;  // holds ":0"
    PeerInfo* a = s.AddPeer("h", 1);
    // Adding the same host and port again replaces the entry instead of adding one: the count
    // stays at 2, for ":0" and "h:1", and the lookup finds the newer peer.
    PeerInfo* b = s.AddPeer("h", 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(s.GetPeerCount(), 2);
    CString key;
    EXPECT_EQ(s.FindPeer("h", 1, key), b);
    EXPECT_STREQ(key, "h:1");
    EXPECT_EQ(s.FindPeer("h", 2, key), nullptr);
    // FindPeer wants an exact key, while PickPeer takes the first peer when none matches and gives
    // null only for an empty table.
    EXPECT_NE(s.PickPeer("other", 9), nullptr) << "falls back to the first peer";
    s.RemoveAllPeers();
    EXPECT_EQ(s.GetPeerCount(), 0);
    EXPECT_EQ(s.PickPeer("h", 1), nullptr);
}

TEST(SocketCore, SerialsCountUp)
{
    // The first number is only checked to be at least 1, since other tests in the same program may
    // have drawn numbers before.
    LONG n = NextSequence();
    EXPECT_GE(n, 1);
    EXPECT_EQ(NextSequence(), n + 1);
}

}  // namespace
