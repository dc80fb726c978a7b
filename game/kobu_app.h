// CKobuApp: the game's application. It gives the framework the game's
// identity (short name "kobu", default port 31118, version 12.0), owns the
// game's plug-ins (skin reader, connection, notification sink, game state)
// and hands them out through the framework's accessors, keeps the game's
// two options of [GAMESET], plays the game's sounds unless they are
// silenced, and creates the main window. Windows only.
#pragma once

#include "connection.h"
#include "game_app.h"
#include "game_options.h"
#include "game_state.h"
#include "kobu_skin.h"
#include "notify_sink.h"

class CRuleTable;

constexpr const char* kKobuShortName = "kobu";
constexpr int KOBU_DEFAULT_PORT = 31118;
constexpr int KOBU_VERSION_MAJOR = 12;
constexpr int KOBU_VERSION_MINOR = 0;
// The banker-mark colour the settings dialog sets when it closes with OK.
constexpr COLORREF BANKER_MARK_COLOUR = 16512;

// The game's global rules object, with the game's 27 construction
// arguments. The program touches it before it builds the application
// object, so it is built first and destroyed last.
CRuleTable& GetGameRules();

class CKobuApp : public CGameApp {
public:
    CKobuApp();
    ~CKobuApp() override;

    // The options, the framework's start-up, then the main window.
    BOOL InitInstance() override;
    // The options written back, then the framework's shut-down.
    int ExitInstance() override;

    CGameNotifySink* GetNotifySink() override { return &m_notifySink; }
    CGameSkinManager* GetSkinManager() override { return &m_skinManager; }
    CGameConnection* GetConnection() override { return &m_connection; }
    int GetEnterGameParam() override { return 0; }
    uint8_t* GetTableDataBuffer() override { return m_gameState.GetSnapshotBuffer(); }
    // Nothing while Silence is set, the synchronous sounds included.
    void PlayGameSound(UINT soundId, DWORD flags) override;

    void LoadGameSettings();
    void SaveGameSettings();
    // The document template (128), the frame and its panes, shown
    // maximised on top with the hand-over's title.
    virtual BOOL CreateMainWindow();
    // The framework's countdown box with "确定" and "取消"; the box's result.
    int ShowCountdownBox(const char* text, int seconds, int type);

    int GetSilence() const { return m_options.Silence; }
    void SetSilence(int silence) { m_options.Silence = silence; }
    int GetRejectKanPaiAsk() const { return m_options.RejectKanPaiAsk; }
    void SetRejectKanPaiAsk(int reject) { m_options.RejectKanPaiAsk = reject; }
    COLORREF GetBankerMarkColour() const { return m_bankerMarkColour; }
    void SetBankerMarkColour(COLORREF colour) { m_bankerMarkColour = colour; }

    CSkinManager& GetGameSkinManager() { return m_skinManager; }
    CConnection& GetGameConnection() { return m_connection; }
    CNotifySink& GetGameNotifySink() { return m_notifySink; }
    CGameState& GetGameState() { return m_gameState; }

protected:
    // The framework's player: the WAV resource from memory with the mode.
    virtual BOOL PlaySoundNow(UINT soundId, DWORD flags);

private:
    CSkinManager m_skinManager;
    GameOptions m_options;
    COLORREF m_bankerMarkColour = 0;
    CConnection m_connection;
    CNotifySink m_notifySink;
    CGameState m_gameState;
};

// The application when it is a CKobuApp, else null.
CKobuApp* GetKobuApp();
