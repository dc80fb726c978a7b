/*
 * Checks the AES cipher against published vectors for three key sizes, in both directions and in
 * place, and then checks which keys it refuses. A refused key must leave zero rounds, and
 * encryption then gives a block of zeros. The loops build a fresh cipher object per key size, so
 * no key carries over from the case before.
 */
#include "yat_aes.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct AesVector {
    const char* key;
    int bits;
    const char* cipher;
};

// FIPS-197 Appendix C: plaintext 00112233445566778899aabbccddeeff.
const AesVector kFips[] = {
    {"000102030405060708090a0b0c0d0e0f", 128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", 192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", 256, "8ea2b7ca516745bfeafc49904b496089"},
};
}  // namespace

TEST(Aes, Fips197AppendixC)
{
    const auto plain = FromHex("00112233445566778899aabbccddeeff");
    for (const auto& v : kFips) {
        CAesCipher aes;
        auto key = FromHex(v.key);
        ASSERT_EQ(aes.SetKey(key.data(), v.bits), 1) << v.bits;
        // The round count follows from the key size: 128 / 32 + 6 = 10, while 192 gives 12 and 256
        // gives 14.
        EXPECT_EQ(aes.GetRounds(), v.bits / 32 + 6);
        uint8_t out[16], back[16];
        aes.EncryptBlock(plain.data(), out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 16), FromHex(v.cipher)) << v.bits;
        aes.DecryptBlock(out, back);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain) << v.bits;
        // In place.
        aes.EncryptBlock(back, back);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 16), FromHex(v.cipher)) << v.bits;
    }
}

TEST(Aes, RefusesOtherKeySizes)
{
    uint8_t key[32] = {1, 2, 3};
    // Includes the neighbours of valid sizes, other multiples of 32 and a negative size.
    for (int bits : {0, -128, 64, 97, 127, 129, 160, 191, 224, 255, 257, 512}) {
        CAesCipher aes;
        EXPECT_EQ(aes.SetKey(key, bits), 0) << bits;
        EXPECT_EQ(aes.GetRounds(), 0) << bits;
        uint8_t in[16] = {9}, out[16];
        aes.EncryptBlock(in, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(16, 0)) << bits;
    }
    CAesCipher aes;
    EXPECT_EQ(aes.SetKey(nullptr, 128), 0);
    // A refused key also forgets the one set before.
    ASSERT_EQ(aes.SetKey(key, 128), 1);
    EXPECT_EQ(aes.SetKey(key, 100), 0);
    EXPECT_EQ(aes.GetRounds(), 0);
}
