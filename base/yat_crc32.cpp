/*
 * Computes a CRC-32 by folding each byte into a running state through a shared 256-entry table;
 * Compute wraps Begin, Update and End for a single block.
 */
#include "yat_crc32.h"

namespace {
struct CrcTable {
    uint32_t entry[256];
    CrcTable()
    {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                // Each step handles one bit, lowest first: 128 is shifted down to 1 in seven
                // steps, and the eighth turns it into 0xEDB88320.
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entry[n] = c;
        }
    }
};

const uint32_t* SharedTable()
{
    static const CrcTable table;  // built once, thread-safe
    return table.entry;
}
}  // namespace

CCrc32::CCrc32() : m_table(SharedTable()) {}

uint32_t CCrc32::Update(uint32_t state, const void* data, unsigned length) const
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (unsigned i = 0; i < length; ++i) {
        state = m_table[(state ^ p[i]) & 0xFF] ^ (state >> 8);
    }
    return state;
}

uint32_t CCrc32::Compute(const void* data, int length) const
{
    if (!data || length <= 0) {
        return 0;
    }
    return End(Update(Begin(), data, static_cast<unsigned>(length)));
}
