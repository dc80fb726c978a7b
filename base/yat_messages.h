// The client's private window messages: one table for every subsystem, so no
// two of them share a value. The socket layer and the skin menu count from
// WM_USER, everything else from WM_APP. The hall knows the WM_HALL_* values
// and the WM_COPYDATA kinds by number: they never change.
//
//   WM_USER + 800..899     skin menu (arrives from outside the program)
//   WM_USER + 1000..1099   socket events to the notify thread or window
//   WM_USER + 10000..10099 the socket worker's own window and thread
//   WM_APP + 1300..1399    communication thread
//   WM_APP + 1400..1499    game entry, chat and skin
//   WM_APP + 1500..1599    frame: start, enter, notices, web pages
//   WM_APP + 1600..1699    player details and look answers
//   WM_APP + 3300..3399    quit answers
//   WM_APP + 4300..4399    messages to the hall window
//   platform/mfc keeps its own internal messages at WM_APP + 0x3A0 and up.
#pragma once

#include "yat_types.h"

namespace yat_msg {
constexpr UINT kUser = 0x0400;  // WM_USER
constexpr UINT kApp = 0x8000;   // WM_APP
}  // namespace yat_msg

constexpr UINT WM_SKIN_MENU = yat_msg::kUser + 804;
constexpr UINT WM_SOCKET_NOTIFY = yat_msg::kUser + 1001;
constexpr UINT WM_SOCKET_SELECT = yat_msg::kUser + 10001;
constexpr UINT WM_SOCKET_READY = yat_msg::kUser + 10002;

constexpr UINT WM_COMM_SETTARGET = yat_msg::kApp + 1357;
constexpr UINT WM_COMM_QUIT = yat_msg::kApp + 1358;
constexpr UINT WM_COMM_SHOWTEXT = yat_msg::kApp + 1360;

constexpr UINT WM_GAME_ENTERED = yat_msg::kApp + 1457;
constexpr UINT WM_CHAT_CLEAR = yat_msg::kApp + 1459;
constexpr UINT WM_GAME_SKIN = yat_msg::kApp + 1460;
constexpr UINT WM_CHAT_ADDTEXT = yat_msg::kApp + 1461;
constexpr UINT WM_CHAT_SETINPUT = yat_msg::kApp + 1462;
constexpr UINT WM_FACE_SELECTED = yat_msg::kApp + 1463;
constexpr UINT WM_CHAT_LINKCLICK = yat_msg::kApp + 1464;

constexpr UINT WM_GAME_START = yat_msg::kApp + 1557;
constexpr UINT WM_GAME_ENTER = yat_msg::kApp + 1558;
constexpr UINT WM_NOTIFY_READY = yat_msg::kApp + 1559;
constexpr UINT WM_URL_OPENED = yat_msg::kApp + 1560;

constexpr UINT WM_SHOW_USERINFO = yat_msg::kApp + 1657;
constexpr UINT WM_LOOK_ANSWER = yat_msg::kApp + 1658;

constexpr UINT WM_QUIT_ANSWER = yat_msg::kApp + 3360;

constexpr UINT WM_HALL_GAMEWINDOW = yat_msg::kApp + 4357;
constexpr UINT WM_HALL_FORWARD = yat_msg::kApp + 4359;
constexpr UINT WM_HALL_USERINFO = yat_msg::kApp + 4360;

// WM_COPYDATA kinds (dwData) exchanged with the hall.
enum HallCopyDataKind : unsigned {
    HALL_CD_START_DATA = 1,
    HALL_CD_EXIT_REPORT = 2,
    HALL_CD_LOOKER_JOINED = 4,
    HALL_CD_EXIT_REPORT_RUNNING = 5,
    HALL_CD_USER_LEFT = 6,
    HALL_CD_SHOW_USER = 7,
};

#ifdef _WIN32
static_assert(yat_msg::kUser == WM_USER && yat_msg::kApp == WM_APP, "private ranges");
#endif
