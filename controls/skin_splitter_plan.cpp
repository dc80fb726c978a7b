// The skinned splitter's painting plan and bitmap tiling.
#include "skin_splitter_plan.h"

#include <algorithm>

namespace {

// C++ gives the remainder the sign of the dividend, so a negative one is shifted up: -3 with
// modulus 8 becomes 5. The modulus must be above zero.
int PositiveMod(int value, int modulus)
{
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

}  // namespace

SplitterMetrics CSkinSplitterPlan::Metrics()
{
    SplitterMetrics m;
    m.barWidth = 5;
    m.barHeight = 5;
    m.gapX = 5;
    m.gapY = 5;
    m.shareX = 0;
    m.shareY = 0;
    m.borderX = 1;
    m.borderY = 1;
    return m;
}

CSkinSplitterPlan::Paint CSkinSplitterPlan::PaintFor(int style, int part, bool hasContext)
{
    Paint p;
    // Tested before the part, so an unknown style drops the platform painting as well.
    if (style < styleSystem || style > styleFlatFrame) {
        return p;  // neither bars nor borders
    }
    if (part == partBorder && hasContext) {
        switch (style) {
        case styleSystem:
            p.frame = frameShadowHighlight;
            break;
        case styleFlat:
            p.frame = frameGrayTextHighlight;
            break;
        case styleFlatFrame:
            p.frame = frameBarColour;
            break;
        default:
            break;  // the bitmap styles draw no border
        }
        return p;
    }
    p.base = true;
    // Without a context a border arrives here too and, like a bar, gets the base painting alone.
    if (part != partBar || !hasContext) {
        return p;
    }
    switch (style) {
    case styleFlat:
    case styleFlatFrame:
        p.fill = true;
        break;
    case styleBitmap:
        p.tile = true;
        break;
    case styleBitmapPicture:
        p.tile = true;
        p.picture = true;
        break;
    default:
        break;
    }
    return p;
}

std::vector<CSkinSplitterPlan::Tile> CSkinSplitterPlan::TileRect(const RECT& rect, int bitmapWidth, int bitmapHeight)
{
    std::vector<Tile> tiles;
    // A zero size would divide by zero in PositiveMod.
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || rect.right <= rect.left || rect.bottom <= rect.top) {
        return tiles;
    }
    // The pattern starts at the client origin, not at rect. With top 13 and a bitmap 8 high, the
    // first row reads from source row 5 and is 3 high; the next starts at y 16 from source row 0.
    int firstSrcY = PositiveMod(rect.top, bitmapHeight);
    int firstSrcX = PositiveMod(rect.left, bitmapWidth);
    // The step uses the current srcY before it is reset to 0, so only the first row is short at
    // its top. Swapping the two would leave a gap.
    for (int y = rect.top, srcY = firstSrcY; y < rect.bottom; y += bitmapHeight - srcY, srcY = 0) {
        int height = std::min(bitmapHeight - srcY, static_cast<int>(rect.bottom) - y);
        for (int x = rect.left, srcX = firstSrcX; x < rect.right; x += bitmapWidth - srcX, srcX = 0) {
            int width = std::min(bitmapWidth - srcX, static_cast<int>(rect.right) - x);
            tiles.push_back({x, y, width, height, srcX, srcY});
        }
    }
    return tiles;
}
