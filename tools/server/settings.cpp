// Command line, settings file and the test deal file of the server.
#include "settings.h"

#include "ini_file.h"
#include "yat_util.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The table tests' options; 1 taken, 0 bad value, -1 unknown name.
int ApplyTableTestOption(const char* name, const char* value, CServerSettings& s, std::string& error)
{
    if (strcmp(name, "offline-delay-ms") == 0) {
        // The lower bound is -1, not 0, because -1 is the field's "not set" value, so a test can
        // put the default back by name. The upper bound of 3600000 ms is one hour.
        if (!ParseBoundedInt(value, -1, 3600000, s.nOfflineDelayMs)) {
            error = "bad value for --offline-delay-ms";
            return 0;
        }
        return 1;
    }
    if (strcmp(name, "refuse") != 0) {
        // -1 has to stay apart from 0: ParseServerArgs turns it into its own "unknown option"
        // text, while 0 means that error is already filled in.
        return -1;
    }
    // ID:HAND:NTH
    CServerSettings::Refusal r;
    const std::string text = value ? value : "";
    const size_t a = text.find(':');
    // If the first colon is missing, b takes npos as well, so one test of b below covers both
    // colons. With "200110:2:1", a is 6 and b is 8, and the three parts are "200110", "2" and "1".
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    if (b == std::string::npos || !ParseBoundedInt(text.substr(0, a).c_str(), 1, INT_MAX, r.nType) ||
        !ParseBoundedInt(text.substr(a + 1, b - a - 1).c_str(), 1, INT_MAX, r.nHand) ||
        !ParseBoundedInt(text.substr(b + 1).c_str(), 1, INT_MAX, r.nNth)) {
        error = "--refuse needs ID:HAND:NTH (numbers from 1)";
        return 0;
    }
    // Refusals add up, so --refuse can be given several times, where a repeated number option
    // overwrites its field. A bad value returns before this point and leaves the list as it was.
    s.Refusals.push_back(r);
    return 1;
}

// One option by name; 1 taken, 0 bad value, -1 unknown name.
int ApplyOption(const char* name, const char* value, CServerSettings& s, std::string& error)
{
    struct IntOption {
        const char* name;
        int* field;
        long lo, hi;
    };
    // The table is built anew on each call because it holds pointers into the s passed in. Both
    // bounds are inclusive, and a new plain number option needs a row here and its name in the
    // list of LoadServerSettingsFile.
    const IntOption ints[] = {
        {"port", &s.nPort, 0, 65535},
        {"move-seconds", &s.nMoveSeconds, 1, 3600},
        {"call-seconds", &s.nCallSeconds, 1, 3600},
        {"bottom-seconds", &s.nBottomSeconds, 1, 3600},
        {"auto-host", &s.nAutoHost, INT_MIN, INT_MAX},
        {"version-major", &s.nVersionMajor, 0, INT_MAX},
        {"version-minor", &s.nVersionMinor, 0, INT_MAX},
        {"auto-delay-ms", &s.nAutoDelayMs, 0, 600000},
        {"grace-ms", &s.nGraceMs, 0, 3600000},
        {"deal-ms", &s.nDealMs, 0, 600000},
        {"max-lookers", &s.nMaxLookers, 0, 64},
        {"no-reply", &s.nNoReplyType, 0, INT_MAX},
    };
    for (const IntOption& o : ints) {
        if (strcmp(name, o.name) != 0) {
            continue;
        }
        if (!ParseBoundedInt(value, o.lo, o.hi, *o.field)) {
            error = std::string("bad value for --") + name;
            return 0;
        }
        return 1;
    }
    if (strcmp(name, "key") == 0) {
        if (!HexToBytes(value, s.Key, 16)) {
            error = "--key needs 32 hex digits";
            return 0;
        }
        // Set after the digits have parsed, so a refused key never counts as given.
        s.bKeySet = true;
        return 1;
    }
    if (strcmp(name, "seed") == 0) {
        // The seed is parsed as an int, which limits it to 0..INT_MAX although the field is
        // unsigned. bSeedSet is what tells a chosen seed of 0 from no seed.
        int seed = 0;
        if (!ParseBoundedInt(value, 0, INT_MAX, seed)) {
            error = "bad value for --seed";
            return 0;
        }
        s.nSeed = static_cast<uint32_t>(seed);
        s.bSeedSet = true;
        return 1;
    }
    if (strcmp(name, "inject") == 0) {
        // Just the path is stored; the file is not opened here, so a missing one is no error at
        // this point. value must not be null, which holds for both callers.
        s.InjectFile = value;
        return 1;
    }
    if (strcmp(name, "deck") == 0) {
        // The deal file is read at once, and its 1 or 0 and its error text pass straight through
        // as this option's result.
        return LoadTestDeck(value, s.FixedDeck, error);
    }
    if (strcmp(name, "log") == 0 || strcmp(name, "log-time") == 0) {
        int on = 0;
        if (!ParseBoundedInt(value, 0, 1, on)) {
            error = std::string("bad value for --") + name;
            return 0;
        }
        bool& flag = strcmp(name, "log") == 0 ? s.bLog : s.bLogTime;
        flag = on != 0;
        return 1;
    }
    return ApplyTableTestOption(name, value, s, error);
}

}  // namespace

int ParseServerArgs(int argc, const char* const* argv, CServerSettings& s, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg || strncmp(arg, "--", 2) != 0) {
            error = std::string("unexpected argument: ") + (arg ? arg : "");
            return 0;
        }
        const char* name = arg + 2;
        // --log may stand without a value: when it comes last or the next argument starts with
        // "--", it means on. "--log --port 5" turns logging on and leaves --port for the next
        // round, while "--log 0" goes on to ApplyOption.
        if (strcmp(name, "log") == 0 && (i + 1 >= argc || strncmp(argv[i + 1], "--", 2) == 0)) {
            s.bLog = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string("missing value for ") + arg;
            return 0;
        }
        const char* value = argv[++i];
        // Handled here and not in ApplyOption, so a settings file cannot name another one. The
        // file also overrides options before it: in "--port 5 --settings f", a port in f wins over
        // 5.
        if (strcmp(name, "settings") == 0) {
            if (!LoadServerSettingsFile(value, s, error)) {
                return 0;
            }
            continue;
        }
        int r = ApplyOption(name, value, s, error);
        if (r == 0) {
            // Options taken before the bad one stay applied in s, so after a 0 the settings are a
            // partial mix.
            return 0;
        }
        if (r < 0) {
            error = std::string("unknown option: ") + arg;
            return 0;
        }
    }
    return 1;
}

int LoadServerSettingsFile(const char* path, CServerSettings& s, std::string& error)
{
    // Opened just to see that it can be read. Names that are not found are skipped below, so a
    // mistyped path could otherwise pass for a file without settings.
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        error = std::string("cannot read settings file: ") + (path ? path : "");
        return 0;
    }
    fclose(f);
    CIniFile ini(path);
    const char* names[] = {"port",      "key",           "move-seconds",  "call-seconds",  "bottom-seconds",
                           "auto-host", "version-major", "version-minor", "auto-delay-ms", "grace-ms",
                           "deal-ms",   "max-lookers",   "seed",          "deck",          "log",
                           "no-reply",  "log-time",      "inject"};
    // Values are applied in the order of this list, not of the file. An absent name keeps its
    // present value, and a name outside the lists is never looked up, so it raises no error as it
    // would on the command line.
    for (const char* name : names) {
        std::string value;
        if (!ini.Get("SERVER", name, value)) {
            continue;
        }
        if (ApplyOption(name, value.c_str(), s, error) != 1) {
            return 0;
        }
    }
    for (const char* name : {"refuse", "offline-delay-ms"}) {
        std::string value;
        if (ini.Get("SERVER", name, value) && ApplyTableTestOption(name, value.c_str(), s, error) != 1) {
            return 0;
        }
    }
    return 1;
}

int LoadTestDeck(const char* path, std::vector<int>& deck, std::string& error)
{
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        error = std::string("cannot read deal file: ") + (path ? path : "");
        return 0;
    }
    fclose(f);
    CIniFile ini(path);
    std::string made, total;
    // A missing Made, or one that atoi reads as 0, refuses the file before Total is parsed.
    if (!ini.Get("Card", "Made", made) || atoi(made.c_str()) == 0 || !ini.Get("Card", "Total", total)) {
        error = "deal file needs [Card] Made=1 and Total";
        return 0;
    }
    enum { CARDS = 162 };
    std::vector<int> order;
    bool seen[CARDS] = {};
    size_t pos = 0;
    // A bar after the last card is allowed: pos then equals the size and the loop ends without
    // reading an empty item. Reading also stops at 162 cards, so text after them is not looked at.
    while (pos < total.size() && order.size() < CARDS) {
        size_t bar = total.find('|', pos);
        std::string item = total.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        int v = -1;
        // The range check must come first, since v indexes seen.
        if (!ParseBoundedInt(item.c_str(), 0, CARDS - 1, v) || seen[v]) {
            error = "deal file: Total must name each card 0..161 once";
            return 0;
        }
        seen[v] = true;
        order.push_back(v);
        // Without this stop, npos + 1 would wrap to 0 and the list would be read again from its
        // start.
        if (bar == std::string::npos) {
            break;
        }
        pos = bar + 1;
    }
    if (order.size() != CARDS) {
        error = "deal file: Total must hold 162 cards";
        return 0;
    }
    // The caller's deck is replaced only after the whole list has passed, so a refused file leaves
    // the earlier deck in place.
    deck = order;
    return 1;
}

const char* ServerUsage()
{
    return "usage: kobu_server [--settings FILE] [--port N] [--key HEX32] [--move-seconds N]\n"
           "       [--call-seconds N] [--bottom-seconds N] [--auto-host N] [--deck test.ini]\n"
           "       [--seed N] [--log [0|1]] [--auto-delay-ms N] [--grace-ms N] [--deal-ms N]\n"
           "       [--version-major N] [--version-minor N] [--max-lookers N] [--no-reply ID]\n"
           "       [--log-time 0|1] [--refuse ID:HAND:NTH]... [--offline-delay-ms N] [--inject FILE]\n";
}
