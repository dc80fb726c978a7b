/*
 * Checks the Base64 codec in its string and byte forms. Encoding to a string puts a line break
 * after 72 characters while encoding to bytes does not, and decoding skips white space and stops
 * at the padding. The decoder's result is not a plain success flag: it is 1 when a '=' ended the
 * text, so text without padding gives 0 even when its bytes come out right.
 */
#include "yat_base64.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Goes by the size, not by a terminator, so stray zero bytes would show up in a comparison.
std::string Text(const CByteBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize());
}
}  // namespace

TEST(Base64, Rfc4648Vectors)
{
    const char* cases[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"},
                              {"abc", "YWJj"},
                              {"ab", "YWI="},
                              {"a", "YQ=="}};
    for (auto& c : cases) {
        CBase64Codec codec;
        CByteBuffer data, bytes, back;
        Fill(data, Bytes(c[0]));
        CString text;
        ASSERT_EQ(codec.EncodeToString(data, text), 1);
        EXPECT_EQ(std::string(text.GetString()), c[1]);
        ASSERT_EQ(codec.EncodeToBytes(data, bytes), 1);
        EXPECT_EQ(Text(bytes), c[1]);
        // A decoder reports success only when it ends at a '='.
        int padded = std::string(c[1]).find('=') != std::string::npos;
        EXPECT_EQ(codec.DecodeString(text, back), padded) << c[1];
        EXPECT_EQ(Text(back), c[0]);
    }
}

TEST(Base64, LineBreaksEverySeventyTwoCharacters)
{
    CBase64Codec codec;
    CByteBuffer data, bytes;
    Fill(data, Pattern(54, 1));
    CString text;
    codec.EncodeToString(data, text);
    // 54 bytes make 54 / 3 * 4 = 72 characters, a full line, so the two-character break follows
    // even with no text after it.
    ASSERT_EQ(text.GetLength(), 74);
    EXPECT_EQ(std::string(text.GetString() + 72), "\r\n");
    codec.EncodeToBytes(data, bytes);
    EXPECT_EQ(bytes.GetSize(), 72u);
    Fill(data, Pattern(55, 1));
    codec.EncodeToString(data, text);
    // The 55th byte adds one padded group after the break, 78 characters in all.
    EXPECT_EQ(text.GetLength(), 72 + 2 + 4);
    CByteBuffer back;
    EXPECT_EQ(codec.DecodeString(text, back), 1);
    EXPECT_EQ(Contents(back), Pattern(55, 1));
}

TEST(Base64, DecodingCases)
{
    struct Case {
        const char* text;
        const char* bytes;
        int result;
    } cases[] = {
        {"YWJj", "abc", 0},  // no final '='
        {"YQ==", "a", 1},
        {"YWI=", "ab", 1},
        {"YW*j", "", 0},       // outside the alphabet
        {"YWJjYQ", "", 0},     // the text ends inside a group
        {"YWJj=", "abc", 1},   // '=' first in a group
        {"YWJjY=", "abc", 1},  // '=' second: the lone character is dropped
        {" Y W\r\nJ\tj Y Q = = ", "abca", 1},
        {"", "", 0},
        {"YQ==YWJj", "a", 1},  // decoding ends at the padding
    };
    for (auto& c : cases) {
        CBase64Codec codec;
        CByteBuffer back, text;
        EXPECT_EQ(codec.DecodeString(CString(c.text), back), c.result) << c.text;
        EXPECT_EQ(Text(back), c.bytes) << c.text;
        Fill(text, Bytes(c.text));
        // Decodes into a buffer that still holds the previous result; the comparison below shows
        // that it is replaced, not added to.
        EXPECT_EQ(codec.DecodeBytes(text, back), c.result) << c.text;
        EXPECT_EQ(Text(back), c.bytes) << c.text;
    }
    // Bytes 0xFD and 0 are ordinary characters outside the alphabet.
    CBase64Codec codec;
    CByteBuffer back;
    const uint8_t odd[] = {'Y', 'W', 0xFD, 'j'};
    EXPECT_EQ(codec.Decode(odd, 4, back), 0);
    EXPECT_EQ(back.GetSize(), 0u);
}
