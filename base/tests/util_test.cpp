/*
 * Checks the number, string, path, hex, random, token, OS-version and file helpers in tests that
 * share no state. Most tests fill the output with a marker first ('Z', 9 or 7), so an untouched
 * result, a missing terminator or a write past the end shows up. The table loops stream the row
 * into the failure message, because the loop alone would not say which row broke. The block under
 * _WIN32 covers what depends on the system and the compiler's character set.
 */
#include "yat_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(Util, FloorLog2AndPowerOfTwo)
{
    // Rounds down: 3 lies between 2 and 4 and gives 1, 1025 still gives 10, and 0x7fffffff, one
    // short of 2 to the 31st, gives 30. Zero and negative input give 0, the same as 1 does.
    const int logIn[] = {-5, 0, 1, 2, 3, 1024, 1025, 0x7fffffff};
    const int logOut[] = {0, 0, 0, 1, 1, 10, 10, 30};
    for (size_t i = 0; i < sizeof logIn / sizeof logIn[0]; ++i) {
        EXPECT_EQ(FloorLog2(logIn[i]), logOut[i]) << logIn[i];
    }
    // A negative exponent gives 1, like 0. Exponent 31 leaves just the sign bit, and 32 or more
    // gives 0; a plain shift by that much is undefined for a 32-bit int, so the range needs its
    // own handling.
    const int powIn[] = {-3, 0, 1, 2, 10, 31, 32, 40};
    const int powOut[] = {1, 1, 2, 4, 1024, static_cast<int>(0x80000000u), 0, 0};
    for (size_t i = 0; i < sizeof powIn / sizeof powIn[0]; ++i) {
        EXPECT_EQ(PowerOfTwo(powIn[i]), powOut[i]) << powIn[i];
    }
}

TEST(Util, CopyStringLengths)
{
    char dst[8];
    memset(dst, 'Z', sizeof dst);
    CopyString(dst, "abc", -1);
    EXPECT_STREQ(dst, "abc");

    memset(dst, 'Z', sizeof dst);
    // Five bytes for a two-character source: 'a', 'b' and three zeros as padding. The byte at
    // index 5 has to keep its 'Z'.
    CopyString(dst, "ab", 5);
    // Both strings are built with an explicit length, since a C string comparison would stop at
    // the first zero and miss the padding.
    EXPECT_EQ(std::string(dst, 6), std::string("ab\0\0\0Z", 6));

    memset(dst, 'Z', sizeof dst);
    CopyString(dst, "abcdefgh", 3);  // no terminator when src is longer
    EXPECT_EQ(std::string(dst, 4), "abcZ");

    memset(dst, 'Z', sizeof dst);
    CopyString(dst, "abc", -2);  // other negative lengths copy nothing
    EXPECT_EQ(dst[0], 'Z');
    // A null on either side is a no-op. The buffer still holds the fill from above, because the
    // call with -2 wrote nothing either.
    CopyString(nullptr, "abc", -1);
    CopyString(dst, nullptr, -1);
    EXPECT_EQ(dst[0], 'Z');
}

TEST(Util, SplitPathTable)
{
    // parts is a bit mask: 1 drive, 2 directory with its last separator, 4 name, 8 extension with
    // its dot. The chosen parts are joined in path order, so 3 gives "C:\games\app\" and 12 gives
    // "app.exe". The extension starts at the last dot behind the last separator: "app.tar.gz"
    // yields ".gz", while the dot in "\dir.x\name" belongs to the directory.
    struct Case {
        const char* path;
        int parts;
        const char* out;
    } cases[] = {
        {"C:\\games\\app\\app.exe", 3, "C:\\games\\app\\"},
        {"C:\\games\\app\\app.exe", 12, "app.exe"},
        {"C:\\games\\app\\app.exe", 4, "app"},
        {"C:\\games\\app\\app.exe", 8, ".exe"},
        {"C:\\games\\app\\app.exe", 1, "C:"},
        {"C:\\games\\app\\app.exe", 0, ""},
        {"C:\\games\\app\\app.exe", 15, "C:\\games\\app\\app.exe"},
        {"app.tar.gz", 4, "app.tar"},
        {"app.tar.gz", 8, ".gz"},
        {"\\dir.x\\name", 8, ""},
        {"\\dir.x\\name", 2, "\\dir.x\\"},
        {"noext", 12, "noext"},
        {"", 15, ""},
        // GBK name whose trail byte is a backslash (0x5C): not a separator
        {"C:\\\xD3\x5C\\a.txt", 2, "\\\xD3\x5C\\"},
    };
    for (const Case& c : cases) {
        char out[SPLIT_PATH_OUT_MAX];
        // Rows that expect an empty string would pass by luck on a zeroed buffer; with the fill,
        // SplitPath has to write the terminator itself.
        memset(out, 'Z', sizeof out);
        SplitPath(c.path, c.parts, out);
        EXPECT_STREQ(out, c.out) << c.path << " parts " << c.parts;
    }
}

TEST(Util, SplitPathNeverOverrunsForLongInput)
{
    std::string longPath = "C:\\" + std::string(600, 'd') + "\\" + std::string(600, 'n') + "." + std::string(600, 'e');
    // The 16 bytes behind the permitted size are guards. The input has 1805 characters, with
    // directory, name and extension of 600 or more each, so an unbounded copy would run into them.
    std::vector<char> out(SPLIT_PATH_OUT_MAX + 16, 'Z');
    SplitPath(longPath.c_str(), 15, out.data());
    size_t len = strlen(out.data());
    // A length below the maximum means the terminator lies inside the buffer. How much of the text
    // is kept is left open.
    EXPECT_LT(len, static_cast<size_t>(SPLIT_PATH_OUT_MAX));
    for (size_t i = SPLIT_PATH_OUT_MAX; i < out.size(); ++i) {
        EXPECT_EQ(out[i], 'Z');
    }
}

TEST(Util, HexToBytesAndBoundedInts)
{
    // len counts output bytes, so the text needs exactly twice as many digits: for 4, eight pass
    // while seven or nine fail. Upper and lower case mix freely; a zero length, empty text and
    // null are refused.
    const struct {
        const char* text;
        int len;
        int ok;
    } cases[] = {{"00ab7FFf", 4, 1}, {"00ab7ff", 4, 0}, {"00ab7fff0", 4, 0}, {"00ab7fgf", 4, 0},
                 {"", 1, 0},         {"0a", 0, 0},      {nullptr, 1, 0},     {"0a", 1, 1}};
    for (auto& c : cases) {
        uint8_t out[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.ok, HexToBytes(c.text, out, c.len)) << (c.text ? c.text : "null");
        if (c.ok && c.len == 4) {
            EXPECT_EQ(0x00, out[0]);
            EXPECT_EQ(0xab, out[1]);
            EXPECT_EQ(0x7f, out[2]);
            EXPECT_EQ(0xff, out[3]);
        }
        // "00ab7fgf" has three good pairs before its bad digit, yet the first byte must still be
        // 9: a refused text leaves no decoded start behind.
        if (!c.ok) {
            EXPECT_EQ(9, out[0]);
        }
    }
    // Both bounds are inclusive. A leading blank is accepted, trailing characters are not, and the
    // 20-digit number exceeds even 64 bits, so overflow must be refused rather than wrapped into
    // the range.
    const struct {
        const char* text;
        bool ok;
        int value;
    } ints[] = {{"0", true, 0},    {"65535", true, 65535}, {"65536", false, 7}, {"-1", false, 7},
                {"12x", false, 7}, {"", false, 7},         {" 5", true, 5},     {"99999999999999999999", false, 7}};
    for (auto& c : ints) {
        // 7 is inside the range but is no row's valid result, so finding it afterwards shows that
        // a refused text left v alone.
        int v = 7;
        EXPECT_EQ(c.ok, ParseBoundedInt(c.text, 0, 65535, v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
}

TEST(Util, BytesToHex)
{
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F, 0xFF};
    // The "x" shows that BytesToHex appends to the string instead of replacing it.
    CString text("x");
    BytesToHex(bytes, 2, text);
    EXPECT_STREQ(text, "x00ab");
    BytesToHex(bytes + 2, 2, text);
    EXPECT_STREQ(text, "x00ab7fff");
    BytesToHex(bytes, 0, text);
    BytesToHex(bytes, -1, text);
    EXPECT_STREQ(text, "x00ab7fff");
}

TEST(Util, RandomHexId)
{
    // Here the call reports 0, and the text already in the array has to survive.
    char id[31] = "x";
    EXPECT_EQ(MakeRandomHexId(id), 0);
    EXPECT_STREQ(id, "x");

    char a[40] = "";
    char b[40] = "";
    EXPECT_EQ(MakeRandomHexId(a), 1);
    EXPECT_EQ(MakeRandomHexId(b), 1);
    EXPECT_EQ(strlen(a), 30u);
    for (const char* p = a; *p; ++p) {
        EXPECT_TRUE(strchr("0123456789abcdef", *p)) << *p;
    }
    // Thirty hex digits have room for 120 random bits, so two equal ids would point to a broken
    // random source and not to chance.
    EXPECT_STRNE(a, b);

    uint8_t buf[37];
    memset(buf, 0, sizeof buf);
    EXPECT_EQ(GetRandomBytes(buf, sizeof buf), 1);
    int nonZero = 0;
    for (uint8_t v : buf) {
        nonZero += v != 0;
    }
    // A random byte is zero once in 256 times, so about 37 non-zero bytes are expected. The bound
    // leaves ample room for chance and still catches a buffer of which just the first 16 bytes
    // were filled.
    EXPECT_GT(nonZero, 20);
}

TEST(Util, SplitTokensTable)
{
    // max limits the tokens, and rest is what follows the bar behind the last permitted one. With
    // max 2, "a|b|" therefore leaves an empty rest, but "a|b" leaves null because no bar follows.
    // With room to spare, a trailing bar adds an empty token, and empty text is one empty token.
    struct Case {
        const char* text;
        int max;
        std::vector<std::string> tokens;
        const char* rest;  // null: rest is null
    } cases[] = {
        {"", 30, {""}, nullptr},
        {"no bars here", 30, {"no bars here"}, nullptr},
        {"a|b|", 30, {"a", "b", ""}, nullptr},
        {"a|b|c|d", 2, {"a", "b"}, "c|d"},
        {"a|b", 2, {"a", "b"}, nullptr},
        {"a|b|", 2, {"a", "b"}, ""},
        {"|", 1, {""}, ""},
        {"||x", 30, {"", "", "x"}, nullptr},
    };
    for (const Case& c : cases) {
        // SplitTokens takes a writable buffer, so each row works on a copy of its literal.
        std::string buf(c.text);
        std::vector<char*> tokens(static_cast<size_t>(c.max), nullptr);
        // The value 1 is neither null nor a usable pointer, so a null afterwards must have been
        // stored by the call.
        char* rest = reinterpret_cast<char*>(1);
        int n = SplitTokens(buf.data(), tokens.data(), c.max, &rest);
        // Stops the test on a wrong count, because the loop below uses n to index the expected
        // tokens.
        ASSERT_EQ(n, static_cast<int>(c.tokens.size())) << c.text;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(tokens[static_cast<size_t>(i)], c.tokens[static_cast<size_t>(i)]) << c.text;
        }
        if (c.rest) {
            EXPECT_STREQ(rest, c.rest) << c.text;
        } else {
            EXPECT_EQ(rest, nullptr) << c.text;
        }
    }
    char* rest = reinterpret_cast<char*>(1);
    char* tokens[2];
    EXPECT_EQ(SplitTokens(nullptr, tokens, 2, &rest), 0);
    EXPECT_EQ(rest, reinterpret_cast<char*>(1));
}

TEST(Util, OsFlagsFromFacts)
{
    // On NT, when the bool is true the number behind it picks the role: 1 workstation, 2 domain
    // controller, 3 server. When it is false the string decides, "WinNT" or "ServerNT". Version
    // 5.2 as a server gets no version flag, and 10.0 falls under OS_NT_ABOVE_6.
    struct Case {
        OsVersionFacts facts;
        unsigned flags;
    } cases[] = {
        {{OS_PLATFORM_WIN32S, 3, 10, false, 0, nullptr}, OS_WIN32S},
        {{OS_PLATFORM_WIN9X, 4, 0, false, 0, nullptr}, OS_WIN95},
        {{OS_PLATFORM_WIN9X, 4, 10, false, 0, nullptr}, OS_WIN98},
        {{OS_PLATFORM_WIN9X, 4, 90, false, 0, nullptr}, OS_WINME},
        {{OS_PLATFORM_NT, 4, 0, false, 0, "WinNT"}, OS_NT4 | OS_NT_WORKSTATION_INFO},
        {{OS_PLATFORM_NT, 4, 0, false, 0, "ServerNT"}, OS_NT4 | OS_SERVER},
        {{OS_PLATFORM_NT, 5, 0, true, 1, nullptr}, OS_WIN2000 | OS_WORKSTATION},
        {{OS_PLATFORM_NT, 5, 1, true, 1, nullptr}, OS_WINXP | OS_WORKSTATION},
        {{OS_PLATFORM_NT, 5, 2, true, 3, nullptr}, OS_SERVER},
        {{OS_PLATFORM_NT, 6, 0, true, 2, nullptr}, OS_VISTA | OS_DOMAIN_CONTROLLER},
        {{OS_PLATFORM_NT, 6, 1, true, 1, nullptr}, OS_WIN7 | OS_WORKSTATION},
        {{OS_PLATFORM_NT, 10, 0, true, 1, nullptr}, OS_NT_ABOVE_6 | OS_WORKSTATION},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OsFlagsFromFacts(c.facts), c.flags)
            << c.facts.platformId << " " << c.facts.major << "." << c.facts.minor;
        if (c.facts.platformId == OS_PLATFORM_NT) {
            EXPECT_GE(OsFlagsFromFacts(c.facts), 16u);
        }
    }
}

TEST(Util, ModuleDirAndPathExists)
{
    char dir[4096];
    EXPECT_EQ(GetModuleDir(dir), 1);
    size_t len = strlen(dir);
    ASSERT_GT(len, 0u);
    EXPECT_TRUE(dir[len - 1] == '\\' || dir[len - 1] == '/');
    // The same directory is found once the trailing separator is cut off, so callers of PathExists
    // have to strip what GetModuleDir appends.
    EXPECT_EQ(PathExists(dir, 1), 0) << "a path ending in a separator is not enumerated";
    std::string noSlash(dir, len - 1);
    EXPECT_EQ(PathExists(noSlash.c_str(), 1), 1);
    // The second argument decides whether a directory counts: with 1 it is found, with 0 the same
    // path is reported as missing.
    EXPECT_EQ(PathExists(noSlash.c_str(), 0), 0);
    std::string any = std::string(dir) + "*";
    EXPECT_EQ(PathExists((std::string(dir) + "no-such-file-here.xyz").c_str(), 0), 0);
    (void)any;
}

#ifdef _WIN32
#include "mfc/winsys.h"

TEST(Win32, AnsiCodePageIsGbk)
{
    // 936 is the Windows code page for GBK. The CP_ACP conversion in the next test gives the
    // expected characters only under it.
    EXPECT_EQ(GetACP(), 936u);
}

TEST(Win32, ChineseLiteralHasGbkBytes)
{
    const char text[] = "升级";  // GBK: C9 FD BC B6
    // Two characters of two bytes each plus the terminator. Had the compiler stored the literal as
    // UTF-8, it would take three bytes per character and the size would be 7.
    ASSERT_EQ(sizeof text, 5u);
    EXPECT_EQ(static_cast<uint8_t>(text[0]), 0xC9);
    EXPECT_EQ(static_cast<uint8_t>(text[1]), 0xFD);
    EXPECT_EQ(static_cast<uint8_t>(text[2]), 0xBC);
    EXPECT_EQ(static_cast<uint8_t>(text[3]), 0xB6);
    wchar_t wide[8] = {0};
    // A length of -1 converts the terminator too, hence 3 for two characters.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 3);
    EXPECT_EQ(wide[0], 0x5347);
    EXPECT_EQ(wide[1], 0x7EA7);
}

TEST(Win32, OsFlagsReportNt)
{
    unsigned flags = 0;
    ASSERT_EQ(GetOSFlags(&flags), 1);
    EXPECT_GE(flags, 16u);
}

TEST(Win32, PathExistsWildcard)
{
    char dir[MAX_PATH];
    GetModuleDir(dir);
    // The running test program lies in this directory, so the pattern has something to match.
    std::string pattern = std::string(dir) + "*.exe";
    EXPECT_EQ(PathExists(pattern.c_str(), 0), 1);
}
#endif
