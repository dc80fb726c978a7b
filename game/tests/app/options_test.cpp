// The game's options of [GAMESET]: read with their defaults and written back
// as the numbers they were read as (in memory everywhere; through the
// system's profile functions on a real file under Windows).
#include "game_options.h"
#include "memory_profile.h"
#include "test_scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Only a key for CMemoryProfile here, which keeps its values in memory, so no file has to exist.
// The same string must be used for setting and reading, since values are kept apart by path.
const char kPath[] = "C:\\game\\kobu.ini";

// A null silence or reject leaves the key out, while "" stores an empty value; both read as 0. The
// written columns are texts, so the form of the saved number is checked as well as its value.
struct OptionCase {
    const char* name;
    const char* silence;  // null: key missing
    const char* reject;
    int silenceRead;
    int rejectRead;
    const char* silenceWritten;
    const char* rejectWritten;
};

// Only the leading number survives a read and a write: "3x" is read as 3 and saved as "3", and
// "07" comes back as "7".
const OptionCase kCases[] = {
    {"missing keys give 0", nullptr, nullptr, 0, 0, "0", "0"},
    {"set and clear", "1", "0", 1, 0, "1", "0"},
    {"other values go back as read", "7", "-2", 7, -2, "7", "-2"},
    {"leading number of a longer text", "07", "3x", 7, 3, "7", "3"},
    {"no number reads 0", "yes", "", 0, 0, "0", "0"},
};

TEST(GameOptions, ReadAndWrittenBack)
{
    for (const OptionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new profile for each case, or a key set by the case before would answer for a missing
        // one.
        CMemoryProfile profile;
        if (c.silence) {
            profile.Set(kPath, "GAMESET", "Silence", c.silence);
        }
        if (c.reject) {
            profile.Set(kPath, "GAMESET", "RejectKanPaiAsk", c.reject);
        }
        GameOptions options = LoadGameOptions(profile, kPath);
        EXPECT_EQ(options.Silence, c.silenceRead);
        EXPECT_EQ(options.RejectKanPaiAsk, c.rejectRead);
        EXPECT_TRUE(SaveGameOptions(profile, kPath, options));
        char text[32];
        // The default "?" is no number, so a key that was not written cannot pass for a saved "0".
        profile.GetString("GAMESET", "Silence", "?", text, sizeof text, kPath);
        EXPECT_STREQ(text, c.silenceWritten);
        profile.GetString("GAMESET", "RejectKanPaiAsk", "?", text, sizeof text, kPath);
        EXPECT_STREQ(text, c.rejectWritten);
    }
}

TEST(GameOptions, OtherFilesAndSectionsAreNotRead)
{
    CMemoryProfile profile;
    // Both near misses hold "1", so reading either of them would show as a result other than 0.
    profile.Set("C:\\other\\kobu.ini", "GAMESET", "Silence", "1");
    profile.Set(kPath, "SERVER", "Silence", "1");
    EXPECT_EQ(LoadGameOptions(profile, kPath).Silence, 0);
}

#ifdef _WIN32
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GameOptions, RealFile)
{
    const std::string folder = ScratchFolder("game_options");
    const std::string path = folder + "kobu.ini";
    // A missing file gives 0 and is made by the write.
    GameOptions options = LoadGameOptions(SystemProfile(), path.c_str());
    EXPECT_EQ(options.Silence, 0);
    EXPECT_EQ(options.RejectKanPaiAsk, 0);
    {
        // The stream lives only in this inner block, so the text is flushed and the file closed
        // before the profile functions read it.
        std::ofstream out(path, std::ios::binary);
        out << "[SERVER]\r\nKey=00\r\n[GAMESET]\r\nSilence=1\r\nRejectKanPaiAsk=12\r\n";
    }
    options = LoadGameOptions(SystemProfile(), path.c_str());
    EXPECT_EQ(options.Silence, 1);
    EXPECT_EQ(options.RejectKanPaiAsk, 12);
    // Only one option changes. The old 12 and the foreign Key=00, with both its digits, must still
    // be in the file after the save.
    options.Silence = 0;
    EXPECT_TRUE(SaveGameOptions(SystemProfile(), path.c_str(), options));
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("Silence=0"), std::string::npos) << text;
    EXPECT_NE(text.find("RejectKanPaiAsk=12"), std::string::npos) << text;
    EXPECT_NE(text.find("Key=00"), std::string::npos) << text;
}
#endif

}  // namespace
