// The skin manager's decisions over a file system and an engine of the
// test's own: which skin is loaded and stored, the skin index, the readers
// of skin.ini with their defaults, the skin menu's entries and the commands
// that change the skin.
#include "memory_profile.h"
#include "skin_manager_core.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char kDir[] = "C:\\Game\\";
constexpr const char kIni[] = "C:\\Game\\kobu.ini";
// The skin that LoadSkin falls back to when the stored one is missing or its file is gone.
constexpr const char kSkin1[] = "C:\\Game\\skins\\skin1\\skin.ini";
constexpr const char kRed[] = "C:\\Game\\skins\\red\\skin.ini";

// Replaces the engine and the file system through the base class's virtual methods. Tests fill
// files and folderEntries before LoadSkin, then read the calls recorded in loads, switches and
// unloads. The settings come from the profile passed in, which each test declares before the
// manager so that it outlives it.
class CTestSkinManager : public CGameSkinManagerCore {
public:
    explicit CTestSkinManager(CProfileStore& profile) : CGameSkinManagerCore(profile) { SetProgramPaths(kDir, kIni); }
    // A folder of the skins folder, with or without its skin.ini.
    void AddSkinFolder(const char* name, bool withIni)
    {
        folderEntries.push_back({name, true});
        if (withIni) {
            files.insert(std::string("C:\\Game\\skins\\") + name + "\\skin.ini");
        }
    }

    // Full paths, compared exactly, letter case included. A test that stores a path in another
    // spelling must add that spelling here too.
    std::set<std::string> files;
    std::vector<SkinFolderEntry> folderEntries;
    std::vector<std::string> loads, switches;
    int unloads = 0;
    // What the engine reports for the next load; a test changes it to play a failure.
    int loadResult = 1;

protected:
    int EngineLoadSkin(const char* iniPath, int flags) override
    {
        // Checked inside the override, so every test that loads a skin also verifies the flags.
        EXPECT_EQ(1, flags);
        loads.push_back(iniPath);
        return loadResult;
    }
    void EngineUnloadSkin() override { ++unloads; }
    int EngineSwitchSkin(const char* iniPath, int flags) override
    {
        switches.push_back(iniPath);
        return 1;
    }
    bool FileExists(const char* path) override { return files.count(path) != 0; }
    std::vector<SkinFolderEntry> ListFolder(const char* folder) override
    {
        // Only this exact folder, trailing backslash included, has contents. A wrongly built skins
        // path therefore shows up as an empty index.
        if (std::string(folder) != "C:\\Game\\skins\\") {
            return {};
        }
        return folderEntries;
    }
};

std::string Stored(CMemoryProfile& profile)
{
    char buffer[300];
    // The default text cannot be mistaken for a path, so a missing key is told apart from one
    // stored empty.
    profile.GetString("SKIN", "Path", "<none>", buffer, sizeof buffer, kIni);
    return buffer;
}

TEST(SkinManagerLoad, WhichSkinIsLoadedAndStored)
{
    // Each row sets the stored path and the files present, then gives the skin expected to be
    // current, the path left in the INI and the number of writes. An empty current means the game
    // runs unskinned.
    struct Case {
        const char* name;
        const char* stored;  // null: no [SKIN] Path
        bool skin1, red;     // files present
        const char* current;
        const char* storedAfter;
        int writes;
    };
    // The INI is written only when the fallback to skin1 succeeds. In the fourth row red is
    // present but is not picked as a substitute, and the stale path stays stored, so that skin
    // would be found again if its folder came back.
    const Case cases[] = {
        {"stored skin kept, INI not rewritten", kRed, true, true, kRed, kRed, 0},
        {"nothing stored: skin1, stored", nullptr, true, true, kSkin1, kSkin1, 1},
        {"stored file gone: skin1, stored", "C:\\Game\\skins\\gone\\skin.ini", true, true, kSkin1, kSkin1, 1},
        {"stored and skin1 gone: unskinned, INI unchanged", "C:\\Game\\skins\\gone\\skin.ini", false, true, "",
         "C:\\Game\\skins\\gone\\skin.ini", 0},
        {"no skins at all", nullptr, false, false, "", "<none>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryProfile profile;
        // A null leaves the key absent, which is not the same as storing an empty path.
        if (c.stored) {
            profile.Set(kIni, "SKIN", "Path", c.stored);
        }
        CTestSkinManager manager(profile);
        if (c.skin1) {
            manager.AddSkinFolder("skin1", true);
        }
        if (c.red) {
            manager.AddSkinFolder("red", true);
        }
        int result = manager.LoadSkin();
        EXPECT_EQ(std::string(c.current), manager.GetSkinPath().str());
        EXPECT_EQ(std::string(c.storedAfter), Stored(profile));
        EXPECT_EQ(c.writes, profile.Writes());
        if (*c.current) {
            EXPECT_EQ(1, result);
            ASSERT_EQ(1u, manager.loads.size());
            EXPECT_EQ(std::string(c.current), manager.loads[0]);
            EXPECT_TRUE(manager.HasSkin());
        } else {
            // Without a usable skin the result is 0 and the engine is not called at all, so 0 here
            // is not an engine result.
            EXPECT_EQ(0, result);
            EXPECT_TRUE(manager.loads.empty());
            EXPECT_FALSE(manager.HasSkin());
        }
    }
}

TEST(SkinManagerLoad, EngineFailureIsReturned)
{
    CMemoryProfile profile;
    CTestSkinManager manager(profile);
    manager.AddSkinFolder("skin1", true);
    // The engine's own number must come back unchanged, not be folded into 0 or 1.
    manager.loadResult = -2;
    EXPECT_EQ(-2, manager.LoadSkin());
}

TEST(SkinManagerLoad, IndexHoldsFoldersWithSkinIniInListingOrder)
{
    CMemoryProfile profile;
    CTestSkinManager manager(profile);
    manager.folderEntries.push_back({".", true});
    manager.folderEntries.push_back({"..", true});
    manager.AddSkinFolder("skin1", true);
    manager.AddSkinFolder("blue", false);
    // A file, not a folder, even with a skin.ini "under" it.
    manager.folderEntries.push_back({"notes.txt", false});
    manager.files.insert("C:\\Game\\skins\\notes.txt\\skin.ini");
    manager.AddSkinFolder("red", true);
    manager.LoadSkin();
    // Keys count the folders kept, not the entries listed: red is the sixth entry but gets key 1,
    // right after skin1. Menu command numbers are derived from these keys.
    const std::map<int, CString>& index = manager.GetSkinIndex();
    ASSERT_EQ(2u, index.size());
    EXPECT_EQ(std::string(kSkin1), index.at(0).str());
    EXPECT_EQ(std::string(kRed), index.at(1).str());
    EXPECT_EQ(0, manager.GetCurrentSkinIndex());
}

TEST(SkinManagerLoad, UnloadOnlyWhenASkinIsCurrent)
{
    CMemoryProfile profile;
    CTestSkinManager none(profile);
    none.LoadSkin();
    none.UnloadSkin();
    EXPECT_EQ(0, none.unloads);

    // The profile can be shared with the first manager because that one found no skin and so
    // stored nothing.
    CTestSkinManager manager(profile);
    manager.AddSkinFolder("skin1", true);
    manager.LoadSkin();
    manager.UnloadSkin();
    EXPECT_EQ(1, manager.unloads);
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_EQ(std::string(kSkin1), Stored(profile)) << "the INI keeps the skin for the next start";
    // Unloading cleared the current skin, so a second call must not reach the engine again.
    manager.UnloadSkin();
    EXPECT_EQ(1, manager.unloads);
}

TEST(SkinManagerPaths, CaseIgnoredButNotInsideGbkCharacters)
{
    EXPECT_TRUE(SkinPathsEqual("C:\\Game\\Skins\\SKIN1\\Skin.INI", kSkin1));
    // 0xB0 0x41 and 0xB0 0x61 are two different GBK characters.
    EXPECT_FALSE(SkinPathsEqual("C:\\\xB0\x41\\skin.ini", "C:\\\xB0\x61\\skin.ini"));
    EXPECT_TRUE(SkinPathsEqual("C:\\\xB0\x41\\SKIN.ini", "c:\\\xB0\x41\\skin.ini"));

    CMemoryProfile profile;
    CTestSkinManager manager(profile);
    manager.AddSkinFolder("skin1", true);
    manager.LoadSkin();
    // The comparison covers the whole path, so folder names may differ in letter case as well as
    // the file name.
    EXPECT_TRUE(manager.IsCurrentSkin("c:\\game\\SKINS\\skin1\\SKIN.INI"));
    EXPECT_FALSE(manager.IsCurrentSkin(kRed));
}

TEST(SkinManagerPaths, FolderOfAPath)
{
    EXPECT_EQ(std::string("C:\\Game\\skins\\skin1\\"), SkinFolderOfPath(kSkin1).str());
    // A forward slash also ends a folder, and it is kept as written.
    EXPECT_EQ(std::string("C:/a/"), SkinFolderOfPath("C:/a/skin.ini").str());
    // A bare file name has no folder, and the result is empty rather than "\" or ".".
    EXPECT_EQ(std::string(), SkinFolderOfPath("skin.ini").str());
    // 0x5C is a GBK trail byte here, not a separator.
    EXPECT_EQ(std::string("C:\\\xD5\x5C\\"), SkinFolderOfPath("C:\\\xD5\x5C\\skin.ini").str());
    // The last real separator is the one after the drive. A plain search for the last backslash
    // would stop at the trail byte and cut the character's file name in two.
    EXPECT_EQ(std::string("C:\\"), SkinFolderOfPath("C:\\\xD5\x5Cskin.ini").str());
}

// A skin whose skin.ini has the values of the test.
class SkinManagerReaders : public ::testing::Test {
protected:
    SkinManagerReaders() : manager(profile) { manager.AddSkinFolder("skin1", true); }
    // Must stay declared before manager, because members are constructed in declaration order and
    // manager is handed a reference to this one.
    CMemoryProfile profile;
    CTestSkinManager manager;
};

TEST_F(SkinManagerReaders, DefaultsWithoutSkinAndWithoutSections)
{
    // Member pointers let one table run against both managers, the unskinned one and the one whose
    // skin.ini lacks the sections.
    struct Getter {
        const char* name;
        int (CGameSkinManagerCore::*read)();
        int def;
    };
    const Getter getters[] = {
        {"DlgBarLeftWidth", &CGameSkinManagerCore::GetDlgBarLeftWidth, 0},
        {"AdvertLeft", &CGameSkinManagerCore::GetAdvertLeft, 3},
        {"AdvertTop", &CGameSkinManagerCore::GetAdvertTop, 3},
        {"ButtonWidth", &CGameSkinManagerCore::GetButtonWidth, 0},
        {"ButtonHeight", &CGameSkinManagerCore::GetButtonHeight, 0},
        {"SplitterWidth", &CGameSkinManagerCore::GetSplitterWidth, 8},
        {"SplitterHeight", &CGameSkinManagerCore::GetSplitterHeight, 6},
    };
    // No skin loaded: nothing is read at all (an empty path would name the
    // system's own INI).
    CMemoryProfile empty;
    CTestSkinManager unskinned(empty);
    // Bait under the empty path: a getter that read without a current skin would return 99 instead
    // of its default.
    empty.Set("", "DLGBAR", "AdvertLeft", "99");
    empty.Set("", "SPLITTER", "VerWidth", "99");
    unskinned.LoadSkin();
    // A skin.ini with other sections only.
    profile.Set(kSkin1, "SKIN", "Name", "x");
    manager.LoadSkin();
    for (const Getter& g : getters) {
        EXPECT_EQ(g.def, (unskinned.*g.read)()) << g.name << " unskinned";
        EXPECT_EQ(g.def, (manager.*g.read)()) << g.name;
    }
    COLORREF leftIn, leftOut, rightIn, rightOut;
    manager.GetFrameColors(leftIn, leftOut, rightIn, rightOut);
    EXPECT_EQ(SkinRgb(0, 0, 0), leftIn);
    EXPECT_EQ(SkinRgb(128, 128, 128), leftOut);
    EXPECT_EQ(SkinRgb(212, 208, 200), rightIn);
    EXPECT_EQ(SkinRgb(255, 255, 255), rightOut);
    // Unskinned, the caller's own default colour comes back, while resource paths are empty.
    EXPECT_EQ(SkinRgb(0, 64, 0), unskinned.GetSkinColor("CommColors", "TableColor", SkinRgb(0, 64, 0)));
    EXPECT_EQ(std::string(), unskinned.GetBitmapResource("TableCloth").str());
    EXPECT_EQ(std::string(), unskinned.GetSkinFolder().str());
}

TEST_F(SkinManagerReaders, ValuesOfTheCurrentSkin)
{
    profile.Set(kSkin1, "DLGBAR", "BTNWidth", "48");
    profile.Set(kSkin1, "SPLITTER", "HorHeight", "9");
    // The left width is read from BitmapResource, although the button sizes come from DLGBAR.
    profile.Set(kSkin1, "BitmapResource", "DlgBarBKLeftWidth", "12");
    profile.Set(kSkin1, "FRAMECOLOR", "LeftIn", "1 2 3");
    // LeftOut is left unset on purpose: each frame colour falls back to its own default
    // independently of the others.
    profile.Set(kSkin1, "FRAMECOLOR", "RightOut", "200");
    profile.Set(kSkin1, "CommColors", "TableColor", "  10 20 30  ");
    profile.Set(kSkin1, "BitmapResource", "TableCloth", "cloth.bmp");
    profile.Set(kSkin1, "BitmapResource", "Empty", "");
    profile.Set(kSkin1, "JPGResource", "Logo", "logo.jpg");
    manager.LoadSkin();
    EXPECT_EQ(48, manager.GetButtonWidth());
    EXPECT_EQ(9, manager.GetSplitterHeight());
    EXPECT_EQ(12, manager.GetDlgBarLeftWidth());
    COLORREF leftIn, leftOut, rightIn, rightOut;
    manager.GetFrameColors(leftIn, leftOut, rightIn, rightOut);
    EXPECT_EQ(SkinRgb(1, 2, 3), leftIn);
    EXPECT_EQ(SkinRgb(128, 128, 128), leftOut);
    EXPECT_EQ(SkinRgb(200, 200, 200), rightOut) << "one number is a grey";
    EXPECT_EQ(SkinRgb(10, 20, 30), manager.GetSkinColor("CommColors", "TableColor", 0));
    EXPECT_EQ(std::string("C:\\Game\\skins\\skin1\\cloth.bmp"), manager.GetBitmapResource("TableCloth").str());
    // An empty or missing file name yields the skin's folder alone. With a skin loaded, an empty
    // result therefore cannot serve as the test for a missing bitmap.
    EXPECT_EQ(std::string("C:\\Game\\skins\\skin1\\"), manager.GetBitmapResource("Empty").str());
    EXPECT_EQ(std::string("C:\\Game\\skins\\skin1\\"), manager.GetBitmapResource("Missing").str());
    EXPECT_EQ(std::string("C:\\Game\\skins\\skin1\\logo.jpg"), manager.GetJpgResource("Logo").str());
}

TEST_F(SkinManagerReaders, NameOfAnySkinCutTo255Bytes)
{
    profile.Set(kRed, "SKIN", "Name", "红色");
    profile.Set(kSkin1, "SKIN", "Name", std::string(300, 'n').c_str());
    // LoadSkin has not been called: the name is read from the path given, whichever skin is
    // current. A skin.ini without a name gets a fixed default text.
    EXPECT_EQ(std::string("红色"), manager.GetSkinName(kRed).str());
    EXPECT_EQ(std::string(255, 'n'), manager.GetSkinName(kSkin1).str());
    EXPECT_EQ(std::string("方案"), manager.GetSkinName("C:\\Game\\skins\\blue\\skin.ini").str());
}

TEST(SkinMenuEntries, SkinsInIndexOrderSeparatorAndMore)
{
    CMemoryProfile profile;
    // The stored spelling differs from the listed one only in letter case, so the tick in the menu
    // depends on a comparison that ignores case.
    profile.Set(kIni, "SKIN", "Path", "C:\\GAME\\skins\\RED\\skin.ini");
    profile.Set(kSkin1, "SKIN", "Name", "翠绿牌桌");
    profile.Set(kRed, "SKIN", "Name", "红色");
    CTestSkinManager manager(profile);
    manager.AddSkinFolder("skin1", true);
    manager.AddSkinFolder("blue", false);
    manager.AddSkinFolder("red", true);
    // FileExists in the test class is case-sensitive. Without this entry the stored skin would
    // count as gone and skin1 would be loaded instead.
    manager.files.insert("C:\\GAME\\skins\\RED\\skin.ini");
    manager.LoadSkin();
    std::vector<SkinMenuEntry> entries = manager.GetSkinMenuEntries();
    ASSERT_EQ(4u, entries.size());
    // An entry's id is 20001 plus its index key. The folder blue has no skin.ini and takes no key,
    // so red is 1 and gets 20002.
    EXPECT_EQ(20001u, entries[0].id);
    EXPECT_EQ(std::string("翠绿牌桌"), entries[0].text.str());
    EXPECT_FALSE(entries[0].checked);
    EXPECT_EQ(20002u, entries[1].id);
    EXPECT_EQ(std::string("红色"), entries[1].text.str());
    EXPECT_TRUE(entries[1].checked) << "the current skin, stored in other letter case";
    EXPECT_EQ(0u, entries[2].id) << "separator";
    EXPECT_EQ(20000u, entries[3].id);
    EXPECT_EQ(std::string("更多皮肤..."), entries[3].text.str());
    EXPECT_FALSE(entries[3].checked);
}

TEST(SkinMenuEntries, NoSkinsOnlyMore)
{
    CMemoryProfile profile;
    CTestSkinManager manager(profile);
    manager.LoadSkin();
    std::vector<SkinMenuEntry> entries = manager.GetSkinMenuEntries();
    // With no skins the separator is dropped too, so the menu does not begin with one.
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(20000u, entries[0].id);
}

TEST(SkinMenuCommands, WhichCommandsChangeTheSkin)
{
    CMemoryProfile profile;
    CTestSkinManager manager(profile);
    manager.AddSkinFolder("skin1", true);
    manager.AddSkinFolder("red", true);
    manager.AddSkinFolder("gone", true);
    manager.LoadSkin();
    // Removed after LoadSkin built the index, so command 20003 still maps to key 2, but the file
    // is checked again when the command is looked up.
    manager.files.erase("C:\\Game\\skins\\gone\\skin.ini");
    struct Case {
        UINT command;
        const char* path;
    };
    // An empty path means the command changes nothing. 20064 is inside the menu's range but has no
    // skin here, while 20065 is outside it; both give the same answer.
    const Case cases[] = {
        {20000, ""},                 // the more-skins page, not a skin
        {20001, ""},                 // the current skin
        {20002, kRed}, {20003, ""},  // its file went away
        {20004, ""},                 // no such skin
        {20064, ""},   {20065, ""},  // beyond the menu's range
        {19999, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.path), manager.GetSkinPathForCommand(c.command).str()) << c.command;
    }
    // 20064 - 20001 = 63 is the last index, so the menu has room for 64 skins.
    EXPECT_EQ(63, SkinIndexOfCommand(20064));
    EXPECT_EQ(-1, SkinIndexOfCommand(20065));
    EXPECT_EQ(-1, SkinIndexOfCommand(20000));
}

TEST(SkinMenuCommands, SwitchStoresTheNewSkin)
{
    CMemoryProfile profile;
    CTestSkinManager manager(profile);
    manager.AddSkinFolder("skin1", true);
    manager.AddSkinFolder("red", true);
    manager.LoadSkin();
    // The sequence of a switch: the chosen path is parked as pending, becomes the current path,
    // and then the engine is told to switch.
    manager.SetPendingPath(kRed);
    manager.SetSkinPath(manager.GetPendingPath());
    EXPECT_EQ(1, manager.SwitchSkin(kRed));
    EXPECT_EQ(std::vector<std::string>{kRed}, manager.switches);
    EXPECT_EQ(std::string(kRed), Stored(profile));
    EXPECT_EQ(1, manager.GetCurrentSkinIndex());
    // Red is now the current skin, so its own command no longer asks for a change.
    EXPECT_EQ(std::string(""), manager.GetSkinPathForCommand(20002).str());
}

}  // namespace
