// COwnerDrawMenu: a pop-up menu whose items the program measures and paints:
// every item of every sub-menu is owner-drawn and carries its record
// (CMenuItemData) with its text and an optional small image. Loaded from a
// menu resource, edited in place, tracked as a context menu, destroyed.
//
// The model and its editing are COwnerDrawMenuCore's; this class supplies
// the menu functions, the text conversions of the ANSI forms (the program's
// strings are in the ANSI code page), the measuring and the two drawing
// styles: flat where the device has no palette and the 3-D face colour
// differs from the menu colour, classic otherwise. Each sub-menu is a
// COwnerDrawMenu of its own, attached to its handle, so the owner window's
// WM_DRAWITEM reaches it through the handle map and WM_MEASUREITEM through
// the item data its records registered. Windows only.
#pragma once

#include "mfc/gdi.h"
#include "mfc/menu.h"
#include "mfc/types.h"
#include "menu_item_layout.h"
#include "owner_draw_menu_core.h"

class COwnerDrawMenu : public CMenu, public COwnerDrawMenuCore {
public:
    COwnerDrawMenu() = default;
    ~COwnerDrawMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    // Builds the menu from a menu resource of the program; FALSE, with the
    // object empty, when the resource is missing or damaged or a menu cannot
    // be made.
    virtual BOOL LoadMenu(UINT resourceId);
    virtual BOOL LoadMenu(const char* resourceName);
    // Sub-menus, records and the menu; a second call finds nothing.
    virtual BOOL DestroyMenu();

    COwnerDrawMenu* GetSubMenu(int position);
    COwnerDrawMenu* FindMenuOfCommand(UINT id, int* position);

    using COwnerDrawMenuCore::AppendItem;
    using COwnerDrawMenuCore::InsertItem;
    using COwnerDrawMenuCore::ModifyItem;
    using COwnerDrawMenuCore::SetItemText;
    BOOL AppendItemA(const char* text, UINT flags, UINT_PTR id, int imageSource = -1);
    BOOL InsertItemA(UINT item, UINT flags, UINT_PTR id, const char* text, int imageSource = -1);
    BOOL ModifyItemA(const char* text, UINT id, HIMAGELIST imageList, int imageIndex);
    BOOL SetItemText(UINT item, const char* text, UINT flags);
    // With the system menu font.
    void AlignShortcuts();

    // The drawing primitives of both styles.
    static void DrawCheckTick(CDC* dc, int x, int y, COLORREF color);
    static void DrawRadioDot(CDC* dc, int x, int y, COLORREF color);
    // The system menu font (SPI_GETNONCLIENTMETRICS), bold or regular.
    static BOOL CreateMenuFont(CFont& font, bool bold);
    // Windows 95 / NT 4 and later (worked out once).
    static bool IsNewShell();

protected:
    // A system colour (COLOR_*); tests give their own.
    virtual COLORREF SysColor(int index) const { return ::GetSysColor(index); }
    // COLOR_3DFACE on new-shell Windows, COLOR_MENU otherwise.
    COLORREF FaceColor() const { return SysColor(IsNewShell() ? COLOR_3DFACE : COLOR_MENU); }
    bool UseFlatStyle(CDC* dc) const;
    void DrawItemFlat(LPDRAWITEMSTRUCT dis, const CMenuItemData& record);
    void DrawItemClassic(LPDRAWITEMSTRUCT dis, const CMenuItemData& record);
    void DrawCheckBoxClassic(CDC* dc, const CRect& box, bool selected, bool hasCheckBitmap);
    // The record's image, iconWidth x iconHeight, on COLOR_MENU.
    BOOL RenderIconBitmap(CDC* dc, const CMenuItemData& record, CBitmap& bitmap);
    // The outline of the bitmap's image in the shadow colour with a
    // highlight-coloured copy one pixel down and right, on background.
    void DrawDisabledImage(CDC* dc, CBitmap& bitmap, int x, int y, int w, int h, COLORREF background);
    void DrawImage(CDC* dc, const CMenuItemData& record, POINT at);
    void DrawItemText(CDC* dc, LPDRAWITEMSTRUCT dis, const CMenuItemData& record, const CRect& rect, COLORREF color);

    BOOL MenuAppend(UINT flags, UINT_PTR id, CMenuItemData* data) override;
    BOOL MenuInsert(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data) override;
    BOOL MenuModify(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data) override;
    BOOL MenuSetText(UINT position, UINT flags, UINT_PTR id, const std::wstring& text) override;
    BOOL MenuRemove(UINT item, UINT flags) override;
    UINT_PTR MenuHandle() const override { return reinterpret_cast<UINT_PTR>(m_hMenu); }
    std::unique_ptr<COwnerDrawMenuCore> NewSubMenu() override;
    COwnerDrawMenuCore* ForeignSubMenu(UINT_PTR handle) override;
    BOOL CopyIcon(CMenuItemData& record, HIMAGELIST list, int index) override;
    void RecordAdded(CMenuItemData* record) override;
    void RecordFreed(CMenuItemData* record) override;
};
