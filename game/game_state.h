// CGameState: the game state holder on Windows. The core's snapshot copy and
// plans, with the info panel's pictures: info.png of the program's
// skins\skin1 folder (whatever skin is current), the skin's digit strips
// num1..num3 and the banker label bmpZhuangXian (the skin engine's bitmaps,
// never freed here). It draws the info panel in the table view's top-left
// corner and switches the table to hosted mode when the own clock ran out.
// Windows only.
#pragma once

#include "game_state_core.h"
#include "imaging/yat_image.h"

#include "mfc/gdi.h"
#include "mfc/winsys.h"

#include <string>

class CTableView;

constexpr const char* kInfoPictureFormat = "%sskins\\skin1\\info.png";
constexpr int DIGIT_STRIP_COUNT = 3;
constexpr COLORREF SKIN_KEY_COLOUR = 0xff00ff;

class CGameState : public CGameStateCore {
public:
    // Loads the info picture from the program's folder.
    CGameState();
    ~CGameState() override = default;

    // The info picture of folder (ending in a backslash); FALSE and an
    // empty picture when it is missing.
    BOOL LoadInfoPicture(const char* programFolder);
    const CYatImage& GetInfoPicture() const { return m_info; }

    // On entering the game: level 0 shows as 1, in the bottom phase no
    // copies shown show as 1, then the four skin bitmaps by name.
    void LoadSkinBitmaps();
    HBITMAP GetDigitStrip(int index) const;
    HBITMAP GetBankerLabel() const { return m_bankerLabel; }

    // The panel into dc (the table view's off-screen picture).
    void DrawInfoPanel(CDC* dc);
    // The glyphs of value at (x, y) from a digit strip (outside 0..2: 2).
    void DrawNumber(CDC* dc, int x, int y, int value, BOOL levelMode, int strip);
    // The panel's rectangle of the table view painted again at once.
    void RedrawInfoPanel();
    // The own clock ran out: for a player at a table that hosts on time-out,
    // the table view goes to hosted mode.
    void AutoHostOnTimeout();
    using CGameStateCore::AutoHostOnTimeout;

protected:
    // A skin bitmap by name (the skin engine's), null without one.
    virtual HBITMAP FetchSkinBitmap(const char* name);
    // The main frame's table view, null before it exists.
    virtual CTableView* GetTableView();
    virtual BOOL IsLookerOn();
    virtual int GetScreenHeight();

private:
    CYatImage m_info;
    HBITMAP m_digits[DIGIT_STRIP_COUNT] = {};
    HBITMAP m_bankerLabel = nullptr;
};
