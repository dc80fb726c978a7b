// The DLL's entries. No C++ exception leaves one: a failure gives the
// entry's "nothing done" answer.
#include "engine.h"

#include "skin/skin_engine.h"

extern "C" {

int WINAPI SkinEngineLoad(LPCSTR iniPath, int flags)
{
    try {
        return CSkinEngine::Get().Load(iniPath, true);
    } catch (...) {
        return kSkinNotLoaded;
    }
}

void WINAPI SkinEngineUnload()
{
    try {
        CSkinEngine::Get().Unload();
    } catch (...) {
    }
}

int WINAPI SkinEngineSwitch(LPCSTR iniPath, int flags)
{
    try {
        return CSkinEngine::Get().Load(iniPath, true);
    } catch (...) {
        return kSkinNotLoaded;
    }
}

BOOL WINAPI SkinEngineAttach(HWND window, int flags)
{
    try {
        return CSkinEngine::Get().Attach(window);
    } catch (...) {
        return FALSE;
    }
}

BOOL WINAPI SkinEngineSetNoSkin(HWND window, int skinned)
{
    try {
        return CSkinEngine::Get().SetNoSkin(window, skinned != 0);
    } catch (...) {
        return FALSE;
    }
}

void WINAPI SkinEngineBeforeHide(HWND window)
{
    try {
        CSkinEngine::Get().BeforeHide(window);
    } catch (...) {
    }
}

HBITMAP WINAPI skinppGetBitmapRes(LPCSTR key)
{
    try {
        return key != nullptr ? CSkinEngine::Get().Bitmap(key) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void WINAPI skinppSetBackgroundDC(HWND window, HDC dc)
{
    try {
        CSkinEngine::Get().SetBackgroundDC(window, dc);
    } catch (...) {
    }
}

void WINAPI skinppSetDialogEraseBkgnd(HWND dialog, BOOL on)
{
    try {
        CSkinEngine::Get().SetDialogErase(dialog, on != FALSE);
    } catch (...) {
    }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        CSkinEngine::Get().SetModule(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // FreeLibrary before the unload entry: no procedure of ours may stay
        // on a window, no bitmap outlive the DLL. At process exit (reserved
        // set) the system frees everything.
        try {
            CSkinEngine::Get().Unload();
        } catch (...) {
        }
    }
    return TRUE;
}

}  // extern "C"
