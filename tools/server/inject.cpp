// The injection file: its lines parsed, the file followed as it grows, and
// the server's side (the moments and the targets).
#include "inject.h"

#include "game_server.h"
#include "yat_le.h"
#include "yat_util.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

using namespace kobu_proto;

namespace {

// A whole number within lo..hi, decimal or with 0x in hex.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& out)
{
    // An empty string would otherwise pass, since strtoll turns it into 0 and leaves end on the
    // terminating zero.
    if (text.empty()) {
        return false;
    }
    // More than two characters are needed, so a bare "0x" goes through base 10 and fails on the
    // 'x'. Base 10 is explicit, so "010" is ten, not octal.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(text.c_str(), &end, hex ? 16 : 10);
    // errno catches values too big for long long, and *end catches trailing characters as in
    // "12a". out is written only on success.
    if (errno || !end || *end || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// Accepts the signed and the unsigned 32-bit range, so a bit pattern can be given in hex:
// 0xFFFFFFFF is read as 4294967295 and stored as -1.
bool ParseInt32(const std::string& text, int32_t& out)
{
    long long v = 0;
    if (!ParseNumber(text, INT32_MIN, UINT32_MAX, v)) {
        return false;
    }
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

// The upper bound keeps a single count from asking for more than the largest body, and keeps n * 4
// in AppendToken from overflowing.
bool ParseCount(const std::string& text, size_t& out)
{
    long long v = 0;
    if (!ParseNumber(text, 0, static_cast<long long>(kMaxInjectBody), v)) {
        return false;
    }
    out = static_cast<size_t>(v);
    return true;
}

void PutInt(std::vector<uint8_t>& body, int32_t value)
{
    uint8_t b[4];
    PutLE32(b, static_cast<uint32_t>(value));
    body.insert(body.end(), b, b + 4);
}

// One body token appended; false with error set.
bool AppendToken(const std::string& token, std::vector<uint8_t>& body, std::string& error)
{
    // Only the first colon separates the kind, so later ones stay in the argument: "t:8:a:b" gives
    // kind "t" and argument "8:a:b".
    const size_t colon = token.find(':');
    const std::string kind = token.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : token.substr(colon + 1);
    if (colon == std::string::npos) {
        error = "token without ':': " + token;
        return false;
    }
    size_t n = 0;
    int32_t v = 0;
    if (kind == "i") {
        if (!ParseInt32(arg, v)) {
            error = "bad int: " + token;
            return false;
        }
        PutInt(body, v);
    } else if (kind == "r") {
        const size_t sep = arg.find(':');
        // The missing separator must be tested first, because npos + 1 wraps to 0 and the whole
        // argument would be taken as the value. The size test limits N to 16384 ints; "r:3:7" adds
        // 12 bytes.
        if (sep == std::string::npos || !ParseCount(arg.substr(0, sep), n) || !ParseInt32(arg.substr(sep + 1), v) ||
            n * 4 > kMaxInjectBody) {
            error = "bad repeat: " + token;
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            PutInt(body, v);
        }
    } else if (kind == "z") {
        if (!ParseCount(arg, n)) {
            error = "bad count: " + token;
            return false;
        }
        body.insert(body.end(), n, 0);
    } else if (kind == "x") {
        // Two digits make one byte, so an odd number of digits is refused before the conversion.
        std::vector<uint8_t> bytes(arg.size() / 2);
        if (arg.empty() || arg.size() % 2 != 0 ||
            !HexToBytes(arg.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
            error = "bad hex: " + token;
            return false;
        }
        body.insert(body.end(), bytes.begin(), bytes.end());
    } else if (kind == "t") {
        const size_t sep = arg.find(':');
        // A zero width is refused because n - 1 below would wrap around.
        if (sep == std::string::npos || !ParseCount(arg.substr(0, sep), n) || n == 0) {
            error = "bad text field: " + token;
            return false;
        }
        std::string text = arg.substr(sep + 1);
        // One byte is kept for the terminator: "t:4:hello" becomes "hel" and one zero, "t:8:hi"
        // becomes "hi" and six zeros.
        if (text.size() > n - 1) {
            text.resize(n - 1);
        }
        body.insert(body.end(), text.begin(), text.end());
        body.insert(body.end(), n - text.size(), 0);
    } else {
        error = "unknown token: " + token;
        return false;
    }
    // Tokens that each fit can still exceed the limit together: "z:65536" followed by "i:1" makes
    // 65540 bytes and is refused.
    if (body.size() > kMaxInjectBody) {
        error = "body too long";
        return false;
    }
    return true;
}

}  // namespace

int ParseInjectLine(const std::string& text, InjectLine& line, std::string& error)
{
    // Splitting on whitespace means that a text token cannot hold a space. Extracted words are
    // never empty, so words[0][0] below is valid.
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    if (words.empty() || words[0][0] == '#') {
        return -1;
    }
    if (words.size() < 3) {
        error = "a line needs WHEN TARGET ACTION";
        return 0;
    }
    // Filled in separately, so the caller's line stays untouched when a later word turns out bad.
    InjectLine parsed;
    long long v = 0;
    // "now" leaves nAfterType at 0, the value InjectTick looks for; request ids start at 1, so the
    // two cannot be confused.
    if (words[0] != "now") {
        std::string when = words[0];
        if (when.compare(0, 6, "after:") != 0) {
            error = "bad moment: " + when;
            return 0;
        }
        when = when.substr(6);
        // Without a second colon the whole rest is the id and the count stays 1. "after:201160:2"
        // gives type 201160 and count 2.
        const size_t sep = when.find(':');
        if (!ParseNumber(when.substr(0, sep), 1, INT_MAX, v)) {
            error = "bad request id: " + words[0];
            return 0;
        }
        parsed.nAfterType = static_cast<int>(v);
        if (sep != std::string::npos) {
            if (!ParseNumber(when.substr(sep + 1), 1, INT_MAX, v)) {
                error = "bad request count: " + words[0];
                return 0;
            }
            parsed.nAfterCount = static_cast<int>(v);
        }
    }
    const std::string& target = words[1];
    if (target == "all") {
        parsed.eTarget = InjectLine::TARGET_ALL;
    } else if (target.compare(0, 5, "user:") == 0 && ParseNumber(target.substr(5), 1, INT_MAX, v)) {
        parsed.eTarget = InjectLine::TARGET_USER;
        parsed.nTargetValue = static_cast<int>(v);
    } else if (target.compare(0, 6, "chair:") == 0 && ParseNumber(target.substr(6), 0, 3, v)) {
        parsed.eTarget = InjectLine::TARGET_CHAIR;
        parsed.nTargetValue = static_cast<int>(v);
    } else {
        error = "bad target: " + target;
        return 0;
    }
    if (words[2] == "close") {
        if (words.size() != 3) {
            error = "close takes nothing more";
            return 0;
        }
        parsed.bClose = true;
    } else {
        if (!ParseNumber(words[2], 1, INT_MAX, v)) {
            error = "bad notification id: " + words[2];
            return 0;
        }
        parsed.nType = static_cast<int>(v);
        for (size_t i = 3; i < words.size(); ++i) {
            if (!AppendToken(words[i], parsed.Body, error)) {
                return 0;
            }
        }
    }
    line = std::move(parsed);
    return 1;
}

// Reopens the file on each call and continues at m_offset. A file that cannot be opened is no
// error, it is tried again at the next call. Bytes before the offset are not read again, so the
// file must only be appended to.
void CInjectPlan::Poll()
{
    FILE* f = fopen(m_path.c_str(), "rb");
    if (!f) {
        return;
    }
    if (fseek(f, m_offset, SEEK_SET) != 0) {
        fclose(f);
        return;
    }
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        m_offset += static_cast<long>(n);
        m_partial.append(buf, n);
    }
    fclose(f);
    size_t start = 0;
    // Only text ended by a newline is parsed; a half-written last line waits in m_partial for its
    // rest.
    for (size_t end = m_partial.find('\n'); end != std::string::npos; end = m_partial.find('\n', start)) {
        std::string text = m_partial.substr(start, end - start);
        start = end + 1;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        // Blank, comment and bad lines count too, so the number matches the one an editor shows.
        ++m_lineNo;
        InjectLine line;
        std::string error;
        const int r = ParseInjectLine(text, line, error);
        if (r == 0) {
            fprintf(stderr, "inject line=%d: %s\n", m_lineNo, error.c_str());
        } else if (r > 0) {
            line.nLine = m_lineNo;
            m_lines.push_back(std::move(line));
        }
    }
    m_partial.erase(0, start);
}

// ---- the server's side ----

bool CGameServer::InjectNames(const InjectLine& line, const Connection& c) const
{
    if (!c.bEntered || c.bLeft) {
        return false;
    }
    switch (line.eTarget) {
    case InjectLine::TARGET_USER:
        return c.nUserId == line.nTargetValue;
    case InjectLine::TARGET_CHAIR:
        // A looker does not match by chair, but still matches by user id or "all".
        return !c.bLooker && c.nChair == line.nTargetValue;
    default:
        return true;
    }
}

// Collects the ids first and looks each up again before use, so the walk over m_conns does not
// depend on what closing or sending does to the map.
void CGameServer::InjectFire(InjectLine& line)
{
    line.bDone = true;
    std::vector<int> targets;
    for (auto& entry : m_conns) {
        if (InjectNames(line, *entry.second)) {
            targets.push_back(entry.first);
        }
    }
    const CBody body(line.Body.data(), static_cast<int>(line.Body.size()));
    for (int id : targets) {
        Connection* c = FindConnection(id);
        if (!c) {
            continue;
        }
        if (m_settings.bLog) {
            if (line.bClose) {
                printf("inject line=%d conn=%d close%s\n", line.nLine, id, LogTime().c_str());
            } else {
                printf("inject line=%d conn=%d id=%d len=%d%s\n", line.nLine, id, line.nType, body.Size(),
                       LogTime().c_str());
            }
            fflush(stdout);
        }
        if (line.bClose) {
            CloseConnection(id);
        } else {
            Send(*c, FRAME_MESSAGE, 0, line.nType, body);
        }
    }
}

// False means no file is configured and m_inject may be null, so callers must check it before
// using Lines(). The plan is created once and keeps its offset and lines between calls.
bool CGameServer::InjectPoll()
{
    if (m_settings.InjectFile.empty()) {
        return false;
    }
    if (!m_inject) {
        m_inject.reset(new CInjectPlan(m_settings.InjectFile));
    }
    m_inject->Poll();
    return true;
}

// Counts one request of this connection against the pending lines that name it, and fires those
// that reach their count.
void CGameServer::InjectAfterRequest(int connId, int type)
{
    if (!InjectPoll()) {
        return;
    }
    for (InjectLine& line : m_inject->Lines()) {
        // Looked up anew for each line, since a line fired just before may have closed this very
        // connection.
        Connection* c = FindConnection(connId);
        if (!c) {
            return;
        }
        if (line.bDone || line.nAfterType != type || !InjectNames(line, *c)) {
            continue;
        }
        // The counter belongs to the line, not to a connection: with "after:201160:2 all" the
        // second such request fires it, even if the two came from different players.
        if (++line.nSeen == line.nAfterCount) {
            InjectFire(line);
        }
    }
}

void CGameServer::InjectTick()
{
    if (!InjectPoll()) {
        return;
    }
    for (InjectLine& line : m_inject->Lines()) {
        if (line.bDone || line.nAfterType != 0) {
            continue;
        }
        // The line stays pending until some connection matches. InjectFire then serves all matches
        // itself, so the loop is left at once, which also avoids stepping through a map that may
        // have changed.
        for (auto& entry : m_conns) {
            if (InjectNames(line, *entry.second)) {
                InjectFire(line);
                break;
            }
        }
    }
}
