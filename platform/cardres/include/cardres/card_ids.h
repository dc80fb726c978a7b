// Bitmap ids of the card-picture DLL jncardres.dll (a resource-only DLL the
// client loads as a data file from the hall's folder). Faces are
// kCardFaceFirst + picture index: per suit (0 diamonds, 1 clubs, 2 hearts,
// 3 spades) "3", "4", ..., "K", "A", "2", then 52 small joker, 53 big joker.
// Outside a face's round corners lies the key colour; a mask is white where
// the table shows through and black where the card lies.
#pragma once

enum : int {
    kCardSpareBitmap = 28596,  // not drawn
    kCardLargeMask = 28597,    // 71 x 96, for every face and large back
    kCardSideMask = 28598,     // 68 x 50, sideways small backs
    kCardSmallMask = 28599,    // 50 x 68, upright small backs
    kCardFaceFirst = 28600,
};

constexpr int kCardFaceCount = 54;
constexpr int kCardFaceWidth = 71;
constexpr int kCardFaceHeight = 96;
constexpr int kCardSmallWidth = 50;   // upright; sideways it is the height
constexpr int kCardSmallHeight = 68;  // upright; sideways it is the width
// Red 0, green and blue 255 (COLORREF 0xffff00): outside the faces' corners.
constexpr unsigned long kCardKeyColour = 0xFFFF00UL;
