/*
 * Starts the game's process and shuts it down: options and skin paths come first, then the
 * framework's start-up, then the main window, and the options are saved on exit. One game state is
 * shared by the connection and the notification sink.
 */
#include "kobu_app.h"

#include "game_doc_view.h"
#include "game_draw.h"
#include "game_frame_wnd.h"
#include "kobu_res.h"
#include "main_frame.h"
#include "rule_table.h"

#include "mfc/app_cmdline.h"

// A local static is built at its first call, so the first caller fixes its place in the
// construction and destruction order.
CRuleTable& GetGameRules()
{
    // The default construction is the one with the game's 27 arguments.
    static CRuleTable rules;
    return rules;
}

CKobuApp* GetKobuApp()
{
    return dynamic_cast<CKobuApp*>(AfxGetApp());
}

CKobuApp::CKobuApp()
    : CGameApp(kKobuShortName, KOBU_DEFAULT_PORT, KOBU_VERSION_MAJOR, KOBU_VERSION_MINOR), m_connection(this)
{
    // Done in the body because m_gameState is declared after both members and so is built last. It
    // is also destroyed first, so neither may use it while being destroyed.
    m_connection.SetGameState(&m_gameState);
    m_notifySink.SetGameState(&m_gameState);
}

CKobuApp::~CKobuApp() = default;

BOOL CKobuApp::InitInstance()
{
    // Loaded before the framework starts, so that a sound played through PlayGameSound during
    // start-up already obeys Silence.
    LoadGameSettings();
    // The skin reader finds the skins and the stored skin from these.
    m_skinManager.SetProgramPaths(GetExeDir(), GetAppIniPath());
    if (!CGameApp::InitInstance()) {
        return FALSE;
    }
    return CreateMainWindow();
}

int CKobuApp::ExitInstance()
{
    SaveGameSettings();
    return CGameApp::ExitInstance();
}

void CKobuApp::LoadGameSettings()
{
    m_options = LoadGameOptions(SystemProfile(), GetAppIniPath());
}

void CKobuApp::SaveGameSettings()
{
    SaveGameOptions(SystemProfile(), GetAppIniPath(), m_options);
}

void CKobuApp::PlayGameSound(UINT soundId, DWORD flags)
{
    if (m_options.Silence == 0) {
        PlaySoundNow(soundId, flags);
    }
}

BOOL CKobuApp::PlaySoundNow(UINT soundId, DWORD flags)
{
    return PlaySoundResEx(soundId, flags);
}

int CKobuApp::ShowCountdownBox(const char* text, int seconds, int type)
{
    return ShowMessageBox(text, kBoxOkCaption, kBoxCancelCaption, seconds, type, 0, 0, FALSE, FALSE);
}

BOOL CKobuApp::CreateMainWindow()
{
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CGameView)));
    // The hand-over line is the framework's; the shell command stays "new".
    CCommandLineInfo info;
    ParseCommandLine(info);
    // Set before the shell command, because that command creates the frame and first shows it with
    // this value.
    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!ProcessShellCommand(info) || !m_pMainWnd) {
        return FALSE;
    }
    CWnd* main = m_pMainWnd;
    NotifyHallWindow(main);
    // To the top of the z-order without staying above other programs.
    ::SetWindowPos(main->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(main->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    main->ShowWindow(SW_SHOWMAXIMIZED);
    main->UpdateWindow();
    main->SetForegroundWindow();
    main->SetWindowText(GetWindowTitle());
    return TRUE;
}
