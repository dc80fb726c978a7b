#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The run's own folder under the system's temporary folder, made on first
// use and removed with everything in it when the run ends.
class RunFolder : public ::testing::Environment {
public:
    static const fs::path& Get()
    {
        static const fs::path folder = Make();
        return folder;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (s_made) {
            fs::remove_all(Get(), ignored);
        }
    }

private:
    static fs::path Make()
    {
        std::random_device source;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int attempt = 0;; ++attempt) {
            fs::path folder = fs::temp_directory_path() / ("kobu_tests_" + std::to_string(stamp) + "_" +
                                                           std::to_string(source()) + "_" + std::to_string(attempt));
            std::error_code error;
            if (fs::create_directory(folder, error)) {
                s_made = true;
                return folder;
            }
        }
    }
    static bool s_made;
};

bool RunFolder::s_made = false;

const auto* g_runFolder = ::testing::AddGlobalTestEnvironment(new RunFolder);

}  // namespace

int TestPlayer::s_deleted = 0;

void SeatFour(CRuleTable& table, const int scores[4], const int silver[4])
{
    for (int c = 0; c < 4; ++c) {
        table.SeatPlayer(c, new TestPlayer(101 + c, scores[c], silver[c]));
    }
}

void SeatFour(CRuleTable& table)
{
    const int scores[4] = {100, 200, 300, 400};
    const int silver[4] = {1000, 1000, 1000, 1000};
    SeatFour(table, scores, silver);
}

int Start(CRuleTable& table, int* failedChair, const StartArgs& a)
{
    return table.StartGame(failedChair, a.rateArg, a.minSilver, a.feeUnit, a.lossCap, a.lossFeePercent, a.winCap,
                           a.feeMode, a.feeAmount, a.rateCap, a.playTimeCap, a.baseScore, a.minScore, a.maxScore,
                           a.maxPlayerGames, a.maxTableGames);
}

std::string ScratchFolder(const char* name)
{
    const fs::path folder = RunFolder::Get() / name;
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directory(folder, error);
    return (folder / "").string();
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
