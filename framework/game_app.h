// CGameApp: the framework's application. It starts the client (log, skin,
// hall hand-over, sockets, rich edit, communication thread, server
// connection), keeps the client's identity and the hall's room, table and
// user records for the whole run, builds the paths of the program's and the
// hall's files, shows texts in the wait dialog and the chat, shows the
// countdown boxes, talks to the hall window, shuts the client down and, when
// asked, starts a fresh copy of itself. The game's application derives from
// it and overrides the hooks (connection, sink, skin manager, sounds, table
// data), which give nothing here. Windows only.
#pragma once

#include "app_paths.h"
#include "game_connection.h"
#include "game_text.h"
#include "game_users.h"
#include "hall_handover.h"

#include "mfc/app.h"
#include "mfc/controls.h"
#include "mfc/cstring.h"

#include <vector>

class CGameCommThread;
class CGameNotifySink;
class CGameSkinManager;

// The option word of the client's log.
constexpr unsigned GAME_LOG_OPTIONS = 0xA001D;
constexpr const char* kGameLogPrefix = "Game";
// The home-page base address of the more-skins page (a deployment setting).
constexpr const char* kGameHomePageUrl = "http://www.example.com/";
// Messages and texts of the start-up.
constexpr const char* kSocketInitFailedText = "Windows通信端口初始化失败。";
constexpr const char* kCommThreadFailedText = "通讯线程创建失败。";
constexpr const char* kStartFromHallText = "该程序必须从游戏大厅中启动,是否启动游戏大厅？";
constexpr const char* kConnectingText = "正在连接游戏服务器......";
constexpr const char* kProxyFailedFormat = "无法连接代理服务器【%s】，请检查设置是否正确。";
constexpr const char* kServerFailedText = "无法连接游戏服务器，请稍后再试。";
constexpr const char* kOpeningUrlFormat = "正在打开%s...";
// Pauses after a failed connection and a refused version, for the wait text.
constexpr DWORD CONNECT_FAILED_PAUSE_MS = 2000;
constexpr DWORD VERSION_REFUSED_PAUSE_MS = 3000;
constexpr DWORD COMM_THREAD_STOP_MS = 1000;
constexpr UINT HALL_SEND_TIMEOUT_MS = 5000;
constexpr int OPEN_URL_SECONDS = 20;
constexpr int OPEN_URL_TEXT_BYTES = 32;
constexpr int OPEN_URL_ADDRESS_SIZE = 1024;
constexpr COLORREF PORTRAIT_MASK_COLOUR = 0x808000;

// A web page opened by OpenUrlThread; the job goes back to its window with
// WM_URL_OPENED, whose receiver frees it.
struct OpenUrlJob {
    HWND Window;
    char Address[OPEN_URL_ADDRESS_SIZE];
};
UINT OpenUrlThread(LPVOID job);

// The connection asks the application through CGameConnectionHost.
class CGameApp : public CWinApp, public CGameConnectionHost {
    DECLARE_DYNAMIC(CGameApp)
public:
    CGameApp(const char* shortName, int defaultPort, int versionMajor, int versionMinor);
    // Starts the new copy first when the restart flag is set.
    ~CGameApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Hooks, in this order; the game gives its own.
    virtual BOOL IsGameRunning();
    virtual CGameNotifySink* GetNotifySink() { return nullptr; }
    virtual CGameSkinManager* GetSkinManager() { return nullptr; }
    virtual CGameConnection* GetConnection() { return nullptr; }
    int GetEnterGameParam() override { return 0; }
    uint8_t* GetTableDataBuffer() override { return nullptr; }
    virtual void PlayGameSound(UINT soundId, DWORD flags) {}
    virtual int GetUnusedValue() { return 0; }
    virtual BOOL RelaunchWithHandOver();
    virtual BOOL LaunchGameHall();
    virtual void LeaveTableAndClose();
    virtual BOOL RelaunchWithArguments(const char* text);
    virtual void ListSoundFolders(std::vector<CString>* list0, std::vector<CString>* list1);

    // Start-up pieces (InitInstance runs them).
    // The hand-over line of the process's whole command line; the overload
    // takes the line itself. Fewer than 9 fields ask whether to start the
    // hall and fail.
    BOOL ParseHallHandOver();
    BOOL ParseHallHandOver(const char* commandLine);
    BOOL StartCommThread();
    void StopCommThread();
    BOOL ConnectGameServer();
    void CloseConnection();

    // The hand-over fields.
    int GetGameId() const { return m_handOver.GameId; }
    CString GetServerHost() const { return FieldText(m_handOver.ServerHost); }
    int GetRoomId() const { return m_handOver.RoomId; }
    HWND GetHallWindow() const { return HallWindowHandle(m_handOver.HallWindow); }
    int GetMyUserId() const { return m_handOver.UserId; }
    int GetTableId() const { return m_handOver.TableId; }
    int GetMyChair() const { return m_handOver.Chair; }
    BOOL IsLookerOnMode() const { return m_handOver.LookerOn; }
    int GetServerPort() const { return m_handOver.ServerPort; }
    CString GetWindowTitle() const { return FieldText(m_handOver.WindowTitle); }
    const HallHandOver& GetHandOver() const override { return m_handOver; }
    BOOL IsRejoined() const { return m_handOver.Rejoin; }
    void SetRejoined(BOOL rejoined) override { m_handOver.Rejoin = rejoined; }
    void SetRestartOnExit(BOOL restart) { m_restart = restart; }
    BOOL IsRestartOnExit() const { return m_restart; }

    int GetVersionMajor() const override { return m_versionMajor; }
    int GetVersionMinor() const override { return m_versionMinor; }
    // The machine id (made once, at most 31 characters).
    const char* GetMachineId() const override;
    CString GetShortName() const { return m_shortName; }
    BOOL IsSmallScreen() const { return m_smallScreen; }
    int GetDefaultPort() const { return m_defaultPort; }
    // The needed server version written by the version check.
    int GetNeededMajor() const { return m_neededMajor; }
    int GetNeededMinor() const { return m_neededMinor; }
    void SetLostInGame(BOOL lost) { m_lostInGame = lost; }
    BOOL IsLostInGame() const { return m_lostInGame; }
    void SetChatFallback(BOOL fallback) { m_chatFallback = fallback; }
    BOOL IsChatFallback() const { return m_chatFallback; }

    // The hall's records.
    CGameUserTables& GetUserTables() { return m_users; }
    const CGameUserTables& GetUserTables() const override { return m_users; }
    BOOL StoreTableUsers(const uint8_t* data, size_t size) { return m_users.StoreTableUsers(data, size, m_handOver); }
    // Once per connection serial (a repeat is ignored).
    BOOL StoreStartDataOnce(const uint8_t* data, size_t size, int connectionSerial)
    {
        return m_users.StoreStartDataOnce(data, size, m_handOver, connectionSerial);
    }
    int AddLookerOn(const uint8_t* data, size_t size) { return m_users.AddLookerOn(data, size); }
    // Decrypts a hall record with the hall record key of the program's INI
    // ([HALL] Key); 0 when there is no key.
    int DecodeHallData(int length, uint8_t* out, const uint8_t* in);
    int GetAreaId() const { return m_users.GetAreaId(); }
    int GetRoomOptions() const { return m_users.GetRoomOptions(); }
    BOOL IsQuitForbidden() const { return m_users.IsQuitForbidden(); }
    CString GetAreaName() const { return m_users.GetAreaName(); }
    CString GetRoomName() const { return m_users.GetRoomName(); }
    CString GetNoticeBaseUrl() const { return m_users.GetNoticeBaseUrl(); }
    int GetPlayerCount() const { return m_users.GetPlayerCount(); }
    GameUserInfo* FindUser(int userId) { return m_users.FindUser(userId); }
    BOOL IsFriend(int userId) const { return m_users.IsFriend(userId); }
    BOOL IsUnwelcome(int userId) const { return m_users.IsUnwelcome(userId); }
    BOOL IsKnown(int userId) const { return m_users.IsKnown(userId); }
    BOOL IsSpecialUser(int userId) const { return m_users.IsSpecialUser(userId); }
    BOOL IsLookerOn(int userId) const { return m_users.IsLookerOn(userId); }
    int GetUserFaceId(int userId) const { return m_users.GetUserFaceId(userId); }
    int GetUserChair(int userId) override { return m_users.GetUserChair(userId); }
    CString GetUserName(int userId) const { return m_users.GetUserName(userId); }
    CString GetUserDisplayName(int userId) const { return m_users.GetUserDisplayName(userId); }
    int GetPlayerUserId(int n) const { return m_users.GetPlayerUserId(n); }
    CString GetPlayerName(int n) const { return m_users.GetPlayerName(n); }
    CString GetPlayerDisplayName(int n) const { return m_users.GetPlayerDisplayName(n); }

    // Paths; folders end with a backslash.
    CString GetExeDir() const;
    CString GetTempDir() const;  // made when missing
    CString GetAppIniPath() const;
    CString GetSkinIniPath() const;
    CString GetHallIniPath() const;
    CString GetUserDataPath() const;
    CString GetPortraitDir() const;
    CString GetMoreSkinsUrl() const;
    CString GetBannerAdvertUrl() const;
    CString GetWindowAdvertUrl() const;

    // The wait dialog: a text that stays (show) or none (hide); a text that
    // hides itself after seconds (FALSE without a communication thread).
    void ShowCommStatus(const char* text, BOOL show);
    BOOL ShowCommStatusFor(const char* text, int seconds);
    // A chat markup line to the main frame's chat pane, when there is one
    // (the frame names it once its chat view exists).
    void ShowChatText(const char* markup);
    void SetChatPane(CWnd* chatPane) { m_chatPane = chatPane; }
    int ShowMessageBox(const char* text, const char* okCaption, const char* cancelCaption, int& seconds, int type,
                       int extraHeight, int extraWidth, BOOL singleButton, BOOL focusOk);
    void ShowMessageBoxModeless(const char* text, const char* okCaption, const char* cancelCaption, int seconds,
                                int type, int extraHeight, int extraWidth, BOOL singleButton, BOOL focusOk);
    // Virtual so that a test can see the address.
    virtual void OpenUrl(const char* address);
    void NotifyHallWindow(CWnd* mainWindow);
    // The exit report to the hall (nothing when the restart flag is set).
    void NotifyHallCopyData(int32_t code);
    // The command line of the restart: the quoted hand-over line with the
    // rejoin flag set and the looker-on flag cleared (a player).
    CString BuildRelaunchCommandLine();

    void LoadPortraitImages();
    CImageList& GetLargePortraits() { return m_largePortraits; }
    CImageList& GetSmallPortraits() { return m_smallPortraits; }

    // The communication thread while it runs (its id receives the socket's
    // events, its wait dialog the skin), else null.
    CGameCommThread* GetCommThread() const { return m_commThread; }
    DWORD GetCommThreadId() const;

protected:
    // Starts path as a new process with commandLine; FALSE when it cannot.
    virtual BOOL StartProcess(const char* path, const char* commandLine, int show);

private:
    BOOL m_smallScreen = FALSE;
    BOOL m_restart = FALSE;
    int m_neededMajor = 0;
    int m_neededMinor = 0;
    int m_versionMajor = 0;
    int m_versionMinor = 0;
    int m_defaultPort = 0;
    CString m_shortName;
    BOOL m_lostInGame = FALSE;
    BOOL m_chatFallback = FALSE;
    CWnd* m_chatPane = nullptr;
    HallHandOver m_handOver;
    CGameUserTables m_users;
    CImageList m_largePortraits;
    CImageList m_smallPortraits;

    CGameCommThread* m_commThread = nullptr;
    mutable char m_machineId[32] = {};
    BOOL m_logOpen = FALSE;
    BOOL m_socketClassRegistered = FALSE;
};

// The application when it is a CGameApp, else null.
CGameApp* GetGameApp();
