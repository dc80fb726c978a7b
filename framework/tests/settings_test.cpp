// Settings readers over an INI store in memory: the hall's proxy section,
// the key settings, the machine id and the hall's folder.
#include "game_settings.h"
#include "machine_id.h"

#include "memory_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* kHallIni = "C:\\Hall\\GameHall.ini";
const char* kMachineIni = "C:\\Windows\\system32\\povk.ini";

TEST(ProxySettings, DefaultsWithoutTheFile)
{
    CMemoryProfile profile;
    ProxySettings s;
    // The fields are dirtied first, so the zero and the empty host below prove that the reader
    // writes its defaults over old values instead of leaving absent settings alone.
    s.Need = 5;
    s.Host[0] = 'x';
    ReadProxySettings(profile, kHallIni, s);
    EXPECT_EQ(0, s.Need);
    EXPECT_EQ(1080, s.Port);
    EXPECT_EQ(3, s.Type);
    EXPECT_STREQ("", s.Host);
    EXPECT_STREQ("", s.User);
    EXPECT_STREQ("", s.Password);
}

TEST(ProxySettings, ValuesAndLimits)
{
    CMemoryProfile profile;
    profile.Set(kHallIni, "PROXY", "Need", "1");
    // The section is spelled in lower case here and in capitals on the other lines, and one read
    // finds them all: section names match without regard to letter case.
    profile.Set(kHallIni, "proxy", "port", "8080");
    profile.Set(kHallIni, "PROXY", "Sock", "4");
    // Forty characters go in and 31 come out, so an overlong host is cut to leave room for its
    // terminating zero instead of being refused.
    profile.Set(kHallIni, "PROXY", "Host", std::string(40, 'h').c_str());
    profile.Set(kHallIni, "PROXY", "User", "用户");
    profile.Set(kHallIni, "PROXY", "pwd", "secret");
    ProxySettings s;
    ReadProxySettings(profile, kHallIni, s);
    EXPECT_EQ(1, s.Need);
    EXPECT_EQ(8080, s.Port);
    EXPECT_EQ(4, s.Type);
    EXPECT_EQ(std::string(31, 'h'), s.Host);
    EXPECT_STREQ("用户", s.User);
    EXPECT_STREQ("secret", s.Password);
    // Another file's section is not this one.
    ProxySettings other;
    // The file name is the same and only the folder differs. The default Need of 0 shows that the
    // full path selects the settings.
    ReadProxySettings(profile, "C:\\Other\\GameHall.ini", other);
    EXPECT_EQ(0, other.Need);
}

TEST(KeySetting, ThirtyTwoHexDigitsOnly)
{
    const char* ini = "C:\\Game\\kobu.ini";
    // Outer blanks and either letter case are accepted. A text of 34 digits is refused, not cut to
    // 32, and one wrong character spoils the whole key.
    struct Case {
        const char* value;  // null: missing
        BOOL ok;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", TRUE},
        {"  000102030405060708090A0B0C0D0E0F  ", TRUE},
        {nullptr, FALSE},
        {"", FALSE},
        {"0001", FALSE},
        {"000102030405060708090a0b0c0d0e0f00", FALSE},
        {"zz0102030405060708090a0b0c0d0e0f", FALSE},
    };
    for (const Case& c : cases) {
        CMemoryProfile profile;
        if (c.value) {
            profile.Set(ini, kMessageKeySection, kMessageKeyName, c.value);
        }
        uint8_t key[16];
        // The filler shows whether a refused value touched the caller's buffer.
        memset(key, 0xEE, sizeof key);
        EXPECT_EQ(c.ok, ReadKeySetting(profile, ini, kMessageKeySection, kMessageKeyName, key))
            << (c.value ? c.value : "(missing)");
        // The last pair, "0f", lands in key[15] and the first, "00", in key[0]. In the "zz" row
        // the last pair is valid, yet key[15] must still be 0xEE: a refusal leaves both ends of
        // the buffer as they were.
        EXPECT_EQ(c.ok ? 0x0F : 0xEE, key[15]);
        EXPECT_EQ(c.ok ? 0x00 : 0xEE, key[0]);
    }
    CMemoryProfile profile;
    profile.Set(ini, kMessageKeySection, kMessageKeyName, "000102030405060708090a0b0c0d0e0f");
    uint8_t key[16];
    EXPECT_FALSE(ReadKeySetting(profile, ini, kHallKeySection, kHallKeyName, key)) << "each key has its own setting";
}

TEST(EthernetAddresses, PackedInOrderWhileTheyFit)
{
    const uint8_t mac1[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    const uint8_t mac2[6] = {1, 2, 3, 4, 5, 6};
    const uint8_t loop[6] = {9, 9, 9, 9, 9, 9};
    // The Ethernet entries stand second and fourth, between entries of other types, so a packer
    // that kept a gap for a skipped entry would fail the check at offset 6.
    AdapterAddress list[] = {
        {24, loop, 6}, {ADAPTER_TYPE_ETHERNET, mac1, 6}, {71, loop, 6}, {ADAPTER_TYPE_ETHERNET, mac2, 6}};
    uint8_t buffer[ETHERNET_BUFFER_SIZE];
    // A non-zero filler, so that the zeros expected from byte 12 on must have been written by the
    // packer.
    memset(buffer, 0xCC, sizeof buffer);
    EXPECT_EQ(2, PackEthernetAddresses(list, 4, buffer));
    EXPECT_EQ(0, memcmp(buffer, mac1, 6));
    EXPECT_EQ(0, memcmp(buffer + 6, mac2, 6));
    for (int i = 12; i < ETHERNET_BUFFER_SIZE; ++i) {
        ASSERT_EQ(0, buffer[i]);
    }
    // With a count of 1 only the first entry is looked at, and it is not Ethernet, although later
    // entries in the array are.
    EXPECT_EQ(0, PackEthernetAddresses(list, 1, buffer));

    // 22 adapters of 6 bytes: 21 fit in 128 bytes; the 22nd is counted, not written.
    AdapterAddress many[22];
    for (AdapterAddress& a : many) {
        a = {ADAPTER_TYPE_ETHERNET, mac2, 6};
    }
    // The eight extra bytes lie past the size the packer may use; a write beyond it would change
    // their 0xCC.
    uint8_t guarded[ETHERNET_BUFFER_SIZE + 8];
    memset(guarded, 0xCC, sizeof guarded);
    EXPECT_EQ(22, PackEthernetAddresses(many, 22, guarded));
    // The 21st address starts at 20 * 6 = 120 and ends at 125. Bytes 126 and 127 cannot hold a
    // whole address and stay zero, so no partial address is written.
    EXPECT_EQ(1, guarded[120]);
    EXPECT_EQ(0, guarded[126]);
    EXPECT_EQ(0xCC, guarded[ETHERNET_BUFFER_SIZE]);

    // A length beyond a hardware address's size is not trusted.
    const uint8_t wide[16] = {7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8};
    // The stated length of 400 exceeds even the 16 bytes behind the pointer. The sevens end at
    // byte 7 and the eights must not appear, so exactly 8 bytes are taken.
    AdapterAddress odd[] = {{ADAPTER_TYPE_ETHERNET, wide, 400}};
    EXPECT_EQ(1, PackEthernetAddresses(odd, 1, buffer));
    EXPECT_EQ(7, buffer[7]);
    EXPECT_EQ(0, buffer[8]);
}

TEST(MachineId, FromTheAdapterAddresses)
{
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    AdapterAddress list[] = {{ADAPTER_TYPE_ETHERNET, mac, 6}};
    uint8_t buffer[ETHERNET_BUFFER_SIZE];
    int count = PackEthernetAddresses(list, 1, buffer);
    CMemoryProfile profile;
    // A stored id is planted so that reading it in preference to the adapter address would show in
    // the result.
    profile.Set(kMachineIni, "SYSTEM", "UniqueID", "stored");
    char id[MACHINE_ID_MAX + 1];
    MakeMachineId(count, buffer, profile, kMachineIni, id);
    // Six bytes give 12 lower-case hex digits, and 19 zeros fill the id up to 31 characters.
    EXPECT_EQ(std::string("001a2b3c4d5e") + std::string(19, '0'), id);
    EXPECT_EQ(0, profile.Writes()) << "the machine INI is not consulted";
}

TEST(MachineId, WithoutAdapterTheStoredIdTrimmed)
{
    uint8_t buffer[ETHERNET_BUFFER_SIZE] = {};
    // A negative count takes the same path as no adapters at all: the stored id is used and
    // nothing is written back.
    for (int count : {0, -1}) {
        CMemoryProfile profile;
        profile.Set(kMachineIni, "SYSTEM", "UniqueID", "abc");
        char id[MACHINE_ID_MAX + 1];
        MakeMachineId(count, buffer, profile, kMachineIni, id);
        EXPECT_STREQ("abc", id);
        EXPECT_EQ(0, profile.Writes());
    }
    // The memory store keeps inner blanks as the file would; the id drops the outer ones.
    CMemoryProfile profile;
    // WriteString takes the file path last, whereas Set takes it first.
    profile.WriteString("SYSTEM", "UniqueID", "  abc  ", kMachineIni);
    char id[MACHINE_ID_MAX + 1];
    MakeMachineId(0, buffer, profile, kMachineIni, id);
    EXPECT_STREQ("abc", id);
    // A stored id longer than 31 characters is cut.
    profile.Set(kMachineIni, "SYSTEM", "UniqueID", std::string(40, 'a').c_str());
    MakeMachineId(0, buffer, profile, kMachineIni, id);
    EXPECT_EQ(std::string(31, 'a'), id);
}

TEST(MachineId, MadeOnceAndStored)
{
    uint8_t buffer[ETHERNET_BUFFER_SIZE] = {};
    CMemoryProfile profile;
    char first[MACHINE_ID_MAX + 1];
    MakeMachineId(0, buffer, profile, kMachineIni, first);
    // A generated id has 30 characters, one fewer than an id made from an adapter address, so
    // callers cannot rely on one fixed length.
    ASSERT_EQ(30u, strlen(first));
    for (const char* p = first; *p; ++p) {
        EXPECT_TRUE((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')) << first;
    }
    EXPECT_EQ(1, profile.Writes());
    char second[MACHINE_ID_MAX + 1];
    // The second call finds the id stored by the first. The write count staying at 1 shows that it
    // was read back, not made again.
    MakeMachineId(0, buffer, profile, kMachineIni, second);
    EXPECT_STREQ(first, second);
    EXPECT_EQ(1, profile.Writes());

    // Blanks only count as no id.
    CMemoryProfile blank;
    blank.WriteString("SYSTEM", "UniqueID", "   ", kMachineIni);
    MakeMachineId(0, buffer, blank, kMachineIni, first);
    EXPECT_EQ(30u, strlen(first));
}

TEST(HallDir, FromTheMachineIni)
{
    CMemoryProfile profile;
    EXPECT_EQ(CString(), ReadHallExePath(profile, kMachineIni));
    EXPECT_EQ(CString(), HallDirFromExePath(ReadHallExePath(profile, kMachineIni)));
    profile.Set(kMachineIni, "SYSTEM", "ExePath", "D:\\游戏大厅\\GameHall.exe");
    EXPECT_EQ(CString("D:\\游戏大厅\\GameHall.exe"), ReadHallExePath(profile, kMachineIni));
    // The folder keeps its trailing backslash. A path with a drive but no folder, "C:hall.exe",
    // gains one, while an empty path stays empty and does not become "\".
    struct Case {
        const char* exe;
        const char* dir;
    } cases[] = {
        {"D:\\游戏大厅\\GameHall.exe", "D:\\游戏大厅\\"},
        {"C:\\a\\b\\hall.exe", "C:\\a\\b\\"},
        {"C:hall.exe", "C:\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.dir), HallDirFromExePath(c.exe)) << c.exe;
    }
}

}  // namespace

namespace {

// The file name is appended to the folder as given, so the folder must already end in a backslash,
// as the results of HallDirFromExePath do. An empty folder leaves a bare, relative file name.
TEST(HallIniPath, InTheHallsFolder)
{
    EXPECT_EQ(CString("D:\\游戏大厅\\GameHall.ini"), MakeHallIniPath("D:\\游戏大厅\\"));
    EXPECT_EQ(CString("GameHall.ini"), MakeHallIniPath(""));
}

}  // namespace
