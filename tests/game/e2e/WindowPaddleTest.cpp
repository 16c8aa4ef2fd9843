#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/level/Ball.h"
#include "game/scenes/Boot.h"

namespace {

// The real "Level 1" in a real (dummy-driver) window: pointer events from the window reach the game
// through the letterbox mapping, and the paddle goes to the world x under the pointer.
class WindowPaddleTest : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    void SetUp() override {
        services.games = &games;
        world.setServices(&services);
        bootInto(world, "Level 1");
        engine::WindowOptions options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        options.realTime = false;
        app = std::make_unique<engine::Application>(world, options);
    }

    // The portrait view inside the window, letterboxed to 9 : 16.
    void view(float& left, float& top, float& width, float& height) const {
        float w = static_cast<float>(GetParam().first);
        float h = static_cast<float>(GetParam().second);
        width = std::min(w, h * 0.5625f);
        height = width / 0.5625f;
        left = (w - width) / 2.0f;
        top = (h - height) / 2.0f;
    }

    static void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        SDL_PushEvent(&e);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(app->runFrame());
        }
    }

    engine::World world;
    engine::MemoryGamesService games;
    engine::Services services;
    std::unique_ptr<engine::Application> app;
};

TEST_P(WindowPaddleTest, AClickLaunchesAndThePaddleFollowsToTheWorldXUnderThePointer) {
    float left, top, width, height;
    view(left, top, width, height);
    float lowY = top + height * 0.9f;  // below the playfield's controls
    frames(40);                        // past the launch gate of a fresh level
    mouse(SDL_MOUSEBUTTONDOWN, left + width / 2, lowY);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, left + width / 2, lowY);
    frames(2);
    Ball* ball = world.findWithTag("Ball")->getComponent<Ball>();
    ASSERT_TRUE(ball->getIsLaunched());

    for (float target : {2.0f, 6.0f}) {
        // The game maps the view's pixels to x = 10.4 * p / W - 1.
        float px = left + (target + 1.0f) / 10.4f * width;
        mouse(SDL_MOUSEMOTION, px, lowY);
        frames(2);
        EXPECT_NEAR(world.find("paddle")->transform().position().x, target, 10.4f / width * 1.01f)
            << "window " << GetParam().first << "x" << GetParam().second;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, WindowPaddleTest,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1920, 1080),
                                           std::make_pair(1536, 2048)));

}  // namespace
