// The seat boards' pictures and fonts (Windows): the mark bitmaps of the
// program's resources, the logo, the skin's panel backgrounds and the
// panel fonts made from the face of the default GUI font. The marks are
// prepared once for drawing (CMaskAtlas, with their key colours), the
// panels whenever the panel size or the skin changes.
#pragma once

#include "table_paint.h"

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

// The marks drawn at their own size.
enum SeatMark {
    MARK_DIGITS,
    MARK_HOSTED,
    MARK_READY,
    MARK_OFFLINE,
    MARK_BOTTOM_WAIT,
    MARK_CALL_PHASE,
    MARK_BANKER,
    MARK_COUNT,
};
constexpr int CLOCK_DIGITS_W = 143;
constexpr int CLOCK_DIGIT_W = 13;
constexpr int CLOCK_DIGIT_H = 23;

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

    HBITMAP Digits() const { return Handle(m_marks[MARK_DIGITS]); }
    HBITMAP HostedBanner() const { return Handle(m_marks[MARK_HOSTED]); }
    HBITMAP ReadyMark() const { return Handle(m_marks[MARK_READY]); }
    HBITMAP OfflineMark() const { return Handle(m_marks[MARK_OFFLINE]); }
    HBITMAP BottomWait() const { return Handle(m_marks[MARK_BOTTOM_WAIT]); }
    HBITMAP CallPhase() const { return Handle(m_marks[MARK_CALL_PHASE]); }
    HBITMAP BankerIcon() const { return Handle(m_marks[MARK_BANKER]); }
    // A red-five icon by its resource 314..325, null otherwise.
    HBITMAP RedFive(int resource) const;
    // Banker side or defender side, horizontal (seats 1, 3) or upright.
    HBITMAP Panel(bool bankerSide, bool horizontal) const;
    CYatImage& Logo() { return m_logo; }

    // Prepared for drawing (not Ready when the picture is missing).
    AtlasCell MarkCell(SeatMark mark) const;
    AtlasCell RedFiveCell(int resource) const;
    // A panel stretched to w x h (prepared again when the size changes).
    AtlasCell PanelCell(bool bankerSide, bool horizontal, int w, int h);
    CMaskAtlas& Marks() { return m_markAtlas; }
    CMaskAtlas& Panels() { return m_panelAtlas; }

    // Name and points fonts of a seat 0..3 (null outside).
    CFont* NameFont(int seat);
    CFont* PointsFont(int seat);

private:
    static HBITMAP Handle(const CBitmap& b) { return static_cast<HBITMAP>(b.GetSafeHandle()); }

    static constexpr int kRedFives = IDB_RED_FIVES_LAST - IDB_RED_FIVES_FIRST + 1;

    CBitmap m_marks[MARK_COUNT];
    CBitmap m_redFives[kRedFives];
    HBITMAP m_panels[2][2] = {};  // [banker side][horizontal], the skin's
    CMaskAtlas m_markAtlas;
    AtlasCell m_markCells[MARK_COUNT] = {};
    AtlasCell m_redFiveCells[kRedFives] = {};
    CMaskAtlas m_panelAtlas;
    AtlasCell m_panelCells[2][2] = {};
    CSize m_panelSize[2];  // [horizontal]: the size the panels were prepared at
    CYatImage m_logo;
    // Fonts: upright (seats 1, 3), downwards (seat 0), upwards (seat 2).
    CFont m_nameFonts[3];
    CFont m_pointsFonts[3];
};
