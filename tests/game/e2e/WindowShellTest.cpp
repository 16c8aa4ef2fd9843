/*
 * Runs the game inside an SDL application and checks pausing, focus loss, fullscreen and quitting
 * through the events a desktop would send. The fixture boots a level into a world with in-memory
 * games services and then builds the application on that world. Key and window events are pushed
 * onto SDL's queue and take effect while later frames run, so the test runs some frames after a
 * push before it checks the state.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/scenes/Boot.h"
#include "game/scenes/Pause.h"

namespace {

// The real "Level 1" in a real window, driven by window events as a desktop player drives it. The
// pictures go to build/<preset>/screenshots/ (run with SDL_VIDEODRIVER=x11 under Xvfb to see the
// window system's own picture).
class WindowShellTest : public ::testing::Test {
  protected:
    // The last argument of 0 keeps a driver already chosen in the environment. This runs before
    // the fixture's constructor, so the choice stands when the application is built.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    WindowShellTest() {
        services.games = &games;
        world.setServices(&services);
        bootInto(world, "Level 1");
        engine::WindowOptions options;
        options.realTime = false;
        options.onFullscreenChanged = [this](bool on) { remembered = on; };
        app = std::make_unique<engine::Application>(world, options);
    }

    static void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(app->runFrame());
        }
    }
    void shot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(TESSAROLL_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(app->writeScreenshot((dir / ("shell-" + name + ".png")).string(), 1));
    }
    Pause& pause() { return *world.find("Pause")->getComponent<Pause>(); }

    engine::World world;
    engine::MemoryGamesService games;
    engine::Services services;
    // Declared after the world and the services, so it is destroyed before them and never outlives
    // the world it was built on.
    std::unique_ptr<engine::Application> app;
    bool remembered = false;
};

TEST_F(WindowShellTest, HintPauseFocusAndFullscreenInARealWindow) {
    frames(40);
    ASSERT_NE(world.find("LaunchHint"), nullptr) << "a new player is told how to launch";
    shot("hint");

    key(SDLK_ESCAPE);
    frames(40);
    EXPECT_TRUE(pause().getIsPaused());
    shot("paused");
    key(SDLK_ESCAPE);
    frames(40);
    EXPECT_FALSE(pause().getIsPaused());
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(5);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(30);
    EXPECT_TRUE(pause().getIsPaused()) << "coming back leaves the level paused";
    key(SDLK_ESCAPE);
    frames(40);

    key(SDLK_F11);
    frames(5);
    EXPECT_TRUE(app->fullscreen());
    EXPECT_TRUE(remembered);
    shot("fullscreen");
    // Ctrl+Q makes the next runFrame return false, so that frame is run directly: frames() asserts
    // true.
    key(SDLK_q, KMOD_LCTRL);
    EXPECT_FALSE(app->runFrame());
}

}  // namespace
