// What the stand-in hall makes of the client's messages: the exit report
// (WM_COPYDATA kinds 2 and 5, exactly 188 bytes; anything else is dropped)
// and the log lines of every message it receives; and the log itself.
#pragma once

#include "hall_records.h"

#include <cstdint>
#include <cstdio>
#include <string>

struct HallCopyDataResult {
    bool Accepted = false;  // an exit report
    HallExitReport Report{};
    std::string Line;  // for the log
};

// A WM_COPYDATA from the client: kind (dwData), wParam, cbData and lpData.
HallCopyDataResult ReadClientCopyData(uintptr_t kind, intptr_t wParam, const void* data, size_t size);

// "code=... user=... table=... chair=... needed=MAJOR.MINOR looker-on=...
// lost-in-game=... game=..."
std::string DescribeExitReport(const HallExitReport& report);

// The line for the client's end: its exit code and the last exit report.
std::string DescribeClientEnd(unsigned long exitCode, bool haveReport, unsigned reportKind,
                              const HallExitReport& report);

// printf-style into a std::string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line per event, flushed at once, so that a test reads it while the
// hall runs.
class CHallLog {
public:
    ~CHallLog();
    bool Open(const char* path);
    void Write(const std::string& text);

private:
    FILE* m_file = nullptr;
};
