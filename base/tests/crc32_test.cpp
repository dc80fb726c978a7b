/*
 * Checks the one-shot and running CRC-32 forms against a known check value and against zlib on the
 * same bytes.
 */
#include "yat_crc32.h"

#include "test_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

TEST(Crc32, CheckValue)
{
    EXPECT_EQ(CCrc32().Compute("123456789", 9), 0xCBF43926u);
}

TEST(Crc32, EmptyIsZero)
{
    CCrc32 crc;
    EXPECT_EQ(crc.Compute(nullptr, 5), 0u);
    EXPECT_EQ(crc.Compute("abc", 0), 0u);
    EXPECT_EQ(crc.Compute("abc", -1), 0u);
}

TEST(Crc32, AgreesWithZlib)
{
    CCrc32 crc;
    for (size_t n : {1u, 2u, 3u, 60u, 255u, 256u, 4060u, 65536u}) {
        auto data = Pattern(n, static_cast<unsigned>(n));
        uLong ref = crc32(0L, data.data(), static_cast<uInt>(n));
        EXPECT_EQ(crc.Compute(data.data(), static_cast<int>(n)), static_cast<uint32_t>(ref)) << n;
        // Running form over two pieces gives the same value.
        uint32_t s = crc.Update(CCrc32::Begin(), data.data(), static_cast<unsigned>(n / 3));
        // For n of 1 or 2, n / 3 is 0, so the first Update gets no bytes and has to return its
        // state unchanged; 256 splits into 85 and 171.
        s = crc.Update(s, data.data() + n / 3, static_cast<unsigned>(n - n / 3));
        EXPECT_EQ(CCrc32::End(s), static_cast<uint32_t>(ref)) << n;
    }
}
