// The client's binding to the skin engine DLL qmSkin.dll, made at run time:
// LoadLibrary, then GetProcAddress of each entry, the named ones by name and
// the others by ordinal. Every call is null-safe: without the DLL, or
// without one of its entries, that call does nothing and gives its "no
// engine" answer, so the client runs unskinned.
#pragma once

#include "mfc/winsys.h"

// The engine's entries. Every one is __stdcall.
typedef int(WINAPI* SkinLoadProc)(LPCSTR iniPath, int flags);             // ordinal 3
typedef void(WINAPI* SkinUnloadProc)();                                   // ordinal 2
typedef int(WINAPI* SkinSwitchProc)(LPCSTR iniPath, int flags);           // ordinal 5
typedef BOOL(WINAPI* SkinAttachProc)(HWND window, int flags);             // ordinal 12
typedef BOOL(WINAPI* SkinSetNoSkinProc)(HWND window, int skinned);        // ordinal 37
typedef void(WINAPI* SkinBeforeHideProc)(HWND window);                    // ordinal 39
typedef HBITMAP(WINAPI* SkinGetBitmapResProc)(LPCSTR key);                // by name
typedef void(WINAPI* SkinSetBackgroundDCProc)(HWND window, HDC dc);       // by name
typedef void(WINAPI* SkinSetDialogEraseBkgndProc)(HWND dialog, BOOL on);  // by name

constexpr WORD kSkinOrdinalUnload = 2;
constexpr WORD kSkinOrdinalLoad = 3;
constexpr WORD kSkinOrdinalSwitch = 5;
constexpr WORD kSkinOrdinalAttach = 12;
constexpr WORD kSkinOrdinalSetNoSkin = 37;
constexpr WORD kSkinOrdinalBeforeHide = 39;
constexpr const char kSkinEngineDll[] = "qmSkin.dll";

// Results of the load and switch entries. 0 is also the binding's answer
// when the engine or the entry is missing.
constexpr int kSkinLoaded = 1;
constexpr int kSkinNotLoaded = 0;
constexpr int kSkinNoFile = -1;   // skin.ini missing or unreadable
constexpr int kSkinBadIni = -2;   // skin.ini is not an INI file
constexpr int kSkinBadArgs = -3;  // no path given

class CSkinEngineBinding {
public:
    CSkinEngineBinding() = default;
    ~CSkinEngineBinding() { Release(); }
    CSkinEngineBinding(const CSkinEngineBinding&) = delete;
    CSkinEngineBinding& operator=(const CSkinEngineBinding&) = delete;

    // Loads the DLL (a path or a bare name) and binds what it exports; false
    // when the DLL cannot be loaded. A bound binding is released first.
    bool Bind(const char* dllPath = kSkinEngineDll)
    {
        Release();
        m_module = LoadLibraryA(dllPath);
        if (m_module == nullptr) {
            return false;
        }
        m_load = Entry<SkinLoadProc>(MAKEINTRESOURCEA(kSkinOrdinalLoad));
        m_unload = Entry<SkinUnloadProc>(MAKEINTRESOURCEA(kSkinOrdinalUnload));
        m_switch = Entry<SkinSwitchProc>(MAKEINTRESOURCEA(kSkinOrdinalSwitch));
        m_attach = Entry<SkinAttachProc>(MAKEINTRESOURCEA(kSkinOrdinalAttach));
        m_setNoSkin = Entry<SkinSetNoSkinProc>(MAKEINTRESOURCEA(kSkinOrdinalSetNoSkin));
        m_beforeHide = Entry<SkinBeforeHideProc>(MAKEINTRESOURCEA(kSkinOrdinalBeforeHide));
        m_getBitmapRes = Entry<SkinGetBitmapResProc>("skinppGetBitmapRes");
        m_setBackgroundDC = Entry<SkinSetBackgroundDCProc>("skinppSetBackgroundDC");
        m_setDialogEraseBkgnd = Entry<SkinSetDialogEraseBkgndProc>("skinppSetDialogEraseBkgnd");
        return true;
    }

    // Frees the DLL (its bitmaps go with it) and forgets every entry.
    void Release()
    {
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
        m_module = nullptr;
        m_load = nullptr;
        m_unload = nullptr;
        m_switch = nullptr;
        m_attach = nullptr;
        m_setNoSkin = nullptr;
        m_beforeHide = nullptr;
        m_getBitmapRes = nullptr;
        m_setBackgroundDC = nullptr;
        m_setDialogEraseBkgnd = nullptr;
    }

    bool IsBound() const { return m_module != nullptr; }
    HMODULE Module() const { return m_module; }

    int LoadSkin(LPCSTR iniPath, int flags) { return m_load ? m_load(iniPath, flags) : kSkinNotLoaded; }
    void UnloadSkin()
    {
        if (m_unload) {
            m_unload();
        }
    }
    int SwitchSkin(LPCSTR iniPath, int flags) { return m_switch ? m_switch(iniPath, flags) : kSkinNotLoaded; }
    BOOL AttachWindow(HWND window, int flags) { return m_attach ? m_attach(window, flags) : FALSE; }
    BOOL SetNoSkin(HWND window, int skinned) { return m_setNoSkin ? m_setNoSkin(window, skinned) : FALSE; }
    void BeforeHide(HWND window)
    {
        if (m_beforeHide) {
            m_beforeHide(window);
        }
    }
    HBITMAP GetBitmapRes(LPCSTR key) { return m_getBitmapRes ? m_getBitmapRes(key) : nullptr; }
    void SetBackgroundDC(HWND window, HDC dc)
    {
        if (m_setBackgroundDC) {
            m_setBackgroundDC(window, dc);
        }
    }
    void SetDialogEraseBkgnd(HWND dialog, BOOL on)
    {
        if (m_setDialogEraseBkgnd) {
            m_setDialogEraseBkgnd(dialog, on);
        }
    }

    // Whether each entry was found (for diagnostics and tests).
    bool HasLoad() const { return m_load != nullptr; }
    bool HasUnload() const { return m_unload != nullptr; }
    bool HasSwitch() const { return m_switch != nullptr; }
    bool HasAttach() const { return m_attach != nullptr; }
    bool HasSetNoSkin() const { return m_setNoSkin != nullptr; }
    bool HasBeforeHide() const { return m_beforeHide != nullptr; }
    bool HasGetBitmapRes() const { return m_getBitmapRes != nullptr; }
    bool HasSetBackgroundDC() const { return m_setBackgroundDC != nullptr; }
    bool HasSetDialogEraseBkgnd() const { return m_setDialogEraseBkgnd != nullptr; }

private:
    // GetProcAddress gives a generic pointer; the entry's own type is ours to
    // state (the cast through void* keeps -Wcast-function-type quiet).
    template <typename Proc> Proc Entry(LPCSTR name) const
    {
        return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }

    HMODULE m_module = nullptr;
    SkinLoadProc m_load = nullptr;
    SkinUnloadProc m_unload = nullptr;
    SkinSwitchProc m_switch = nullptr;
    SkinAttachProc m_attach = nullptr;
    SkinSetNoSkinProc m_setNoSkin = nullptr;
    SkinBeforeHideProc m_beforeHide = nullptr;
    SkinGetBitmapResProc m_getBitmapRes = nullptr;
    SkinSetBackgroundDCProc m_setBackgroundDC = nullptr;
    SkinSetDialogEraseBkgndProc m_setDialogEraseBkgnd = nullptr;
};
