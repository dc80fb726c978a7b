// What a game server writes, for the socket tests: the frames of one
// message (encoded with the test key, cut into packets of any size) as a
// list, so that a test can send, split, drop or repeat single fragments.
#pragma once

#include "test_bytes.h"
#include "yat_codec.h"
#include "yat_le.h"
#include "yat_wire.h"

#include <cstring>
#include <string>
#include <vector>

inline const uint8_t* TestKey()
{
    static const uint8_t key[16] = {0x4b, 0x6f, 0x62, 0x75, 0x20, 0x74, 0x65, 0x73,
                                    0x74, 0x20, 0x6b, 0x65, 0x79, 0x21, 0x21, 0x21};
    return key;
}

inline MessageRecord MakeRecord(int32_t type, const std::vector<uint8_t>& body)
{
    MessageRecord r;
    memset(&r, 0, sizeof r);
    r.Header.Type = type;
    r.BodyLength = static_cast<int32_t>(body.size());
    r.Body = body.empty() ? nullptr : const_cast<uint8_t*>(body.data());
    return r;
}

// The frames of one message of the given kind (FRAME_MESSAGE or
// FRAME_REPLY), fragments numbered from 1.
inline std::vector<std::vector<uint8_t>> ServerFrames(int kind, int32_t messageId, int32_t type,
                                                      const std::vector<uint8_t>& body, int packet = YAT_MAX_PACKET,
                                                      int crc = 1)
{
    std::vector<std::vector<uint8_t>> frames;
    CByteBuffer list;
    if (!EncodeMessage(MakeRecord(type, body), TestKey(), 128, CODEC_AES, 0, packet, list)) {
        return frames;
    }
    const uint8_t* p = list.GetData();
    unsigned size = list.GetSize(), pos = 0;
    int32_t fragment = 0;
    while (size - pos > 4) {
        int32_t len = GetLE32s(p + pos);
        unsigned next = pos + 4 + static_cast<unsigned>(len);
        NetFrameHeader h;
        memset(&h, 0, sizeof h);
        h.Kind = kind;
        h.Sequence = ++fragment;
        h.MessageId = messageId;
        h.FragmentNo = fragment;
        h.LastFragment = size - next <= 4 ? 1 : 0;
        CByteBuffer frame;
        BuildFrame(frame, h, p + pos + 4, len, crc);
        frames.push_back(Contents(frame));
        pos = next;
    }
    return frames;
}

inline std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<uint8_t> all;
    for (const auto& f : frames) {
        AppendTo(all, f);
    }
    return all;
}

// A frame with any header and packet bytes (for bad frames); the length
// word is 56 + the packet, the CRC stamped when crc is 1.
inline std::vector<uint8_t> RawFrame(const NetFrameHeader& h, const std::vector<uint8_t>& packet, int crc)
{
    CByteBuffer frame;
    BuildFrame(frame, h, packet.empty() ? nullptr : packet.data(), static_cast<int>(packet.size()), crc);
    return Contents(frame);
}

inline NetFrameHeader FrameHeader(int kind, int32_t messageId, int32_t fragment, int last)
{
    NetFrameHeader h;
    memset(&h, 0, sizeof h);
    h.Kind = kind;
    h.Sequence = 1;
    h.MessageId = messageId;
    h.FragmentNo = fragment;
    h.LastFragment = last;
    return h;
}
