// CMemoryDC: an off-screen DC over a rectangle of a target DC. Drawing uses
// the target's coordinates (the window origin is the rectangle's corner);
// the destructor copies the rectangle to the same place on the target in
// one block transfer. On a printing target it draws on the target directly.
// Windows only.
#pragma once

#include "mfc/gdi.h"
#include "mfc/types.h"

class CMemoryDC : public CDC {
public:
    CMemoryDC(CDC* target, const RECT& rect);
    ~CMemoryDC() override;
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    CDC* m_target;
    CRect m_rect;
    BOOL m_bMemDC;
};
