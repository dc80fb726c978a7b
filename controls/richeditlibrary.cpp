// Loading the rich-text library once per process.
#include "richeditlibrary.h"

#include "mfc/richedit.h"

#include <ole2.h>

namespace {
CRichEditLibrary g_richEditLibrary;
}

CRichEditLibrary::~CRichEditLibrary()
{
    if (m_hModule) {
        ::FreeLibrary(m_hModule);
    }
}

int InitRichEditLibrary()
{
    if (!AfxInitRichEdit()) {
        return 0;
    }
    if (!g_richEditLibrary.m_hModule) {
        g_richEditLibrary.m_hModule = ::LoadLibraryA("RICHED20.DLL");
        if (g_richEditLibrary.m_hModule) {
            // Face pictures are OLE objects: OLE on this (the UI) thread, for
            // the process's life.
            ::OleInitialize(nullptr);
        }
    }
    return g_richEditLibrary.m_hModule ? 1 : 0;
}
