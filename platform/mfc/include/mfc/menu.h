// CMenu: the C++ object of a menu handle. Thin wrappers over the menu
// functions. A wrapper that made or attached its handle owns it (the
// destructor destroys the menu) and is the permanent object of the handle on
// its thread; FromHandle on a foreign handle (a sub-menu of a loaded menu,
// a window's menu bar) makes a temporary wrapper that owns nothing and lives
// until the thread's idle time (AfxDeleteTempMenus).
//
// Owner-draw items: the owner window's base handling of WM_DRAWITEM gives an
// ODT_MENU item to the permanent object of the item's menu handle; its
// WM_MEASUREITEM, which carries no menu handle, goes to the menu that
// registered the item's data (RegisterItemData). The data is only looked up,
// never dereferenced here: a value no menu registered, or one whose menu
// unregistered it or is gone, gets the window's default handling.
// Windows only; a menu is made, used and destroyed on one thread.
#pragma once

#include "mfc/cstring.h"
#include "mfc/object.h"
#include "mfc/winsys.h"
#include "mfc/wnd.h"

#include <cstddef>

// Frees this thread's temporary menu wrappers; their handles stay as they are.
void AfxDeleteTempMenus();
// How many menu wrappers the thread's map holds (for tests).
size_t AfxPermanentMenuCount();
size_t AfxTemporaryMenuCount();

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    HMENU m_hMenu = nullptr;

    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // The object of a handle: its own, else a temporary one (null for a null
    // handle).
    static CMenu* FromHandle(HMENU hMenu);
    static CMenu* FromHandlePermanent(HMENU hMenu);
    // Takes ownership of h; a menu held before is destroyed first. FALSE,
    // with nothing changed, when another wrapper of this thread owns h.
    BOOL Attach(HMENU hMenu);
    // Gives the handle up without destroying it.
    HMENU Detach();

    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // A menu resource of the program.
    BOOL LoadMenu(UINT resourceId) { return LoadMenu(MAKEINTRESOURCEA(resourceId)); }
    BOOL LoadMenu(const char* resourceName) { return Attach(::LoadMenuA(::GetModuleHandleA(nullptr), resourceName)); }
    // Destroys the menu and its sub-menus; FALSE when none was held.
    BOOL DestroyMenu();

    // Items. With MF_OWNERDRAW, text is the item's data (see ItemData).
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr)
    {
        return ::AppendMenuA(m_hMenu, flags, id, text);
    }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr)
    {
        return ::InsertMenuA(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr)
    {
        return ::ModifyMenuA(m_hMenu, position, flags, id, text);
    }
    // RemoveMenu keeps a removed sub-menu; DeleteMenu destroys it.
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    // An owner-draw item's data in the form the item functions take.
    static const char* ItemData(const void* data) { return static_cast<const char*>(data); }

    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // 0xFFFFFFFF for a sub-menu item or a position outside the menu.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    // 0xFFFFFFFF when the item does not exist.
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, char* text, int maxCount, UINT flags) const
    {
        return ::GetMenuStringA(m_hMenu, id, text, maxCount, flags);
    }
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    BOOL GetMenuItemInfo(UINT item, MENUITEMINFOA* info, BOOL byPosition = FALSE) const
    {
        return ::GetMenuItemInfoA(m_hMenu, item, byPosition, info);
    }
    // The sub-menu's object (a temporary one unless it has its own).
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    // Each gives the item's previous state, or 0xFFFFFFFF when it does not
    // exist.
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }

    // Shows the menu at the screen point; owner gets its messages. With
    // TPM_RETURNCMD the chosen command id (0 for none) is the result.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr) const
    {
        return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, CWnd::GetSafeHwnd(owner), rect);
    }

    // An owner-draw item of this menu: what the owner window gives it. Draw
    // and measure nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

    // Owner-draw item data that this menu measures (WM_MEASUREITEM is routed
    // by it). FALSE when the value is 0 or another menu of the thread holds
    // it. Entries go with UnregisterItemData or the menu's destruction.
    BOOL RegisterItemData(ULONG_PTR data);
    void UnregisterItemData(ULONG_PTR data);
    // The menu that registered data on this thread, or null. The value is
    // only compared, never dereferenced.
    static CMenu* FromItemData(ULONG_PTR data);

private:
    template <class T, class H> friend class CHandleMap;
    static void SetTemporaryHandle(CMenu* p, HMENU h) { p->m_hMenu = h; }
};
