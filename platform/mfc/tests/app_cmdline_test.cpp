// The command line: splitting into parameters as the C run time does, with
// GBK characters kept whole, and the parameters handed to CCommandLineInfo.
#include "mfc/app_cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Params = std::vector<std::string>;

TEST(CommandLine, SplitsLikeTheRunTime)
{
    struct Case {
        const char* line;
        Params params;
    } cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\t c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"\"a\"\"b\"", {"a\"b"}},             // a doubled quote inside quotes
        {"a\\b c\\\\d", {"a\\b", "c\\\\d"}},  // backslashes without a quote stay
        {"a\\\\\"b c\"", {"a\\b c"}},         // two backslashes, then a quote that opens
        {"a\\\"b", {"a\"b"}},                 // an odd backslash makes the quote plain
        {"\\\\\\\"x", {"\\\"x"}},             // three: one backslash and a plain quote
        {"\"open to the end", {"open to the end"}},
        {"\"1|host|2|0|x|5|6|7|0|1|\xbb\xb6\xd3\xad|31118\"", {"1|host|2|0|x|5|6|7|0|1|\xbb\xb6\xd3\xad|31118"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AfxSplitCommandLine(c.line), c.params) << c.line;
    }
    EXPECT_TRUE(AfxSplitCommandLine(nullptr).empty());
}

TEST(CommandLine, GbkTrailBackslashDoesNotEscapeTheQuote)
{
    // 0xD5 0x5C is one GBK character; its trail byte is a backslash. Read
    // as a backslash it would make the closing quote plain and swallow the
    // next parameter.
    EXPECT_EQ(AfxSplitCommandLine("\"a\xd5\x5c\" b"), (Params{"a\xd5\x5c", "b"}));
    EXPECT_EQ(AfxSplitCommandLine("\xd5\x5c\"x y\""), (Params{"\xd5\x5cx y"}));
    // A lead byte at the very end stays as it is.
    EXPECT_EQ(AfxSplitCommandLine("a \xd5"), (Params{"a", "\xd5"}));
}

class CRecordingInfo : public CCommandLineInfo {
public:
    std::vector<std::string> calls;
    void ParseParam(const char* param, BOOL flag, BOOL last) override
    {
        calls.push_back(std::string(flag ? "flag " : "param ") + param + (last ? " last" : ""));
        CCommandLineInfo::ParseParam(param, flag, last);
    }
};

TEST(CommandLine, ParamsReachParseParamInOrder)
{
    CRecordingInfo info;
    AfxParseCommandLine("/x -y \"first one\" second", info);
    EXPECT_EQ(info.calls, (std::vector<std::string>{"flag x", "flag y", "param first one", "param second last"}));
    // The first plain parameter is kept; the program still opens a new document.
    EXPECT_STREQ(info.m_strFileName, "first one");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST(CommandLine, EmptyLineGivesNoParams)
{
    CRecordingInfo info;
    AfxParseCommandLine(nullptr, info);
    AfxParseCommandLine("   ", info);
    EXPECT_TRUE(info.calls.empty());
    EXPECT_TRUE(info.m_strFileName.IsEmpty());
}

}  // namespace
