// Geometry and colour arithmetic of the owner-draw menu items.
#include "menu_item_layout.h"

#include <algorithm>

// Pure arithmetic for drawing menu items: lightening a colour channel by channel, cutting an
// item's text at its tabs, and placing its parts. The layout constructor fills every rectangle
// from the item's corner and the icon size, with dy as the shared vertical offset.
DWORD LightenColor(DWORD color, double factor)
{
    // Written as a negation so that a NaN factor is refused too.
    if (!(factor > 0.0 && factor <= 1.0)) {
        return color;
    }
    DWORD result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int c = static_cast<int>((color >> shift) & 0xFF);
        // Channel 100 with factor 0.5 gives 177.5, cut to 177.
        int lighter = static_cast<int>(c + factor * (255 - c));
        result |= static_cast<DWORD>(lighter) << shift;
    }
    return result;
}

CMenuTextParts SplitMenuText(const std::wstring& text)
{
    CMenuTextParts parts;
    size_t first = text.find(L'\t');
    // Without a tab, first is npos and substr takes the whole text.
    parts.left = text.substr(0, first);
    if (first != std::wstring::npos) {
        parts.hasTab = true;
        parts.right = text.substr(text.rfind(L'\t') + 1);
    }
    return parts;
}

CMenuItemLayout::CMenuItemLayout(const CRect& r, int w, int h)
{
    // For icon height 16, an item 30 high gives 5; one of 20 or less gives 0.
    dy = std::max(0, static_cast<int>(r.bottom - r.top - h - 4) / 2);
    margin = CRect(r.left, r.top, r.left + w + 5, r.bottom);
    imageBox = CRect(r.left + 1, r.top + dy + 1, r.left + w + 3, r.top + dy + h + 3);
    outerImageBox = CRect(r.left, r.top + dy, r.left + w + 4, r.top + dy + h + 4);
    flatImage = CPoint(r.left + 3, r.top + dy + 2);
    classicImage = CPoint(r.left + 2, r.top + dy + 2);
    text = CRect(r.left + w + 9, r.top + 1, r.right, r.bottom - 1);
    flatCheckBox = CRect(r.left + 2, r.top + dy + 2, r.left + w + 2, r.top + dy + h + 3);
    classicCheckBox = CRect(r.left + 1, r.top + dy + 2, r.left + w + 1, r.top + dy + h + 2);
    classicBar = CRect(r.left + w + 5, r.top, r.right, r.bottom);
    int middle = static_cast<int>(r.top + (r.bottom - r.top) / 2);
    flatSeparator = CRect(r.left + w + 9, middle, r.right, r.bottom);
    classicSeparator = CRect(r.left, middle, r.right, r.bottom);
}
