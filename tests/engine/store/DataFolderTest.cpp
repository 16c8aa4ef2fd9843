/*
 * Checks how the data folder is chosen from an override, two environment variables and the home
 * folder, and how it is then prepared for use. The parameterized cases only compare the path that
 * locate returns, while the later tests let prepare touch real folders below a TempFolder. The
 * environment belongs to the whole process, so a test that changes it does so through
 * ScopedEnvironment, whose destructor puts back what was there.
 */
#include "engine/store/DataFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/store/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;
using ::testing::HasSubstr;

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnvironment {
  public:
    void set(const char* name, const std::optional<std::string>& value) {
        // The old value is copied before the change, since getenv's pointer may not outlive a
        // later setenv.
        if (const char* old = std::getenv(name)) {
            saved_.emplace_back(name, std::string(old));
        } else {
            saved_.emplace_back(name, std::nullopt);
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Undone newest first, so a variable set twice gets its oldest value back: from A, set to
        // B and then C, it returns to B and then to A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An absent value means the source is not given at all, which the cases keep apart from an empty
// string.
struct LocateCase {
    const char* name;
    std::optional<std::string> override;
    std::optional<std::string> dataDir;
    std::optional<std::string> xdg;
    std::string expected;
};

class DataFolderLocate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(DataFolderLocate, TakesTheFirstSourceGiven) {
    const LocateCase& c = GetParam();
    ScopedEnvironment env;
    env.set("TESSAROLL_DATA_DIR", c.dataDir);
    env.set("XDG_DATA_HOME", c.xdg);
    // HOME is pinned so that the last fallback gives the same path on any machine.
    env.set("HOME", std::string("/home/player"));
    EXPECT_EQ(DataFolder::locate(c.override), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderLocate,
    ::testing::Values(LocateCase{"OverrideFirst", "/cli", "/env", "/xdg", "/cli"},
                      LocateCase{"EnvironmentNext", std::nullopt, "/env", "/xdg", "/env"},
                      LocateCase{"XdgNext", std::nullopt, std::nullopt, "/xdg", "/xdg/tessaroll"},
                      LocateCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt,
                                 "/home/player/.local/share/tessaroll"},
                      LocateCase{"EmptyValuesAreUnset", std::string(), std::string(), std::string(),
                                 "/home/player/.local/share/tessaroll"},
                      LocateCase{"RelativeXdgIsIgnored", std::nullopt, std::nullopt,
                                 "relative/data", "/home/player/.local/share/tessaroll"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, PrepareCreatesTheFolderWithItsParentsAndLeavesItEmpty) {
    TempFolder temp;
    const std::string folder = temp.file("deep/er/data");
    EXPECT_EQ(DataFolder::prepare(folder), folder);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // A second call on a folder that already exists must succeed and return the same path.
    EXPECT_EQ(DataFolder::prepare(folder), folder);
    EXPECT_EQ(DataFolder::storeFile(folder), folder + "/progress.sqlite3");
}

TEST(DataFolder, PrepareUsesTheEnvironmentWithoutAnOverride) {
    TempFolder temp;
    ScopedEnvironment env;
    env.set("TESSAROLL_DATA_DIR", temp.file("from-env"));
    EXPECT_EQ(DataFolder::prepare(std::nullopt), temp.file("from-env"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("from-env")));
}

TEST(DataFolder, UnusableFolderThrowsWithItsPath) {
    // Tests may run as root, whom permission bits do not stop; a regular file in the way does.
    TempFolder temp;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // loop uses it.
    std::ofstream(temp.file("file")) << "not a folder";
    // The first path is the regular file itself; the second needs that file as its parent folder.
    for (const std::string& folder : {temp.file("file"), temp.file("file/data")}) {
        SCOPED_TRACE(folder);
        try {
            DataFolder::prepare(folder);
            // Reached only when prepare did not throw; it records the failure and lets the other
            // path still be tried.
            ADD_FAILURE() << "accepted";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(),
                        HasSubstr("store: data folder " + folder + " is not writable: "));
        }
    }
}

}  // namespace
}  // namespace engine
