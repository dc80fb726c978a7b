/*
 * Implements AES with lookup tables that are computed at run time instead of being written out as
 * constants. Fill derives the S-boxes and round tables from arithmetic in GF(2^8), and Tables
 * holds the one shared copy. SetKey must succeed before a block can be processed: it expands the
 * key into one schedule for encryption and a transformed one for decryption. The block functions
 * only read those schedules and the tables, with m_rounds serving both as the round count and as
 * the sign that a key is set.
 */
#include "yat_aes.h"

#include <cstring>

namespace {
// te and td merge the byte substitution with the column mixing. Table k holds the entries of table
// 0 rotated right by 8 * k bits, one table per byte position in a word. Ten round constants are
// enough, since the 128-bit schedule uses the most, at words 4, 8 and so on to 40.
struct AesTables {
    uint8_t sbox[256];
    uint8_t inv[256];
    uint32_t te[4][256];
    uint32_t td[4][256];
    uint32_t rcon[10];
};

// Doubles in GF(2^8). When the top bit is shifted out, the value is reduced with 0x1B: 0x80 gives
// 0x1B, while 0x03 simply gives 0x06.
uint8_t Mul2(uint8_t x)
{
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

// Multiplies by shift and add, where adding is XOR. For 3 times 3, r becomes 3, a doubles to 6,
// and r ends as 3 ^ 6 = 5.
uint8_t Mul(uint8_t a, uint8_t b)
{
    uint8_t r = 0;
    while (b) {
        if (b & 1) {
            r ^= a;
        }
        a = Mul2(a);
        b >>= 1;
    }
    return r;
}

uint32_t Ror8(uint32_t w)
{
    return (w >> 8) | (w << 24);
}

// The first byte becomes the most significant, so a state column is held big-endian whatever the
// host's order is.
uint32_t Word(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(c) << 8) | d;
}

void Fill(AesTables& t)
{
    // S-box: multiplicative inverse in GF(2^8) followed by the affine map.
    for (int x = 0; x < 256; ++x) {
        uint8_t invx = 0;
        if (x) {
            // Zero has no inverse and stays 0. The search is slow but runs only while the tables
            // are built.
            for (int y = 1; y < 256; ++y) {
                if (Mul(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
                    invx = static_cast<uint8_t>(y);
                    break;
                }
            }
        }
        uint8_t s = invx;
        uint8_t r = s;
        // XORs the inverse with its rotations by 1 to 4 bits. For x = 1 this gives 0x1F, and with
        // 0x63 the S-box value 0x7C.
        for (int i = 0; i < 4; ++i) {
            r = static_cast<uint8_t>((r << 1) | (r >> 7));
            s ^= r;
        }
        s ^= 0x63;
        t.sbox[x] = s;
        t.inv[s] = static_cast<uint8_t>(x);
    }
    // Needs a second pass, because the first fills inv at index s, out of order, and it is
    // complete only when that loop ends.
    for (int x = 0; x < 256; ++x) {
        uint8_t s = t.sbox[x];
        uint32_t e = Word(Mul(s, 2), s, s, Mul(s, 3));
        uint8_t i = t.inv[x];
        uint32_t d = Word(Mul(i, 14), Mul(i, 9), Mul(i, 13), Mul(i, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = e;
            t.td[k][x] = d;
            e = Ror8(e);
            d = Ror8(d);
        }
    }
    uint8_t rc = 1;
    for (int i = 0; i < 10; ++i) {
        t.rcon[i] = static_cast<uint32_t>(rc) << 24;
        rc = Mul2(rc);
    }
}

const AesTables& Tables()
{
    // The language runs this initialiser once, even when several threads arrive together. Fill
    // writes each element, so t may start uninitialised.
    static const AesTables tables = [] {
        AesTables t;
        Fill(t);
        return t;
    }();
    return tables;
}

uint32_t Load(const uint8_t* p)
{
    return Word(p[0], p[1], p[2], p[3]);
}

void Store(uint8_t* p, uint32_t w)
{
    p[0] = static_cast<uint8_t>(w >> 24);
    p[1] = static_cast<uint8_t>(w >> 16);
    p[2] = static_cast<uint8_t>(w >> 8);
    p[3] = static_cast<uint8_t>(w);
}

uint32_t SubWord(const AesTables& t, uint32_t w)
{
    return Word(t.sbox[w >> 24], t.sbox[(w >> 16) & 0xFF], t.sbox[(w >> 8) & 0xFF], t.sbox[w & 0xFF]);
}
}  // namespace

void BuildAesTables()
{
    Tables();
}

CAesCipher::CAesCipher()
{
    memset(m_enc, 0, sizeof m_enc);
    memset(m_dec, 0, sizeof m_dec);
}

CAesCipher::~CAesCipher()
{
    // Key material does not outlive the object.
    volatile uint32_t* e = m_enc;
    // Volatile writes have to be carried out, whereas a plain memset just before the object dies
    // could be optimised away.
    volatile uint32_t* d = m_dec;
    for (int i = 0; i < 60; ++i) {
        e[i] = 0;
        d[i] = 0;
    }
}

int CAesCipher::SetKey(const uint8_t* key, int bits)
{
    // Cleared first and set again only at the end, so a refused key also disables the one set
    // before.
    m_rounds = 0;
    if (!key || (bits != 128 && bits != 192 && bits != 256)) {
        return 0;
    }
    const AesTables& t = Tables();
    // 128 bits give 4 key words, 10 rounds and 44 schedule words; 256 bits give 8, 14 and 60,
    // which fills the arrays exactly.
    const int nk = bits / 32;
    const int nr = nk + 6;
    const int words = 4 * (nr + 1);
    for (int i = 0; i < nk; ++i) {
        m_enc[i] = Load(key + 4 * i);
    }
    for (int i = nk; i < words; ++i) {
        uint32_t temp = m_enc[i - 1];
        if (i % nk == 0) {
            // The word is rotated left by one byte before substitution, and the round constant
            // alters only its top byte.
            temp = SubWord(t, (temp << 8) | (temp >> 24)) ^ t.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(t, temp);
        }
        m_enc[i] = m_enc[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, InvMixColumns
    // applied to all but the first and the last.
    for (int r = 0; r <= nr; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_dec[4 * r + c] = m_enc[4 * (nr - r) + c];
        }
    }
    for (int i = 4; i < 4 * nr; ++i) {
        uint32_t w = m_dec[i];
        // td already contains the inverse S-box, so passing each byte through sbox first cancels
        // it and leaves just InvMixColumns.
        m_dec[i] = t.td[0][t.sbox[w >> 24]] ^ t.td[1][t.sbox[(w >> 16) & 0xFF]] ^ t.td[2][t.sbox[(w >> 8) & 0xFF]] ^
                   t.td[3][t.sbox[w & 0xFF]];
    }
    m_rounds = nr;
    return 1;
}

void CAesCipher::EncryptBlock(const uint8_t* in16, uint8_t* out16) const
{
    if (!m_rounds) {
        memset(out16, 0, 16);
        return;
    }
    const AesTables& t = Tables();
    const uint32_t* rk = m_enc;
    // The whole input is loaded before any output is stored, which is what lets both pointers name
    // the same block.
    uint32_t s0 = Load(in16) ^ rk[0], s1 = Load(in16 + 4) ^ rk[1];
    uint32_t s2 = Load(in16 + 8) ^ rk[2], s3 = Load(in16 + 12) ^ rk[3];
    for (int r = 1; r < m_rounds; ++r) {
        rk += 4;
        // Taking each byte from the next column along performs ShiftRows as part of the lookup.
        // The results go to temporaries because all four lines need the old state.
        uint32_t t0 =
            t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xFF] ^ t.te[2][(s2 >> 8) & 0xFF] ^ t.te[3][s3 & 0xFF] ^ rk[0];
        uint32_t t1 =
            t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xFF] ^ t.te[2][(s3 >> 8) & 0xFF] ^ t.te[3][s0 & 0xFF] ^ rk[1];
        uint32_t t2 =
            t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xFF] ^ t.te[2][(s0 >> 8) & 0xFF] ^ t.te[3][s1 & 0xFF] ^ rk[2];
        uint32_t t3 =
            t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xFF] ^ t.te[2][(s1 >> 8) & 0xFF] ^ t.te[3][s2 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // The last round has no column mixing, so it uses the plain S-box instead of te.
    rk += 4;
    const uint8_t* S = t.sbox;
    Store(out16, Word(S[s0 >> 24], S[(s1 >> 16) & 0xFF], S[(s2 >> 8) & 0xFF], S[s3 & 0xFF]) ^ rk[0]);
    Store(out16 + 4, Word(S[s1 >> 24], S[(s2 >> 16) & 0xFF], S[(s3 >> 8) & 0xFF], S[s0 & 0xFF]) ^ rk[1]);
    Store(out16 + 8, Word(S[s2 >> 24], S[(s3 >> 16) & 0xFF], S[(s0 >> 8) & 0xFF], S[s1 & 0xFF]) ^ rk[2]);
    Store(out16 + 12, Word(S[s3 >> 24], S[(s0 >> 16) & 0xFF], S[(s1 >> 8) & 0xFF], S[s2 & 0xFF]) ^ rk[3]);
}

void CAesCipher::DecryptBlock(const uint8_t* in16, uint8_t* out16) const
{
    if (!m_rounds) {
        memset(out16, 0, 16);
        return;
    }
    const AesTables& t = Tables();
    // m_dec is already in reverse order, so this loop runs forwards like the one in EncryptBlock.
    const uint32_t* rk = m_dec;
    uint32_t s0 = Load(in16) ^ rk[0], s1 = Load(in16 + 4) ^ rk[1];
    uint32_t s2 = Load(in16 + 8) ^ rk[2], s3 = Load(in16 + 12) ^ rk[3];
    for (int r = 1; r < m_rounds; ++r) {
        rk += 4;
        // The columns are taken in the opposite direction, s0, s3, s2, s1, which undoes the row
        // shift.
        uint32_t t0 =
            t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 0xFF] ^ t.td[2][(s2 >> 8) & 0xFF] ^ t.td[3][s1 & 0xFF] ^ rk[0];
        uint32_t t1 =
            t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 0xFF] ^ t.td[2][(s3 >> 8) & 0xFF] ^ t.td[3][s2 & 0xFF] ^ rk[1];
        uint32_t t2 =
            t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 0xFF] ^ t.td[2][(s0 >> 8) & 0xFF] ^ t.td[3][s3 & 0xFF] ^ rk[2];
        uint32_t t3 =
            t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 0xFF] ^ t.td[2][(s1 >> 8) & 0xFF] ^ t.td[3][s0 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // As in encryption, the final round leaves out the mixing and uses the bare inverse S-box.
    const uint8_t* I = t.inv;
    Store(out16, Word(I[s0 >> 24], I[(s3 >> 16) & 0xFF], I[(s2 >> 8) & 0xFF], I[s1 & 0xFF]) ^ rk[0]);
    Store(out16 + 4, Word(I[s1 >> 24], I[(s0 >> 16) & 0xFF], I[(s3 >> 8) & 0xFF], I[s2 & 0xFF]) ^ rk[1]);
    Store(out16 + 8, Word(I[s2 >> 24], I[(s1 >> 16) & 0xFF], I[(s0 >> 8) & 0xFF], I[s3 & 0xFF]) ^ rk[2]);
    Store(out16 + 12, Word(I[s3 >> 24], I[(s2 >> 16) & 0xFF], I[(s1 >> 8) & 0xFF], I[s0 & 0xFF]) ^ rk[3]);
}
