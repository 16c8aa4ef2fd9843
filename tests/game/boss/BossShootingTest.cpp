/*
 * Runs a boss level frame by frame and checks when the boss fires, what a shot looks like, and how
 * a shot ends. Shots are found by their "BulletBoss" tag, and game time decides when they come:
 * ten quiet seconds, then a three-second burst with a shot each half second. The waits in the
 * tests are built on that rhythm and on a shot's fall of 10 units a second, so a change to either
 * moves their numbers too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/boss/BossFixture.h"

namespace {

using testboss::boss;
using testboss::bossLevel;
using testlevel::LevelWorld;

// The game times at which new boss shots appear.
std::vector<float> shotTimes(LevelWorld& lw, float seconds) {
    std::vector<float> times;
    int before = lw.world().countWithTag("BulletBoss");
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        lw.step();
        const int now = lw.world().countWithTag("BulletBoss");
        // A rise in the count marks a new shot. Updating the base every frame, also when shots
        // vanish, lets the next one show as a rise again.
        if (now > before) {
            times.push_back(lw.world().time().time());
        }
        before = now;
    }
    return times;
}

TEST(BossShooting, FiresHalfSecondShotsInThreeSecondBurstsAfterTenQuietSeconds) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f)}));
    // 27 s covers quiet to 10, a burst to 13, quiet to 23 and the second burst to 26.
    const std::vector<float> times = shotTimes(lw, 27.0f);
    ASSERT_FALSE(times.empty());
    EXPECT_NEAR(times.front(), 10.5f, 2.0f / 60.0f);
    std::vector<float> first;
    std::vector<float> second;
    for (float t : times) {
        (t < 14.0f ? first : second).push_back(t);
    }
    // Shots come at about 10.5, 11, 11.5, 12 and 12.5; a sixth falls on the burst's very end at
    // 13, so frame rounding decides whether it is fired.
    EXPECT_GE(first.size(), 5u);
    EXPECT_LE(first.size(), 6u);
    EXPECT_LT(first.back(), 13.0f + 1e-3f) << "the burst lasts three seconds";
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_NEAR(first[i] - first[i - 1], 0.5f, 2.0f / 60.0f);
    }
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(second.front(), 13.0f + 10.5f, 3.0f / 60.0f) << "ten quiet seconds after the burst";
}

TEST(BossShooting, AShotIsATriggerTintedLikeItsBossFallingFromTheMuzzle) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f, {{"speed", 0.0}})}));
    BossShooting& gun = lw.comp<BossShooting>("Boss");
    // Stops on the frame the shot appears, since each further frame would carry it about 10 / 60 =
    // 0.17 units lower, away from the muzzle.
    while (lw.world().countWithTag("BulletBoss") == 0) {
        lw.step();
    }
    engine::GameObject& shot = *lw.world().findWithTag("BulletBoss");
    const engine::Vec3 at = lw.obj("Boss").transform().position();
    EXPECT_NEAR(shot.transform().position().x, at.x + gun.factorX, 1e-4f);
    // It has fallen for the physics steps of its first frame.
    EXPECT_NEAR(shot.transform().position().y, at.y - gun.factorY, 0.25f);
    EXPECT_EQ(shot.getComponent<engine::SpriteRenderer>()->color(), gun.color);
    EXPECT_TRUE(shot.getComponent<engine::Collider2D>()->isTrigger());
    EXPECT_EQ(shot.getComponent<engine::Rigidbody2D>()->velocity().y, -10.0f);
    for (const char* child : {"Trail", "Particles1", "Particles2"}) {
        EXPECT_EQ(
            shot.transform().find(child)->getComponent<engine::ParticleSystem>()->startColor(),
            gun.color)
            << child;
    }
}

TEST(BossShooting, ABossWithoutHitPointsHoldsItsFire) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f, {{"numOfHits", 0}})}));
    // 14 s runs past the whole first burst, so an empty list means the boss held back and was not
    // merely still waiting.
    EXPECT_TRUE(shotTimes(lw, 14.0f).empty());
}

// A shot that misses flies on out of the playfield, and is taken away once it is far below it, so
// that a long fight does not pile up falling shots.
TEST(BossShooting, AShotThatMissesIsRemovedFarBelowThePlayfield) {
    LevelWorld lw(bossLevel({boss(
        "Boss", -1.0f, 13.0f, {{"speed", 0.0}, {"minPositionX", 0.0}, {"maxPositionX", 0.0}})}));
    while (lw.world().countWithTag("BulletBoss") == 0) {
        lw.step();
    }
    // The ref gives null once the shot is destroyed, and it keeps following this shot while the
    // boss fires others with the same tag.
    engine::Ref<engine::GameObject> shot = lw.world().findWithTag("BulletBoss")->ref();
    // Falling 10 units a second from about 13, the shot is near -7 after 2 s and near -28 after
    // 4.1 s; its removal must lie between.
    lw.stepSeconds(2.0f);
    ASSERT_NE(shot.get(), nullptr);
    EXPECT_LT(shot.get()->transform().position().y, 0.0f) << "past the paddle, untouched";
    lw.stepSeconds(2.1f);
    EXPECT_EQ(shot.get(), nullptr);
}

// The paddle stands still until the first launch, so a boss held above it shoots it squarely.
TEST(BossShooting, AShotReachesThePaddleThroughThePhysicsAndShrinksIt) {
    // The start move takes 2.16 to 3.16, where equal limits hold the boss.
    testlevel::SceneSpec spec = bossLevel({boss(
        "Boss", 2.16f, 13.0f, {{"speed", 0.0}, {"minPositionX", 3.16}, {"maxPositionX", 3.16}})});
    // A draw of 11 always: the small-paddle penalty.
    spec.overrides.push_back({{"object", "BossBullet Volt"},
                              {"component", "Bullet"},
                              {"fields", {{"minNumber", 11}, {"maxNumber", 12}}}});
    LevelWorld lw(spec);
    // Just after the first shot at 10.5 and before the second at 11, so exactly one is in flight.
    lw.stepSeconds(10.6f);
    ASSERT_EQ(lw.world().countWithTag("BulletBoss"), 1);
    engine::Ref<engine::GameObject> first = lw.world().findWithTag("BulletBoss")->ref();
    EXPECT_FALSE(lw.paddle().getSmallPaddle());
    lw.stepSeconds(1.2f);
    EXPECT_TRUE(lw.paddle().getSmallPaddle());
    EXPECT_LT(lw.obj("paddle").transform().localScale().x, 1.0f);
    EXPECT_EQ(first.get(), nullptr) << "the shot that struck is gone";
}

}  // namespace
