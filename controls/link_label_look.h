// The link label's colours and the geometry of sizing it to its text.
// Portable; CLinkLabel applies them.
#pragma once

#include "ctl_colour.h"
#include "mfc/types.h"

class CLinkLabelLook {
public:
    static constexpr COLORREF kLinkColour = 0xEE0000;     // a blue
    static constexpr COLORREF kVisitedColour = 0x8B1A55;  // a purple
    // Style bits of a static control.
    static constexpr DWORD kCenter = 0x1;         // SS_CENTER
    static constexpr DWORD kRight = 0x2;          // SS_RIGHT
    static constexpr DWORD kCenterImage = 0x200;  // SS_CENTERIMAGE

    // highlight: the system's highlight colour, the default hover colour.
    explicit CLinkLabelLook(COLORREF highlight) : m_hover(highlight) {}

    // hover -1 stands for highlight.
    void SetColors(COLORREF link, COLORREF visited, COLORREF hover, COLORREF highlight)
    {
        m_link = link;
        m_visited = visited;
        m_hover = hover == static_cast<COLORREF>(-1) ? highlight : hover;
    }
    COLORREF TextColour(bool hovering, bool visited) const { return hovering ? m_hover : visited ? m_visited : m_link; }
    COLORREF Link() const { return m_link; }
    COLORREF Visited() const { return m_visited; }
    COLORREF Hover() const { return m_hover; }

    // The window rectangle that fits text: vertically centred on it with
    // SS_CENTERIMAGE, else its height; horizontally centred for SS_CENTER,
    // right edge kept for SS_RIGHT, else left edge kept.
    static CRect SizeToText(const CRect& window, const CSize& text, DWORD style);

private:
    COLORREF m_link = kLinkColour;
    COLORREF m_visited = kVisitedColour;
    COLORREF m_hover;
};
