/*
 * Exercises the message path in both directions: a record is encoded, cut into length-prefixed
 * packets and sent as frames, then the frames are read back from a byte stream, assembled and
 * decoded. Frames runs the real encoder to make good streams, while RawFrame makes a single frame
 * of a chosen length; tests then cut, flip or overwrite their bytes. The offsets used throughout
 * follow from one layout: a 4-byte length word, a 52-byte header, a 4-byte PacketLength, then the
 * data. The length word does not count itself, so it equals 56 plus the data size. Sequence
 * counters are passed by pointer, so messages built with the same counter form one continuous
 * stream.
 */
#include "yat_wire.h"

#include "yat_codec.h"
#include "yat_le.h"
#include "server_frames.h"
#include "test_bytes.h"
#include "test_receiver.h"
#include "test_skip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {
const uint8_t kKey[16] = {0xA5, 0x5A, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 7, 8, 9, 10, 11, 12, 13, 14};

// Encoded bytes -> frames of one message.
std::vector<uint8_t> Frames(const MessageRecord& rec, const uint8_t* key, int32_t messageId, volatile LONG* seq,
                            int needsReply = 0, int cipher = CODEC_AES, int zip = 0, int maxPacket = YAT_MAX_PACKET)
{
    // The two steps must agree on maxPacket, because the packet list made by the first is checked
    // against the limit given to the second. A failed EXPECT does not stop the helper, so a caller
    // may still get an empty or partial stream. seq is left advanced for the next call.
    CByteBuffer packets;
    EXPECT_EQ(EncodeMessage(rec, key, 128, cipher, zip, maxPacket, packets), 1);
    CFrameCollector sink;
    EXPECT_EQ(WriteMessageFrames(packets, messageId, seq, needsReply, maxPacket, sink), 1);
    return Contents(sink.stream);
}

// A frame of length word n (after it) with PacketLength n - 56 and a CRC.
std::vector<uint8_t> RawFrame(int n, int crc = 1)
{
    NetFrameHeader h = FrameHeader(FRAME_MESSAGE, 1, 1, 1);
    // The data depends on n, so frames of different lengths also differ in content. Below 57 there
    // is no data at all.
    auto data = Pattern(static_cast<size_t>(n > 56 ? n - 56 : 0), static_cast<unsigned>(n));
    CByteBuffer b;
    // A length of 56 is the smallest that holds the header and PacketLength, so BuildFrame can
    // make it, with zero data bytes. Shorter lengths cannot be built that way and become a length
    // word followed by n zero bytes; n = 24 gives 28 bytes in all.
    if (n >= 56) {
        BuildFrame(b, h, data.data(), n - 56, crc);
        return Contents(b);
    }
    std::vector<uint8_t> v(static_cast<size_t>(4 + n), 0);
    PutLE32(v.data(), static_cast<uint32_t>(n));
    return v;
}

// Notes the length of each frame the reader hands over before checking it, so lengths also lists
// frames that CheckFrame then refuses. The check result is passed back to the reader as the
// handler's answer.
struct CountingHandler : IFrameHandler {
    int OnFrame(const uint8_t* frame, int n) override
    {
        lengths.push_back(n);
        return CheckFrame(frame, n, YAT_MAX_PACKET);
    }
    std::vector<int> lengths;
};

// Golden vectors made by the build's independent script.
struct Golden {
    // Fields of one vector line, by name. Both accessors use at(), so a missing field throws and
    // fails the test instead of reading as empty or zero.
    std::map<std::string, std::string> f;
    std::vector<uint8_t> bytes(const char* k) const { return FromHex(f.at(k)); }
    int num(const char* k) const { return std::stoi(f.at(k)); }
};

// Reads lines of name=value words separated by white space. A line with a key field sets the key,
// one with a mode field becomes a vector, and others are skipped. A file that cannot be opened
// yields no lines, so it ends in false just like an empty one. False is also the answer for a key
// that is not 16 bytes.
bool LoadGolden(std::vector<Golden>& out, std::vector<uint8_t>& key)
{
#ifdef YAT_GOLDEN_VECTORS
    std::ifstream in(YAT_GOLDEN_VECTORS);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tok;
        Golden g;
        while (ls >> tok) {
            // The split is at the first equals sign, so a value may contain more of them. A word
            // that ends in one gives an empty value, and words without one are ignored.
            size_t eq = tok.find('=');
            if (eq != std::string::npos) {
                g.f[tok.substr(0, eq)] = tok.substr(eq + 1);
            }
        }
        if (g.f.count("key")) {
            key = FromHex(g.f["key"]);
        } else if (g.f.count("mode")) {
            out.push_back(g);
        }
    }
    return !out.empty() && key.size() == 16;
#else
    (void)out;
    (void)key;
    return false;
#endif
}
}  // namespace

TEST(Records, LayoutOfTheWire)
{
    EXPECT_EQ(sizeof(SocketEventHeader), 24u);
    EXPECT_EQ(sizeof(NetFrameHeader), 52u);
    EXPECT_EQ(sizeof(MessageHeader), 24u);
    NetFrameHeader h;
    // Zeroing first gives the fields not set below a known value, which the memcmp at the end
    // relies on.
    memset(&h, 0, sizeof h);
    h.Kind = 2;
    h.Sequence = 3;
    h.MessageId = 0x01020304;
    h.NeedsReply = 1;
    uint8_t b[52];
    WriteFrameHeader(b, h);
    EXPECT_EQ(GetLE32(b), 2u);
    // The low byte of 0x01020304 comes first, so the header is little-endian on the wire whatever
    // the host's order is.
    EXPECT_EQ(b[24], 0x04);
    EXPECT_EQ(b[27], 0x01);
    EXPECT_EQ(GetLE32(b + 40), 1u);
    // Left uninitialised on purpose of the comparison: a field that ReadFrameHeader did not fill
    // would most likely show up as a difference.
    NetFrameHeader back;
    ReadFrameHeader(b, back);
    EXPECT_EQ(memcmp(&back, &h, sizeof h), 0);
}

TEST(Golden, EncodingAndFramesMatchTheReference)
{
    std::vector<Golden> vectors;
    std::vector<uint8_t> key;
    if (!LoadGolden(vectors, key)) {
        YAT_SKIP_OR_FAIL("no reference vectors were built (python3 or openssl missing when configured)");
    }
    int both = 0;
    for (const auto& g : vectors) {
        const std::string name = g.f.at("name");
        auto body = g.bytes("body");
        auto encoded = g.bytes("encoded");
        auto frames = g.bytes("frames");
        const int cipher = g.num("cipher"), zip = g.num("zip");
        // Vectors with another mode are only decoded, since their encoded bytes are not expected
        // to be reproduced by this encoder.
        if (g.f.at("mode") == "both") {
            ++both;
            MessageRecord rec = MakeRecord(g.num("type"), body);
            CByteBuffer bytes;
            ASSERT_EQ(BuildMessageBytes(rec, bytes), 1);
            CYatCodec codec(key.data(), 128, cipher, zip);
            ASSERT_EQ(codec.Process(bytes, CODEC_ENCODE), 1) << name;
            EXPECT_EQ(Contents(bytes), encoded) << name;
            // The counter is raised before it is used, so it starts one below the sequence number
            // wanted on the first frame. A vector with seq 1 starts from 0.
            volatile LONG seq = g.num("seq") - 1;
            EXPECT_EQ(Frames(rec, key.data(), g.num("msgid"), &seq, g.num("reply"), cipher, zip), frames) << name;
        }
        // Decoding the reference frames, whole and in small pieces.
        for (unsigned piece : {0u, 1u, 7u, 4096u}) {
            CTestReceiver rx(key.data(), 128);
            unsigned step = piece ? piece : static_cast<unsigned>(frames.size());
            for (size_t i = 0; i < frames.size(); i += step) {
                unsigned n = static_cast<unsigned>(std::min<size_t>(step, frames.size() - i));
                ASSERT_EQ(rx.Feed(frames.data() + i, n), 1) << name;
            }
            // However the stream was cut, exactly one message must come out, with the same body
            // and header fields.
            ASSERT_EQ(rx.received.size(), 1u) << name << " piece " << piece;
            const auto& m = rx.received[0];
            EXPECT_EQ(m.message.Type, g.num("type")) << name;
            EXPECT_EQ(m.body, body) << name;
            EXPECT_EQ(m.header.MessageId, g.num("msgid")) << name;
            EXPECT_EQ(m.header.NeedsReply, g.num("reply")) << name;
            EXPECT_EQ(m.header.Socket, 77u);
            EXPECT_EQ(m.header.Serial, 5);
            // The break leaves the loop over piece sizes, so a stream above 20000 bytes is fed
            // whole and bytewise but not in pieces of 7 or 4096.
            if (piece == 1 && frames.size() > 20000) {
                break;  // one byte at a time once is enough for big ones
            }
        }
    }
    // Keeps the test from passing on a vector file that holds few or no encoding cases.
    EXPECT_GE(both, 8);
}

TEST(Packets, ChunkBoundaries)
{
    // The size in bytes, the number of packets it is cut into and the size of the last one. 10000
    // gives 4000 + 4000 + 2000; 8000 divides evenly and must not gain an empty third packet.
    struct Case {
        unsigned size;
        int packets;
        unsigned last;
    } cases[] = {{1, 1, 1}, {3999, 1, 3999}, {4000, 1, 4000}, {4001, 2, 1}, {8000, 2, 4000}, {10000, 3, 2000}};
    for (auto c : cases) {
        CByteBuffer in, list, back;
        auto data = Pattern(c.size, c.size);
        Fill(in, data);
        ASSERT_EQ(ChunkMessage(in, list, YAT_MAX_PACKET), c.packets) << c.size;
        // Chunking consumes its input on success.
        EXPECT_EQ(in.GetSize(), 0u);
        EXPECT_EQ(list.GetSize(), c.size + 4u * c.packets);
        // The last length word sits just before the last packet's data. For 10000 bytes the list
        // is 10012 long, so the word is at 10012 - 2000 - 4 = 8008, right after two packets of
        // 4004.
        EXPECT_EQ(GetLE32(list.GetData(list.GetSize() - c.last - 4)), c.last) << c.size;
        ASSERT_EQ(UnchunkMessage(list, back, YAT_MAX_PACKET), c.packets) << c.size;
        EXPECT_EQ(Contents(back), data);
    }
    CByteBuffer empty, out;
    EXPECT_EQ(ChunkMessage(empty, out, YAT_MAX_PACKET), 0);
    EXPECT_EQ(out.GetSize(), 0u);
    CByteBuffer some;
    Fill(some, Pattern(10, 1));
    // A packet limit outside 1 to 4000 is refused, and the check of some below shows that the
    // input is then left unconsumed.
    for (int bad : {0, -1, 4001}) {
        EXPECT_EQ(ChunkMessage(some, out, bad), 0) << bad;
    }
    EXPECT_EQ(some.GetSize(), 10u);
}

TEST(Packets, MalformedListsFail)
{
    // Writes the given length words as they are and then extra filler bytes, so a length can claim
    // more or less than what follows it.
    auto list = [](std::initializer_list<int32_t> words, size_t extra) {
        std::vector<uint8_t> v;
        for (int32_t w : words) {
            std::vector<uint8_t> b(4);
            PutLE32(b.data(), static_cast<uint32_t>(w));
            AppendTo(v, b);
        }
        v.resize(v.size() + extra, 0xAB);
        return v;
    };
    // Each list must be refused as a whole. The one with length 4001 does carry 4001 bytes, so
    // only the packet limit can reject it, whereas length 9 is within the limit but has 8 bytes
    // behind it.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"four bytes", list({0}, 0)},
        {"negative length", list({-1}, 8)},
        {"beyond the bytes left", list({9}, 8)},
        {"above the maximum", list({4001}, 4001)},
        {"second packet cut",
         [&] {
             // The first packet is complete and the second claims 5 bytes with 4 left. The good
             // first packet must not remain in the output.
             auto v = list({2}, 2);
             auto w = list({5}, 4);
             AppendTo(v, w);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        CByteBuffer in, out;
        Fill(in, c.bytes);
        // The output starts non-empty, so a size of 0 afterwards proves that a failed call clears
        // it.
        out.Append("x", 1);
        EXPECT_EQ(UnchunkMessage(in, out, YAT_MAX_PACKET), 0) << c.what;
        EXPECT_EQ(out.GetSize(), 0u) << c.what;
    }
    // Trailing bytes too few for a length word are left over, as written.
    CByteBuffer in, out;
    Fill(in, list({3}, 3 + 2));
    EXPECT_EQ(UnchunkMessage(in, out, YAT_MAX_PACKET), 1);
    EXPECT_EQ(out.GetSize(), 3u);
}

TEST(Frames, LengthLimits)
{
    // A valid length is 56 plus 1 to 4000 data bytes, that is 57 to 4056. A frame with no data,
    // length 56, is therefore invalid.
    struct Case {
        int n;
        bool valid;
    } cases[] = {{24, false}, {56, false}, {57, true}, {4056, true}, {4057, false}};
    for (auto c : cases) {
        EXPECT_EQ(FrameLengthValid(c.n, YAT_MAX_PACKET), c.valid) << c.n;
    }
    for (int n : {57, 58, 2000, 4056}) {
        auto f = RawFrame(n);
        EXPECT_EQ(CheckFrame(f.data() + 4, n, YAT_MAX_PACKET), 1) << n;
    }
    // The packet limit itself must lie in 1 to 4000. Within that range it moves the upper bound: a
    // limit of 100 allows lengths up to 156.
    EXPECT_FALSE(FrameLengthValid(57, 0));
    EXPECT_FALSE(FrameLengthValid(57, 4001));
    EXPECT_TRUE(FrameLengthValid(156, 100));
    EXPECT_FALSE(FrameLengthValid(157, 100));
}

TEST(Frames, PacketLengthMustMatchFrameLength)
{
    // Built without a CRC, so that a refusal can come only from the PacketLength test and not from
    // a checksum that no longer fits.
    auto f = RawFrame(100, 0);
    // The only right value is 100 - 56 = 44. The neighbours catch an off-by-one, and 0x7FFFFFFF
    // catches a check that adds 56 to it and overflows.
    for (int32_t pl : {-1, 0, 43, 45, 0x7FFFFFFF}) {
        PutLE32(f.data() + 56, static_cast<uint32_t>(pl));
        EXPECT_EQ(CheckFrame(f.data() + 4, 100, YAT_MAX_PACKET), 0) << pl;
    }
    PutLE32(f.data() + 56, 44);
    EXPECT_EQ(CheckFrame(f.data() + 4, 100, YAT_MAX_PACKET), 1);
}

TEST(Frames, EveryFlippedBitIsCaughtButInTheCrcWords)
{
    // Ten data bytes: 66 - 56 = 10, and 70 bytes with the length word.
    const auto frame = RawFrame(66);
    ASSERT_EQ(frame.size(), 70u);
    for (size_t byte = 0; byte < frame.size(); ++byte) {
        // A zero flag turns the CRC check off and any other value leaves it on, so a flip in the
        // flag can give a frame that still passes.
        if (byte >= 12 && byte < 20) {
            continue;  // CrcFlag and Crc32
        }
        for (int bit = 0; bit < 8; ++bit) {
            auto f = frame;
            f[byte] ^= static_cast<uint8_t>(1 << bit);
            // From byte 4 on the length word is intact, so the frame can be checked directly.
            // Flips in the first four bytes change where the frame ends and need the reader.
            if (byte >= 4) {
                EXPECT_EQ(CheckFrame(f.data() + 4, 66, YAT_MAX_PACKET), 0) << byte << ":" << bit;
                continue;
            }
            // A changed length word: no frame that passes comes out of the stream.
            f.resize(f.size() + 4200, 0);
            CountingHandler h;
            CFrameReader reader;
            reader.Feed(f.data(), static_cast<unsigned>(f.size()), h);
            for (int n : h.lengths) {
                EXPECT_NE(n, 66) << byte << ":" << bit;
            }
        }
    }
    EXPECT_EQ(CheckFrame(frame.data() + 4, 66, YAT_MAX_PACKET), 1);
}

TEST(Frames, WithoutCrcFlagTheCrcIsNotChecked)
{
    auto f = RawFrame(66, 0);
    // Offset 16 in the stream is the Crc32 word and 60 is the first data byte. Both are now wrong,
    // yet the frame passes because its flag is zero.
    PutLE32(f.data() + 16, 0xDEADBEEF);
    f[60] ^= 1;
    EXPECT_EQ(CheckFrame(f.data() + 4, 66, YAT_MAX_PACKET), 1);
    auto g = RawFrame(66, 1);
    PutLE32(g.data() + 12, 7);  // any non-zero flag means checked
    EXPECT_EQ(CheckFrame(g.data() + 4, 66, YAT_MAX_PACKET), 1);
    // The same kind of damage to the data is caught once the flag is non-zero.
    g[61] ^= 0x80;
    EXPECT_EQ(CheckFrame(g.data() + 4, 66, YAT_MAX_PACKET), 0);
}

TEST(Frames, CountersAcrossTwoMessages)
{
    // One counter numbers messages and the other numbers frames. The frame counter runs on across
    // messages, while fragment numbers start again at 1 in each.
    volatile LONG messages = 0, frames = 0;
    auto first = Pattern(4500, 1), second = Pattern(10, 2);
    CFrameCollector sink;
    for (const auto* body : {&first, &second}) {
        MessageRecord rec = MakeRecord(211020, *body);
        CByteBuffer packets;
        ASSERT_EQ(EncodeMessage(rec, kKey, 128, CODEC_AES, 0, YAT_MAX_PACKET, packets), 1);
        ASSERT_EQ(WriteMessageFrames(packets, YatInterlockedIncrement(&messages), &frames, 1, YAT_MAX_PACKET, sink), 1);
    }
    ASSERT_EQ(sink.headers.size(), 3u);
    // The 4500-byte body needs two frames and the 10-byte one a single frame, which is first and
    // last at once.
    struct Want {
        int seq, id, frag, last;
    } want[] = {{1, 1, 1, 0}, {2, 1, 2, 1}, {3, 2, 1, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& h = sink.headers[i];
        EXPECT_EQ(h.Kind, FRAME_MESSAGE);
        EXPECT_EQ(h.Sequence, want[i].seq) << i;
        EXPECT_EQ(h.MessageId, want[i].id) << i;
        EXPECT_EQ(h.FragmentNo, want[i].frag) << i;
        EXPECT_EQ(h.LastFragment, want[i].last) << i;
        EXPECT_EQ(h.NeedsReply, 1);
    }
    // The stream carries CRCs and decodes to both messages.
    CTestReceiver rx(kKey, 128);
    ASSERT_EQ(rx.Feed(sink.stream.GetData(), sink.stream.GetSize()), 1);
    ASSERT_EQ(rx.received.size(), 2u);
    EXPECT_EQ(rx.received[0].body, first);
    EXPECT_EQ(rx.received[1].body, second);
}

TEST(Frames, OneFrameTwoFrameBoundary)
{
    // 4000 encoded bytes: one frame of 4056; 4001: a second frame of 57.
    for (unsigned size : {4000u, 4001u}) {
        CByteBuffer encoded, packets;
        Fill(encoded, Pattern(size, size));
        // Chunks the bytes without the codec, so the encoded size is exactly the one under test.
        ChunkMessage(encoded, packets, YAT_MAX_PACKET);
        CFrameCollector sink;
        volatile LONG seq = 0;
        ASSERT_EQ(WriteMessageFrames(packets, 1, &seq, 0, YAT_MAX_PACKET, sink), 1);
        const auto& s = sink.stream;
        if (size == 4000) {
            ASSERT_EQ(sink.headers.size(), 1u);
            EXPECT_EQ(GetLE32(s.GetData()), 4056u);
            EXPECT_EQ(sink.headers[0].LastFragment, 1);
        } else {
            ASSERT_EQ(sink.headers.size(), 2u);
            // The first frame takes 4 + 4056 = 4060 bytes, so the second one's length word is at
            // offset 4060 and reads 56 + 1 = 57.
            EXPECT_EQ(GetLE32(s.GetData(4060)), 57u);
            EXPECT_EQ(sink.headers[0].LastFragment, 0);
            EXPECT_EQ(sink.headers[1].LastFragment, 1);
        }
    }
    // Through the codec: the largest body in one frame and the next one up.
    for (size_t body : {3919u, 3920u}) {
        volatile LONG seq = 0;
        auto frames = Frames(MakeRecord(1, Pattern(body, 1)), kKey, 1, &seq);
        // The counter advances once per frame, so its final value is the number of frames: one
        // more body byte pushes the encoded message past 4000 bytes and into a second frame.
        EXPECT_EQ(seq, body == 3919 ? 1 : 2) << body;
    }
}

TEST(Frames, MalformedPacketListsAreNotSent)
{
    CFrameCollector sink;
    volatile LONG seq = 0;
    // Only 10 bytes follow the length word, so 20 runs past the end of the list; the other two
    // values are outside the allowed range.
    for (int32_t len : {-1, 4001, 20}) {
        CByteBuffer list;
        uint8_t w[4];
        PutLE32(w, static_cast<uint32_t>(len));
        list.Append(w, 4);
        auto data = Pattern(10, 1);
        list.Append(data.data(), 10);
        EXPECT_EQ(WriteMessageFrames(list, 1, &seq, 0, YAT_MAX_PACKET, sink), 0) << len;
    }
    EXPECT_TRUE(sink.headers.empty());
    CByteBuffer empty;
    // An empty list is not an error: the call succeeds and sends nothing.
    EXPECT_EQ(WriteMessageFrames(empty, 1, &seq, 0, YAT_MAX_PACKET, sink), 1);
    EXPECT_TRUE(sink.headers.empty());
}

TEST(FrameReader, BadLengthWords)
{
    auto good = RawFrame(70);
    // Lengths that are zero, negative or above 4056 break the stream for good, since the reader
    // cannot tell where the next frame would start. Lengths 1 to 56 are too short to be a frame
    // but still say how many bytes to skip.
    struct Case {
        int32_t n;
        bool broken;
    } cases[] = {{0, true},          {-1, true}, {-100000, true}, {4057, true},
                 {0x7FFFFFFF, true}, {1, false}, {24, false},     {56, false}};
    for (auto c : cases) {
        // Only a skippable length needs bytes behind it. For the others a bare length word is made
        // and overwritten on the next line.
        auto bad = RawFrame(c.n > 0 && c.n <= 56 ? c.n : 0);
        PutLE32(bad.data(), static_cast<uint32_t>(c.n));
        CountingHandler h;
        CFrameReader reader;
        // The length word alone is judged at once.
        EXPECT_EQ(reader.Feed(bad.data(), 4, h), 0) << c.n;
        EXPECT_EQ(reader.IsBroken(), c.broken) << c.n;
        std::vector<uint8_t> rest(bad.begin() + 4, bad.end());
        AppendTo(rest, good);
        int r = reader.Feed(rest.data(), static_cast<unsigned>(rest.size()), h);
        if (c.broken) {
            EXPECT_EQ(r, 0) << c.n;
            EXPECT_TRUE(h.lengths.empty()) << c.n;
            // A broken reader keeps nothing, so later input cannot pile up, and the good frame
            // that follows is not delivered.
            EXPECT_EQ(reader.Buffered(), 0u);
        } else {
            // The bad frame is passed over; the frame after it arrives.
            EXPECT_EQ(r, 1) << c.n;
            // The short frame's own length is absent from the list, so the reader drops it without
            // calling the handler.
            EXPECT_EQ(h.lengths, std::vector<int>{70}) << c.n;
        }
    }
}

TEST(FrameReader, EveryTwoPieceSplit)
{
    volatile LONG seq = 0;
    auto a = Frames(MakeRecord(211001, Pattern(4100, 1)), kKey, 1, &seq);
    auto b = Frames(MakeRecord(211002, Pattern(3, 2)), kKey, 2, &seq);
    AppendTo(a, b);
    // Cuts at each byte near both ends and at every 37th in between, to limit the run time. The
    // step falls back to 1 in the last 200 bytes, so the loop reaches a.size() exactly. The first
    // and last cuts feed an empty piece, which must also succeed.
    for (size_t cut = 0; cut <= a.size(); cut += (cut < 200 || a.size() - cut < 200) ? 1 : 37) {
        CTestReceiver rx(kKey, 128);
        ASSERT_EQ(rx.Feed(a.data(), static_cast<unsigned>(cut)), 1);
        ASSERT_EQ(rx.Feed(a.data() + cut, static_cast<unsigned>(a.size() - cut)), 1);
        ASSERT_EQ(rx.received.size(), 2u) << cut;
        EXPECT_EQ(rx.received[1].message.Type, 211002);
    }
}

TEST(Assembly, MissingFragmentDropsTwoMessages)
{
    volatile LONG seq = 0;
    auto first = Frames(MakeRecord(1, Pattern(5000, 1)), kKey, 1, &seq);   // two frames
    auto second = Frames(MakeRecord(2, Pattern(5000, 2)), kKey, 2, &seq);  // two frames
    auto third = Frames(MakeRecord(3, Pattern(10, 3)), kKey, 3, &seq);
    // Take out the first message's second frame.
    first.resize(4 + GetLE32(first.data()));
    CTestReceiver rx(kKey, 128);
    for (const auto* s : {&first, &second, &third}) {
        // Losing a fragment is not a stream error: Feed still returns 1 for all three, and only
        // the affected messages disappear.
        ASSERT_EQ(rx.Feed(s->data(), static_cast<unsigned>(s->size())), 1);
    }
    // Message 1 is cut, message 2's first frame came while 1's fragment 2 was
    // expected, so it goes too; message 3 arrives.
    ASSERT_EQ(rx.received.size(), 1u);
    EXPECT_EQ(rx.received[0].message.Type, 3);
}

TEST(Assembly, EndlessMessageIsDroppedPastOneMegabyte)
{
    CMessageAssembler a;
    NetFrameHeader h;
    memset(&h, 0, sizeof h);
    h.Kind = FRAME_MESSAGE;
    h.MessageId = 9;
    // LastFragment stays zero, so the message never ends and each frame adds 4004 bytes, the data
    // plus its length word.
    auto packet = Pattern(4000, 1);
    int dropped = 0;
    for (int i = 1; i <= 400; ++i) {
        h.FragmentNo = i;
        int r = a.AddFrame(h, packet.data(), 4000, 1, 1);
        if (r == ASSEMBLY_DROPPED) {
            dropped = i;
            break;
        }
        ASSERT_EQ(r, ASSEMBLY_ADDED) << i;
        // The limit is tested before the bytes are added, so the assembly does not exceed it even
        // for a moment between calls.
        ASSERT_LE(a.GetAssembly().GetSize(), YAT_MAX_ASSEMBLY);
    }
    // The 24 bytes are the event header at the front of the assembly. With a limit of 1048576, 261
    // packets fit (1045044 bytes) and the 262nd is the one that causes the drop.
    EXPECT_EQ(dropped, static_cast<int>((YAT_MAX_ASSEMBLY - 24) / 4004 + 1));
    EXPECT_EQ(a.GetAssemblyId(), 0);
    // The rest of the dropped message is ignored and does not start a new assembly.
    h.FragmentNo = dropped + 1;
    EXPECT_EQ(a.AddFrame(h, packet.data(), 4000, 1, 1), ASSEMBLY_IGNORED);
    // Fragment 1 starts afresh, even with the same MessageId, so a drop leaves no lasting state
    // behind.
    h.FragmentNo = 1;
    h.LastFragment = 1;
    EXPECT_EQ(a.AddFrame(h, packet.data(), 10, 1, 1), ASSEMBLY_COMPLETE);
}

TEST(Assembly, RefusesBadFields)
{
    CMessageAssembler a;
    NetFrameHeader h;
    memset(&h, 0, sizeof h);
    // The first three rows have a good id and fragment number and fail on the kind alone. The
    // others have a good kind, with an id that is zero or negative or a fragment number of 0.
    struct Case {
        int kind, id, frag;
    } cases[] = {{0, 1, 1}, {3, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, -5, 1}};
    for (auto c : cases) {
        h.Kind = c.kind;
        h.MessageId = c.id;
        h.FragmentNo = c.frag;
        EXPECT_EQ(a.AddFrame(h, nullptr, 0, 1, 1), ASSEMBLY_ERROR) << c.kind << c.id << c.frag;
    }
}

TEST(ReplyAssembly, OnlyThePendingRequestCompletes)
{
    NetFrameHeader h;
    memset(&h, 0, sizeof h);
    h.Kind = FRAME_REPLY;
    uint8_t data[4] = {1, 2, 3, 4};
    // Changes the shared header and returns it, so the kind stays FRAME_REPLY and only the three
    // given fields vary between calls.
    auto frame = [&](int id, int frag, int last) {
        h.MessageId = id;
        h.FragmentNo = frag;
        h.LastFragment = last;
        return h;
    };
    CReplyAssembler r;
    CByteBuffer done;
    EXPECT_EQ(r.AddFrame(frame(1, 1, 1), data, 4, 0, 0, done), ASSEMBLY_ERROR);  // nothing pending
    r.SetPending(5);
    EXPECT_EQ(r.AddFrame(frame(4, 1, 1), data, 4, 0, 0, done), ASSEMBLY_IGNORED);  // late reply
    EXPECT_EQ(r.AddFrame(frame(5, 1, 0), data, 4, 0, 0, done), ASSEMBLY_ADDED);
    EXPECT_EQ(r.AddFrame(frame(5, 2, 0), data, 4, 0, 0, done), ASSEMBLY_ADDED);
    EXPECT_EQ(r.AddFrame(frame(5, 2, 0), data, 4, 0, 0, done), ASSEMBLY_IGNORED);  // twice
    EXPECT_EQ(r.AddFrame(frame(5, 3, 1), data, 4, 0, 0, done), ASSEMBLY_COMPLETE);
    // The 24-byte event header plus three packets, each a 4-byte length word and 4 data bytes: 48
    // in all. The repeated fragment 2 added nothing.
    EXPECT_EQ(done.GetSize(), 24u + 3 * 8u);
    EXPECT_EQ(r.AddFrame(frame(5, 4, 1), data, 4, 0, 0, done), ASSEMBLY_IGNORED);  // after completion
    // Completing the assembly does not clear the request; TakePending does, and only for the
    // matching id. Its first caller gets 1 and later ones 0, so a request is finished once.
    EXPECT_EQ(r.TakePending(4), 0);
    EXPECT_EQ(r.TakePending(5), 1);
    EXPECT_EQ(r.TakePending(5), 0);  // a second completion of the same request
    // Out of order and later ids clear the pending request.
    r.SetPending(6);
    EXPECT_EQ(r.AddFrame(frame(6, 1, 0), data, 4, 0, 0, done), ASSEMBLY_ADDED);
    EXPECT_EQ(r.AddFrame(frame(6, 3, 1), data, 4, 0, 0, done), ASSEMBLY_ERROR);
    // Started at -1 so that the zero seen below must have been written by GetPending.
    int32_t id = -1, last = -1;
    r.GetPending(&id, &last);
    EXPECT_EQ(id, 0);
    r.SetPending(7);
    EXPECT_EQ(r.AddFrame(frame(8, 1, 1), data, 4, 0, 0, done), ASSEMBLY_ERROR);
    r.GetPending(&id, &last);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(r.AddFrame(frame(1, 1, 0), data, 4, 0, 0, done), ASSEMBLY_ERROR);  // a message frame kind
}

TEST(Decode, MalformedMessages)
{
    // Encodes and chunks raw message bytes and puts a zeroed 24-byte event header in front, the
    // form DecodeMessage takes. This lets a malformed message arrive in well-formed packets.
    auto assembly = [](const std::vector<uint8_t>& messageBytes, int cipher) {
        CByteBuffer b, list;
        Fill(b, messageBytes);
        CYatCodec codec(kKey, 128, cipher, 0);
        EXPECT_EQ(codec.Process(b, CODEC_ENCODE), 1);
        ChunkMessage(b, list, YAT_MAX_PACKET);
        std::vector<uint8_t> a(24, 0);
        auto l = Contents(list);
        AppendTo(a, l);
        return a;
    };
    // The body length lies at offset 24, after the message header, and is written as given while
    // actual sets how many body bytes really follow.
    auto message = [](int32_t bodyLength, size_t actual) {
        std::vector<uint8_t> m(28 + actual, 0x11);
        memset(m.data(), 0, 24);
        PutLE32(m.data() + 24, static_cast<uint32_t>(bodyLength));
        return m;
    };
    // A stated length of 3 with 5 bytes present is accepted and the surplus ignored, but 6 with 5
    // present is refused. The 27-byte message is one byte short of the 28 that header and length
    // need. The case with cipher 0 decodes although CODEC_AES is passed below.
    struct Case {
        const char* what;
        std::vector<uint8_t> a;
        int ok;
    } cases[] = {
        {"well formed", assembly(message(5, 5), CODEC_AES), 1},
        {"shorter body read", assembly(message(3, 5), CODEC_AES), 1},
        {"stored cipher stage", assembly(message(5, 5), 0), 1},
        {"negative BodyLength", assembly(message(-1, 5), CODEC_AES), 0},
        {"BodyLength beyond the data", assembly(message(6, 5), CODEC_AES), 0},
        {"huge BodyLength", assembly(message(0x7FFFFFFF, 5), CODEC_AES), 0},
        {"message shorter than its header", assembly(std::vector<uint8_t>(27, 0), CODEC_AES), 0},
        {"no packets", std::vector<uint8_t>(24, 0), 0},
        {"shorter than the event header", std::vector<uint8_t>(23, 0), 0},
    };
    for (const auto& c : cases) {
        // Non-null markers that are never followed: the null checks after a failure prove that
        // DecodeMessage itself reset both outputs.
        SocketEventHeader* h = reinterpret_cast<SocketEventHeader*>(1);
        MessageRecord* r = reinterpret_cast<MessageRecord*>(1);
        EXPECT_EQ(
            DecodeMessage(c.a.data(), static_cast<int>(c.a.size()), &h, &r, kKey, 128, CODEC_AES, 0, YAT_MAX_PACKET),
            c.ok)
            << c.what;
        if (c.ok) {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Body != nullptr, r->BodyLength > 0);
            DeleteSocketEvent(h, r);
        } else {
            EXPECT_EQ(h, nullptr) << c.what;
            EXPECT_EQ(r, nullptr) << c.what;
        }
    }
}

TEST(Records, CopyAndFree)
{
    auto body = Pattern(9, 1);
    MessageRecord src = MakeRecord(42, body);
    // A reserved field is set to show that the whole header is copied, not only the type.
    src.Header.Reserved[2] = 7;
    MessageRecord dst;
    CopyMessageRecord(&dst, &src);
    EXPECT_EQ(dst.Header.Type, 42);
    EXPECT_EQ(dst.Header.Reserved[2], 7u);
    ASSERT_EQ(dst.BodyLength, 9);
    // The copy owns a separate body, so freeing it leaves the source intact.
    ASSERT_NE(dst.Body, src.Body);
    EXPECT_EQ(std::vector<uint8_t>(dst.Body, dst.Body + 9), body);
    FreeMessageRecord(&dst);
    EXPECT_EQ(dst.Body, nullptr);
    // Freeing a null record must do nothing.
    FreeMessageRecord(nullptr);
    // An empty body is copied as a null pointer with length 0.
    MessageRecord empty = MakeRecord(1, {});
    CopyMessageRecord(&dst, &empty);
    EXPECT_EQ(dst.Body, nullptr);
    EXPECT_EQ(dst.BodyLength, 0);
}
