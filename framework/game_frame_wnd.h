// CGameFrameWnd: the framework's main window, the hub of the running client.
// It takes the relayed socket events of the current connection (the sink
// gets the notifications, a closed or failed connection becomes a message
// to the user), the hall's records, runs the game start (start data ->
// notice timer and portraits -> enter request -> entered -> heartbeat),
// owns the frame's timers, handles the skin menu and the skin switch, and
// decides what closing the window does. The game's frame derives from it
// and gives the panes through the accessors, which give null here; every
// use of a pane copes with null. Windows only.
#pragma once

#include "game_timers.h"
#include "hall_records.h"

#include "mfc/frame.h"

#include <vector>

class CGameApp;
class CGameChatView;
class CGamePlayerView;
class CGameTableView;
class CGameConnection;
struct NoticeJob;

// Texts of the frame.
constexpr const char* kLostText = "与服务器连接断开。";
constexpr const char* kLostInGameFormat = "断线了！请尽快重入房间续玩。\r\n您的位置【%s_%s】。";
constexpr const char* kPlayerQuitFormat = "%s已经退出,游戏结束。";
constexpr const char* kQuitForbiddenText =
    "生命不息，战斗不止，请继续游戏。\r\n(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)";
constexpr const char* kForcedQuitText = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";
constexpr const char* kBoxOkCaption = "确定";
constexpr const char* kBoxCancelCaption = "取消";
constexpr int LOST_BOX_SECONDS = 30;
constexpr int LOST_BOX_TYPE = 65;
constexpr int QUIT_BOX_SECONDS = 5;
constexpr int QUIT_FORBIDDEN_BOX_TYPE = 0;
constexpr int FORCED_QUIT_BOX_TYPE = 33;
constexpr int PLAYER_QUIT_SECONDS = 3;
constexpr DWORD ENTER_REFUSED_PAUSE_MS = 2000;
constexpr int HEARTBEAT_SECONDS = 60;
constexpr int SKIN_ATTACH_FLAGS = 128;
constexpr int SKIN_PATH_COPY_SIZE = 260;

class CGameFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CGameFrameWnd)
public:
    CGameFrameWnd() = default;
    // Frees the notice jobs that no worker still writes.
    ~CGameFrameWnd() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    // A WM_SKIN_MENU that came through the queue (posted) is dropped here:
    // only the engine's send on this thread is taken.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The framework's own operations, in this order; the game's frame gives
    // its panes and rules.
    virtual CWnd* GetDialogBar() { return nullptr; }
    virtual CGameTableView* GetTableView() { return nullptr; }
    virtual CGameChatView* GetChatView() { return nullptr; }
    virtual CGamePlayerView* GetPlayerView() { return nullptr; }
    virtual void OnSkinChanged() {}
    virtual void OnConnectionLost();
    virtual void OnPlayerQuit(const HallUserLeftRecord& record);
    virtual BOOL CanCloseGame();
    virtual void SetHeartbeatTimer(int seconds);
    virtual void StartHeartbeat() { SetHeartbeatTimer(HEARTBEAT_SECONDS); }

    BOOL IsTableActive() const { return m_tableActive; }
    void SetTableActive(BOOL active) { m_tableActive = active; }
    UINT_PTR GetHallCheckTimer() const { return m_hallCheckTimer; }
    UINT_PTR GetNoticeTimer() const { return m_noticeTimer; }
    UINT_PTR GetDelayedCloseTimer() const { return m_delayedCloseTimer; }
    UINT_PTR GetHeartbeatTimer() const { return m_heartbeatTimer; }
    BOOL IsClosing() const { return m_closing; }

    // Hall records after the sender and size checks, decrypted.
    virtual void OnHallStartData(const uint8_t* data, size_t size);
    virtual void OnHallUserEnter(const uint8_t* data, size_t size);
    virtual void OnHallUserLeft(const HallUserLeftRecord& record);
    virtual void ShowHallUserInfo(const GameUserInfo& user);
    // IDT_HALL_CHECK: ends the thread's loop when the hall window is gone.
    virtual void CheckHallAlive();
    // The pending skin: made current, the wait dialog told, the engine
    // switched, the panes told; the window is restored and laid out again
    // whatever failed.
    virtual void ApplySkin(const char* path);
    // IDT_NOTICE: one notice download; the job stays in the frame's list.
    virtual void StartNotifyDownload();
    virtual void OnNoticeReady(NoticeJob* job);
    // The notice text to the chat view, when there is one.
    virtual void ShowNotice(const char* text);

    int OnCreate(CREATESTRUCTA* cs);
    BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnClose();
    LRESULT OnGameStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnGameEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnSkinMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnSkinCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnUrlOpened(WPARAM wParam, LPARAM lParam);
    LRESULT OnSocketNotify(WPARAM wParam, LPARAM lParam);

protected:
    // Sets one of the frame's timers; the id the platform gives back.
    virtual UINT_PTR StartFrameTimer(UINT id, UINT periodMs) { return SetTimer(id, periodMs); }
    CGameConnection* GetConnection();

    UINT_PTR m_hallCheckTimer = 0;
    UINT_PTR m_noticeTimer = 0;
    UINT_PTR m_delayedCloseTimer = 0;
    UINT_PTR m_heartbeatTimer = 0;
    std::vector<NoticeJob*> m_noticeJobs;
    BOOL m_tableActive = TRUE;
    // WM_CLOSE is being handled (a waited request or a box is open): a
    // second close is ignored.
    BOOL m_closing = FALSE;

    DECLARE_MESSAGE_MAP()
};

// The thread's main window when it is a CGameFrameWnd, else null.
CGameFrameWnd* GetGameFrame();
