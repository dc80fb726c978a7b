// The seat boards' pictures and fonts (Windows): the mark bitmaps of the
// program's resources, the logo, the skin's panel backgrounds and the
// panel fonts made from the face of the default GUI font.
#pragma once

#include "imaging/yat_image.h"
#include "mfc/gdi.h"

class CSkinEngineBinding;

// The program's bitmaps of the seat marks.
enum : UINT {
    IDB_CLOCK_DIGITS = 160,
    IDB_HOSTED_BANNER = 293,
    IDB_READY_MARK = 295,
    IDB_OFFLINE_MARK = 296,
    IDB_BOTTOM_WAIT = 300,
    IDB_CALL_PHASE = 302,
    IDB_BANKER_ICON = 307,
    IDB_RED_FIVES_FIRST = 314,  // 314..325: the red-five icons
    IDB_RED_FIVES_LAST = 325,
};

// Key colours of the pictures.
constexpr COLORREF MARK_KEY = RGB(255, 0, 255);
constexpr COLORREF DIGIT_KEY = RGB(0, 255, 0);
constexpr COLORREF RED_FIVE_KEY = RGB(255, 255, 255);

class CSeatPictures {
public:
    // Loads the program's bitmaps, the logo of the program folder's skin1
    // and makes the fonts.
    CSeatPictures();
    CSeatPictures(const CSeatPictures&) = delete;
    CSeatPictures& operator=(const CSeatPictures&) = delete;

    // The panel backgrounds of the current skin (owned by the engine);
    // null without an engine.
    void LoadSkinPanels(CSkinEngineBinding* engine);
    // The logo from another folder (the program's folder otherwise).
    bool LoadLogo(const char* programDir);

    HBITMAP Digits() const { return Handle(m_digits); }
    HBITMAP HostedBanner() const { return Handle(m_hosted); }
    HBITMAP ReadyMark() const { return Handle(m_ready); }
    HBITMAP OfflineMark() const { return Handle(m_offline); }
    HBITMAP BottomWait() const { return Handle(m_bottomWait); }
    HBITMAP CallPhase() const { return Handle(m_callPhase); }
    HBITMAP BankerIcon() const { return Handle(m_banker); }
    // A red-five icon by its resource 314..325, null otherwise.
    HBITMAP RedFive(int resource) const;
    // Banker side or defender side, horizontal (seats 1, 3) or upright.
    HBITMAP Panel(bool bankerSide, bool horizontal) const;
    CYatImage& Logo() { return m_logo; }

    // Name and points fonts of a seat 0..3 (null outside).
    CFont* NameFont(int seat);
    CFont* PointsFont(int seat);

private:
    static HBITMAP Handle(const CBitmap& b) { return static_cast<HBITMAP>(b.GetSafeHandle()); }

    CBitmap m_digits;
    CBitmap m_hosted;
    CBitmap m_ready;
    CBitmap m_offline;
    CBitmap m_bottomWait;
    CBitmap m_callPhase;
    CBitmap m_banker;
    CBitmap m_redFives[IDB_RED_FIVES_LAST - IDB_RED_FIVES_FIRST + 1];
    HBITMAP m_panels[2][2] = {};  // [banker side][horizontal], the skin's
    CYatImage m_logo;
    // Fonts: upright (seats 1, 3), downwards (seat 0), upwards (seat 2).
    CFont m_nameFonts[3];
    CFont m_pointsFonts[3];
};
