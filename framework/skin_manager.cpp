/*
 * Joins the skin decisions of the base class to real files, the engine DLL and a pop-up menu.
 * LoadSkin binds the engine before the base class runs, and the base class calls back into
 * FileExists and ListFolder to find the skins. The menu shows the entries the base class lists and
 * returns the chosen id to the caller, which has to act on it.
 */
#include "skin_manager.h"

#include "owner_draw_menu.h"

CGameSkinManager::CGameSkinManager() : CGameSkinManagerCore(SystemProfile()) {}

CGameSkinManager::CGameSkinManager(CProfileStore& profile) : CGameSkinManagerCore(profile) {}

int CGameSkinManager::LoadSkin()
{
    // The DLL's path is built from the program's folder, so binding waits until that is set; a
    // later start keeps the binding it finds.
    if (!m_engine.IsBound() && !GetProgramDir().IsEmpty()) {
        m_engine.Bind(GetEngineDllPath());
    }
    return CGameSkinManagerCore::LoadSkin();
}

HICON CGameSkinManager::LoadSkinIcon(const char* iniPath)
{
    CString folder = SkinFolderOfPath(iniPath);
    // Without a folder the name would shrink to a bare skin.ico, looked up wherever the process
    // happens to stand.
    if (folder.IsEmpty()) {
        return nullptr;
    }
    CString icon = folder + "skin.ico";
    return static_cast<HICON>(::LoadImageA(nullptr, icon, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

UINT CGameSkinManager::TrackSkinMenu(int x, int y, CWnd* owner)
{
    COwnerDrawMenu menu;
    if (!menu.LoadMenu(kSkinMenuResource)) {
        return 0;
    }
    UINT chosen = 0;
    COwnerDrawMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr) {
        BuildSkinMenu(*popup);
        // TPM_RETURNCMD makes the call hand back the chosen id instead of sending owner a command.
        chosen = static_cast<UINT>(
            popup->TrackPopupMenu(TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, x, y, owner));
    }
    menu.DestroyMenu();
    return chosen;
}

BOOL CGameSkinManager::BuildSkinMenu(COwnerDrawMenu& popup)
{
    BOOL built = TRUE;
    UINT position = 0;
    for (const SkinMenuEntry& entry : GetSkinMenuEntries()) {
        // The more-skins entry is appended below, once the resource's own item is gone.
        if (entry.id == kSkinCommandMore) {
            break;
        }
        UINT flags = MF_BYPOSITION | MF_STRING | (entry.checked ? MF_CHECKED : MF_UNCHECKED);
        if (!popup.InsertItemA(position++, flags, entry.id, entry.text)) {
            built = FALSE;
        }
    }
    // Removed by id because the inserts have pushed it down: two skins and a separator move it
    // from position 0 to 3.
    if (!popup.RemoveItem(kSkinMenuResourceItem, MF_BYCOMMAND)) {
        built = FALSE;
    }
    if (!popup.AppendItemA(kSkinMoreText, MF_STRING, kSkinCommandMore)) {
        built = FALSE;
    }
    return built;
}

bool CGameSkinManager::FileExists(const char* path)
{
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<SkinFolderEntry> CGameSkinManager::ListFolder(const char* folder)
{
    std::vector<SkinFolderEntry> entries;
    CString pattern = CString(folder) + "*.*";
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        SkinFolderEntry entry;
        entry.name = found.cFileName;
        entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(entry);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return entries;
}
