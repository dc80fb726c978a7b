// The rich-text library of the chat display, loaded once at start-up:
// InitRichEditLibrary runs the layer's rich-edit initialisation, loads
// RICHED20.DLL into the one CRichEditLibrary (freed at process exit) and
// initialises OLE on the calling thread, the UI thread, for the display's
// pictures. Windows only.
#pragma once

#include "mfc/winsys.h"

class CRichEditLibrary {
public:
    CRichEditLibrary() = default;
    ~CRichEditLibrary();
    CRichEditLibrary(const CRichEditLibrary&) = delete;
    CRichEditLibrary& operator=(const CRichEditLibrary&) = delete;

    HMODULE m_hModule = nullptr;
};

// 1 when the library is loaded (now or before), 0 when the initialisation or
// the load failed. Call it on the UI thread.
int InitRichEditLibrary();
