/*
 * Wins a boss level with the local games service writing to an SQLite file, then opens that file
 * with a second store and service and checks the achievements and the best level. The inner block
 * stands for the first run of the game: its world, service and store are gone before the second
 * run begins, so what is read back comes from the file.
 */
#include <gtest/gtest.h>

#include "engine/services/LocalGamesService.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/TempFolder.h"
#include "game/services/GPGSIds.h"
#include "game/services/GamesCatalogueSettings.h"
#include "game/support/LevelWorld.h"

namespace {

// Winning the last boss level on the desktop's games service, then starting the game again.
TEST(PlayedLevel, ItsAchievementsAndLeaderboardEntriesOutlastARestart) {
    engine::test::TempFolder folder;
    const std::string file = folder.file("progress.sqlite3");
    engine::Resources resources(TESSAROLL_CONTENT_DIR, "");
    const engine::GamesCatalogue catalogue = loadGamesServiceSettings(resources).catalogue;
    {
        engine::SqliteStore store(file);
        engine::LocalGamesService games(store, catalogue);
        testlevel::SceneSpec spec;
        spec.name = "Level 500 Boss";
        // An empty list replaces the default sentinel brick, which would otherwise keep the level
        // from being won.
        spec.objects = nlohmann::json::array();
        spec.overrides = testlevel::counterFields({{"typeOfGame", "Boss"}});
        testlevel::LevelWorld lw(spec);
        engine::Services services;
        services.games = &games;
        lw.world().setServices(&services);
        games.attach(lw.world());
        lw.step(30);
        ASSERT_TRUE(lw.counter().hasWon());
    }
    engine::SqliteStore store(file);
    engine::LocalGamesService again(store, catalogue);
    for (const char* id :
         {GPGSIds::achievement_youve_just_been_erased, GPGSIds::achievement_the_world_is_yours}) {
        // Asserted before the next line dereferences the record, so a missing achievement ends the
        // test with its identifier.
        ASSERT_TRUE(again.records().achievement(id)) << id;
        EXPECT_TRUE(again.records().achievement(id)->unlockedAtMs) << id;
    }
    // The counter-check: winning this level must not record achievements it did not earn.
    EXPECT_FALSE(again.records().achievement(GPGSIds::achievement_first_blood));
    ASSERT_TRUE(again.records().leaderboard(GPGSIds::leaderboard_highest_level));
    // The 500 matches the number in the scene's name, "Level 500 Boss".
    EXPECT_EQ(again.records().leaderboard(GPGSIds::leaderboard_highest_level)->best, 500);
}

}  // namespace
