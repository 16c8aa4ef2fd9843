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
#include "game/scenes/Pause.h"
#include "game/variants/Boss.h"
#include "game/variants/BossAnimation.h"

using namespace outputtest;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The shipped boss levels in a real window under a virtual display: the bosses, their shots and
// the health bar as a player sees them. The pictures stay in the build's screenshots folder.
class BossLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_REAL_WINDOW_UNDER_SANITIZERS();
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
        o.width = kWidth;
        o.height = kHeight;
        o.realTime = false;
        o.resizable = false;
        app = std::make_unique<engine::Application>(world, o);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) {
            ASSERT_TRUE(app->runFrame());
        }
    }
    Picture shot(const std::string& name) {
        std::string file = screenshotDir() + "/" + name + ".png";
        EXPECT_TRUE(app->writeScreenshot(file, 1));
        return Picture(file);
    }
    engine::GameObject& boss(const std::string& name) {
        engine::GameObject* o = world.find(name);
        if (o == nullptr) {
            throw std::runtime_error("no boss named " + name);
        }
        return *o;
    }
    void strike(const std::string& name, int times) {
        engine::Collision hit;
        hit.gameObject = world.find("ball3");
        for (int i = 0; i < times; ++i) {
            boss(name).getComponent<Boss>()->onCollisionEnter(hit);
            boss(name).getComponent<BossAnimation>()->onCollisionEnter(hit);
        }
    }
    // Where the camera puts a world point in the window.
    static float px(float x) { return (x + 1.0f) / 10.4f * kWidth; }
    static float py(float y) { return (18.5f - y) / 18.5f * kHeight; }
    // How many pixels of the square of half side `r` around a world point pass `test`.
    template <class Test>
    static int pixelsNear(const Picture& p, engine::Vec3 at, int r, Test test) {
        int n = 0;
        for (int y = static_cast<int>(py(at.y)) - r; y < static_cast<int>(py(at.y)) + r; ++y) {
            for (int x = static_cast<int>(px(at.x)) - r; x < static_cast<int>(px(at.x)) + r; ++x) {
                n += test(p.at(static_cast<float>(x), static_cast<float>(y))) ? 1 : 0;
            }
        }
        return n;
    }
    // The share of the health bar's groove, left to right, that shows the red fill.
    static float barFill(const Picture& p) {
        int red = 0;
        const int y = static_cast<int>(215.0f * kHeight / 1920.0f);
        const int x0 = static_cast<int>((540.0f + 20.0f - 346.0f) * kWidth / 1080.0f);
        const int x1 = static_cast<int>((540.0f + 20.0f + 346.0f) * kWidth / 1080.0f);
        for (int x = x0; x < x1; ++x) {
            Rgb c = p.at(static_cast<float>(x), static_cast<float>(y));
            red += c.r > 150 && c.g < 110 ? 1 : 0;
        }
        return static_cast<float>(red) / static_cast<float>(x1 - x0);
    }

    Xvfb xvfb;
    EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    EnvironmentValue display{"DISPLAY", xvfb.display()};
    engine::World world;
    engine::MemoryGamesService games;
    engine::Services services;
    std::unique_ptr<engine::Application> app;
};

TEST_F(BossLookTest, TheFirstBossFiresItsBurstUnderAFullHealthBar) {
    open("Level 15 Boss");
    seconds(11.2f);
    ASSERT_GE(world.countWithTag("BulletBoss"), 1);
    Picture p = shot("look-boss15-fight");
    EXPECT_GT(barFill(p), 0.9f);
    const engine::Vec3 at = boss("Boss").transform().position();
    Rgb body = p.at(px(at.x - 0.6f), py(at.y));
    EXPECT_GT(body.r, body.b + 80) << "Ember's orange hide " << describe(body);
    const engine::Vec3 shotAt = world.findWithTag("BulletBoss")->transform().position();
    EXPECT_GT(pixelsNear(p, shotAt, 6, [](Rgb c) { return c.r > 200 && c.r > c.b + 100; }), 10)
        << "the shot in flight";
}

TEST_F(BossLookTest, TwoBossesShareOneBarThatEmptiesAsTheyAreStruck) {
    open("Level 25 Boss");
    seconds(1.0f);
    strike("Boss Left", 9);
    strike("Boss Right", 12);
    seconds(0.1f);
    Picture half = shot("look-boss25-half");
    EXPECT_NEAR(barFill(half), 21.0f / 42.0f, 0.08f);
    strike("Boss Left", 9);
    seconds(2.4f);
    Picture exploding = shot("look-boss25-explosion");
    EXPECT_NEAR(barFill(exploding), 12.0f / 42.0f, 0.08f);
    const engine::Vec3 at = boss("Boss Left").transform().position();
    auto glare = [](Rgb c) { return c.r > 140 && c.g > 220 && c.b > 235; };
    EXPECT_GT(pixelsNear(exploding, at, 50, glare), 3000) << "the blast where the boss was";
}

TEST_F(BossLookTest, ThePausePanelCoversTheHealthBar) {
    open("Level 15 Boss");
    seconds(1.0f);
    world.find("Pause")->getComponent<Pause>()->pauseGame();
    seconds(1.0f);
    Picture p = shot("look-boss15-paused");
    EXPECT_LT(barFill(p), 0.1f) << "the dimmed bar under the panel";
}

}  // namespace
