/*
 * Appends timestamped lines to a log file named after a prefix and the current day. All settings
 * and both text areas live in one shared state under one lock. YatLogPrintf formats an entry and
 * passes it to YatLogWrite while still holding that lock, so the lock must let the same thread
 * enter twice. Entries are discarded unless YatLogInit has opened the log and YatLogTerm has not
 * closed it since.
 */
#include "yatlog.h"

#include "yat_lock.h"
#include "yat_util.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kArea = 4096;

struct LogState {
    CYatLock lock;  // never destroyed: writers outside Init..Term only test `open`
    bool open = false;
    char prefix[260] = "YATLog";
    unsigned options = 0x80008;
    char text[kArea];
    char line[kArea];
    YatLogClock clock = nullptr;
    std::string folder;  // empty: the program's folder
};

// Built on first use and not deleted, so code running during program exit can still log.
LogState& State()
{
    static LogState* state = new LogState;
    return *state;
}

YatLogTime SystemClock()
{
    time_t now = time(nullptr);
    struct tm local;
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // struct tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

// A null prefix or options of 0 keep the current setting.
void YatLogInit(const char* prefix, unsigned options)
{
    LogState& s = State();
    CYatLockGuard guard(s.lock);
    if (prefix) {
        CopyString(s.prefix, prefix, static_cast<int>(sizeof s.prefix) - 1);
    }
    // CopyString adds no terminator when the prefix fills the given length.
    s.prefix[sizeof s.prefix - 1] = '\0';
    if (options) {
        s.options = options;
    }
    s.open = true;
}

void YatLogTerm()
{
    LogState& s = State();
    CYatLockGuard guard(s.lock);
    s.open = false;
}

void YatLogPrintf(const char* format, ...)
{
    LogState& s = State();
    CYatLockGuard guard(s.lock);
    if (!s.open || !format) {
        return;
    }
    va_list args;
    va_start(args, format);
    vsnprintf(s.text, sizeof s.text, format, args);  // cuts an entry that would not fit
    va_end(args);
    YatLogWrite(s.text);
}

void YatLogWrite(const char* text)
{
    LogState& s = State();
    CYatLockGuard guard(s.lock);
    if (!s.open || !text) {
        return;
    }
    YatLogTime t = s.clock ? s.clock() : SystemClock();

    const bool crlf = (s.options & LOG_CRLF) != 0;
    int head = snprintf(s.line, sizeof s.line, "%04d/%02d/%02d  %02d:%02d:%02d  ", t.year, t.month, t.day, t.hour,
                        t.minute, t.second);
    if (head < 0 || head >= kArea) {
        return;
    }
    // Reserves the terminator and the line end. With a 22-character time stamp and CRLF, 4096 - 1
    // - 22 - 2 leaves 4071 characters; longer text is cut.
    size_t room = static_cast<size_t>(kArea - 1 - head - (crlf ? 2 : 0));
    size_t n = strnlen(text, room);
    memcpy(s.line + head, text, n);
    size_t len = static_cast<size_t>(head) + n;
    if (crlf) {
        s.line[len++] = '\r';
        s.line[len++] = '\n';
    }
    s.line[len] = '\0';

    if (!(s.options & LOG_TO_FILE)) {
        return;
    }

    char dir[4096];
    if (s.folder.empty()) {
        GetModuleDir(dir);
    } else {
        snprintf(dir, sizeof dir, "%s", s.folder.c_str());
    }
    char path[4096 + 300];
    // No separator is inserted, so a folder set by the caller must end with one.
    int plen = snprintf(path, sizeof path, "%s%s%04d%02d%02d.log", dir, s.prefix, t.year, t.month, t.day);
    if (plen < 0 || plen >= static_cast<int>(sizeof path)) {
        return;
    }
    // Binary mode keeps Windows from expanding the line end a second time.
    FILE* f = fopen(path, "ab");
    if (!f) {
        return;
    }
    fwrite(s.line, 1, len, f);
    fclose(f);
}

// Null restores the system clock. The function runs with the log's lock held.
void YatLogSetClock(YatLogClock clock)
{
    LogState& s = State();
    CYatLockGuard guard(s.lock);
    s.clock = clock;
}

void YatLogSetFolder(const char* folder)
{
    LogState& s = State();
    CYatLockGuard guard(s.lock);
    s.folder = folder ? folder : "";
}
