/*
 * Opens whole boss levels in the game window, lets game time pass, then takes pictures and judges
 * them by counting pixels of a given colour. World positions are turned into picture positions
 * through px and py, while the health bar is read at a fixed place on the screen. Colour tests are
 * loose ranges and the shares have a tolerance, so small drawing changes pass but a missing shot,
 * blast or bar does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/output/OutputFixture.h"
#include "game/scenes/Pause.h"
#include "game/support/GameWindowTest.h"
#include "game/variants/Boss.h"
#include "game/variants/BossAnimation.h"

using namespace outputtest;
using namespace gamewindow;

namespace {

// The shipped boss levels: the bosses, their shots and the health bar as a player sees them.
class BossLookTest : public GameWindowTest {
  protected:
    // Calls the collision callbacks directly, with no ball in flight, so the number of hits is
    // exact. Boss and BossAnimation each get the hit because the physics is not there to tell them
    // both.
    void strike(const std::string& name, int times) {
        engine::Collision hit;
        hit.gameObject = world.find("ball3");
        for (int i = 0; i < times; ++i) {
            obj(name).getComponent<Boss>()->onCollisionEnter(hit);
            obj(name).getComponent<BossAnimation>()->onCollisionEnter(hit);
        }
    }
    // How many pixels of the square of half side `r` around a world point pass `test`.
    template <class Test>
    static int pixelsNear(const Picture& p, engine::Vec3 at, int r, Test test) {
        int n = 0;
        // The square is 2r pixels wide with its far edges left out: r = 6 looks at 144 pixels, r =
        // 50 at 10000.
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
        // Places are given for a 1080 by 1920 layout and scaled to the picture. The groove is
        // centred at 560 and reaches 346 to each side, so it runs from 214 to 906.
        const int y = static_cast<int>(215.0f * kHeight / 1920.0f);
        const int x0 = static_cast<int>((540.0f + 20.0f - 346.0f) * kWidth / 1080.0f);
        const int x1 = static_cast<int>((540.0f + 20.0f + 346.0f) * kWidth / 1080.0f);
        for (int x = x0; x < x1; ++x) {
            Rgb c = p.at(static_cast<float>(x), static_cast<float>(y));
            // Bright red counts as fill; a dimmed red falls below the limit, which the pause test
            // relies on.
            red += c.r > 150 && c.g < 110 ? 1 : 0;
        }
        return static_cast<float>(red) / static_cast<float>(x1 - x0);
    }
};

TEST_F(BossLookTest, TheFirstBossFiresItsBurstUnderAFullHealthBar) {
    open("Level 15 Boss");
    // Falls inside the first burst, soon after the shot due at 10.5 s.
    seconds(11.2f);
    ASSERT_GE(world.countWithTag("BulletBoss"), 1);
    Picture p = shot("look-boss15-fight");
    EXPECT_GT(barFill(p), 0.9f);
    const engine::Vec3 at = obj("Boss").transform().position();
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
    // The two bosses have 42 hit points together and 9 + 12 = 21 are gone, so half the bar is
    // left.
    EXPECT_NEAR(barFill(half), 21.0f / 42.0f, 0.08f);
    // Nine more make 18 on the left boss, enough to blow it up, and 42 - 30 = 12 points remain,
    // all of them the right boss's.
    strike("Boss Left", 9);
    seconds(2.4f);
    Picture exploding = shot("look-boss25-explosion");
    EXPECT_NEAR(barFill(exploding), 12.0f / 42.0f, 0.08f);
    const engine::Vec3 at = obj("Boss Left").transform().position();
    auto glare = [](Rgb c) { return c.r > 140 && c.g > 220 && c.b > 235; };
    // More than 3000 of the 10000 pixels looked at must glare, so a few bright specks are not
    // taken for the blast.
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
