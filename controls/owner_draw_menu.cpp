// COwnerDrawMenu: loading from the resource, the menu functions under the
// model, the ANSI forms and measuring.
#include "owner_draw_menu.h"

#include "mfc/app.h"
#include "menu_template.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Carries the owner-draw menu model over to Windows menus. LoadMenu parses the resource, creates
// the menu and has BuildFromTemplate fill it with the help of a text measurer. ANSI calls are
// widened by FromAnsi, which turns null or unconvertible text into an empty string, and passed to
// the wide functions. In the measure and draw requests the item data is a record's address, which
// is looked up among this menu's records before it is used.
std::wstring FromAnsi(const char* text)
{
    std::wstring wide;
    if (!text || !*text) {
        return wide;
    }
    int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The length counts the terminating NUL, so 1 means no text and 0 a failed conversion. "Open"
    // gives 5 and is trimmed to 4 after the second call.
    if (length <= 1) {
        return wide;
    }
    wide.resize(static_cast<size_t>(length));
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

}  // namespace

BOOL COwnerDrawMenu::CreateMenuFont(CFont& font, bool bold)
{
    NONCLIENTMETRICSA metrics{};
    // The system call reads cbSize to tell which layout of the structure it is given, so it must
    // be set first.
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return FALSE;
    }
    if (bold) {
        metrics.lfMenuFont.lfWeight = FW_BOLD;
    }
    return font.CreateFontIndirect(&metrics.lfMenuFont);
}

namespace {

// Widths in the menu font, on a DC of the thread's main window (the screen
// when it has none).
class CMenuFontMeasurer : public CMenuTextMeasurer {
public:
    CMenuFontMeasurer() : m_dc(AfxGetMainWnd())
    {
        if (COwnerDrawMenu::CreateMenuFont(m_font, false)) {
            m_old = m_dc.SelectObject(static_cast<HGDIOBJ>(m_font));
        }
    }
    ~CMenuFontMeasurer() override
    {
        // The font has to leave the DC before the members are destroyed: m_font goes before m_dc,
        // and a font still selected into a DC must not be deleted. m_old stays null when the menu
        // font could not be made, and widths then come from the DC's default font.
        if (m_old) {
            m_dc.SelectObject(m_old);
        }
    }
    int TextWidth(const std::wstring& text) override
    {
        // Starts at zero, so a failed measurement counts as width 0.
        SIZE size{0, 0};
        ::GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

private:
    CClientDC m_dc;
    CFont m_font;
    HGDIOBJ m_old = nullptr;
};

// Matches the deleter type of CMenuImageList, a plain function returning void, which
// ImageList_Destroy is not.
void DestroyImageList(HIMAGELIST list)
{
    ::ImageList_Destroy(list);
}

}  // namespace

COwnerDrawMenu::~COwnerDrawMenu()
{
    // Done here and not left to the base classes, because this class's overrides are no longer
    // reached once its destructor has finished.
    DestroyMenu();
}

bool COwnerDrawMenu::IsNewShell()
{
    static const bool newShell = LOBYTE(LOWORD(::GetVersion())) >= 4;
    return newShell;
}

BOOL COwnerDrawMenu::LoadMenu(UINT resourceId)
{
    return LoadMenu(MAKEINTRESOURCEA(resourceId));
}

BOOL COwnerDrawMenu::LoadMenu(const char* resourceName)
{
    // The old menu goes first, so a failed load leaves this object without a menu, not with its
    // previous one.
    DestroyMenu();
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC resource = ::FindResourceA(module, resourceName, MAKEINTRESOURCEA(4) /* RT_MENU */);
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) {
        return FALSE;
    }
    std::vector<CMenuTemplateItem> items;
    // The template is parsed before CreateMenu runs, so a malformed resource creates no menu
    // handle.
    if (!ParseMenuTemplate(static_cast<const uint8_t*>(bytes), ::SizeofResource(module, resource), items) ||
        !CreateMenu()) {
        return FALSE;
    }
    CMenuFontMeasurer measurer;
    if (!BuildFromTemplate(items, measurer)) {
        // Drops whatever was built before the failure, so that no half-filled menu remains.
        DestroyMenu();
        return FALSE;
    }
    return TRUE;
}

BOOL COwnerDrawMenu::DestroyMenu()
{
    // The items are dealt with while the menu handle still exists.
    DestroyItems();
    return CMenu::DestroyMenu();
}

COwnerDrawMenu* COwnerDrawMenu::GetSubMenu(int position)
{
    return dynamic_cast<COwnerDrawMenu*>(GetSubMenuCore(position));
}

COwnerDrawMenu* COwnerDrawMenu::FindMenuOfCommand(UINT id, int* position)
{
    return dynamic_cast<COwnerDrawMenu*>(COwnerDrawMenuCore::FindMenuOfCommand(id, position));
}

BOOL COwnerDrawMenu::AppendItemA(const char* text, UINT flags, UINT_PTR id, int imageSource)
{
    return AppendItem(FromAnsi(text).c_str(), flags, id, imageSource);
}

BOOL COwnerDrawMenu::InsertItemA(UINT item, UINT flags, UINT_PTR id, const char* text, int imageSource)
{
    return InsertItem(item, flags, id, FromAnsi(text).c_str(), imageSource);
}

BOOL COwnerDrawMenu::ModifyItemA(const char* text, UINT id, HIMAGELIST imageList, int imageIndex)
{
    std::wstring wide = FromAnsi(text);
    // Null text is passed on as null, since FromAnsi alone would make it the same as an empty
    // string.
    return ModifyItem(text ? wide.c_str() : nullptr, id, imageList, imageIndex);
}

BOOL COwnerDrawMenu::SetItemText(UINT item, const char* text, UINT flags)
{
    return SetItemText(item, FromAnsi(text).c_str(), flags);
}

void COwnerDrawMenu::AlignShortcuts()
{
    CMenuFontMeasurer measurer;
    COwnerDrawMenuCore::AlignShortcuts(measurer);
}

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    const CMenuItemData* record = mis ? GetRecord(FindRecord(mis->itemData)) : nullptr;
    if (!record) {
        return;  // not an item of this menu: its data is never read
    }
    if (record->IsSeparator()) {
        mis->itemWidth = 0;
        mis->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2);
        return;
    }
    // The regular font, also for the bold command.
    CMenuFontMeasurer measurer;
    mis->itemWidth = static_cast<UINT>(measurer.TextWidth(record->m_text) + 2 * kIconWidth + 1);
    // The 4 added to the icon height is the same 4 that CMenuItemLayout subtracts, so an item of
    // exactly that height gets dy 0 there.
    mis->itemHeight = static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), kIconHeight + 4));
}

bool COwnerDrawMenu::UseFlatStyle(CDC* dc) const
{
    // Flat drawing needs a device without a palette and a menu colour that differs from the face
    // colour.
    return !(dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) && FaceColor() != SysColor(COLOR_MENU);
}

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const CMenuItemData* record = dis ? GetRecord(FindRecord(dis->itemData)) : nullptr;
    CDC* dc = record ? CDC::FromHandle(dis->hDC) : nullptr;
    // Also covers a null dis and an unknown record, as both leave dc null.
    if (!dc) {
        return;
    }
    if (UseFlatStyle(dc)) {
        DrawItemFlat(dis, *record);
    } else {
        DrawItemClassic(dis, *record);
    }
}

// ---- the menu functions

BOOL COwnerDrawMenu::MenuAppend(UINT flags, UINT_PTR id, CMenuItemData* data)
{
    return AppendMenu(flags, id, ItemData(data));
}

BOOL COwnerDrawMenu::MenuInsert(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data)
{
    return InsertMenu(position, flags, id, ItemData(data));
}

BOOL COwnerDrawMenu::MenuModify(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data)
{
    return ModifyMenu(position, flags, id, ItemData(data));
}

BOOL COwnerDrawMenu::MenuSetText(UINT position, UINT flags, UINT_PTR id, const std::wstring& text)
{
    // Calls the wide function on the handle itself, so the text needs no conversion to the ANSI
    // code page.
    return ::ModifyMenuW(m_hMenu, position, flags | MF_STRING, id, text.c_str());
}

BOOL COwnerDrawMenu::MenuRemove(UINT item, UINT flags)
{
    return RemoveMenu(item, flags);
}

std::unique_ptr<COwnerDrawMenuCore> COwnerDrawMenu::NewSubMenu()
{
    auto sub = std::make_unique<COwnerDrawMenu>();
    if (!sub->CreatePopupMenu()) {
        // The new object is destroyed on this path; on success the caller takes ownership of it.
        return nullptr;
    }
    return sub;
}

COwnerDrawMenuCore* COwnerDrawMenu::ForeignSubMenu(UINT_PTR handle)
{
    // The permanent map holds only menus attached to a lasting object, so no temporary wrapper is
    // made. The result is null for an unknown handle and for a menu of another class.
    return dynamic_cast<COwnerDrawMenu*>(CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(handle)));
}

BOOL COwnerDrawMenu::CopyIcon(CMenuItemData& record, HIMAGELIST list, int index)
{
    int cx = 0;
    int cy = 0;
    if (!::ImageList_GetIconSize(list, &cx, &cy)) {
        return FALSE;
    }
    // This creates a new icon that must be destroyed here. The list made below takes its own copy
    // of it, so the icon can go right after ImageList_ReplaceIcon.
    HICON icon = ::ImageList_GetIcon(list, index, ILD_NORMAL);
    if (!icon) {
        return FALSE;
    }
    CMenuImageList own(::ImageList_Create(cx, cy, ILC_COLORDDB | ILC_MASK, 1, 1), &DestroyImageList);
    BOOL copied = own && ::ImageList_ReplaceIcon(own.get(), -1, icon) >= 0;
    ::DestroyIcon(icon);
    // The record changes only on success; otherwise own frees the new list and the record keeps
    // the image list it had.
    if (copied) {
        record.m_imageList = std::move(own);
    }
    return copied;
}

// The key is the record's address, so RecordFreed must be given the same pointer to undo this.
void COwnerDrawMenu::RecordAdded(CMenuItemData* record)
{
    RegisterItemData(reinterpret_cast<ULONG_PTR>(record));
}

void COwnerDrawMenu::RecordFreed(CMenuItemData* record)
{
    UnregisterItemData(reinterpret_cast<ULONG_PTR>(record));
}
