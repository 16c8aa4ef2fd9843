#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/output/OutputFixture.h"
#include "engine/output/Xvfb.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/scenes/Boot.h"

using namespace outputtest;

namespace {

// The shipped levels in a real window under a virtual display, drawn with the game's art: what a
// player sees of the switch and diamond levels, the HUD and the panels.
class LevelLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
        if (!haveGameArt()) {
            GTEST_SKIP() << "the build has not made the art yet";
        }
        services.games = &games;
        world.setServices(&services);
    }

    void open(const std::string& level) {
        bootInto(world, level);
        engine::WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.realTime = false;
        o.resizable = false;
        app = std::make_unique<engine::Application>(world, o);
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
    engine::World world;
    engine::MemoryGamesService games;
    engine::Services services;
    std::unique_ptr<engine::Application> app;
};

TEST_F(LevelLookTest, Level1) {
    open("Level 1");
    frames(30);
    shot("look-level1");
}

}  // namespace
