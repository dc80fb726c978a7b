// The link label: colours, hover with capture, cursor and tooltip.
#include "link_label.h"

#include <string>

// Dresses a static control as a link. PreSubclassWindow does the setup once the window is
// attached: text, font, size, cursor, then tooltip. After that m_hovering links the handlers:
// OnMouseMove flips it and redraws at once, and CtlColor picks the text colour from it during that
// paint. m_ownsCursor records whether m_cursor is the label's own copy, which it must destroy, or
// the caller's.
BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CLinkLabel::CLinkLabel() : m_look(::GetSysColor(COLOR_HIGHLIGHT)) {}

CLinkLabel::~CLinkLabel()
{
    if (m_ownsCursor && m_cursor) {
        ::DestroyCursor(m_cursor);
    }
}

void CLinkLabel::SetColors(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_look.SetColors(link, visited, hover, ::GetSysColor(COLOR_HIGHLIGHT));
    if (m_hWnd) {
        Invalidate();
    }
}

void CLinkLabel::SetLinkCursor(HCURSOR cursor)
{
    if (m_ownsCursor && m_cursor) {
        ::DestroyCursor(m_cursor);
    }
    m_cursor = cursor;
    m_ownsCursor = false;
}

void CLinkLabel::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control is transparent to the mouse and would get no moves to
    // hover on.
    ModifyStyle(0, SS_NOTIFY);
    if (m_linkText.IsEmpty()) {
        GetWindowText(m_linkText);
    }
    LOGFONTA lf{};
    HFONT current = GetFontHandle();
    if (!current) {
        current = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    }
    if (::GetObjectA(current, sizeof(lf), &lf)) {
        lf.lfUnderline = m_underline ? TRUE : FALSE;
        // The font object must be empty before it can take a new handle.
        m_font.DeleteObject();
        if (m_font.CreateFontIndirect(&lf)) {
            SetFont(m_font, TRUE);
        }
    }
    SizeToText();
    LoadHandCursor();
    if (!m_tooltip.m_hWnd && m_tooltip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_tooltip.AddTool(this, m_linkText, &client, 1);
    }
    CStatic::PreSubclassWindow();
}

void CLinkLabel::SizeToText()
{
    if (!m_autoSize || !m_hWnd) {
        return;
    }
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    CSize text = dc.GetTextExtent(m_linkText);
    if (old) {
        dc.SelectObject(old);
    }
    CRect window;
    GetWindowRect(&window);
    CWnd* parent = GetParent();
    if (parent) {
        // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect
        // gives screen ones.
        parent->ScreenToClient(&window);
    }
    CRect fitted = CLinkLabelLook::SizeToText(window, text, GetStyle());
    SetWindowPos(nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkLabel::LoadHandCursor()
{
    if (m_cursor) {
        return;
    }
    char windows[MAX_PATH] = {};
    UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length, and the buffer then holds no
    // usable path.
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    std::string path = std::string(windows) + "\\winhlp32.exe";
    // Only its resources are needed: mapped as data, nothing of it runs.
    HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        return;
    }
    HCURSOR hand = ::LoadCursorA(module, MAKEINTRESOURCEA(106));
    if (hand) {
        // The copy must be made before the module is freed, because the loaded cursor belongs to
        // that module.
        m_cursor = static_cast<HCURSOR>(::CopyImage(hand, IMAGE_CURSOR, 0, 0, 0));
        m_ownsCursor = m_cursor != nullptr;
    }
    ::FreeLibrary(module);
}

BOOL CLinkLabel::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.m_hWnd) {
        m_tooltip.RelayEvent(msg);
    }
    return CStatic::PreTranslateMessage(msg);
}

HBRUSH CLinkLabel::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(m_look.TextColour(m_hovering, m_visited));
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_cursor) {
        return FALSE;
    }
    ::SetCursor(m_cursor);
    return TRUE;
}

void CLinkLabel::OnMouseMove(UINT flags, CPoint point)
{
    CStatic::OnMouseMove(flags, point);
    if (!m_hovering) {
        // Set before the redraw, which paints synchronously and reads the flag through CtlColor.
        m_hovering = true;
        RedrawNow();
        SetCapture();
        return;
    }
    CRect client;
    GetClientRect(&client);
    // With the capture held, moves outside the label arrive here too; the first one ends the hover
    // and gives the capture back.
    if (client.PtInRect(point)) {
        return;
    }
    m_hovering = false;
    ::ReleaseCapture();
    RedrawNow();
}
