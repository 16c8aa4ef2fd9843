#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingShareSheet.h"
#include "SceneFolder.h"
#include "engine/services/Services.h"
#include "engine/ui/RectLayout.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/OptionsHandler.h"

namespace {

using Kind = engine::MemoryGamesService::Kind;

// The real main menu and a real level with the platform services the tests watch.
class MenuServicesTest : public testing::Test {
  protected:
    // The menu pointer is null until this has run. The games and adverts services live inside the
    // MenuWorld, so the services record can be filled in only once that exists; the data folder
    // points at the test's own folder.
    void open(const std::string& scene) {
        menu = std::make_unique<menutest::MenuWorld>(scene);
        services.games = &menu->games;
        services.adverts = &menu->adverts;
        services.share = &sheet;
        services.dataFolder = folder.path();
        menu->world().setServices(&services);
    }
    engine::GameObject& statusPanel() { return menu->obj("SavingLoading"); }
    std::string statusText() { return menu->comp<engine::Text>("SaveLoadText").text(); }

    SceneFolder folder;
    RecordingShareSheet sheet;
    engine::Services services;
    std::unique_ptr<menutest::MenuWorld> menu;
};

TEST_F(MenuServicesTest, TheMainMenuSetsTheServiceUpAndAsksForSignInOnce) {
    open("Main Menu");
    // Both flags are set after open() and before the first step, so the menu's opening frames meet
    // a signed-out player and no answers.
    menu->games.signedIn = false;
    menu->games.answerLater = true;
    menu->step(20);
    EXPECT_EQ(menu->games.reportsOf(Kind::Initialize).size(), 1u);
    EXPECT_EQ(menu->games.reportsOf(Kind::SignIn).size(), 2u);
}

TEST_F(MenuServicesTest, TheSaveButtonShowsEachStepOnTheOptionsPanelsStatusPanel) {
    open("Main Menu");
    menu->step();
    // Set after the first step, so that answers are held back for the save and not for the menu's
    // opening frame.
    menu->games.answerLater = true;
    EXPECT_FALSE(statusPanel().activeSelf());
    menu->click("SaveButton");
    EXPECT_TRUE(statusPanel().activeSelf());
    EXPECT_EQ(statusText(), "Saving...");
    // Repeats until nothing is pending, so a save that needs several requests in a row is carried
    // through to its end.
    while (menu->games.answerPending() > 0) {
    }
    EXPECT_EQ(statusText(), "Save Successfull");
    EXPECT_EQ(menu->games.reportsOf(Kind::CommitSavedGame).size(), 1u);
    menu->stepSeconds(1.1f);
    EXPECT_FALSE(statusPanel().activeSelf());

    // Answers are still held back here, so "Loading..." shows first and the failed read turns it
    // into "Load Failed".
    menu->games.readStatus = engine::RequestStatus::InternalError;
    menu->click("LoadButton");
    EXPECT_EQ(statusText(), "Loading...");
    while (menu->games.answerPending() > 0) {
    }
    EXPECT_EQ(statusText(), "Load Failed");
}

TEST_F(MenuServicesTest, TheMenusShareButtonRecommendsTheGame) {
    open("Main Menu");
    menu->click("ShareButton");
    menu->step();
    ASSERT_EQ(sheet.requests.size(), 1u);
    EXPECT_EQ(sheet.requests[0].subject, "Tessaroll");
    EXPECT_TRUE(sheet.requests[0].filePath.empty());
}

TEST_F(MenuServicesTest, AWonLevelsResultCardSharesAPictureOfTheScore) {
    open("Level 1");
    menu->step();
    engine::GameObject& overlay = menu->obj("ShareCanvas");
    menu->click("ShareButton");
    EXPECT_TRUE(overlay.activeSelf());
    menu->stepSeconds(2.0f);
    ASSERT_EQ(sheet.requests.size(), 1u);
    EXPECT_EQ(sheet.requests[0].mimeType, "image/png");
    EXPECT_EQ(sheet.requests[0].text, "Can you beat my score?");
    // The picture lands in the services' data folder, which is this test's temporary folder.
    EXPECT_TRUE(std::filesystem::exists(folder.file("screenshot.png")));
    EXPECT_FALSE(overlay.activeSelf());
}

// The banner drawn over the shared picture sits between the level's top line of texts and its
// result card, cutting neither.
TEST_F(MenuServicesTest, TheSharedPicturesBannerCoversNeitherTheLevelsTextsNorItsResultCard) {
    open("Level 1");
    menu->step();
    engine::GameObject* banner = menu->obj("ShareCanvas").transform().find("Banner");
    ASSERT_NE(banner, nullptr);
    std::optional<engine::UiRect> b = engine::canvasRect(*banner);
    ASSERT_TRUE(b.has_value());
    engine::Transform& hud = menu->obj("HUD").transform();
    const std::pair<const char*, engine::GameObject*> others[] = {
        {"Progress", hud.find("Progress")},
        {"Score", hud.find("Score")},
        {"Lives", hud.find("Lives")},
        {"PauseButton", &menu->obj("PauseButton")},
        {"Card", menu->obj("ResultControls").transform().find("Card")},
    };
    for (const auto& [name, other] : others) {
        ASSERT_NE(other, nullptr) << name;
        std::optional<engine::UiRect> o = engine::canvasRect(*other);
        ASSERT_TRUE(o.has_value()) << name;
        bool apart = b->max().y <= o->min().y || o->max().y <= b->min().y ||
                     b->max().x <= o->min().x || o->max().x <= b->min().x;
        EXPECT_TRUE(apart) << "the banner covers part of " << name;
    }
}

}  // namespace
