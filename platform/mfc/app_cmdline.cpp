// Splitting the command line into parameters, and handing them to
// CCommandLineInfo.
#include "mfc/app_cmdline.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A GBK lead byte; the byte after it belongs to the same character.
bool IsLeadByte(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}

}  // namespace

std::vector<std::string> AfxSplitCommandLine(const char* line)
{
    std::vector<std::string> params;
    if (!line) {
        return params;
    }
    const char* p = line;
    for (;;) {
        while (IsBlank(*p)) {
            ++p;
        }
        if (!*p) {
            break;
        }
        std::string param;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == '\\') {
                // Backslashes are plain unless a quote follows them: then
                // each pair gives one, and an odd one makes the quote plain.
                size_t count = 0;
                while (*p == '\\') {
                    ++count;
                    ++p;
                }
                if (*p == '"') {
                    param.append(count / 2, '\\');
                    if (count % 2) {
                        param += '"';
                        ++p;
                    }
                } else {
                    param.append(count, '\\');
                }
            } else if (*p == '"') {
                if (quoted && p[1] == '"') {
                    param += '"';  // a doubled quote inside quotes is one quote
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else if (IsLeadByte(*p) && p[1]) {
                param.append(p, 2);
                p += 2;
            } else {
                param += *p++;
            }
        }
        params.push_back(std::move(param));
    }
    return params;
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    if (!flag && m_strFileName.IsEmpty()) {
        m_strFileName = param;
    }
}

void AfxParseCommandLine(const char* line, CCommandLineInfo& info)
{
    std::vector<std::string> params = AfxSplitCommandLine(line);
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string& p = params[i];
        BOOL flag = !p.empty() && (p[0] == '/' || p[0] == '-');
        info.ParseParam(p.c_str() + (flag ? 1 : 0), flag, i + 1 == params.size());
    }
}
