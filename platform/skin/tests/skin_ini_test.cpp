// The engine's skin.ini reader and its portable rules: parsing, refusals
// of broken files, integer and colour values, name folding with GBK, the
// button frames and picture names.
#include "skin_ini.h"
#include "skin_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

namespace {

// Parses a text the test expects to be valid. A refusal is reported with the reader's error, and
// the reader is returned empty, because ASSERT cannot be used in a function that returns a value.
CSkinIni Parsed(const std::string& text)
{
    CSkinIni ini;
    EXPECT_TRUE(ini.Parse(text)) << ini.Error();
    return ini;
}

TEST(SkinIni, ReadsSectionsKeysAndTrimmedValues)
{
    // One text mixes what real files contain: a UTF-8 byte order mark, both kinds of line end,
    // both comment signs, blanks around names and values, and a GBK value.
    CSkinIni ini = Parsed("\xEF\xBB\xBF; comment\r\n[SKIN]\r\n  Name =  \xB7\xBD\xB0\xB8  \r\n# other comment\n"
                          "[ DLGBAR ]\nBTNWidth=48\nEmpty=\n");
    EXPECT_EQ(ini.Get("skin", "NAME"), "\xB7\xBD\xB0\xB8");
    EXPECT_EQ(ini.GetInt("DLGBAR", "BTNWidth", 0), 48);
    EXPECT_TRUE(ini.Has("dlgbar", "empty"));
    // A key that is present but empty gives its empty value; the fallback is only for a key that
    // is absent.
    EXPECT_EQ(ini.Get("DLGBAR", "Empty", "x"), "");
    EXPECT_FALSE(ini.Has("DLGBAR", "BTNHeight"));
    EXPECT_EQ(ini.Get("NOSECTION", "Name", "fallback"), "fallback");
    EXPECT_EQ(ini.Get("SKIN", "Missing", "fallback"), "fallback");
}

TEST(SkinIni, FirstOfRepeatedKeysWinsAcrossRepeatedSections)
{
    // [a] folds to the same section as [A]. Its K=4 comes after k=1 and is ignored, while j=5 is
    // new and joins the section.
    CSkinIni ini = Parsed("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nK=4\nj=5\n");
    EXPECT_EQ(ini.Get("A", "k"), "1");
    EXPECT_EQ(ini.Get("A", "j"), "5");
    EXPECT_EQ(ini.Get("B", "k"), "3");
}

TEST(SkinIni, ValueKeepsEqualsSignsAndSemicolons)
{
    // Only the first equals sign splits the line, and a semicolon starts a comment only at the
    // start of a line.
    CSkinIni ini = Parsed("[A]\nk = a=b ; c\n");
    EXPECT_EQ(ini.Get("A", "k"), "a=b ; c");
}

TEST(SkinIni, RefusesTextsThatAreNotIniFiles)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The texts with NUL bytes carry an explicit length, since a string built from a bare literal
    // would end at the first NUL. The oversized text is four bytes over the limit, and its long
    // run of semicolons is a valid comment line, so nothing but its size can be the reason for
    // refusal.
    const Case cases[] = {
        {"header without bracket", "[SKIN]\nName=a\n[DLGBAR\nBTNWidth=1\n", "line 3"},
        {"empty section name", "[ ]\nk=v\n", "line 1"},
        {"line without equals", "[SKIN]\nName a\n", "line 2"},
        {"key outside a section", "Name=a\n[SKIN]\n", "line 1"},
        {"empty key", "[SKIN]\n = v\n", "line 2"},
        {"NUL byte", std::string("[SKIN]\nName=a\0b\n", 15), "NUL"},
        {"binary picture", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14), "NUL"},
        {"too large", "[A]\n" + std::string(CSkinIni::kMaxTextBytes, ';'), "too large"},
    };
    for (const Case& c : cases) {
        CSkinIni ini;
        EXPECT_FALSE(ini.Parse(c.text)) << c.name;
        // Only a part of the message is compared, so its wording may change as long as it keeps
        // the line number or the reason. Lines count from 1.
        EXPECT_NE(ini.Error().find(c.error), std::string::npos) << c.name << ": " << ini.Error();
        EXPECT_FALSE(ini.Has("SKIN", "Name")) << c.name << ": nothing kept";
    }
}

TEST(SkinIni, FailedParseDropsEarlierContents)
{
    CSkinIni ini;
    ASSERT_TRUE(ini.Parse("[SKIN]\nName=a\n"));
    // A failed parse empties the reader. Code that has to keep its old settings must parse into a
    // second reader and replace the first only on success.
    EXPECT_FALSE(ini.Parse("[SKIN\n"));
    EXPECT_FALSE(ini.Has("SKIN", "Name"));
}

TEST(SkinIni, EmptyAndCommentOnlyTextsAreValid)
{
    CSkinIni ini;
    EXPECT_TRUE(ini.Parse(""));
    EXPECT_TRUE(ini.Parse("; nothing\n\n   \n"));
    // A valid text without the section is no error; the caller's default applies.
    EXPECT_EQ(ini.GetInt("DLGBAR", "BTNInterval", 4), 4);
}

TEST(SkinIni, IntegersAsProfileIntegers)
{
    struct Case {
        const char* value;
        int expected;
    };
    // The fallback 99 is none of the values written here, so it shows clearly where no number was
    // found. A lone sign has no digit and counts as no number, while "12px" stops after 12. The
    // two limits of int are tested exactly and far beyond, where the result must stay at the limit
    // and not wrap around.
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"12px", 12},
        {"0", 0},
        {"x12", 99},
        {"", 99},
        {"-", 99},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        CSkinIni ini = Parsed(std::string("[A]\nk=") + c.value + "\n");
        EXPECT_EQ(ini.GetInt("A", "k", 99), c.expected) << c.value;
    }
    EXPECT_EQ(Parsed("[A]\n").GetInt("A", "k", 99), 99);
}

TEST(SkinIni, ColoursAreThreeNumbersSeparatedByBlanks)
{
    // No valid row packs to this value, so a refused colour cannot be mistaken for a parsed one.
    const unsigned fallback = 0x123456;
    struct Case {
        const char* value;
        unsigned expected;
    };
    // 10, 20 and 30 are 0A, 14 and 1E in hex. Red goes into the lowest byte, which gives 0x1E140A.
    // A fourth number, a comma or a number outside 0 to 255 refuses the whole value and not just
    // one part.
    const Case cases[] = {
        {"10 20 30", 0x1E140A}, {"  10 20 30  ", 0x1E140A}, {"10\t20   30", 0x1E140A},
        {"0 64 0", 0x004000},   {"255 255 255", 0xFFFFFF},  {"", fallback},
        {"10 20", fallback},    {"10 20 30 40", fallback},  {"10,20,30", fallback},
        {"256 0 0", fallback},  {"-1 0 0", fallback},       {"a b c", fallback},
    };
    for (const Case& c : cases) {
        CSkinIni ini = Parsed(std::string("[C]\nk=") + c.value + "\n");
        EXPECT_EQ(ini.GetColor("C", "k", fallback), c.expected) << "'" << c.value << "'";
    }
    EXPECT_EQ(Parsed("").GetColor("C", "k", fallback), fallback);
}

TEST(SkinIni, FoldingLowersAsciiButNeverAGbkTrailByte)
{
    EXPECT_EQ(CSkinIni::Fold("TableCloth"), "tablecloth");
    // U+4E02 is GBK 81 41 ("A" as trail byte), U+4E04 is 81 61 ("a"): different keys.
    EXPECT_EQ(CSkinIni::Fold("\x81\x41X"), "\x81\x41x");
    // Parse and Get must fold alike. If the trail byte 41 were lowered to 61, both lines would
    // have the same key, the first would win, and both lookups would return "upper".
    CSkinIni ini = Parsed("[A]\n\x81\x41=upper\n\x81\x61=lower\n");
    EXPECT_EQ(ini.Get("A", "\x81\x41"), "upper");
    EXPECT_EQ(ini.Get("A", "\x81\x61"), "lower");
}

TEST(SkinRules, ButtonStatePrecedence)
{
    struct Case {
        bool enabled, pushed, hot;
        SkinButtonState expected;
    };
    // The rows with several flags set decide the order: pushed and hot gives Pressed, and a
    // disabled button stays Disabled even when both are set.
    const Case cases[] = {
        {true, false, false, SkinButtonState::Normal},  {true, false, true, SkinButtonState::Hot},
        {true, true, false, SkinButtonState::Pressed},  {true, true, true, SkinButtonState::Pressed},
        {false, true, true, SkinButtonState::Disabled}, {false, false, false, SkinButtonState::Disabled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseButtonState(c.enabled, c.pushed, c.hot), c.expected) << c.enabled << c.pushed << c.hot;
    }
}

TEST(SkinRules, ButtonFramesAreQuartersOfTheStrip)
{
    // 256 / 4 is 64 per frame, and Pressed has index 2, so the frame starts at 2 * 64 = 128.
    SkinFrame pressed = ButtonFrame(256, 28, SkinButtonState::Pressed);
    EXPECT_EQ(pressed.x, 128);
    EXPECT_EQ(pressed.width, 64);
    EXPECT_EQ(pressed.height, 28);
    // A width that is not a multiple of four: the remainder is never shown.
    SkinFrame disabled = ButtonFrame(103, 10, SkinButtonState::Disabled);
    // 103 / 4 is 25, and Disabled is the frame with index 3: 3 * 25 = 75. It ends at 100, inside
    // the strip.
    EXPECT_EQ(disabled.x, 75);
    EXPECT_EQ(disabled.width, 25);
    EXPECT_LE(disabled.x + disabled.width, 103);
    // Too narrow for four frames: the whole picture in every state.
    SkinFrame narrow = ButtonFrame(3, 9, SkinButtonState::Hot);
    // 3 / 4 is 0 in integers, and without the special case the button would get a frame of no
    // width.
    EXPECT_EQ(narrow.x, 0);
    EXPECT_EQ(narrow.width, 3);
    SkinFrame none = ButtonFrame(0, 5, SkinButtonState::Normal);
    // One empty side empties the whole frame, so the height of 5 is not passed on.
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST(SkinRules, ButtonPictureKeyByControlId)
{
    // 1052 is listed with an empty value and 1046 is not listed; both must end at the common
    // picture.
    CSkinIni ini = Parsed("[PushButtons]\n1051=BtnSuit0\n1052=\n");
    EXPECT_EQ(ButtonBitmapKey(ini, 1051), "BtnSuit0");
    EXPECT_EQ(ButtonBitmapKey(ini, 1052), "Button");
    EXPECT_EQ(ButtonBitmapKey(ini, 1046), "Button");
}

TEST(SkinRules, PictureNamesStayInTheSkinFolder)
{
    EXPECT_TRUE(IsSkinFileName("button.bmp"));
    // Only the exact names "." and ".." are refused, so a name that merely begins with dots is
    // allowed.
    EXPECT_TRUE(IsSkinFileName("..bmp"));
    // GBK characters whose trail byte is '\\' (U+8868, 95 5C) or '|' are names, not paths.
    EXPECT_TRUE(IsSkinFileName("\x95\x5C.bmp"));
    // "C:x.bmp" contains no slash and is refused for its colon alone.
    for (const char* bad :
         {"", ".", "..", "..\\x.bmp", "sub/x.bmp", "C:x.bmp", "\\\\host\\share\\x.bmp", "C:\\Windows\\x.bmp"}) {
        EXPECT_FALSE(IsSkinFileName(bad)) << bad;
    }
}

TEST(SkinRules, FolderOfTheSkinIni)
{
    EXPECT_EQ(SkinFolderOf("C:\\game\\skins\\skin1\\skin.ini"), "C:\\game\\skins\\skin1\\");
    EXPECT_EQ(SkinFolderOf("Z:/tmp/a/skin.ini"), "Z:/tmp/a/");
    EXPECT_EQ(SkinFolderOf("skin.ini"), "");
    // The last byte of U+8868 (95 5C) is no separator.
    EXPECT_EQ(SkinFolderOf("C:\\\x95\x5C\\skin.ini"), "C:\\\x95\x5C\\");
    // Here the character is the file name itself. Taking its last byte for a separator would
    // return the whole path as the folder.
    EXPECT_EQ(SkinFolderOf("C:\\a\\\x95\x5C"), "C:\\a\\");
}

// The shipped skin: its skin.ini parses, and every picture key the client
// asks for names a file that the build made.
TEST(ShippedSkin, NamesEveryPictureTheClientAsksFor)
{
    // The ini comes from the source tree and the pictures from the build output, so a name in the
    // ini that the build makes no file for fails here.
    std::ifstream file(std::string(YAT_SOURCE_SKINS) + "/skin1/skin.ini", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    CSkinIni ini = Parsed(text.str());
    EXPECT_EQ(ini.Get("SKIN", "Name"), "\xB4\xE4\xC2\xCC\xC5\xC6\xD7\xC0");  // 翠绿牌桌
    const char* keys[] = {"num1",
                          "num2",
                          "num3",
                          "bmpZhuangXian",
                          "bmpHZhuang",
                          "bmpHXian",
                          "bmpSZhuang",
                          "bmpSXian",
                          "SplitterVerBK",
                          "SplitterHorBK",
                          "OperateBK",
                          "CornerRightTop",
                          "Operate2BK",
                          "TableCloth",
                          "TableCloth1",
                          "CardBack_Small0",
                          "CardBack_Small1",
                          "CardBack_Small2",
                          "CardBack_Small3",
                          "CardBack_Large0",
                          "CardBack_Large1",
                          "CardBack_Large2",
                          "CardBack_Large3",
                          "CommDlgBK",
                          "DialogBK",
                          "Button"};
    for (const char* key : keys) {
        std::string name = ini.Get("BitmapResource", key);
        // A key missing from the ini gives an empty name, which this check refuses, so a forgotten
        // entry is reported by its key.
        EXPECT_TRUE(IsSkinFileName(name)) << key;
        std::ifstream picture(std::string(YAT_BUILT_SKINS) + "/skin1/" + name, std::ios::binary);
        char magic[2] = {};
        picture.read(magic, 2);
        // A missing file or one shorter than two bytes makes the read fail, and good() is then
        // false.
        EXPECT_TRUE(picture.good() && magic[0] == 'B' && magic[1] == 'M') << key << " -> " << name;
    }
    for (int id : {1051, 1052, 1053, 1054, 1001, 1002, 1003, 1004}) {
        // An id gives either its own picture key or "Button". Both must be listed in
        // [BitmapResource], so a misspelt key in [PushButtons] is caught.
        EXPECT_TRUE(ini.Has("BitmapResource", ButtonBitmapKey(ini, id))) << id;
    }
}

}  // namespace
