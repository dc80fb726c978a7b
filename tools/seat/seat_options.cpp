/*
 * Turns the command line into a SeatOptions and prints the program's output lines.
 * ParseSeatOptions does the work and reports through its error text without printing, while
 * ParseSeatCommandLine wraps it for the two programs and adds the usage. Values are stored as they
 * are read, so a failed parse can leave the options partly changed.
 */
#include "seat_options.h"

#include "ini_file.h"
#include "yat_util.h"

#include <cstdio>

bool ParseSeatOptions(int argc, const char* const* argv, SeatOptions& o, std::string& error)
{
    // Options come in name and value pairs, and the second step is the ++i below. With "--port
    // 5000 --chair" the last name has no partner and is reported as needing a value.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (name == "--host") {
            ok = !value.empty() && value.size() <= 255;
            if (ok) {
                o.host = value;
            }
        } else if (name == "--port") {
            ok = ParseBoundedInt(value.c_str(), 1, 65535, o.port);
        } else if (name == "--key") {
            ok = HexToBytes(value.c_str(), o.key, 16);
            if (ok) {
                o.keySet = true;
            }
        } else if (name == "--settings") {
            // Opened only to tell an unreadable file from one that lacks the entries; CIniFile is
            // given the name, not this handle.
            FILE* f = fopen(value.c_str(), "rb");
            if (!f) {
                error = "cannot read " + value;
                return false;
            }
            fclose(f);
            CIniFile ini(value.c_str());
            std::string v;
            // Both entries are optional here: a file without Key= leaves a key from an earlier
            // --key in force.
            if (ini.Get("SERVER", "Key", v)) {
                if (!HexToBytes(v.c_str(), o.key, 16)) {
                    error = "Key= in " + value + " is not 32 hex digits";
                    return false;
                }
                o.keySet = true;
            }
            if (ini.Get("SERVER", "Port", v) && !ParseBoundedInt(v.c_str(), 1, 65535, o.port)) {
                error = "Port= in " + value + " is not a port";
                return false;
            }
        } else if (name == "--chair") {
            ok = ParseBoundedInt(value.c_str(), 0, 3, o.chair);
        } else if (name == "--user") {
            ok = ParseBoundedInt(value.c_str(), 1, 0x7fffffff, o.userId);
        } else if (name == "--hands") {
            ok = ParseBoundedInt(value.c_str(), 1, 1000, o.hands);
        } else if (name == "--reply-seconds") {
            ok = ParseBoundedInt(value.c_str(), 1, 600, o.replySeconds);
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    // Tested after the loop because the key may come from either option, at any position.
    if (!o.keySet) {
        error = "no message key: give --key HEX32 or --settings FILE with [SERVER] Key=";
        return false;
    }
    return true;
}

bool ParseSeatCommandLine(int argc, const char* const* argv, SeatOptions& options)
{
    std::string error;
    if (ParseSeatOptions(argc, argv, options, error)) {
        return true;
    }
    fprintf(stderr, "kobu_seat: %s\n", error.c_str());
    fprintf(stderr, "usage: kobu_seat [--host H] [--port N] (--key HEX32 | --settings FILE) [--chair 0-3] [--user N] "
                    "[--hands N] [--reply-seconds N]\n");
    return false;
}

void PrintSeatLine(const std::string& line)
{
    printf("%s\n", line.c_str());
    // Without the flush, lines would sit in the buffer when stdout is a pipe or a file.
    fflush(stdout);
}
