// The application's paths, addresses and the small-screen rule.
#include "app_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The limit belongs to the small side: 600 is small, 601 is not.
TEST(AppPaths, SmallScreenIsAtMost600)
{
    EXPECT_TRUE(IsSmallScreenHeight(480));
    EXPECT_TRUE(IsSmallScreenHeight(600));
    EXPECT_FALSE(IsSmallScreenHeight(601));
    EXPECT_FALSE(IsSmallScreenHeight(768));
}

// Folders go in with their closing backslash, and the names are simply added; folders that come
// out end with one too. The user's number becomes the file name, and a negative portrait number
// keeps its sign, as in -3_0.bmp.
TEST(AppPaths, FilesOfTheProgramAndTheHall)
{
    EXPECT_STREQ("C:\\游戏\\kobu.ini", MakeAppIniPath("C:\\游戏\\", "kobu"));
    EXPECT_STREQ("C:\\游戏\\temp\\", MakeTempDir("C:\\游戏\\"));
    EXPECT_STREQ("D:\\Hall\\users\\1001.dat", MakeUserDataPath("D:\\Hall\\", 1001));
    EXPECT_STREQ("D:\\Hall\\Share\\Image\\portrait\\", MakePortraitDir("D:\\Hall\\"));
    EXPECT_STREQ("P\\-3_0.bmp", MakePortraitPath("P\\", -3));
    EXPECT_STREQ("http://home.example/skin/kobu/", MakeMoreSkinsUrl("http://home.example/", "kobu"));
}

TEST(AppPaths, AdvertSettingOrTheRoomsWebHost)
{
    // Trimming comes before the test for empty, so a setting of blanks falls back like an empty or
    // null one. The fallback joins host, kind and room: "banner" and 23 give
    // /advert/banner/23/jn.htm.
    struct Case {
        const char* name;
        const char* setting;
        const char* kind;
        const char* url;
    } cases[] = {
        {"setting kept", "http://ad.example/b.htm", "banner", "http://ad.example/b.htm"},
        {"blanks trimmed", "  http://ad.example/b.htm  ", "banner", "http://ad.example/b.htm"},
        {"blanks only fall back", "    ", "banner", "http://web.example/advert/banner/23/jn.htm"},
        {"empty falls back", "", "window", "http://web.example/advert/window/23/jn.htm"},
        {"missing falls back", nullptr, "window", "http://web.example/advert/window/23/jn.htm"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.url, MakeAdvertUrl(c.setting, "http://web.example", c.kind, 23)) << c.name;
    }
    // A setting that is too long is cut, not refused: 400 characters come back as 259.
    std::string longSetting(400, 'a');
    EXPECT_EQ(259, MakeAdvertUrl(longSetting.c_str(), "", "banner", 1).GetLength()) << "at most 259 characters";
}

// The scheme is matched whatever its case but needs both slashes, so http:/a fails. Null and empty
// are refused.
TEST(AppPaths, OnlyWebAddressesOpen)
{
    EXPECT_TRUE(IsWebAddress("http://a.example/"));
    EXPECT_TRUE(IsWebAddress("HTTPS://a.example/"));
    EXPECT_FALSE(IsWebAddress("file:///c:/windows/system32/calc.exe"));
    EXPECT_FALSE(IsWebAddress("calc.exe"));
    EXPECT_FALSE(IsWebAddress("http:/a"));
    EXPECT_FALSE(IsWebAddress(""));
    EXPECT_FALSE(IsWebAddress(nullptr));
}

}  // namespace
