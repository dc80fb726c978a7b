// The daily log: one file a day in the program's folder, named prefix +
// date + ".log", one line per entry. Process-wide.
#pragma once

enum : unsigned {
    LOG_CRLF = 0x8,
    LOG_TO_FILE = 0x80000,
};

void YatLogInit(const char* prefix, unsigned options);
void YatLogTerm();
// The format is always the caller's own literal; outside text goes in as "%s".
void YatLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Builds the line and appends it; called with the log lock held.
void YatLogWrite(const char* text);

// Local wall-clock time of one entry.
struct YatLogTime {
    int year, month, day, hour, minute, second;
};
typedef YatLogTime (*YatLogClock)();

// Test hooks: a fixed clock and another folder (null restores the defaults).
void YatLogSetClock(YatLogClock clock);
void YatLogSetFolder(const char* folder);
