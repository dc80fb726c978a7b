// The owner-draw menu's model: loading from template items, editing with
// the records kept in item order, finding commands and aligning shortcuts.
#include "owner_draw_menu_core.h"

#include <algorithm>

namespace {

// Also what a caller's -1 becomes as a UINT. AddItem takes it as the sign to use MenuAppend, while
// InsertItem turns it into the record count and so goes through MenuInsert.
constexpr UINT kAppendPosition = static_cast<UINT>(-1);

// A text without a tab comes back whole: find then gives npos, which substr takes as "to the end".
std::wstring BeforeFirstTab(const std::wstring& text)
{
    return text.substr(0, text.find(L'\t'));
}

}  // namespace

// DestroyItems is not called here, because it needs MenuRemove and RecordFreed, which are gone
// once the derived part is destroyed. A derived class has to call it from its own destructor;
// records still left here are freed without RecordFreed.
COwnerDrawMenuCore::~COwnerDrawMenuCore() = default;

const CMenuItemData* COwnerDrawMenuCore::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount()) {
        return nullptr;
    }
    return m_records[static_cast<size_t>(index)].get();
}

int COwnerDrawMenuCore::FindRecord(UINT_PTR data) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (reinterpret_cast<UINT_PTR>(m_records[i].get()) == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only handles noted by AddItem are found. A level made here is returned directly; for any other
// the derived class is asked for the object.
COwnerDrawMenuCore* COwnerDrawMenuCore::SubMenuOf(UINT_PTR handle)
{
    for (SubMenu& sub : m_subMenus) {
        if (sub.handle == handle) {
            return sub.owned ? sub.owned.get() : ForeignSubMenu(handle);
        }
    }
    return nullptr;
}

COwnerDrawMenuCore* COwnerDrawMenuCore::GetSubMenuCore(int position)
{
    // The m_id of a pop-up record is the handle of its sub-menu, not a command id.
    const CMenuItemData* record = GetRecord(position);
    return record && record->IsPopup() ? SubMenuOf(record->m_id) : nullptr;
}

// The one place where items enter a level. The system item is added first and the record is stored
// only on success, so both lists stay in step; on a refusal the record and the owned sub-menu are
// freed on return.
BOOL COwnerDrawMenuCore::AddItem(UINT position, const wchar_t* text, UINT flags, UINT_PTR id, int imageSource,
                                 std::unique_ptr<COwnerDrawMenuCore> owned)
{
    if (imageSource != -1) {
        return FALSE;
    }
    auto record = std::make_unique<CMenuItemData>();
    if (text) {
        record->m_text = text;
    }
    record->m_imageSource = imageSource;
    record->m_flags = flags;
    record->m_id = id;
    // The system item keeps this address as its data. It stays valid when the vector grows or
    // shifts, since only the unique_ptr moves, not the record.
    CMenuItemData* data = record.get();
    // Clamped to the end: with 3 records both kAppendPosition and 10 give 3.
    size_t at = std::min(static_cast<size_t>(position), m_records.size());
    BOOL added =
        position == kAppendPosition ? MenuAppend(flags, id, data) : MenuInsert(static_cast<UINT>(at), flags, id, data);
    if (!added) {
        return FALSE;
    }
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    if (flags & kMenuPopup) {
        m_subMenus.push_back({id, std::move(owned)});
    }
    RecordAdded(data);
    return TRUE;
}

BOOL COwnerDrawMenuCore::AppendItem(const wchar_t* text, UINT flags, UINT_PTR id, int imageSource)
{
    // With id 0 the caller's flags are dropped except kMenuByPosition.
    flags = id == 0 ? (flags & kMenuByPosition) | kMenuSeparator | kMenuOwnerDraw : flags | kMenuOwnerDraw;
    return AddItem(kAppendPosition, text, flags, id, imageSource, nullptr);
}

BOOL COwnerDrawMenuCore::InsertItem(UINT item, UINT flags, UINT_PTR id, const wchar_t* text, int imageSource)
{
    // By command, the new item goes before the first item with that id, in whichever level holds
    // it.
    if (!(flags & kMenuByPosition)) {
        int position = -1;
        COwnerDrawMenuCore* menu = FindMenuOfCommand(item, &position);
        if (!menu) {
            return FALSE;
        }
        return menu->InsertItem(static_cast<UINT>(position), flags | kMenuByPosition, id, text, imageSource);
    }
    flags = id == 0 ? kMenuByPosition | kMenuSeparator | kMenuOwnerDraw : flags | kMenuOwnerDraw;
    // The system appends for a position past the end; the record goes there too.
    UINT position = item == kAppendPosition ? static_cast<UINT>(m_records.size()) : item;
    return AddItem(std::min(position, static_cast<UINT>(m_records.size())), text, flags, id, imageSource, nullptr);
}

// Searches depth first for an item of the command that is not in visited. Pop-ups are descended
// into and their m_id is not compared, because it is a handle. position is written only on a
// match.
COwnerDrawMenuCore* COwnerDrawMenuCore::FindCommand(UINT id, const Visited& visited, int* position)
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        const CMenuItemData& record = *m_records[i];
        if (record.IsPopup()) {
            COwnerDrawMenuCore* sub = SubMenuOf(record.m_id);
            if (COwnerDrawMenuCore* found = sub ? sub->FindCommand(id, visited, position) : nullptr) {
                return found;
            }
        } else if (record.m_id == id && !visited.count({this, static_cast<int>(i)})) {
            *position = static_cast<int>(i);
            return this;
        }
    }
    return nullptr;
}

COwnerDrawMenuCore* COwnerDrawMenuCore::FindMenuOfCommand(UINT id, int* position)
{
    int found = -1;
    COwnerDrawMenuCore* menu = FindCommand(id, Visited(), &found);
    if (position) {
        *position = menu ? found : -1;
    }
    return menu;
}

// Searches again from this level after each change. The id stays the same, so without visited the
// first item would be found forever. The noted positions hold because the loop neither adds nor
// removes items.
BOOL COwnerDrawMenuCore::ModifyItem(const wchar_t* text, UINT id, HIMAGELIST imageList, int imageIndex)
{
    Visited visited;
    int position = -1;
    COwnerDrawMenuCore* menu = FindCommand(id, visited, &position);
    if (!menu) {
        return FALSE;
    }
    BOOL result = TRUE;
    while (menu) {
        CMenuItemData& record = *menu->m_records[static_cast<size_t>(position)];
        if (text) {
            record.m_text = text;
        }
        // No list clears the image; a list with a negative index leaves the image fields as they
        // are. A copied icon is the first in the record's own list, hence index 0.
        if (!imageList) {
            record.m_imageList.reset();
            record.m_imageSource = -1;
            record.m_imageIndex = -1;
        } else if (imageIndex >= 0 && menu->CopyIcon(record, imageList, imageIndex)) {
            record.m_imageSource = 0;
            record.m_imageIndex = 0;
        }
        record.m_id = id;
        // kMenuByPosition tells how a call addresses an item, so it is kept out of the record and
        // added for the call.
        record.m_flags = (record.m_flags | kMenuOwnerDraw) & ~kMenuByPosition;
        // Each item is modified in its own level with its own record, so no
        // two items ever share one.
        if (!menu->MenuModify(static_cast<UINT>(position), record.m_flags | kMenuByPosition, id, &record)) {
            result = FALSE;
        }
        visited.insert({menu, position});
        menu = FindCommand(id, visited, &position);
    }
    return result;
}

void COwnerDrawMenuCore::FreeRecord(int index)
{
    auto it = m_records.begin() + index;
    // Must come before the erase, while the pointer is still valid.
    RecordFreed(it->get());
    m_records.erase(it);
}

BOOL COwnerDrawMenuCore::RemoveItem(UINT item, UINT flags)
{
    if (!(flags & kMenuByPosition)) {
        int position = -1;
        if (COwnerDrawMenuCore* menu = FindMenuOfCommand(item, &position)) {
            return menu->RemoveItem(static_cast<UINT>(position), kMenuByPosition);
        }
        // A command without a record here is left to the system menu, as is a position past the
        // records.
        return MenuRemove(item, flags);
    }
    if (item >= m_records.size()) {
        return MenuRemove(item, kMenuByPosition);
    }
    int index = static_cast<int>(item);
    const CMenuItemData& record = *m_records[item];
    if (!record.IsPopup()) {
        // The system item goes first because its data points at the record; if it stays, so does
        // the record.
        if (!MenuRemove(item, kMenuByPosition)) {
            return FALSE;
        }
        FreeRecord(index);
        return TRUE;
    }
    // A pop-up: its items and records go first, then its object, after the
    // system item no longer points at its menu.
    UINT_PTR handle = record.m_id;
    auto sub = std::find_if(m_subMenus.begin(), m_subMenus.end(), [&](const SubMenu& s) { return s.handle == handle; });
    if (sub != m_subMenus.end() && sub->owned) {
        COwnerDrawMenuCore& level = *sub->owned;
        // From last to first, so the positions still to come do not shift.
        for (int i = level.GetRecordCount() - 1; i >= 0; --i) {
            level.RemoveItem(static_cast<UINT>(i), kMenuByPosition);
        }
    }
    if (!MenuRemove(item, kMenuByPosition)) {
        return FALSE;
    }
    FreeRecord(index);
    if (sub != m_subMenus.end()) {
        m_subMenus.erase(sub);
    }
    return TRUE;
}

BOOL COwnerDrawMenuCore::SetItemText(UINT item, const wchar_t* text, UINT flags)
{
    if (!(flags & kMenuByPosition)) {
        int position = -1;
        COwnerDrawMenuCore* menu = FindMenuOfCommand(item, &position);
        return menu ? menu->SetItemText(static_cast<UINT>(position), text, kMenuByPosition) : FALSE;
    }
    if (item >= m_records.size()) {
        return FALSE;
    }
    // Null empties the text here, whereas in ModifyItem it leaves the text alone.
    m_records[item]->m_text = text ? text : L"";
    return TRUE;
}

// Reaches the sub-menus known at the time of the call.
void COwnerDrawMenuCore::SetBoldItem(UINT id)
{
    m_boldId = id;
    for (const SubMenu& sub : m_subMenus) {
        if (COwnerDrawMenuCore* level = sub.owned ? sub.owned.get() : ForeignSubMenu(sub.handle)) {
            level->SetBoldItem(id);
        }
    }
}

void COwnerDrawMenuCore::AlignShortcuts(CMenuTextMeasurer& measurer)
{
    // Texts without a tab count too. At 10 units a character, "Exit now" plus a blank gives 90, so
    // "Open\tCtrl+O" (40) gets five blanks before its tab.
    int widest = 0;
    for (const auto& record : m_records) {
        widest = std::max(widest, measurer.TextWidth(BeforeFirstTab(record->m_text) + L' '));
    }
    for (const auto& record : m_records) {
        size_t tab = record->m_text.find(L'\t');
        if (tab == std::wstring::npos) {
            continue;
        }
        std::wstring padded = record->m_text.substr(0, tab);
        // Bounded: a font whose blank has no width adds no more than this.
        for (int blanks = 0; blanks <= widest && measurer.TextWidth(padded) < widest; ++blanks) {
            padded += L' ';
        }
        record->m_text = padded + record->m_text.substr(tab);
    }
}

BOOL COwnerDrawMenuCore::BuildFromTemplate(const std::vector<CMenuTemplateItem>& items, CMenuTextMeasurer& measurer)
{
    struct Level {
        COwnerDrawMenuCore* menu;
        bool ends;
    };
    // The template is a flat list, so a stack holds the open levels. ends means that the last item
    // of a level has been seen.
    std::vector<Level> levels{{this, false}};
    for (const CMenuTemplateItem& item : items) {
        if (levels.empty()) {
            break;
        }
        UINT flags = item.flags & ~kMenuEnd;
        bool ends = (item.flags & kMenuEnd) != 0;
        COwnerDrawMenuCore* menu = levels.back().menu;
        if (flags & kMenuPopup) {
            // Marked on the parent before the sub-menu is pushed, so when the sub-menu closes, the
            // parent closes with it.
            if (ends) {
                levels.back().ends = true;
            }
            std::unique_ptr<COwnerDrawMenuCore> sub = NewSubMenu();
            // Taken before sub is moved into AddItem. The object itself does not move, so the
            // pointer holds while m_subMenus grows.
            COwnerDrawMenuCore* level = sub.get();
            UINT_PTR handle = level ? level->MenuHandle() : 0;
            if (!level || !menu->AddItem(kAppendPosition, item.text.c_str(), flags | kMenuOwnerDraw, handle, -1,
                                         std::move(sub))) {
                DestroyItems();
                return FALSE;
            }
            levels.push_back({level, false});
            continue;
        }
        if (!menu->AppendItem(item.text.c_str(), flags, item.id)) {
            DestroyItems();
            return FALSE;
        }
        if (ends) {
            levels.back().ends = true;
        }
        // One item can close several levels: the last command of a last pop-up ends its sub-menu
        // and the parent too. Each level is aligned once it is complete.
        while (!levels.empty() && levels.back().ends) {
            levels.back().menu->AlignShortcuts(measurer);
            levels.pop_back();
        }
    }
    // This level shows as plain text: the pop-ups with their sub-menus, the
    // others as commands.
    for (size_t i = 0; i < m_records.size(); ++i) {
        CMenuItemData& record = *m_records[i];
        UINT flags = record.IsPopup() ? kMenuByPosition | kMenuPopup : kMenuByPosition;
        if (!MenuSetText(static_cast<UINT>(i), flags, record.m_id, record.m_text)) {
            DestroyItems();
            return FALSE;
        }
        record.m_flags = flags;
    }
    return TRUE;
}

void COwnerDrawMenuCore::DestroyItems()
{
    while (!m_subMenus.empty()) {
        // Moved out of the list first; an owned level is deleted at the end of each pass.
        SubMenu sub = std::move(m_subMenus.back());
        m_subMenus.pop_back();
        if (!sub.owned) {
            // Not ours: out of this menu, so that destroying it spares the
            // sub-menu.
            MenuRemove(static_cast<UINT>(sub.handle), 0);
        }
    }
    while (!m_records.empty()) {
        FreeRecord(static_cast<int>(m_records.size()) - 1);
    }
}
