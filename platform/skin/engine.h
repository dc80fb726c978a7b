// The skin engine inside qmSkin.dll: the current skin (its skin.ini and the
// bitmaps it names, owned here until unload), the windows it skins and
// their painting. One object for the process; every member takes its lock,
// but windows are skinned and painted on their own thread.
#pragma once

#include "mfc/winsys.h"
#include "skin_ini.h"
#include "skin_rules.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CSkinEngine {
public:
    static CSkinEngine& Get();
    void SetModule(HINSTANCE module) { m_module = module; }

    // Reads the skin.ini and makes it the current skin (a current one is
    // replaced, its bitmaps kept until Unload); with repaint, the attached
    // windows are redrawn. A failure leaves the current skin as it was.
    int Load(const char* iniPath, bool repaint);
    // Unskins every window, frees every bitmap and forgets the skin.
    void Unload();

    // The current skin's picture of [BitmapResource] key, loaded once;
    // null without a skin, key, file or readable bitmap.
    HBITMAP Bitmap(const std::string& key);

    BOOL Attach(HWND window);
    BOOL SetNoSkin(HWND window, bool skinned);
    void BeforeHide(HWND window);
    void SetBackgroundDC(HWND window, HDC dc);
    void SetDialogErase(HWND dialog, bool on);

    // Painting, for the window procedures.
    bool IsSkinnedButton(HWND button);
    void PaintButton(HWND button, HDC dc);
    void RepaintButtonNow(HWND button);
    void SetHot(HWND button, bool hot);
    // A click of the skin's menu button ([SkinMenu] Button, a control id)
    // asks the attached window above it for the skin menu: WM_SKIN_MENU,
    // wParam the button's rectangle relative to that window's top-left.
    void OnButtonClicked(HWND button);
    bool PaintDialogBackground(HWND dialog, HDC dc);
    void Forget(HWND window);

    void SubclassButton(HWND window);

private:
    CSkinEngine();
    ~CSkinEngine() = delete;

    struct Skin {
        std::string iniPath;
        std::string folder;
        CSkinIni ini;
        std::map<std::string, HBITMAP> bitmaps;  // folded keys; null: looked up, none
    };
    struct Backdrop {
        HBITMAP bitmap;
        int width;
        int height;
    };
    class CLock {
    public:
        explicit CLock(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
        ~CLock() { LeaveCriticalSection(&m_lock); }
        CLock(const CLock&) = delete;
        CLock& operator=(const CLock&) = delete;

    private:
        CRITICAL_SECTION& m_lock;
    };

    void RedrawAll();
    void PaintBackdrop(HWND button, HDC dc, const RECT& client);
    void InstallHook(DWORD thread);

    CRITICAL_SECTION m_lock;
    HINSTANCE m_module = nullptr;
    std::unique_ptr<Skin> m_skin;
    std::vector<HBITMAP> m_retired;  // bitmaps of replaced skins
    std::set<HWND> m_attached;
    std::set<HWND> m_buttons;  // windows with our button procedure
    std::set<HWND> m_dialogs;  // dialogs whose background we paint
    std::set<HWND> m_noSkin;
    std::map<DWORD, HHOOK> m_hooks;  // thread -> creation hook
    std::map<HWND, Backdrop> m_backdrops;
    HWND m_hot = nullptr;
};
