// Base64 (RFC 4648, standard alphabet, '=' padding). Built on the stack for
// each use. Byte arrays are CByteBuffer.
#pragma once

#include "bytebuffer.h"
#include "mfc/cstring.h"

#include <cstdint>

class CBase64Codec {
public:
    CBase64Codec();
    virtual ~CBase64Codec() = default;

    // Decoders: 1 only when decoding ends at a '='. Text that ends before a
    // group starts leaves the bytes decoded so far (result 0); a character
    // outside the alphabet or text that ends inside a group leaves nothing.
    // Blanks, tabs, CR and LF are skipped.
    virtual int DecodeString(const CString& text, CByteBuffer& data);
    virtual int DecodeBytes(const CByteBuffer& text, CByteBuffer& data);
    // Text with "\r\n" after every 72 characters; returns 1.
    virtual int EncodeToString(const CByteBuffer& data, CString& text);
    // The same text on one line, as bytes without a terminator; returns 1.
    virtual int EncodeToBytes(const CByteBuffer& data, CByteBuffer& text);

    // The forms the proxy code uses on plain memory.
    int Decode(const uint8_t* text, unsigned length, CByteBuffer& data);
    void Encode(const uint8_t* data, unsigned length, CString& text, bool lineBreaks);

private:
    const uint8_t* m_table;  // decode table: 0..63, 254 skip, 255 not in the alphabet
};

// The next character at or after *pos that is not skipped ('=' is always
// returned), moving *pos past it; -1 when the text is used up.
int NextBase64Char(const uint8_t* text, const uint8_t* table, unsigned* pos, unsigned length);
