/*
 * Loads the card faces and masks from a resource DLL, takes the backs from the skin engine, and
 * prepares all of them as masked cells of one atlas. Load starts with Clear, collects the handles
 * and then runs PrepareAtlas, so the cells always come from the current set. The Prepared getters
 * return cell copies, not Ready when a picture is missing. Faces and masks belong to this object;
 * the backs are the engine's handles and are never deleted here.
 */
#include "card_pictures.h"

#include "card_layout.h"
#include "cardres/card_ids.h"
#include "kobu_res.h"

#include "skin/skin_engine.h"

#include "mfc/winsys.h"

#include <algorithm>
#include <cstdio>

namespace {

// Atlas: faces 0..53 and the large backs in the first row, the small backs
// in the second.
constexpr int kAtlasW = (CARD_FACE_COUNT + CARD_BACK_KINDS) * LARGE_CARD_W;
// The first row is 58 pictures of 71 pixels, 4118 wide and 96 high; the second adds 68, which
// makes 164.
constexpr int kAtlasH = LARGE_CARD_H + SMALL_CARD_H;

// The mask of a small back: sideways for view positions 0 and 2.
CardMask SmallBackMask(int kind)
{
    return kind == 0 || kind == 2 ? CARD_MASK_SIDE : CARD_MASK_SMALL;
}

// Must agree with SmallBackMask: kinds 0 and 2 are 68 x 50, kinds 1 and 3 are 50 x 68.
CSize SmallBackSize(int kind)
{
    return SmallBackMask(kind) == CARD_MASK_SIDE ? CSize(SMALL_CARD_H, SMALL_CARD_W)
                                                 : CSize(SMALL_CARD_W, SMALL_CARD_H);
}

}  // namespace

CCardPictures::CCardPictures()
{
    m_bottomMark.LoadBitmap(IDB_BOTTOM_MARK);
}

// Resets every cell to not Ready, so drawing cannot use a place in the released atlas. The bottom
// mark stays, since only the constructor loads it.
void CCardPictures::Clear()
{
    m_atlas.Release();
    for (int i = 0; i < CARD_FACE_COUNT; ++i) {
        m_faceCells[i] = AtlasCell{false, 0, 0, 0, 0};
    }
    for (int k = 0; k < CARD_BACK_KINDS; ++k) {
        m_smallCells[k] = AtlasCell{false, 0, 0, 0, 0};
        m_largeCells[k] = AtlasCell{false, 0, 0, 0, 0};
    }
    for (CBitmap& face : m_faces) {
        face.DeleteObject();
    }
    for (CBitmap& mask : m_masks) {
        mask.DeleteObject();
    }
    m_faceCount = 0;
    for (int i = 0; i < CARD_BACK_KINDS; ++i) {
        m_smallBacks[i] = nullptr;
        m_largeBacks[i] = nullptr;
    }
}

// hallDir must end in a path separator, because the DLL's name is appended as it is. TRUE means
// only that the DLL was opened: single pictures may still be missing, which HasFaces shows for the
// faces.
BOOL CCardPictures::Load(CSkinEngineBinding* engine, const std::string& hallDir)
{
    Clear();
    // The backs come before the DLL, so they are set even when the load below fails; without an
    // engine they are null.
    for (int i = 0; i < CARD_BACK_KINDS; ++i) {
        char key[32];
        snprintf(key, sizeof(key), "CardBack_Small%d", i);
        m_smallBacks[i] = engine ? engine->GetBitmapRes(key) : nullptr;
        snprintf(key, sizeof(key), "CardBack_Large%d", i);
        m_largeBacks[i] = engine ? engine->GetBitmapRes(key) : nullptr;
    }
    std::string path = hallDir + "jncardres.dll";
    HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        return FALSE;
    }
    // LoadBitmap makes bitmaps of their own: they outlive the module.
    for (int i = 0; i < CARD_FACE_COUNT; ++i) {
        // Attach returns FALSE for a null handle, so m_faceCount counts just the faces found.
        if (m_faces[i].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardFaceFirst + i)))) {
            ++m_faceCount;
        }
    }
    m_masks[CARD_MASK_LARGE].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardLargeMask)));
    m_masks[CARD_MASK_SMALL].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardSmallMask)));
    m_masks[CARD_MASK_SIDE].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardSideMask)));
    ::FreeLibrary(module);
    // Needs faces, masks and backs in place, as it reads all three.
    PrepareAtlas();
    return TRUE;
}

void CCardPictures::PrepareAtlas()
{
    // On failure the cells keep the not Ready state that Clear gave them.
    if (!m_atlas.Create(kAtlasW, kAtlasH)) {
        return;
    }
    HBITMAP large = Mask(CARD_MASK_LARGE);
    for (int i = 0; i < CARD_FACE_COUNT; ++i) {
        m_faceCells[i] = m_atlas.AddMasked(Face(i), large, LARGE_CARD_W, LARGE_CARD_H);
    }
    // The large backs follow the faces to fill the first row before the lower, small pictures are
    // added.
    for (int k = 0; k < CARD_BACK_KINDS; ++k) {
        m_largeCells[k] = m_atlas.AddMasked(m_largeBacks[k], large, LARGE_CARD_W, LARGE_CARD_H);
    }
    for (int k = 0; k < CARD_BACK_KINDS; ++k) {
        CSize size = SmallBackSize(k);
        m_smallCells[k] = m_atlas.AddMasked(m_smallBacks[k], Mask(SmallBackMask(k)), size.cx, size.cy);
    }
}

HBITMAP CCardPictures::Face(int index) const
{
    if (index < 0 || index >= CARD_FACE_COUNT) {
        return nullptr;
    }
    return static_cast<HBITMAP>(m_faces[index].GetSafeHandle());
}

HBITMAP CCardPictures::Mask(CardMask mask) const
{
    int i = static_cast<int>(mask);
    // The bound 3 is the size of m_masks, one entry per CardMask value.
    return i >= 0 && i < 3 ? static_cast<HBITMAP>(m_masks[i].GetSafeHandle()) : nullptr;
}

AtlasCell CCardPictures::PreparedFace(int index) const
{
    return index >= 0 && index < CARD_FACE_COUNT ? m_faceCells[index] : AtlasCell{false, 0, 0, 0, 0};
}

AtlasCell CCardPictures::PreparedSmallBack(int kind) const
{
    return kind >= 0 && kind < CARD_BACK_KINDS ? m_smallCells[kind] : AtlasCell{false, 0, 0, 0, 0};
}

AtlasCell CCardPictures::PreparedLargeBack(int kind) const
{
    return kind >= 0 && kind < CARD_BACK_KINDS ? m_largeCells[kind] : AtlasCell{false, 0, 0, 0, 0};
}
