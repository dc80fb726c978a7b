// The test helpers themselves: scratch folders stay out of the tree and go
// away, and a missing tool fails under CI instead of skipping.
#include "test_scratch.h"
#include "test_skip.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Whether path lies in folder or below it.
bool Under(const fs::path& path, const fs::path& folder)
{
    // Both paths are made absolute and normal as text only, so "a/../b" compares as "b", but
    // symbolic links are not resolved.
    fs::path p = fs::absolute(path).lexically_normal();
    fs::path f = fs::absolute(folder).lexically_normal();
    if (!p.has_filename()) {
        p = p.parent_path();  // a trailing separator
    }
    if (!f.has_filename()) {
        f = f.parent_path();
    }
    // Compares whole components, so "/tmp/ab" is not under "/tmp/a" as a plain prefix test would
    // say. A folder counts as lying under itself.
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (pi == p.end() || *pi != *fi) {
            return false;
        }
    }
    return true;
}

void Touch(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "x";
}

// Sets or clears CI for one test and puts the old value back.
class CiSetting {
public:
    explicit CiSetting(const char* value)
    {
        const char* old = getenv("CI");
        m_had = old != nullptr;
        // The old value is copied before Set runs, because changing the environment may invalidate
        // the pointer from getenv.
        if (old) {
            m_old = old;
        }
        Set(value);
    }
    // m_had keeps a variable that was not set apart from one that was set to nothing.
    ~CiSetting() { Set(m_had ? m_old.c_str() : nullptr); }

private:
    static void Set(const char* value)
    {
#ifdef _WIN32
        // An empty value removes the variable here, so on Windows the cases null and "" come to
        // the same.
        _putenv_s("CI", value ? value : "");
#else
        if (value) {
            setenv("CI", value, 1);
        } else {
            unsetenv("CI");
        }
#endif
    }
    bool m_had = false;
    std::string m_old;
};

// A function of its own because the macro returns from the function it is used in, and
// EXPECT_FATAL_FAILURE cannot use the local variables of a test.
void MissingToolProbe()
{
    YAT_SKIP_OR_FAIL("the probe's tool is not installed");
}

}  // namespace

TEST(ScratchFolder, IsAFreshFolderOutsideTheTree)
{
    std::string folder = ScratchFolder("probe");
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_FALSE(Under(folder, fs::current_path())) << folder << " is in the working folder";
    const char* source = getenv("YAT_SOURCE_DIR");
    if (source && *source) {
        EXPECT_FALSE(Under(folder, source)) << folder << " is in the source tree " << source;
    }
    // Leaves a file behind on purpose, so that the second call has something to clear away.
    Touch(folder + "left.txt");
    ASSERT_TRUE(fs::exists(folder + "left.txt"));
    EXPECT_EQ(ScratchFolder("probe"), folder);
    EXPECT_TRUE(fs::is_empty(folder)) << "a second use starts empty";
}

TEST(ScratchFolder, RootGoesWithEverythingInIt)
{
    std::string root;
    {
        CScratchRoot scratch;
        // Copied out of the inner scope, since the path is checked after scratch has been
        // destroyed.
        root = scratch.Path();
        ASSERT_FALSE(root.empty());
        std::string a = scratch.Folder("a"), b = scratch.Folder("b");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_NE(a, b);
        EXPECT_TRUE(Under(a, root));
        Touch(a + "one.log");
        fs::create_directories(b + "deeper");
        Touch(b + "deeper" + static_cast<char>(fs::path::preferred_separator) + "two.log");
        CScratchRoot other;
        EXPECT_NE(other.Path(), root) << "each root is its own";
    }
    EXPECT_FALSE(fs::exists(root)) << root << " was left behind";
}

TEST(SkipOrFail, WhichCiSettingsCount)
{
    struct Case {
        const char* value;  // null: not set
        bool ci;
    };
    const Case cases[] = {{nullptr, false}, {"", false},    {"false", false}, {"0", false},
                          {"true", true},   {"TRUE", true}, {"True", true},   {"1", true}};
    for (const Case& c : cases) {
        // Destroyed at the end of each pass, so every case starts from the original setting.
        CiSetting setting(c.value);
        EXPECT_EQ(RunningUnderCi(), c.ci) << (c.value ? c.value : "(not set)");
    }
}

TEST(SkipOrFail, UnderCiAMissingToolFails)
{
    CiSetting setting("true");
    // Passes only if the probe fails fatally with this text in its message; a skip would not
    // satisfy it.
    EXPECT_FATAL_FAILURE(MissingToolProbe(), "the probe's tool is not installed");
}
