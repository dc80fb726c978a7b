// What the skinned splitter paints for each part in each bar style, its
// layout sizes, and the tiling of a bar bitmap anchored at the splitter's
// client origin. Portable; CSkinSplitterWnd does the drawing.
#pragma once

#include "mfc/framelayout.h"
#include "mfc/types.h"

#include <vector>

class CSkinSplitterPlan {
public:
    // The parts, numbered as the splitter's ESplitType.
    enum Part { partBox = 0, partBar = 1, partIntersection = 2, partBorder = 3 };
    enum Frame {
        frameNone,
        frameShadowHighlight,    // button shadow top-left, button highlight bottom-right
        frameGrayTextHighlight,  // grey text top-left, button highlight bottom-right
        frameBarColour,          // the bar colour on both sides
    };
    enum BarStyle { styleSystem = 0, styleFlat = 1, styleBitmap = 2, styleBitmapPicture = 3, styleFlatFrame = 4 };

    struct Paint {
        bool base = false;        // the platform splitter's own painting first
        Frame frame = frameNone;  // a border's frame
        bool fill = false;        // the bar in the bar colour
        bool tile = false;        // the bar bitmap tiled over the bar
        bool picture = false;     // the bar picture at the bar's top-left corner
        bool operator==(const Paint&) const = default;
    };

    // One copy of (part of) the bitmap: the destination and the source
    // offset.
    struct Tile {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int srcX = 0;
        int srcY = 0;
        bool operator==(const Tile&) const = default;
    };

    // The layout sizes: bars and gaps 5, no border share, client border 1.
    static SplitterMetrics Metrics();
    // How far a pane with a sunken edge (or a nested splitter) reaches past
    // its cell on every side.
    static constexpr int kPaneGrowth = 1;

    static Paint PaintFor(int style, int part, bool hasContext);
    // The horizontal bitmap goes over bars wider than tall, the vertical
    // one over the rest.
    static bool UsesHorizontalBitmap(const RECT& bar) { return bar.right - bar.left > bar.bottom - bar.top; }
    // The tiles that cover rect with a bitmapWidth x bitmapHeight pattern
    // whose origin is the client origin, row by row; none for an empty
    // bitmap or rectangle.
    static std::vector<Tile> TileRect(const RECT& rect, int bitmapWidth, int bitmapHeight);
};
