// The chat display: markup appended run by run, pictures, links, scrolling.
#include "chatrichedit.h"

#include "bitmapdataobject.h"
#include "richeditlibrary.h"

#include "yat_util.h"
#include "yatlog.h"

#include <cstdio>
#include <cstring>
#include <string>

CChatRichEdit::~CChatRichEdit()
{
    POSITION pos = m_linkMap.GetStartPosition();
    while (pos) {
        CString key;
        void* value = nullptr;
        m_linkMap.GetNextAssoc(pos, key, value);
        delete static_cast<MarkupCharFormat*>(value);
    }
    m_linkMap.RemoveAll();
}

BOOL CChatRichEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!InitRichEditLibrary()) {
        return FALSE;
    }
    m_creating = true;
    BOOL created = CRichEditCtrl::Create(style, rect, parent, id);
    m_creating = false;
    if (created) {
        LimitText(kChatTextLimit);
    }
    return created;
}

void CChatRichEdit::PreSubclassWindow()
{
    CRichEditCtrl::PreSubclassWindow();
    if (!m_creating) {
        LimitText(kChatTextLimit);
    }
}

void CChatRichEdit::SetDefaultFont()
{
    HFONT font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                               CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, kMarkupDefaultFace);
    if (!font) {
        return;
    }
    SetFont(font, TRUE);
    // The font set before is deleted only now that the window holds this one.
    m_font.Attach(font);
}

BOOL CChatRichEdit::AppendMarkupText(const char* text)
{
    int linesBefore = GetLineCount();
    m_appendedLinks.clear();
    for (std::string_view piece : SplitMarkupText(text ? text : "")) {
        if (!AppendMarkupSegment(piece)) {
            return FALSE;
        }
    }
    if (!m_appendedLinks.empty() && SendMessage(EM_GETAUTOURLDETECT)) {
        // The control's address detection takes the link mark off text that
        // is no address whenever the paragraph changes: mark the tagged
        // links again once the whole text is in.
        CHARFORMATA link = {};
        link.dwMask = CFM_LINK;
        link.dwEffects = CFE_LINK;
        for (CHARRANGE& range : m_appendedLinks) {
            SetSel(range);
            SetSelectionCharFormat(link);
        }
        SetSel(-1, -1);
        HideSelection(TRUE, FALSE);
    }
    int linesAfter = GetLineCount();
    unsigned flags = 0;
    GetOSFlags(&flags);
    if (flags < OS_NT4) {
        // Windows 9x, Win32s or an unknown version: scroll by the lines added.
        LineScroll(linesAfter - linesBefore);
    } else {
        SendMessage(WM_VSCROLL, SB_BOTTOM);
    }
    return TRUE;
}

BOOL CChatRichEdit::AppendMarkupSegment(std::string_view piece)
{
    if (piece.empty()) {
        return TRUE;
    }
    CHARFORMATA format = {};
    GetDefaultCharFormat(format);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK;
    format.dwEffects &= ~static_cast<DWORD>(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK | CFE_AUTOCOLOR);
    format.bCharSet = kMarkupCharset;

    MarkupTag record = {};
    std::string_view tag, text;
    bool tagged = SplitMarkupSegment(piece, tag, text);
    if (tagged) {
        if (!ParseMarkupTag(tag, record)) {
            return FALSE;
        }
        const MarkupCharFormat& f = record.format;
        format.yHeight = f.size;
        format.crTextColor = f.color;
        static_assert(sizeof(format.szFaceName) == sizeof(f.face));
        memcpy(format.szFaceName, f.face, sizeof(f.face));
        format.dwEffects |=
            ((f.effects & MARKUP_BOLD) ? CFE_BOLD : 0) | ((f.effects & MARKUP_ITALIC) ? CFE_ITALIC : 0) |
            ((f.effects & MARKUP_UNDERLINE) ? CFE_UNDERLINE : 0) | ((f.effects & MARKUP_LINK) ? CFE_LINK : 0);
    }

    std::string inserted(text);
    SetSel(-1, -1);
    long start = 0;
    long end = 0;
    GetSel(start, end);
    // Inserted in its format: the control's detection of web addresses runs
    // as text is inserted, and would be undone by a later format change.
    SetSelectionCharFormat(format);
    ReplaceSel(inserted.c_str());

    if (tagged && (record.format.effects & MARKUP_LINK)) {
        void* value = nullptr;
        if (m_linkMap.Lookup(inserted.c_str(), value)) {
            *static_cast<MarkupCharFormat*>(value) = record.format;
        } else {
            m_linkMap.SetAt(inserted.c_str(), new MarkupCharFormat(record.format));
        }
    }

    // The run's format again, over what the insertion made of it; a run that
    // is no link leaves the link marks the control gave addresses in it.
    if (!(format.dwEffects & CFE_LINK)) {
        format.dwMask &= ~static_cast<DWORD>(CFM_LINK);
    }
    SetSel(start, -1);
    SetSelectionCharFormat(format);
    HideSelection(TRUE, FALSE);
    if (format.dwEffects & CFE_LINK) {
        CHARRANGE range = {};
        GetSel(range);
        m_appendedLinks.push_back(range);
    }
    return TRUE;
}

BOOL CChatRichEdit::ParseMarkupTag(std::string_view tag, MarkupTag& record)
{
    MarkupLimits limits;
    limits.maxFontSize = m_maxFontSize;
    limits.linksAllowed = m_linksAllowed != 0;
    ::ParseMarkupTag(tag, limits, record);
    if (record.hasPicture) {
        HRESULT hr = InsertFacePicture(record.picture);
        if (FAILED(hr)) {
            // No exception leaves the window procedure: the error goes to
            // the log, and the caller stops the append.
            YatLogPrintf("chat face %d not inserted: OLE error 0x%08lX", record.picture,
                         static_cast<unsigned long>(hr));
            return FALSE;
        }
    }
    return TRUE;
}

HRESULT CChatRichEdit::InsertFacePicture(int n)
{
    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s%d.bmp", m_faceFolder.GetString(), n);
    if (length < 0 || length >= static_cast<int>(sizeof path)) {
        return S_OK;  // longer than the system's paths: there is no such file
    }
    if (!PathExists(path, 0)) {
        return S_OK;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap) {
        return S_OK;
    }
    SetSel(-1, -1);
    IRichEditOle* ole = GetIRichEditOle();
    HRESULT hr = InsertRichEditBitmap(ole, bitmap);
    if (ole) {
        ole->Release();
    }
    return hr;
}

CString CChatRichEdit::LookupLinkFormat(const char* text) const
{
    void* value = nullptr;
    if (!text || !m_linkMap.Lookup(text, value)) {
        return CString();
    }
    return CString(static_cast<const MarkupCharFormat*>(value)->linkTarget);
}
