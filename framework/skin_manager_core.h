// CGameSkinManagerCore: what the skin manager decides without a window. It
// finds the installed skins (one sub-folder of the program's "skins\" folder
// per skin, each with a skin.ini), remembers the current one in [SKIN] Path
// of the program's INI, loads and unloads it through the skin engine, reads
// the values the client takes from a skin.ini and lists the skin menu's
// entries. The engine and the file system are virtual members, so the
// Windows class (CGameSkinManager) supplies the real ones and the host
// tests their own; INI files go through a CProfileStore. Portable.
#pragma once

#include "profile_store.h"
#include "mfc/cstring.h"
#include "yat_types.h"

#include <map>
#include <vector>

// The skin menu: menu resource 131, whose first sub-menu holds the one item
// "更多皮肤..." (id 32781); the built menu lists the skins as 20001 + index
// and ends with the more-skins item 20000.
constexpr UINT kSkinMenuResource = 131;
constexpr UINT kSkinMenuResourceItem = 32781;
constexpr UINT kSkinCommandMore = 20000;
constexpr UINT kSkinCommandFirst = 20001;
constexpr UINT kSkinCommandLast = 20064;  // later skins are shown, not applied
constexpr const char kSkinMoreText[] = "更多皮肤...";

// The flags of the engine's load and switch calls.
constexpr int kSkinEngineFlags = 1;

// A colour from red, green and blue (the system's RGB, also on the host).
constexpr COLORREF SkinRgb(unsigned red, unsigned green, unsigned blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// One name of a folder listing, in the order the file system gives it.
struct SkinFolderEntry {
    CString name;
    bool isFolder = false;
};

// One item of the skin menu from the top; a separator has id 0.
struct SkinMenuEntry {
    UINT id = 0;
    CString text;
    bool checked = false;
};

// Paths compared without regard to case: ASCII letters folded, never a GBK
// trail byte (those include ASCII letters).
bool SkinPathsEqual(const char* a, const char* b);
// Drive and folder of a path, ending with its last separator ('\' or '/',
// never a GBK trail byte); empty when the path has none.
CString SkinFolderOfPath(const char* path);
// The skin index of a menu command (20001..20064), -1 for any other id.
int SkinIndexOfCommand(UINT command);

class CGameSkinManagerCore {
public:
    explicit CGameSkinManagerCore(CProfileStore& profile) : m_profile(profile) {}
    // Frees the index and the paths; unloads nothing.
    virtual ~CGameSkinManagerCore() = default;
    CGameSkinManagerCore(const CGameSkinManagerCore&) = delete;
    CGameSkinManagerCore& operator=(const CGameSkinManagerCore&) = delete;

    // The program's folder (ending with a backslash) and its INI file
    // ("%s%s.ini", folder and short name); set before LoadSkin.
    void SetProgramPaths(const char* programDir, const char* appIniPath);
    const CString& GetProgramDir() const { return m_programDir; }
    const CString& GetAppIniPath() const { return m_appIniPath; }
    // "%sskins\" and "%sskins\skin1\skin.ini" under the program's folder.
    CString GetSkinsDir() const { return m_programDir + "skins\\"; }
    CString GetDefaultSkinPath() const { return GetSkinsDir() + "skin1\\skin.ini"; }

    // The stored skin when its file exists, else skin1 (stored), then the
    // index; the engine's load result, 0 when no skin was found.
    virtual int LoadSkin();
    // The engine's unload when a skin is current; the current path empties.
    virtual void UnloadSkin();
    // Adds every sub-folder with a skin.ini to the index, from index 0.
    virtual void EnumSkins();
    // Current path := path, written to [SKIN] Path of the program's INI.
    virtual void SetSkinPath(const char* path);
    virtual BOOL HasSkin() { return m_currentPath.IsEmpty() ? FALSE : TRUE; }
    virtual BOOL IsCurrentSkin(const char* path);
    // The index of the current skin, -1 when it is not in the index.
    virtual int GetCurrentSkinIndex();
    virtual CString GetSkinPath() { return m_currentPath; }
    virtual CString GetSkinFolder() { return SkinFolderOfPath(m_currentPath); }
    // The skin folder and the trimmed value of [JPGResource] or
    // [BitmapResource] key (the bare folder when the value is empty).
    virtual CString GetJpgResource(const char* key);
    virtual CString GetBitmapResource(const char* key);
    // [SKIN] Name of any skin.ini.
    virtual CString GetSkinName(const char* iniPath);
    // A colour of the current skin.ini ("r g b"); def when there is none.
    virtual COLORREF GetSkinColor(const char* section, const char* key, COLORREF def);
    virtual int GetDlgBarLeftWidth() { return ReadSkinInt("BitmapResource", "DlgBarBKLeftWidth", 0); }
    virtual int GetAdvertLeft() { return ReadSkinInt("DLGBAR", "AdvertLeft", 3); }
    virtual int GetAdvertTop() { return ReadSkinInt("DLGBAR", "AdvertTop", 3); }
    virtual int GetButtonWidth() { return ReadSkinInt("DLGBAR", "BTNWidth", 0); }
    virtual int GetButtonHeight() { return ReadSkinInt("DLGBAR", "BTNHeight", 0); }
    virtual int GetSplitterWidth() { return ReadSkinInt("SPLITTER", "VerWidth", 8); }
    virtual int GetSplitterHeight() { return ReadSkinInt("SPLITTER", "HorHeight", 6); }
    virtual void GetFrameColors(COLORREF& leftIn, COLORREF& leftOut, COLORREF& rightIn, COLORREF& rightOut);

    // The engine's switch to path (the current path is SetSkinPath's).
    int SwitchSkin(const char* path) { return EngineSwitchSkin(path, kSkinEngineFlags); }
    // The skin chosen in the menu, applied by the frame from a timer.
    void SetPendingPath(const char* path) { m_pendingPath = path; }
    const CString& GetPendingPath() const { return m_pendingPath; }

    const std::map<int, CString>& GetSkinIndex() const { return m_index; }
    // The path of a skin menu command when choosing it changes the skin:
    // an index in the menu's range whose file exists and is not the
    // current skin; empty otherwise.
    CString GetSkinPathForCommand(UINT command);
    // The skin menu from the top: the skins in index order (the current one
    // checked), a separator after them, then the more-skins item.
    std::vector<SkinMenuEntry> GetSkinMenuEntries();

protected:
    // A profile integer of the current skin.ini; def when there is none.
    int ReadSkinInt(const char* section, const char* key, int def);
    // A value of the current skin.ini (at most size - 1 bytes), blanks
    // trimmed; empty when there is none.
    CString ReadSkinString(const char* section, const char* key, int size);
    CProfileStore& Profile() { return m_profile; }

    // The skin engine: load (ordinal 3), unload (ordinal 2), switch
    // (ordinal 5).
    virtual int EngineLoadSkin(const char* iniPath, int flags) = 0;
    virtual void EngineUnloadSkin() = 0;
    virtual int EngineSwitchSkin(const char* iniPath, int flags) = 0;
    // The file system: a file (not a folder) exists; everything in a folder
    // (pattern "*.*"), in the file system's order.
    virtual bool FileExists(const char* path) = 0;
    virtual std::vector<SkinFolderEntry> ListFolder(const char* folder) = 0;

private:
    CProfileStore& m_profile;
    CString m_programDir;
    CString m_appIniPath;
    CString m_currentPath;
    CString m_pendingPath;
    std::map<int, CString> m_index;
};
