// CMenuItemData: the record of one owner-draw menu item, owned by the menu
// level that holds the item; the item's data is the record's address.
// Portable: the image list is held as an owned handle with the function that
// frees it (the Windows side passes ImageList_Destroy).
#pragma once

#include "mfc/wintypes.h"
#include "menu_template.h"

#include <memory>
#include <string>
#include <type_traits>

using CMenuImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, void (*)(HIMAGELIST)>;

class CMenuItemData {
public:
    CMenuItemData() = default;
    CMenuItemData(const CMenuItemData&) = delete;
    CMenuItemData& operator=(const CMenuItemData&) = delete;

    // Empty for separators.
    std::wstring m_text;
    // The image's index in m_imageList; -1 none.
    int m_imageIndex = -1;
    // -1: the item has no image; any other value: it has one.
    int m_imageSource = -1;
    // The flags the item was added with (MF_OWNERDRAW always set).
    UINT m_flags = 0;
    // The command id, or for a pop-up item the sub-menu's handle.
    UINT_PTR m_id = 0;
    CMenuImageList m_imageList{nullptr, nullptr};

    bool IsSeparator() const { return (m_flags & kMenuSeparator) != 0; }
    bool IsPopup() const { return (m_flags & kMenuPopup) != 0; }
    bool HasImage() const { return m_imageSource != -1; }
};
