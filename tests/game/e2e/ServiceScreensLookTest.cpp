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

using namespace outputtest;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The games service's screens and the cloud save's status panel over the main menu in a real window
// under a virtual display, reached through the menu's own buttons, for a player who has won a few
// boss levels. The pictures are left in the build's screenshots folder.
class ServiceScreensLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_REAL_WINDOW_UNDER_SANITIZERS();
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
        bootInto(world, "Main Menu");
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
    void press(const std::string& button) {
        engine::GameObject* o = world.find(button);
        ASSERT_NE(o, nullptr) << button;
        o->getComponent<engine::Button>()->click();
        frames(2);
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
    press("AchievementsButton");
    Picture p = shot("look-achievements");
    Rgb corner = p.at(4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 120) << describe(corner);
    // The three unlocked badges are gold, the rest grey.
    EXPECT_GT(p.brightPixels(0, 0, kWidth, kHeight, 200), 2000) << "titles and badges";
}

TEST_F(ServiceScreensLookTest, TheLeaderboardsScreenShowsTheBestScores) {
    press("LeaderboardsButton");
    Picture p = shot("look-leaderboards");
    EXPECT_GT(p.brightPixels(0, 0, kWidth, kHeight, 200), 1000);
    world.find("Close")->getComponent<engine::Button>()->click();
    frames(2);
    EXPECT_EQ(world.find(engine::kLeaderboardsScreenName), nullptr);
}

TEST_F(ServiceScreensLookTest, TheSaveButtonShowsTheStatusPanelUntilASecondAfterTheAnswer) {
    auto statusLine = [](const Picture& p) {
        return p.brightPixels(kWidth / 4, kHeight * 2 / 5, kWidth * 3 / 4, kHeight * 3 / 5, 150);
    };
    world.find("SaveButton")->getComponent<engine::Button>()->click();
    frames(1);  // the service has opened the saved game; the write is under way
    Picture saving = shot("look-save-panel-saving");
    EXPECT_EQ(world.find("SaveLoadText")->getComponent<engine::Text>()->text(), "Saving...");
    frames(2);
    Picture saved = shot("look-save-panel-saved");
    EXPECT_EQ(world.find("SaveLoadText")->getComponent<engine::Text>()->text(), "Save Successfull");
    EXPECT_GT(statusLine(saving), 100);
    EXPECT_GT(statusLine(saved), 100);
    frames(70);
    EXPECT_EQ(world.find("SavingLoading"), nullptr) << "closed a second after the answer";
}

}  // namespace
