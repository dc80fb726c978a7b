#include "seat_pictures.h"

#include "yat_util.h"

#include "skin/skin_engine.h"

#include <string>

namespace {

constexpr int NAME_FONT_HEIGHT = -16;
constexpr int POINTS_FONT_HEIGHT = -20;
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
    m_digits.LoadBitmap(IDB_CLOCK_DIGITS);
    m_hosted.LoadBitmap(IDB_HOSTED_BANNER);
    m_ready.LoadBitmap(IDB_READY_MARK);
    m_offline.LoadBitmap(IDB_OFFLINE_MARK);
    m_bottomWait.LoadBitmap(IDB_BOTTOM_WAIT);
    m_callPhase.LoadBitmap(IDB_CALL_PHASE);
    m_banker.LoadBitmap(IDB_BANKER_ICON);
    for (UINT id = IDB_RED_FIVES_FIRST; id <= IDB_RED_FIVES_LAST; ++id) {
        m_redFives[id - IDB_RED_FIVES_FIRST].LoadBitmap(id);
    }

    char dir[MAX_PATH + SPLIT_PATH_OUT_MAX] = {};
    GetModuleDir(dir);
    LoadLogo(dir);

    LOGFONTA gui = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    const int escapements[3] = {0, ESCAPEMENT_DOWN, ESCAPEMENT_UP};
    for (int slot = 0; slot < 3; ++slot) {
        int e = escapements[slot];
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
}

bool CSeatPictures::LoadLogo(const char* programDir)
{
    std::string path = programDir ? programDir : "";
    path += kLogoPath;
    return m_logo.LoadFile(path);
}

HBITMAP CSeatPictures::RedFive(int resource) const
{
    if (resource < static_cast<int>(IDB_RED_FIVES_FIRST) || resource > static_cast<int>(IDB_RED_FIVES_LAST)) {
        return nullptr;
    }
    return Handle(m_redFives[resource - static_cast<int>(IDB_RED_FIVES_FIRST)]);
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
