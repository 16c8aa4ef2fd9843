#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/output/OutputFixture.h"
#include "engine/services/GamesScreens.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiElements.h"
#include "game/services/GPGSIds.h"
#include "game/services/GamesCatalogueSettings.h"
#include "game/support/GameWindowTest.h"

using namespace outputtest;
using namespace gamewindow;

namespace {

// The games service's screens and the cloud save's status panel over the main menu, reached
// through the menu's own buttons, for a player who has won a few boss levels.
class ServiceScreensLookTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        engine::Resources resources(TESSAROLL_CONTENT_DIR, TESSAROLL_ASSET_DIR);
        localGames = std::make_unique<engine::LocalGamesService>(
            gamesStore, loadGamesServiceSettings(resources).catalogue);
        services.games = localGames.get();
        localGames->attach(world);
        localGames->initialize({true});
        for (const char* id :
             {GPGSIds::achievement_first_blood, GPGSIds::achievement_what_a_pain_in_the_neck,
              GPGSIds::achievement_keep_em_coming}) {
            localGames->reportAchievementProgress(id, 100.0, nullptr);
        }
        localGames->reportLeaderboardScore(GPGSIds::leaderboard_highest_level, 112, nullptr);
        localGames->reportLeaderboardScore(GPGSIds::leaderboard_highest_score, 1284350, nullptr);
        open("Main Menu");
        frames(10);
    }
    void press(const std::string& button) {
        engine::GameObject* o = world.find(button);
        ASSERT_NE(o, nullptr) << button;
        o->getComponent<engine::Button>()->click();
        frames(2);
    }
    // Destroyed before the fixture's world: nothing reaches the service once the last frame has
    // run, and the world's objects do not call it as they go.
    engine::MemoryStore gamesStore;
    std::unique_ptr<engine::LocalGamesService> localGames;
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
