// The skin and its bitmaps: reading skin.ini, loading pictures by key, and
// the engine's lifetime.
#include "engine.h"

#include "skin/skin_engine.h"

namespace {

// The whole file, at most limit + 1 bytes (so a larger file is seen as one);
// false when it cannot be opened or read.
bool ReadFileText(const char* path, size_t limit, std::string& text)
{
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Sized one past the limit, then cut to the bytes really read, so an empty file gives an empty
    // string and success.
    text.assign(limit + 1, '\0');
    DWORD got = 0;
    BOOL ok = ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    if (!ok) {
        return false;
    }
    text.resize(got);
    return true;
}

}  // namespace

CSkinEngine& CSkinEngine::Get()
{
    // Never destroyed: the DLL's detach unloads it explicitly, and nothing
    // may run after the run time's own exit code.
    static CSkinEngine* engine = new CSkinEngine();
    return *engine;
}

CSkinEngine::CSkinEngine()
{
    InitializeCriticalSection(&m_lock);
}

// Reads and parses into a new Skin before taking the lock, so a missing or malformed file leaves
// the current skin in place.
int CSkinEngine::Load(const char* iniPath, bool repaint)
{
    if (iniPath == nullptr || *iniPath == '\0') {
        return kSkinBadArgs;
    }
    auto skin = std::make_unique<Skin>();
    std::string text;
    if (!ReadFileText(iniPath, CSkinIni::kMaxTextBytes, text)) {
        return kSkinNoFile;
    }
    if (!skin->ini.Parse(text)) {
        return kSkinBadIni;
    }
    skin->iniPath = iniPath;
    skin->folder = SkinFolderOf(iniPath);
    CLock lock(m_lock);
    // The old bitmaps are not deleted here but moved to m_retired, which Unload empties. Reloading
    // often therefore keeps each replaced skin's bitmaps in memory until then.
    if (m_skin) {
        for (auto& [key, bitmap] : m_skin->bitmaps) {
            if (bitmap != nullptr) {
                m_retired.push_back(bitmap);  // callers may still hold them
            }
        }
    }
    m_skin = std::move(skin);
    if (repaint) {
        RedrawAll();
    }
    return kSkinLoaded;
}

// Windows are invalidated first, while the sets still list them, so that they repaint without the
// skin. Bitmaps handed out by Bitmap() are deleted here, and callers must not use them afterwards.
void CSkinEngine::Unload()
{
    CLock lock(m_lock);
    for (HWND button : m_buttons) {
        if (IsWindow(button)) {
            InvalidateRect(button, nullptr, TRUE);
        }
    }
    for (HWND dialog : m_dialogs) {
        if (IsWindow(dialog)) {
            InvalidateRect(dialog, nullptr, TRUE);
        }
    }
    // Forget clears the sets' entries one by one.
    while (!m_buttons.empty()) {
        Forget(*m_buttons.begin());
    }
    while (!m_dialogs.empty()) {
        Forget(*m_dialogs.begin());
    }
    for (auto& [thread, hook] : m_hooks) {
        UnhookWindowsHookEx(hook);
    }
    m_hooks.clear();
    m_attached.clear();
    m_noSkin.clear();
    m_hot = nullptr;
    for (auto& [window, backdrop] : m_backdrops) {
        DeleteObject(backdrop.bitmap);
    }
    m_backdrops.clear();
    // The map holds plain handles, so they must be deleted before reset() discards it.
    if (m_skin) {
        for (auto& [key, bitmap] : m_skin->bitmaps) {
            if (bitmap != nullptr) {
                DeleteObject(bitmap);
            }
        }
    }
    m_skin.reset();
    for (HBITMAP bitmap : m_retired) {
        DeleteObject(bitmap);
    }
    m_retired.clear();
}

// Loads on first use and caches under the folded key, so spellings that fold alike share one
// bitmap. The engine keeps ownership: callers must not delete the handle.
HBITMAP CSkinEngine::Bitmap(const std::string& key)
{
    CLock lock(m_lock);
    if (!m_skin || key.empty()) {
        return nullptr;
    }
    std::string folded = CSkinIni::Fold(key);
    auto found = m_skin->bitmaps.find(folded);
    if (found != m_skin->bitmaps.end()) {
        return found->second;
    }
    HBITMAP bitmap = nullptr;
    std::string name = m_skin->ini.Get("BitmapResource", key);
    if (IsSkinFileName(name)) {
        std::string path = m_skin->folder + name;
        // Leaves room for the terminator: with MAX_PATH at 260, the longest path accepted has 259
        // characters.
        if (path.size() < MAX_PATH) {
            bitmap = static_cast<HBITMAP>(
                LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        }
    }
    // A failure is stored as null too, so a missing picture is not looked for on disk at every
    // paint. It is tried again only after a new Load.
    m_skin->bitmaps.emplace(folded, bitmap);
    return bitmap;
}

// Only marks the windows, frames and children included; the painting follows when they handle
// their messages. Load calls this with the lock held, after the new skin is in place.
void CSkinEngine::RedrawAll()
{
    for (HWND window : m_attached) {
        if (IsWindow(window)) {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
    for (HWND dialog : m_dialogs) {
        if (IsWindow(dialog)) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
}
