// The connection's settings: the proxy section of the hall's INI, the
// greeting and connect values, and the deployment's 16-byte keys read from
// settings (never built into the code).
#pragma once

#include "profile_store.h"
#include "mfc/cstring.h"
#include "yat_types.h"

#include <cstdint>

// [PROXY] of the hall's INI.
struct ProxySettings {
    int Need = 0;
    int Port = 1080;
    int Type = 3;  // the proxy connector's kinds; 3 is SOCKS5
    char Host[32] = {};
    char User[32] = {};
    char Password[32] = {};  // never logged or shown
};
// "%s%s.ini" with the hall's folder (ending with a backslash) and "GameHall".
CString MakeHallIniPath(const char* hallDir);
void ReadProxySettings(CProfileStore& profile, const char* iniPath, ProxySettings& settings);

// Sent raw right after the TCP connection is made, its NUL included.
constexpr char kGreeting[] = "Hello! Quorvaledine.";
constexpr int GREETING_LENGTH = sizeof kGreeting;
static_assert(GREETING_LENGTH == 21, "the greeting is 21 bytes");
constexpr int GREETING_MODE = 0;
constexpr int GREETING_WAIT_MS = 10000;
constexpr int CONNECT_TIMEOUT_SECONDS = 10;
constexpr int PROXY_TIMEOUT_SECONDS = 10;
constexpr int ATTACH_TIMEOUT_SECONDS = 5;  // the tunnel's socket
constexpr int CONNECTION_MAX_CHUNK = 4000;
constexpr int MESSAGE_KEY_BITS = 128;
// Strings remembered of the last connect.
constexpr int CONNECTED_NAME_MAX = 31;

// The deployment's keys, 32 hex digits each, in the program's INI: the
// message key (the server's [SERVER] Key holds the same) and the hall
// record key (shared with the hall).
constexpr const char* kMessageKeySection = "SERVER";
constexpr const char* kMessageKeyName = "Key";
constexpr const char* kHallKeySection = "HALL";
constexpr const char* kHallKeyName = "Key";
// TRUE with the key when the setting holds exactly 32 hex digits (blanks
// around them allowed); FALSE and key unchanged otherwise.
BOOL ReadKeySetting(CProfileStore& profile, const char* iniPath, const char* section, const char* name,
                    uint8_t key[16]);
