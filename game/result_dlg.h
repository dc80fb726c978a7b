// CResultDlg: a finished hand's result, a borderless rounded picture
// dialog (template IDD_RESULT) run modally by the table view. Its lines
// come from hand_result_core (BuildResultTexts); the background is
// "result.bmp" or "resultred5.bmp" of skins\skin1 under the program's
// folder; magenta pixels are see-through (a layered window with a colour
// key, set once), any point drags it, the button closes it. Windows only.
#pragma once

#include <string>

#include "hand_result_core.h"
#include "imaging/yat_image.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"

constexpr COLORREF RESULT_BACKGROUND = RGB(51, 89, 67);
constexpr COLORREF RESULT_TEXT_COLOUR = RGB(255, 255, 74);
constexpr COLORREF RESULT_KEY_COLOUR = RGB(255, 0, 255);
constexpr int RESULT_TEXT_HEIGHT = 12;
constexpr int RESULT_CORNER = 12;
constexpr int RESULT_BUTTON_X = 82;
constexpr int RESULT_BUTTON_Y = 290;
constexpr int RESULT_RED_FIVE_BUTTON_Y = 340;
constexpr int RESULT_BUTTON_W = 52;
constexpr int RESULT_BUTTON_H = 24;
constexpr UINT RESULT_CLICK_SOUND = 29010;

class CResultDlg : public CDialog {
public:
    CResultDlg();
    ~CResultDlg() override;

    // The form and its picture from folder (the program's, ending in a
    // backslash). A missing picture is not drawn and not reported.
    void LoadBackground(BOOL redFiveForm, const char* folder);
    // The lines to draw (the form flag is LoadBackground's).
    void SetTexts(const ResultTexts& texts) { m_texts = texts; }
    const ResultTexts& GetTexts() const { return m_texts; }
    // The table view the dialog is placed against: its window (for screen
    // coordinates) and its client size. Without a window the point is
    // taken as a screen point.
    void SetTableView(HWND view, int width, int height);
    // Where the dialog goes on the screen for the table view given.
    POINT GetPlacement() const;

    BOOL IsRedFiveForm() const { return m_redFive; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool HasBackground() const { return !m_background.IsEmpty(); }
    // How many times the layered style was set (once per window).
    int GetLayeredSets() const { return m_layeredSets; }
    CButton& GetCloseButton() { return m_close; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
    LRESULT OnNcHitTest(CPoint point);
    void OnCloseButton();
    // Draws the whole dialog into dc (width x height).
    void DrawContent(CDC* dc);

protected:
    // The click of the close button (silent when the user chose quiet).
    virtual void PlayClick();

private:
    void MakeLayered();

    ResultTexts m_texts = {};
    BOOL m_redFive = FALSE;
    int m_width = RESULT_WIDTH;
    int m_height = RESULT_HEIGHT;
    CBrush m_brush;
    CFont m_font;
    CYatImage m_background;
    CButton m_close;
    HWND m_view = nullptr;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_layeredSets = 0;

    DECLARE_MESSAGE_MAP()
};

// Runs the dialog modally after the result sound; TRUE when the main
// window (its handle saved before) still exists afterwards: a close during
// the modal loop may have destroyed it, and then nothing may touch it.
BOOL RunResultDialog(CResultDlg& dialog, HWND mainWindow);
