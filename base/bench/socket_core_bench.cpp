// The socket's data path without I/O: received bytes to decoded messages,
// and a request to its frames.
#include "server_frames.h"
#include "yat_socket_core.h"

#include <benchmark/benchmark.h>

namespace {

// Replaces the network end of the core: sends succeed at once and are merely counted, and events
// are freed, so the timings cover framing and coding without I/O.
class CNullSocket : public CYatSocketCore {
public:
    CNullSocket() : CYatSocketCore(TestKey(), 128, CODEC_AES, 0, 1, YAT_MAX_PACKET) { peer = AddPeer("", 0); }
    PeerInfo* peer;
    size_t posted = 0;
    size_t written = 0;

protected:
    int SendAll(CByteBuffer& data, const char*, int) override
    {
        // The size is taken first because Reset empties the buffer. Returning all of it reports a
        // complete send.
        int n = static_cast<int>(data.GetSize());
        written += static_cast<size_t>(n);
        data.Reset();
        return n;
    }
    int IsAlive() override { return 1; }
    bool PostSocketEvent(SocketEventHeader* header, MessageRecord* record) override
    {
        ++posted;
        // A posted event belongs to this method, so it must be freed here or each decoded message
        // would leak.
        DeleteSocketEvent(header, record);
        return true;
    }
};

void BM_ReceiveAndDecode(benchmark::State& state)
{
    const int bodyBytes = static_cast<int>(state.range(0));
    std::vector<uint8_t> stream;
    for (int i = 1; i <= 64; ++i)
        AppendTo(stream, Joined(ServerFrames(FRAME_MESSAGE, i, 211110, Pattern(bodyBytes, i))));
    // One socket lives through the whole run, so the same 64 messages are replayed into the same
    // peer on each pass.
    CNullSocket s;
    for (auto _ : state) {
        // Reads of 4096 bytes, as the worker does.
        for (size_t pos = 0; pos < stream.size(); pos += 4096) {
            // The last read is whatever remains: 10000 bytes would arrive as 4096, 4096 and 1808.
            size_t n = stream.size() - pos < 4096 ? stream.size() - pos : 4096;
            s.ReceivePeerData(s.peer, stream.data() + pos, static_cast<unsigned>(n));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_ReceiveAndDecode)->Arg(100)->Arg(16384)->Arg(200000);

void BM_EncodeAndFrame(benchmark::State& state)
{
    std::vector<uint8_t> body = Pattern(static_cast<size_t>(state.range(0)), 3);
    MessageRecord record = MakeRecord(201001, body);
    CNullSocket s;
    for (auto _ : state) {
        // A new buffer per pass, so its allocation is part of the timing.
        CByteBuffer packets;
        s.EncodeRequest(record, 0, 0, packets);
        s.SendMessageFrames(packets, 0, 0, nullptr, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_EncodeAndFrame)->Arg(100)->Arg(16384)->Arg(1 << 20);

}  // namespace
