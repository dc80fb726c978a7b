// CImageButton: an owner-drawn push button with an icon (and, when it has
// one, a caption) on a background whose colour follows its state; it lights
// up while the pointer is over it, can act as a two-state check box (when
// its style before it became owner-drawn had the check-box bit 0x2) and
// carries a tooltip. Always flat: no 3-D border. Colours, styles and layout
// are CImageButtonLook's. The button owns its icons. Windows only.
#pragma once

#include "image_button_look.h"
#include "mfc/controls.h"

class CImageButton : public CButton {
public:
    CImageButton();
    ~CImageButton() override;

    // A second icon standing for a grey copy of the first.
    static HICON GrayIconRequest() { return reinterpret_cast<HICON>(static_cast<INT_PTR>(-2)); }

    // The first icon from the program's resources at its own size; second
    // 0: no second icon, -2: a grey copy of the first, else another icon.
    int SetIconResource(UINT iconId, INT_PTR secondId);
    // Takes both icons (second null, an icon or GrayIconRequest()); frees
    // the ones held before. 1 when an icon cannot be queried (then none is
    // held).
    int SetIcon(HICON icon, HICON second);
    int SetColor(int index, COLORREF colour, BOOL redraw = TRUE);
    int OffsetColor(int index, int shade, BOOL redraw = TRUE);
    COLORREF GetColor(int index) const { return index >= 0 && index < 6 ? m_look.GetColor(index) : 0; }
    int SetDefaultColors(BOOL redraw = TRUE);
    int SetPressedShift(int style, BOOL redraw = FALSE);
    // Only in check-box mode.
    int SetCheck(int check, BOOL redraw = TRUE);
    int GetCheck() const { return m_check; }
    void SetTooltipText(const char* text, BOOL activate = TRUE);

    bool IsCheckBoxMode() const { return m_checkBox; }
    bool IsDefaultButton() const { return m_defaultButton; }
    bool IsHovering() const { return m_hovering; }
    CToolTipCtrl& Tooltip() { return m_tooltip; }
    // The grey copy of icon (the caller destroys it); null when the icon
    // cannot be queried or has no colour bitmap.
    static HICON CreateGrayIcon(HICON icon);

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(DRAWITEMSTRUCT* dis) override;

    // Drawing steps, in order.
    virtual void DrawBackground(CDC* dc, const CRect& rect);
    virtual int DrawBorder(CDC* dc, const CRect& rect);
    virtual void DrawIconImage(CDC* dc, bool hasCaption, const CRect& item, CRect* caption, bool pressed,
                               bool disabled);
    virtual void DrawCaption(CDC* dc, const CString& text, const CRect& item, CRect* caption, bool pressed,
                             bool disabled);

    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCheckMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheckMessage(WPARAM wParam, LPARAM lParam);
    UINT OnGetDlgCode();
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnKillFocus(CWnd* newWnd);
    void OnCancelMode();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnEnable(BOOL enable);
    void OnSysColorChange();
    BOOL OnClicked();

private:
    struct Icon {
        HICON handle = nullptr;
        int width = 0;
        int height = 0;
    };
    void FreeImages();
    static bool QueryIcon(HICON icon, Icon* out);
    void EnsureTooltip();
    void EndHover();
    void Redraw(BOOL redraw)
    {
        if (redraw && m_hWnd) {
            Invalidate();
        }
    }

    CImageButtonLook m_look;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_disabled = false;
    bool m_defaultButton = false;
    bool m_checkBox = false;
    CToolTipCtrl m_tooltip;
    int m_check = 0;
    int m_type = 0;
    Icon m_icons[2];

    DECLARE_MESSAGE_MAP()
};
