/*
 * Makes one uniquely named root under the temporary folder, hands out emptied subfolders of it and
 * deletes it all at the end. An empty path stands for failure throughout, so no step throws for a
 * folder that cannot be made.
 */
#include "test_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define YAT_GETPID _getpid
#else
#include <unistd.h>
#define YAT_GETPID getpid
#endif

namespace fs = std::filesystem;

namespace {
std::string WithSeparator(const fs::path& folder)
{
    std::string s = folder.string();
    if (s.empty() || s.back() != static_cast<char>(fs::path::preferred_separator)) {
        s += static_cast<char>(fs::path::preferred_separator);
    }
    return s;
}
}  // namespace

CScratchRoot::CScratchRoot()
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        return;
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path root =
            base / ("kobu-tests-" + std::to_string(YAT_GETPID()) + "-" + std::to_string(random() % 1000000));
        // create_directory gives false for a folder that already exists, so another name is tried.
        // The destructor thus deletes only a root this object made.
        if (fs::create_directory(root, ec) && !ec) {
            m_path = WithSeparator(root);
            return;
        }
    }
}

CScratchRoot::~CScratchRoot()
{
    if (!m_path.empty()) {
        std::error_code ec;
        fs::remove_all(fs::path(m_path), ec);
    }
}

std::string CScratchRoot::Folder(const char* name) const
{
    if (m_path.empty() || !name || !*name) {
        return std::string();
    }
    fs::path folder = fs::path(m_path) / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    // False also when the old folder could not be removed, so leftovers are never passed off as a
    // fresh folder.
    if (!fs::create_directories(folder, ec) || ec) {
        return std::string();
    }
    return WithSeparator(folder);
}

std::string ScratchFolder(const char* name)
{
    static CScratchRoot root;  // removed when the program ends
    std::string folder = root.Folder(name);
    // Not fatal: the caller goes on and receives the empty string.
    EXPECT_FALSE(folder.empty()) << "no scratch folder \"" << (name ? name : "") << "\" under the temporary folder";
    return folder;
}
