#include "card_pictures.h"

#include "card_layout.h"
#include "cardres/card_ids.h"
#include "kobu_res.h"

#include "skin/skin_engine.h"

#include "mfc/winsys.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr DWORD kRopSourceAndNotMask = 0x00220326;  // DSna: dest AND NOT source
// Atlas cells: faces 0..53 then the large backs in row 0, the small backs in
// row 1, every cell 71 wide.
constexpr int kCellW = LARGE_CARD_W;
constexpr int kRow1 = LARGE_CARD_H;
constexpr int kAtlasW = (CARD_FACE_COUNT + CARD_BACK_KINDS) * kCellW;
constexpr int kAtlasH = LARGE_CARD_H + SMALL_CARD_H;

// The mask of a small back: sideways for view positions 0 and 2.
CardMask SmallBackMask(int kind)
{
    return kind == 0 || kind == 2 ? CARD_MASK_SIDE : CARD_MASK_SMALL;
}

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

CCardPictures::~CCardPictures()
{
    ReleaseAtlas();
}

void CCardPictures::ReleaseAtlas()
{
    if (m_oldAtlas) {
        m_atlasDc.SelectObject(m_oldAtlas);
    }
    if (m_oldMaskAtlas) {
        m_maskDc.SelectObject(m_oldMaskAtlas);
    }
    m_oldAtlas = nullptr;
    m_oldMaskAtlas = nullptr;
    m_atlasDc.DeleteDC();
    m_maskDc.DeleteDC();
    m_atlas.DeleteObject();
    m_maskAtlas.DeleteObject();
    m_atlasReady = false;
    std::fill(std::begin(m_faceReady), std::end(m_faceReady), false);
    std::fill(std::begin(m_smallReady), std::end(m_smallReady), false);
    std::fill(std::begin(m_largeReady), std::end(m_largeReady), false);
}

void CCardPictures::Clear()
{
    ReleaseAtlas();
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
    PrepareAtlas();
    return TRUE;
}

bool CCardPictures::PutCell(HBITMAP picture, CardMask mask, int x, int y, int w, int h)
{
    HBITMAP maskBitmap = Mask(mask);
    if (!picture || !maskBitmap) {
        return false;
    }
    CDC source;
    if (!source.CreateCompatibleDC(&m_atlasDc)) {
        return false;
    }
    HGDIOBJ old = source.SelectObject(picture);
    m_atlasDc.BitBlt(x, y, w, h, &source, 0, 0, SRCCOPY);
    source.SelectObject(maskBitmap);
    // A monochrome source: white becomes the background colour, black the
    // text colour.
    m_atlasDc.BitBlt(x, y, w, h, &source, 0, 0, kRopSourceAndNotMask);
    m_maskDc.BitBlt(x, y, w, h, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    return true;
}

void CCardPictures::PrepareAtlas()
{
    HDC screen = ::GetDC(nullptr);
    CDC* like = CDC::FromHandle(screen);
    bool made = m_atlasDc.CreateCompatibleDC(like) && m_maskDc.CreateCompatibleDC(like) &&
                m_atlas.CreateCompatibleBitmap(like, kAtlasW, kAtlasH) &&
                m_maskAtlas.CreateCompatibleBitmap(like, kAtlasW, kAtlasH);
    ::ReleaseDC(nullptr, screen);
    if (!made) {
        ReleaseAtlas();
        return;
    }
    m_oldAtlas = m_atlasDc.SelectObject(m_atlas.GetSafeHandle());
    m_oldMaskAtlas = m_maskDc.SelectObject(m_maskAtlas.GetSafeHandle());
    for (CDC* dc : {&m_atlasDc, &m_maskDc}) {
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetTextColor(RGB(0, 0, 0));
    }
    m_atlasReady = true;
    for (int i = 0; i < CARD_FACE_COUNT; ++i) {
        m_faceReady[i] = PutCell(Face(i), CARD_MASK_LARGE, i * kCellW, 0, LARGE_CARD_W, LARGE_CARD_H);
    }
    for (int k = 0; k < CARD_BACK_KINDS; ++k) {
        m_largeReady[k] = PutCell(m_largeBacks[k], CARD_MASK_LARGE, (CARD_FACE_COUNT + k) * kCellW, 0, LARGE_CARD_W,
                                  LARGE_CARD_H);
        CSize size = SmallBackSize(k);
        m_smallReady[k] = PutCell(m_smallBacks[k], SmallBackMask(k), k * kCellW, kRow1, size.cx, size.cy);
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
    return i >= 0 && i < 3 ? static_cast<HBITMAP>(m_masks[i].GetSafeHandle()) : nullptr;
}

MaskedPicture CCardPictures::MaskedFace(int index) const
{
    if (index < 0 || index >= CARD_FACE_COUNT || !m_faceReady[index]) {
        return MaskedPicture{false, 0, 0};
    }
    return MaskedPicture{true, index * kCellW, 0};
}

MaskedPicture CCardPictures::MaskedSmallBack(int kind) const
{
    if (kind < 0 || kind >= CARD_BACK_KINDS || !m_smallReady[kind]) {
        return MaskedPicture{false, 0, 0};
    }
    return MaskedPicture{true, kind * kCellW, kRow1};
}

MaskedPicture CCardPictures::MaskedLargeBack(int kind) const
{
    if (kind < 0 || kind >= CARD_BACK_KINDS || !m_largeReady[kind]) {
        return MaskedPicture{false, 0, 0};
    }
    return MaskedPicture{true, (CARD_FACE_COUNT + kind) * kCellW, 0};
}
