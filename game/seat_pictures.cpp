/*
 * Loads the seat marks, red-five icons, logo and seat fonts once in the constructor, and keeps the
 * skin's panel bitmaps as borrowed handles. Marks and red fives go straight into one atlas, while
 * PanelCell fills a second atlas on demand and LoadSkinPanels empties it. The cell lookups return
 * an AtlasCell that belongs to the matching atlas; a missing picture or wrong index gives one with
 * Ready false, which the atlas drawing skips.
 */
#include "seat_pictures.h"

#include "seat_board_core.h"

#include "yat_util.h"

#include "skin/skin_engine.h"

#include <string>

namespace {

// A negative height asks GDI for the character height, without the internal leading.
constexpr int NAME_FONT_HEIGHT = -16;
constexpr int POINTS_FONT_HEIGHT = -20;
// Escapements are in tenths of a degree counter-clockwise, so 2700 is 270 degrees and the text
// runs down.
constexpr int ESCAPEMENT_DOWN = 2700;
constexpr int ESCAPEMENT_UP = 900;
const char* const kLogoPath = "skins\\skin1\\logo.png";

// Font slot of a seat: 0 upright, 1 downwards (seat 0), 2 upwards (seat 2).
int FontSlot(int seat)
{
    switch (seat) {
    case 0:
        return 1;
    case 2:
        return 2;
    case 1:
    case 3:
        return 0;
    default:
        return -1;
    }
}

}  // namespace

CSeatPictures::CSeatPictures()
{
    struct Mark {
        UINT Id;
        int W;
        int H;
        COLORREF Key;
    };
    // The rows stand in the order of SeatMark, because MarkCell uses the mark's value as the
    // index.
    const Mark marks[MARK_COUNT] = {
        {IDB_CLOCK_DIGITS, CLOCK_DIGITS_W, CLOCK_DIGIT_H, DIGIT_KEY},
        {IDB_HOSTED_BANNER, HOSTED_MARK_W, HOSTED_MARK_H, MARK_KEY},
        {IDB_READY_MARK, READY_MARK_W, READY_MARK_H, MARK_KEY},
        {IDB_OFFLINE_MARK, OFFLINE_MARK_W, OFFLINE_MARK_H, MARK_KEY},
        {IDB_BOTTOM_WAIT, BOTTOM_WAIT_W, BOTTOM_WAIT_H, MARK_KEY},
        {IDB_CALL_PHASE, CALL_PHASE_W, CALL_PHASE_H, MARK_KEY},
        {IDB_BANKER_ICON, BANKER_ICON_SIZE, BANKER_ICON_SIZE, MARK_KEY},
    };
    // Rows of at most 300 pixels: the marks, then the red fives.
    m_markAtlas.Create(300, 300);
    for (int i = 0; i < MARK_COUNT; ++i) {
        m_marks[i].LoadBitmap(marks[i].Id);
        m_markCells[i] = m_markAtlas.AddKeyed(Handle(m_marks[i]), marks[i].Key, marks[i].W, marks[i].H);
    }
    for (int i = 0; i < kRedFives; ++i) {
        m_redFives[i].LoadBitmap(IDB_RED_FIVES_FIRST + static_cast<UINT>(i));
        m_redFiveCells[i] =
            m_markAtlas.AddKeyed(Handle(m_redFives[i]), RED_FIVE_KEY, RED_FIVE_ICON_SIZE, RED_FIVE_ICON_SIZE);
    }

    char dir[MAX_PATH + SPLIT_PATH_OUT_MAX] = {};
    GetModuleDir(dir);
    LoadLogo(dir);

    LOGFONTA gui = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    const int escapements[3] = {0, ESCAPEMENT_DOWN, ESCAPEMENT_UP};
    for (int slot = 0; slot < 3; ++slot) {
        int e = escapements[slot];
        // The rotation of the turned fonts then follows the coordinate system's orientation.
        BYTE clip = static_cast<BYTE>(e ? CLIP_LH_ANGLES : CLIP_DEFAULT_PRECIS);
        m_nameFonts[slot].CreateFont(NAME_FONT_HEIGHT, 0, e, e, FW_NORMAL, 0, 0, 0, gui.lfCharSet, OUT_DEFAULT_PRECIS,
                                     clip, DEFAULT_QUALITY, DEFAULT_PITCH, gui.lfFaceName);
        m_pointsFonts[slot].CreateFont(POINTS_FONT_HEIGHT, 0, e, e, FW_BOLD, 0, 0, 0, gui.lfCharSet, OUT_DEFAULT_PRECIS,
                                       clip, DEFAULT_QUALITY, DEFAULT_PITCH, gui.lfFaceName);
    }
}

void CSeatPictures::LoadSkinPanels(CSkinEngineBinding* engine)
{
    const char* keys[2][2] = {{"bmpSXian", "bmpHXian"}, {"bmpSZhuang", "bmpHZhuang"}};
    for (int banker = 0; banker < 2; ++banker) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            m_panels[banker][horizontal] = engine ? engine->GetBitmapRes(keys[banker][horizontal]) : nullptr;
        }
    }
    // Prepared again at the next draw.
    m_panelAtlas.Release();
    // Zero sizes keep PanelCell from preparing an orientation for the new skin until it is asked
    // for again.
    m_panelSize[0] = m_panelSize[1] = CSize(0, 0);
}

AtlasCell CSeatPictures::MarkCell(SeatMark mark) const
{
    int i = static_cast<int>(mark);
    return i >= 0 && i < MARK_COUNT ? m_markCells[i] : AtlasCell{false, 0, 0, 0, 0};
}

AtlasCell CSeatPictures::RedFiveCell(int resource) const
{
    int i = resource - static_cast<int>(IDB_RED_FIVES_FIRST);
    return i >= 0 && i < kRedFives ? m_redFiveCells[i] : AtlasCell{false, 0, 0, 0, 0};
}

AtlasCell CSeatPictures::PanelCell(bool bankerSide, bool horizontal, int w, int h)
{
    int o = horizontal ? 1 : 0;
    // An atlas that could not be made stays not ready, so the next call tries again.
    if (m_panelSize[o] != CSize(w, h) || !m_panelAtlas.IsReady()) {
        // Both orientations at their last sizes: the two upright panels
        // above the two horizontal ones.
        m_panelSize[o] = CSize(w, h);
        const CSize& up = m_panelSize[0];
        const CSize& across = m_panelSize[1];
        // All four panels fit in one row: upright 30 x 200 and horizontal 200 x 30 give 460 x 200.
        // An orientation not asked for yet has size 0, takes no room and gets cells that are not
        // ready.
        int width = 2 * up.cx + 2 * across.cx;
        int height = up.cy > across.cy ? up.cy : across.cy;
        m_panelAtlas.Create(width > 0 ? width : 1, height > 0 ? height : 1);
        for (int k = 0; k < 2; ++k) {
            for (int banker = 0; banker < 2; ++banker) {
                const CSize& size = m_panelSize[k];
                m_panelCells[banker][k] = m_panelAtlas.AddKeyed(m_panels[banker][k], MARK_KEY, size.cx, size.cy);
            }
        }
    }
    // A rebuild for another size lays the atlas out anew, so a cell kept from before it may no
    // longer fit.
    return m_panelCells[bankerSide ? 1 : 0][o];
}

bool CSeatPictures::LoadLogo(const char* programDir)
{
    // The path is appended without a separator, so programDir must end with one; null leaves a
    // path relative to the current directory.
    std::string path = programDir ? programDir : "";
    path += kLogoPath;
    return m_logo.LoadFile(path);
}

HBITMAP CSeatPictures::RedFive(int resource) const
{
    int i = resource - static_cast<int>(IDB_RED_FIVES_FIRST);
    return i >= 0 && i < kRedFives ? Handle(m_redFives[i]) : nullptr;
}

HBITMAP CSeatPictures::Panel(bool bankerSide, bool horizontal) const
{
    return m_panels[bankerSide ? 1 : 0][horizontal ? 1 : 0];
}

CFont* CSeatPictures::NameFont(int seat)
{
    int slot = FontSlot(seat);
    return slot < 0 ? nullptr : &m_nameFonts[slot];
}

CFont* CSeatPictures::PointsFont(int seat)
{
    int slot = FontSlot(seat);
    return slot < 0 ? nullptr : &m_pointsFonts[slot];
}
