/*
 * Plays two levels in the headless runner on a 1 MB disk, the first with room to save and the
 * second after the disk has been filled. A generated shell script does the mounting, playing and
 * filling and leaves results, logs and exit statuses in a folder outside that disk. The test then
 * reads those files and the copied database.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"
#include "game/progress/Helper.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

using testsupport::fileText;

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1)) {
        ++n;
    }
    return n;
}

// A real full disk: a tiny memory file system in a mount namespace of the test's own, so nothing
// outside the test sees it. Skipped where the system allows no such namespace.
TEST(SimStoreFault, AWinOnAFullDiskIsReportedUnsavedAndLosesNothingSavedBefore) {
    const std::string sim = std::string(TESSAROLL_BINARY_DIR) + "/src/tessaroll-sim";
    const fs::path root =
        fs::temp_directory_path() / ("tessaroll-full-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "disk");
    fs::create_directories(root / "out");
    // dd is meant to fail once the disk is full, and the script carries on because it does not set
    // -e. The copy at the end is needed because the memory disk vanishes with its namespace; its
    // wildcard also takes any journal files SQLite keeps beside the database.
    const std::string script =
        "set -u; D='" + root.string() + "'; S='" + sim +
        "'\n"
        "mount -t tmpfs -o size=1m tmpfs \"$D/disk\" || exit 90\n"
        "\"$S\" --level 'Level 1' --seed 1 --data-dir \"$D/disk/data\" >\"$D/out/first.json\" "
        "2>\"$D/out/first.log\"; echo $? >\"$D/out/first.status\"\n"
        "dd if=/dev/zero of=\"$D/disk/filler\" bs=4k 2>/dev/null\n"
        "\"$S\" --level 'Level 2' --seed 1 --data-dir \"$D/disk/data\" >\"$D/out/second.json\" "
        "2>\"$D/out/second.log\"; echo $? >\"$D/out/second.status\"\n"
        "rm \"$D/disk/filler\"\n"
        "cp \"$D\"/disk/data/progress.sqlite3* \"$D/out/\"\n"
        "exit 0\n";
    std::ofstream(root / "run.sh") << script;
    const int status = std::system(("unshare -rm sh '" + (root / "run.sh").string() + "'").c_str());
    // 90 is the script's own code for a failed mount, and 1 is what unshare returns when it cannot
    // make the namespace. Both mean the system lacks the means, not that the game failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 90 || WEXITSTATUS(status) == 1) {
        fs::remove_all(root);
        GTEST_SKIP() << "no mount namespace with a memory file system here";
    }

    const nlohmann::json first = nlohmann::json::parse(fileText(root / "out/first.json"));
    EXPECT_EQ(fileText(root / "out/first.status"), "0\n");
    EXPECT_EQ(first["won"], true);
    EXPECT_EQ(first["saved"], true);

    const std::string secondLog = fileText(root / "out/second.log");
    const nlohmann::json second = nlohmann::json::parse(fileText(root / "out/second.json"));
    EXPECT_EQ(second["won"], true);
    EXPECT_EQ(second["saved"], false);
    // A win that could not be saved ends the runner with status 2, while the result is still
    // printed in full.
    EXPECT_EQ(fileText(root / "out/second.status"), "2\n");
    // Said once, not once a frame.
    EXPECT_EQ(count(secondLog, "the progress cannot be saved"), 1) << secondLog;

    // Level 1's win is still there, and nothing of Level 2's.
    engine::SqliteStore store((root / "out/progress.sqlite3").string());
    const SaveState record = Helper::Deserialize(store.get("save").value_or(""));
    EXPECT_EQ(record.numOfCompLevels, 1);
    EXPECT_EQ(record.scorePerLevel[0], first["score"].get<int>());
    EXPECT_EQ(record.overallScore, first["score"].get<int>());
    EXPECT_EQ(record.scorePerLevel[1], 0);
    fs::remove_all(root);
}

}  // namespace
