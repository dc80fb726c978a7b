// The command line of the program: splitting it into parameters the way the
// C run time splits argv (quotes, doubled quotes, backslashes before quotes),
// with GBK double-byte characters kept whole, and CCommandLineInfo, which
// receives the parameters one by one. Portable.
#pragma once

#include "mfc/cstring.h"
#include "mfc/object.h"

#include <string>
#include <vector>

// The parameters of a command line (without the program's name). A GBK
// character is copied whole: its trail byte may be a backslash (0x5C) and
// never escapes the quote after it.
std::vector<std::string> AfxSplitCommandLine(const char* line);

class CCommandLineInfo : public CObject {
public:
    // What the application does at start: open a new, empty document (the
    // program has no document files), or nothing.
    enum { FileNew = 0, FileNothing = -1 };

    CCommandLineInfo() = default;

    // One parameter: flag is set when it began with '/' or '-' (not part of
    // param); last is set for the final one. Keeps the first plain
    // parameter in m_strFileName; it never turns into a file to open.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
};

// Gives every parameter of line to info.ParseParam, in order.
void AfxParseCommandLine(const char* line, CCommandLineInfo& info);
