// The off-screen DC of the owner-draw menu's disabled items.
#include "memory_dc.h"

CMemoryDC::CMemoryDC(CDC* target, const RECT& rect) : m_target(target), m_rect(rect), m_bMemDC(!target->IsPrinting())
{
    if (!m_bMemDC) {
        // Borrowed, not attached: the target's wrapper keeps answering for it.
        m_hDC = target->GetSafeHdc();
        m_bPrinting = TRUE;
        return;
    }
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(static_cast<HGDIOBJ>(m_bitmap));
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemoryDC::~CMemoryDC()
{
    if (!m_bMemDC) {
        m_hDC = nullptr;  // the target's, never released here
        return;
    }
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
}
