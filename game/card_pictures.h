// The card board's pictures (Windows): the 54 faces and three masks copied
// out of the card-picture DLL in the hall's folder, the skin's small and
// large backs (owned by the engine) and the program's bottom mark.
#pragma once

#include "mfc/gdi.h"

#include <string>

class CSkinEngineBinding;

// The program's bitmap that marks cards of my hand taken from the bottom
// (IDB_BOTTOM_MARK) is 10 x 10.
constexpr int BOTTOM_MARK_SIZE = 10;
constexpr int CARD_BACK_KINDS = 4;
constexpr int CARD_FACE_COUNT = 54;

// Which mask goes with a picture.
enum CardMask { CARD_MASK_LARGE, CARD_MASK_SMALL, CARD_MASK_SIDE };

// A card picture ready for the mask method: the picture with black where
// its mask lets the table through and the mask in colour (both made once
// when loaded, in the screen's format).
// Drawn by AND-ing the mask onto the target and OR-ing the picture.
struct MaskedPicture {
    HBITMAP Picture;
    HBITMAP Mask;
};

class CCardPictures {
public:
    // The bottom mark is the program's, loaded here.
    CCardPictures();
    CCardPictures(const CCardPictures&) = delete;
    CCardPictures& operator=(const CCardPictures&) = delete;

    // The DLL "%sjncardres.dll" of hallDir as a data file: faces and masks
    // copied out, the DLL freed again; then the skin's backs. FALSE when the
    // DLL cannot be loaded: the faces and masks stay empty (the backs are
    // still taken).
    BOOL Load(CSkinEngineBinding* engine, const std::string& hallDir);
    // Drops faces and masks (the skin's backs are only forgotten).
    void Clear();

    // A face by picture index 0..53, null outside or when missing.
    HBITMAP Face(int index) const;
    HBITMAP Mask(CardMask mask) const;
    HBITMAP SmallBack(int kind) const { return kind >= 0 && kind < CARD_BACK_KINDS ? m_smallBacks[kind] : nullptr; }
    HBITMAP LargeBack(int kind) const { return kind >= 0 && kind < CARD_BACK_KINDS ? m_largeBacks[kind] : nullptr; }
    HBITMAP BottomMark() const { return static_cast<HBITMAP>(m_bottomMark.GetSafeHandle()); }
    BOOL HasFaces() const { return m_faceCount == CARD_FACE_COUNT; }

    // The pictures prepared for drawing (null members when missing).
    MaskedPicture MaskedFace(int index) const;
    MaskedPicture MaskedSmallBack(int kind) const;
    MaskedPicture MaskedLargeBack(int kind) const;

private:
    void PrepareMasked();
    HBITMAP ColourMask(CardMask mask) const;

    CBitmap m_faces[CARD_FACE_COUNT];
    CBitmap m_masks[3];
    CBitmap m_colourMasks[3];  // the masks as colour bitmaps of the screen
    HBITMAP m_smallBacks[CARD_BACK_KINDS] = {};
    HBITMAP m_largeBacks[CARD_BACK_KINDS] = {};
    CBitmap m_bottomMark;
    int m_faceCount = 0;
    // Prepared copies: faces, then small backs, then large backs.
    CBitmap m_maskedFaces[CARD_FACE_COUNT];
    CBitmap m_maskedSmall[CARD_BACK_KINDS];
    CBitmap m_maskedLarge[CARD_BACK_KINDS];
};
