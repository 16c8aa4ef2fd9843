#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "game/e2e/SimRunner.h"
#include "game/progress/Helper.h"

namespace {

// The whole road as a player takes it, through the menus' own controls: the input script clicks
// PLAY, the first tile of the grid and each result panel's NEXT LEVEL by their places on the
// screen, and the auto-player wins the levels in between.
TEST(MenuFlowSim, FromTheMainMenuThroughTheGridToLevelThreeAfterTheAdvert) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tessaroll-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string script =
        std::string(TESSAROLL_TEST_FIXTURES) + "/flow/menus_to_level3.script";
    SimRun run =
        runSim("--level 'Main Menu' --input '" + script +
                   "' --autoplay --verbose --frames 40000 --data-dir '" + data.string() + "'",
               true);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string json = run.out.substr(run.out.rfind("{\"digest\""));
    const nlohmann::json out = nlohmann::json::parse(json);
    EXPECT_EQ(out["scene"], "Level 3") << json;

    // The loads were counted 1, 2, 3; the third waited for the whole advert.
    const size_t shown = run.out.find("adverts: showing \"video\"");
    ASSERT_NE(shown, std::string::npos) << run.out.substr(0, 2000);
    const size_t ended = run.out.find("adverts: the advert ended, finished", shown);
    EXPECT_NE(ended, std::string::npos);
    EXPECT_EQ(run.out.find("adverts: showing", shown + 1), std::string::npos) << "only one";

    engine::SqliteStore store(engine::DataFolder::storeFile(data.string()));
    const SaveState record = Helper::Deserialize(*store.get("save"));
    EXPECT_EQ(record.numOfCompLevels, 2);
    EXPECT_GE(record.numOfStarsPerLevel[0], 1);
    EXPECT_GE(record.numOfStarsPerLevel[1], 1);
    EXPECT_EQ(record.numOfStarsPerLevel[2], 0);
    EXPECT_GT(record.scorePerLevel[0], 0);
    EXPECT_EQ(record.overallScore, record.scorePerLevel[0] + record.scorePerLevel[1]);
    ASSERT_TRUE(record.previousTrack.has_value());
    EXPECT_EQ(record.previousTrack->rfind("track", 0), 0u) << *record.previousTrack;
    EXPECT_EQ(record.previousTrack->size(), 6u) << "a bare track name, not a path";
    std::filesystem::remove_all(data);
}

}  // namespace
