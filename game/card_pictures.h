// The card board's pictures (Windows): the 54 faces and three masks copied
// out of the card-picture DLL in the hall's folder, the skin's small and
// large backs (owned by the engine) and the program's bottom mark.
//
// For drawing, every card picture is prepared once into one atlas: the
// picture blacked out where its mask lets the table through, beside a
// second atlas of the masks (white through, black opaque), both in the
// screen's format and kept selected in their own memory DCs, so a card
// costs two blits and no selection (selecting a bitmap costs far more than
// blitting a card under Wine).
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

// A prepared picture: its cell in the atlases; Ready false when missing.
struct MaskedPicture {
    bool Ready;
    int X;
    int Y;
};

class CCardPictures {
public:
    // The bottom mark is the program's, loaded here.
    CCardPictures();
    ~CCardPictures();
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

    // The prepared pictures and the two atlas DCs (null before a load).
    MaskedPicture MaskedFace(int index) const;
    MaskedPicture MaskedSmallBack(int kind) const;
    MaskedPicture MaskedLargeBack(int kind) const;
    CDC* AtlasDc() { return m_atlasReady ? &m_atlasDc : nullptr; }
    CDC* MaskAtlasDc() { return m_atlasReady ? &m_maskDc : nullptr; }

private:
    void PrepareAtlas();
    void ReleaseAtlas();
    // Puts a picture and its mask into cell (x, y) of the atlases.
    bool PutCell(HBITMAP picture, CardMask mask, int x, int y, int w, int h);

    CBitmap m_faces[CARD_FACE_COUNT];
    CBitmap m_masks[3];
    HBITMAP m_smallBacks[CARD_BACK_KINDS] = {};
    HBITMAP m_largeBacks[CARD_BACK_KINDS] = {};
    CBitmap m_bottomMark;
    int m_faceCount = 0;

    CDC m_atlasDc;
    CDC m_maskDc;
    CBitmap m_atlas;
    CBitmap m_maskAtlas;
    HGDIOBJ m_oldAtlas = nullptr;
    HGDIOBJ m_oldMaskAtlas = nullptr;
    bool m_atlasReady = false;
    bool m_faceReady[CARD_FACE_COUNT] = {};
    bool m_smallReady[CARD_BACK_KINDS] = {};
    bool m_largeReady[CARD_BACK_KINDS] = {};
};
