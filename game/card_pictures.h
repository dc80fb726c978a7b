// The card board's pictures (Windows): the 54 faces and three masks copied
// out of the card-picture DLL in the hall's folder, the skin's small and
// large backs (owned by the engine) and the program's bottom mark.
//
// For drawing, every card picture is prepared once into a CMaskAtlas.
#pragma once

#include "table_paint.h"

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

class CCardPictures {
public:
    // The bottom mark is the program's, loaded here.
    CCardPictures();
    CCardPictures(const CCardPictures&) = delete;
    CCardPictures& operator=(const CCardPictures&) = delete;

    // The DLL "%sjncardres.dll" of hallDir as a data file: faces and masks
    // copied out, the DLL freed again; then the skin's backs. FALSE when the
    // DLL cannot be loaded: the faces and masks stay empty and no card is
    // drawn (the backs are still taken).
    BOOL Load(CSkinEngineBinding* engine, const std::string& hallDir);
    // Drops faces, masks and the atlases (the skin's backs are only
    // forgotten).
    void Clear();

    // A face by picture index 0..53, null outside or when missing.
    HBITMAP Face(int index) const;
    HBITMAP Mask(CardMask mask) const;
    HBITMAP SmallBack(int kind) const { return kind >= 0 && kind < CARD_BACK_KINDS ? m_smallBacks[kind] : nullptr; }
    HBITMAP LargeBack(int kind) const { return kind >= 0 && kind < CARD_BACK_KINDS ? m_largeBacks[kind] : nullptr; }
    HBITMAP BottomMark() const { return static_cast<HBITMAP>(m_bottomMark.GetSafeHandle()); }
    BOOL HasFaces() const { return m_faceCount == CARD_FACE_COUNT; }

    // The prepared pictures (not Ready when missing) and their atlas.
    AtlasCell PreparedFace(int index) const;
    AtlasCell PreparedSmallBack(int kind) const;
    AtlasCell PreparedLargeBack(int kind) const;
    CMaskAtlas& Atlas() { return m_atlas; }

private:
    void PrepareAtlas();

    CBitmap m_faces[CARD_FACE_COUNT];
    CBitmap m_masks[3];
    HBITMAP m_smallBacks[CARD_BACK_KINDS] = {};
    HBITMAP m_largeBacks[CARD_BACK_KINDS] = {};
    CBitmap m_bottomMark;
    int m_faceCount = 0;

    CMaskAtlas m_atlas;
    AtlasCell m_faceCells[CARD_FACE_COUNT] = {};
    AtlasCell m_smallCells[CARD_BACK_KINDS] = {};
    AtlasCell m_largeCells[CARD_BACK_KINDS] = {};
};
