/*
 * Turns the hall's command line into a HallHandOver and back, and builds and checks the records
 * exchanged with the hall. The line is a list of fields separated by '|', optionally in quotes;
 * ParseHallHandOver picks them by index and reports how many it found. The table, chair and user
 * ids it takes in later go into the exit report and decide which user-left records concern this
 * table.
 */
#include "hall_handover.h"

#include "game_text.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The line split at '|' into at most HANDOVER_MAX_FIELDS fields; the last
// one ends at the next '|' and the rest is dropped.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        // Empty fields are kept, so positions do not shift: "5||7" gives three fields. An empty
        // line gives one empty field.
        fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos || static_cast<int>(fields.size()) == HANDOVER_MAX_FIELDS) {
            return fields;
        }
        start = bar + 1;
    }
}

}  // namespace

int ParseHallHandOver(const char* commandLine, int defaultPort, HallHandOver& out)
{
    std::string line = commandLine ? commandLine : "";
    // Quotes are removed only as a pair; the size test keeps a single quote character from
    // counting as both ends.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        line = line.substr(1, line.size() - 2);
    }
    std::vector<std::string> fields = SplitFields(line);
    int count = static_cast<int>(fields.size());
    // out is untouched here, so a caller must compare the returned count with HANDOVER_MIN_FIELDS
    // before using it.
    if (count < HANDOVER_MIN_FIELDS) {
        return count;
    }
    // Filled aside and assigned at the end; optional fields that are absent keep the defaults of
    // HallHandOver.
    HallHandOver h;
    h.GameId = LeadingInt(fields[HANDOVER_GAME_ID].c_str());
    CopyToField(h.ServerHost, sizeof h.ServerHost, fields[HANDOVER_SERVER_HOST].c_str());
    h.RoomId = LeadingInt(fields[HANDOVER_ROOM_ID].c_str());
    h.HallWindow = LeadingInt(fields[HANDOVER_HALL_WINDOW].c_str());
    h.HallValue = LeadingInt(fields[HANDOVER_HALL_VALUE].c_str());
    h.UserId = LeadingInt(fields[HANDOVER_USER_ID].c_str());
    h.TableId = LeadingInt(fields[HANDOVER_TABLE_ID].c_str());
    h.Chair = LeadingInt(fields[HANDOVER_CHAIR].c_str());
    h.LookerOn = LeadingInt(fields[HANDOVER_LOOKER_ON].c_str());
    h.Rejoin = 0;
    if (count > HANDOVER_WINDOW_TITLE) {
        CopyToField(h.WindowTitle, sizeof h.WindowTitle, fields[HANDOVER_WINDOW_TITLE].c_str());
    }
    if (count > HANDOVER_SERVER_PORT) {
        h.ServerPort = LeadingInt(fields[HANDOVER_SERVER_PORT].c_str());
    }
    // LeadingInt gives 0 for an empty or non-numeric port as well, so these take the default just
    // like a written 0.
    if (h.ServerPort == 0) {
        h.ServerPort = defaultPort;
    }
    out = h;
    return count;
}

CString FormatHallHandOver(const HallHandOver& h)
{
    CString line;
    // The 0 and 1 after the chair are fixed, whatever h.LookerOn and h.Rejoin hold. The outer
    // quotes are those ParseHallHandOver strips, and keep a title with blanks in one argument.
    line.Format("\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d\"", h.GameId, FieldText(h.ServerHost).GetString(), h.RoomId,
                static_cast<int>(h.HallWindow), h.HallValue, h.UserId, h.TableId, h.Chair, 0, 1,
                FieldText(h.WindowTitle).GetString(), h.ServerPort);
    return line;
}

HallExitReport BuildHallExitReport(int32_t code, const HallHandOver& h, int neededMajor, int neededMinor,
                                   int lostInGame)
{
    HallExitReport report;
    // Clears padding and any field not set below, so no stray memory is left in the record.
    memset(&report, 0, sizeof report);
    report.Code = code;
    report.UserId = h.UserId;
    report.TableId = h.TableId;
    report.Chair = h.Chair;
    report.NeededMajor = neededMajor;
    report.LookerOn = h.LookerOn;
    report.LostInGame = lostInGame;
    report.GameId = h.GameId;
    report.NeededMinor = neededMinor;
    return report;
}

bool IsUserLeftForThisTable(const HallUserLeftRecord& record, const HallHandOver& h, int tableActive)
{
    // The table number alone does not decide: the record must also name the same hall window, and
    // nothing matches while tableActive is 0.
    return tableActive && record.TableId == h.TableId && record.HallWindow == h.HallWindow;
}
