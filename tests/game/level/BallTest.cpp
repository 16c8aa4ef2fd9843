/*
 * Checks how a ball moves and reacts in a small level world: speed bands, launching, the nudges
 * after a contact, the magnet, and the timed fast, big and fire states. The tests place the ball
 * and set its velocity, then either step the world or call onCollisionEnter directly. A direct
 * call shows the contact rule alone, while stepping also rescales the velocity to the ball's
 * current speed. A ball is put in play by launch() or by setI() before its motion is tested, and
 * 60 steps make one second of play.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::LevelWorld;

// A number of contacts and the speed it gives. Speed starts at 6 and gains 0.5 for each ten
// contacts up to 70, where it is 9.5. That band is twenty wide, so 89 still gives 9.5, and from 90
// on the speed stays at 10.
struct BandCase {
    int32_t contacts;
    float speed;
};

class SpeedBands : public testing::TestWithParam<BandCase> {};

// The velocity (3, 4) has length 5, which is none of the band speeds, so a match after the steps
// proves that the ball was rescaled to its band.
TEST_P(SpeedBands, FollowTheContactCountAfterAPhysicsStep) {
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    BallTestAccess::collisionCounter(lw.ball()) = GetParam().contacts;
    lw.ballBody().setVelocity({3.0f, 4.0f});
    lw.step(2);
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), GetParam().speed);
    EXPECT_NEAR(lw.ballBody().velocity().magnitude(), GetParam().speed, 1e-4f);
}

// The values sit on both sides of the band edges, such as 9 and 10 or 89 and 90, and 400 shows
// that the speed stops growing.
INSTANTIATE_TEST_SUITE_P(Edges, SpeedBands,
                         testing::Values(BandCase{0, 6.0f}, BandCase{9, 6.0f}, BandCase{10, 6.5f},
                                         BandCase{19, 6.5f}, BandCase{20, 7.0f}, BandCase{59, 8.5f},
                                         BandCase{69, 9.0f}, BandCase{70, 9.5f}, BandCase{89, 9.5f},
                                         BandCase{90, 10.0f}, BandCase{400, 10.0f}));

// A zero vector has no direction to scale to the band speed, and dividing by its length would give
// NaN. Such a ball has to stay at rest.
TEST(Ball, AVelocityOfZeroStaysZero) {
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    lw.ballBody().setVelocity({0.0f, 0.0f});
    lw.step(3);
    EXPECT_EQ(lw.ballBody().velocity(), (engine::Vec2{0.0f, 0.0f}));
}

// Half a second without a touch leaves the ball in state 0 on the counter's start position with
// its arrow showing. The launch moves it to state 1 and hides the arrow.
TEST(Ball, WaitsAtItsStartPointUntilTheTouchIsLetGo) {
    LevelWorld lw;
    lw.step(30);
    EXPECT_EQ(lw.ball().getI(), 0);
    EXPECT_EQ(lw.ballObject().transform().position().xy(), lw.counter().getStartPosition());
    EXPECT_TRUE(lw.ballObject().transform().find("Arrows particle")->activeSelf());
    lw.launch();
    EXPECT_EQ(lw.ball().getI(), 1);
    EXPECT_TRUE(lw.ball().getIsLaunched());
    EXPECT_FALSE(lw.ballObject().transform().find("Arrows particle")->activeSelf());
}

struct LaunchCase {
    float aimX;  // paddle target x relative to its start
    engine::Vec2 direction;
};

class AimedLaunch : public testing::TestWithParam<LaunchCase> {};

// The steps before the launch let the paddle follow the finger, so the arrow has its angle when
// the touch is let go. The steps after it bring the velocity to the first band's speed of 6, which
// is why the parts are divided by 6 to get the direction.
TEST_P(AimedLaunch, LeavesAlongTheArrowAtTheBallsSpeed) {
    LevelWorld lw;
    lw.step();
    lw.fingerAtWorldX(lw.paddle().getStartPosition().x + GetParam().aimX);
    lw.step(3);
    lw.launch();
    lw.step(2);
    const engine::Vec2 v = lw.ballBody().velocity();
    EXPECT_NEAR(v.magnitude(), 6.0f, 1e-4f);
    EXPECT_NEAR(v.x / 6.0f, GetParam().direction.x, 1e-3f);
    EXPECT_NEAR(v.y / 6.0f, GetParam().direction.y, 1e-3f);
}

// 18 degrees per unit: no move is 90 degrees (straight up), 2.5 units right is 45.
INSTANTIATE_TEST_SUITE_P(Angles, AimedLaunch,
                         testing::Values(LaunchCase{0.0f, {0.0f, 1.0f}},
                                         LaunchCase{2.5f, {0.70710678f, 0.70710678f}},
                                         LaunchCase{-2.5f, {-0.70710678f, 0.70710678f}}));

// The formula fixes y at 10 and takes x as 10 / tan(angle), so 45 degrees gives (10, 10). At 0 and
// 180 degrees the tangent is zero or nearly so, and the result is a flat 10 to the right or left
// instead.
TEST(Ball, TheLaunchFormulaAtAFlatAngleTakesItsLimitInsteadOfAnInfiniteSpeed) {
    EXPECT_EQ(Ball::aimedLaunchVelocity(0.0f), (engine::Vec2{10.0f, 0.0f}));
    EXPECT_EQ(Ball::aimedLaunchVelocity(180.0f), (engine::Vec2{-10.0f, 0.0f}));
    EXPECT_EQ(Ball::aimedLaunchVelocity(-180.0f), (engine::Vec2{-10.0f, 0.0f}));
    const engine::Vec2 steep = Ball::aimedLaunchVelocity(45.0f);
    EXPECT_NEAR(steep.x, 10.0f, 1e-4f);
    EXPECT_EQ(steep.y, 10.0f);
    // One degree is 0.017453292 radians, so x is about 572.9. The limit is for the flat angle
    // itself and does not cap angles close to it.
    const engine::Vec2 low = Ball::aimedLaunchVelocity(1.0f);
    EXPECT_NEAR(low.x, 10.0f / std::tan(0.017453292f), 1e-2f);
}

// A contact and the velocity expected from it. The ball's x matters for bricks, where the side of
// the start x decides which way the push goes.
struct NudgeCase {
    const char* against;
    engine::Vec2 before;
    float x;  // the ball's x, its start x being 4.2
    engine::Vec2 after;
};

class ContactNudge : public testing::TestWithParam<NudgeCase> {};

// The contact is reported by hand and no step follows, so the speed bands don't rescale the result
// and the velocities can be compared exactly.
TEST_P(ContactNudge, AdjustsTheBouncedVelocity) {
    const NudgeCase c = GetParam();
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    lw.ballObject().transform().setPosition({c.x, 8.0f, 0.0f});
    lw.ballBody().setVelocity(c.before);
    lw.ball().onCollisionEnter({&lw.obj(c.against)});
    EXPECT_EQ(lw.ballBody().velocity(), c.after)
        << c.against << " " << c.before.x << "," << c.before.y;
}

// The push off a brick is +2 left of the start x and -3 at or right of it: at x = 5.0 a sideways
// speed of 0.5 becomes -2.5. A vertical speed of exactly 1 still counts as rising, so off a side
// wall 1 becomes 3 while 0.5 becomes -1.5.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContactNudge,
    testing::Values(
        // Off a brick: a ball with barely any sideways motion is pushed towards its start x.
        NudgeCase{"Sentinel", {0.0f, -5.0f}, 3.0f, {2.0f, -5.0f}},
        NudgeCase{"Sentinel", {0.5f, 5.0f}, 5.0f, {-2.5f, 5.0f}},
        NudgeCase{"Sentinel", {0.0f, 5.0f}, 4.2f, {-3.0f, 5.0f}},
        // Any other ball gets two more units along its vertical motion, downwards below 1.
        NudgeCase{"Sentinel", {3.0f, 4.0f}, 3.0f, {3.0f, 6.0f}},
        NudgeCase{"Sentinel", {-3.0f, 0.5f}, 3.0f, {-3.0f, -1.5f}},
        // Off the top wall: at least a unit a second sideways.
        NudgeCase{"TopWall", {0.0f, -5.0f}, 3.0f, {1.0f, -5.0f}},
        NudgeCase{"TopWall", {2.0f, 3.0f}, 3.0f, {3.0f, 3.0f}},
        NudgeCase{"TopWall", {-2.0f, 3.0f}, 3.0f, {-3.0f, 3.0f}},
        NudgeCase{"TopWall", {0.5f, -3.0f}, 3.0f, {1.5f, -3.0f}},
        NudgeCase{"TopWall", {-0.5f, -3.0f}, 3.0f, {-1.5f, -3.0f}},
        NudgeCase{"TopWall", {-3.0f, -3.0f}, 3.0f, {-3.0f, -3.0f}},
        // Off a side wall: up by two, or down by two when barely rising.
        NudgeCase{"LeftWall", {4.0f, 0.5f}, 0.0f, {4.0f, -1.5f}},
        NudgeCase{"RightWall", {-4.0f, 3.0f}, 8.0f, {-4.0f, 5.0f}},
        NudgeCase{"RightWall", {-4.0f, 1.0f}, 8.0f, {-4.0f, 3.0f}}));

// With no sideways offset from the paddle the ball leaves vertically and keeps its speed: (3, 4)
// has length 5 and becomes (0, 5). The contact also sets the raised score factor back to 1.
TEST(Ball, APaddleRightBelowSendsTheBallStraightUpWhateverItsAngle) {
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    const engine::Vec3 paddle = lw.obj("paddle").transform().position();
    lw.ballObject().transform().setPosition(paddle + engine::Vec3{0.0f, 0.33f, 0.0f});
    lw.ballBody().setVelocity({3.0f, 4.0f});
    lw.ball().increaseScoreFactor();
    lw.ball().onCollisionEnter({&lw.obj("paddle")});
    EXPECT_NEAR(lw.ballBody().velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(lw.ballBody().velocity().y, 5.0f, 1e-5f);
    EXPECT_EQ(lw.ball().getScoreFactor(), 1);
}

// The bounce direction runs from the paddle's centre to the ball, and the incoming speed is kept.
// An offset of (0.6, 0.6) is 45 degrees, so a speed of 8 splits into about 5.66 each way.
TEST(Ball, APaddleContactAimsFromThePaddlesCentre) {
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    const engine::Vec3 paddle = lw.obj("paddle").transform().position();
    lw.ballObject().transform().setPosition(paddle + engine::Vec3{0.6f, 0.6f, 0.0f});
    lw.ballBody().setVelocity({0.0f, -8.0f});
    lw.ball().onCollisionEnter({&lw.obj("paddle")});
    EXPECT_NEAR(lw.ballBody().velocity().x, 8.0f * 0.70710678f, 1e-4f);
    EXPECT_NEAR(lw.ballBody().velocity().y, 8.0f * 0.70710678f, 1e-4f);
}

// A magnet catch puts the ball back in state 0 and hands the arrow the velocity for its release.
// That velocity points along the catch offset, here 45 degrees, with the incoming speed of sqrt(1
// + 36), about 6.08.
TEST(Ball, TheMagnetCatchesAndRelaunchesAtTheEndOfItsTimeWithoutATouch) {
    LevelWorld lw;
    lw.step();
    lw.launch();
    lw.ball().setIsMagnet(true);
    engine::GameObject& paddleObject = lw.obj("paddle");
    const engine::Vec3 paddle = paddleObject.transform().position();
    lw.ballObject().transform().setPosition(paddle + engine::Vec3{0.4f, 0.4f, 0.0f});
    lw.ballBody().setVelocity({1.0f, -6.0f});
    lw.ball().onCollisionEnter({&paddleObject});
    EXPECT_EQ(lw.ball().getI(), 0);
    EXPECT_TRUE(lw.arrow().GetIsTouchingMagnet());
    const engine::Vec2 stored = lw.arrow().GetBallVelocity();
    EXPECT_NEAR(stored.x, stored.y, 1e-4f);
    EXPECT_NEAR(stored.magnitude(), std::sqrt(37.0f), 1e-3f);

    // Held at the catch offset while the paddle moves.
    lw.fingerAtWorldX(paddle.x + 1.0f);
    lw.step(5);
    const engine::Vec3 held =
        lw.ballObject().transform().position() - paddleObject.transform().position();
    EXPECT_NEAR(held.x, 0.4f, 1e-4f);
    EXPECT_NEAR(held.y, 0.4f, 1e-4f);
    EXPECT_NEAR(paddleObject.transform().position().x, paddle.x + 1.0f, 1e-4f);

    // Moves the hold timer just short of its end, so two steps are enough to release the ball. The
    // release also ends the magnet.
    lw.ball().setBrojacM(9.99f);
    lw.step(2);
    EXPECT_EQ(lw.ball().getI(), 1);
    EXPECT_FALSE(lw.ball().getIsMagnet());
    EXPECT_FALSE(lw.arrow().GetIsTouchingMagnet());
    EXPECT_TRUE(lw.ball().getIsFirstLaunch());
    lw.step(2);
    const engine::Vec2 v = lw.ballBody().velocity();
    // Only the direction is compared, because the steps after the release rescale the speed.
    EXPECT_NEAR(v.x / v.magnitude(), 0.70710678f, 1e-3f);
}

// The base speed of 6 becomes 9 while the ball is fast. The 85 contacts would give 9.5 by the
// bands, so reading 9 shows that they are ignored, and 9.5 after the ten seconds shows that they
// apply again.
TEST(Ball, AFastBallIsHalfAgainAsFastIgnoresContactsAndReturnsAfterTenSeconds) {
    LevelWorld lw;
    lw.step();
    lw.ball().setFastBall();
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), 9.0f);
    BallTestAccess::collisionCounter(lw.ball()) = 85;
    lw.ball().onCollisionEnter({&lw.obj("TopWall")});
    EXPECT_EQ(lw.ball().getCollisionCounter(), 85);
    lw.step(3);
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), 9.0f);
    lw.stepSeconds(10.0f);
    EXPECT_FALSE(lw.ball().getIsFast());
    lw.step(2);
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), 9.5f) << "back to the bands once no longer fast";
}

// The test enlarges the ball itself and then sets the flag, so the end of the timer has to take
// off exactly the 0.1 added here. The checks at 4.9 and 5.1 seconds lie on either side of the
// limit.
TEST(Ball, BigBallsShrinkBackAfterFiveSeconds) {
    LevelWorld lw;
    lw.step();
    lw.launch();
    const engine::Vec3 normal = lw.ballObject().transform().localScale();
    lw.ballObject().transform().setLocalScale(normal + engine::Vec3{0.1f, 0.1f, 0.0f});
    lw.ball().setBigBall(true);
    lw.stepSeconds(4.9f);
    EXPECT_TRUE(lw.ball().getBigBall());
    lw.stepSeconds(0.2f);
    EXPECT_FALSE(lw.ball().getBigBall());
    EXPECT_NEAR(lw.ballObject().transform().localScale().x, normal.x, 1e-5f);
}

// Six seconds pass without ending the fire, since the ball's own timer waits for a brick count of
// zero. Once the count is 0, the fire ends within 5.1 seconds, the trail is switched off and the
// count returns to 1, so the zero doesn't carry over to a later fire.
TEST(Ball, FireEndsOnTheBallsOwnTimerOnlyWhenThePickupFoundNoBricks) {
    LevelWorld lw;
    lw.step();
    lw.ball().setFireBall(true);
    lw.stepSeconds(6.0f);
    EXPECT_TRUE(lw.ball().getFireBall()) << "bricks time the fire themselves";
    lw.ball().SetNumOfBricks(0);
    lw.stepSeconds(5.1f);
    EXPECT_FALSE(lw.ball().getFireBall());
    EXPECT_EQ(BallTestAccess::numberOfBricks(lw.ball()), 1);
    EXPECT_FALSE(lw.ballObject().transform().find("PS-trail")->activeSelf());
}

TEST(Ball, ContactsCountUnlessFast) {
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    lw.ball().onCollisionEnter({&lw.obj("LeftWall")});
    lw.ball().onCollisionEnter({&lw.obj("Sentinel")});
    EXPECT_EQ(lw.ball().getCollisionCounter(), 2);
}

TEST(Ball, ABigFireBallRemovesAnUnbreakableBrickAndOnlyThen) {
    testlevel::SceneSpec spec;
    // Unbreakable bricks are not among the level's targets, so the sentinel brick keeps the level
    // from being won during the test.
    spec.objects = {testlevel::sentinelBrick(), testlevel::brick("unbreakable", 2, 14, "U")};
    LevelWorld lw(spec);
    lw.step();
    lw.ball().setI();
    lw.ballBody().setVelocity({3.0f, 4.0f});
    lw.ball().setFireBall(true);
    lw.ball().onCollisionEnter({&lw.obj("U")});
    EXPECT_FALSE(lw.obj("U").isBeingRemoved());
    lw.ball().setBigBall(true);
    lw.ball().onCollisionEnter({&lw.obj("U")});
    EXPECT_TRUE(lw.obj("U").isBeingRemoved());
}

// The log text is matched as written, including the words that run together, so a change to its
// spacing fails here.
TEST(Ball, BrickContactsPlayTheirSoundsAndWriteTheirLogLine) {
    LevelWorld lw;
    lw.step();
    lw.ball().setI();
    lw.ballBody().setVelocity({3.0f, 4.0f});
    engine::LogCapture log;
    lw.ball().onCollisionEnter({&lw.obj("Sentinel")});
    EXPECT_TRUE(log.contains(
        "ball named: ball3collided with object tagged: Brickand sfx on the ball is True"));
    auto& source = lw.comp<engine::AudioSource>("ball3");
    EXPECT_EQ(source.clip()->path, "Sounds/Sfx/brick1");
    EXPECT_EQ(source.playCount(), 1);
    EXPECT_FLOAT_EQ(source.volume(), 0.3f);
}

// Destroying the sentinel removes the last target and wins the level. The ball is watched through
// a Ref, which turns false once its object is gone, where a plain reference would dangle.
TEST(Ball, LeavesWhenTheResultShows) {
    LevelWorld lw;
    lw.step();
    lw.launch();
    engine::Ref<engine::GameObject> ball = lw.ballObject().ref();
    lw.world().destroy(lw.obj("Sentinel"));
    lw.step(3);
    EXPECT_FALSE(ball);
}

}  // namespace

namespace {

// The click that left the last scene (Skip, a level tile, NEXT LEVEL) is let go in the new one.
TEST(Ball, AReleaseOfAPressFromTheSceneBeforeDoesNotLaunch) {
    // The pointer goes down in the first scene and comes up in the second. A release launches the
    // ball only if its press began in the same scene, and the full press and release at the end
    // shows that the new scene still accepts a launch.
    LevelWorld lw({testlevel::SceneSpec{}, testlevel::SceneSpec{"Level 8"}});
    lw.step(30);
    lw.fingerAtWorldX(0.0f);
    lw.input().pressPointer();
    lw.step();
    lw.world().loadScene("Level 8");
    lw.step(30);
    lw.input().releasePointer();
    lw.step();
    EXPECT_EQ(lw.world().activeSceneName(), "Level 8");
    EXPECT_EQ(lw.ball().getI(), 0);
    EXPECT_FALSE(lw.ball().getIsLaunched());

    lw.launch();
    EXPECT_EQ(lw.ball().getI(), 1);
    EXPECT_TRUE(lw.ball().getIsLaunched());
}

}  // namespace
