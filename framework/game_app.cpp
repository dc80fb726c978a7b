/*
 * Takes a game program from the hall's command line to a connected game server and down again.
 * InitInstance parses the hand-over first, then starts sockets and the status thread, and connects
 * last; if one of these fails, the start ends. The parsed m_handOver later feeds the user data
 * path, the exit report and the restart line. Status texts are posted to the comm thread, web
 * addresses open on a thread of their own, and the hall is told by window messages with a timeout.
 * ExitInstance undoes the start, and the destructor starts the program anew when m_restart is set.
 */
#include "game_app.h"

#include "app_paths.h"

#include "game_comm_thread.h"
#include "game_connection.h"
#include "game_frame_wnd.h"
#include "game_msgbox.h"
#include "game_settings.h"
#include "game_table_view.h"
#include "game_text.h"
#include "kobu_res.h"
#include "machine_id.h"
#include "posted_pointers.h"
#include "profile_store.h"
#include "yat_messages.h"
#include "yat_socket.h"
#include "yat_util.h"
#include "yatlog.h"

#include "mfc/asyncsocket.h"
#include "mfc/file.h"
#include "mfc/gdi.h"

#include <cstring>

#if __has_include("skin_manager.h")
#include "skin_manager.h"
#define YAT_HAVE_SKIN_MANAGER 1
#endif

namespace {

constexpr int PROFILE_TEXT_MAX = 260;  // 259 characters and the NUL

CString ProfileText(const char* section, const char* key, const char* path)
{
    char text[PROFILE_TEXT_MAX] = {};
    SystemProfile().GetString(section, key, "", text, sizeof text, path);
    // The return type makes a CString of the local buffer, so no pointer to it leaves the
    // function.
    return text;
}

// The wParam of a record to the hall: the report's first value, a window
// handle widened as handles are.
WPARAM HallCode(int32_t code)
{
    // The sign is kept: -1 becomes all ones at either pointer width.
    return static_cast<WPARAM>(static_cast<LONG_PTR>(code));
}

}  // namespace

// Owns the job from the start of the thread. The job ends in one of two ways: the window gets it
// with WM_URL_OPENED and takes it over, or it is deleted here.
UINT OpenUrlThread(LPVOID param)
{
    OpenUrlJob* job = static_cast<OpenUrlJob*>(param);
    HINSTANCE result = ::ShellExecuteA(nullptr, nullptr, "iexplore", job->Address, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports failure as a value of 32 or less; the address then goes to whatever
    // program is set up for it.
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        ::ShellExecuteA(nullptr, "open", job->Address, nullptr, nullptr, SW_SHOWNORMAL);
    }
    // Without its window the job would be posted to this thread, which ends.
    PostedPointers().Register(WM_URL_OPENED, job);
    // The job is registered before the post because the window may handle the message before
    // PostMessage even returns.
    if (!job->Window || !::IsWindow(job->Window) ||
        !::PostMessageA(job->Window, WM_URL_OPENED, reinterpret_cast<WPARAM>(job), 0)) {
        // Forgotten before the delete, so that the register never holds a freed pointer.
        PostedPointers().Forget(WM_URL_OPENED, job);
        delete job;
    }
    return 0;
}

IMPLEMENT_DYNAMIC(CGameApp, CWinApp)

CGameApp* GetGameApp()
{
    CWinApp* app = AfxGetApp();
    // The class test makes the static_cast valid; callers get null when there is no application
    // object or it is of another class.
    return app && app->IsKindOf(RUNTIME_CLASS(CGameApp)) ? static_cast<CGameApp*>(app) : nullptr;
}

CGameApp::CGameApp(const char* shortName, int defaultPort, int versionMajor, int versionMinor)
    : m_versionMajor(versionMajor), m_versionMinor(versionMinor), m_defaultPort(defaultPort),
      m_shortName(shortName ? shortName : "")
{
    m_smallScreen = IsSmallScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

CGameApp::~CGameApp()
{
    // In an ordinary run ExitInstance has closed the connection by now, so the new process does
    // not overlap with the old one's connection.
    if (m_restart) {
        RelaunchWithHandOver();
    }
}

// ---- start and end ----

BOOL CGameApp::InitInstance()
{
    YatLogInit(kGameLogPrefix, GAME_LOG_OPTIONS);
    // MFC calls ExitInstance even when InitInstance returns FALSE, so flags such as this one tell
    // it what there is to undo.
    m_logOpen = TRUE;
#ifdef YAT_HAVE_SKIN_MANAGER
    // Comes before the hand-over is parsed, as that step can already show a message box.
    if (CGameSkinManager* skins = GetSkinManager()) {
        skins->LoadSkin();
    }
#endif
    if (!ParseHallHandOver()) {
        return FALSE;
    }
    AfxEnableControlContainer();
    Enable3dControls();
    m_socketClassRegistered = RegisterSocketWindowClass() != 0;
    if (!AfxSocketInit()) {
        AfxMessageBox(kSocketInitFailedText, MB_ICONERROR);
        return FALSE;
    }
    ::LoadLibraryA("RICHED20.DLL");
    // Has to run before ConnectGameServer, which shows its status through this thread and gives
    // its id to the connection.
    if (!StartCommThread()) {
        AfxMessageBox(kCommThreadFailedText, MB_ICONERROR);
        return FALSE;
    }
    return ConnectGameServer();
}

int CGameApp::ExitInstance()
{
#ifdef YAT_HAVE_SKIN_MANAGER
    if (CGameSkinManager* skins = GetSkinManager()) {
        skins->UnloadSkin();
    }
#endif
    // The connection's worker uses the socket window class: it goes first.
    CloseConnection();
    if (m_logOpen) {
        YatLogTerm();
        m_logOpen = FALSE;
    }
    if (m_socketClassRegistered) {
        UnregisterSocketWindowClass();
        m_socketClassRegistered = FALSE;
    }
    // Stopped after the connection is closed, because the connection was given this thread's id
    // for its notices.
    StopCommThread();
    return CWinApp::ExitInstance();
}

BOOL CGameApp::ParseHallHandOver()
{
    return ParseHallHandOver(::GetCommandLineA());
}

BOOL CGameApp::ParseHallHandOver(const char* commandLine)
{
    HallHandOver parsed;
    // The leading :: is needed: without it the member functions of the same name would hide the
    // free parser. Parsing into a local leaves m_handOver untouched when the line has too few
    // fields.
    if (::ParseHallHandOver(commandLine, m_defaultPort, parsed) < HANDOVER_MIN_FIELDS) {
        if (AfxMessageBox(kStartFromHallText, MB_ICONINFORMATION | MB_YESNO) == IDYES) {
            LaunchGameHall();
        }
        return FALSE;
    }
    m_handOver = parsed;
    return TRUE;
}

BOOL CGameApp::StartCommThread()
{
    m_commThread = CGameCommThread::Start(GetSkinIniPath());
    return m_commThread != nullptr;
}

void CGameApp::StopCommThread()
{
    // A thread that does not end in time is left alone: nothing is freed
    // under it, and shutdown goes on.
    CGameCommThread::Stop(m_commThread, COMM_THREAD_STOP_MS);
    // From here on GetCommThreadId gives 0 and the status calls do nothing.
    m_commThread = nullptr;
}

DWORD CGameApp::GetCommThreadId() const
{
    return m_commThread ? m_commThread->m_nThreadID : 0;
}

// Worked out on the first call and kept in the application object, so the returned pointer lives
// as long as that object. While the id is still empty, each call tries again.
const char* CGameApp::GetMachineId() const
{
    if (m_machineId[0] == '\0') {
        ::GetMachineId(m_machineId);
    }
    return m_machineId;
}

// Every failure takes the same way out: a status text, a pause, a report to the hall and FALSE,
// which ends InitInstance. A missing message key counts as a failed connection and differs only by
// its log line.
BOOL CGameApp::ConnectGameServer()
{
    ShowCommStatus(kConnectingText, TRUE);
    CGameConnection* connection = GetConnection();
    CString text;
    int proxyFailed = 0;
    BOOL connected = FALSE;
    // Without the message key nothing the server says could be read.
    if (connection) {
        connection->ReadProxySettings(GetHallIniPath());
        if (connection->SetupCodec(SystemProfile(), GetAppIniPath())) {
            // Set before connecting, so that the thread for notices is known once the connection
            // is up.
            connection->SetNotifyThread(GetCommThreadId());
            connected = connection->ConnectServer(GetServerHost(), GetServerHost(), GetServerPort(), proxyFailed);
        } else {
            YatLogPrintf("no message key in %s", GetAppIniPath().GetString());
        }
    }
    if (connected) {
        // The needed version numbers are kept in members because NotifyHallCopyData passes them on
        // to the hall in the exit report.
        if (connection->CheckVersion(text, m_neededMajor, m_neededMinor)) {
            ShowCommStatus(nullptr, FALSE);
            return TRUE;
        }
        ShowCommStatus(text, TRUE);
        ::Sleep(VERSION_REFUSED_PAUSE_MS);
    } else {
        if (proxyFailed && connection) {
            text.Format(kProxyFailedFormat, connection->GetProxyHost().GetString());
        } else {
            text = kServerFailedText;
        }
        // The comm thread shows the text while this thread sleeps, which gives the player time to
        // read it before the program ends.
        ShowCommStatus(text, TRUE);
        ::Sleep(CONNECT_FAILED_PAUSE_MS);
    }
    NotifyHallCopyData(0);
    return FALSE;
}

void CGameApp::CloseConnection()
{
    if (CGameConnection* connection = GetConnection()) {
        connection->CloseConnection();
    }
}

void CGameApp::LeaveTableAndClose()
{
    if (CGameConnection* connection = GetConnection()) {
        // The leave request needs the open connection, so it is sent before the close.
        connection->SendLeaveTable(GetMyUserId(), GetMyChair());
    }
    CloseConnection();
}

BOOL CGameApp::IsGameRunning()
{
    // The main frame's table view runs its clock while a game runs.
    CGameFrameWnd* frame = GetGameFrame();
    CGameTableView* table = frame ? frame->GetTableView() : nullptr;
    // Without a frame or a table view the answer is that no game runs.
    return table && table->IsClockRunning();
}

// ---- processes ----

BOOL CGameApp::StartProcess(const char* path, const char* commandLine, int show)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Without this flag Windows ignores wShowWindow, and the show argument would have no effect.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process = {};
    // CreateProcess may write into the command line: a copy of its own.
    std::string line = commandLine ? commandLine : "";
    // No handles are inherited. TRUE means only that the process was started: its handles are
    // closed at once and nothing waits for it.
    if (!::CreateProcessA(path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return FALSE;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return TRUE;
}

// Changes m_handOver itself and not a copy, so whatever reads it afterwards also sees a rejoining
// player who is no looker-on.
CString CGameApp::BuildRelaunchCommandLine()
{
    m_handOver.Rejoin = 1;
    m_handOver.LookerOn = 0;
    return FormatHallHandOver(m_handOver);
}

BOOL CGameApp::RelaunchWithHandOver()
{
    // Zeroed, and filled up to MAX_PATH - 1 at most, so the last byte always ends the path.
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
    CString line = BuildRelaunchCommandLine();
    return StartProcess(path, line, SW_SHOWMAXIMIZED);
}

BOOL CGameApp::RelaunchWithArguments(const char* text)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
    CString line;
    // The quotes keep a program path with blanks together as the first argument.
    line.Format("\"%s\" %s", path, text ? text : "");
    return StartProcess(path, line, SW_SHOWMAXIMIZED);
}

BOOL CGameApp::LaunchGameHall()
{
    CString hall = GetHallExePath();
    // An empty path means there is no hall to start.
    if (hall.IsEmpty()) {
        return FALSE;
    }
    return StartProcess(hall, "", SW_SHOWNORMAL);
}

// Sorts the folders below Sound by the first character of their names: "0abc" goes to list0 and
// "1abc" to list1. Either list may be null, and found names are added behind what a list already
// holds.
void CGameApp::ListSoundFolders(std::vector<CString>* list0, std::vector<CString>* list1)
{
    CString pattern = GetExeDir() + "Sound\\*";
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        // "." and ".." pass this test as directories but drop out below, as they start with
        // neither digit.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        if (found.cFileName[0] == '0' && list0) {
            list0->push_back(found.cFileName);
        } else if (found.cFileName[0] == '1' && list1) {
            list1->push_back(found.cFileName);
        }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

// ---- paths ----

CString CGameApp::GetExeDir() const
{
    char dir[MAX_PATH + SPLIT_PATH_OUT_MAX] = {};
    GetModuleDir(dir);
    return dir;
}

CString CGameApp::GetTempDir() const
{
    CString dir = MakeTempDir(GetExeDir());
    // The folder is made on first use; the path is returned whether or not that worked.
    if (!PathExists(dir, 1)) {
        ::CreateDirectoryA(dir, nullptr);
    }
    return dir;
}

CString CGameApp::GetAppIniPath() const
{
    return MakeAppIniPath(GetExeDir(), m_shortName);
}

CString CGameApp::GetSkinIniPath() const
{
    return ProfileText("SKIN", "Path", GetAppIniPath());
}

CString CGameApp::GetHallIniPath() const
{
    return MakeHallIniPath(GetHallDir());
}

CString CGameApp::GetUserDataPath() const
{
    return MakeUserDataPath(GetHallDir(), m_handOver.UserId);
}

CString CGameApp::GetPortraitDir() const
{
    return MakePortraitDir(GetHallDir());
}

CString CGameApp::GetMoreSkinsUrl() const
{
    return MakeMoreSkinsUrl(kGameHomePageUrl, m_shortName);
}

CString CGameApp::GetBannerAdvertUrl() const
{
    return MakeAdvertUrl(ProfileText("ADVERT", "WWW1", GetAppIniPath()), m_users.GetWebHost(), "banner", GetGameId());
}

CString CGameApp::GetWindowAdvertUrl() const
{
    return MakeAdvertUrl(ProfileText("ADVERT", "WWW3", GetAppIniPath()), m_users.GetWebHost(), "window", GetGameId());
}

int CGameApp::DecodeHallData(int length, uint8_t* out, const uint8_t* in)
{
    uint8_t key[16];
    // The key is read anew for each record; without one the answer is 0 and out is not written.
    if (!ReadKeySetting(SystemProfile(), GetAppIniPath(), kHallKeySection, kHallKeyName, key)) {
        return 0;
    }
    return ::DecodeHallData(key, length, out, in);
}

// ---- services ----

void CGameApp::ShowCommStatus(const char* text, BOOL show)
{
    if (!m_commThread) {
        return;
    }
    if (show) {
        m_commThread->PostShowText(text ? text : "", 0);
    } else {
        m_commThread->PostHideText();
    }
}

BOOL CGameApp::ShowCommStatusFor(const char* text, int seconds)
{
    // FALSE when there is no comm thread or the post failed.
    return m_commThread && m_commThread->PostShowText(text ? text : "", seconds);
}

void CGameApp::ShowChatText(const char* markup)
{
    if (m_chatPane && m_chatPane->IsWindow() && markup) {
        // Registered for the send: inside a record sent by the hall the
        // pane cannot tell our own send from another thread's.
        CSentPointerScope scope(WM_CHAT_ADDTEXT, markup);
        // SendMessage returns only after the pane has handled the text, so the markup need not
        // outlive this call and the registration can end with the scope.
        m_chatPane->SendMessage(WM_CHAT_ADDTEXT, reinterpret_cast<WPARAM>(markup), 0);
    }
}

// Blocks until the box is closed. The seconds go both ways: the countdown's start goes in and its
// value at closing comes out, so a caller can go on with the rest.
int CGameApp::ShowMessageBox(const char* text, const char* okCaption, const char* cancelCaption, int& seconds, int type,
                             int extraHeight, int extraWidth, BOOL singleButton, BOOL focusOk)
{
    CGameMsgBox box(AfxGetMainWnd());
    box.SetButtonCaptions(okCaption, cancelCaption);
    box.SetTextColor(0);
    box.SetText(text);
    box.SetCountdown(seconds);
    box.SetBoxType(type);
    box.SetExtraHeight(extraHeight);
    box.SetExtraWidth(extraWidth);
    box.SetSingleButton(singleButton);
    box.SetFocusOk(focusOk);
    INT_PTR result = box.DoModal();
    seconds = box.GetCountdown();
    return static_cast<int>(result);
}

void CGameApp::ShowMessageBoxModeless(const char* text, const char* okCaption, const char* cancelCaption, int seconds,
                                      int type, int extraHeight, int extraWidth, BOOL singleButton, BOOL focusOk)
{
    CWnd* main = AfxGetMainWnd();
    // On the heap because the box outlives this function; no path here deletes it.
    CGameMsgBox2* box = new CGameMsgBox2(main);
    box->SetButtonCaptions(okCaption, cancelCaption);
    box->SetText(text);
    box->SetCountdown(seconds);
    box->SetBoxType(MSGBOX_TYPE_NOTICE);
    // A box that cannot be made has deleted itself.
    if (!box->Create(IDD_GAME_MSGBOX, main)) {
        return;
    }
    box->ShowWindow(SW_SHOW);
    // Stored after the start: they no longer change the box.
    box->SetBoxType(type);
    box->SetExtraHeight(extraHeight);
    box->SetExtraWidth(extraWidth);
    box->SetSingleButton(singleButton);
    box->SetFocusOk(focusOk);
}

void CGameApp::OpenUrl(const char* address)
{
    // Must stay ahead of everything else: the address ends up in ShellExecute, which would just as
    // well start a program or open a local file.
    if (!address || !IsWebAddress(address)) {
        return;
    }
    CWaitCursor wait;
    // Only the status text is shortened; the job below is filled from the uncut address.
    int shown = GbkCutLength(address, static_cast<int>(strlen(address)), OPEN_URL_TEXT_BYTES);
    CString text;
    text.Format(kOpeningUrlFormat, CString(address, shown).GetString());
    ShowCommStatusFor(text, OPEN_URL_SECONDS);
    OpenUrlJob* job = new OpenUrlJob;
    CWnd* main = AfxGetMainWnd();
    // With no main window this is null, and the thread then deletes the job itself after opening
    // the address.
    job->Window = main ? main->GetSafeHwnd() : nullptr;
    CopyToField(job->Address, sizeof job->Address, address);
    if (!AfxBeginThread(OpenUrlThread, job)) {
        // No thread took the job over, so it still belongs to this function.
        delete job;
    }
}

// Gives the main window's handle to both the comm thread and the hall, the hall also getting the
// table id. The send has a timeout so that a hall that does not answer cannot block the game for
// good.
void CGameApp::NotifyHallWindow(CWnd* mainWindow)
{
    HWND window = CWnd::GetSafeHwnd(mainWindow);
    if (m_commThread) {
        m_commThread->PostSetTarget(window);
    }
    HWND hall = GetHallWindow();
    if (hall && ::IsWindow(hall)) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(hall, WM_HALL_GAMEWINDOW, reinterpret_cast<WPARAM>(window),
                              static_cast<LPARAM>(m_handOver.TableId), SMTO_NORMAL, HALL_SEND_TIMEOUT_MS, &result);
    }
}

void CGameApp::NotifyHallCopyData(int32_t code)
{
    // When the program is about to start itself again, the hall gets no exit report.
    if (m_restart) {
        return;
    }
    HWND hall = GetHallWindow();
    if (!hall || !::IsWindow(hall)) {
        return;
    }
    HallExitReport report = BuildHallExitReport(code, m_handOver, m_neededMajor, m_neededMinor, m_lostInGame);
    COPYDATASTRUCT data;
    data.dwData = HallExitReportKind(m_lostInGame);
    data.cbData = sizeof report;
    // The report may live on the stack, because WM_COPYDATA is sent and not posted, and the system
    // copies the bytes for the hall's process.
    data.lpData = &report;
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(hall, WM_COPYDATA, HallCode(code), reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                          HALL_SEND_TIMEOUT_MS, &result);
}

void CGameApp::LoadPortraitImages()
{
    // The lists are made once; a later call adds its images behind those already there.
    if (!m_largePortraits.GetSafeHandle()) {
        m_largePortraits.Create(32, 32, ILC_COLORDDB | ILC_MASK, 4, 1);
    }
    if (!m_smallPortraits.GetSafeHandle()) {
        m_smallPortraits.Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 1);
    }
    CString dir = GetPortraitDir();
    int count = m_users.GetPlayerCount();
    for (int i = 0; i < count && i < MAX_PLAYERS; ++i) {
        const GameUserInfo* player = m_users.GetPlayer(i);
        CString path = MakePortraitPath(dir, player->PortraitId);
        int index = -1;
        HANDLE loaded = ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        if (loaded) {
            // The image list copies the picture, and the CBitmap frees the loaded handle at the
            // end of this block.
            CBitmap bitmap;
            bitmap.Attach(loaded);
            index = m_largePortraits.Add(&bitmap, PORTRAIT_MASK_COLOUR);
        } else {
            // A portrait that cannot be loaded gets the game's icon, so that the player still
            // takes up a place in the list.
            index = m_largePortraits.Add(LoadIcon(IDI_KOBU));
        }
        // The small image is drawn from the large one and skipped when that failed, so that both
        // lists keep the same order. ExtractIcon hands over a new icon, which has to be destroyed
        // here.
        if (index >= 0) {
            HICON icon = m_largePortraits.ExtractIcon(index);
            m_smallPortraits.Add(icon);
            ::DestroyIcon(icon);
        }
    }
}
