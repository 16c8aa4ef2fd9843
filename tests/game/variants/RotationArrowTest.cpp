/*
 * Moves a finger along the paddle's line and checks how the launch arrow on the ball follows,
 * through the degrees the arrow component keeps and the rotation of the particle object. Aiming
 * adds up the moves from frame to frame, so the tests go through moveTo(), which steps the world
 * after placing the finger. The magnet tests call RotateArrow(false) directly, with a ball
 * position and velocity set by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/support/LevelWorld.h"

namespace {

using testlevel::LevelWorld;

class RotationArrowTest : public testing::Test {
  protected:
    // The start position is read after a first frame, and the targets in the tests are offsets
    // from it.
    void SetUp() override {
        lw.step();
        start = lw.paddle().getStartPosition().x;
    }
    void moveTo(float x, int frames = 1) {
        lw.fingerAtWorldX(x);
        lw.step(frames);
    }
    float arrowAngle() {
        return lw.ballObject().transform().find("Arrows particle")->transform().rotation().eulerZ();
    }

    LevelWorld lw;
    float start = 0.0f;
};

TEST_F(RotationArrowTest, TurnsEighteenDegreesPerUnitThePaddleTargetMoves) {
    moveTo(start + 0.5f);
    moveTo(start + 1.0f);
    // One unit right gives 18 degrees, and the angle from the horizontal is 90 - 18 = 72. Half a
    // unit left of the start gives -9 and 99.
    EXPECT_NEAR(lw.arrow().getLaunchDegree(), 18.0f, 1e-3f);
    EXPECT_NEAR(lw.arrow().getRotDeg(), 72.0f, 1e-3f);
    // Clockwise on screen: the arrow leans right.
    EXPECT_NEAR(arrowAngle(), -18.0f, 1e-3f);
    moveTo(start - 0.25f, 3);
    moveTo(start - 0.5f);
    EXPECT_NEAR(lw.arrow().getLaunchDegree(), -9.0f, 1e-3f);
    EXPECT_NEAR(lw.arrow().getRotDeg(), 99.0f, 1e-3f);
    EXPECT_NEAR(arrowAngle(), 9.0f, 1e-3f);
}

TEST_F(RotationArrowTest, AFrameWithoutAMoveChangesNothing) {
    moveTo(start + 1.0f);
    const float degrees = lw.arrow().getLaunchDegree();
    const int32_t steps = RotationArrowTestAccess::i(lw.arrow());
    const float angle = arrowAngle();
    lw.step(10);
    EXPECT_EQ(lw.arrow().getLaunchDegree(), degrees);
    EXPECT_EQ(RotationArrowTestAccess::i(lw.arrow()), steps);
    EXPECT_EQ(arrowAngle(), angle);
}

TEST_F(RotationArrowTest, APauseSkipsAimingAndTheFirstFrameAfterAddsTheWholeMove) {
    moveTo(start + 0.5f);
    lw.ball().changeIsPaused(true);
    moveTo(start + 1.0f, 5);
    EXPECT_NEAR(lw.arrow().getLaunchDegree(), 9.0f, 1e-3f);
    lw.ball().changeIsPaused(false);
    // The target was last followed at +0.5 with 9 degrees; the move to +1.5 adds 1.0 * 18 at once,
    // which makes 27.
    moveTo(start + 1.5f);
    EXPECT_NEAR(lw.arrow().getLaunchDegree(), 27.0f, 1e-3f);
}

TEST_F(RotationArrowTest, AHiddenArrowStandsStillAfterTheLaunch) {
    moveTo(start + 1.0f);
    lw.launch();
    const float degrees = lw.arrow().getLaunchDegree();
    moveTo(start + 2.0f, 3);
    EXPECT_EQ(lw.arrow().getLaunchDegree(), degrees);
}

TEST_F(RotationArrowTest, ResetsItsRotationAtTheLaunch) {
    moveTo(start + 1.0f);
    lw.launch();
    EXPECT_NEAR(arrowAngle(), 0.0f, 1e-4f);
}

TEST_F(RotationArrowTest, AMagnetCatchPointsAlongTheRelaunchVelocity) {
    lw.ball().setI();
    const engine::Vec3 paddle = lw.obj("paddle").transform().position();
    // The ball sits at (1, 1) from the paddle, so its speed of 10 is turned along that diagonal:
    // 10 / sqrt(2) = 7.071 on each axis, at 45 degrees.
    lw.ballObject().transform().setPosition(paddle + engine::Vec3{1.0f, 1.0f, 0.0f});
    lw.ballBody().setVelocity({0.0f, 10.0f});
    lw.arrow().RotateArrow(false);
    EXPECT_NEAR(lw.arrow().GetBallVelocity().x, 7.0710678f, 1e-3f);
    EXPECT_NEAR(lw.arrow().GetBallVelocity().y, 7.0710678f, 1e-3f);
    EXPECT_NEAR(RotationArrowTestAccess::rotationDegree(lw.arrow()), 45.0f, 1e-3f);
    EXPECT_NEAR(arrowAngle(), -45.0f, 1e-3f);
}

TEST_F(RotationArrowTest, AMagnetCatchAtRestStoresNoVelocity) {
    lw.ball().setI();
    lw.ballBody().setVelocity({0.0f, 0.0f});
    lw.arrow().RotateArrow(false);
    EXPECT_EQ(lw.arrow().GetBallVelocity(), (engine::Vec2{0.0f, 0.0f}));
    // With no speed to turn, the angle is straight up, not an undefined value.
    EXPECT_NEAR(RotationArrowTestAccess::rotationDegree(lw.arrow()), 90.0f, 1e-4f);
}

TEST_F(RotationArrowTest, AimsFromTheStartAgainAfterALostBall) {
    moveTo(start + 1.0f);
    lw.launch();
    lw.loseColider().onTriggerEnter(lw.ballObject());
    lw.stepSeconds(1.6f);
    EXPECT_EQ(RotationArrowTestAccess::i(lw.arrow()), 0);
    // One unit left of the start gives -18; if the 18 degrees from before the loss were kept, the
    // sum would be 0.
    moveTo(start - 1.0f);
    EXPECT_NEAR(lw.arrow().getLaunchDegree(), -18.0f, 1e-3f);
}

}  // namespace
