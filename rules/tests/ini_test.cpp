// The INI reader and writer behind test.ini.
#include "ini_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Binary mode keeps the "\n" and "\r\n" of the test strings as they are on disk. A failed open
// ends this helper but not the calling test, because a fatal gtest assertion returns from the
// function it stands in.
void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

TEST(IniFile, ReadsLikeTheProfileFunctions)
{
    std::string path = ScratchFolder("ini_read") + "a.ini";
    // Made stands first under [Other], so a lookup that ignored the section would give 7 instead
    // of 12. The text also mixes line endings, letter case and blanks around "=".
    WriteText(path, "; comment\n[Other]\nMade=7\n[card]\r\n  made = 12abc \r\nTotal= 1|2|3| \r\n"
                    "Neg=-45\nQuoted=\"x y\"\nEmpty=\n");
    EXPECT_EQ(12, IniGetInt("Card", "Made", 5, path.c_str()));
    EXPECT_EQ(7, IniGetInt("OTHER", "MADE", 5, path.c_str()));
    EXPECT_EQ(-45, IniGetInt("Card", "Neg", 0, path.c_str()));
    EXPECT_EQ(5, IniGetInt("Card", "Missing", 5, path.c_str()));
    // A key that exists but holds no leading number gives 0, not the default 5; the default is for
    // missing keys.
    EXPECT_EQ(0, IniGetInt("Card", "Quoted", 5, path.c_str()));
    EXPECT_EQ(0, IniGetInt("Card", "Empty", 5, path.c_str()));
    EXPECT_EQ(3, IniGetInt("Nowhere", "Made", 3, path.c_str()));
    char out[8];
    EXPECT_EQ(6, IniGetString("Card", "Total", "", out, sizeof out, path.c_str()));
    EXPECT_STREQ("1|2|3|", out);
    EXPECT_EQ(3, IniGetString("Card", "Quoted", "", out, sizeof out, path.c_str()));
    EXPECT_STREQ("x y", out);
    EXPECT_EQ(3, IniGetString("Card", "Total", "", out, 4, path.c_str()));  // cut to the buffer
    EXPECT_STREQ("1|2", out);
    EXPECT_EQ(3, IniGetString("Card", "None", "def", out, sizeof out, path.c_str()));
    EXPECT_STREQ("def", out);
    EXPECT_EQ(2147483647, IniGetInt("Card", "Big", 2147483647, path.c_str()));
    // The same path is read again with new contents, so an answer kept from the earlier reads
    // would fail here. Numbers beyond the int range stop at its ends.
    WriteText(path, "[Card]\nBig=99999999999999\nSmall=-99999999999999\n");
    EXPECT_EQ(2147483647, IniGetInt("Card", "Big", 0, path.c_str()));
    EXPECT_EQ(-2147483647 - 1, IniGetInt("Card", "Small", 0, path.c_str()));
}

TEST(IniFile, MissingFileGivesDefaults)
{
    std::string path = ScratchFolder("ini_missing") + "none.ini";
    remove(path.c_str());
    EXPECT_EQ(9, IniGetInt("Card", "Made", 9, path.c_str()));
    // The old text shows that the terminator is written even when 0 characters are returned.
    char out[4] = "xyz";
    EXPECT_EQ(0, IniGetString("Card", "Total", "", out, sizeof out, path.c_str()));
    EXPECT_STREQ("", out);
}

TEST(IniFile, WritesKeepOtherLinesAndUseCrLf)
{
    std::string path = ScratchFolder("ini_write") + "w.ini";
    remove(path.c_str());
    ASSERT_TRUE(IniWriteString("Card", "Total", "1|2|", path.c_str()));
    ASSERT_TRUE(IniWriteString("Card", "Seed", "5", path.c_str()));
    ASSERT_TRUE(IniWriteString("Other", "Key", "v", path.c_str()));
    // Section and key match without regard to case. The line is replaced in place and takes the
    // new spelling "total", while the header stays "[Card]".
    ASSERT_TRUE(IniWriteString("CARD", "total", "3|", path.c_str()));
    EXPECT_EQ("[Card]\r\ntotal=3|\r\nSeed=5\r\n[Other]\r\nKey=v\r\n", ReadWholeFile(path));

    WriteText(path, "; keep me\n[Card]\nMade=1\n\n[Other]\nKey=v\n");
    // The new key goes after the section's last entry and before the blank line; the untouched
    // "\n" lines come out as "\r\n".
    ASSERT_TRUE(IniWriteString("Card", "Total", "4|", path.c_str()));
    EXPECT_EQ("; keep me\r\n[Card]\r\nMade=1\r\nTotal=4|\r\n\r\n[Other]\r\nKey=v\r\n", ReadWholeFile(path));
}

TEST(IniFile, OversizedFileReadsAsEmpty)
{
    std::string path = ScratchFolder("ini_big") + "big.ini";
    std::string text = "[Card]\nMade=1\n";
    // The 14 bytes already in text put the file past the limit. Its valid start would give 1, so
    // the 0 shows that no part of it is used.
    text.append(static_cast<size_t>(CIniFile::MAX_FILE_SIZE), 'x');
    WriteText(path, text);
    EXPECT_EQ(0, IniGetInt("Card", "Made", 0, path.c_str()));
}

}  // namespace
