// DecodeMessage on an arbitrary assembly buffer; the first byte picks the
// key size and the maximum packet size.
#include "fuzz_key.h"
#include "yat_codec.h"
#include "yat_wire.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x7FFFFFFF)
        return 0;
    static const int kBits[4] = {128, 128, 64, 256};
    static const uint8_t key32[32] = {1, 2, 3};
    const int bits = kBits[data[0] & 3];
    const uint8_t* key = bits == 256 ? key32 : kFuzzKey;
    const int maxPacket = (data[0] & 4) ? YAT_MAX_PACKET : 1 + (data[0] >> 3);
    SocketEventHeader* h = nullptr;
    MessageRecord* r = nullptr;
    if (DecodeMessage(data + 1, static_cast<int>(size - 1), &h, &r, key, bits, CODEC_AES, 0, maxPacket)) {
        if (!h || !r || r->BodyLength < 0 || (r->BodyLength > 0) != (r->Body != nullptr))
            __builtin_trap();
        // Touch every body byte: an overrun shows under the sanitizer.
        volatile uint8_t sum = 0;
        for (int32_t i = 0; i < r->BodyLength; ++i)
            sum = static_cast<uint8_t>(sum + r->Body[i]);
        MessageRecord copy;
        CopyMessageRecord(&copy, r);
        FreeMessageRecord(&copy);
        DeleteSocketEvent(h, r);
    } else if (h || r) {
        __builtin_trap();
    }
    return 0;
}
