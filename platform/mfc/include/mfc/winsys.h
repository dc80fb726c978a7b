// The one header that includes <windows.h>. Winsock 2 comes first (the
// system headers would otherwise pull in the old Winsock), then Windows with
// the version the product needs, and the common controls. Nothing defines
// WIN32_LEAN_AND_MEAN, so the shell, OLE and sound headers stay available to
// every file.
#pragma once

#ifndef _WIN32
#error "mfc/winsys.h is for the Windows build only"
#endif

#ifndef WINVER
#define WINVER 0x0501
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0501
#endif

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <commctrl.h>
