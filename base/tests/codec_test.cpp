/*
 * Checks the two-stage message codec by round trips and by stages built by hand. Encoding runs the
 * zip stage first and wraps its output in the cipher stage; decoding goes the other way. Both
 * stages carry the same 20-byte header, so Stage can build either one, Ecb and ZlibCompress make
 * payloads, and Wrap puts a cipher stage around a zip stage. The malformed cases use these helpers
 * so that an error inside the zip stage is reached through a valid cipher stage. The last test
 * covers the stream adapters on their own.
 */
#include "yat_codec.h"

#include "yat_aes.h"
#include "yat_le.h"
#include "test_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace {
const uint8_t kKey[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8};

std::vector<uint8_t> Encode(const std::vector<uint8_t>& in, int cipher, int zip)
{
    CByteBuffer b;
    Fill(b, in);
    CYatCodec codec(kKey, 128, cipher, zip);
    EXPECT_EQ(codec.Process(b, CODEC_ENCODE), 1);
    return Contents(b);
}

// Returns the codec's result without asserting it, so failure tests can use it. out receives
// whatever the buffer holds afterwards, on failure too.
int Decode(const std::vector<uint8_t>& in, std::vector<uint8_t>* out = nullptr, int cipher = CODEC_AES, int zip = 0)
{
    CByteBuffer b;
    Fill(b, in);
    CYatCodec codec(kKey, 128, cipher, zip);
    int r = codec.Process(b, CODEC_DECODE);
    if (out) {
        *out = Contents(b);
    }
    return r;
}

// Header layout, little-endian: method at 0, InputLength at 4, PayloadLength at 16, with bytes 8
// to 15 left zero. payloadDelta makes PayloadLength disagree with the real payload: -1 on 64 bytes
// writes 63.
std::vector<uint8_t> Stage(uint32_t method, uint32_t input, const std::vector<uint8_t>& payload, int payloadDelta = 0)
{
    std::vector<uint8_t> v(20);
    PutLE32(v.data(), method);
    PutLE32(v.data() + 4, input);
    PutLE32(v.data() + 16, static_cast<uint32_t>(static_cast<int>(payload.size()) + payloadDelta));
    AppendTo(v, payload);
    return v;
}

std::vector<uint8_t> Ecb(const std::vector<uint8_t>& plain)
{
    CAesCipher aes;
    aes.SetKey(kKey, 128);
    unsigned n = 0;
    // With a null output the first call reports the padded size in n; the second writes that many
    // bytes.
    EncryptEcb(aes, plain.data(), static_cast<unsigned>(plain.size()), nullptr, &n);
    std::vector<uint8_t> out(n);
    EncryptEcb(aes, plain.data(), static_cast<unsigned>(plain.size()), out.data(), &n);
    return out;
}

// A cipher stage around a zip stage of `zipped` made by the test itself.
std::vector<uint8_t> Wrap(const std::vector<uint8_t>& zipStage)
{
    // InputLength is the size before padding: a 60-byte zip stage encrypts to 64 bytes but is
    // recorded as 60.
    return Stage(CODEC_AES, static_cast<uint32_t>(zipStage.size()), Ecb(zipStage));
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data)
{
    uLongf n = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(n);
    EXPECT_EQ(compress(out.data(), &n, data.data(), static_cast<uLong>(data.size())), Z_OK);
    out.resize(n);
    return out;
}
}  // namespace

TEST(Ecb, PaddingAlwaysAddsBetweenOneAndSixteenBytes)
{
    CAesCipher aes;
    ASSERT_EQ(aes.SetKey(kKey, 128), 1);
    // Input that already ends on a block boundary gains a whole extra block, so 16 becomes 32
    // while 15 becomes 16.
    struct Case {
        unsigned in, out;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}};
    for (auto c : cases) {
        auto plain = Pattern(c.in, c.in);
        auto enc = Ecb(plain);
        ASSERT_EQ(enc.size(), c.out) << c.in;
        // Decryption reports 16 bytes more than it was given, so back needs that room: 17 bytes
        // encrypt to 32 and come back as 48, with bytes 17 to 47 zero.
        std::vector<uint8_t> back(c.out + 16);
        unsigned n = 0;
        ASSERT_EQ(DecryptEcb(aes, enc.data(), c.out, back.data(), &n), 1);
        EXPECT_EQ(n, c.out + 16);
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + c.in), plain) << c.in;
        for (unsigned i = c.in; i < n; ++i) {
            ASSERT_EQ(back[i], 0) << c.in;
        }
    }
    // 16 bytes in: the second block is the encryption of zeros.
    auto enc = Ecb(Pattern(16, 3));
    uint8_t zeros[16] = {0}, ez[16];
    aes.EncryptBlock(zeros, ez);
    EXPECT_EQ(std::vector<uint8_t>(enc.begin() + 16, enc.end()), std::vector<uint8_t>(ez, ez + 16));
}

TEST(Ecb, DecryptionRefusesPartialBlocks)
{
    CAesCipher aes;
    aes.SetKey(kKey, 128);
    uint8_t in[33] = {0};
    uint8_t out[64];
    unsigned n = 0;
    for (unsigned len : {1u, 15u, 17u, 33u}) {
        EXPECT_EQ(DecryptEcb(aes, in, len, out, &n), 0) << len;
    }
}

TEST(CipherStage, RefusesBadFlagsAndKeys)
{
    CCipherStage stage;
    uint8_t in[16] = {0}, out[32];
    unsigned n = 7;
    // The flags must name AES and a direction. These three calls lack the cipher, lack the
    // direction, or name the wrong method.
    EXPECT_EQ(stage.Transform(kKey, 128, in, 16, out, &n, CODEC_ENCODE), 0);
    EXPECT_EQ(stage.Transform(kKey, 128, in, 16, out, &n, CODEC_AES), 0);
    EXPECT_EQ(stage.Transform(kKey, 128, in, 16, out, &n, CODEC_ZLIB | CODEC_ENCODE), 0);
    EXPECT_EQ(n, 7u);  // nothing written
    for (int bits : {0, 64, 100, 127, 129, 512}) {
        EXPECT_EQ(stage.Transform(kKey, bits, in, 16, out, &n, CODEC_AES | CODEC_ENCODE), 0) << bits;
    }
    EXPECT_EQ(stage.Transform(nullptr, 128, in, 16, out, &n, CODEC_AES | CODEC_ENCODE), 0);
    // The size query and the hall's decode-only form.
    EXPECT_EQ(stage.Transform(kKey, 128, in, 17, nullptr, &n, CODEC_AES | CODEC_ENCODE), 1);
    EXPECT_EQ(n, 32u);
    EXPECT_EQ(stage.Transform(kKey, 128, in, 16, out, &n, CODEC_AES | CODEC_DECODE), 1);
    // A length that is not whole blocks is refused even when just the size is asked for.
    EXPECT_EQ(stage.Transform(kKey, 128, in, 15, nullptr, &n, CODEC_AES | CODEC_DECODE), 0);
}

TEST(Codec, BodylessMessageWithSystemSettings)
{
    auto msg = Pattern(28, 1);
    auto enc = Encode(msg, CODEC_AES, 0);
    // 28 bytes plus the zip stage's 20-byte header make 48, padded to 64; the cipher stage's own
    // header adds 20 more. The zip header is there even with compression off.
    ASSERT_EQ(enc.size(), 20u + 64u);
    EXPECT_EQ(GetLE32(enc.data()), uint32_t(CODEC_AES));
    EXPECT_EQ(GetLE32(enc.data() + 4), 48u);
    EXPECT_EQ(GetLE32(enc.data() + 16), 64u);
    std::vector<uint8_t> back;
    ASSERT_EQ(Decode(enc, &back), 1);
    EXPECT_EQ(back, msg);
}

TEST(Codec, RoundTripsEverySetting)
{
    struct Case {
        int cipher, zip;
    } settings[] = {{0, 0}, {CODEC_AES, 0}, {0, CODEC_ZLIB}, {CODEC_AES, CODEC_ZLIB}};
    for (auto s : settings) {
        for (size_t n : {1u, 28u, 100u, 4000u, 40000u, 70000u}) {
            auto msg = Pattern(n, static_cast<unsigned>(n));
            if (n > 50) {
                for (size_t i = 0; i < n; i += 3) {
                    msg[i] = 'x';  // some redundancy
                }
            }
            auto enc = Encode(msg, s.cipher, s.zip);
            std::vector<uint8_t> back;
            ASSERT_EQ(Decode(enc, &back), 1) << s.cipher << " " << s.zip << " " << n;
            EXPECT_EQ(back, msg) << s.cipher << " " << s.zip << " " << n;
        }
    }
}

TEST(Codec, EmptyInputIsStoredByTheZipStage)
{
    CByteBuffer b;
    CYatCodec codec(kKey, 128, 0, CODEC_ZLIB);
    ASSERT_EQ(codec.RunZipStage(b, CODEC_ENCODE), 1);
    // Asked to compress, the stage still marks empty input as stored: method 0, both lengths 0 and
    // no payload.
    EXPECT_EQ(Contents(b), Stage(0, 0, {}));
}

TEST(Codec, CompressedStageIsMarkedAndSyncFlushed)
{
    auto msg = std::vector<uint8_t>(5000, 'a');
    CByteBuffer b;
    Fill(b, msg);
    CYatCodec codec(kKey, 128, 0, CODEC_ZLIB);
    ASSERT_EQ(codec.RunZipStage(b, CODEC_ENCODE), 1);
    auto z = Contents(b);
    EXPECT_EQ(GetLE32(z.data()), uint32_t(CODEC_ZLIB));
    EXPECT_EQ(GetLE32(z.data() + 4), 5000u);
    EXPECT_EQ(GetLE32(z.data() + 16), z.size() - 20);
    // Ends in the sync-flush marker, no Adler-32 trailer.
    ASSERT_GT(z.size(), 24u);
    // A sync flush ends with an empty stored block, whose length fields are these four bytes.
    EXPECT_EQ(std::vector<uint8_t>(z.end() - 4, z.end()), (std::vector<uint8_t>{0, 0, 0xFF, 0xFF}));
}

TEST(Codec, StoredStageDecodesToTheRestWhateverItsLength)
{
    // Two stored stages, one inside the other. In the outer one InputLength 99 is wrong and
    // PayloadLength is off by delta (with -3 it says 20 for 23 bytes), yet the decoder takes the
    // rest of the buffer.
    auto inner = Stage(0, 3, Bytes("abc"));
    for (int delta : {0, 5, -3, 1000}) {
        std::vector<uint8_t> back;
        ASSERT_EQ(Decode(Stage(0, 99, inner, delta), &back), 1) << delta;
        EXPECT_EQ(back, Bytes("abc")) << delta;
    }
}

TEST(Codec, MalformedStagesFail)
{
    auto msg = Pattern(40, 9);
    auto zipStored = Stage(0, 40, msg);
    auto good = Wrap(zipStored);
    // Shows that the unspoiled stage decodes, so the failures below come from the changes.
    // zipStored is 20 + 40 = 60 bytes and encrypts to 64, which is why an InputLength of 65 is too
    // large.
    ASSERT_EQ(Decode(good), 1);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PayloadLength one more", Stage(CODEC_AES, 60, Ecb(zipStored), 1)},
        {"PayloadLength one less", Stage(CODEC_AES, 60, Ecb(zipStored), -1)},
        {"InputLength above payload", Stage(CODEC_AES, 65, Ecb(zipStored))},
        {"unknown cipher method", Stage(0x200, 60, Ecb(zipStored))},
        {"zip method as cipher", Stage(CODEC_ZLIB, 60, Ecb(zipStored))},
        {"both methods", Stage(CODEC_AES | CODEC_ZLIB, 60, Ecb(zipStored))},
        {"cut payload", std::vector<uint8_t>(good.begin(), good.end() - 16)},
        {"partial block",
         [&] {
             // Stage measures the shortened payload, so PayloadLength is a matching 63 and the
             // incomplete block is what must be caught.
             auto p = Ecb(zipStored);
             p.resize(p.size() - 1);
             return Stage(CODEC_AES, 60, p);
         }()},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 19)},
        {"empty", {}},
        {"unknown zip method", Wrap(Stage(0x800, 40, msg))},
        {"zip PayloadLength wrong", Wrap(Stage(CODEC_ZLIB, 40, ZlibCompress(msg), 1))},
        {"zip data corrupt", Wrap(Stage(CODEC_ZLIB, 40, std::vector<uint8_t>(30, 0x55)))},
        {"inflates beyond InputLength", Wrap(Stage(CODEC_ZLIB, 39, ZlibCompress(msg)))},
        {"inflates to nothing", Wrap(Stage(CODEC_ZLIB, 0, ZlibCompress({})))},
        {"zip stage too short", Wrap(std::vector<uint8_t>(12, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.bytes), 0) << c.what;
    }
}

TEST(Codec, WrongKeyOrKeySizeFails)
{
    auto enc = Encode(Pattern(28, 2), CODEC_AES, 0);
    CByteBuffer b;
    Fill(b, enc);
    CYatCodec wrongSize(kKey, 64, CODEC_AES, 0);
    EXPECT_EQ(wrongSize.Process(b, CODEC_DECODE), 0);
    CYatCodec noKey(nullptr, 128, CODEC_AES, 0);
    // Encoding without a key fails as well, rather than passing the message on unencrypted.
    Fill(b, Pattern(28, 2));
    EXPECT_EQ(noKey.Process(b, CODEC_ENCODE), 0);
    // A wrong key gives the wrong plaintext, so the inner stage does not fit.
    uint8_t other[16] = {0};
    Fill(b, enc);
    CYatCodec wrongKey(other, 128, CODEC_AES, 0);
    EXPECT_EQ(wrongKey.Process(b, CODEC_DECODE), 0);
}

TEST(Codec, PeerStagesDecode)
{
    // Finished streams (with Adler-32) from a peer, small and large.
    for (size_t n : {28u, 1000u, 200000u}) {
        auto msg = Pattern(n, 5);
        for (size_t i = 0; i < n; i += 2) {
            msg[i] = 0;
        }
        std::vector<uint8_t> back;
        // compress writes a finished stream, while the encoder here stops at a sync flush, so the
        // decoder has to accept both endings.
        ASSERT_EQ(Decode(Wrap(Stage(CODEC_ZLIB, static_cast<uint32_t>(n), ZlibCompress(msg))), &back), 1) << n;
        EXPECT_EQ(back, msg) << n;
    }
}

TEST(Codec, InflationIsBounded)
{
    // 10 MB of zeros compress to a few kilobytes; a stage that claims less
    // fails, one that claims the true size decodes, one over the cap fails.
    std::vector<uint8_t> zeros(CODEC_MAX_INFLATE + 1, 0);
    auto packed = ZlibCompress(zeros);
    ASSERT_LT(packed.size(), 100000u);
    // InputLength limits the inflation, so output beyond the 4096 claimed fails. The next claim is
    // true but one byte above the cap.
    EXPECT_EQ(Decode(Wrap(Stage(CODEC_ZLIB, 4096, packed))), 0);
    EXPECT_EQ(Decode(Wrap(Stage(CODEC_ZLIB, CODEC_MAX_INFLATE + 1, packed))), 0);
    zeros.resize(1 << 20);
    std::vector<uint8_t> back;
    ASSERT_EQ(Decode(Wrap(Stage(CODEC_ZLIB, 1 << 20, ZlibCompress(zeros))), &back), 1);
    EXPECT_EQ(back.size(), size_t(1) << 20);
}

TEST(Codec, OnlyEncodeAndDecodeModes)
{
    CByteBuffer b;
    Fill(b, Pattern(28, 1));
    CYatCodec codec(kKey, 128, CODEC_AES, 0);
    for (int mode : {0, 3, static_cast<int>(CODEC_AES), (CODEC_ENCODE | CODEC_AES)}) {
        EXPECT_EQ(codec.Process(b, mode), 0) << mode;
    }
    EXPECT_EQ(Contents(b), Pattern(28, 1));
}

TEST(Streams, AdaptersAnswerAsSequentialStreams)
{
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    CMemInStream in(data, 5);
    void* obj = nullptr;
    EXPECT_EQ(in.QueryInterface(IID_YatSequentialStream, &obj), S_OK);
    EXPECT_EQ(obj, static_cast<IYatSequentialStream*>(&in));
    YatGuid other = IID_YatSequentialStream;
    other.d[7] ^= 1;
    EXPECT_EQ(in.QueryInterface(other, &obj), E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
    // Both calls return 1 because the adapter keeps no count: it lives as long as the local
    // variable, and Release must not delete it.
    EXPECT_EQ(in.AddRef(), 1u);
    EXPECT_EQ(in.Release(), 1u);
    uint8_t buf[8];
    ULONG n = 99;
    EXPECT_EQ(in.Write(buf, 1, &n), E_ACCESSDENIED);
    EXPECT_EQ(in.Read(buf, 3, &n), S_OK);
    EXPECT_EQ(n, 3u);
    // Asking for 8 with 2 left gives 2 and S_OK; at the end the count is 0, still with S_OK.
    EXPECT_EQ(in.Read(buf, 8, &n), S_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(in.Read(buf, 8, &n), S_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(in.Read(buf, 8, nullptr), S_FALSE);

    CByteBuffer out;
    CByteArrayOutStream os(out, 6);
    EXPECT_EQ(os.Read(buf, 1, &n), E_ACCESSDENIED);
    EXPECT_EQ(os.Write(data, 5, &n), S_OK);
    EXPECT_EQ(n, 5u);
    // 5 + 2 would exceed 6, and no part of the write goes through: the size stays 5.
    EXPECT_NE(os.Write(data, 2, &n), S_OK);  // past the limit
    EXPECT_TRUE(os.LimitReached());
    EXPECT_EQ(out.GetSize(), 5u);
}
