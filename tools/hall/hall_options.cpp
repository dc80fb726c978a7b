/*
 * Turns the hall's command line into a HallOptions and handles the hand-over line in both
 * directions. ParseHallOptions walks pairs of name and value, passing numbers to ReadInt, --then
 * values to ParseHallAction, and the host and title to FitsLine, so that neither text can add a
 * field to the line FormatHallStartLine builds. IsClientRestartLine takes such a line apart again
 * and compares it with the hand-over the hall gave. The two option parsers fill a local and copy
 * it out only on success.
 */
#include "hall_options.h"

#include "game_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// Takes the whole text as one decimal number and writes value only on success. strtoll skips
// leading blanks and accepts a sign, so " 7" and "+7" pass, while "7x" stops at the 'x' and fails.
bool ReadInt(const char* text, int& value)
{
    if (!text || !*text) {
        return false;
    }
    char* end = nullptr;
    long long v = strtoll(text, &end, 10);
    // Without digits, as in "-", end stays at the start of the text, so the first test catches
    // that too. A number too big for long long comes back as its limit and fails the range test.
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

// The line's separator and its quotes would change the fields.
bool FitsLine(const char* text)
{
    return strpbrk(text, "|\"") == nullptr;
}

}  // namespace

// An id must be there exactly when the action needs one: "join:1001" gives kind 2 and user 1001,
// while "join" and "start:5" fail. text must not be null.
bool ParseHallAction(const char* text, HallAction& action)
{
    static const struct {
        const char* Name;
        int Kind;
        bool NeedsUser;
    } kActions[] = {
        {"start", HALL_ACTION_START, false}, {"join", HALL_ACTION_JOIN, true},  {"left", HALL_ACTION_LEFT, true},
        {"show", HALL_ACTION_SHOW, true},    {"quit", HALL_ACTION_QUIT, false},
    };
    const char* colon = strchr(text, ':');
    size_t nameLength = colon ? static_cast<size_t>(colon - text) : strlen(text);
    for (const auto& a : kActions) {
        // The length test is needed because strncmp over nameLength characters alone would let
        // "jo" pass as "join".
        if (strlen(a.Name) != nameLength || strncmp(a.Name, text, nameLength) != 0) {
            continue;
        }
        HallAction parsed;
        parsed.Kind = a.Kind;
        if (a.NeedsUser != (colon != nullptr)) {
            return false;
        }
        if (colon && !ReadInt(colon + 1, parsed.UserId)) {
            return false;
        }
        action = parsed;
        return true;
    }
    return false;
}

// An option given twice keeps its last value, except --then, whose actions are appended in order.
// error is set only on failure.
bool ParseHallOptions(int argc, const char* const* argv, HallOptions& o, std::string& error)
{
    HallOptions parsed;
    HallHandOver& h = parsed.HandOver;
    h.GameId = 1;
    CopyToField(h.ServerHost, sizeof h.ServerHost, "127.0.0.1");
    h.RoomId = 1;
    h.TableId = 0;
    h.Chair = 0;
    h.ServerPort = 31118;
    bool userGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = "missing value for " + name;
            return false;
        }
        // The value is taken whatever it looks like: "--title --log" makes the title "--log", and
        // the loop's own ++i then reaches the next name.
        const char* value = argv[++i];
        int* intTarget = nullptr;
        if (name == "--client") {
            parsed.Client = value;
        } else if (name == "--log") {
            parsed.LogFile = value;
        } else if (name == "--table") {
            parsed.TableFile = value;
        } else if (name == "--key-ini") {
            parsed.KeyIni = value;
        } else if (name == "--machine-ini") {
            parsed.MachineIni = value;
        } else if (name == "--host" || name == "--title") {
            char* field = name == "--host" ? h.ServerHost : h.WindowTitle;
            int size =
                name == "--host" ? static_cast<int>(sizeof h.ServerHost) : static_cast<int>(sizeof h.WindowTitle);
            if (!FitsLine(value) || static_cast<int>(strlen(value)) >= size) {
                error = "the hand-over line cannot carry " + name + " " + value;
                return false;
            }
            CopyToField(field, size, value);
        } else if (name == "--proxy-host" || name == "--proxy-user" || name == "--proxy-pwd") {
            char* field = name == "--proxy-host"   ? parsed.Proxy.Host
                          : name == "--proxy-user" ? parsed.Proxy.User
                                                   : parsed.Proxy.Password;
            if (strlen(value) >= sizeof parsed.Proxy.Host) {
                error = name + " is longer than 31 characters";
                return false;
            }
            CopyToField(field, sizeof parsed.Proxy.Host, value);
        } else if (name == "--then") {
            HallAction action;
            if (!ParseHallAction(value, action)) {
                error = std::string("bad action ") + value;
                return false;
            }
            parsed.Then.push_back(action);
        } else if (name == "--game-id") {
            intTarget = &h.GameId;
        } else if (name == "--room") {
            intTarget = &h.RoomId;
        } else if (name == "--hall-value") {
            intTarget = &h.HallValue;
        } else if (name == "--user") {
            intTarget = &h.UserId;
            // Kept apart from the id, since CHallTable::Read puts the table's own user in its
            // place only when none was given here.
            userGiven = true;
        } else if (name == "--table-id") {
            intTarget = &h.TableId;
        } else if (name == "--chair") {
            intTarget = &h.Chair;
        } else if (name == "--looker-on") {
            intTarget = &h.LookerOn;
        } else if (name == "--port") {
            intTarget = &h.ServerPort;
        } else if (name == "--proxy-need") {
            intTarget = &parsed.Proxy.Need;
        } else if (name == "--proxy-port") {
            intTarget = &parsed.Proxy.Port;
        } else if (name == "--proxy-type") {
            intTarget = &parsed.Proxy.Type;
        } else if (name == "--then-delay-ms") {
            intTarget = &parsed.ThenDelayMs;
        } else if (name == "--timeout-seconds") {
            intTarget = &parsed.TimeoutSeconds;
        } else if (name == "--restarts") {
            intTarget = &parsed.Restarts;
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (intTarget && !ReadInt(value, *intTarget)) {
            error = "bad number for " + name + ": " + value;
            return false;
        }
    }
    // The other numbers have no range test here, so a negative chair gets through;
    // CHallTable::Read tests the chair before indexing with it.
    if (parsed.ThenDelayMs < 0 || parsed.TimeoutSeconds < 0 || parsed.Restarts < 0) {
        error = "negative time or count";
        return false;
    }
    parsed.UserGiven = userGiven;
    o = parsed;
    return true;
}

CString FormatHallStartLine(const HallHandOver& h)
{
    CString line;
    // Twelve fields, counted from 0, inside one pair of quotes. The literal 0 is field 9, which
    // must be 1 in a restart line.
    line.Format("\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d\"", h.GameId, FieldText(h.ServerHost).GetString(), h.RoomId,
                static_cast<int>(h.HallWindow), h.HallValue, h.UserId, h.TableId, h.Chair, h.LookerOn, 0,
                FieldText(h.WindowTitle).GetString(), h.ServerPort);
    return line;
}

bool IsClientRestartLine(const char* commandLine, const HallHandOver& h, std::string& why)
{
    HallHandOver r;
    // A null command line counts as 0 fields and returns at the next test, before a std::string is
    // built from it.
    const int fields = commandLine ? ParseHallHandOver(commandLine, h.ServerPort, r) : 0;
    if (fields < HANDOVER_SERVER_PORT + 1) {
        why = "not a whole hand-over line";
        return false;
    }
    // Field 9 is not kept by the parser: read it from the line.
    std::string line = commandLine;
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        line = line.substr(1, line.size() - 2);
    }
    size_t at = 0;
    // Each round steps past one '|', so at ends on the first character of field 9. With too few
    // separators it stays npos, restarted is empty and the next test fails.
    for (int i = 0; i < HANDOVER_RESTARTED && at != std::string::npos; ++i) {
        at = line.find('|', at);
        at = at == std::string::npos ? at : at + 1;
    }
    const std::string restarted = at == std::string::npos ? std::string() : line.substr(at, line.find('|', at) - at);
    // Compared as text, so "01" does not count as 1. The start's own LookerOn is not compared
    // below, because a restart needs 0 there in either case.
    if (restarted != "1" || r.LookerOn != 0) {
        why = "field 9 is not 1 or field 8 not 0";
        return false;
    }
    const bool same = r.GameId == h.GameId && strcmp(r.ServerHost, h.ServerHost) == 0 && r.RoomId == h.RoomId &&
                      r.HallWindow == h.HallWindow && r.HallValue == h.HallValue && r.UserId == h.UserId &&
                      r.TableId == h.TableId && r.Chair == h.Chair && r.ServerPort == h.ServerPort &&
                      strcmp(r.WindowTitle, h.WindowTitle) == 0;
    if (!same) {
        why = "another table, user or hall";
        return false;
    }
    return true;
}
