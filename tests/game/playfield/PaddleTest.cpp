/*
 * Exercises how the paddle follows a finger, changes its travel band, fires its gun and times its
 * states. The two pure functions are checked with plain numbers, while the other tests drive a
 * LevelWorld: they set input or state, advance it with step or stepSeconds, then read transforms,
 * sprites and counters. That order matters, because the paddle reacts during a step. Tests on the
 * fixture start after the launch; those that need the time before it, or that watch the shot timer
 * from the start, build their own world.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::LevelWorld;

// The pixel's share of the screen is scaled by the world width and shifted by one: 16 * 540 / 1080
// - 1 = 7. The left edge therefore gives -1 and the right edge the width minus one.
TEST(PaddlePointer, MapsPixelsToWorldUnitsFromMinusOne) {
    EXPECT_FLOAT_EQ(Paddle::pointerToWorldX(16.0f, 540.0f, 1080.0f), 7.0f);
    EXPECT_FLOAT_EQ(Paddle::pointerToWorldX(16.0f, 0.0f, 1080.0f), -1.0f);
    EXPECT_FLOAT_EQ(Paddle::pointerToWorldX(10.4f, 1080.0f, 1080.0f), 9.4f);
}

struct BandCase {
    float factor;
    float width;
    float lo;
    float hi;
};

class TravelBand : public testing::TestWithParam<BandCase> {};

// The cases fit lo = 0.2 + factor and hi = 9.8 - width - factor, so a factor of 0.3 with width 2
// gives 0.5 to 7.5, and a negative factor moves both ends outward.
TEST_P(TravelBand, NarrowsForABigPaddleAndWidensForASmallOne) {
    float lo = 0.0f;
    float hi = 0.0f;
    Paddle::travelBand(GetParam().factor, GetParam().width, lo, hi);
    EXPECT_NEAR(lo, GetParam().lo, 1e-5f);
    EXPECT_NEAR(hi, GetParam().hi, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TravelBand,
                         testing::Values(BandCase{0.0f, 2.0f, 0.2f, 7.8f},
                                         BandCase{0.3f, 2.0f, 0.5f, 7.5f},
                                         BandCase{-0.3f, 2.0f, -0.1f, 8.1f},
                                         // The level template's paddle reaches both walls.
                                         BandCase{0.0f, 1.6f, 0.2f, 8.2f}));

class PaddleTest : public testing::Test {
  protected:
    // The first step comes before the launch. Without the launch the paddle would stand still and
    // the movement tests could not pass.
    void SetUp() override {
        lw.step();
        lw.launch();
    }
    float paddleX() { return lw.obj("paddle").transform().position().x; }

    LevelWorld lw;
};

TEST_F(PaddleTest, FollowsAFingerInsideItsBand) {
    lw.fingerAtWorldX(6.0f);
    lw.step();
    EXPECT_NEAR(paddleX(), 6.0f, 1e-4f);
    EXPECT_EQ(lw.obj("paddle").transform().position().z, 0.0f);
}

// The template's band ends at 8.2. A finger at 9.0 clamps the target, which getPaddlePos reports,
// to 8.2, but the object itself stays at the last place reached from inside the band.
TEST_F(PaddleTest, AFingerOutsideTheBandLeavesThePaddleWhereItIs) {
    lw.fingerAtWorldX(6.0f);
    lw.step();
    lw.fingerAtWorldX(9.0f);
    lw.step();
    EXPECT_NEAR(paddleX(), 6.0f, 1e-4f);
    EXPECT_NEAR(lw.paddle().getPaddlePos().x, 8.2f, 1e-4f);
}

// This test builds its own world because the fixture would already have launched.
TEST(Paddle, StandsStillBeforeTheLaunchWhileItsTargetFollowsTheFinger) {
    LevelWorld lw;
    lw.step();
    const float start = lw.obj("paddle").transform().position().x;
    for (float x : {5.0f, 6.0f, 3.0f}) {
        lw.fingerAtWorldX(x);
        lw.step();
        EXPECT_NEAR(lw.paddle().getPaddlePos().x, x, 1e-4f);
        EXPECT_EQ(lw.obj("paddle").transform().position().x, start);
    }
}

// Both halves share one finger position, 6.0, which lies inside the band, so only the paused or
// finished state can keep the paddle at its starting 4.2.
TEST_F(PaddleTest, DoesNotMoveWhilePausedOrAfterTheGameIsOver) {
    lw.pause().setIsPaused(true);
    lw.fingerAtWorldX(6.0f);
    lw.step();
    EXPECT_NEAR(paddleX(), 4.2f, 1e-4f);
    lw.pause().setIsPaused(false);
    lw.counter().reduceLives();
    // The trigger is called directly, before the next step, so the paddle gets no step in which
    // the game is running and it could move to the finger.
    lw.loseColider().onTriggerEnter(lw.ballObject());
    lw.step();
    EXPECT_TRUE(lw.loseColider().IsFinn());
    EXPECT_NEAR(paddleX(), 4.2f, 1e-4f);
}

struct MuzzleCase {
    const char* size;
    float offset;
};

// The offsets follow the size state alone: the test never touches the paddle's scale, yet the
// muzzles move 0.2 outward for big and 0.2 inward for small.
class Muzzles : public testing::TestWithParam<MuzzleCase> {};

TEST_P(Muzzles, SitEitherSideOfThePaddleBySize) {
    LevelWorld lw;
    // The shot timer runs from the start, so half a second in a gun fires at once.
    lw.stepSeconds(0.5f);
    Paddle& p = lw.paddle();
    // Wrapping the name in std::string makes this compare text; two const char pointers would be
    // compared by address.
    if (std::string(GetParam().size) == "big") {
        p.setBigPaddle(true);
        p.setBigFactor();
    } else if (std::string(GetParam().size) == "small") {
        p.setSmallPaddle(true);
        p.setSmallFactor();
    }
    p.setIsGun(true);
    lw.step();
    const std::vector<engine::GameObject*> shots = lw.world().findAllWithTag("BulletCopy");
    // An assertion that stops the test, since the lines below index both shots. The left shot is
    // expected first.
    ASSERT_EQ(shots.size(), 2u);
    const float x = lw.obj("paddle").transform().position().x;
    EXPECT_NEAR(shots[0]->transform().position().x - x, -GetParam().offset, 1e-4f);
    EXPECT_NEAR(shots[1]->transform().position().x - x, GetParam().offset, 1e-4f);
    EXPECT_EQ(shots[0]->getComponent<engine::Rigidbody2D>()->velocity(),
              (engine::Vec2{0.0f, 10.0f}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Muzzles,
                         testing::Values(MuzzleCase{"big", 1.1f}, MuzzleCase{"normal", 0.9f},
                                         MuzzleCase{"small", 0.7f}));

// The first pair goes at once and the next ones follow at 0.5, 1.0 and so on up to 4.5 seconds,
// which makes ten pairs in five seconds. The loop runs for two seconds more to show that firing
// stops and the normal sprite returns.
TEST(Paddle, TheGunFiresAPairEveryHalfSecondForFiveSeconds) {
    LevelWorld lw;
    lw.stepSeconds(0.5f);
    int pairs = 0;
    lw.input().pressKey("space");
    for (int frame = 0; frame < 60 * 7; ++frame) {
        const int before = lw.world().countWithTag("BulletCopy");
        lw.step();
        const int after = lw.world().countWithTag("BulletCopy");
        // A step counts as a shot only when the number of bullets grows, so bullets that vanish do
        // not change the tally.
        pairs += after > before ? 1 : 0;
        if (frame == 0) {
            EXPECT_EQ(after, 2) << "the first pair goes at once";
        }
    }
    EXPECT_EQ(pairs, 10);
    EXPECT_FALSE(lw.paddle().getIsGun());
    EXPECT_EQ(lw.comp<engine::SpriteRenderer>("paddle").sprite()->name, "odbijac2");
    EXPECT_FLOAT_EQ(lw.comp<engine::AudioSource>("FingerCircle").volume(), 0.2f);
    EXPECT_EQ(lw.comp<engine::AudioSource>("FingerCircle").playCount(), 10);
}

TEST_F(PaddleTest, ShowsTheGunSpriteWhileTheGunIsOn) {
    lw.paddle().setIsGun(true);
    lw.step();
    EXPECT_EQ(lw.comp<engine::SpriteRenderer>("paddle").sprite()->name, "odbijac3");
}

// Scale, size flag and factor are separate pieces of state, so the test sets all three by hand.
// SetDefaultValues clears the flag, the factor and the gun, while the extra 0.2 of scale remains
// even after the next step.
TEST_F(PaddleTest, SetDefaultValuesKeepsABigPaddlesScaleButEndsTheStateAndTheGun) {
    engine::GameObject& o = lw.obj("paddle");
    const float normal = o.transform().localScale().x;
    o.transform().setLocalScale(o.transform().localScale() + engine::Vec3{0.2f, 0.0f, 0.0f});
    lw.paddle().setBigPaddle(true);
    lw.paddle().setBigFactor();
    lw.paddle().setIsGun(true);
    lw.paddle().SetDefaultValues();
    lw.step();
    EXPECT_NEAR(o.transform().localScale().x, normal + 0.2f, 1e-5f);
    EXPECT_FALSE(lw.paddle().getBigPaddle());
    EXPECT_EQ(lw.paddle().getFactor(), 0.0f);
    EXPECT_FALSE(lw.paddle().getIsGun());
}

TEST_F(PaddleTest, SetDefaultValuesLeavesANormalPaddleNormal) {
    engine::GameObject& o = lw.obj("paddle");
    const engine::Vec3 normal = o.transform().localScale();
    lw.paddle().SetDefaultValues();
    lw.step();
    EXPECT_NEAR(o.transform().localScale().x, normal.x, 1e-5f);
    EXPECT_FALSE(lw.paddle().getSmallPaddle());
}

// The small state lasts five seconds: it still holds at 4.9 and is gone at 5.1. Its end adds back
// the 0.2 that the test took from the scale.
TEST_F(PaddleTest, SizesEndOnTheirTimers) {
    engine::GameObject& o = lw.obj("paddle");
    const float normal = o.transform().localScale().x;
    o.transform().setLocalScale(o.transform().localScale() - engine::Vec3{0.2f, 0.0f, 0.0f});
    lw.paddle().setSmallPaddle(true);
    lw.paddle().setSmallFactor();
    lw.stepSeconds(4.9f);
    EXPECT_TRUE(lw.paddle().getSmallPaddle());
    lw.stepSeconds(0.2f);
    EXPECT_FALSE(lw.paddle().getSmallPaddle());
    EXPECT_NEAR(o.transform().localScale().x, normal, 1e-5f);
}

// The gun's counter is read after one running step, then 120 steps at time scale zero must leave
// it exactly equal.
TEST_F(PaddleTest, TimersStandStillWhileTimeIsStopped) {
    lw.paddle().setIsGun(true);
    lw.step();
    const float gun = lw.paddle().getBrojacG();
    lw.world().time().setTimeScale(0.0f);
    lw.step(120);
    EXPECT_EQ(lw.paddle().getBrojacG(), gun);
}

TEST_F(PaddleTest, ShowsTheMagnetWhileTheBallIsMagnetic) {
    engine::GameObject& magnet = *lw.obj("paddle").transform().find("Magnet");
    EXPECT_FALSE(magnet.activeSelf());
    lw.ball().setIsMagnet(true);
    lw.step();
    EXPECT_TRUE(magnet.activeSelf());
}

}  // namespace
