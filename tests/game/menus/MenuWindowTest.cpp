#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/services/LocalAdvertService.h"
#include "engine/services/Services.h"
#include "game/menus/MenuWorld.h"
#include "game/services/DesktopAdverts.h"
#include "game/support/GameWindowTest.h"

// The menus in a real window on a virtual X display, photographed for people to look at
// (build/<preset>/screenshots/window-*.png), and the grid pressed with the mouse.
namespace {

class MenuWindowTest : public gamewindow::GameWindowTest {
  protected:
    // The menus' own world (with its in-memory store and services), which the window then shows.
    menutest::MenuWorld& start(const std::string& scene) {
        menus = std::make_unique<menutest::MenuWorld>(scene);
        return *menus;
    }
    void shoot(const std::string& name) {
        const std::string file = outputtest::screenshotDir() + "/window-" + name + ".png";
        shot("window-" + name);
        ASSERT_TRUE(app->runFrame());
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
    void clickCanvas(float x, float yFromTop) {
        const int wx = static_cast<int>(x / 2.0f);
        const int wy = static_cast<int>(yFromTop / 2.0f);
        mouse(SDL_MOUSEMOTION, wx, wy);
        frames(1);
        mouse(SDL_MOUSEBUTTONDOWN, wx, wy);
        frames(2);
        mouse(SDL_MOUSEBUTTONUP, wx, wy);
        frames(3);
    }

    std::unique_ptr<menutest::MenuWorld> menus;
};

TEST_F(MenuWindowTest, EveryMenuScreen) {
    menutest::MenuWorld& w = start("Main Menu");
    openWindow(w.world());
    frames(10);
    shoot("main-menu");
    w.click("OptionsButton");
    frames(5);
    shoot("options");
    w.click("LegendButton");
    frames(5);
    shoot("legend");
    w.click("LegendBackButton");
    w.click("CloseButton");
    w.click("QuitButton");
    frames(10);
    ASSERT_EQ(w.scene(), "Are you sure");
    shoot("are-you-sure");
    w.world().loadScene("EndScene");
    frames(60);
    shoot("ending-1s");
    frames(60 * 5);
    shoot("ending");
}

TEST_F(MenuWindowTest, TheGridWithStarsAndALockedLevelThatAClickDoesNotOpen) {
    menutest::MenuWorld& w = start("Main Menu");
    w.saveRecord([](SaveState& s) {
        s.numOfCompLevels = 7;
        const int stars[] = {3, 2, 3, 1, 3, 2, 1};
        for (int n = 0; n < 7; ++n) {
            s.numOfStarsPerLevel[n] = stars[n];
        }
    });
    openWindow(w.world());
    frames(3);
    w.click("PlayButton");
    frames(10);
    ASSERT_EQ(w.scene(), "Level Menu");
    shoot("level-grid");
    // Seven done scroll the grid one row: levels 5 to 8 stand in the top row, 9 to 12 below.
    clickCanvas(540 - 349.5f, 330 + 233 + 116);  // level 9, locked
    EXPECT_EQ(w.scene(), "Level Menu");
    clickCanvas(540 + 349.5f, 330 + 116);  // level 8, the next to play
    frames(2);
    EXPECT_EQ(w.scene(), "Level 8");
}

// The grid scrolls under its header: at any stop, the strip between the header's text and the top
// row must show only the header and the backdrop, never the bottom of the row above.
TEST_F(MenuWindowTest, NoPartOfTheRowAboveShowsUnderTheGridHeader) {
    auto stripUnderTheHeader = [this](int completed, const std::string& name) {
        menutest::MenuWorld& w = start("Main Menu");
        w.saveRecord([completed](SaveState& s) {
            s.numOfCompLevels = completed;
            for (int n = 0; n < completed; ++n) {
                s.numOfStarsPerLevel[n] = 3;
            }
        });
        openWindow(w.world());
        frames(3);
        w.click("PlayButton");
        frames(10);
        EXPECT_EQ(w.scene(), "Level Menu");
        shoot(name);
        return outputtest::Picture(outputtest::screenshotDir() + "/window-" + name + ".png");
    };
    // With nothing done the top row is the first, so nothing can stand above it; 48 done open the
    // grid where world 2's arrow leads, with the lit row of levels 45 to 48 just above the top.
    const outputtest::Picture first = stripUnderTheHeader(0, "grid-top");
    closeWindow();
    const outputtest::Picture scrolled = stripUnderTheHeader(48, "grid-world-2");
    ASSERT_TRUE(first.loaded());
    ASSERT_TRUE(scrolled.loaded());
    int differing = 0;
    // Canvas 270 to 340 from the top: under the subtitle, above the top row's tiles (346).
    for (int y = 135; y < 170; ++y) {
        for (int x = 0; x < gamewindow::kWidth; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            differing += first.at(fx, fy).near(scrolled.at(fx, fy), 12) ? 0 : 1;
        }
    }
    EXPECT_LT(differing, 20) << "the row above the top one shows under the header";
}

TEST_F(MenuWindowTest, TheAdvertScreenAndALevelsPanels) {
    menutest::MenuWorld& w = start("Level 1");
    std::string warning;
    auto desktop = makeDesktopAdverts(w.world(), warning);
    desktop->initialize("3105716");
    openWindow(w.world());
    frames(30);
    w.click("PauseButton");
    frames(30);
    shoot("pause");
    w.world().input().pressKey("escape");
    frames(30);

    desktop->show("video", nullptr);
    frames(60 * 3);
    shoot("advert");
    frames(60 * 3);
    ASSERT_FALSE(desktop->playing());

    // The game-over panel with its controls, as the last lost ball leaves it.
    w.comp<engine::Animator>("GameOver").setBool("isGameOver", true);
    frames(60);
    shoot("game-over");
}

TEST_F(MenuWindowTest, TheResultPanelAfterAWin) {
    menutest::MenuWorld& w = start("Level 1");
    w.step(2);
    for (const char* tag : {"Brick", "Brick2", "Brick3", "Brick4"}) {
        for (engine::GameObject* brick : w.world().findAllWithTag(tag)) {
            w.world().destroy(*brick);
        }
    }
    w.stepSeconds(12.0f);
    openWindow(w.world());
    frames(10);
    shoot("result");
}

}  // namespace
