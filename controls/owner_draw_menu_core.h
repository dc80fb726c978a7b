// COwnerDrawMenuCore: the model of one level of an owner-draw menu and its
// editing, with the menu functions behind virtual members, so that the
// window class (COwnerDrawMenu) supplies the real menu and the host tests a
// recorded one. Portable.
//
// Each level owns one record per item (CMenuItemData), kept in item order,
// so the item at position i has records[i] as its data. Every edit keeps
// that order: a removed item frees its own record, an insert that the
// system refuses adds none, a modification of an absent command changes
// nothing. The level owns the sub-menu objects it makes itself (loading); a
// pop-up added by handle stays its maker's, and is only searched.
#pragma once

#include "menu_item_data.h"
#include "menu_template.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Widths of texts in the menu font, for the shortcut alignment.
class CMenuTextMeasurer {
public:
    virtual ~CMenuTextMeasurer() = default;
    virtual int TextWidth(const std::wstring& text) = 0;
};

class COwnerDrawMenuCore {
public:
    static constexpr int kIconWidth = 16;
    static constexpr int kIconHeight = 15;
    static constexpr DWORD kDisabledTextColor = 0x808080;

    COwnerDrawMenuCore() = default;
    // Frees what DestroyItems left; the system menu is the derived class's.
    virtual ~COwnerDrawMenuCore();
    COwnerDrawMenuCore(const COwnerDrawMenuCore&) = delete;
    COwnerDrawMenuCore& operator=(const COwnerDrawMenuCore&) = delete;

    // Fills the (empty) level from template items: every item of every
    // sub-menu owner-drawn, each sub-menu's shortcuts aligned, the items of
    // this level turned into plain text items. FALSE, with the level
    // emptied again, when a menu cannot be made or an item added.
    BOOL BuildFromTemplate(const std::vector<CMenuTemplateItem>& items, CMenuTextMeasurer& measurer);

    // Positions are zero-based; kMenuByPosition in flags means a position,
    // otherwise item is a command id. An id of 0 makes a separator. Only
    // image source -1 is taken (images from toolbar resources are refused).
    BOOL AppendItem(const wchar_t* text, UINT flags, UINT_PTR id, int imageSource = -1);
    // Position -1 (or one past the last item) appends.
    BOOL InsertItem(UINT item, UINT flags, UINT_PTR id, const wchar_t* text, int imageSource = -1);
    // Every item of the command: a given text replaces its text; with an
    // image list the icon at index becomes its image, without one it loses
    // its image. FALSE, with nothing changed, when the command is in no level.
    BOOL ModifyItem(const wchar_t* text, UINT id, HIMAGELIST imageList, int imageIndex);
    // A pop-up item takes its whole sub-menu with it.
    BOOL RemoveItem(UINT item, UINT flags);
    // Only the record changes; the system item keeps its data.
    BOOL SetItemText(UINT item, const wchar_t* text, UINT flags);
    // The command drawn bold, in this level and its sub-menus.
    void SetBoldItem(UINT id);
    UINT GetBoldItem() const { return m_boldId; }
    // The level holding the command and its position there (depth first, a
    // sub-menu before the items after it), or null with position -1.
    COwnerDrawMenuCore* FindMenuOfCommand(UINT id, int* position);
    // Pads the part before the first tab of each text that has a tab with
    // blanks until it is as wide as the widest first part plus one blank.
    void AlignShortcuts(CMenuTextMeasurer& measurer);
    // Deletes the sub-menus it owns and frees every record.
    void DestroyItems();

    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    // Null outside the array.
    const CMenuItemData* GetRecord(int index) const;
    // The index of a record of this level, or -1; data is only compared.
    int FindRecord(UINT_PTR data) const;
    // The sub-menu object of the pop-up item at position, or null.
    COwnerDrawMenuCore* GetSubMenuCore(int position);
    size_t GetSubMenuCount() const { return m_subMenus.size(); }

protected:
    // The level's system menu. Items are given their record as data.
    virtual BOOL MenuAppend(UINT flags, UINT_PTR id, CMenuItemData* data) = 0;
    virtual BOOL MenuInsert(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data) = 0;
    virtual BOOL MenuModify(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data) = 0;
    // Makes the item at position a plain text item (kMenuByPosition in flags).
    virtual BOOL MenuSetText(UINT position, UINT flags, UINT_PTR id, const std::wstring& text) = 0;
    virtual BOOL MenuRemove(UINT item, UINT flags) = 0;
    virtual UINT_PTR MenuHandle() const = 0;
    // A new level with its own pop-up menu, or null.
    virtual std::unique_ptr<COwnerDrawMenuCore> NewSubMenu() = 0;
    // The owner-draw level of a sub-menu handle this level did not make.
    virtual COwnerDrawMenuCore* ForeignSubMenu(UINT_PTR handle) = 0;
    // Copies the icon at index of list into the record's own image list.
    virtual BOOL CopyIcon(CMenuItemData& record, HIMAGELIST list, int index) = 0;
    // A record becomes, or stops being, the data of an item of this level.
    virtual void RecordAdded(CMenuItemData*) {}
    virtual void RecordFreed(CMenuItemData*) {}

private:
    struct SubMenu {
        UINT_PTR handle;
        std::unique_ptr<COwnerDrawMenuCore> owned;  // null: not ours
    };
    using Visited = std::set<std::pair<const COwnerDrawMenuCore*, int>>;

    BOOL AddItem(UINT position, const wchar_t* text, UINT flags, UINT_PTR id, int imageSource,
                 std::unique_ptr<COwnerDrawMenuCore> owned);
    COwnerDrawMenuCore* SubMenuOf(UINT_PTR handle);
    COwnerDrawMenuCore* FindCommand(UINT id, const Visited& visited, int* position);
    void FreeRecord(int index);

    std::vector<std::unique_ptr<CMenuItemData>> m_records;
    std::vector<SubMenu> m_subMenus;
    UINT m_boldId = 0;
};
