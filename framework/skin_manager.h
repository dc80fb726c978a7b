// CGameSkinManager: the application's skin manager on Windows. The core's
// decisions (CGameSkinManagerCore) over the skin engine DLL qmSkin.dll,
// bound at run time from the program's folder (null-safe: without the DLL
// the program runs unskinned), the file system and the system's profile
// functions; the skin's icon and the skin menu (an owner-draw menu). The engine's binding is shared with the rest
// of the client (the frame attaches to it, the panes take its bitmaps).
#pragma once

#include "skin/skin_engine.h"
#include "skin_manager_core.h"

#include "mfc/winsys.h"

class COwnerDrawMenu;
class CWnd;

class CGameSkinManager : public CGameSkinManagerCore {
public:
    // The system's profile functions unless a store is given.
    CGameSkinManager();
    explicit CGameSkinManager(CProfileStore& profile);
    ~CGameSkinManager() override = default;

    // Binds the engine ("%sqmSkin.dll" in the program's folder) when it is
    // not bound yet, then the core's start.
    int LoadSkin() override;
    // skin.ico beside a skin.ini, loaded from the file as an icon (DIB
    // section); the caller destroys it. Null when there is none.
    virtual HICON LoadSkinIcon(const char* iniPath);

    // Pops up the skin menu (menu resource 131 of the program) with its
    // right edge at x and its top at y, for owner; the chosen command id,
    // not sent; 0 when the menu was dismissed or cannot be loaded.
    virtual UINT TrackSkinMenu(int x, int y, CWnd* owner);
    // Fills the resource's sub-menu: the skins from the top (the current one
    // checked), a separator after them, the resource's own item replaced by
    // the more-skins item. FALSE when an edit failed.
    BOOL BuildSkinMenu(COwnerDrawMenu& popup);

    CSkinEngineBinding& GetEngine() { return m_engine; }
    CString GetEngineDllPath() const { return GetProgramDir() + kSkinEngineDll; }

protected:
    int EngineLoadSkin(const char* iniPath, int flags) override { return m_engine.LoadSkin(iniPath, flags); }
    void EngineUnloadSkin() override { m_engine.UnloadSkin(); }
    int EngineSwitchSkin(const char* iniPath, int flags) override { return m_engine.SwitchSkin(iniPath, flags); }
    bool FileExists(const char* path) override;
    std::vector<SkinFolderEntry> ListFolder(const char* folder) override;

private:
    CSkinEngineBinding m_engine;
};
