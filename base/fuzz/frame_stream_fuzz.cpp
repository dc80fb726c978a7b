// An arbitrary byte stream through the frame reader, the frame checks, the
// message and reply assembly and the decoder. The first byte picks the read
// size and the pending request id.
#include "fuzz_key.h"
#include "test_receiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const unsigned step = 1u + (data[0] & 0x3F) * 67u;
    CTestReceiver rx(kFuzzKey, 128);
    rx.Replies().SetPending(1 + (data[0] >> 6));
    ++data;
    --size;
    for (size_t i = 0; i < size; i += step) {
        size_t n = size - i < step ? size - i : step;
        rx.Feed(data + i, static_cast<unsigned>(n));
    }
    for (const auto& m : rx.received) {
        if (m.body.size() > 0x7FFFFFFF) __builtin_trap();
    }
    return 0;
}
