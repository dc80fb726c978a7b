/*
 * Checks the client's WM_COPYDATA messages and words them, and the client's end, as text for the
 * log. ReadClientCopyData and DescribeClientEnd share DescribeExitReport, so a report reads the
 * same in both lines, and Printf does the formatting. CHallLog adds the time to a finished line
 * and owns the open file.
 */
#include "hall_report.h"

#include <chrono>
#include <cstdarg>
#include <cstring>
#include <ctime>

std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, and it uses up its argument list, hence the copy. For
    // "code=%d" with 12, n is 7, without the terminating zero; a format error gives a negative n
    // and an empty string.
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) {
        vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

std::string DescribeExitReport(const HallExitReport& r)
{
    return Printf("code=%d user=%d table=%d chair=%d needed=%d.%d looker-on=%d lost-in-game=%d game=%d", r.Code,
                  r.UserId, r.TableId, r.Chair, r.NeededMajor, r.NeededMinor, r.LookerOn, r.LostInGame, r.GameId);
}

HallCopyDataResult ReadClientCopyData(uintptr_t kind, intptr_t wParam, const void* data, size_t size)
{
    HallCopyDataResult result;
    result.Line = Printf("WM_COPYDATA kind=%llu size=%llu wparam=%lld: ", static_cast<unsigned long long>(kind),
                         static_cast<unsigned long long>(size), static_cast<long long>(wParam));
    if (kind != HALL_CD_EXIT_REPORT && kind != HALL_CD_EXIT_REPORT_RUNNING) {
        result.Line += "dropped: not a kind the hall takes";
        return result;
    }
    // The size must match exactly before the memcpy below. Report stays zeroed unless Accepted is
    // true.
    if (size != sizeof(HallExitReport) || !data) {
        result.Line += Printf("dropped: an exit report is %u bytes", static_cast<unsigned>(sizeof(HallExitReport)));
        return result;
    }
    memcpy(&result.Report, data, sizeof result.Report);
    result.Accepted = true;
    result.Line += "exit report " + DescribeExitReport(result.Report);
    return result;
}

std::string DescribeClientEnd(unsigned long exitCode, bool haveReport, unsigned reportKind,
                              const HallExitReport& report)
{
    std::string line = Printf("client ended: exit code %lu; ", exitCode);
    if (!haveReport) {
        return line + "no exit report";
    }
    return line + Printf("exit report kind=%u ", reportKind) + DescribeExitReport(report);
}

CHallLog::~CHallLog()
{
    if (m_file) {
        fclose(m_file);
    }
}

bool CHallLog::Open(const char* path)
{
    // An earlier file is closed first, so if fopen fails there is no log and Write drops its text.
    if (m_file) {
        fclose(m_file);
    }
    // Binary mode keeps the "\r\n" from Write as it is; text mode on Windows would add a second
    // '\r'.
    m_file = fopen(path, "ab");
    return m_file != nullptr;
}

void CHallLog::Write(const std::string& text)
{
    if (!m_file) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    struct tm local;
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    fprintf(m_file, "%02d:%02d:%02d.%03d  %s\r\n", local.tm_hour, local.tm_min, local.tm_sec, ms, text.c_str());
    fflush(m_file);
}
