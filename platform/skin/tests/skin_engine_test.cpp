// qmSkin.dll as the client sees it through its binding: the export table,
// loading the shipped skin and fixture skins, engine-owned bitmaps, broken
// skins, and the binding without the DLL or with entries missing.
#include "skin_test_support.h"
#include "skin_ini.h"
#include "test_scratch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const COLORREF kFrames[4] = {RGB(200, 30, 60), RGB(20, 180, 90), RGB(40, 70, 230), RGB(250, 250, 120)};

// Every test gets its own binding to the real engine. When the assertion in SetUp fails,
// googletest skips the test body but still runs TearDown, so the calls there must also work on a
// binding that found no DLL.
class SkinEngineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.Bind((ProgramFolder() + kSkinEngineDll).c_str())); }
    void TearDown() override
    {
        // The skin goes first, while the engine that owns its bitmaps is still bound.
        m_engine.UnloadSkin();
        m_engine.Release();
    }

    std::string ShippedSkin() const { return ProgramFolder() + "skins\\skin1\\skin.ini"; }

    // A skin folder with skin.ini text and a 3 x 2 "Cloth" picture.
    std::string FixtureSkin(const char* name, const std::string& ini)
    {
        // The name picks the scratch folder, so a test that needs two skins at the same time must
        // pass two different names.
        std::string folder = ScratchFolder(name);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so
        // do not compile in a function that returns a string. A failed write is reported and the
        // path is returned all the same.
        EXPECT_TRUE(WriteBmp(folder + "cloth.bmp", 3, 2, [](int x, int y) { return RGB(10 * x, 20 * y, 99); }));
        EXPECT_TRUE(WriteText(folder + "skin.ini", ini));
        return folder + "skin.ini";
    }

    static int Width(HBITMAP bitmap)
    {
        BITMAP info = {};
        // GetObjectA gives 0 for a handle that is no longer a GDI object. The -1 then matches no
        // expected size, so a dead handle fails the comparison instead of passing as an empty
        // picture.
        return GetObjectA(bitmap, sizeof(info), &info) != 0 ? info.bmWidth : -1;
    }
    static int Height(HBITMAP bitmap)
    {
        BITMAP info = {};
        return GetObjectA(bitmap, sizeof(info), &info) != 0 ? info.bmHeight : -1;
    }

    CSkinEngineBinding m_engine;
};

// What ReadExports found. The ordinals include those of the named entries, so an entry with a name
// shows up in both containers.
struct Exports {
    std::string dllName;
    std::set<DWORD> ordinals;            // entries with code
    std::map<std::string, DWORD> names;  // name -> ordinal
};

// Reads the export directory of a loaded module.
Exports ReadExports(HMODULE module)
{
    Exports result;
    // A module handle is the address its image is mapped at. Every offset in the headers and the
    // export directory is relative to it, hence base + offset throughout.
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A module without an export directory gives an empty result, which then fails the comparisons
    // in the test rather than reading the headers as a directory.
    if (entry.VirtualAddress == 0) {
        return result;
    }
    const auto* dir = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    result.dllName = reinterpret_cast<const char*>(base + dir->Name);
    const auto* functions = reinterpret_cast<const DWORD*>(base + dir->AddressOfFunctions);
    for (DWORD i = 0; i < dir->NumberOfFunctions; ++i) {
        // The function table has a slot for each ordinal from Base upward, used or not. An ordinal
        // skipped between two used ones, such as 4 between 3 and 5, has a zero slot and must not
        // count as an entry.
        if (functions[i] != 0) {
            result.ordinals.insert(dir->Base + i);
        }
    }
    const auto* names = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
    const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);
    for (DWORD i = 0; i < dir->NumberOfNames; ++i) {
        // The name table and the name ordinal table run in parallel, so the same i belongs to one
        // entry. The stored number is an index into the function table, not the ordinal itself,
        // and Base has to be added to compare it with the ordinals above.
        result.names[reinterpret_cast<const char*>(base + names[i])] = dir->Base + nameOrdinals[i];
    }
    return result;
}

TEST_F(SkinEngineTest, ExportsExactlyTheListedEntries)
{
    // Both containers are compared whole, so an entry too many fails just as a missing one does. A
    // new export must be added here, and to the names as well if it has one.
    Exports exports = ReadExports(m_engine.Module());
    EXPECT_EQ(exports.dllName, "qmSkin.dll");
    EXPECT_EQ(exports.ordinals, (std::set<DWORD>{2, 3, 5, 12, 37, 39, 40, 41, 42}));
    std::map<std::string, DWORD> expected = {
        {"skinppGetBitmapRes", 40}, {"skinppSetBackgroundDC", 41}, {"skinppSetDialogEraseBkgnd", 42}};
    EXPECT_EQ(exports.names, expected);
}

TEST_F(SkinEngineTest, EveryEntryBindsByNameAndByOrdinal)
{
    EXPECT_TRUE(m_engine.HasLoad());
    EXPECT_TRUE(m_engine.HasUnload());
    EXPECT_TRUE(m_engine.HasSwitch());
    EXPECT_TRUE(m_engine.HasAttach());
    EXPECT_TRUE(m_engine.HasSetNoSkin());
    EXPECT_TRUE(m_engine.HasBeforeHide());
    EXPECT_TRUE(m_engine.HasGetBitmapRes());
    EXPECT_TRUE(m_engine.HasSetBackgroundDC());
    EXPECT_TRUE(m_engine.HasSetDialogEraseBkgnd());
    HMODULE module = m_engine.Module();
    // Only these three can be reached in two ways. A name attached to the wrong ordinal still
    // resolves, so the loop compares the two addresses and does not stop at checking for null.
    const std::pair<const char*, WORD> named[] = {
        {"skinppGetBitmapRes", 40}, {"skinppSetBackgroundDC", 41}, {"skinppSetDialogEraseBkgnd", 42}};
    for (const auto& [name, ordinal] : named) {
        FARPROC byName = GetProcAddress(module, name);
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(byName, GetProcAddress(module, MAKEINTRESOURCEA(ordinal))) << name;
    }
    // The ordinal-only entries have no names.
    for (const char* hidden : {"SkinEngineLoad", "SkinEngineUnload", "SkinEngineSwitch", "SkinEngineAttach"}) {
        EXPECT_EQ(GetProcAddress(module, hidden), nullptr) << hidden;
    }
    // Ordinal 4 is a gap in the export list and must not resolve to anything.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(4)), nullptr);
}

// Our reader and the system's profile functions read the shipped skin.ini alike.
TEST_F(SkinEngineTest, ShippedSkinLoadsAndItsSettingsReadBack)
{
    std::string path = ShippedSkin();
    ASSERT_EQ(m_engine.LoadSkin(path.c_str(), 1), kSkinLoaded);
    // The shipped skin.ini has to fit into 4096 bytes: fread stops there, and a longer text would
    // be parsed cut off. The resize then trims the buffer to the bytes really read, since leftover
    // NUL bytes would make Parse refuse the text. Binary mode keeps the line ends as they are in
    // the file.
    std::string text(4096, '\0');
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    CSkinIni ini;
    ASSERT_TRUE(ini.Parse(text)) << ini.Error();

    const std::pair<const char*, const char*> keys[] = {{"SKIN", "Name"},
                                                        {"DLGBAR", "BTNWidth"},
                                                        {"DLGBAR", "BTNHeight"},
                                                        {"DLGBAR", "BTNTopOffset"},
                                                        {"DLGBAR", "BTNInterval"},
                                                        {"DLGBAR", "AdvertLeft"},
                                                        {"SPLITTER", "VerWidth"},
                                                        {"SPLITTER", "HorHeight"},
                                                        {"FRAMECOLOR", "LeftOut"},
                                                        {"FRAMECOLOR", "RightIn"},
                                                        {"CommColors", "TableColor"},
                                                        {"CommColors", "WaitBarfg"},
                                                        {"CommColors", "WaitBarbg"},
                                                        {"BitmapResource", "CommDlgBK"},
                                                        {"BitmapResource", "TableCloth"},
                                                        {"PushButtons", "1051"}};
    for (const auto& [section, key] : keys) {
        char value[260] = {};
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof(value), path.c_str());
        EXPECT_EQ(ini.Get(section, key, "<none>"), value) << section << "." << key;
    }
    // Get returns the bytes of the file unconverted, so this holds only when the compiler encodes
    // the literal the way the file is encoded, which is GBK.
    EXPECT_EQ(ini.Get("SKIN", "Name"), "翠绿牌桌");
    EXPECT_EQ(GetPrivateProfileIntA("DLGBAR", "BTNWidth", 0, path.c_str()), 48);
    // The value 30 96 40 packs to 0x0028601E with red in the lowest byte, the same layout as a
    // COLORREF, so the result can be compared with RGB directly.
    EXPECT_EQ(ini.GetColor("CommColors", "TableColor", 0), RGB(30, 96, 40));
}

// Every picture the client asks for, at the size its drawing code uses.
TEST_F(SkinEngineTest, ShippedSkinHasEveryPictureTheClientAsksFor)
{
    ASSERT_EQ(m_engine.LoadSkin(ShippedSkin().c_str(), 1), kSkinLoaded);
    struct Case {
        const char* key;
        int width;  // 0: any size
        int height;
    };
    // A zero leaves that side unchecked: SplitterVerBK must be 8 wide and may have any height.
    // BtnRules is a button strip, so its width is written as four frames of 48, 192 in all.
    const Case cases[] = {
        {"num1", 182, 20},           {"num2", 182, 20},           {"num3", 182, 20},
        {"bmpZhuangXian", 126, 29},  {"bmpHZhuang", 229, 24},     {"bmpHXian", 229, 24},
        {"bmpSZhuang", 24, 229},     {"bmpSXian", 24, 229},       {"SplitterVerBK", 8, 0},
        {"SplitterHorBK", 0, 6},     {"OperateBK", 0, 0},         {"CornerRightTop", 0, 0},
        {"Operate2BK", 0, 0},        {"TableCloth", 0, 0},        {"TableCloth1", 0, 0},
        {"CardBack_Small0", 68, 50}, {"CardBack_Small1", 50, 68}, {"CardBack_Small2", 68, 50},
        {"CardBack_Small3", 50, 68}, {"CardBack_Large0", 71, 96}, {"CardBack_Large1", 71, 96},
        {"CardBack_Large2", 71, 96}, {"CardBack_Large3", 71, 96}, {"CommDlgBK", 0, 0},
        {"BtnRules", 48 * 4, 40},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = m_engine.GetBitmapRes(c.key);
        // ASSERT ends the test at the first picture that is missing, because the size checks below
        // need a real bitmap.
        ASSERT_NE(bitmap, nullptr) << c.key;
        if (c.width != 0) {
            EXPECT_EQ(Width(bitmap), c.width) << c.key;
        }
        if (c.height != 0) {
            EXPECT_EQ(Height(bitmap), c.height) << c.key;
        }
    }
}

TEST_F(SkinEngineTest, BitmapsAreTheEnginesUntilUnload)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("owned", "[BitmapResource]\nCloth=cloth.bmp\n").c_str(), 1), kSkinLoaded);
    HBITMAP cloth = m_engine.GetBitmapRes("Cloth");
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(Width(cloth), 3);
    EXPECT_EQ(Height(cloth), 2);
    // Asking again gives the same handle and not a second copy, and the case of the key does not
    // matter. Callers share this one bitmap, so none of them may delete it.
    EXPECT_EQ(m_engine.GetBitmapRes("Cloth"), cloth);
    EXPECT_EQ(m_engine.GetBitmapRes("CLOTH"), cloth);
    EXPECT_EQ(GetObjectType(cloth), static_cast<DWORD>(OBJ_BITMAP));
    m_engine.UnloadSkin();
    // GetObjectType returns 0 for a handle GDI no longer knows. A caller must therefore drop its
    // handles before the skin is unloaded.
    EXPECT_EQ(GetObjectType(cloth), 0u) << "freed by the unload";
    EXPECT_EQ(m_engine.GetBitmapRes("Cloth"), nullptr);
}

TEST_F(SkinEngineTest, SwitchKeepsTheOldSkinsBitmapsValidUntilUnload)
{
    // Both skins use the same key and the same file name, so a different handle after the switch
    // can only come from the second folder being read.
    std::string first = FixtureSkin("first", "[BitmapResource]\nCloth=cloth.bmp\n");
    std::string second = FixtureSkin("second", "[BitmapResource]\nCloth=cloth.bmp\n");
    ASSERT_EQ(m_engine.LoadSkin(first.c_str(), 1), kSkinLoaded);
    HBITMAP old = m_engine.GetBitmapRes("Cloth");
    ASSERT_EQ(m_engine.SwitchSkin(second.c_str(), 1), kSkinLoaded);
    HBITMAP now = m_engine.GetBitmapRes("Cloth");
    ASSERT_NE(now, nullptr);
    // The old bitmap is still alive here, so GDI cannot have reused its handle value for the new
    // one, and comparing the handles is a sound test.
    EXPECT_NE(now, old);
    EXPECT_EQ(GetObjectType(old), static_cast<DWORD>(OBJ_BITMAP)) << "a caller may still draw with it";
    // One unload must free the bitmaps of both skins, the replaced one included.
    m_engine.UnloadSkin();
    EXPECT_EQ(GetObjectType(old), 0u);
    EXPECT_EQ(GetObjectType(now), 0u);
}

TEST_F(SkinEngineTest, BrokenSkinsFailClearlyAndLoadNothing)
{
    std::string missing = ScratchFolder("missing") + "gone\\skin.ini";
    std::string badLine = FixtureSkin("badline", "[SKIN]\nName=x\nthis is no ini line\n");
    std::string badHeader = FixtureSkin("badheader", "[BitmapResource\nCloth=cloth.bmp\n");
    std::string binary = ScratchFolder("binary") + "skin.ini";
    // A real BMP under the name skin.ini. Its header contains zero bytes, and Parse refuses a text
    // with a NUL byte.
    ASSERT_TRUE(WriteBmp(binary, 2, 2, [](int, int) { return RGB(0, 0, 0); }));
    std::string folderOnly = ScratchFolder("folder");
    struct Case {
        const char* name;
        const char* path;
        int expected;
    };
    // The paths are the c_str() pointers of the strings above, which must stay alive and unchanged
    // while the cases are in use.
    const Case cases[] = {
        {"missing folder", missing.c_str(), kSkinNoFile},
        {"a folder, not a file", folderOnly.c_str(), kSkinNoFile},
        {"line that is no ini line", badLine.c_str(), kSkinBadIni},
        {"unclosed section", badHeader.c_str(), kSkinBadIni},
        {"a picture named skin.ini", binary.c_str(), kSkinBadIni},
        {"empty path", "", kSkinBadArgs},
        {"no path", nullptr, kSkinBadArgs},
    };
    // Load and switch must report the same code for the same path. The lookup between them shows
    // that a refused load leaves no half-read skin behind.
    for (const Case& c : cases) {
        EXPECT_EQ(m_engine.LoadSkin(c.path, 1), c.expected) << c.name;
        EXPECT_EQ(m_engine.GetBitmapRes("Cloth"), nullptr) << c.name << ": no skin loaded";
        EXPECT_EQ(m_engine.SwitchSkin(c.path, 1), c.expected) << c.name;
    }
}

TEST_F(SkinEngineTest, FailedSwitchKeepsTheCurrentSkin)
{
    ASSERT_EQ(m_engine.LoadSkin(FixtureSkin("kept", "[BitmapResource]\nCloth=cloth.bmp\n").c_str(), 1), kSkinLoaded);
    HBITMAP cloth = m_engine.GetBitmapRes("Cloth");
    ASSERT_NE(cloth, nullptr);
    // The second line has no equals sign, so the text is refused although its section header is
    // fine.
    std::string broken = FixtureSkin("broken", "[BitmapResource]\nbroken\n");
    EXPECT_EQ(m_engine.SwitchSkin(broken.c_str(), 1), kSkinBadIni);
    // The very same handle must come back: a failed switch neither drops the current skin nor
    // loads its pictures anew.
    EXPECT_EQ(m_engine.GetBitmapRes("Cloth"), cloth);
}

TEST_F(SkinEngineTest, MissingOrUnreadablePicturesGiveNull)
{
    // Each key stands for another cause: no such file, a file that is no picture, an empty name, a
    // step up, a subfolder and a drive. Cloth is the one good entry among them.
    std::string ini = FixtureSkin(
        "pictures", "[BitmapResource]\nCloth=cloth.bmp\nGone=gone.bmp\nText=notes.bmp\nEmpty=\nUp=..\\cloth.bmp\n"
                    "Deep=sub\\cloth.bmp\nDrive=C:cloth.bmp\n");
    // Eight is the length of "skin.ini". Cutting it off leaves the folder with its separator,
    // ready for a file name.
    std::string folder = ini.substr(0, ini.size() - 8);
    ASSERT_TRUE(WriteText(folder + "notes.bmp", "not a picture"));
    CreateDirectoryA((folder + "sub").c_str(), nullptr);
    // This picture exists and is valid, so the null for "Deep" must come from the rule against
    // separators and not from a missing file.
    ASSERT_TRUE(WriteBmp(folder + "sub\\cloth.bmp", 1, 1, [](int, int) { return RGB(1, 2, 3); }));
    ASSERT_EQ(m_engine.LoadSkin(ini.c_str(), 1), kSkinLoaded);
    for (const char* key : {"Gone", "Text", "Empty", "Up", "Deep", "Drive", "NoSuchKey", ""}) {
        EXPECT_EQ(m_engine.GetBitmapRes(key), nullptr) << key;
        // The second call matters because an engine may remember the first failure; the answer
        // must be null again and not a leftover entry.
        EXPECT_EQ(m_engine.GetBitmapRes(key), nullptr) << key << " (asked again)";
    }
    EXPECT_EQ(m_engine.GetBitmapRes(nullptr), nullptr);
    EXPECT_NE(m_engine.GetBitmapRes("Cloth"), nullptr) << "the rest of the skin works";
}

TEST_F(SkinEngineTest, WindowEntriesRefuseWhatIsNoWindow)
{
    // The test relies on no window having this handle value.
    HWND gone = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0));
    EXPECT_FALSE(m_engine.AttachWindow(nullptr, 128));
    EXPECT_FALSE(m_engine.AttachWindow(gone, 128));
    EXPECT_FALSE(m_engine.SetNoSkin(gone, 0));
    // These three entries return nothing that could be checked. The test asks only that they come
    // back without a crash, with no skin loaded.
    m_engine.BeforeHide(gone);
    m_engine.SetBackgroundDC(gone, nullptr);
    m_engine.SetDialogEraseBkgnd(gone, TRUE);
    m_engine.UnloadSkin();
    m_engine.UnloadSkin();  // twice is harmless
}

TEST(SkinBinding, WithoutTheDllEveryCallIsANoOp)
{
    CSkinEngineBinding engine;
    // The scratch folder holds no DLL, so Bind fails. The object must stay usable afterwards, with
    // every call falling back to a default result.
    EXPECT_FALSE(engine.Bind((ScratchFolder("nodll") + kSkinEngineDll).c_str()));
    EXPECT_FALSE(engine.IsBound());
    EXPECT_FALSE(engine.HasLoad());
    EXPECT_FALSE(engine.HasGetBitmapRes());
    EXPECT_EQ(engine.LoadSkin("C:\\skin.ini", 1), kSkinNotLoaded);
    EXPECT_EQ(engine.SwitchSkin("C:\\skin.ini", 1), kSkinNotLoaded);
    EXPECT_EQ(engine.GetBitmapRes("TableCloth"), nullptr);
    // A real window is passed on purpose: the refusal then comes from the missing entry and not
    // from a bad handle.
    EXPECT_FALSE(engine.AttachWindow(GetDesktopWindow(), 128));
    EXPECT_FALSE(engine.SetNoSkin(GetDesktopWindow(), 0));
    engine.BeforeHide(GetDesktopWindow());
    engine.SetBackgroundDC(GetDesktopWindow(), nullptr);
    engine.SetDialogEraseBkgnd(GetDesktopWindow(), TRUE);
    engine.UnloadSkin();
    engine.Release();
    // Never bound at all, which differs from a failed Bind: here the entry pointers have only what
    // the constructor gave them.
    CSkinEngineBinding never;
    EXPECT_EQ(never.GetBitmapRes("x"), nullptr);
    EXPECT_EQ(never.LoadSkin("x", 1), kSkinNotLoaded);
}

// A DLL with only one of the entries: that one works, the others are no-ops.
TEST(SkinBinding, MissingEntriesAreNoOps)
{
    CSkinEngineBinding engine;
    // Bind reports success although eight of the nine entries are missing. Its result says nothing
    // about a single entry, which is what the Has methods are for.
    ASSERT_TRUE(engine.Bind((ProgramFolder() + "skin_partial_engine.dll").c_str()));
    EXPECT_TRUE(engine.HasGetBitmapRes());
    EXPECT_FALSE(engine.HasLoad());
    EXPECT_FALSE(engine.HasUnload());
    EXPECT_FALSE(engine.HasSwitch());
    EXPECT_FALSE(engine.HasAttach());
    EXPECT_FALSE(engine.HasSetNoSkin());
    EXPECT_FALSE(engine.HasBeforeHide());
    EXPECT_FALSE(engine.HasSetBackgroundDC());
    EXPECT_FALSE(engine.HasSetDialogEraseBkgnd());
    HBITMAP stock = engine.GetBitmapRes("anything");
    EXPECT_NE(stock, nullptr) << "the one entry is called";
    EXPECT_EQ(engine.LoadSkin("C:\\skin.ini", 1), kSkinNotLoaded);
    EXPECT_FALSE(engine.AttachWindow(GetDesktopWindow(), 128));
    engine.UnloadSkin();
    engine.SetBackgroundDC(GetDesktopWindow(), nullptr);
    // Binding again releases the first module cleanly.
    ASSERT_TRUE(engine.Bind((ProgramFolder() + kSkinEngineDll).c_str()));
    // HasLoad was false for the first module, so true shows that the second Bind looked the
    // entries up again.
    EXPECT_TRUE(engine.HasLoad());
}

}  // namespace
