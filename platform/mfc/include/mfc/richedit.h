// CRichEditCtrl: the rich-text control of our MFC layer, the "RichEdit20A"
// class of RICHED20.DLL (rich edit 2.0), loaded by AfxInitRichEdit. Thin
// wrappers over the control's messages, with the character positions of rich
// edit (one position a character, a paragraph break one position). Windows
// only; the window must belong to the calling thread.
#pragma once

#include "mfc/cstring.h"
#include "mfc/wnd.h"
#include "mfc/winsys.h"

#include <richedit.h>
#include <richole.h>

// Loads RICHED20.DLL once per process (it stays loaded), so that
// "RichEdit20A" windows, in code and in dialog templates, can be made.
// FALSE when the library cannot be loaded.
BOOL AfxInitRichEdit();

class CRichEditCtrl : public CWnd {
public:
    CRichEditCtrl() = default;

    // A "RichEdit20A" child window; AfxInitRichEdit must have succeeded.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(RICHEDIT_CLASSA, nullptr, style, rect, parent, id);
    }

    // Lines and scrolling.
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    BOOL LineScroll(int lines, int chars = 0)
    {
        return static_cast<BOOL>(SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), static_cast<LPARAM>(lines)));
    }

    // The selection; -1 as the end means the end of the text, (-1, -1) the
    // caret at the end.
    void SetSel(long start, long end)
    {
        CHARRANGE range = {start, end};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void GetSel(long& start, long& end) const
    {
        CHARRANGE range = {0, 0};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        start = range.cpMin;
        end = range.cpMax;
    }
    void GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    // The selected text in the ANSI code page.
    CString GetSelText() const;
    void ReplaceSel(const char* text, BOOL canUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
    }
    // Deletes the selection.
    void Clear() { SendMessage(WM_CLEAR); }
    void HideSelection(BOOL hide, BOOL permanent)
    {
        SendMessage(EM_HIDESELECTION, static_cast<WPARAM>(hide), static_cast<LPARAM>(permanent));
    }

    // Character formats; the members set cbSize. The get forms return the
    // mask of what is the same over the whole selection.
    BOOL SetSelectionCharFormat(CHARFORMATA& format)
    {
        format.cbSize = sizeof(format);
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    DWORD GetSelectionCharFormat(CHARFORMATA& format) const
    {
        format.cbSize = sizeof(format);
        return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    DWORD GetDefaultCharFormat(CHARFORMATA& format) const
    {
        format.cbSize = sizeof(format);
        return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
    }

    // The most characters typing may enter (EM_EXLIMITTEXT: beyond 64K).
    void LimitText(long chars = 0) { SendMessage(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(chars)); }
    long GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }

    // Notifications sent to the parent (ENM_LINK for EN_LINK, ...).
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    DWORD SetEventMask(DWORD mask)
    {
        return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask)));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE)
    {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
    }

    // The control's OLE interface, with a reference the caller releases;
    // null when the control has none.
    IRichEditOle* GetIRichEditOle() const
    {
        IRichEditOle* ole = nullptr;
        SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
        return ole;
    }
};
