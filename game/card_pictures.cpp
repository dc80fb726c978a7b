#include "card_pictures.h"

#include "cardres/card_ids.h"
#include "kobu_res.h"

#include "skin/skin_engine.h"

#include "mfc/winsys.h"

#include <cstdio>

namespace {

constexpr DWORD kRopSourceAndNotMask = 0x00220326;  // DSna: dest AND NOT source

// The picture with black where the mask is white; a compatible bitmap of
// the screen, so drawing it needs no conversion.
HBITMAP MakeMaskedCopy(HBITMAP picture, HBITMAP mask)
{
    BITMAP info = {};
    if (!picture || !mask || !::GetObjectA(picture, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        return nullptr;
    }
    HDC screen = ::GetDC(nullptr);
    HDC source = ::CreateCompatibleDC(screen);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP copy = ::CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    if (source && target && copy) {
        HGDIOBJ oldTarget = ::SelectObject(target, copy);
        HGDIOBJ oldSource = ::SelectObject(source, picture);
        ::BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        ::SelectObject(source, mask);
        ::SetBkColor(target, RGB(255, 255, 255));
        ::SetTextColor(target, RGB(0, 0, 0));
        ::BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, kRopSourceAndNotMask);
        ::SelectObject(source, oldSource);
        ::SelectObject(target, oldTarget);
    }
    if (source) {
        ::DeleteDC(source);
    }
    if (target) {
        ::DeleteDC(target);
    }
    ::ReleaseDC(nullptr, screen);
    return copy;
}

// A monochrome mask as a colour bitmap of the screen (white and black), so
// that AND-ing it onto the table needs no conversion per card.
HBITMAP MakeColourMask(HBITMAP mask)
{
    BITMAP info = {};
    if (!mask || !::GetObjectA(mask, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        return nullptr;
    }
    HDC screen = ::GetDC(nullptr);
    HDC source = ::CreateCompatibleDC(screen);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP copy = ::CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    if (source && target && copy) {
        HGDIOBJ oldTarget = ::SelectObject(target, copy);
        HGDIOBJ oldSource = ::SelectObject(source, mask);
        ::SetBkColor(target, RGB(255, 255, 255));
        ::SetTextColor(target, RGB(0, 0, 0));
        ::BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        ::SelectObject(source, oldSource);
        ::SelectObject(target, oldTarget);
    }
    if (source) {
        ::DeleteDC(source);
    }
    if (target) {
        ::DeleteDC(target);
    }
    ::ReleaseDC(nullptr, screen);
    return copy;
}

// The mask of a small back: sideways for view positions 0 and 2.
CardMask SmallBackMask(int kind)
{
    return kind == 0 || kind == 2 ? CARD_MASK_SIDE : CARD_MASK_SMALL;
}

}  // namespace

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
    for (CBitmap& mask : m_colourMasks) {
        mask.DeleteObject();
    }
    for (CBitmap& b : m_maskedFaces) {
        b.DeleteObject();
    }
    for (int i = 0; i < CARD_BACK_KINDS; ++i) {
        m_maskedSmall[i].DeleteObject();
        m_maskedLarge[i].DeleteObject();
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
    PrepareMasked();
    return TRUE;
}

void CCardPictures::PrepareMasked()
{
    for (int i = 0; i < 3; ++i) {
        m_colourMasks[i].Attach(MakeColourMask(static_cast<HBITMAP>(m_masks[i].GetSafeHandle())));
    }
    for (int i = 0; i < CARD_FACE_COUNT; ++i) {
        m_maskedFaces[i].Attach(MakeMaskedCopy(Face(i), Mask(CARD_MASK_LARGE)));
    }
    for (int i = 0; i < CARD_BACK_KINDS; ++i) {
        m_maskedSmall[i].Attach(MakeMaskedCopy(m_smallBacks[i], Mask(SmallBackMask(i))));
        m_maskedLarge[i].Attach(MakeMaskedCopy(m_largeBacks[i], Mask(CARD_MASK_LARGE)));
    }
}

MaskedPicture CCardPictures::MaskedFace(int index) const
{
    if (index < 0 || index >= CARD_FACE_COUNT) {
        return MaskedPicture{nullptr, nullptr};
    }
    return MaskedPicture{static_cast<HBITMAP>(m_maskedFaces[index].GetSafeHandle()), ColourMask(CARD_MASK_LARGE)};
}

MaskedPicture CCardPictures::MaskedSmallBack(int kind) const
{
    if (kind < 0 || kind >= CARD_BACK_KINDS) {
        return MaskedPicture{nullptr, nullptr};
    }
    return MaskedPicture{static_cast<HBITMAP>(m_maskedSmall[kind].GetSafeHandle()), ColourMask(SmallBackMask(kind))};
}

MaskedPicture CCardPictures::MaskedLargeBack(int kind) const
{
    if (kind < 0 || kind >= CARD_BACK_KINDS) {
        return MaskedPicture{nullptr, nullptr};
    }
    return MaskedPicture{static_cast<HBITMAP>(m_maskedLarge[kind].GetSafeHandle()), ColourMask(CARD_MASK_LARGE)};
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

HBITMAP CCardPictures::ColourMask(CardMask mask) const
{
    int i = static_cast<int>(mask);
    return i >= 0 && i < 3 ? static_cast<HBITMAP>(m_colourMasks[i].GetSafeHandle()) : nullptr;
}
