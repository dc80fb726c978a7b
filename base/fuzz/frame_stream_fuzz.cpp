// An arbitrary byte stream through the socket's own receive path: the frame
// reader, the frame checks, the message and reply assembly and the decoder.
// The first byte picks the read size and the pending request id.
#include "fuzz_key.h"
#include "yat_codec.h"
#include "yat_socket_core.h"

namespace {

// The socket core without a network: nothing is written, events are freed.
class CFuzzSocket : public CYatSocketCore {
public:
    CFuzzSocket() : CYatSocketCore(kFuzzKey, 128, CODEC_AES, 0, 1, YAT_MAX_PACKET) { peer = AddPeer("", 0); }
    PeerInfo* peer;

protected:
    int SendAll(CByteBuffer& data, const char*, int) override
    {
        const int n = static_cast<int>(data.GetSize());
        data.Reset();
        return n;
    }
    int IsAlive() override { return 1; }
    bool PostSocketEvent(SocketEventHeader* header, MessageRecord* record) override
    {
        if (record && record->BodyLength < 0)
            __builtin_trap();
        DeleteSocketEvent(header, record);
        return true;
    }
    void SetPeerEvent(PeerInfo*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned step = 1u + (data[0] & 0x3F) * 67u;
    CFuzzSocket s;
    if (!s.peer)
        return 0;
    s.SetPendingRequest(1 + (data[0] >> 6), s.peer);
    ++data;
    --size;
    for (size_t i = 0; i < size; i += step) {
        size_t n = size - i < step ? size - i : step;
        s.ReceivePeerData(s.peer, data + i, static_cast<unsigned>(n));
    }
    return 0;
}
