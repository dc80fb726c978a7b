// CMenuItemLayout: where the parts of one owner-draw menu item go, from the
// item's rectangle and the icon size, for both drawing styles; the split of
// an item's text at its tabs; and LightenColor. Portable.
#pragma once

#include "mfc/types.h"
#include "mfc/wintypes.h"

#include <string>

// Each of red, green and blue moved towards 255 by factor (0 < factor <= 1),
// cut towards zero; any other factor gives the colour unchanged.
DWORD LightenColor(DWORD color, double factor);

// The part before the first tab, and the part after the last tab (empty
// when the text has no tab).
struct CMenuTextParts {
    std::wstring left;
    std::wstring right;
    bool hasTab = false;
};
CMenuTextParts SplitMenuText(const std::wstring& text);

class CMenuItemLayout {
public:
    // item: the item's rectangle; iconWidth x iconHeight the image size.
    CMenuItemLayout(const CRect& item, int iconWidth, int iconHeight);

    // Vertical offset of the image column's boxes: 0 for an item of the
    // measured height, centring taller items.
    int dy = 0;
    // The image column (flat style), iconWidth + 5 wide.
    CRect margin;
    CRect imageBox;
    CRect outerImageBox;
    CPoint flatImage;
    CPoint classicImage;  // also the disabled image in both styles
    CRect text;
    // The check box of an item without an image, in each style.
    CRect flatCheckBox;
    CRect classicCheckBox;
    // The highlight bar of a selected classic item that keeps its image column.
    CRect classicBar;
    // The separator's etched line: its top edge is the line (flat: from the
    // text column, classic: the whole item).
    CRect flatSeparator;
    CRect classicSeparator;
};
