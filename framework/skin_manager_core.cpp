/*
 * Picks the current skin, indexes the installed ones and answers the client's questions about
 * them. LoadSkin settles on a path, fills the index and then hands the path to the engine; the
 * skin's values are later read from the file at that same path, so an empty path turns those reads
 * into defaults. Menu ids and index positions differ by a fixed offset, which links the menu's
 * entries to the command that comes back. The folder scan steps over GBK pairs, because a second
 * byte may look like a backslash.
 */
#include "skin_manager_core.h"

#include "game_text.h"

#include <string>

namespace {

// [SKIN] Path of the program's INI holds at most 259 bytes; the other
// skin.ini values 258 and the skin's name 255.
constexpr int kStoredPathSize = 260;
constexpr int kSkinValueSize = 259;
constexpr int kSkinNameSize = 256;
constexpr const char kSkinSection[] = "SKIN";
constexpr const char kPathKey[] = "Path";
constexpr const char kNameKey[] = "Name";
constexpr const char kDefaultSkinName[] = "方案";

// Takes an unsigned char because a plain char can be negative from 0x80 up and would then miss the
// range.
bool IsGbkLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

}  // namespace

bool SkinPathsEqual(const char* a, const char* b)
{
    // MakeLower folds single-byte letters only and steps over GBK pairs.
    CString left(a);
    CString right(b);
    left.MakeLower();
    right.MakeLower();
    return left == right;
}

CString SkinFolderOfPath(const char* path)
{
    if (!path) {
        return CString();
    }
    int end = -1;
    for (int i = 0; path[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // A pair is skipped whole, since its second byte can be 0x5C, the code of the backslash.
        // The test for the terminator keeps a lone lead byte at the end from carrying the scan
        // past the string.
        if (IsGbkLead(c) && path[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/') {
            end = i;
        }
    }
    // end is a position, so the folder is end + 1 bytes long: in "C:\a\skin.ini" end is 4 and
    // "C:\a\" has 5 bytes.
    return end < 0 ? CString() : CString(path, end + 1);
}

int SkinIndexOfCommand(UINT command)
{
    // The unsigned subtraction below relies on this check, as a lower id would wrap; 20001 gives 0
    // and 20064 gives 63.
    if (command < kSkinCommandFirst || command > kSkinCommandLast) {
        return -1;
    }
    return static_cast<int>(command - kSkinCommandFirst);
}

void CGameSkinManagerCore::SetProgramPaths(const char* programDir, const char* appIniPath)
{
    m_programDir = programDir;
    m_appIniPath = appIniPath;
}

int CGameSkinManagerCore::LoadSkin()
{
    CString stored;
    if (!m_appIniPath.IsEmpty()) {
        char buffer[kStoredPathSize] = {};
        m_profile.GetString(kSkinSection, kPathKey, "", buffer, sizeof buffer, m_appIniPath);
        stored = buffer;
    }
    // A stored path whose file has gone is passed over. If skin1 exists, SetSkinPath then writes
    // it over the old value in the INI.
    if (!stored.IsEmpty() && FileExists(stored)) {
        m_currentPath = stored;
    } else {
        CString fallback = GetDefaultSkinPath();
        if (!m_programDir.IsEmpty() && FileExists(fallback)) {
            SetSkinPath(fallback);
        }
    }
    // Runs before the early return, so the menu can list the installed skins even when none is
    // current.
    EnumSkins();
    if (m_currentPath.IsEmpty()) {
        return 0;
    }
    return EngineLoadSkin(m_currentPath, kSkinEngineFlags);
}

void CGameSkinManagerCore::UnloadSkin()
{
    if (m_currentPath.IsEmpty()) {
        return;
    }
    EngineUnloadSkin();
    // Emptied so that a second call returns at the check above and later reads fall back to their
    // defaults.
    m_currentPath.Empty();
}

void CGameSkinManagerCore::EnumSkins()
{
    if (m_programDir.IsEmpty()) {
        return;
    }
    CString skinsDir = GetSkinsDir();
    int next = 0;
    for (const SkinFolderEntry& entry : ListFolder(skinsDir)) {
        // Windows lists "." and ".." as folders too; they would lead to the skins folder itself
        // and its parent.
        if (!entry.isFolder || entry.name == "." || entry.name == "..") {
            continue;
        }
        CString iniPath;
        iniPath.Format("%s%s\\skin.ini", skinsDir.GetString(), entry.name.GetString());
        if (FileExists(iniPath)) {
            // next moves on just for folders with a skin.ini, so the numbers have no gaps: the
            // third skin found gets index 2 and menu id 20003.
            m_index[next++] = iniPath;
        }
    }
}

void CGameSkinManagerCore::SetSkinPath(const char* path)
{
    m_currentPath = path;
    // Without a program INI the path still takes effect for this run, but is not remembered for
    // the next.
    if (!m_appIniPath.IsEmpty()) {
        m_profile.WriteString(kSkinSection, kPathKey, m_currentPath, m_appIniPath);
    }
}

BOOL CGameSkinManagerCore::IsCurrentSkin(const char* path)
{
    return SkinPathsEqual(path, m_currentPath) ? TRUE : FALSE;
}

int CGameSkinManagerCore::GetCurrentSkinIndex()
{
    for (const auto& [index, path] : m_index) {
        if (SkinPathsEqual(path, m_currentPath)) {
            return index;
        }
    }
    return -1;
}

CString CGameSkinManagerCore::GetJpgResource(const char* key)
{
    // With no current skin both halves are empty, so the result is an empty string rather than a
    // bare file name.
    return GetSkinFolder() + ReadSkinString("JPGResource", key, kSkinValueSize);
}

CString CGameSkinManagerCore::GetBitmapResource(const char* key)
{
    return GetSkinFolder() + ReadSkinString("BitmapResource", key, kSkinValueSize);
}

CString CGameSkinManagerCore::GetSkinName(const char* iniPath)
{
    if (!iniPath || !*iniPath) {
        return CString(kDefaultSkinName);
    }
    char buffer[kSkinNameSize] = {};
    m_profile.GetString(kSkinSection, kNameKey, kDefaultSkinName, buffer, sizeof buffer, iniPath);
    return CString(buffer);
}

COLORREF CGameSkinManagerCore::GetSkinColor(const char* section, const char* key, COLORREF def)
{
    return ParseColor(ReadSkinString(section, key, kSkinValueSize), def);
}

void CGameSkinManagerCore::GetFrameColors(COLORREF& leftIn, COLORREF& leftOut, COLORREF& rightIn, COLORREF& rightOut)
{
    leftIn = GetSkinColor("FRAMECOLOR", "LeftIn", SkinRgb(0, 0, 0));
    leftOut = GetSkinColor("FRAMECOLOR", "LeftOut", SkinRgb(128, 128, 128));
    rightIn = GetSkinColor("FRAMECOLOR", "RightIn", SkinRgb(212, 208, 200));
    rightOut = GetSkinColor("FRAMECOLOR", "RightOut", SkinRgb(255, 255, 255));
}

CString CGameSkinManagerCore::GetSkinPathForCommand(UINT command)
{
    int index = SkinIndexOfCommand(command);
    auto found = m_index.find(index);
    // An id outside the menu's range arrives here as -1, which is no key of the index.
    if (index < 0 || found == m_index.end()) {
        return CString();
    }
    const CString& path = found->second;
    // The file is looked up again because the skin may have been deleted since the index was
    // filled.
    if (!FileExists(path) || IsCurrentSkin(path)) {
        return CString();
    }
    return path;
}

std::vector<SkinMenuEntry> CGameSkinManagerCore::GetSkinMenuEntries()
{
    std::vector<SkinMenuEntry> entries;
    for (const auto& [index, path] : m_index) {
        SkinMenuEntry entry;
        entry.id = kSkinCommandFirst + static_cast<UINT>(index);
        entry.text = GetSkinName(path);
        entry.checked = IsCurrentSkin(path) ? true : false;
        entries.push_back(entry);
    }
    // With no skins the separator is left out and the more-skins item stands alone.
    if (!entries.empty()) {
        entries.push_back(SkinMenuEntry{});
    }
    SkinMenuEntry more;
    more.id = kSkinCommandMore;
    more.text = kSkinMoreText;
    entries.push_back(more);
    return entries;
}

int CGameSkinManagerCore::ReadSkinInt(const char* section, const char* key, int def)
{
    // Without a skin there is no file to read: never the system's default INI.
    if (m_currentPath.IsEmpty()) {
        return def;
    }
    return m_profile.GetInt(section, key, def, m_currentPath);
}

CString CGameSkinManagerCore::ReadSkinString(const char* section, const char* key, int size)
{
    if (m_currentPath.IsEmpty() || size <= 0) {
        return CString();
    }
    std::string buffer(static_cast<size_t>(size), '\0');
    // The store writes into the string's own storage, size counting the terminator; reading it
    // back as a C string drops the unused zeros.
    m_profile.GetString(section, key, "", buffer.data(), size, m_currentPath);
    return CString(TrimBlanks(buffer.data()));
}
