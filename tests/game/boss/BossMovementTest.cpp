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
    lw.stepSeconds(30.0f);
    EXPECT_EQ(b.transform().position().x, x);
    EXPECT_EQ(BossShootingTestAccess::timer(gun), timer);
    EXPECT_EQ(lw.world().countWithTag("BulletBoss"), 0);
}

}  // namespace
