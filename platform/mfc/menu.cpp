// The menu handle map, the registry of owner-draw item data and the hook
// through which the owner window's WM_DRAWITEM and WM_MEASUREITEM reach the
// menus.
//
// Each thread has its handle map and its registry (CThreadData); both go
// when the thread ends, and a menu destroyed later still destroys its handle
// but touches neither.
#include "mfc/menu.h"

#include "mfc/handlemap.h"
#include "mfc/threaddata.h"

#include <unordered_map>

namespace {

struct MenuThreadState {
    CHandleMap<CMenu, HMENU> map;
    // Registered item data -> the menu that measures those items.
    std::unordered_map<ULONG_PTR, CMenu*> items;
};
CThreadData<MenuThreadState> g_state;

MenuThreadState* State()
{
    return g_state.Get();
}

// Called by CWnd's base handling for ODT_MENU items only.
BOOL MenuItemHook(UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        DRAWITEMSTRUCT* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem));
        if (!menu) {
            return FALSE;
        }
        menu->DrawItem(dis);
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        CMenu* menu = CMenu::FromItemData(mis->itemData);
        if (!menu) {
            return FALSE;
        }
        menu->MeasureItem(mis);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::CMenu()
{
    // The owner windows find the menus through the hook once a menu exists.
    static const bool installed = (AfxSetMenuItemHook(&MenuItemHook), true);
    (void)installed;
}

CMenu::~CMenu()
{
    DestroyMenu();
    MenuThreadState* st = State();
    if (!st) {
        return;
    }
    for (auto it = st->items.begin(); it != st->items.end();) {
        it = it->second == this ? st->items.erase(it) : std::next(it);
    }
}

void AfxDeleteTempMenus()
{
    if (MenuThreadState* st = State()) {
        st->map.DeleteTemp();
    }
}

size_t AfxPermanentMenuCount()
{
    MenuThreadState* st = State();
    return st ? st->map.PermanentCount() : 0;
}

size_t AfxTemporaryMenuCount()
{
    MenuThreadState* st = State();
    return st ? st->map.TemporaryCount() : 0;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuThreadState* st = hMenu ? State() : nullptr;
    if (!st) {
        return nullptr;
    }
    CMenu* menu = st->map.FromHandle(hMenu);
    if (!st->map.LookupPermanent(hMenu)) {
        // A temporary whose menu was destroyed through it takes the handle
        // again when the system has reused the value.
        menu->m_hMenu = hMenu;
    }
    return menu;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    MenuThreadState* st = hMenu ? State() : nullptr;
    return st ? st->map.LookupPermanent(hMenu) : nullptr;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (hMenu == m_hMenu) {
        return hMenu != nullptr;
    }
    MenuThreadState* st = State();
    // A handle has one owner: a second one would destroy it twice.
    if (hMenu && st && st->map.LookupPermanent(hMenu)) {
        return FALSE;
    }
    DestroyMenu();
    if (!hMenu) {
        return FALSE;
    }
    m_hMenu = hMenu;
    if (st) {
        st->map.SetPermanent(hMenu, this);
    }
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    MenuThreadState* st = hMenu ? State() : nullptr;
    if (st && st->map.LookupPermanent(hMenu) == this) {
        st->map.RemovePermanent(hMenu);
    }
    return hMenu;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) {
        return FALSE;
    }
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    int length = ::GetMenuStringA(m_hMenu, id, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    char* buffer = text.GetBuffer(length + 1);
    int copied = ::GetMenuStringA(m_hMenu, id, buffer, length + 1, flags);
    text.ReleaseBuffer(copied > 0 ? copied : 0);
    return copied > 0 ? copied : 0;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CMenu::RegisterItemData(ULONG_PTR data)
{
    MenuThreadState* st = data ? State() : nullptr;
    if (!st) {
        return FALSE;
    }
    auto [it, added] = st->items.emplace(data, this);
    return added || it->second == this;
}

void CMenu::UnregisterItemData(ULONG_PTR data)
{
    MenuThreadState* st = data ? State() : nullptr;
    if (!st) {
        return;
    }
    auto it = st->items.find(data);
    if (it != st->items.end() && it->second == this) {
        st->items.erase(it);
    }
}

CMenu* CMenu::FromItemData(ULONG_PTR data)
{
    MenuThreadState* st = data ? State() : nullptr;
    if (!st) {
        return nullptr;
    }
    auto it = st->items.find(data);
    return it == st->items.end() ? nullptr : it->second;
}
