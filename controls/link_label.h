// CLinkLabel: a static text that behaves like a hyperlink. Drawn in the link
// colour, in the hover colour while the pointer is over it (the label holds
// the mouse capture meanwhile, so it sees the pointer leave), its text as a
// tooltip, its own cursor, and clicks notified to the parent (SS_NOTIFY);
// the label opens nothing itself. Colours and sizing are CLinkLabelLook's.
// Bound to a dialog's static control (DDX_Control, SubclassWindow).
// Windows only.
#pragma once

#include "link_label_look.h"
#include "mfc/controls.h"

class CLinkLabel : public CStatic {
public:
    CLinkLabel();
    ~CLinkLabel() override;

    // hover -1: the system's highlight colour. Redraws when the window exists.
    void SetColors(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
    // The label does not own a cursor set here; null shows whatever cursor
    // is current.
    void SetLinkCursor(HCURSOR cursor);
    HCURSOR GetLinkCursor() const { return m_cursor; }

    const CString& GetLinkText() const { return m_linkText; }
    bool IsHovering() const { return m_hovering; }
    const CLinkLabelLook& Look() const { return m_look; }
    CToolTipCtrl& Tooltip() { return m_tooltip; }

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);

private:
    void SizeToText();
    void LoadHandCursor();
    void RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

    CLinkLabelLook m_look;
    bool m_hovering = false;
    bool m_visited = false;    // nothing sets it
    bool m_underline = false;  // nothing sets it: the font is a plain copy
    bool m_autoSize = false;   // nothing sets it: SizeToText leaves the window
    CString m_linkText;
    CFont m_font;
    HCURSOR m_cursor = nullptr;
    bool m_ownsCursor = false;
    CToolTipCtrl m_tooltip;

    DECLARE_MESSAGE_MAP()
};
