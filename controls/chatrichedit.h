// CChatRichEdit: the read-only chat display. It appends chat markup (see
// chatmarkup.h) at the end, each run in its tag's size, colour, face and
// effects, face pictures as static OLE pictures; it keeps the target of
// every link run by the run's text, and scrolls to the newest line. The
// owner configures it, feeds it and handles EN_LINK. Windows only.
#pragma once

#include "chatmarkup.h"

#include "mfc/collections.h"
#include "mfc/gdi.h"
#include "mfc/richedit.h"

#include <string_view>
#include <vector>

// Characters the display holds before the system refuses more: far above
// the control's default of 32767, so a long session keeps showing lines.
constexpr long kChatTextLimit = 16 * 1024 * 1024;

class CChatRichEdit : public CRichEditCtrl {
public:
    CChatRichEdit() = default;
    ~CChatRichEdit() override;

    // Automatic detection of web addresses, shown as link runs.
    virtual void SetAutoUrlDetect(BOOL on) { SendMessage(EM_AUTOURLDETECT, static_cast<WPARAM>(on)); }
    // Loads the library (InitRichEditLibrary) and makes a "RichEdit20A" window.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The folder of the face pictures, ending in a backslash.
    void SetFaceDirectory(const char* folder) { m_faceFolder = folder; }
    // Read while each tag is read.
    void SetLinksAllowed(int allowed) { m_linksAllowed = allowed; }
    void SetMaxFontSize(int twips) { m_maxFontSize = twips; }
    // 9-point "宋体" (12 pixels high) as the control's font.
    void SetDefaultFont();

    // Appends markup text at the end and scrolls to it. FALSE when a face
    // picture's OLE step failed: what came before stays, the rest is not
    // appended and nothing scrolls.
    BOOL AppendMarkupText(const char* text);
    // One piece (a tag and its text, or plain text); FALSE as above.
    BOOL AppendMarkupSegment(std::string_view piece);
    // Reads a tag into record; a "z=" picture is inserted at once.
    BOOL ParseMarkupTag(std::string_view tag, MarkupTag& record);
    // Inserts picture "<face folder><n>.bmp" at the end when the file exists
    // and loads; S_OK also when there is none. The OLE error otherwise.
    HRESULT InsertFacePicture(int n);
    // The target stored for a link run's text; empty when there is none.
    CString LookupLinkFormat(const char* text) const;

protected:
    // Raises the text limit (kChatTextLimit) of a subclassed window.
    void PreSubclassWindow() override;

private:
    int m_maxFontSize = kMarkupDefaultMaxFontSize;
    CFont m_font;
    CString m_faceFolder;
    int m_linksAllowed = 1;
    // Displayed link text -> MarkupCharFormat*, owned; 17 buckets.
    CMapStringToPtr m_linkMap;
    // While Create runs, the window does not exist yet in PreSubclassWindow.
    bool m_creating = false;
    // The link runs of the append in progress.
    std::vector<CHARRANGE> m_appendedLinks;
};
