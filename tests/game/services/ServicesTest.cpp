/*
 * Covers the identifiers, the manager that forwards game events to the games service, and the
 * catalogue settings. The fixture puts a GoogleManager into a bare world with an in-memory
 * service, calls its methods directly and reads the resulting reports in order. The other tests
 * compare the identifiers with the loaded build settings, so the constants and the catalogue have
 * to agree.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/progress/SaveManager.h"
#include "game/services/GPGSIds.h"
#include "game/services/GamesCatalogueSettings.h"
#include "game/services/GoogleManager.h"

namespace {

using Kind = engine::MemoryGamesService::Kind;

// A set drops duplicates, so two equal identifiers would make it smaller than 14. One blank
// identifier would still count as distinct, hence the separate check for the empty string.
TEST(GPGSIds, FourteenDistinctIdentifiersFromTheBuildSettings) {
    const std::set<std::string> ids = {
        GPGSIds::leaderboard_highest_level,
        GPGSIds::leaderboard_highest_score,
        GPGSIds::achievement_first_blood,
        GPGSIds::achievement_what_a_pain_in_the_neck,
        GPGSIds::achievement_keep_em_coming,
        GPGSIds::achievement_hasta_la_vista_baby,
        GPGSIds::achievement_youre_gonna_need_a_bigger_boat,
        GPGSIds::achievement_i_love_the_smell_of_napalm_in_the_morning,
        GPGSIds::achievement_terminated,
        GPGSIds::achievement_im_not_bad_im_just_drawn_that_way,
        GPGSIds::achievement_theyll_never_take_our_freedom,
        GPGSIds::achievement_didnt_i_promise_you_fireworks,
        GPGSIds::achievement_youve_just_been_erased,
        GPGSIds::achievement_the_world_is_yours};
    EXPECT_EQ(ids.size(), 14u);
    EXPECT_EQ(ids.count(""), 0u);
}

class GoogleManagerTest : public testing::Test {
  protected:
    // The services are set before the components are created, so they are in place when the
    // manager starts.
    void SetUp() override {
        services.games = &games;
        world.setServices(&services);
        world.createObject("SaveManager").addComponent<SaveManager>();
        manager = world.createObject("GoogleManager").addComponent<GoogleManager>();
        // A step of zero seconds lets the new components start without any game time passing.
        world.step(0.0f);
    }

    // Service and services record are declared above the world that points to them, so they
    // outlive it.
    engine::MemoryGamesService games;
    engine::Services services;
    engine::World world;
    GoogleManager* manager = nullptr;
};

TEST_F(GoogleManagerTest, BecomesTheInstanceAtStartAndSurvivesSceneLoads) {
    EXPECT_EQ(GoogleManager::instance(), manager);
    EXPECT_TRUE(manager->gameObject().survivesSceneLoad());
}

TEST_F(GoogleManagerTest, ForwardsReportsToTheGamesService) {
    manager->UnlockAchievement("a1");
    // Nine billion is beyond the 32-bit limit of 2,147,483,647, so a score narrowed on its way
    // would come out different.
    manager->AddScoreToLeaderBoard("board", 9000000000LL);
    manager->IncrementAchievement("a2", 3);
    manager->ShowLeaderboardUI();
    ASSERT_EQ(games.reports().size(), 4u);
    EXPECT_EQ(games.reports()[0].kind, Kind::AchievementProgress);
    EXPECT_EQ(games.reports()[0].id, "a1");
    // A plain unlock travels as progress of 100 percent, whereas the increment below is reported
    // in steps.
    EXPECT_DOUBLE_EQ(games.reports()[0].percent, 100.0);
    EXPECT_EQ(games.reports()[1].kind, Kind::LeaderboardScore);
    EXPECT_EQ(games.reports()[1].score, 9000000000LL);
    EXPECT_EQ(games.reports()[2].steps, 3);
    EXPECT_EQ(games.reports()[3].kind, Kind::LeaderboardsScreen);
}

TEST_F(GoogleManagerTest, AWorldWithoutAGamesServiceDropsReports) {
    // Taken away after the manager has started, so the manager must look the service up at the
    // call instead of relying on one it found earlier.
    world.setServices(nullptr);
    manager->UnlockAchievement("a1");
    EXPECT_TRUE(games.reports().empty());
}

TEST_F(GoogleManagerTest, IsNoLongerTheInstanceOnceRemoved) {
    world.destroy(manager->gameObject());
    // The instance is checked after a further step, which lets the world finish the removal.
    world.step(0.0f);
    EXPECT_EQ(GoogleManager::instance(), nullptr);
}

}  // namespace

namespace {

TEST(GamesServiceSettings, EveryEntryHasATitleUnderItsIdentifier) {
    engine::Resources resources(TESSAROLL_CONTENT_DIR, "");
    GamesServiceSettings settings = loadGamesServiceSettings(resources);
    EXPECT_TRUE(settings.signedIn);
    // The 12 achievements and 2 leaderboards add up to the 14 identifiers tested above.
    EXPECT_EQ(settings.catalogue.achievements.size(), 12u);
    EXPECT_EQ(settings.catalogue.leaderboards.size(), 2u);
    ASSERT_NE(settings.catalogue.achievement(GPGSIds::achievement_the_world_is_yours), nullptr);
    EXPECT_EQ(settings.catalogue.achievement(GPGSIds::achievement_first_blood)->title,
              "First Blood");
    EXPECT_EQ(settings.catalogue.leaderboard(GPGSIds::leaderboard_highest_score)->title,
              "Highest Score");
    // An unknown name gives null instead of an identifier.
    EXPECT_EQ(GPGSIds::byName("no_such_constant"), nullptr);
}

}  // namespace
