#include "seat_options.h"

#include "ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseInt(const std::string& text, int low, int high, int& out)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (errno || *end || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool ParseKeyHex(const std::string& text, uint8_t key[16])
{
    if (text.size() != 32) return false;
    uint8_t out[16];
    for (int i = 0; i < 16; ++i) {
        const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    memcpy(key, out, 16);
    return true;
}

bool ParseSeatOptions(int argc, const char* const* argv, SeatOptions& o, std::string& error)
{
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
            if (ok) o.host = value;
        } else if (name == "--port") {
            ok = ParseInt(value, 1, 65535, o.port);
        } else if (name == "--key") {
            ok = ParseKeyHex(value, o.key);
            if (ok) o.keySet = true;
        } else if (name == "--settings") {
            FILE* f = fopen(value.c_str(), "rb");
            if (!f) {
                error = "cannot read " + value;
                return false;
            }
            fclose(f);
            CIniFile ini(value.c_str());
            std::string v;
            if (ini.Get("SERVER", "Key", v)) {
                if (!ParseKeyHex(v, o.key)) {
                    error = "Key= in " + value + " is not 32 hex digits";
                    return false;
                }
                o.keySet = true;
            }
            if (ini.Get("SERVER", "Port", v) && !ParseInt(v, 1, 65535, o.port)) {
                error = "Port= in " + value + " is not a port";
                return false;
            }
        } else if (name == "--chair") {
            ok = ParseInt(value, 0, 3, o.chair);
        } else if (name == "--user") {
            ok = ParseInt(value, 1, 0x7fffffff, o.userId);
        } else if (name == "--hands") {
            ok = ParseInt(value, 1, 1000, o.hands);
        } else if (name == "--reply-seconds") {
            ok = ParseInt(value, 1, 600, o.replySeconds);
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    if (!o.keySet) {
        error = "no message key: give --key HEX32 or --settings FILE with [SERVER] Key=";
        return false;
    }
    return true;
}

bool ParseSeatCommandLine(int argc, const char* const* argv, SeatOptions& options)
{
    std::string error;
    if (ParseSeatOptions(argc, argv, options, error)) return true;
    fprintf(stderr, "kobu_seat: %s\n", error.c_str());
    fprintf(stderr,
            "usage: kobu_seat [--host H] [--port N] (--key HEX32 | --settings FILE) [--chair 0-3] [--user N] "
            "[--hands N] [--reply-seconds N]\n");
    return false;
}

void PrintSeatLine(const std::string& line)
{
    printf("%s\n", line.c_str());
    fflush(stdout);
}
