/*
 * Converts between raw bytes and Base64 text, with both directions built on the one alphabet
 * string. Decoding uses a 256-entry table that sorts each input byte into a 6-bit value, a skipped
 * blank or a bad character; it is built on first use and shared by the codec objects. The string
 * and buffer forms end in Decode or Encode, which keep no state between calls, so the order of
 * calls does not matter.
 */
#include "yat_base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kSkip = 254;
constexpr uint8_t kBad = 255;

struct DecodeTable {
    uint8_t entry[256];
    // Every entry starts as bad, so only the alphabet and the four blanks have to be set. '='
    // stays bad, which is why Decode tests for it before it looks in the table.
    DecodeTable()
    {
        for (int i = 0; i < 256; ++i) {
            entry[i] = kBad;
        }
        for (int i = 0; i < 64; ++i) {
            entry[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
        }
        entry[static_cast<uint8_t>('\t')] = entry[static_cast<uint8_t>('\n')] = kSkip;
        entry[static_cast<uint8_t>('\r')] = entry[static_cast<uint8_t>(' ')] = kSkip;
    }
};

const uint8_t* SharedTable()
{
    static const DecodeTable table;
    return table.entry;
}
}  // namespace

int NextBase64Char(const uint8_t* text, const uint8_t* table, unsigned* pos, unsigned length)
{
    while (*pos < length) {
        uint8_t c = text[(*pos)++];
        if (c == '=' || table[c] != kSkip) {
            return c;
        }
    }
    return -1;
}

CBase64Codec::CBase64Codec() : m_table(SharedTable()) {}

int CBase64Codec::Decode(const uint8_t* text, unsigned length, CByteBuffer& data)
{
    data.Reset();
    if (!text) {
        return 0;
    }
    unsigned pos = 0;
    for (;;) {
        int c[4];
        uint8_t v[4];
        int got = 0;
        for (; got < 4; ++got) {
            c[got] = NextBase64Char(text, m_table, &pos, length);
            if (c[got] == -1) {
                if (got == 0) {
                    return 0;  // used up between groups: keep what was decoded
                }
                data.Reset();
                return 0;
            }
            if (c[got] == '=') {
                break;
            }
            v[got] = m_table[c[got]];
            if (v[got] == kBad) {
                data.Reset();
                return 0;
            }
        }
        uint8_t out[3];
        if (got < 2) {
            return 1;  // '=' first or second: end (a lone character is dropped)
        }
        // Four 6-bit values make three bytes, and the casts drop the bits that belong to the byte
        // before: "TWFu" gives 19, 22, 5, 46 and so 77, 97, 110 ("Man").
        out[0] = static_cast<uint8_t>((v[0] << 2) | (v[1] >> 4));
        if (got == 2) {
            data.Append(out, 1);
            return 1;
        }
        out[1] = static_cast<uint8_t>((v[1] << 4) | (v[2] >> 2));
        if (got == 3) {
            data.Append(out, 2);
            return 1;
        }
        out[2] = static_cast<uint8_t>((v[2] << 6) | v[3]);
        data.Append(out, 3);
    }
}

void CBase64Codec::Encode(const uint8_t* data, unsigned length, CString& text, bool lineBreaks)
{
    std::string s;
    s.reserve((length + 2) / 3 * 4 + (length / 54 + 1) * 2);
    unsigned groups = 0;
    for (unsigned i = 0; i < length; i += 3) {
        unsigned n = length - i < 3 ? length - i : 3;
        // Up to three bytes fill a 24-bit word from the top, so missing ones count as zero bits: a
        // lone 77 gives indexes 19 and 16, then two pads, "TQ==".
        uint32_t w = static_cast<uint32_t>(data[i]) << 16;
        if (n > 1) {
            w |= static_cast<uint32_t>(data[i + 1]) << 8;
        }
        if (n > 2) {
            w |= data[i + 2];
        }
        s += kAlphabet[(w >> 18) & 63];
        s += kAlphabet[(w >> 12) & 63];
        s += n > 1 ? kAlphabet[(w >> 6) & 63] : '=';
        s += n > 2 ? kAlphabet[w & 63] : '=';
        // 18 groups are 72 characters made from 54 bytes, so input of exactly 54 bytes ends with a
        // line break.
        if (lineBreaks && ++groups % 18 == 0) {
            s += "\r\n";
        }
    }
    text = CString(s);
}

int CBase64Codec::DecodeString(const CString& text, CByteBuffer& data)
{
    return Decode(reinterpret_cast<const uint8_t*>(text.GetString()), static_cast<unsigned>(text.GetLength()), data);
}

int CBase64Codec::DecodeBytes(const CByteBuffer& text, CByteBuffer& data)
{
    // Decode empties data before it reads the text, so one buffer cannot serve as both.
    if (&text == &data) {
        return 0;
    }
    return Decode(text.GetData(), text.GetSize(), data);
}

int CBase64Codec::EncodeToString(const CByteBuffer& data, CString& text)
{
    Encode(data.GetData(), data.GetSize(), text, true);
    return 1;
}

int CBase64Codec::EncodeToBytes(const CByteBuffer& data, CByteBuffer& text)
{
    CString s;
    Encode(data.GetData(), data.GetSize(), s, false);
    // The text is complete in s before this reset, so data and text may be the same buffer.
    text.Reset();
    text.Append(s.GetString(), static_cast<unsigned>(s.GetLength()));
    return 1;
}
