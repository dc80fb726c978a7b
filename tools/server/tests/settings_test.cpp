// The server's command line, settings file and test deal file.
#include "settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string WriteFile(const char* name, const std::string& text)
{
    static const std::string folder = ScratchFolder("server_settings");
    std::string path = folder + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return path;
}

}  // namespace

TEST(ServerSettings, CommandLineOverridesDefaults)
{
    CServerSettings s;
    EXPECT_EQ(31118, s.nPort);
    EXPECT_FALSE(s.bKeySet) << "the key is a deployment setting, never built in";
    const char* argv[] = {
        "srv", "--port", "4000", "--key", "000102030405060708090a0b0c0d0e0f", "--move-seconds", "9", "--auto-host",
        "0",   "--seed", "5",    "--log"};
    std::string error;
    ASSERT_TRUE(ParseServerArgs(12, argv, s, error)) << error;
    EXPECT_EQ(4000, s.nPort);
    EXPECT_EQ(15, s.Key[15]);
    EXPECT_TRUE(s.bKeySet);
    EXPECT_EQ(9, s.nMoveSeconds);
    EXPECT_EQ(0, s.nAutoHost);
    EXPECT_TRUE(s.bSeedSet);
    EXPECT_EQ(5u, s.nSeed);
    EXPECT_TRUE(s.bLog);
}

// The client opens its call window after dealing 156 cards on a 90 ms
// timer (93.75 ms where the timer fires on the 15.625 ms system tick); the
// server's call window may not end before the client's. The fixtures and the
// seat game set the allowance to 0 for speed.
TEST(ServerSettings, DealAllowanceCoversTheClientsDealAnimation)
{
    CServerSettings s;
    EXPECT_GE(s.nDealMs, 156 * 90);
    EXPECT_GE(s.nDealMs * 100, 156 * 9375);
    const char* argv[] = {"srv", "--deal-ms", "0"};
    std::string error;
    ASSERT_TRUE(ParseServerArgs(3, argv, s, error)) << error;
    EXPECT_EQ(0, s.nDealMs);
}

TEST(ServerSettings, BadValuesAreRefused)
{
    const char* cases[][3] = {
        {"srv", "--port", "70000"},     {"srv", "--key", "0011"}, {"srv", "--key", "zz0102030405060708090a0b0c0d0e0f"},
        {"srv", "--move-seconds", "0"}, {"srv", "--bogus", "1"},  {"srv", "--deck", "/nonexistent/test.ini"},
        {"srv", "--log-time", "2"},
    };
    for (auto& argv : cases) {
        CServerSettings s;
        std::string error;
        EXPECT_FALSE(ParseServerArgs(3, argv, s, error)) << argv[1] << " " << argv[2];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerSettings, SettingsFileAndTestDeck)
{
    std::string total;
    for (int i = 161; i >= 0; --i) {
        total += std::to_string(i) + "|";
    }
    std::string deck = WriteFile("deck.ini", "[Card]\r\nMade=1\r\nTotal=" + total + "\r\n");
    std::string ini = WriteFile("server.ini", "[SERVER]\nPort=5000\nCall-Seconds=7\nDeck=" + deck + "\n");
    CServerSettings s;
    std::string error;
    const char* argv[] = {"srv", "--settings", ini.c_str(), "--port", "5001"};
    ASSERT_TRUE(ParseServerArgs(5, argv, s, error)) << error;
    EXPECT_EQ(5001, s.nPort);
    EXPECT_EQ(7, s.nCallSeconds);
    ASSERT_EQ(162u, s.FixedDeck.size());
    EXPECT_EQ(161, s.FixedDeck[0]);
    EXPECT_EQ(0, s.FixedDeck[161]);

    // A deck that names a card twice, or too few, is refused.
    std::vector<int> out;
    EXPECT_FALSE(LoadTestDeck(WriteFile("twice.ini", "[Card]\nMade=1\nTotal=1|1|\n").c_str(), out, error));
    EXPECT_FALSE(LoadTestDeck(WriteFile("short.ini", "[Card]\nMade=1\nTotal=1|2|3|\n").c_str(), out, error));
    EXPECT_FALSE(LoadTestDeck(WriteFile("unmade.ini", "[Card]\nMade=0\nTotal=" + total + "\n").c_str(), out, error));
}
