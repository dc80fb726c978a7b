// The hall end to end under Wine: a copy of kobu_hall installed in a
// scratch folder starts hall_test_client, which writes down everything it
// got; the tests compare that and the hall's log with the hall's options.
#include "hall_records.h"
#include "machine_id.h"
#include "profile_store.h"
#include "test_scratch.h"
#include "mfc/winsys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 32 hex digits, for the 16 bytes of the key. The hall and the test client both depend on this
// entry of the client's INI, one to encode the records and the other to decode them.
constexpr const char* kKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// The folder of the running test, with its closing backslash. If the path had no backslash, npos +
// 1 would be 0 and the result an empty string.
std::string ExeDir()
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir = self;
    return dir.substr(0, dir.find_last_of('\\') + 1);
}

// A file that is absent reads as empty text, which lets Run poll for the client's file before it
// exists. Binary mode keeps the "\r\n" that some log checks look for.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode, because IniText already writes "\r\n" and text mode would turn it into "\r\r\n".
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Turns the client's "SECTION.Key=value" lines into a map. Lines without an equals sign are
// skipped, and a key written twice keeps its last value.
std::map<std::string, std::string> ParseDump(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so a value may contain more of them.
        size_t eq = line.find('=');
        if (eq != std::string::npos) {
            values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return values;
}

// One INI line. The same entries serve twice: written out as the hall's input, and afterwards as
// the values expected in the client's dump.
struct IniEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// Writes a section's header when the name changes from one entry to the next. Entries of one
// section must therefore stand together, or the header would appear a second time.
std::string IniText(const std::vector<IniEntry>& entries)
{
    std::string text;
    std::string section;
    for (const IniEntry& e : entries) {
        if (e.Section != section) {
            section = e.Section;
            text += "[" + section + "]\r\n";
        }
        text += e.Key + "=" + e.Value + "\r\n";
    }
    return text;
}

// Every field of a user record, each with its own value.
void AddUser(std::vector<IniEntry>& entries, const std::string& section, int id, int chair, int lookerOn,
             const char* name)
{
    // Leaves room for the offsets 1 to 10 below each id, so no two of these numbers are equal,
    // within a user or between users. User 1003 gets Score 100304 and Wins 100308; two swapped
    // fields would show.
    const int b = id * 100;
    // The marks are small numbers derived from the id: 1003 gets FriendMark 1, UnwelcomeMark 0 and
    // KnownMark 1, while 1002 gets 0, 1 and 0.
    const std::vector<std::pair<const char*, std::string>> fields = {
        {"UserId", std::to_string(id)},
        {"Flags", std::to_string(0x1000 + id)},
        {"Name", name},
        {"NickName", std::string("小") + name},
        {"PortraitId", std::to_string(b + 1)},
        {"Silver", std::to_string(-(b + 2))},
        {"Standing", std::to_string(b + 3)},
        {"LevelText", "级" + std::to_string(id % 13)},
        {"Score", std::to_string(b + 4)},
        {"Experience", std::to_string(b + 5)},
        {"Disconnects", std::to_string(b + 6)},
        {"NetSpeed", std::to_string(b + 7)},
        {"Wins", std::to_string(b + 8)},
        {"Losses", std::to_string(b + 9)},
        {"Draws", std::to_string(b + 10)},
        {"Chair", std::to_string(chair)},
        {"LookerOn", std::to_string(lookerOn)},
        {"FriendMark", std::to_string(id % 2)},
        {"UnwelcomeMark", std::to_string((id + 1) % 2)},
        {"KnownMark", std::to_string(id % 3)},
        {"WatchText", std::string("正在看") + name},
    };
    for (const auto& f : fields) {
        entries.push_back({section, f.first, f.second});
    }
}

// What one run left behind. Client is a plain map read with [], so a key the client did not write
// reads as an empty string and fails a comparison with a real value.
struct HallRun {
    DWORD ExitCode = 0;
    std::string Log;
    std::map<std::string, std::string> Client;
};

// Gives each test its own installed hall and client. The machine INI is shared by the whole
// system, so two of these tests must not run at the same time. Between them the tests fix the
// hall's exit codes: 0 after a report or when told to quit, 1 when the client ended without a
// report, 2 when it could not be started, 3 without a key, 4 at the time-out.
class HallRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saving the entry has to come before the first ASSERT: TearDown runs even when SetUp
        // fails, and it writes back whatever is held here.
        m_machineIni = std::string(GetMachineIniPath());
        char saved[MAX_PATH] = {};
        ::GetPrivateProfileStringA("SYSTEM", "ExePath", "\x01", saved, MAX_PATH, m_machineIni.c_str());
        // "\x01" is the default of the read above and stands for an entry that is not there, which
        // an empty string could not tell from an entry with no value.
        m_savedExePath = saved;
        const std::string root = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_FALSE(root.empty());
        // Hall and client get separate folders, so the client cannot come upon the hall's files
        // beside itself and has to find them through the machine INI.
        m_hallDir = root + "hall\\";
        m_clientDir = root + "client\\";
        ASSERT_TRUE(::CreateDirectoryA(m_hallDir.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(m_clientDir.c_str(), nullptr));
        // The hall runs as a copy under another name, so the folder it takes as its own is the
        // scratch folder and not the build's.
        m_hall = m_hallDir + "GameHall.exe";
        m_client = m_clientDir + "kobu.exe";
        ASSERT_TRUE(::CopyFileA((ExeDir() + "kobu_hall.exe").c_str(), m_hall.c_str(), FALSE));
        ASSERT_TRUE(::CopyFileA((ExeDir() + "hall_test_client.exe").c_str(), m_client.c_str(), FALSE));
        m_log = root + "hall.log";
        m_dump = root + "client.txt";
        m_table = root + "table.ini";
    }
    // A null value makes the call delete the entry, which is right when SetUp found none.
    void TearDown() override
    {
        // The machine INI is the system's: put back what was there.
        ::WritePrivateProfileStringA("SYSTEM", "ExePath", m_savedExePath == "\x01" ? nullptr : m_savedExePath.c_str(),
                                     m_machineIni.c_str());
    }

    // The client's INI: the hall record key and what the test client does.
    void WriteClientIni(const std::vector<IniEntry>& test, const char* key = kKey)
    {
        // Has to be called before Run, since hall and client read this INI as they start. A null
        // key leaves the [HALL] section out.
        std::vector<IniEntry> entries;
        if (key) {
            entries.push_back({"HALL", "Key", key});
        }
        // The caller's entries are of [TEST] too and follow directly, so IniText writes one header
        // for all of them.
        entries.push_back({"TEST", "Output", m_dump});
        entries.insert(entries.end(), test.begin(), test.end());
        WriteText(m_clientDir + "kobu.ini", IniText(entries));
    }

    // Starts the hall, waits for it to end and collects its log and the client's dump. Tests in
    // which no client gets to run pass false for waitForClient, or they would wait the full ten
    // seconds for a file that never comes.
    HallRun Run(const std::string& args, bool waitForClient = true)
    {
        HallRun run;
        std::string command = "\"" + m_hall + "\" --log \"" + m_log + "\" " + args;
        // CreateProcessA takes a pointer to a writable command line, which c_str() does not give;
        // the end mark has to be added by hand.
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        STARTUPINFOA si;
        memset(&si, 0, sizeof si);
        si.cb = sizeof si;
        PROCESS_INFORMATION pi;
        memset(&pi, 0, sizeof pi);
        EXPECT_TRUE(
            ::CreateProcessA(m_hall.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        // pi was zeroed, so a null handle means the process was not created; the caller gets an
        // empty result along with the failure above.
        if (!pi.hProcess) {
            return run;
        }
        ::CloseHandle(pi.hThread);
        // The bound keeps a hall that hangs from stopping the whole test program. TerminateProcess
        // only starts the ending, hence the second wait before the exit code is read.
        if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the hall did not end in 60 s";
            ::TerminateProcess(pi.hProcess, 99);
            ::WaitForSingleObject(pi.hProcess, 5000);
        }
        ::GetExitCodeProcess(pi.hProcess, &run.ExitCode);
        ::CloseHandle(pi.hProcess);
        // Read only after the hall's process has ended, when nothing more can be added to the log.
        run.Log = ReadText(m_log);
        // A client that outlives the hall finishes its file soon after.
        for (int i = 0; waitForClient && i < 200 && ReadText(m_dump).find("CLIENT.Done=") == std::string::npos; ++i) {
            ::Sleep(50);
        }
        // CLIENT.Done is the client's last entry, so once it is there the dump is complete. After
        // 200 waits of 50 ms, ten seconds, the dump is parsed as it stands and the test's own
        // checks tell what is absent.
        run.Client = ParseDump(ReadText(m_dump));
        return run;
    }

    std::string m_machineIni, m_savedExePath;
    std::string m_hallDir, m_clientDir, m_hall, m_client, m_log, m_dump, m_table;
};

// A macro and not a function, so that a failure is reported at the line of the test. It evaluates
// text twice.
#define EXPECT_LOG(run, text) EXPECT_NE(std::string::npos, (run).Log.find(text)) << "missing in the log: " << (text)

// Sends a table with a distinct value in each field through the whole chain, from INI to hall to
// encoded record to client to dump, and compares both ends.
TEST_F(HallRunTest, PlayerGetsEveryFieldOfTheTableAndTheRecordsAsked)
{
    std::vector<IniEntry> table = {
        {"ROOM", "AreaId", "7"},
        {"ROOM", "Options", "16388"},
        {"ROOM", "AreaName", "华东区"},
        {"ROOM", "WebHost", "http://www.example.test"},
        {"ROOM", "NoticeBaseUrl", "http://notice.example.test"},
        {"ROOM", "RoomName", "升级一号房"},
        {"ROOM", "NoticeInterval", "300"},
        {"ROOM", "ParamA", "11"},
        {"ROOM", "ParamB", "-12"},
        {"ROOM", "ParamC", "13"},
        {"ROOM", "ParamD", "14"},
        {"ROOM", "ParamE", "15"},
        {"ROOM", "ParamF", "16"},
        {"TABLE", "Players", "4"},
        {"TABLE", "LookersOn", "2"},
    };
    const char* names[] = {"张三", "李四", "王五", "赵六"};
    for (int i = 0; i < 4; ++i) {
        AddUser(table, "PLAYER" + std::to_string(i), 1001 + i, i, 0, names[i]);
    }
    AddUser(table, "LOOKER0", 2001, 0, 1, "观众甲");
    AddUser(table, "LOOKER1", 2002, 3, 1, "观众乙");
    std::vector<IniEntry> guest;
    AddUser(guest, "GUEST0", 3001, 1, 1, "来客");
    // The guest is in the hall's table but not in the start data; the client gets the record only
    // through "join:3001".
    table.insert(table.end(), guest.begin(), guest.end());
    table.push_back({"USERDATA", "FriendColor", "255"});
    table.push_back({"USERDATA", "KnowColor", "65280"});
    table.push_back({"USERDATA", "UnwelcomeColor", "16711680"});
    WriteText(m_table, IniText(table));
    // Three records match the three --then actions of the command line that send one. The client
    // waits for them before it posts its own messages and its report, so the hall is still there
    // for all of it.
    WriteClientIni({{"TEST", "Records", "3"}, {"TEST", "Forward", "77"}, {"TEST", "UserInfo", "1002"}});

    HallRun run = Run("--client \"" + m_client + "\" --table \"" + m_table +
                      "\" --game-id 23 --host 10.1.2.3 --port 4321 --room 501 --hall-value 9 --user 1003"
                      " --table-id 12 --chair 2 --title 升级测试 --proxy-need 1 --proxy-type 2"
                      " --proxy-host proxy.example --proxy-port 8080 --proxy-user 用户 --proxy-pwd s3cret"
                      " --then join:3001 --then show:1002 --then left:1003 --then-delay-ms 50");
    EXPECT_EQ(0u, run.ExitCode) << run.Log;
    auto& c = run.Client;

    // The hand-over line.
    EXPECT_EQ("23", c["HANDOVER.GameId"]);
    EXPECT_EQ("10.1.2.3", c["HANDOVER.ServerHost"]);
    EXPECT_EQ("501", c["HANDOVER.RoomId"]);
    EXPECT_EQ("9", c["HANDOVER.HallValue"]);
    EXPECT_EQ("1003", c["HANDOVER.UserId"]);
    EXPECT_EQ("12", c["HANDOVER.TableId"]);
    EXPECT_EQ("2", c["HANDOVER.Chair"]);
    EXPECT_EQ("0", c["HANDOVER.LookerOn"]);
    EXPECT_EQ("升级测试", c["HANDOVER.WindowTitle"]);
    EXPECT_EQ("4321", c["HANDOVER.ServerPort"]);
    EXPECT_EQ("1", c["HALL.IsWindow"]);
    // The hall's files, found through the machine INI.
    EXPECT_EQ(0, _stricmp(m_hallDir.c_str(), c["HALL.Dir"].c_str())) << c["HALL.Dir"];
    EXPECT_EQ("1", c["PROXY.Need"]);
    EXPECT_EQ("8080", c["PROXY.Port"]);
    EXPECT_EQ("2", c["PROXY.Sock"]);
    EXPECT_EQ("proxy.example", c["PROXY.Host"]);
    EXPECT_EQ("用户", c["PROXY.User"]);
    EXPECT_EQ("s3cret", c["PROXY.pwd"]);
    EXPECT_EQ(std::string::npos, run.Log.find("s3cret")) << "the proxy password is never logged";

    // Every field of the start data as the table gives it.
    EXPECT_EQ("1", c["CLIENT.Started"]);
    // The table itself is the list of what to expect: {"PLAYER1", "Chair", "1"} is looked up as
    // PLAYER1.Chair. GUEST0 arrives as JOIN0, and PLAYER1 is user 1002, so "show:1002" brings the
    // same values again as SHOW0.
    for (const IniEntry& e : table) {
        if (e.Section == "GUEST0") {
            EXPECT_EQ(e.Value, c["JOIN0." + e.Key]) << "joined guest: " << e.Key;
        } else {
            EXPECT_EQ(e.Value, c[e.Section + "." + e.Key]) << e.Section << "." << e.Key;
        }
        if (e.Section == "PLAYER1") {
            EXPECT_EQ(e.Value, c["SHOW0." + e.Key]) << "shown user: " << e.Key;
        }
    }
    // The record carries the window that was given on the command line, by which the client can
    // tell its hall.
    EXPECT_EQ(c["HANDOVER.HallWindow"], c["LEFT0.HallWindow"]);
    EXPECT_EQ("1003", c["LEFT0.UserId"]);
    EXPECT_EQ("12", c["LEFT0.TableId"]);
    EXPECT_EQ("2", c["LEFT0.Chair"]);
    EXPECT_EQ("3", c["CLIENT.Records"]);
    // Looked up with find, because [] would create the entry it is meant to miss.
    EXPECT_EQ(c.end(), c.find("REFUSED.Kind"));

    // What the hall saw.
    const std::string w = c["CLIENT.Window"];
    // The line end right after the table number matters: a refused window has ": dropped:" and a
    // reason there.
    EXPECT_LOG(run, "WM_HALL_GAMEWINDOW window=" + w + " table=12\r\n");
    // Four players and two lookers-on at 320 bytes each are 1920, which leaves 620 bytes for the
    // part before them. Encoding makes 2544 of the 2540 bytes; the records of 320 and 16 bytes
    // keep their size.
    EXPECT_LOG(run, "sent kind=1 size=2540 encoded=2544 players=4 lookers-on=2: delivered");
    EXPECT_LOG(run, "sent kind=4 size=320 encoded=320 user=3001: delivered");
    EXPECT_LOG(run, "sent kind=7 size=320 encoded=320 user=1002: delivered");
    EXPECT_LOG(run, "sent kind=6 size=16 encoded=16 user=1003 table=12 chair=2: delivered");
    EXPECT_LOG(run, "WM_HALL_FORWARD window=" + w + " value=77");
    EXPECT_LOG(run, "WM_HALL_USERINFO window=" + w + " user=1002");
    // needed=0.0 and lost-in-game=0 are the client's defaults, as its INI does not set them.
    const std::string report =
        "code=" + w + " user=1003 table=12 chair=2 needed=0.0 looker-on=0 lost-in-game=0 game=23";
    EXPECT_LOG(run, "WM_COPYDATA kind=2 size=188 wparam=" + w + ": exit report " + report);
    // The hall logs the report twice, on arrival and again when the client's process has ended.
    EXPECT_LOG(run, "client ended: exit code 0; exit report kind=2 " + report);
}

// Runs without --table, so the hall makes up its table, and the records are asked for by the
// client's control messages instead of --then.
TEST_F(HallRunTest, LookerOnFromTheDefaultTableWithControlMessagesAndALostGame)
{
    // The client splits this list at the commas and posts one message for each item; Records is 3
    // so that it waits for the answers to all three.
    WriteClientIni({{"TEST", "Control", "join:2001,show:1004,left:1001"},
                    {"TEST", "Records", "3"},
                    {"TEST", "LostInGame", "1"},
                    {"TEST", "NeededMajor", "12"},
                    {"TEST", "NeededMinor", "3"}});
    HallRun run = Run("--client \"" + m_client + "\" --looker-on 1 --chair 1");
    EXPECT_EQ(0u, run.ExitCode) << run.Log;
    auto& c = run.Client;
    EXPECT_EQ("1", c["HANDOVER.LookerOn"]);
    EXPECT_EQ("2001", c["HANDOVER.UserId"]);
    EXPECT_EQ("1", c["HANDOVER.Chair"]);
    EXPECT_EQ("31118", c["HANDOVER.ServerPort"]);
    EXPECT_EQ("4", c["TABLE.Players"]);
    EXPECT_EQ("1", c["TABLE.LookersOn"]);
    for (int i = 0; i < 4; ++i) {
        const std::string s = "PLAYER" + std::to_string(i);
        EXPECT_EQ(std::to_string(1001 + i), c[s + ".UserId"]);
        EXPECT_EQ(std::to_string(i), c[s + ".Chair"]);
        EXPECT_EQ("0", c[s + ".LookerOn"]);
    }
    EXPECT_EQ("玩家1", c["PLAYER0.Name"]);
    EXPECT_EQ("2001", c["LOOKER0.UserId"]);
    EXPECT_EQ("1", c["LOOKER0.Chair"]);
    EXPECT_EQ("1", c["LOOKER0.LookerOn"]);
    EXPECT_EQ("2001", c["JOIN0.UserId"]);
    EXPECT_EQ("1004", c["SHOW0.UserId"]);
    EXPECT_EQ("1001", c["LEFT0.UserId"]);
    EXPECT_EQ("0", c["LEFT0.Chair"]);
    // The user's file with the player list's default colours; no proxy.
    EXPECT_EQ("8421440", c["USERDATA.FriendColor"]);
    EXPECT_EQ("10715996", c["USERDATA.KnowColor"]);
    EXPECT_EQ("3158064", c["USERDATA.UnwelcomeColor"]);
    EXPECT_EQ("0", c["PROXY.Need"]);

    const std::string w = c["CLIENT.Window"];
    // The log shows the action as a number: join is 2, left is 3 and show is 4.
    EXPECT_LOG(run, "control action=2 user=2001");
    EXPECT_LOG(run, "control action=4 user=1004");
    EXPECT_LOG(run, "control action=3 user=1001");
    // Table 0 and game 1 are the defaults of the hall's options, and needed=12.3 comes from the
    // two INI entries. A lost game changes the kind of the report from 2 to 5.
    const std::string report = "code=" + w + " user=2001 table=0 chair=1 needed=12.3 looker-on=1 lost-in-game=1 game=1";
    EXPECT_LOG(run, "WM_COPYDATA kind=5 size=188 wparam=" + w + ": exit report " + report);
    EXPECT_LOG(run, "exit report kind=5 " + report);
}

TEST_F(HallRunTest, ClientThatDoesNotExist)
{
    // The key has to be in place even here: without it the hall would end with 3 before it tried
    // to start anything.
    WriteClientIni({});
    HallRun run = Run("--client \"" + m_clientDir + "missing.exe\"", false);
    EXPECT_EQ(2u, run.ExitCode) << run.Log;
    EXPECT_LOG(run, "missing.exe could not be started: error ");
    EXPECT_EQ(std::string::npos, run.Log.find("client ended"));
}

TEST_F(HallRunTest, RefusesToStartWithoutTheHallRecordKey)
{
    // Two bytes where sixteen are needed: a key that is there but too short counts as none.
    WriteClientIni({}, "0011");
    HallRun run = Run("--client \"" + m_client + "\"", false);
    EXPECT_EQ(3u, run.ExitCode) << run.Log;
    EXPECT_LOG(run, "no hall record key: [HALL] Key of ");
    EXPECT_EQ(std::string::npos, run.Log.find("started, process")) << "no client without the key";
}

TEST_F(HallRunTest, ClientThatEndsWithoutAReport)
{
    WriteClientIni({{"TEST", "Mode", "noreport"}, {"TEST", "ExitCode", "7"}});
    HallRun run = Run("--client \"" + m_client + "\"");
    // The hall's own code: the client's 7 appears in the log but is not passed on.
    EXPECT_EQ(1u, run.ExitCode) << run.Log;
    EXPECT_EQ("1", run.Client["CLIENT.Started"]);
    EXPECT_EQ(std::string::npos, run.Log.find("WM_COPYDATA"));
    EXPECT_LOG(run, "client ended: exit code 7; no exit report");
}

// The client first sends a series of messages the hall must drop and then behaves normally, so the
// test also shows that the refusals do not disturb the real exchange.
TEST_F(HallRunTest, HostileRecordsFromTheClientAreDropped)
{
    WriteClientIni({{"TEST", "Mode", "hostile"}});
    HallRun run = Run("--client \"" + m_client + "\"");
    EXPECT_EQ(0u, run.ExitCode) << run.Log;
    const std::string w = run.Client["CLIENT.Window"];
    const std::string from = " wparam=" + w + ": dropped: ";
    // Test and client both ask for the desktop window and get the same handle. It is cast to a
    // signed 32-bit number because the log prints windows that way.
    EXPECT_LOG(run, "WM_HALL_GAMEWINDOW window=" +
                        std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(::GetDesktopWindow()))) +
                        " table=0: dropped: not a window of the client");
    // One byte below and one above the report's 188, so the size has to match exactly.
    EXPECT_LOG(run, "WM_COPYDATA kind=2 size=187" + from + "an exit report is 188 bytes");
    EXPECT_LOG(run, "WM_COPYDATA kind=2 size=189" + from + "an exit report is 188 bytes");
    EXPECT_LOG(run, "WM_COPYDATA kind=5 size=4" + from + "an exit report is 188 bytes");
    EXPECT_LOG(run, "WM_COPYDATA kind=2 size=0" + from + "an exit report is 188 bytes");
    EXPECT_LOG(run, "WM_COPYDATA kind=9 size=188" + from + "not a kind the hall takes");
    EXPECT_LOG(run, "WM_COPYDATA kind=1 size=188" + from + "not a kind the hall takes");
    // The start data still went to the real game window, and the last report counts.
    EXPECT_EQ("1", run.Client["CLIENT.Started"]);
    EXPECT_LOG(run, "WM_HALL_GAMEWINDOW window=" + w + " table=0\r\n");
    EXPECT_LOG(run, "client ended: exit code 0; exit report kind=2 code=" + w);
}

// The client waits for a record that nobody sends. Its wait ends because the hall's window
// disappears, which it notes as CLIENT.HallGone.
TEST_F(HallRunTest, EndsWhenToldAndTheClientSeesTheHallGo)
{
    WriteClientIni({{"TEST", "Records", "1"}, {"TEST", "WaitSeconds", "5"}});
    HallRun run = Run("--client \"" + m_client + "\" --then quit");
    EXPECT_EQ(0u, run.ExitCode) << run.Log;
    EXPECT_LOG(run, "told to end");
    EXPECT_LOG(run, "hall ended while the client runs");
    EXPECT_EQ(std::string::npos, run.Log.find("client ended"));
    EXPECT_EQ("1", run.Client["CLIENT.Started"]);
    EXPECT_EQ("1", run.Client["CLIENT.HallGone"]);
    // Covers both outcomes: no entry at all when the client saw the window gone before sending,
    // and "0" when the sending itself failed.
    EXPECT_EQ(std::string::npos, run.Client["CLIENT.ReportSent"].find('1')) << "no report to a hall that is gone";
}

TEST_F(HallRunTest, EndsAtItsTimeOutWhileTheClientWaits)
{
    // Twenty seconds is longer than Run waits for the dump, so the client must stop because the
    // hall is gone and not because its own time is up.
    WriteClientIni({{"TEST", "Records", "1"}, {"TEST", "WaitSeconds", "20"}});
    HallRun run = Run("--client \"" + m_client + "\" --timeout-seconds 1");
    EXPECT_EQ(4u, run.ExitCode) << run.Log;
    EXPECT_LOG(run, "time-out after 1 s");
    EXPECT_LOG(run, "hall ends with 4");
    EXPECT_EQ("0", run.Client["CLIENT.Records"]);
    EXPECT_EQ("1", run.Client["CLIENT.HallGone"]);
}

}  // namespace
