// The image button: icons, state colours, hover tracking and drawing.
#include "image_button.h"

#include <vector>

// Runs a button that paints itself from stored state. Mouse, focus, enable and check messages
// update the hover and check fields and ask for a repaint; DrawItem later combines those fields
// with the item state and asks m_look for colours, icon choice and positions. PreSubclassWindow
// must read the original style before it switches the window to owner drawing, because check-box
// mode and the default flag come from it. The icon handles belong to the button and are replaced
// through SetIcon.
BEGIN_MESSAGE_MAP(CImageButton, CButton)
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
ON_MESSAGE(BM_SETCHECK, OnSetCheckMessage)
ON_MESSAGE(BM_GETCHECK, OnGetCheckMessage)
ON_WM_GETDLGCODE()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_KILLFOCUS()
ON_WM_CANCELMODE()
ON_WM_ACTIVATE()
ON_WM_ENABLE()
ON_WM_SYSCOLORCHANGE()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CImageButton::CImageButton() : m_look(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNTEXT)) {}

CImageButton::~CImageButton()
{
    FreeImages();
}

// ---- icons ----

void CImageButton::FreeImages()
{
    for (Icon& icon : m_icons) {
        if (icon.handle) {
            ::DestroyIcon(icon.handle);
        }
        // Clearing the entry keeps a later call, such as the destructor's, from destroying the
        // same handle twice.
        icon = Icon{};
    }
}

bool CImageButton::QueryIcon(HICON icon, Icon* out)
{
    // GetIconInfo hands over new copies of both bitmaps, which must be deleted here even though
    // only the hotspot is used.
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) {
        return false;
    }
    if (info.hbmMask) {
        ::DeleteObject(info.hbmMask);
    }
    if (info.hbmColor) {
        ::DeleteObject(info.hbmColor);
    }
    out->handle = icon;
    // An icon's hotspot is its centre, so 16 stands for a width of 32.
    out->width = static_cast<int>(info.xHotspot) * 2;
    out->height = static_cast<int>(info.yHotspot) * 2;
    return true;
}

int CImageButton::SetIconResource(UINT iconId, INT_PTR secondId)
{
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    // Zero sizes without the default-size flag load the image at the resource's own size.
    HICON first = static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(iconId), IMAGE_ICON, 0, 0, 0));
    HICON second = nullptr;
    if (secondId == -2) {
        // The marker is passed on as it is; SetIcon makes the copy once the first icon has been
        // accepted.
        second = GrayIconRequest();
    } else if (secondId != 0) {
        second = static_cast<HICON>(
            ::LoadImageA(module, MAKEINTRESOURCEA(static_cast<UINT_PTR>(secondId)), IMAGE_ICON, 0, 0, 0));
    }
    return SetIcon(first, second);
}

int CImageButton::SetIcon(HICON icon, HICON second)
{
    // The old icons are destroyed before the new ones are looked at, so the caller must not pass a
    // handle the button already holds.
    FreeImages();
    if (!QueryIcon(icon, &m_icons[0])) {
        FreeImages();
        return CImageButtonLook::invalidIcon;
    }
    if (second == GrayIconRequest()) {
        // If no grey copy can be made this becomes null, and the button goes on with the first
        // icon alone.
        second = CreateGrayIcon(icon);
    }
    if (second && !QueryIcon(second, &m_icons[1])) {
        // The first icon was taken over above, so it is destroyed here as well and the button ends
        // up with none.
        FreeImages();
        return CImageButtonLook::invalidIcon;
    }
    Redraw(TRUE);
    return CImageButtonLook::ok;
}

HICON CImageButton::CreateGrayIcon(HICON icon)
{
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) {
        return nullptr;
    }
    HICON grey = nullptr;
    BITMAP colour{};
    // A monochrome icon has no colour bitmap, so the result stays null.
    if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof(colour), &colour)) {
        int width = static_cast<int>(info.xHotspot) * 2;
        int height = static_cast<int>(info.yHotspot) * 2;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        // A negative height asks for rows from the top down. At 32 bits a pixel fills one DWORD
        // and rows need no padding, so the vector can be walked as one run.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        HDC screen = ::GetDC(nullptr);
        // The copy has the planes and depth of the source bitmap, and the 32-bit pixels are
        // converted back into it.
        HBITMAP copy = ::CreateBitmap(width, height, colour.bmPlanes, colour.bmBitsPixel, nullptr);
        if (copy && !pixels.empty() &&
            ::GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS)) {
            for (DWORD& p : pixels) {
                p = CImageButtonLook::GrayPixel(p);
            }
            ::SetDIBits(screen, copy, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
            // Only the colour bitmap is exchanged; the original mask keeps the outline.
            // CreateIconIndirect copies both bitmaps, so they can be deleted afterwards.
            ICONINFO made = info;
            made.fIcon = TRUE;
            made.hbmColor = copy;
            grey = ::CreateIconIndirect(&made);
        }
        if (copy) {
            ::DeleteObject(copy);
        }
        ::ReleaseDC(nullptr, screen);
    }
    if (info.hbmMask) {
        ::DeleteObject(info.hbmMask);
    }
    if (info.hbmColor) {
        ::DeleteObject(info.hbmColor);
    }
    return grey;
}

// ---- colours and state ----

int CImageButton::SetColor(int index, COLORREF colour, BOOL redraw)
{
    // A repaint follows only when m_look accepts the change; otherwise its result code goes back
    // to the caller. OffsetColor and SetPressedShift work the same way.
    int result = m_look.SetColor(index, colour);
    if (result == CImageButtonLook::ok) {
        Redraw(redraw);
    }
    return result;
}

int CImageButton::OffsetColor(int index, int shade, BOOL redraw)
{
    int result = m_look.OffsetColor(index, shade);
    if (result == CImageButtonLook::ok) {
        Redraw(redraw);
    }
    return result;
}

int CImageButton::SetDefaultColors(BOOL redraw)
{
    m_look.SetDefaultColors(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNTEXT));
    Redraw(redraw);
    return CImageButtonLook::ok;
}

int CImageButton::SetPressedShift(int style, BOOL redraw)
{
    int result = m_look.SetPressedShift(style);
    if (result == CImageButtonLook::ok) {
        Redraw(redraw);
    }
    return result;
}

int CImageButton::SetCheck(int check, BOOL redraw)
{
    // Outside check-box mode the call changes nothing and still returns ok. Any nonzero value is
    // stored as 1.
    if (m_checkBox) {
        m_check = check != 0 ? 1 : 0;
        Redraw(redraw);
    }
    return CImageButtonLook::ok;
}

void CImageButton::EnsureTooltip()
{
    // Created on first need, because the tooltip needs this button's window; until that exists the
    // call does nothing.
    if (!m_tooltip.m_hWnd && m_hWnd) {
        m_tooltip.Create(this);
    }
}

void CImageButton::SetTooltipText(const char* text, BOOL activate)
{
    if (!text) {
        return;
    }
    EnsureTooltip();
    if (!m_tooltip.m_hWnd) {
        return;
    }
    // The tool is added once with id 1; later calls find it by that id and replace its text.
    if (m_tooltip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_tooltip.AddTool(this, text, &client, 1);
    }
    m_tooltip.UpdateTipText(text, this, 1);
    m_tooltip.Activate(activate);
}

// ---- messages ----

void CImageButton::PreSubclassWindow()
{
    // Must come before the style is written below: the button type shares its bits with owner
    // drawing, so the original type is lost afterwards.
    CImageButtonLook::StyleInfo info = CImageButtonLook::ReadStyle(GetStyle());
    m_type = info.type;
    m_checkBox = info.checkBox;
    m_defaultButton = info.defaultButton;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(info.ownerDrawStyle));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* msg)
{
    // Messages are relayed before they are dispatched, which lets the tooltip follow the pointer
    // over the button.
    EnsureTooltip();
    if (m_tooltip.m_hWnd) {
        m_tooltip.RelayEvent(msg);
    }
    // The second press of a fast pair becomes an ordinary press, since an owner-drawn button would
    // otherwise report a double click. Two quick clicks thus toggle a check box twice.
    if (msg->message == WM_LBUTTONDBLCLK) {
        msg->message = WM_LBUTTONDOWN;
    }
    return CButton::PreTranslateMessage(msg);
}

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    // Dialogs move the default mark between buttons with this message. The mark is kept in
    // m_defaultButton, since an owner-drawn type cannot also be the default type; types other than
    // these two leave it alone.
    DWORD type = static_cast<DWORD>(wParam) & CImageButtonLook::kTypeMask;
    if (type == CImageButtonLook::kDefPushButton) {
        m_defaultButton = true;
    } else if (type == 0) {
        m_defaultButton = false;
    }
    return DefWindowProc(BM_SETSTYLE, CImageButtonLook::KeepOwnerDraw(static_cast<DWORD>(wParam)), lParam);
}

LRESULT CImageButton::OnSetCheckMessage(WPARAM wParam, LPARAM)
{
    // There are two states only, so an indeterminate request counts as checked.
    SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, TRUE);
    return 0;
}

LRESULT CImageButton::OnGetCheckMessage(WPARAM, LPARAM)
{
    // Answered from m_check, as the system keeps no check state for an owner-drawn button.
    return GetCheck();
}

UINT CImageButton::OnGetDlgCode()
{
    UINT code = CButton::OnGetDlgCode();
    // The dialog manager uses these flags to find the default button, which the owner-drawn style
    // no longer tells it.
    return code | (m_defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

HBRUSH CImageButton::CtlColor(CDC*, UINT)
{
    // A hollow brush paints nothing, leaving the background to DrawBackground; as a stock object
    // it needs no deleting.
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

void CImageButton::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    POINT screen = point;
    ClientToScreen(&screen);
    // While the button has the mouse captured, moves arrive from outside it too, so the window
    // really under the pointer is looked up, in screen coordinates.
    HWND under = ::WindowFromPoint(screen);
    // Dragging with the button held: a button not hovered stays as it is.
    if ((flags & MK_LBUTTON) && !m_hovering) {
        return;
    }
    if (under == m_hWnd) {
        if (!m_hovering) {
            m_hovering = true;
            Invalidate();
            // A leave request is used up by one WM_MOUSELEAVE, so a new one is made each time
            // hovering begins.
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = m_hWnd;
            ::TrackMouseEvent(&track);
        }
    } else {
        EndHover();
    }
}

void CImageButton::EndHover()
{
    // Several messages can end the same hover; the test limits that to one repaint.
    if (m_hovering) {
        m_hovering = false;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

void CImageButton::OnMouseLeave()
{
    EndHover();
    CButton::OnMouseLeave();
}

void CImageButton::OnKillFocus(CWnd* newWnd)
{
    CButton::OnKillFocus(newWnd);
    EndHover();
}

void CImageButton::OnCancelMode()
{
    CButton::OnCancelMode();
    EndHover();
}

void CImageButton::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CButton::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) {
        EndHover();
    }
}

void CImageButton::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    if (!enable) {
        HWND parent = ::GetParent(m_hWnd);
        if (parent) {
            // The search can come back to this button when no other control takes the tab stop;
            // the parent then gets the focus, so that it does not stay on a disabled window.
            HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE);
            ::SetFocus(next && next != m_hWnd ? next : parent);
        }
        EndHover();
    }
}

void CImageButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    SetDefaultColors(TRUE);
}

BOOL CImageButton::OnClicked()
{
    SetFocus();
    if (m_checkBox) {
        // The system does not toggle an owner-drawn button. The flip is done before the parent is
        // notified, so a parent that calls GetCheck sees the new state.
        m_check = m_check ? 0 : 1;
        Invalidate();
    }
    return FALSE;  // the parent gets the click too
}

// ---- drawing ----

void CImageButton::DrawItem(DRAWITEMSTRUCT* dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) {
        return;
    }
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    // Stored before any drawing step runs, because DrawBackground reads the pressed and focused
    // fields instead of taking parameters.
    m_pressed = CImageButtonLook::IsPressed(m_checkBox, selected, m_check != 0);
    m_focused = (dis->itemState & ODS_FOCUS) != 0;
    m_disabled = (dis->itemState & ODS_DISABLED) != 0;
    CRect item(dis->rcItem);
    dc->SetBkMode(TRANSPARENT);
    DrawBackground(dc, item);
    DrawBorder(dc, item);
    CRect caption = item;
    CString text;
    GetWindowText(text);
    if (m_icons[0].handle) {
        // The icon comes before the text because it receives the caption rectangle by pointer and
        // can change the room left for it.
        DrawIconImage(dc, !text.IsEmpty(), item, &caption, m_pressed, m_disabled);
    }
    if (!text.IsEmpty()) {
        DrawCaption(dc, text, item, &caption, m_pressed, m_disabled);
    }
}

void CImageButton::DrawBackground(CDC* dc, const CRect& rect)
{
    dc->FillSolidRect(&rect, m_look.GetColor(CImageButtonLook::BackgroundIndex(m_hovering, m_pressed, m_focused)));
}

int CImageButton::DrawBorder(CDC*, const CRect&)
{
    return 0;  // flat: no border
}

void CImageButton::DrawIconImage(CDC* dc, bool hasCaption, const CRect& item, CRect* caption, bool pressed,
                                 bool disabled)
{
    const Icon& icon = m_icons[CImageButtonLook::IconIndex(m_checkBox, pressed, m_hovering, m_icons[1].handle)];
    // A checked check box counts as pressed for as long as it is checked, so the pressed shift is
    // kept for plain buttons.
    CPoint at = m_look.ImagePosition(item, icon.width, icon.height, hasCaption, pressed && !m_checkBox, caption);
    dc->DrawState(at, CSize(item.right - at.x, item.bottom - at.y), icon.handle, disabled ? DSS_DISABLED : DSS_NORMAL);
}

void CImageButton::DrawCaption(CDC* dc, const CString& text, const CRect&, CRect* caption, bool pressed, bool disabled)
{
    const UINT format = DT_WORDBREAK | DT_CENTER;
    // DT_CALCRECT writes the wrapped text's size into its rectangle, so a copy is measured and the
    // caption area stays intact for CaptionBlock.
    CRect measure(*caption);
    dc->DrawText(text, &measure, format | DT_CALCRECT);
    CRect block = m_look.CaptionBlock(*caption, measure.Size(), pressed && !m_checkBox);
    if (disabled) {
        // Disabled text looks engraved: the highlight copy goes one pixel right and down first,
        // then the shadow copy is drawn over it. The reverse order would cover the main text.
        CRect raised = block;
        raised.OffsetRect(1, 1);
        dc->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->DrawText(text, &raised, format);
        dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        dc->DrawText(text, &block, format);
        return;
    }
    dc->SetTextColor(m_look.GetColor(CImageButtonLook::TextIndex(m_hovering, pressed)));
    dc->SetBkColor(m_look.GetColor(CImageButtonLook::TextBackgroundIndex(m_hovering, pressed)));
    dc->DrawText(text, &block, format);
}
