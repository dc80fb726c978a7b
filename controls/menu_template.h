// The standard menu template of a menu resource, read into its items in
// template order: a header of a 16-bit version (0) and a 16-bit offset to the
// first item (items start at header + 4 + offset); each item a 16-bit flags
// word, a 16-bit command id unless the flags hold MF_POPUP, and a
// NUL-terminated UTF-16 text. MF_END marks the last item of a level. The
// reader stops where the outermost level ends. Portable.
#pragma once

#include "mfc/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Flag bits of menu items, the same values as the system's MF_ constants.
constexpr UINT kMenuGrayed = 0x0001;
constexpr UINT kMenuChecked = 0x0008;
constexpr UINT kMenuPopup = 0x0010;
constexpr UINT kMenuEnd = 0x0080;
constexpr UINT kMenuOwnerDraw = 0x0100;
constexpr UINT kMenuByPosition = 0x0400;
constexpr UINT kMenuSeparator = 0x0800;

struct CMenuTemplateItem {
    WORD flags = 0;     // as in the template, MF_END included
    WORD id = 0;        // 0 for a pop-up item
    std::wstring text;  // UTF-16 code units
};

// FALSE, with items empty, for a template that is not version 0, an offset
// past the end, an item cut short, a text without its NUL within the data,
// or data that ends before the outermost level does.
BOOL ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<CMenuTemplateItem>& items);
