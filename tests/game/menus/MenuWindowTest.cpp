#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/output/Xvfb.h"
#include "engine/services/LocalAdvertService.h"
#include "engine/services/Services.h"
#include "game/menus/MenuWorld.h"
#include "game/services/DesktopAdverts.h"

// The menus in a real window on a virtual X display, photographed for people to look at
// (build/<preset>/screenshots/window-*.png), and the grid pressed with the mouse.
namespace {

class MenuWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_REAL_WINDOW_UNDER_SANITIZERS();
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
    }

    std::unique_ptr<engine::Application> open(menutest::MenuWorld& w) {
        engine::WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.realTime = false;
        o.resizable = false;
        return std::make_unique<engine::Application>(w.world(), o);
    }
    void frames(engine::Application& app, int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(app.runFrame());
        }
    }
    void shoot(engine::Application& app, const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(TESSAROLL_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / ("window-" + name + ".png")).string();
        ASSERT_TRUE(app.writeScreenshot(file, 1));
        ASSERT_TRUE(app.runFrame());
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // A click at a point of the 1080 x 1920 canvas, in the 540 x 960 window.
    void clickCanvas(engine::Application& app, float x, float yFromTop) {
        const int wx = static_cast<int>(x / 2.0f);
        const int wy = static_cast<int>(yFromTop / 2.0f);
        mouse(SDL_MOUSEMOTION, wx, wy);
        frames(app, 1);
        mouse(SDL_MOUSEBUTTONDOWN, wx, wy);
        frames(app, 2);
        mouse(SDL_MOUSEBUTTONUP, wx, wy);
        frames(app, 3);
    }

    outputtest::Xvfb xvfb;
    outputtest::EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    outputtest::EnvironmentValue display{"DISPLAY", xvfb.display()};
};

TEST_F(MenuWindowTest, EveryMenuScreen) {
    menutest::MenuWorld w("Main Menu");
    auto app = open(w);
    frames(*app, 10);
    shoot(*app, "main-menu");
    w.click("OptionsButton");
    frames(*app, 5);
    shoot(*app, "options");
    w.click("LegendButton");
    frames(*app, 5);
    shoot(*app, "legend");
    w.click("LegendBackButton");
    w.click("CloseButton");
    w.click("QuitButton");
    frames(*app, 10);
    ASSERT_EQ(w.scene(), "Are you sure");
    shoot(*app, "are-you-sure");
    w.world().loadScene("EndScene");
    frames(*app, 60);
    shoot(*app, "ending-1s");
    frames(*app, 60 * 5);
    shoot(*app, "ending");
}

TEST_F(MenuWindowTest, TheGridWithStarsAndALockedLevelThatAClickDoesNotOpen) {
    menutest::MenuWorld w("Main Menu");
    w.saveRecord([](SaveState& s) {
        s.numOfCompLevels = 7;
        const int stars[] = {3, 2, 3, 1, 3, 2, 1};
        for (int n = 0; n < 7; ++n) {
            s.numOfStarsPerLevel[n] = stars[n];
        }
    });
    auto app = open(w);
    frames(*app, 3);
    w.click("PlayButton");
    frames(*app, 10);
    ASSERT_EQ(w.scene(), "Level Menu");
    shoot(*app, "level-grid");
    // Seven done scroll the grid one row: levels 5 to 8 stand in the top row, 9 to 12 below.
    clickCanvas(*app, 540 - 349.5f, 330 + 233 + 116);  // level 9, locked
    EXPECT_EQ(w.scene(), "Level Menu");
    clickCanvas(*app, 540 + 349.5f, 330 + 116);  // level 8, the next to play
    frames(*app, 2);
    EXPECT_EQ(w.scene(), "Level 8");
}

TEST_F(MenuWindowTest, TheAdvertScreenAndALevelsPanels) {
    menutest::MenuWorld w("Level 1");
    std::string warning;
    auto desktop = makeDesktopAdverts(w.world(), warning);
    desktop->initialize("3105716");
    auto app = open(w);
    frames(*app, 30);
    w.click("PauseButton");
    frames(*app, 30);
    shoot(*app, "pause");
    w.world().input().pressKey("escape");
    frames(*app, 30);

    desktop->show("video", nullptr);
    frames(*app, 60 * 3);
    shoot(*app, "advert");
    frames(*app, 60 * 3);
    ASSERT_FALSE(desktop->playing());

    // The game-over panel with its controls, as the last lost ball leaves it.
    w.comp<engine::Animator>("GameOver").setBool("isGameOver", true);
    frames(*app, 60);
    shoot(*app, "game-over");
}

TEST_F(MenuWindowTest, TheResultPanelAfterAWin) {
    menutest::MenuWorld w("Level 1");
    w.step(2);
    for (const char* tag : {"Brick", "Brick2", "Brick3", "Brick4"}) {
        for (engine::GameObject* brick : w.world().findAllWithTag(tag)) {
            w.world().destroy(*brick);
        }
    }
    w.stepSeconds(12.0f);
    auto app = open(w);
    frames(*app, 10);
    shoot(*app, "result");
}

}  // namespace
