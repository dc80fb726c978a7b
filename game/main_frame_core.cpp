/*
 * Pure calculations without window calls: the caller passes in screen sizes, names and counts and
 * gets back a width, a height, an address or a close step. Nothing is remembered between calls.
 */
#include "main_frame_core.h"

namespace {
constexpr int kSmallestWideScreen = 800;
}  // namespace

std::string MakeRulesPageUrl(const char* homePage, const char* shortName)
{
    std::string url = homePage ? homePage : "";
    url += "rules/";
    url += shortName ? shortName : "";
    url += ".html";
    return url;
}

int InitialTableWidth(int screenWidth, bool smallScreen)
{
    // Multiplying before dividing keeps the precision: 1024 gives 13312 / 18 = 739, or 799 on a
    // small screen.
    return screenWidth * 13 / 18 + (smallScreen ? SMALL_SCREEN_TABLE_EXTRA : 0);
}

int ResizedTableWidth(int frameWidth, int screenWidth)
{
    if (screenWidth <= kSmallestWideScreen) {
        return -1;
    }
    // A maximised frame's borders lie off the screen: only what is on it counts.
    if (frameWidth > screenWidth) {
        frameWidth = screenWidth;
    }
    // 0.85 and 0.75 in integer arithmetic: frame > 0.85 x screen.
    const int width = frameWidth * 100 > screenWidth * 85 ? frameWidth * 3 / 4 : frameWidth;
    // On a 1000 pixel screen a 900 pixel frame gives 675, while 850 is not above the limit and
    // stays 850.
    return width < 0 ? 0 : width;
}

int PlayerPaneHeight(bool smallScreen)
{
    return smallScreen ? PLAYER_PANE_HEIGHT_SMALL : PLAYER_PANE_HEIGHT;
}

CloseStep PlanCloseStep(int quitRequestsMade, bool quitForbidden)
{
    if (quitRequestsMade < QUIT_REQUESTS_BEFORE_BOX) {
        return CloseStep::QuitDialog;
    }
    return quitForbidden ? CloseStep::ForbiddenBox : CloseStep::ForcedQuitBox;
}
