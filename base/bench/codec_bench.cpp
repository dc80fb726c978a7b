// Encode + frame and check + decode of messages of the sizes the client
// sends and receives, with AES and CRC-32 set against OpenSSL and zlib.
#include "test_receiver.h"
#include "yat_aes.h"
#include "yat_crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#ifdef YAT_BENCH_OPENSSL
#include <openssl/evp.h>
#endif

namespace {
const uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Body sizes: no body (a 28-byte message), a table snapshot, 64 KiB.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(2960)->Arg(65536);
}

std::vector<uint8_t> Body(size_t n)
{
    std::vector<uint8_t> v(n);
    // The multiplier alone would repeat after 256 bytes. The shifted term breaks that: byte 0 is
    // 0, while byte 256 is 0 + 2 = 2.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
    return v;
}

// The record points into the caller's vector instead of copying it, so body must outlive the
// record and must not be resized while the record is in use.
MessageRecord Record(std::vector<uint8_t>& body)
{
    MessageRecord r;
    memset(&r, 0, sizeof r);
    r.Header.Type = 211020;
    r.BodyLength = static_cast<int32_t>(body.size());
    r.Body = body.empty() ? nullptr : body.data();
    return r;
}

// Runs the two sending steps, encoding into packets and then cutting those into frames. The frames
// are copied out because sink dies on return, so a timed call includes that copy.
std::vector<uint8_t> MakeFrames(const MessageRecord& rec, volatile LONG* seq, int32_t id)
{
    CByteBuffer packets;
    EncodeMessage(rec, kKey, 128, CODEC_AES, 0, YAT_MAX_PACKET, packets);
    CFrameCollector sink;
    WriteMessageFrames(packets, id, seq, 0, YAT_MAX_PACKET, sink);
    return std::vector<uint8_t>(sink.stream.GetData(), sink.stream.GetData() + sink.stream.GetSize());
}

void BM_EncodeAndFrame(benchmark::State& state)
{
    auto body = Body(static_cast<size_t>(state.range(0)));
    MessageRecord rec = Record(body);
    volatile LONG seq = 0;
    int32_t id = 0;
    for (auto _ : state) {
        auto frames = MakeFrames(rec, &seq, ++id);
        benchmark::DoNotOptimize(frames.data());
    }
    // Throughput counts the 28-byte header plus the body, not the padding and frame bytes added on
    // the way, so it compares directly with the decode run.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(28 + body.size()));
}
BENCHMARK(BM_EncodeAndFrame)->Apply(Sizes);

void BM_CheckAndDecode(benchmark::State& state)
{
    auto body = Body(static_cast<size_t>(state.range(0)));
    MessageRecord rec = Record(body);
    volatile LONG seq = 0;
    auto frames = MakeFrames(rec, &seq, 1);
    for (auto _ : state) {
        // A fresh receiver per pass starts with nothing received, so a count of one shows that
        // this pass decoded. Its construction is timed too.
        CTestReceiver rx(kKey, 128);
        rx.Feed(frames.data(), static_cast<unsigned>(frames.size()));
        if (rx.received.size() != 1)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(rx.received.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(28 + body.size()));
}
BENCHMARK(BM_CheckAndDecode)->Apply(Sizes);

// AES-128-ECB over the cipher stage's input of each message size.
int64_t StageBytes(int64_t body)
{
    // The 28-byte header, the body and a 20-byte stage header, padded by 1 to 16 bytes: no body
    // gives 48, which becomes 64, and 2960 gives 3008, which becomes 3024.
    return (28 + body + 20) / 16 * 16 + 16;
}

void BM_AesEcbOurs(benchmark::State& state)
{
    const int64_t n = StageBytes(state.range(0));
    auto in = Body(static_cast<size_t>(n));
    std::vector<uint8_t> out(static_cast<size_t>(n));
    for (auto _ : state) {
        // The key is set inside the loop, as in the OpenSSL run, so both timings count key setup.
        CAesCipher aes;
        aes.SetKey(kKey, 128);
        for (int64_t i = 0; i < n; i += 16)
            aes.EncryptBlock(in.data() + i, out.data() + i);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_AesEcbOurs)->Apply(Sizes);

#ifdef YAT_BENCH_OPENSSL
void BM_AesEcbOpenSsl(benchmark::State& state)
{
    const int64_t n = StageBytes(state.range(0));
    auto in = Body(static_cast<size_t>(n));
    std::vector<uint8_t> out(static_cast<size_t>(n) + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int len = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
        // Padding is switched off after the init call because the setting applies to a context
        // already set up. n is whole blocks, so no final call is needed to flush data.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(n));
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_AesEcbOpenSsl)->Apply(Sizes);
#endif

// CRC-32 over the frames of each message size.
void BM_Crc32Ours(benchmark::State& state)
{
    // Adds the bytes around the cipher payload: no body gives 60 + 64 + 20 = 144.
    auto data = Body(static_cast<size_t>(60 + StageBytes(state.range(0)) + 20));
    CCrc32 crc;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc.Compute(data.data(), static_cast<int>(data.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Crc32Ours)->Apply(Sizes);

void BM_Crc32Zlib(benchmark::State& state)
{
    // Same length and bytes as in the run above, so the two rates compare directly.
    auto data = Body(static_cast<size_t>(60 + StageBytes(state.range(0)) + 20));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Crc32Zlib)->Apply(Sizes);
}  // namespace
