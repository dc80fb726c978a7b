// AES block cipher (FIPS-197), table-driven, 128-, 192- and 256-bit keys.
// The S-boxes, round tables and round constants are shared by all instances
// and built once, thread-safely, before the first key schedule.
#pragma once

#include <cstdint>

// Builds the shared tables (idempotent; SetKey calls it).
void BuildAesTables();

class CAesCipher {
public:
    CAesCipher();
    virtual ~CAesCipher();

    // bits must be 128, 192 or 256; the first bits / 8 key bytes are used.
    // Returns 1, or 0 (no key set) for any other size or a null key.
    virtual int SetKey(const uint8_t* key, int bits);
    // One 16-byte block; in and out may be the same block. Without a key the
    // output is zero-filled.
    virtual void EncryptBlock(const uint8_t* in16, uint8_t* out16) const;
    virtual void DecryptBlock(const uint8_t* in16, uint8_t* out16) const;

    int GetRounds() const { return m_rounds; }

private:
    uint32_t m_enc[60];
    uint32_t m_dec[60];
    int m_rounds = 0;  // 0 until a key is set
};
