// CRC-32 of ISO 3309 / ITU-T V.42 (the zlib and PNG checksum), table-driven
// one byte at a time. The table is built once and shared.
#pragma once

#include <cstdint>

class CCrc32 {
public:
    CCrc32();
    // CRC of one block; 0 for no data or a length of 0 or less.
    uint32_t Compute(const void* data, int length) const;

    // Running form: Begin, Update any number of times, End.
    static uint32_t Begin() { return 0xFFFFFFFFu; }
    uint32_t Update(uint32_t state, const void* data, unsigned length) const;
    static uint32_t End(uint32_t state) { return state ^ 0xFFFFFFFFu; }

private:
    const uint32_t* m_table;
};
