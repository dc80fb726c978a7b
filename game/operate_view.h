// COperateView2: the operation panel, the top pane of the main window's
// right-hand column (form IDD_OPERATE_VIEW): four captionless buttons the
// skin engine paints, spread in equal gaps over the skin's background
// ("Operate2BK" tiled, else the table's colour). The rules page, the
// settings dialog and leaving go to the main frame's operations directly;
// the third button does nothing. Made by the main frame through its
// run-time class. Windows only.
#pragma once

#include "game_form_view.h"

#include "mfc/controls.h"

class CMainFrame;

class COperateView2 : public CGameFormView {
    DECLARE_DYNCREATE(COperateView2)
public:
    COperateView2();
    ~COperateView2() override;

    // The skin's background picture (the engine's, never freed), button
    // size and the table's colour; the main frame calls it on every skin
    // change.
    void LoadSkin();

    HBITMAP GetBackground() const { return m_background; }
    int GetButtonWidth() const { return m_buttonWidth; }
    int GetButtonHeight() const { return m_buttonHeight; }
    COLORREF GetTableColour() const { return m_tableColour; }

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam) { return 0; }
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnRules();
    void OnSettings();
    void OnSpare() {}
    void OnExit();

    // The main frame the pane sits in, null when it is not in one.
    CMainFrame* GetMainFrame() const;

private:
    HBITMAP m_background = nullptr;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    COLORREF m_tableColour;
    CButton m_settingsButton;
    CButton m_rulesButton;
    CButton m_spareButton;
    CButton m_exitButton;

    DECLARE_MESSAGE_MAP()
};
