// UnchunkMessage on an arbitrary packet list; the first two bytes give the
// maximum packet size. A list that joins is cut again and must come back.
#include "yat_wire.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 0x7FFFFFFF)
        return 0;
    const int maxPacket = (data[0] | (data[1] << 8)) % 4100;
    CByteBuffer in, out;
    if (size > 2)
        in.Append(data + 2, static_cast<unsigned>(size - 2));
    int count = UnchunkMessage(in, out, maxPacket);
    if (in.GetSize() != 0)
        __builtin_trap();
    if (count == 0) {
        if (out.GetSize() != 0)
            __builtin_trap();
        return 0;
    }
    if (out.GetSize() > size)
        __builtin_trap();
    CByteBuffer joined, again, back;
    joined.Append(out.GetData(), out.GetSize());
    if (ChunkMessage(joined, again, maxPacket) > 0) {
        UnchunkMessage(again, back, maxPacket);
        if (back.GetSize() != out.GetSize() || memcmp(back.GetData(), out.GetData(), out.GetSize()) != 0)
            __builtin_trap();
    }
    return 0;
}
