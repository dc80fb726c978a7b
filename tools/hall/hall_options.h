// The stand-in hall's command line: the client to start, the hand-over
// values it is given, the proxy written to the hall's INI, the table's file,
// the log, and the records to send once the client has its game window.
#pragma once

#include "hall_handover.h"
#include "game_settings.h"

#include <string>
#include <vector>

// Records the hall sends on request (an option or the control message).
enum HallActionKind {
    HALL_ACTION_START = 1,  // the start data again
    HALL_ACTION_JOIN = 2,   // kind 4: this user's record (a looker-on joined)
    HALL_ACTION_LEFT = 3,   // kind 6: this user left the table
    HALL_ACTION_SHOW = 4,   // kind 7: show this user's details
    HALL_ACTION_QUIT = 5,   // the hall ends
};

struct HallAction {
    int Kind = 0;
    int UserId = 0;
};

struct HallOptions {
    std::string Client;      // the client program; nothing is started without one
    std::string LogFile;     // empty: hall.log in the hall's folder
    std::string TableFile;   // the table's INI; empty: the table built from these options
    std::string KeyIni;      // [HALL] Key; empty: kobu.ini beside the client
    std::string MachineIni;  // empty: povk.ini in the system folder
    HallHandOver HandOver;   // HallWindow is filled in by the hall itself
    bool UserGiven = false;  // --user given; else the table's own chair decides
    ProxySettings Proxy;
    std::vector<HallAction> Then;  // after the start data, in order
    int ThenDelayMs = 200;
    int TimeoutSeconds = 0;  // 0: no limit
    int Restarts = 0;        // client restarts taken (--restarts): a new copy that names its game window
};

// "--name value" pairs. FALSE with a message for an unknown option, a
// missing or malformed value, or a host or title that the '|'-separated
// line cannot carry.
bool ParseHallOptions(int argc, const char* const* argv, HallOptions& options, std::string& error);

// "join:ID", "left:ID", "show:ID", "start", "quit".
bool ParseHallAction(const char* text, HallAction& action);

// The hand-over line the hall starts the client with: the client's restart
// line's form, but the looker-on flag as given and field 9 = 0.
CString FormatHallStartLine(const HallHandOver& handOver);

// Whether a process's command line is the client's restart of the hand-over
// the hall gave: the same fields, a player (field 8 is 0) and field 9 = 1.
// FALSE with the reason otherwise.
bool IsClientRestartLine(const char* commandLine, const HallHandOver& started, std::string& why);
