#include "card_pictures.h"

#include "cardres/card_ids.h"

#include "skin/skin_engine.h"

#include "mfc/winsys.h"

#include <cstdio>

CCardPictures::CCardPictures()
{
    m_bottomMark.LoadBitmap(IDB_BOTTOM_MARK);
}

void CCardPictures::Clear()
{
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

BOOL CCardPictures::Load(CSkinEngineBinding* engine, const std::string& hallDir)
{
    Clear();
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
        if (m_faces[i].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardFaceFirst + i)))) {
            ++m_faceCount;
        }
    }
    m_masks[CARD_MASK_LARGE].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardLargeMask)));
    m_masks[CARD_MASK_SMALL].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardSmallMask)));
    m_masks[CARD_MASK_SIDE].Attach(::LoadBitmapA(module, MAKEINTRESOURCEA(kCardSideMask)));
    ::FreeLibrary(module);
    return TRUE;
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
    return i >= 0 && i < 3 ? static_cast<HBITMAP>(m_masks[i].GetSafeHandle()) : nullptr;
}
