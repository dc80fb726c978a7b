// The rich-text control: loading its library and reading the selection.
#include "mfc/richedit.h"

#include <algorithm>
#include <vector>

BOOL AfxInitRichEdit()
{
    // Loaded at the first call, kept for the process.
    static const HMODULE module = ::LoadLibraryA("RICHED20.DLL");
    return module != nullptr;
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE range = {0, 0};
    GetSel(range);
    if (range.cpMax <= range.cpMin) {
        return CString();
    }
    // EM_GETSELTEXT takes no buffer size: room for every character at the
    // code page's widest, and for paragraph breaks given as "\r\n".
    CPINFO info = {};
    UINT widest = ::GetCPInfo(CP_ACP, &info) ? info.MaxCharSize : 2;
    size_t perChar = std::max<size_t>(widest, 2);
    std::vector<char> buffer((static_cast<size_t>(range.cpMax - range.cpMin) + 1) * perChar + 1, '\0');
    LRESULT copied = SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    if (copied <= 0) {
        return CString();
    }
    size_t length = std::min(static_cast<size_t>(copied), buffer.size() - 1);
    return CString(buffer.data(), static_cast<int>(length));
}
