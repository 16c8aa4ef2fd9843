#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/output/OutputFixture.h"
#include "engine/output/Xvfb.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/scenes/Boot.h"

namespace gamewindow {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Where the level camera puts a world point in the window.
inline float px(float x) {
    return (x + 1.0f) / 10.4f * kWidth;
}
inline float py(float y) {
    return (18.5f - y) / 18.5f * kHeight;
}

// The game's own scenes in a real 540 x 960 window under a virtual X display, drawn with the
// game's art, for tests that look at the pixels a player sees. The pictures are left in the
// build's screenshots folder for people to look at.
class GameWindowTest : public ::testing::Test {
  protected:
    GameWindowTest() {
        services.games = &games;
        world.setServices(&services);
    }

    void SetUp() override {
        SKIP_REAL_WINDOW_UNDER_SANITIZERS();
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
        if (!outputtest::haveGameArt()) {
            GTEST_SKIP() << "the build has not made the art yet";
        }
    }
    // The window goes before any world a test fixture holds, since it draws that world.
    void TearDown() override { app.reset(); }

    // Boots the fixture's world into `scene` and opens the window on it.
    void open(const std::string& scene) {
        bootInto(world, scene);
        openWindow(world);
    }
    // Opens the window on a world of the test's own, which must outlive it (closeWindow()).
    void openWindow(engine::World& shown) {
        engine::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.realTime = false;
        o.resizable = false;
        app = std::make_unique<engine::Application>(shown, o);
    }
    void closeWindow() { app.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(app->runFrame());
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f)); }
    engine::GameObject& obj(const std::string& name) {
        engine::GameObject* o = world.find(name);
        if (o == nullptr) {
            throw std::runtime_error("no object named " + name);
        }
        return *o;
    }
    outputtest::Picture shot(const std::string& name) {
        const std::string file = outputtest::screenshotDir() + "/" + name + ".png";
        EXPECT_TRUE(app->writeScreenshot(file, 1));
        return outputtest::Picture(file);
    }

    outputtest::Xvfb xvfb;
    outputtest::EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    outputtest::EnvironmentValue display{"DISPLAY", xvfb.display()};
    // The software renderer, as on a machine without graphics drivers: the pictures do not depend
    // on the GL stack.
    outputtest::EnvironmentValue renderer{"SDL_RENDER_DRIVER", "software"};
    engine::MemoryGamesService games;
    engine::Services services;
    engine::World world;
    std::unique_ptr<engine::Application> app;
};

}  // namespace gamewindow
