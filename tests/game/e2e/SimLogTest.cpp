#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include <cstdio>

#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

using testsupport::fileText;

// The runner's error output alone.
std::string errorsOf(const std::string& arguments) {
    const std::string sim = std::string(TESSAROLL_BINARY_DIR) + "/src/tessaroll-sim";
    FILE* pipe = popen(("'" + sim + "' " + arguments + " 2>&1 >/dev/null").c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << arguments;
    return out;
}

// A played level leaves the terminal to the result and the warnings; the game's own diagnostic
// lines go to the log file of the data folder, or to the terminal as well when asked.
TEST(SimLog, TheGamesLinesGoToTheLogFileAndTheTerminalOnlyWhenVerbose) {
    const fs::path data =
        fs::temp_directory_path() / ("tessaroll-log-e2e-" + std::to_string(getpid()));
    fs::remove_all(data);
    const std::string level = "--level 'Level 1' --seed 1 --data-dir '" + data.string() + "'";
    const std::string quiet = errorsOf(level);
    const std::string logged = fileText(data / "tessaroll-sim.log");
    const std::string verbose = errorsOf(level + " --verbose");
    fs::remove_all(data);

    EXPECT_EQ(quiet, "");
    EXPECT_NE(logged.find("Pellarine\n"), std::string::npos);
    EXPECT_NE(logged.find("collided with object tagged: "), std::string::npos);
    EXPECT_NE(verbose.find("Pellarine\n"), std::string::npos);
}

}  // namespace
