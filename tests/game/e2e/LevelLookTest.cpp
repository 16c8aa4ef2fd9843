#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/output/OutputFixture.h"
#include "engine/output/Xvfb.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "engine/ui/UiElements.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"
#include "game/scenes/Boot.h"
#include "game/variants/Diamonds.h"
#include "game/variants/Switch.h"

using namespace outputtest;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The shipped switch and diamond levels in a real window under a virtual display, drawn with the
// game's art: what a player sees of them, of the HUD and of the panels. The pictures are left in
// the build's screenshots folder for people to look at.
class LevelLookTest : public ::testing::Test {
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
        frames(40);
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
    engine::GameObject& obj(const std::string& name) {
        engine::GameObject* o = world.find(name);
        if (o == nullptr) {
            throw std::runtime_error("no object named " + name);
        }
        return *o;
    }
    // A strike of the ball on a target, as the physics would report it.
    template <class Target>
    void strike(const std::string& target) {
        engine::Collision hit;
        hit.gameObject = &obj("ball3");
        obj(target).getComponent<Target>()->onCollisionEnter(hit);
    }
    std::string hudText(const std::string& plate) {
        return engine::findRelative(obj("HUD"), plate + "/Value")
            ->getComponent<engine::Text>()
            ->text();
    }
    // Where the camera puts a world point in the window.
    static float px(float x) { return (x + 1.0f) / 10.4f * kWidth; }
    static float py(float y) { return (18.5f - y) / 18.5f * kHeight; }

    Xvfb xvfb;
    EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    EnvironmentValue display{"DISPLAY", xvfb.display()};
    // The software renderer, as on a machine without graphics drivers: the pictures do not depend
    // on the GL stack, and no GL driver threads run beside the sanitizers.
    EnvironmentValue renderer{"SDL_RENDER_DRIVER", "software"};
    engine::World world;
    engine::MemoryGamesService games;
    engine::Services services;
    std::unique_ptr<engine::Application> app;
};

TEST_F(LevelLookTest, ASwitchLevelShowsALitSwitchBesideDarkOnesAndItsProgress) {
    open("Level 4");
    strike<Switch>("Switch A");
    frames(30);
    EXPECT_EQ(hudText("Progress"), "1/3");
    Picture p = shot("look-level4-switches");
    engine::Vec3 a = obj("Switch A").transform().position();
    engine::Vec3 b = obj("Switch B").transform().position();
    Rgb lit = p.at(px(a.x), py(a.y) + 6);
    Rgb dark = p.at(px(b.x), py(b.y) + 6);
    EXPECT_GT(lit.g, lit.r) << describe(lit);
    EXPECT_GT(dark.r, dark.g) << describe(dark);
    EXPECT_GT(p.brightPixels(0, 0, kWidth, 60), 100) << "the HUD's figures along the top";
}

TEST_F(LevelLookTest, ADiamondLevelMidPlayFlashesTheStruckDiamondAndShowsTheHud) {
    open("Level 5");
    obj("Counter").getComponent<Counter>()->increaseHighScore(1250);
    strike<Diamonds>("Diamond A");
    frames(3);
    EXPECT_EQ(hudText("Progress"), "1/8");
    EXPECT_EQ(hudText("Score"), "1250");
    EXPECT_EQ(hudText("Lives"), "01");
    Picture p = shot("look-level5-diamonds-hud");
    auto glare = [&](const std::string& diamond) {
        engine::Vec3 at = obj(diamond).transform().position();
        int x = static_cast<int>(px(at.x));
        int y = static_cast<int>(py(at.y));
        return p.brightPixels(x - 30, y - 30, x + 30, y + 30, 245);
    };
    EXPECT_GT(glare("Diamond A"), 2 * glare("Diamond B")) << "the struck diamond's flash";
}

TEST_F(LevelLookTest, TheLastCountedHitBlowsUpEveryDiamond) {
    open("Level 5");
    auto gemAt = [&](Picture& p, const std::string& diamond) {
        engine::Vec3 at = obj(diamond).transform().position();
        int x = static_cast<int>(px(at.x));
        int y = static_cast<int>(py(at.y));
        return p.brightPixels(x - 20, y - 20, x + 20, y + 20, 200);
    };
    Picture before = shot("look-level5-start");
    for (int i = 0; i < 4; ++i) {
        strike<Diamonds>("Diamond A");
        strike<Diamonds>("Diamond B");
        frames(i < 3 ? 64 : 8);
    }
    EXPECT_EQ(hudText("Progress"), "8/8");
    shot("look-level5-final-explosion");
    frames(60);
    Picture after = shot("look-level5-won");
    for (const char* d : {"Diamond A", "Diamond B"}) {
        EXPECT_GT(gemAt(before, d), 100) << d;
        EXPECT_LT(gemAt(after, d), gemAt(before, d) / 10) << d << " is gone";
    }
}

TEST_F(LevelLookTest, LosingTheLastLifeBringsUpTheGameOverPanel) {
    open("Level 4");
    auto& area = *obj("LoseColider").getComponent<LooseColider>();
    area.onTriggerEnter(obj("ball3"));
    frames(100);
    area.onTriggerEnter(obj("ball3"));
    frames(90);
    EXPECT_TRUE(obj("GameOver").getComponent<engine::Animator>()->isInState("Shown"));
    EXPECT_EQ(hudText("Lives"), "00");
    Picture p = shot("look-gameover");
    Rgb dimmed = p.at(30, kHeight - 30);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 90) << describe(dimmed);
    EXPECT_GT(p.brightPixels(kWidth / 4, kHeight / 2 + 60, kWidth * 3 / 4, kHeight / 2 + 120, 150),
              200)
        << "the panel's message";
}

TEST_F(LevelLookTest, TheLastSwitchLitPlaysTheClearBannerOverTheLevel) {
    open("Level 4");
    for (const char* name : {"Switch A", "Switch B", "Switch C"}) {
        strike<Switch>(name);
    }
    frames(30);
    auto& banner = *obj("Clear").getComponent<engine::Animator>();
    EXPECT_TRUE(banner.isInState("Banner"));
    Picture p = shot("look-clear");
    Rgb ribbon = p.at(kWidth / 2 - 190, kHeight / 2 - 135);
    EXPECT_GT(ribbon.r, 110) << describe(ribbon);
    EXPECT_LT(ribbon.g, 60) << describe(ribbon);
    frames(120);
    EXPECT_TRUE(banner.isInState("Done"));
}

}  // namespace
