/*
 * Steps a small level with one boss and checks its position, direction, hit count and the score
 * after chosen frames. The boss makes its start move of one unit right when the level first runs,
 * so a step comes before anything is placed or read, and limits meant to hold it still are set one
 * unit right of its scene position.
 */
#include <gtest/gtest.h>

#include "game/boss/BossFixture.h"

namespace {

using testboss::boss;
using testboss::bossLevel;
using testlevel::LevelWorld;

TEST(Boss, TurnsAtItsLimitAndIsClampedBackTheNextFrame) {
    LevelWorld lw(bossLevel({boss(
        "Boss", -1.0f, 14.0f, {{"minPositionX", -2.0}, {"maxPositionX", 2.0}, {"speed", 0.03}})}));
    lw.step();
    engine::GameObject& b = lw.obj("Boss");
    b.transform().setPosition({1.99f, 14.0f, 0.0f});
    // 1.99 + 0.03 = 2.02 passes the limit of 2.0, so this frame just turns the boss; the next one
    // clamps to 2.0 before moving, which gives 1.97.
    lw.step();
    EXPECT_NEAR(b.transform().position().x, 2.02f, 1e-5f);
    EXPECT_EQ(b.getComponent<Boss>()->getDirection(), "Left");
    lw.step();
    EXPECT_NEAR(b.transform().position().x, 1.97f, 1e-5f);
    EXPECT_EQ(b.transform().position().y, 14.0f);
}

TEST(Boss, StartsOneUnitRightOfWhereTheScenePutsIt) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f, {{"speed", 0.0}})}));
    lw.step();
    EXPECT_NEAR(lw.obj("Boss").transform().position().x, 4.0f, 1e-5f);
    EXPECT_EQ(lw.obj("Boss").layer(), 10);
}

TEST(Boss, NeitherMovesNorCountsTowardsABurstWhilePaused) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f)}));
    lw.stepSeconds(5.0f);
    engine::GameObject& b = lw.obj("Boss");
    BossShooting& gun = *b.getComponent<BossShooting>();
    lw.pause().pauseGame();
    lw.step();
    const float x = b.transform().position().x;
    const float timer = BossShootingTestAccess::timer(gun);
    // Long enough for the ten quiet seconds and a whole burst, had the timer kept running.
    lw.stepSeconds(30.0f);
    EXPECT_EQ(b.transform().position().x, x);
    EXPECT_EQ(BossShootingTestAccess::timer(gun), timer);
    EXPECT_EQ(lw.world().countWithTag("BulletBoss"), 0);
}

// The boss's layer meets the ball and the laser bullets in the physics itself.
TEST(Boss, TheBallAndALaserBulletStrikeItThroughThePhysics) {
    LevelWorld lw(bossLevel({boss(
        "Boss", 3.2f, 9.0f, {{"speed", 0.0}, {"minPositionX", 4.2}, {"maxPositionX", 4.2}})}));
    lw.step();
    lw.launch();
    Boss& b = lw.comp<Boss>("Boss");
    for (int frame = 0; frame < 120 && b.getNumOfHits() == 30; ++frame) {
        lw.step();
    }
    EXPECT_EQ(b.getNumOfHits(), 29);
    EXPECT_EQ(lw.counter().getHighScore(), 100);

    // At 15 units a second the copy could rise 3 units in 0.2 s, from 7.5 to 10.5, so it has to
    // meet the boss at 9.0.
    engine::GameObject& laser = lw.world().instantiate(lw.obj("Bullet"), {4.2f, 7.5f, 0.0f}, {});
    laser.setTag("BulletCopy");
    laser.getComponent<engine::Rigidbody2D>()->setVelocity({0.0f, 15.0f});
    engine::Ref<engine::GameObject> shot = laser.ref();
    lw.stepSeconds(0.2f);
    EXPECT_EQ(shot.get(), nullptr) << "the laser bullet goes on the boss";
    EXPECT_EQ(lw.counter().getHighScore(), 200);
}

}  // namespace
