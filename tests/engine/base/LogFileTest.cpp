/*
 * Checks the log file in three respects: how runs shift through numbered files, where a run stops
 * growing, and which lines also reach the terminal. Each test works in a scratch folder that the
 * fixture empties before and removes after, then reads the files back as plain text.
 */
#include "engine/log/LogFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

using testsupport::fileText;

class LogFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("tessaroll-log-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(LogFileTest, KeepsTheLastRunsOnly) {
    // The file closes at the end of each pass, so each pass is a run of its own. Run 3 is shifted
    // twice, by runs 4 and 5, and ends in game.2.log; runs 1 and 2 are gone.
    for (int run = 1; run <= 5; ++run) {
        engine::LogFile file(folder.string(), "game");
        ASSERT_TRUE(file.isOpen());
        file.write("run " + std::to_string(run));
    }
    EXPECT_EQ(fileText(folder / "game.log"), "run 5\n");
    EXPECT_EQ(fileText(folder / "game.1.log"), "run 4\n");
    EXPECT_EQ(fileText(folder / "game.2.log"), "run 3\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              engine::LogFile::kRunsKept);
}

TEST_F(LogFileTest, ARunStopsAtTheSizeLimitSayingSo) {
    engine::LogFile file(folder.string(), "game");
    const std::string line(1000, 'x');
    // Offers about twice the limit, so the limit is certain to be met on the way.
    for (size_t i = 0; i < 2 * engine::LogFile::kMaxBytes / line.size(); ++i) {
        file.write(line);
    }
    const std::string text = fileText(folder / "game.log");
    // The 200 bytes leave room for the notice that closes the file.
    EXPECT_LE(text.size(), engine::LogFile::kMaxBytes + 200);
    EXPECT_NE(text.find("the file has reached its size limit"), std::string::npos);
}

TEST_F(LogFileTest, TheFileGetsEveryLineAndTheTerminalTheWarnings) {
    engine::LogFile file(folder.string(), "game");
    testing::internal::CaptureStderr();
    {
        // With false the plain line goes to the file alone; with true, below, it reaches the
        // terminal too. The block ends the routing before the captured text is read.
        engine::LogRouting routing(&file, false);
        engine::Log::write("ball named: ball3");
        engine::Log::warn("store: cannot write");
    }
    const std::string quiet = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    {
        engine::LogRouting routing(&file, true);
        engine::Log::write("Pellarine");
    }
    const std::string verbose = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "store: cannot write\n");
    EXPECT_EQ(verbose, "Pellarine\n");
    EXPECT_EQ(fileText(folder / "game.log"), "ball named: ball3\nstore: cannot write\nPellarine\n");
}

}  // namespace
