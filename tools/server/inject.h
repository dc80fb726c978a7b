// Injected messages of the stand-in server (--inject FILE): a test names,
// one line each, a notification and its body, or the close of a
// connection, the connections it goes to and its moment. The file is read
// again as it grows, so a test can add lines while the server runs.
//
//   WHEN TARGET ACTION
//   WHEN    now            as soon as the target is at the table
//           after:ID[:N]   after the reply to the N-th (1) request ID of the target
//   TARGET  user:N | chair:N | all
//   ACTION  ID TOKEN...    notification ID with the body the tokens make
//           close          the target's connection is closed (a drop)
//   TOKEN   i:V            one 32-bit little-endian int (decimal or 0x hex)
//           r:N:V          N such ints of value V
//           z:N            N zero bytes
//           x:HEX          raw bytes
//           t:N:TEXT       TEXT in a zero-filled field of N bytes (cut to N - 1)
// Blank lines and lines starting with '#' are skipped. Each line acts once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct InjectLine {
    enum Target { TARGET_USER, TARGET_CHAIR, TARGET_ALL };
    int nLine = 0;        // line number in the file, from 1
    int nAfterType = 0;   // 0: now
    int nAfterCount = 1;  // the N-th request of nAfterType
    int nSeen = 0;        // such requests seen from the target
    Target eTarget = TARGET_ALL;
    int nTargetValue = 0;  // user id or chair
    bool bClose = false;
    int nType = 0;  // the notification
    std::vector<uint8_t> Body;
    bool bDone = false;
};

// Largest body a line may make.
constexpr size_t kMaxInjectBody = 65536;

// One line of the file: 1 parsed, -1 blank or comment, 0 with error set.
int ParseInjectLine(const std::string& text, InjectLine& line, std::string& error);

class CInjectPlan {
public:
    explicit CInjectPlan(std::string path) : m_path(std::move(path)) {}

    // Reads the whole lines added to the file since the last call; a bad
    // line is reported on stderr and skipped.
    void Poll();
    std::vector<InjectLine>& Lines() { return m_lines; }

private:
    std::string m_path;
    long m_offset = 0;
    int m_lineNo = 0;
    std::string m_partial;
    std::vector<InjectLine> m_lines;
};
