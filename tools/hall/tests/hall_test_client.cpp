// hall_test_client: the client's side of the hall hand-over, for the hall's
// tests. Started by the hall, it parses its command line, finds the hall's
// files as the client does, names its game window, takes the hall's
// records (sender and size checked, decoded with the hall record key) and
// writes every field it got to a "SECTION.Key=value" file; then it posts
// the hall its messages and sends the exit report, as [TEST] of its INI
// (kobu.ini beside it, which also holds [HALL] Key) asks.
#include "game_settings.h"
#include "game_text.h"
#include "hall_handover.h"
#include "hall_options.h"
#include "hall_records.h"
#include "machine_id.h"
#include "mfc/wnd.h"
#include "mfc/winsys.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The same number as the default of the hall's --port option; the two have to stay equal.
constexpr int kDefaultPort = 31118;
// The bound for each message sent to the hall, so that a hall that does not answer cannot hold the
// client for good.
constexpr UINT kSendTimeoutMs = 5000;

// Exit codes for endings before the exchange has begun. They start at 10 to stay apart from the
// small codes that [TEST] ExitCode asks for. None of these paths writes CLIENT.Done.
enum ClientExit {
    CLIENT_BAD_LINE = 10,
    CLIENT_NO_KEY = 11,
    CLIENT_NO_WINDOW = 12,
};

// Owns the file and closes it, so it is handed on by reference: a copy would close the same file
// twice. If the file could not be opened, Put does nothing and the client runs on without a
// record.
class CDump {
public:
    explicit CDump(const std::string& path) : m_file(fopen(path.c_str(), "wb")) {}
    ~CDump()
    {
        if (m_file) {
            fclose(m_file);
        }
    }
    void Put(const std::string& key, const std::string& value)
    {
        if (m_file) {
            fprintf(m_file, "%s=%s\n", key.c_str(), value.c_str());
            // Flushed after each entry, because the test reads the file while the client may still
            // be running, and an early end must not lose what was already noted.
            fflush(m_file);
        }
    }
    void Put(const std::string& key, long long value) { Put(key, std::to_string(value)); }

private:
    FILE* m_file;
};

// The key names are the ones AddUser writes into the table INI, and the run test looks them up by
// those names, so a field renamed here has to be renamed there as well. s is the record's prefix,
// such as PLAYER0 or JOIN0.
void DumpUser(CDump& d, const std::string& s, const GameUserInfo& u)
{
    d.Put(s + ".UserId", u.UserId);
    d.Put(s + ".Flags", u.Flags);
    d.Put(s + ".Name", FieldText(u.Name).GetString());
    d.Put(s + ".NickName", FieldText(u.NickName).GetString());
    d.Put(s + ".PortraitId", u.PortraitId);
    d.Put(s + ".Silver", u.Silver);
    d.Put(s + ".Standing", u.Standing);
    d.Put(s + ".LevelText", FieldText(u.LevelText).GetString());
    d.Put(s + ".Score", u.Score);
    d.Put(s + ".Experience", u.Experience);
    d.Put(s + ".Disconnects", u.Disconnects);
    d.Put(s + ".NetSpeed", u.NetSpeed);
    d.Put(s + ".Wins", u.Wins);
    d.Put(s + ".Losses", u.Losses);
    d.Put(s + ".Draws", u.Draws);
    d.Put(s + ".Chair", u.Chair);
    d.Put(s + ".LookerOn", u.LookerOn);
    d.Put(s + ".FriendMark", u.FriendMark);
    d.Put(s + ".UnwelcomeMark", u.UnwelcomeMark);
    d.Put(s + ".KnownMark", u.KnownMark);
    d.Put(s + ".WatchText", FieldText(u.WatchText).GetString());
}

void DumpStartData(CDump& d, const uint8_t* data, size_t size)
{
    StartDataCounts counts;
    // Nothing is copied out of the buffer until the counts have been accepted; a refusal leaves
    // START.Refused as the only entry of this record.
    if (!ReadStartDataCounts(data, size, counts)) {
        d.Put("START.Refused", 1);
        return;
    }
    RoomInfo room;
    // Copied into a local because a byte buffer need not be aligned for the struct.
    memcpy(&room, data + START_DATA_ROOM_OFFSET, sizeof room);
    d.Put("ROOM.AreaId", room.AreaId);
    d.Put("ROOM.Options", room.Options);
    d.Put("ROOM.AreaName", FieldText(room.AreaName).GetString());
    d.Put("ROOM.WebHost", FieldText(room.WebHost).GetString());
    d.Put("ROOM.NoticeBaseUrl", FieldText(room.NoticeBaseUrl).GetString());
    d.Put("ROOM.RoomName", FieldText(room.RoomName).GetString());
    d.Put("ROOM.NoticeInterval", room.NoticeInterval);
    d.Put("ROOM.ParamA", room.ParamA);
    d.Put("ROOM.ParamB", room.ParamB);
    d.Put("ROOM.ParamC", room.ParamC);
    d.Put("ROOM.ParamD", room.ParamD);
    d.Put("ROOM.ParamE", room.ParamE);
    d.Put("ROOM.ParamF", room.ParamF);
    d.Put("TABLE.Players", counts.Players);
    d.Put("TABLE.LookersOn", counts.LookersOn);
    const uint8_t* users = data + START_DATA_USERS_OFFSET;
    for (int i = 0; i < counts.Players + counts.LookersOn; ++i) {
        GameUserInfo u;
        memcpy(&u, users + static_cast<size_t>(i) * sizeof u, sizeof u);
        const bool player = i < counts.Players;
        // One index runs over both groups, and the lookers-on start again from zero: with 4
        // players, record 5 is LOOKER1.
        DumpUser(d, (player ? "PLAYER" : "LOOKER") + std::to_string(player ? i : i - counts.Players), u);
    }
}

// The window the hall sends its records to. Records arrive through the message map while PumpUntil
// runs; main learns of them by polling HaveStart and Records. The dump is held by reference and
// has to outlive the window.
class CClientWnd : public CWnd {
public:
    CClientWnd(const HallHandOver& handOver, const uint8_t key[16], CDump& dump) : m_handOver(handOver), m_dump(dump)
    {
        // sizeof has to be taken of the member: key is a pointer here in spite of its [16], and
        // its sizeof would be that of a pointer.
        memcpy(m_key, key, sizeof m_key);
    }
    int Records() const { return m_records; }
    bool HaveStart() const { return m_haveStart; }

    // LRESULT OnCopyDataMessage(WPARAM sender, LPARAM COPYDATASTRUCT*)
    LRESULT OnCopyDataMessage(WPARAM wParam, LPARAM lParam)
    {
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const unsigned kind = static_cast<unsigned>(cds->dwData);
        // Sender, kind and size are checked before anything is decoded. The sender must be the
        // window named on the command line; a record that fails is noted by its kind and answered
        // with FALSE.
        if (!AcceptHallRecord(kind, static_cast<intptr_t>(wParam), m_handOver.HallWindow, cds->cbData)) {
            m_dump.Put("REFUSED.Kind", kind);
            return FALSE;
        }
        // cbData is the encoded size, so for start data plain may end in a few bytes more than the
        // record has: 2544 for 2540. Decoding goes into a buffer of its own, since the sender's
        // data is only valid during this message and is not the receiver's to change.
        std::vector<uint8_t> plain(cds->cbData);
        DecodeHallData(m_key, static_cast<int>(cds->cbData), plain.data(), static_cast<const uint8_t*>(cds->lpData));
        if (kind == HALL_CD_START_DATA) {
            DumpStartData(m_dump, plain.data(), plain.size());
            // The start data has its own flag and is not counted in m_records, so [TEST] Records
            // counts only the records that come after it.
            m_haveStart = true;
            return TRUE;
        }
        // Each kind is numbered from zero on its own, so the first guest is JOIN0 even after a
        // LEFT0. The kind is also the index, so a kind accepted above has to be below 8, the size
        // of m_counts; the hall's are 4, 6 and 7.
        const std::string n = std::to_string(m_counts[kind]++);
        if (kind == HALL_CD_USER_LEFT) {
            HallUserLeftRecord left;
            memcpy(&left, plain.data(), sizeof left);
            m_dump.Put("LEFT" + n + ".HallWindow", left.HallWindow);
            m_dump.Put("LEFT" + n + ".UserId", left.UserId);
            m_dump.Put("LEFT" + n + ".TableId", left.TableId);
            m_dump.Put("LEFT" + n + ".Chair", left.Chair);
        } else {
            // Both remaining kinds carry a full user record and differ only in the prefix they are
            // noted under.
            GameUserInfo u;
            memcpy(&u, plain.data(), sizeof u);
            DumpUser(m_dump, (kind == HALL_CD_LOOKER_JOINED ? "JOIN" : "SHOW") + n, u);
        }
        // Counted after the record has been written, so once Records() reaches the number waited
        // for, the entries are already in the file.
        ++m_records;
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()

private:
    HallHandOver m_handOver;
    uint8_t m_key[16];
    CDump& m_dump;
    bool m_haveStart = false;
    int m_records = 0;
    int m_counts[8] = {};
};

BEGIN_MESSAGE_MAP(CClientWnd, CWnd)
ON_MESSAGE(WM_COPYDATA, OnCopyDataMessage)
END_MESSAGE_MAP()

// Pumps messages until done() or the hall's window is gone or the time is up.
template <class Done> bool PumpUntil(HWND hall, int seconds, Done done)
{
    // The ull suffix makes the product 64 bits wide, like the tick count it is added to.
    const ULONGLONG deadline = ::GetTickCount64() + seconds * 1000ull;
    // done() is asked first, so a condition that is already met gives true even when the hall's
    // window has gone in the meantime.
    while (!done()) {
        if (!::IsWindow(hall) || ::GetTickCount64() >= deadline) {
            return false;
        }
        MSG msg;
        // Copy-data messages are sent, not posted: Windows delivers them to the window inside
        // PeekMessageA, so they do not come out in msg.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageA(&msg);
        }
        // This loop takes the place of MFC's own, which would clear away the temporary window
        // objects when idle.
        AfxDeleteTempWindows();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

// True means that the message was handled in time, not that the hall accepted the record: one that
// it dropped counts as sent too. Size and data are passed on as given, which the hostile mode
// relies on.
bool SendCopyData(HWND hall, WPARAM code, unsigned kind, const void* data, DWORD size)
{
    COPYDATASTRUCT cds;
    cds.dwData = kind;
    cds.cbData = size;
    // The structure has no const pointer; the cast is needed only to fill it in.
    cds.lpData = const_cast<void*>(data);
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(hall, WM_COPYDATA, code, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, kSendTimeoutMs,
                                 &answer) != 0;
}

// Empty items are left out, so an empty text gives an empty list and "a,,b" gives two items.
std::vector<std::string> SplitList(const char* text)
{
    std::vector<std::string> items;
    std::string item;
    // The loop has no end condition of its own, because the closing zero must still be handled
    // inside it: it completes the last item and then returns.
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (!item.empty()) {
                items.push_back(item);
            }
            item.clear();
            if (*p == '\0') {
                return items;
            }
        } else {
            item += *p;
        }
    }
}

}  // namespace

// Goes through the hand-over in a fixed order: command line, the hall's files, key, window, start
// data, further records, exit report. Each step is noted in the dump before the next, so a run
// that stops early shows how far it came.
int main()
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir = self;
    dir = dir.substr(0, dir.find_last_of('\\') + 1);
    const std::string ini = dir + "kobu.ini";
    CProfileStore& profile = SystemProfile();

    char text[MAX_PATH] = {};
    profile.GetString("TEST", "Output", (dir + "client.txt").c_str(), text, sizeof text, ini.c_str());
    CDump dump(text);
    profile.GetString("TEST", "Mode", "report", text, sizeof text, ini.c_str());
    // Copied out, because text is used again for the settings that follow.
    const std::string mode = text;

    const char* line = ::GetCommandLineA();
    dump.Put("LINE", line);
    HallHandOver h;
    const int fields = ParseHallHandOver(line, kDefaultPort, h);
    dump.Put("HANDOVER.Fields", fields);
    // Too few fields leave nothing to work with; the line and the field count are already in the
    // dump by then.
    if (fields < HANDOVER_MIN_FIELDS) {
        return CLIENT_BAD_LINE;
    }
    dump.Put("HANDOVER.GameId", h.GameId);
    dump.Put("HANDOVER.ServerHost", h.ServerHost);
    dump.Put("HANDOVER.RoomId", h.RoomId);
    dump.Put("HANDOVER.HallWindow", h.HallWindow);
    dump.Put("HANDOVER.HallValue", h.HallValue);
    dump.Put("HANDOVER.UserId", h.UserId);
    dump.Put("HANDOVER.TableId", h.TableId);
    dump.Put("HANDOVER.Chair", h.Chair);
    dump.Put("HANDOVER.LookerOn", h.LookerOn);
    dump.Put("HANDOVER.WindowTitle", h.WindowTitle);
    dump.Put("HANDOVER.ServerPort", h.ServerPort);

    // The hall's files, found as the client finds them.
    const CString hallDir = GetHallDir();
    dump.Put("HALL.Dir", hallDir.GetString());
    ProxySettings proxy;
    ReadProxySettings(profile, MakeHallIniPath(hallDir), proxy);
    dump.Put("PROXY.Need", proxy.Need);
    dump.Put("PROXY.Port", proxy.Port);
    dump.Put("PROXY.Sock", proxy.Type);
    dump.Put("PROXY.Host", proxy.Host);
    dump.Put("PROXY.User", proxy.User);
    dump.Put("PROXY.pwd", proxy.Password);
    CString userFile;
    // The folder already ends in a backslash, so none is added; user 1003 gives users\1003.dat.
    userFile.Format("%susers\\%d.dat", hallDir.GetString(), h.UserId);
    // With -1 as the default, a file or entry that is absent shows up in the dump as -1.
    dump.Put("USERDATA.FriendColor", profile.GetInt("PLAYER", "FriendColor", -1, userFile));
    dump.Put("USERDATA.KnowColor", profile.GetInt("PLAYER", "KnowColor", -1, userFile));
    dump.Put("USERDATA.UnwelcomeColor", profile.GetInt("PLAYER", "UnwelcomeColor", -1, userFile));

    uint8_t key[16];
    // Checked before the window is made, since without the key no record could be decoded.
    if (!ReadKeySetting(profile, ini.c_str(), kHallKeySection, kHallKeyName, key)) {
        dump.Put("ERROR", "no key");
        return CLIENT_NO_KEY;
    }
    const HWND hall = HallWindowHandle(h.HallWindow);
    dump.Put("HALL.IsWindow", ::IsWindow(hall) ? 1 : 0);

    CClientWnd wnd(h, key, dump);
    if (!wnd.CreateEx(0, AfxRegisterWndClass(0), "test client", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                      nullptr)) {
        return CLIENT_NO_WINDOW;
    }
    // The window's handle identifies this client in each message to the hall and is also the code
    // in its exit report.
    const WPARAM code = reinterpret_cast<WPARAM>(wnd.GetSafeHwnd());
    // Written as a signed 32-bit number, the form the hall logs, so that the tests can compare the
    // two as text.
    dump.Put("CLIENT.Window", static_cast<int32_t>(reinterpret_cast<intptr_t>(wnd.GetSafeHwnd())));

    if (mode == "hostile") {
        // Messages no client sends: another process's window as the game
        // window; records of wrong sizes, without data, of other kinds.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(hall, WM_HALL_GAMEWINDOW, reinterpret_cast<WPARAM>(::GetDesktopWindow()), 0, SMTO_NORMAL,
                              kSendTimeoutMs, &ignored);
        // A complete report with the right code, so each record below is wrong only in its size,
        // its data or its kind.
        HallExitReport report = BuildHallExitReport(static_cast<int32_t>(code), h, 0, 0, 0);
        std::vector<uint8_t> big(sizeof report + 1);
        memcpy(big.data(), &report, sizeof report);
        SendCopyData(hall, code, HALL_CD_EXIT_REPORT, &report, sizeof report - 1);
        SendCopyData(hall, code, HALL_CD_EXIT_REPORT, big.data(), static_cast<DWORD>(big.size()));
        SendCopyData(hall, code, HALL_CD_EXIT_REPORT_RUNNING, &report, 4);
        SendCopyData(hall, code, HALL_CD_EXIT_REPORT, nullptr, 0);
        SendCopyData(hall, code, 9, &report, sizeof report);
        SendCopyData(hall, code, HALL_CD_START_DATA, &report, sizeof report);
    }

    // The start data is the hall's reply to this message. It may arrive while the call is still
    // waiting, in which case PumpUntil finds the flag already set.
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutA(hall, WM_HALL_GAMEWINDOW, code, h.TableId, SMTO_NORMAL, kSendTimeoutMs, &answer);
    // One setting for two waits: each of the PumpUntil calls below may take this long.
    const int waitSeconds = profile.GetInt("TEST", "WaitSeconds", 10, ini.c_str());
    const bool started = PumpUntil(hall, waitSeconds, [&] { return wnd.HaveStart(); });
    dump.Put("CLIENT.Started", started ? 1 : 0);

    // Records asked for with the hall's control message.
    profile.GetString("TEST", "Control", "", text, sizeof text, ini.c_str());
    // Windows gives the same number to each process that registers the same text, so this name has
    // to match the hall's exactly.
    const UINT control = ::RegisterWindowMessageA("KobuHallControl");
    for (const std::string& item : SplitList(text)) {
        HallAction action;
        // Items have the same form as the hall's --then option, such as "join:2001"; one that does
        // not parse is skipped.
        if (ParseHallAction(item.c_str(), action)) {
            ::PostMessageA(hall, control, static_cast<WPARAM>(action.Kind), action.UserId);
        }
    }
    const int records = profile.GetInt("TEST", "Records", 0, ini.c_str());
    // With the default of 0 the condition holds at once and nothing is waited for. The count does
    // not ask who caused a record: those from --then and those from the control messages above
    // count alike.
    const bool gotAll = PumpUntil(hall, waitSeconds, [&] { return wnd.Records() >= records; });
    dump.Put("CLIENT.Records", wnd.Records());
    dump.Put("CLIENT.HallGone", ::IsWindow(hall) ? 0 : 1);

    const int forward = profile.GetInt("TEST", "Forward", 0, ini.c_str());
    const int userInfo = profile.GetInt("TEST", "UserInfo", 0, ini.c_str());
    // Zero stands for "not asked for", so a value of 0 cannot be sent.
    if (forward) {
        ::PostMessageA(hall, WM_HALL_FORWARD, code, forward);
    }
    if (userInfo) {
        ::PostMessageA(hall, WM_HALL_USERINFO, code, userInfo);
    }
    // Without a report there is no CLIENT.ReportSent entry at all, and the tests read that as an
    // empty value.
    if (mode != "noreport" && ::IsWindow(hall)) {
        const int lost = profile.GetInt("TEST", "LostInGame", 0, ini.c_str());
        const int major = profile.GetInt("TEST", "NeededMajor", 0, ini.c_str());
        const int minor = profile.GetInt("TEST", "NeededMinor", 0, ini.c_str());
        HallExitReport report = BuildHallExitReport(static_cast<int32_t>(code), h, major, minor, lost);
        // The kind follows from lost: 0 gives kind 2 and 1 gives kind 5.
        const bool sent = SendCopyData(hall, code, HallExitReportKind(lost), &report, sizeof report);
        dump.Put("CLIENT.ReportSent", sent ? 1 : 0);
    }
    // Has to stay the last entry: the run test takes its presence, whatever the value, as the sign
    // that the dump is complete.
    dump.Put("CLIENT.Done", gotAll ? 1 : 0);
    wnd.DestroyWindow();
    // The hall logs this as the client's exit code, so ExitCode=7 appears there as "exit code 7".
    return profile.GetInt("TEST", "ExitCode", 0, ini.c_str());
}
