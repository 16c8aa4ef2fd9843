/*
 * Checks what the two kinds of shot do on contact and what the top wall drops. The tag given to a
 * copied Bullet object decides its kind: a laser shot vanishes on walls and bricks, while a boss
 * shot passes through those and punishes the paddle. The punishment depends on a number drawn
 * between two limits held by the shot, so the tests narrow those limits to get the outcome they
 * want. Most contacts are handler calls, and one test flies a shot through the physics.
 */
#include <gtest/gtest.h>

#include "game/playfield/Bullet.h"
#include "game/playfield/TopCollider.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::brick;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

class BulletTest : public testing::Test {
  protected:
    void SetUp() override { lw.step(); }

    // The limits are set right after the copy is made, before a handler can draw from them. The
    // upper limit itself is never drawn.
    engine::GameObject& shot(const char* tag, int32_t min = 0, int32_t max = 10) {
        engine::GameObject& s = lw.world().instantiate(lw.obj("Bullet"), {2, 8, 0}, {});
        s.setTag(tag);
        s.getComponent<Bullet>()->minNumber = min;
        s.getComponent<Bullet>()->maxNumber = max;
        return s;
    }
    // A range from a to a + 1 holds only a, so the random draw becomes certain: 15 gives the
    // limits 15 and 16, and 15 is drawn.
    engine::GameObject& bossShotDrawing(int32_t a) { return shot("BulletBoss", a, a + 1); }

    LevelWorld lw{[] {
        SceneSpec spec;
        spec.objects = {testlevel::sentinelBrick(), brick("unbreakable", 6, 14, "U")};
        return spec;
    }()};
};

TEST_F(BulletTest, ALaserShotVanishesOnWallsAndBricksWithoutScore) {
    // Each target gets a new shot, because the previous one is already marked for removal.
    for (const char* target : {"TopWall", "U", "Sentinel"}) {
        engine::GameObject& s = shot("BulletCopy");
        s.getComponent<Bullet>()->onCollisionEnter({&lw.obj(target)});
        EXPECT_TRUE(s.isBeingRemoved()) << target;
    }
    engine::GameObject& s = shot("BulletCopy");
    // A ball is neither wall nor brick, so the shot flies on.
    s.getComponent<Bullet>()->onCollisionEnter({&lw.ballObject()});
    EXPECT_FALSE(s.isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), 0);
}

TEST_F(BulletTest, ALaserShotFlyingUpBreaksAOneHitBrickThroughThePhysics) {
    engine::GameObject& s = shot("BulletCopy");
    s.transform().setPosition({8.475f, 14.0f, 0.0f});
    s.getComponent<engine::Rigidbody2D>()->setVelocity({0.0f, 10.0f});
    // Shot and brick both disappear during the wait, so they are followed by handles that turn
    // false and not by references.
    engine::Ref<engine::GameObject> shotRef = s.ref();
    engine::Ref<engine::GameObject> brickRef = lw.obj("Sentinel").ref();
    // At 10 units per second the shot can climb 5 units, which is enough to reach the sentinel
    // brick above it.
    lw.stepSeconds(0.5f);
    EXPECT_FALSE(shotRef);
    EXPECT_FALSE(brickRef);
    EXPECT_EQ(lw.counter().getHighScore(), 100);
}

struct PenaltyCase {
    int32_t draw;
    bool smallBall;
    bool smallPaddle;
    bool fast;
};

class BossPenalty : public testing::TestWithParam<PenaltyCase> {};

TEST_P(BossPenalty, DependsOnTheDrawAndAlwaysRemovesTheShot) {
    const PenaltyCase c = GetParam();
    // Each draw gets a level of its own, so the ball and paddle start without any penalty from
    // another case.
    LevelWorld lw;
    lw.step();
    engine::GameObject& s = lw.world().instantiate(lw.obj("Bullet"), {2, 8, 0}, {});
    s.setTag("BulletBoss");
    s.getComponent<Bullet>()->minNumber = c.draw;
    s.getComponent<Bullet>()->maxNumber = c.draw + 1;
    s.getComponent<Bullet>()->onTriggerEnter(lw.obj("paddle"));
    EXPECT_TRUE(s.isBeingRemoved());
    EXPECT_EQ(lw.ball().getSmallBall(), c.smallBall) << c.draw;
    EXPECT_EQ(lw.paddle().getSmallPaddle(), c.smallPaddle) << c.draw;
    EXPECT_EQ(lw.ball().getIsFast(), c.fast) << c.draw;
}

// The draws sit on the edges of the bands: 0 to 10 shrinks the ball, 11 to 20 shrinks the paddle
// and 21 to 30 speeds the ball up. With -1 and 31 nothing changes, yet the shot is still removed.
INSTANTIATE_TEST_SUITE_P(
    Draws, BossPenalty,
    testing::Values(PenaltyCase{0, true, false, false}, PenaltyCase{10, true, false, false},
                    PenaltyCase{11, false, true, false}, PenaltyCase{20, false, true, false},
                    PenaltyCase{21, false, false, true}, PenaltyCase{30, false, false, true},
                    PenaltyCase{31, false, false, false}, PenaltyCase{-1, false, false, false}));

TEST_F(BulletTest, ABossShotMakesABigPaddleNormal) {
    engine::GameObject& paddle = lw.obj("paddle");
    const float normal = paddle.transform().localScale().x;
    // The paddle is widened by hand by 0.2, and the flag and factor that go with it are set below,
    // so that the shot finds a complete big paddle to undo.
    paddle.transform().setLocalScale(paddle.transform().localScale() +
                                     engine::Vec3{0.2f, 0.0f, 0.0f});
    lw.paddle().setBigPaddle(true);
    lw.paddle().setBigFactor();
    // A draw of 15 falls in the small-paddle band, but a big paddle only goes back to normal and
    // does not become small.
    bossShotDrawing(15).getComponent<Bullet>()->onTriggerEnter(paddle);
    EXPECT_NEAR(paddle.transform().localScale().x, normal, 1e-5f);
    EXPECT_FALSE(lw.paddle().getBigPaddle());
    EXPECT_FALSE(lw.paddle().getSmallPaddle());
    EXPECT_EQ(lw.paddle().getFactor(), 0.0f);
}

TEST_F(BulletTest, ABossShotOnASmallPaddleOnlyRestartsItsTime) {
    engine::GameObject& paddle = lw.obj("paddle");
    bossShotDrawing(15).getComponent<Bullet>()->onTriggerEnter(paddle);
    const float small = paddle.transform().localScale().x;
    lw.stepSeconds(2.0f);
    // The first shot shrank the paddle and two seconds of that effect have run. The second must
    // set the timer back to 0 without shrinking the paddle again.
    bossShotDrawing(15).getComponent<Bullet>()->onTriggerEnter(paddle);
    EXPECT_EQ(paddle.transform().localScale().x, small);
    EXPECT_EQ(lw.paddle().getBrojacS(), 0.0f);
}

TEST_F(BulletTest, ABossShotPassesBricksWallsAndBallsUnchanged) {
    for (const char* target : {"Sentinel", "U", "LeftWall", "ball3"}) {
        // A draw of 5 would shrink the ball if it took effect, so the check after the loop shows
        // that no penalty was applied.
        engine::GameObject& s = bossShotDrawing(5);
        s.getComponent<Bullet>()->onTriggerEnter(lw.obj(target));
        EXPECT_FALSE(s.isBeingRemoved()) << target;
    }
    EXPECT_FALSE(lw.ball().getSmallBall());
}

// A roll up to 40 gives LaserGun, up to 50 Magnet and above that ThreeBall. The fire ball triples
// the bound as it does for bricks, but lack of room multiplies it by a hundred, from 100 to 10000.
TEST(TopColliderRoll, DropsALaserGunMagnetOrThreeBall) {
    EXPECT_STREQ(TopCollider::pickupForRoll(31.0f), "LaserGun");
    EXPECT_STREQ(TopCollider::pickupForRoll(40.0f), "LaserGun");
    EXPECT_STREQ(TopCollider::pickupForRoll(50.0f), "Magnet");
    EXPECT_STREQ(TopCollider::pickupForRoll(50.5f), "ThreeBall");
    EXPECT_EQ(TopCollider::dropBound(false, true), 100.0f);
    EXPECT_EQ(TopCollider::dropBound(false, false), 10000.0f);
    EXPECT_EQ(TopCollider::dropBound(true, true), 300.0f);
    EXPECT_EQ(TopCollider::dropBound(true, false), 30000.0f);
}

TEST_F(BulletTest, TheTopWallReleasesItsPickupWhereTheBallStruckClampedToTheBand) {
    lw.ball().setI();
    // The ball is beyond the right edge of the band, so x goes from 7.5 to 6.93 while the height
    // of 17 is kept.
    lw.ballObject().transform().setPosition({7.5f, 17.0f, 0.0f});
    lw.comp<TopCollider>("TopWall").createPowerUp("Magnet", {&lw.ballObject()});
    engine::GameObject* pickup = lw.world().findWithTag("PowerUpCopy");
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->transform().position(), (engine::Vec3{6.93f, 17.0f, -2.0f}));
    EXPECT_EQ(pickup->transform().localScale(), (engine::Vec3{0.225f, 0.225f, 0.225f}));
    EXPECT_EQ(pickup->getComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{0.0f, -5.0f}));
}

TEST_F(BulletTest, TheTopWallIgnoresAllButBalls) {
    // Drops depend on a random roll, so a single contact without a pickup would prove little. Two
    // hundred make a missing tag check likely to show.
    for (int i = 0; i < 200; ++i) {
        lw.comp<TopCollider>("TopWall").onCollisionEnter({&lw.obj("Bullet")});
    }
    EXPECT_EQ(lw.world().countWithTag("PowerUpCopy"), 0);
}

}  // namespace
