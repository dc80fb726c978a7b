// COwnerDrawMenu's drawing: the flat style (a menu-coloured item with a face-
// coloured image column, a light highlight for the selection, disabled items
// composed off-screen), the classic style (everything on the face colour, a
// solid highlight bar, raised and sunken frames, engraved disabled text) and
// the primitives both use.
#include "memory_dc.h"
#include "owner_draw_menu.h"

#include <optional>

namespace {

// Pattern where the (monochrome) source is black, the destination where it
// is white.
constexpr DWORD kPSDPxax = 0x00B8074A;

// For a menu, hwndItem holds the menu handle, and the item is looked up by command id. A failed
// query counts as no bitmap. The bitmap itself is not drawn: having one selects the radio dot
// instead of the tick.
bool HasCheckBitmap(LPDRAWITEMSTRUCT dis)
{
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_CHECKMARKS;
    return ::GetMenuItemInfoA(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID, FALSE, &info) && info.hbmpChecked;
}

}  // namespace

// Seven vertical strokes side by side, each three pixels high because LineTo leaves out its end
// point. The third starts at y + 4 and covers y + 4 to y + 6, so the tick fills a 7 x 7 square.
void COwnerDrawMenu::DrawCheckTick(CDC* dc, int x, int y, COLORREF color)
{
    static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
    CPen pen(PS_SOLID, 1, color);
    HGDIOBJ old = dc->SelectObject(static_cast<HGDIOBJ>(pen));
    for (int i = 0; i < 7; ++i) {
        dc->MoveTo(x + i, y + kTop[i]);
        dc->LineTo(x + i, y + kTop[i] + 3);
    }
    // The pen must be out of the device context before its destructor deletes it; the same holds
    // for the brushes, fonts and bitmaps below.
    dc->SelectObject(old);
}

void COwnerDrawMenu::DrawRadioDot(CDC* dc, int x, int y, COLORREF color)
{
    // Pen and brush share the colour, so outline and inside make one solid dot.
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    HGDIOBJ oldPen = dc->SelectObject(static_cast<HGDIOBJ>(pen));
    HGDIOBJ oldBrush = dc->SelectObject(static_cast<HGDIOBJ>(brush));
    dc->Ellipse(x, y, x + 6, y + 6);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Draws through the image's mask, so what lies beneath shows around the shape; callers fill the
// background first. The record must have an image.
void COwnerDrawMenu::DrawImage(CDC* dc, const CMenuItemData& record, POINT at)
{
    ::ImageList_Draw(record.m_imageList.get(), record.m_imageIndex, *dc, at.x, at.y, ILD_TRANSPARENT);
}

BOOL COwnerDrawMenu::RenderIconBitmap(CDC* dc, const CMenuItemData& record, CBitmap& bitmap)
{
    CDC memory;
    // The bitmap is made compatible with dc, not with memory: a new memory context holds a
    // monochrome bitmap, and the result would be monochrome too.
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, kIconWidth, kIconHeight)) {
        return FALSE;
    }
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    memory.FillSolidRect(0, 0, kIconWidth, kIconHeight, SysColor(COLOR_MENU));
    // Without an icon the plain filled square is still a success.
    if (HICON icon = ::ImageList_GetIcon(record.m_imageList.get(), record.m_imageIndex, ILD_NORMAL)) {
        ::DrawIconEx(memory, 0, 0, icon, kIconWidth, kIconHeight, 0, nullptr, DI_NORMAL);
        ::DestroyIcon(icon);
    }
    // A bitmap can be selected into one context at a time, and DrawDisabledImage selects this one
    // into its own.
    memory.SelectObject(old);
    return TRUE;
}

// Uses bitmap as its work surface, so the image in it is gone afterwards. If a context or the mask
// cannot be made, nothing is drawn.
void COwnerDrawMenu::DrawDisabledImage(CDC* dc, CBitmap& bitmap, int x, int y, int w, int h, COLORREF background)
{
    CDC image;
    CDC maskDC;
    CBitmap mask;
    if (!image.CreateCompatibleDC(dc) || !maskDC.CreateCompatibleDC(dc) || !mask.CreateBitmap(w, h, 1, 1, nullptr)) {
        return;
    }
    HGDIOBJ oldImage = image.SelectObject(static_cast<HGDIOBJ>(bitmap));
    HGDIOBJ oldMask = maskDC.SelectObject(static_cast<HGDIOBJ>(mask));
    // 1. The mask: white where the face and highlight colours are, black on
    // the shape.
    image.SetBkColor(SysColor(COLOR_BTNFACE));
    // Copying colour to monochrome turns pixels of the source's background colour white and the
    // rest black. The second pass, with SRCPAINT, adds the highlight pixels to the white ones.
    maskDC.BitBlt(0, 0, w, h, &image, 0, 0, SRCCOPY);
    image.SetBkColor(SysColor(COLOR_BTNHIGHLIGHT));
    maskDC.BitBlt(0, 0, w, h, &image, 0, 0, SRCPAINT);
    // 2. The background.
    image.FillSolidRect(0, 0, w, h, background);
    // 3. The highlight copy, one pixel down and right.
    image.SetTextColor(RGB(0, 0, 0));
    // Copying back to colour, black mask bits take the text colour and white ones the background
    // colour; these two values give the raster operation a true black and white pattern.
    image.SetBkColor(RGB(255, 255, 255));
    CBrush highlight(SysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldBrush = image.SelectObject(static_cast<HGDIOBJ>(highlight));
    image.BitBlt(0, 0, w, h, &maskDC, 0, 0, kPSDPxax);
    // At x = 4 and w = 16 this covers columns 5 to 20. The last copy covers 4 to 19, so column 20,
    // and likewise the bottom row, comes from here.
    dc->BitBlt(x + 1, y + 1, w, h, &image, 0, 0, SRCCOPY);
    // 4. The shadow outline over the shifted highlight.
    image.BitBlt(1, 1, w - 1, h - 1, &maskDC, 0, 0, kPSDPxax);
    CBrush shadow(SysColor(COLOR_BTNSHADOW));
    image.SelectObject(static_cast<HGDIOBJ>(shadow));
    // Covers exactly the pixels that step 3 made light, leaving just the shifted copy visible
    // beside the shadow.
    image.BitBlt(0, 0, w, h, &maskDC, 0, 0, kPSDPxax);
    dc->BitBlt(x, y, w, h, &image, 0, 0, SRCCOPY);
    image.SelectObject(oldBrush);
    image.SelectObject(oldImage);
    maskDC.SelectObject(oldMask);
}

void COwnerDrawMenu::DrawItemText(CDC* dc, LPDRAWITEMSTRUCT dis, const CMenuItemData& record, const CRect& rect,
                                  COLORREF color)
{
    CFont font;
    HGDIOBJ oldFont = nullptr;
    // A bold id of 0 means that no item is bold. If the font cannot be made, the text is drawn in
    // the font the context already has.
    if (CreateMenuFont(font, GetBoldItem() != 0 && dis->itemID == GetBoldItem())) {
        oldFont = dc->SelectObject(static_cast<HGDIOBJ>(font));
    }
    // Keeps the background under the letters; the engraved text of the classic style is drawn
    // twice and needs the first pass to show.
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldColor = dc->SetTextColor(color);
    CMenuTextParts parts = SplitMenuText(record.m_text);
    CRect r = rect;
    ::DrawTextW(*dc, parts.left.c_str(), static_cast<int>(parts.left.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (parts.hasTab) {
        r = rect;
        // The shortcut ends one icon width before the right edge: for a rectangle ending at 200,
        // at 184.
        r.right -= kIconWidth;
        ::DrawTextW(*dc, parts.right.c_str(), static_cast<int>(parts.right.size()), &r,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (oldFont) {
        dc->SelectObject(oldFont);
    }
}

// Paints from back to front: row, image column, image or check mark, text. An image takes the
// place of the check mark, so a checked item with an image shows its state by a frame or fill.
void COwnerDrawMenu::DrawItemFlat(LPDRAWITEMSTRUCT dis, const CMenuItemData& record)
{
    CDC* target = CDC::FromHandle(dis->hDC);
    const CRect r(dis->rcItem);
    const CMenuItemLayout l(r, kIconWidth, kIconHeight);
    const bool grayed = (dis->itemState & ODS_GRAYED) != 0;
    // A disabled item is never shown selected in this style.
    const bool selected = !grayed && (dis->itemState & ODS_SELECTED) != 0;
    const bool checked = (dis->itemState & ODS_CHECKED) != 0;
    // Declared outside the if because dc points into it and it must last until the function
    // returns, the early return for separators included.
    std::optional<CMemoryDC> memory;
    if (grayed) {
        memory.emplace(target, r);
    }
    CDC* dc = grayed ? &*memory : target;

    const COLORREF margin = FaceColor();
    const COLORREF menu = SysColor(COLOR_MENU);
    const COLORREF highlight = SysColor(COLOR_HIGHLIGHT);
    const COLORREF selection = LightenColor(highlight, 0.7);
    const COLORREF checkFill = LightenColor(highlight, 0.85);

    if (record.IsSeparator()) {
        dc->FillSolidRect(&r, menu);
        CRect line = l.flatSeparator;
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        // Painted after the line, so the column wins wherever the two overlap.
        dc->FillSolidRect(&l.margin, margin);
        dc->Draw3dRect(&l.margin, margin, margin);
        return;
    }
    // The selection covers the image column as well, so that column gets its own colour in the
    // other case.
    if (selected) {
        dc->FillSolidRect(&r, selection);
        dc->Draw3dRect(&r, highlight, highlight);
    } else {
        dc->FillSolidRect(&r, menu);
        dc->FillSolidRect(&l.margin, margin);
    }
    if (record.HasImage()) {
        if (grayed) {
            // A disabled item with an image shows no checked state. If the bitmap cannot be made,
            // the image is left out and the text still drawn.
            CBitmap bitmap;
            if (RenderIconBitmap(dc, record, bitmap)) {
                DrawDisabledImage(dc, bitmap, l.classicImage.x, l.classicImage.y, kIconWidth, kIconHeight, margin);
            }
        } else if (selected) {
            dc->FillSolidRect(&l.imageBox, selection);
            if (IsNewShell() && checked) {
                dc->Draw3dRect(CRect(r.left, r.top, r.left + kIconWidth + 4, r.bottom), highlight, highlight);
            }
            DrawImage(dc, record, l.flatImage);
        } else if (checked) {
            // For an item at 0, 0 with a height of 22 the box is 1, 0, 20, 21.
            CRect box(r.left + 1, r.top, r.left + kIconWidth + 4, r.bottom - 1);
            dc->FillSolidRect(&box, checkFill);
            dc->Draw3dRect(&box, highlight, highlight);
            DrawImage(dc, record, l.flatImage);
        } else {
            dc->FillSolidRect(&l.imageBox, margin);
            DrawImage(dc, record, l.flatImage);
        }
    } else if (checked) {
        const CRect& box = l.flatCheckBox;
        dc->FillSolidRect(&box, checkFill);
        dc->Draw3dRect(&box, highlight, highlight);
        if (HasCheckBitmap(dis)) {
            DrawRadioDot(dc, box.left + 5, box.top + 4, SysColor(COLOR_MENUTEXT));
        } else {
            DrawCheckTick(dc, box.left + 5, box.top + 4, SysColor(COLOR_MENUTEXT));
        }
    }
    if (!record.m_text.empty()) {
        DrawItemText(dc, dis, record, l.text, grayed ? kDisabledTextColor : SysColor(COLOR_MENUTEXT));
    }
    // memory, when there is one, copies the item to the menu as it goes.
}

void COwnerDrawMenu::DrawCheckBoxClassic(CDC* dc, const CRect& box, bool selected, bool hasCheckBitmap)
{
    // The light fill is for an unselected item on the new shell; a selected one, or any on the
    // older shell, gets the menu colour.
    dc->FillSolidRect(&box, SysColor(selected || !IsNewShell() ? COLOR_MENU : COLOR_3DLIGHT));
    if (IsNewShell()) {
        CRect edge = box;
        dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if (hasCheckBitmap) {
        DrawRadioDot(dc, box.left + 5, box.top + 4, SysColor(COLOR_MENUTEXT));
    } else {
        DrawCheckTick(dc, box.left + 4, box.top + 4, SysColor(COLOR_MENUTEXT));
    }
}

// Draws straight to the menu. A disabled item with an image gets no frame, even when it is
// selected or checked.
void COwnerDrawMenu::DrawItemClassic(LPDRAWITEMSTRUCT dis, const CMenuItemData& record)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const CRect r(dis->rcItem);
    const CMenuItemLayout l(r, kIconWidth, kIconHeight);
    // Disabled items are highlighted like the others here.
    const bool grayed = (dis->itemState & ODS_GRAYED) != 0;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool checked = (dis->itemState & ODS_CHECKED) != 0;
    const COLORREF face = FaceColor();

    if (record.IsSeparator()) {
        dc->FillSolidRect(&r, face);
        CRect line = l.classicSeparator;
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    COLORREF textColor = SysColor(COLOR_MENUTEXT);
    if (!selected) {
        dc->FillSolidRect(&r, face);
    } else {
        // The image column keeps its look under the bar.
        dc->FillSolidRect(record.HasImage() || checked ? &l.classicBar : &r, SysColor(COLOR_HIGHLIGHT));
        textColor = SysColor(COLOR_HIGHLIGHTTEXT);
    }
    const COLORREF raised = SysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF sunken = SysColor(COLOR_BTNSHADOW);
    if (record.HasImage()) {
        dc->Draw3dRect(&l.imageBox, face, face);
        if (grayed) {
            CBitmap bitmap;
            if (RenderIconBitmap(dc, record, bitmap)) {
                DrawDisabledImage(dc, bitmap, l.classicImage.x, l.classicImage.y, kIconWidth, kIconHeight, face);
            }
        } else if (selected) {
            dc->FillSolidRect(&l.imageBox, face);
            if (IsNewShell()) {
                // The first colour is for the top and left, the second for the bottom and right:
                // light first looks raised, shadow first looks pressed in, which marks a checked
                // item.
                dc->Draw3dRect(&l.outerImageBox, checked ? sunken : raised, checked ? raised : sunken);
            }
            DrawImage(dc, record, l.classicImage);
        } else if (checked) {
            dc->FillSolidRect(&l.imageBox, SysColor(COLOR_3DLIGHT));
            if (IsNewShell()) {
                dc->Draw3dRect(&l.outerImageBox, sunken, raised);
            }
            DrawImage(dc, record, l.classicImage);
        } else {
            dc->FillSolidRect(&l.imageBox, face);
            DrawImage(dc, record, l.classicImage);
        }
    } else if (checked) {
        DrawCheckBoxClassic(dc, l.classicCheckBox, selected, HasCheckBitmap(dis));
    }
    if (record.m_text.empty()) {
        return;
    }
    if (!grayed) {
        DrawItemText(dc, dis, record, l.text, textColor);
    } else if (!selected) {
        // The light copy goes first, one pixel down and right, and the grey text over it, so that
        // a light edge remains. On the highlight bar one pass in the face colour is used instead.
        CRect engraved = l.text;
        engraved.OffsetRect(1, 1);
        DrawItemText(dc, dis, record, engraved, raised);
        DrawItemText(dc, dis, record, l.text, kDisabledTextColor);
    } else {
        DrawItemText(dc, dis, record, l.text, face);
    }
}
