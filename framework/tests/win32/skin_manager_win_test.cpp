// The skin manager under Wine with the real engine DLL: each test lays out a
// program folder of its own in a scratch folder (the engine copied in or
// left out, the shipped skin, a second skin written here), loads, switches
// and unloads, and reads back the program's INI and the engine's bitmaps.
#include "skin_manager.h"
#include "skin_test_support.h"

#include "mfc/winsys.h"
#include "test_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr COLORREF kRedCloth = RGB(200, 30, 40);

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The top-left pixel of a bitmap the engine owns.
COLORREF FirstPixel(HBITMAP bitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF pixel = GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixel;
}

class SkinManagerWin : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = ScratchFolder(info->name());
        ASSERT_FALSE(dir.empty());
        ini = dir + "kobu.ini";
        skin1 = dir + "skins\\skin1\\skin.ini";
        red = dir + "skins\\red\\skin.ini";
        manager.SetProgramPaths(dir.c_str(), ini.c_str());
    }
    void InstallEngine()
    {
        ASSERT_TRUE(CopyFileA((ProgramFolder() + kSkinEngineDll).c_str(), (dir + kSkinEngineDll).c_str(), FALSE));
    }
    void InstallShippedSkin()
    {
        std::error_code ec;
        fs::create_directories(dir + "skins", ec);
        fs::copy(ProgramFolder() + "skins\\skin1", dir + "skins\\skin1", fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        ASSERT_TRUE(fs::exists(skin1));
    }
    // A second skin: its name, a table colour with blanks around it and a
    // table cloth of one colour.
    void MakeRedSkin()
    {
        std::error_code ec;
        fs::create_directories(dir + "skins\\red", ec);
        ASSERT_TRUE(WriteText(red, "[SKIN]\r\nName=红色\r\n[CommColors]\r\nTableColor=  10 20 30  \r\n"
                                   "[BitmapResource]\r\nTableCloth=cloth.bmp\r\n"));
        ASSERT_TRUE(WriteBmp(dir + "skins\\red\\cloth.bmp", 8, 8, [](int, int) { return kRedCloth; }));
    }
    std::string Stored()
    {
        char buffer[MAX_PATH] = {};
        GetPrivateProfileStringA("SKIN", "Path", "", buffer, sizeof buffer, ini.c_str());
        return buffer;
    }

    std::string dir, ini, skin1, red;
    CGameSkinManager manager;
};

TEST_F(SkinManagerWin, LoadsTheShippedSkinStoresItAndListsTheSkins)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    fs::create_directories(dir + "skins\\blue");  // no skin.ini: not a skin

    EXPECT_EQ(kSkinLoaded, manager.LoadSkin());
    EXPECT_TRUE(manager.GetEngine().IsBound());
    EXPECT_EQ(skin1, manager.GetSkinPath().str());
    EXPECT_EQ(skin1, Stored());
    EXPECT_EQ(dir + "skins\\skin1\\", manager.GetSkinFolder().str());

    ASSERT_EQ(2u, manager.GetSkinIndex().size());
    std::set<std::string> listed;
    for (const auto& entry : manager.GetSkinIndex()) {
        listed.insert(entry.second.str());
    }
    EXPECT_EQ((std::set<std::string>{skin1, red}), listed);
    EXPECT_EQ(std::string("翠绿牌桌"), manager.GetSkinName(skin1.c_str()).str());
    EXPECT_EQ(std::string("红色"), manager.GetSkinName(red.c_str()).str());

    EXPECT_EQ(48, manager.GetButtonWidth());
    EXPECT_EQ(40, manager.GetButtonHeight());
    EXPECT_EQ(RGB(30, 96, 40), manager.GetSkinColor("CommColors", "TableColor", 0));
    EXPECT_EQ(dir + "skins\\skin1\\tablecloth.bmp", manager.GetBitmapResource("TableCloth").str());
    EXPECT_NE(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));

    HICON icon = manager.LoadSkinIcon(skin1.c_str());
    EXPECT_NE(nullptr, icon);
    if (icon) {
        DestroyIcon(icon);
    }
    EXPECT_EQ(nullptr, manager.LoadSkinIcon(red.c_str())) << "the second skin has no skin.ico";
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, SwitchesToASecondSkinAndUnloads)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    ASSERT_EQ(kSkinLoaded, manager.LoadSkin());
    HBITMAP green = manager.GetEngine().GetBitmapRes("TableCloth");
    ASSERT_NE(nullptr, green);
    EXPECT_NE(kRedCloth, FirstPixel(green));

    manager.SetPendingPath(red.c_str());
    manager.SetSkinPath(manager.GetPendingPath());
    EXPECT_EQ(kSkinLoaded, manager.SwitchSkin(red.c_str()));
    EXPECT_EQ(red, Stored());
    EXPECT_TRUE(manager.IsCurrentSkin(red.c_str()));
    HBITMAP cloth = manager.GetEngine().GetBitmapRes("TableCloth");
    ASSERT_NE(nullptr, cloth);
    EXPECT_EQ(kRedCloth, FirstPixel(cloth));
    EXPECT_EQ(RGB(10, 20, 30), manager.GetSkinColor("CommColors", "TableColor", 0)) << "blanks trimmed";
    EXPECT_EQ(0, manager.GetButtonWidth()) << "no [DLGBAR] in the second skin";
    BITMAP info = {};
    EXPECT_NE(0, GetObjectA(green, sizeof info, &info)) << "the first skin's bitmap lives until the unload";

    manager.UnloadSkin();
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
    EXPECT_EQ(red, Stored()) << "the next start takes the second skin";
}

TEST_F(SkinManagerWin, StoredSkinIsLoadedAndTheIniKept)
{
    InstallEngine();
    InstallShippedSkin();
    MakeRedSkin();
    std::string upper = red;
    for (char& c : upper) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    const std::string text = "[SKIN]\r\nPath=" + upper + "\r\n";
    ASSERT_TRUE(WriteText(ini, text));
    EXPECT_EQ(kSkinLoaded, manager.LoadSkin());
    EXPECT_TRUE(manager.IsCurrentSkin(red.c_str()));
    EXPECT_EQ(text, ReadWhole(ini)) << "not rewritten";
    HBITMAP cloth = manager.GetEngine().GetBitmapRes("TableCloth");
    ASSERT_NE(nullptr, cloth);
    EXPECT_EQ(kRedCloth, FirstPixel(cloth));
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, WithoutTheEngineDllTheProgramRunsUnskinned)
{
    InstallShippedSkin();
    MakeRedSkin();
    EXPECT_EQ(kSkinNotLoaded, manager.LoadSkin());
    EXPECT_FALSE(manager.GetEngine().IsBound());
    EXPECT_EQ(skin1, manager.GetSkinPath().str()) << "the skin is still chosen and stored";
    EXPECT_EQ(skin1, Stored());
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
    manager.SetSkinPath(red.c_str());
    EXPECT_EQ(kSkinNotLoaded, manager.SwitchSkin(red.c_str()));
    manager.UnloadSkin();
    EXPECT_FALSE(manager.HasSkin());
}

TEST_F(SkinManagerWin, WithoutSkinsFolderNothingIsLoadedOrWritten)
{
    InstallEngine();
    EXPECT_EQ(0, manager.LoadSkin());
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_TRUE(manager.GetSkinIndex().empty());
    EXPECT_FALSE(fs::exists(ini)) << "no INI written";
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
    EXPECT_EQ(8, manager.GetSplitterWidth());
    EXPECT_EQ(RGB(0, 64, 0), manager.GetSkinColor("CommColors", "TableColor", RGB(0, 64, 0)));
    ASSERT_EQ(1u, manager.GetSkinMenuEntries().size());
    EXPECT_EQ(kSkinCommandMore, manager.GetSkinMenuEntries()[0].id);
    manager.UnloadSkin();
}

TEST_F(SkinManagerWin, StoredSkinAndSkin1GoneKeepTheIni)
{
    InstallEngine();
    MakeRedSkin();
    const std::string text = "[SKIN]\r\nPath=" + dir + "skins\\gone\\skin.ini\r\n";
    ASSERT_TRUE(WriteText(ini, text));
    EXPECT_EQ(0, manager.LoadSkin());
    EXPECT_FALSE(manager.HasSkin());
    EXPECT_EQ(text, ReadWhole(ini));
    ASSERT_EQ(1u, manager.GetSkinIndex().size());
    EXPECT_EQ(red, manager.GetSkinIndex().at(0).str());
}

TEST_F(SkinManagerWin, EngineRefusalIsReturned)
{
    InstallEngine();
    std::error_code ec;
    fs::create_directories(dir + "skins\\skin1", ec);
    ASSERT_TRUE(WriteText(skin1, std::string("\x01\x02 not an ini", 13)));
    EXPECT_EQ(kSkinBadIni, manager.LoadSkin());
    EXPECT_EQ(nullptr, manager.GetEngine().GetBitmapRes("TableCloth"));
}

}  // namespace
