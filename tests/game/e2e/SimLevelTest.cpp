/*
 * Runs whole levels in the headless runner as a separate process and reads the JSON result it
 * prints. The first test also opens the progress store the run left in its data folder and checks
 * that the saved record agrees with the printed stars and score.
 */
#include <gtest/gtest.h>

#include "game/e2e/SimRunner.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "game/progress/Helper.h"
#include "game/services/GPGSIds.h"

namespace {

namespace fs = std::filesystem;

class SimLevel : public testing::Test {
  protected:
    // Clears the folder before the test as well as after it, because a record left by an aborted
    // run would upset the counts of a fresh player.
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tessaroll-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    fs::path dataDir;
};

TEST_F(SimLevel, TheAutoPlayerWinsLevelOneAndTheStoreHoldsTheResult) {
    const SimRun run = runSim("--level 'Level 1' --seed 1 --data-dir '" + dataDir.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json out = nlohmann::json::parse(run.out);
    EXPECT_EQ(out["scene"], "Level 1");
    EXPECT_EQ(out["won"], true);
    EXPECT_EQ(out["saved"], true);
    const int stars = out["stars"];
    const int score = out["score"];
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    EXPECT_GT(score, 0);
    EXPECT_GT(out["seconds"].get<double>(), 0.0);
    EXPECT_GE(out["lives"].get<int>(), 1);
    EXPECT_GT(out["frames"].get<int>(), 0);

    engine::SqliteStore store(engine::DataFolder::storeFile(dataDir.string()));
    const std::optional<std::string> document = store.get("save");
    ASSERT_TRUE(document.has_value());
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // check.
    EXPECT_EQ(document->rfind("<?xml", 0), 0u) << document->substr(0, 80);
    const SaveState record = Helper::Deserialize(*document);
    EXPECT_EQ(record.numOfCompLevels, 1);
    EXPECT_EQ(record.scorePerLevel[0], score);
    EXPECT_EQ(record.numOfStarsPerLevel[0], stars);
    // Level 1 is the only level won, so the overall score equals its score.
    EXPECT_EQ(record.overallScore, score);

    // The whole list is compared, so an extra report or another order fails too.
    const nlohmann::json expected = nlohmann::json::array(
        {{{"leaderboard", GPGSIds::leaderboard_highest_level}, {"score", 1}},
         {{"leaderboard", GPGSIds::leaderboard_highest_score}, {"score", score}}});
    EXPECT_EQ(out["reports"], expected);
}

TEST_F(SimLevel, TheSameSeedPlaysTheSameGame) {
    const SimRun first = runSim("--level 'Level 1' --seed 1");
    const SimRun second = runSim("--level 'Level 1' --seed 1");
    ASSERT_EQ(first.status, 0);
    // Compares the complete output text, so a difference in any printed figure counts, not only in
    // the score.
    EXPECT_EQ(first.out, second.out);
}

TEST_F(SimLevel, EveryHandMadeLevelLoadsAndPlays) {
    for (const char* level : {"Level 2", "Level 3"}) {
        // The run is capped at 30 seconds, so a win is not required, only a clean exit and some
        // points.
        const SimRun run = runSim(std::string("--level '") + level + "' --seed 2 --max-seconds 30");
        ASSERT_EQ(run.status, 0) << level;
        const nlohmann::json out = nlohmann::json::parse(run.out);
        EXPECT_EQ(out["scene"], level);
        EXPECT_GT(out["score"].get<int>(), 0) << level;
    }
}

}  // namespace
