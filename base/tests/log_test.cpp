/*
 * Writes log entries into a scratch folder and checks the files that result. The fixture points
 * the logger at that folder and at a clock returning g_now, so a test sets g_now to choose both
 * the time stamp and the day in the file name. Each test calls YatLogInit itself; TearDown ends
 * logging before it passes null for the clock and the folder.
 */
#include "yatlog.h"

#include "test_scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// FixedClock reads this without a lock, so it must not change while other threads are logging.
YatLogTime g_now;
YatLogTime FixedClock()
{
    return g_now;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f) {
        fclose(f);
    }
    return f != nullptr;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh folder of this run outside the tree for each test.
        dir_ = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal failure here makes the test body be skipped, so no entry is written with an
        // empty folder name.
        ASSERT_FALSE(dir_.empty());
        YatLogSetFolder(dir_.c_str());
        YatLogSetClock(FixedClock);
        g_now = {2012, 3, 2, 9, 5, 7};
    }
    void TearDown() override
    {
        YatLogTerm();
        YatLogSetClock(nullptr);
        YatLogSetFolder(nullptr);
    }
    std::string dir_;
};

}  // namespace

TEST_F(LogTest, DefaultPrefixAndLineFormat)
{
    YatLogInit(nullptr, 0);  // keeps "YATLog" and 0x80008
    YatLogPrintf("%s", "abc");
    EXPECT_EQ(ReadFile(dir_ + "YATLog20120302.log"), "2012/03/02  09:05:07  abc\r\n");
}

TEST_F(LogTest, AppendsAndSplitsByDay)
{
    // 0xA001D contains both 0x80000 and 0x8, so entries go to the file and end in CR LF.
    YatLogInit("Game", 0xA001D);
    g_now = {2012, 3, 2, 23, 59, 59};
    YatLogPrintf("late %d", 1);
    g_now = {2012, 3, 3, 0, 0, 0};
    YatLogPrintf("early %d", 2);
    g_now = {2012, 3, 2, 23, 59, 59};
    // Going back a day has to append to the first file, whose earlier line must survive.
    YatLogPrintf("again");
    EXPECT_EQ(ReadFile(dir_ + "Game20120302.log"), "2012/03/02  23:59:59  late 1\r\n2012/03/02  23:59:59  again\r\n");
    EXPECT_EQ(ReadFile(dir_ + "Game20120303.log"), "2012/03/03  00:00:00  early 2\r\n");
}

TEST_F(LogTest, OptionBits)
{
    YatLogInit("Game", 0x8);  // CR LF, but not to the file
    YatLogPrintf("nothing");
    EXPECT_FALSE(FileExists(dir_ + "Game20120302.log"));
    YatLogTerm();

    YatLogInit("T", 0x80000);  // to the file, no line end
    YatLogPrintf("one");
    YatLogPrintf("two");
    EXPECT_EQ(ReadFile(dir_ + "T20120302.log"), "2012/03/02  09:05:07  one2012/03/02  09:05:07  two");
}

TEST_F(LogTest, DroppedOutsideInitAndTerm)
{
    YatLogPrintf("before");
    YatLogInit("Game", 0x80008);
    YatLogPrintf("inside");
    YatLogTerm();
    YatLogPrintf("after");
    YatLogWrite("after too");
    EXPECT_EQ(ReadFile(dir_ + "Game20120302.log"), "2012/03/02  09:05:07  inside\r\n");
}

TEST_F(LogTest, GbkAndPercentTextPassUnchanged)
{
    YatLogInit("Game", 0x80008);
    // Passed as an argument, this text must not be read as a format, and its bytes above 0x7F must
    // arrive unaltered.
    const char* outside = "%s%n \xC9\xFD\xBC\xB6";
    YatLogPrintf("%s", outside);
    EXPECT_EQ(ReadFile(dir_ + "Game20120302.log"), std::string("2012/03/02  09:05:07  ") + outside + "\r\n");
}

TEST_F(LogTest, LongEntryIsCutToOneLine)
{
    YatLogInit("Game", 0x80008);
    std::string big(10000, 'x');
    YatLogPrintf("%s", big.c_str());
    std::string got = ReadFile(dir_ + "Game20120302.log");
    ASSERT_GE(got.size(), 2u);
    // The bound covers time stamp, text and CR LF together, so the cut has to fall in the text for
    // the line end to survive.
    EXPECT_LE(got.size(), 4095u);
    EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
    EXPECT_EQ(got.find('\n'), got.size() - 1);
}

TEST_F(LogTest, WholeLinesFromManyThreads)
{
    YatLogInit("Game", 0x80008);
    const int threads = 8, perThread = 200;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while earlier threads may still be
        // running.
        pool.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                YatLogPrintf("thread %d entry %d %s", t, i, "payload-payload-payload");
            }
        });
    }
    for (auto& th : pool) {
        th.join();
    }
    std::string got = ReadFile(dir_ + "Game20120302.log");
    std::istringstream in(got);
    std::string line;
    int count = 0;
    // Threads may interleave freely, but next holds the entry number due from each one, so a lost,
    // repeated or reordered entry shows.
    std::vector<int> next(threads, 0);
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        int t = -1, i = -1;
        ASSERT_EQ(sscanf(line.c_str(), "2012/03/02  09:05:07  thread %d entry %d payload-payload-payload\r", &t, &i), 2)
            << line;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threads);
        EXPECT_EQ(i, next[static_cast<size_t>(t)]++);
        ++count;
    }
    EXPECT_EQ(count, threads * perThread);
}
