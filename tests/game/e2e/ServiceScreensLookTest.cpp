#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/output/OutputFixture.h"
#include "engine/output/Xvfb.h"
#include "engine/scene/World.h"
#include "engine/services/GamesScreens.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiElements.h"
#include "game/scenes/Boot.h"
#include "game/services/GPGSIds.h"
#include "game/services/GamesCatalogueSettings.h"
#include "game/services/GoogleManager.h"

using namespace outputtest;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The games service's screens over the game in a real window under a virtual display, with a
// player who has won a few boss levels. The pictures are left in the build's screenshots folder.
class ServiceScreensLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
        if (!haveGameArt()) {
            GTEST_SKIP() << "the build has not made the art yet";
        }
        engine::Resources resources(TESSAROLL_CONTENT_DIR, TESSAROLL_ASSET_DIR);
        games = std::make_unique<engine::LocalGamesService>(
            gamesStore, loadGamesServiceSettings(resources).catalogue);
        services.games = games.get();
        world.setServices(&services);
        games->attach(world);
        games->initialize({true});
        for (const char* id :
             {GPGSIds::achievement_first_blood, GPGSIds::achievement_what_a_pain_in_the_neck,
              GPGSIds::achievement_keep_em_coming}) {
            games->reportAchievementProgress(id, 100.0, nullptr);
        }
        games->reportLeaderboardScore(GPGSIds::leaderboard_highest_level, 112, nullptr);
        games->reportLeaderboardScore(GPGSIds::leaderboard_highest_score, 1284350, nullptr);
        bootInto(world, "Level 1");
        engine::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.realTime = false;
        o.resizable = false;
        app = std::make_unique<engine::Application>(world, o);
        frames(10);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(app->runFrame());
        }
    }
    Picture shot(const std::string& name) {
        std::string file = screenshotDir() + "/" + name + ".png";
        EXPECT_TRUE(app->writeScreenshot(file, 1));
        return Picture(file);
    }

    Xvfb xvfb;
    EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    EnvironmentValue display{"DISPLAY", xvfb.display()};
    engine::MemoryStore gamesStore;
    std::unique_ptr<engine::LocalGamesService> games;
    engine::Services services;
    engine::World world;
    std::unique_ptr<engine::Application> app;
};

TEST_F(ServiceScreensLookTest, TheAchievementsScreenListsEveryAchievementOverTheDimmedGame) {
    GoogleManager::instance()->ShowAchievementUI();
    frames(2);
    Picture p = shot("look-achievements");
    Rgb corner = p.at(4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 120) << describe(corner);
    // The three unlocked badges are gold, the rest grey.
    EXPECT_GT(p.brightPixels(0, 0, kWidth, kHeight, 200), 2000) << "titles and badges";
}

TEST_F(ServiceScreensLookTest, TheLeaderboardsScreenShowsTheBestScores) {
    GoogleManager::instance()->ShowLeaderboardUI();
    frames(2);
    Picture p = shot("look-leaderboards");
    EXPECT_GT(p.brightPixels(0, 0, kWidth, kHeight, 200), 1000);
    world.find("Close")->getComponent<engine::Button>()->click();
    frames(2);
    EXPECT_EQ(world.find(engine::kLeaderboardsScreenName), nullptr);
}

}  // namespace
