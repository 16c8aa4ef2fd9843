/*
 * Checks what happens when a ball is lost below the paddle: the cost in lives, the wait, the
 * ball's return and the end of the game. Losing one ball of several costs nothing; losing the last
 * takes a life and either starts a wait of one and a half seconds or, at zero lives, ends the
 * game. The return resets the ball, the paddle and any running power-up. Tests hand balls straight
 * to the trigger handler and then let time pass, so the order of losing, waiting and launching
 * matters; one test lets the ball fall by itself.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/playfield/PowerUp.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::brick;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

// The ball is already in flight when a test begins. After a return it rests on the paddle again,
// so a test that goes on playing has to launch it once more.
class LooseColiderTest : public testing::Test {
  protected:
    void SetUp() override {
        lw.step();
        lw.launch();
    }

    void lose(engine::GameObject& ball) { lw.loseColider().onTriggerEnter(ball); }
    int ballsLeft() { return lw.world().countWithTag("Ball"); }
    auto& slider() { return lw.comp<engine::AudioSource>("Slider"); }
    // The pickup is caught by calling its handler with the paddle, without waiting for it to fall.
    // A failed ASSERT here leaves only this helper, and the calling test carries on.
    void makeThreeBalls() {
        lw.comp<Box>("Sentinel").createPowerUp("ThreeBall");
        lw.world()
            .findWithTag("PowerUpCopy")
            ->getComponent<PowerUp>()
            ->onTriggerEnter(lw.obj("paddle"));
        lw.step();
        ASSERT_EQ(ballsLeft(), 3);
    }

    LevelWorld lw{[] {
        SceneSpec spec;
        spec.objects = {testlevel::sentinelBrick(), brick("brick", 2, 14, "B1")};
        return spec;
    }()};
};

TEST_F(LooseColiderTest, IgnoresAnythingButBalls) {
    lose(lw.obj("Bullet"));
    lose(lw.obj("paddle"));
    EXPECT_EQ(lw.counter().getLives(), 2);
    EXPECT_FALSE(lw.obj("Bullet").isBeingRemoved());
}

TEST_F(LooseColiderTest, TheFirstLostBallCostsALifeAndComesBackAfterOneAndAHalfSeconds) {
    engine::LogCapture log;
    // The finger is placed away from the middle first, so that finding the paddle at its start
    // position after the return tells something.
    lw.fingerAtWorldX(6.0f);
    lw.step();
    lose(lw.ballObject());
    EXPECT_EQ(lw.counter().getLives(), 1);
    // The last ball is not destroyed but parked far below the field, and the same object comes
    // back later.
    EXPECT_LT(lw.ballObject().transform().position().y, -90.0f);
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/lifeLost");
    EXPECT_TRUE(log.contains("maxvelocity= 6"));
    EXPECT_TRUE(log.contains("lifelost ++"));
    lw.stepSeconds(0.35f);
    ASSERT_NE(lw.comp<engine::SkeletonAnimation>("Hearth").track(0), nullptr);
    EXPECT_EQ(lw.comp<engine::SkeletonAnimation>("Hearth").track(0)->animation, "animation");
    EXPECT_EQ(lw.comp<engine::AudioSource>("ball3").clip()->path, "Sounds/brick2Col");
    // The waits add up to 1.35 s here, still short of the return, and the next 0.2 s takes them to
    // 1.55 s.
    lw.stepSeconds(1.0f);
    EXPECT_TRUE(LooseColiderTestAccess::hasLostLife(lw.loseColider()));
    lw.stepSeconds(0.2f);
    EXPECT_FALSE(LooseColiderTestAccess::hasLostLife(lw.loseColider()));
    EXPECT_EQ(lw.ballObject().transform().position().xy(), lw.counter().getStartPosition());
    EXPECT_EQ(lw.obj("paddle").transform().position().xy(), lw.paddle().getStartPosition());
    EXPECT_EQ(lw.ball().getI(), 0);
    EXPECT_FALSE(lw.ball().getIsLaunched());
    EXPECT_TRUE(lw.ballObject().transform().find("Imploding circle")->activeSelf());
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/newBall");
    EXPECT_FALSE(lw.loseColider().IsFinn());
}

TEST_F(LooseColiderTest, TheSecondLostBallEndsTheGame) {
    lose(lw.ballObject());
    // The first loss has left one life. The wait runs past the return at 1.5 s, so there is a ball
    // to launch and lose again.
    lw.stepSeconds(1.6f);
    lw.launch();
    // Capturing starts only now, so the messages of the first loss cannot satisfy the check.
    engine::LogCapture log;
    lose(lw.ballObject());
    EXPECT_EQ(lw.counter().getLives(), 0);
    EXPECT_TRUE(lw.loseColider().IsFinn());
    EXPECT_FALSE(lw.comp<engine::Animator>("GameOver").getBool("watchedAd"));
    EXPECT_FALSE(lw.pause().getCanBePaused());
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/gameOver");
    EXPECT_TRUE(log.contains("gameover ++"));
    // The ball keeps moving for about a second after the end: it still has speed at 0.9 s and none
    // at 1.1 s.
    lw.stepSeconds(0.9f);
    EXPECT_NE(lw.ballBody().velocity(), (engine::Vec2{0.0f, 0.0f}));
    lw.stepSeconds(0.2f);
    EXPECT_EQ(lw.ballBody().velocity(), (engine::Vec2{0.0f, 0.0f}));
    // This is twice the usual wait. A return would have set the value back to 0, as it does after
    // an ordinary loss.
    lw.stepSeconds(3.0f);
    EXPECT_EQ(lw.ball().getI(), 1) << "no ball comes back after the game is over";
}

TEST_F(LooseColiderTest, AfterTheRewardedAdvertTheBallComesBackAndOneMoreLossEndsTheGame) {
    lose(lw.ballObject());
    lw.stepSeconds(1.6f);
    lw.launch();
    lose(lw.ballObject());
    ASSERT_TRUE(lw.loseColider().IsFinn());
    // These two calls stand in for the advert's reward. They give back a life and lift the end of
    // the game, after which the normal wait brings the ball back.
    lw.counter().setLives();
    lw.loseColider().setIsFinn();
    lw.stepSeconds(1.6f);
    EXPECT_EQ(lw.ball().getI(), 0);
    EXPECT_EQ(lw.ballObject().transform().position().xy(), lw.counter().getStartPosition());
    lw.launch();
    lose(lw.ballObject());
    EXPECT_TRUE(lw.loseColider().IsFinn());
}

TEST_F(LooseColiderTest, ExtraBallsGoWithoutCostUntilTheLastOne) {
    makeThreeBalls();
    std::vector<engine::GameObject*> balls = lw.world().findAllWithTag("Ball");
    const int plays = slider().playCount();
    // A step follows each loss so that the ball is really gone before the next one is lost. The
    // play count shows that these losses make no sound on the slider.
    lose(*balls[2]);
    lw.step();
    lose(*balls[0]);
    lw.step();
    EXPECT_EQ(ballsLeft(), 1);
    EXPECT_EQ(lw.counter().getLives(), 2);
    EXPECT_EQ(slider().playCount(), plays);
    // The last ball is looked up again, since two of the pointers collected earlier no longer
    // point to living objects.
    lose(*lw.world().findWithTag("Ball"));
    EXPECT_EQ(lw.counter().getLives(), 1);
    EXPECT_EQ(ballsLeft(), 1);
}

TEST_F(LooseColiderTest, TwoBallsLostInTheSameFrameLeaveOneBallAndCostALife) {
    makeThreeBalls();
    std::vector<engine::GameObject*> balls = lw.world().findAllWithTag("Ball");
    lose(*balls[0]);
    lose(*balls[1]);
    // No step has run, so the lost balls still exist and one of them reports a second contact. It
    // must not count as another ball: after three calls there are still two lives, and only the
    // third ball costs one.
    lose(*balls[1]);
    EXPECT_EQ(lw.counter().getLives(), 2);
    lose(*balls[2]);
    EXPECT_EQ(lw.counter().getLives(), 1);
    lw.step();
    EXPECT_EQ(ballsLeft(), 1);
}

TEST_F(LooseColiderTest, ALostBallClearsPickupsBulletsAndTheGun) {
    lw.comp<Box>("Sentinel").createPowerUp("Magnet");
    lw.paddle().setIsGun(true);
    lw.stepSeconds(0.6f);
    // Without this check the later counts of zero would also hold if the gun had never fired.
    ASSERT_GT(lw.world().countWithTag("BulletCopy"), 0);
    lose(lw.ballObject());
    lw.step();
    EXPECT_EQ(lw.world().countWithTag("BulletCopy"), 0);
    EXPECT_EQ(lw.world().countWithTag("PowerUpCopy"), 0);
    EXPECT_FALSE(lw.paddle().getIsGun());
}

TEST_F(LooseColiderTest, TheReturnEndsTheMagnetSoTheNextMagnetLastsItsFullTime) {
    auto catchMagnet = [&] {
        lw.comp<Box>("Sentinel").createPowerUp("Magnet");
        lw.world()
            .findWithTag("PowerUpCopy")
            ->getComponent<PowerUp>()
            ->onTriggerEnter(lw.obj("paddle"));
    };
    auto arrowColour = [&] {
        return lw.ballObject()
            .transform()
            .find("Arrows particle")
            ->getComponent<engine::ParticleSystem>()
            ->startColor();
    };
    // The first magnet is caught and then cut short by the loss, with part of its time used up.
    catchMagnet();
    ASSERT_TRUE(lw.ball().getIsMagnet());
    EXPECT_EQ(arrowColour(), engine::Color::green());
    lose(lw.ballObject());
    lw.stepSeconds(1.55f);
    EXPECT_FALSE(lw.ball().getIsMagnet());
    // The timer has to be back at 0. Time left over from the first magnet would be taken from the
    // second, which must still hold after 5 s.
    EXPECT_EQ(lw.ball().getBrojacM(), 0.0f);
    EXPECT_EQ(arrowColour(), engine::Color::white());

    catchMagnet();
    lw.stepSeconds(5.0f);
    EXPECT_TRUE(lw.ball().getIsMagnet());
}

TEST_F(LooseColiderTest, ALostFastBallKeepsNoSpeed) {
    // The accessor returns the counter by reference, so the test can write 40 collisions into it
    // without playing them.
    BallTestAccess::collisionCounter(lw.ball()) = 40;
    lw.step(2);
    lw.ball().setFastBall();
    lose(lw.ballObject());
    EXPECT_FALSE(lw.ball().getIsFast());
    // The speed is back at 6 and the collision count at 0, so the next ball does not inherit the
    // old pace.
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), 6.0f);
    EXPECT_EQ(lw.ball().getCollisionCounter(), 0);
}

TEST_F(LooseColiderTest, TheReturnEndsFireModeAndTheBigPaddle) {
    lw.comp<Box>("Sentinel").createPowerUp("FireBall");
    lw.world()
        .findWithTag("PowerUpCopy")
        ->getComponent<PowerUp>()
        ->onTriggerEnter(lw.obj("paddle"));
    lw.comp<Box>("Sentinel").createPowerUp("BigPaddle");
    // The first pickup may still be listed, since no step has run since it was caught. Taking the
    // last entry picks the newer one.
    lw.world()
        .findAllWithTag("PowerUpCopy")
        .back()
        ->getComponent<PowerUp>()
        ->onTriggerEnter(lw.obj("paddle"));
    const float bigScale = lw.obj("paddle").transform().localScale().x;
    lw.step();
    lose(lw.ballObject());
    lw.stepSeconds(1.55f);
    EXPECT_FALSE(lw.ball().getFireBall());
    EXPECT_FALSE(lw.comp<engine::BoxCollider2D>("B1").isTrigger());
    EXPECT_FALSE(lw.paddle().getBigPaddle());
    // The return takes off exactly the 0.2 that the pickup had added to the width.
    EXPECT_NEAR(lw.obj("paddle").transform().localScale().x, bigScale - 0.2f, 1e-5f);
}

TEST_F(LooseColiderTest, TheWaitDoesNotAdvanceWhileTimeIsStopped) {
    lose(lw.ballObject());
    lw.step(10);
    // The wait is under way but far from over, so its value can be compared after time has been
    // stopped.
    const float waited = LooseColiderTestAccess::time(lw.loseColider());
    lw.world().time().setTimeScale(0.0f);
    // Three seconds would be twice the full wait, but with a time scale of 0 nothing is added to
    // it and the ball stays lost.
    lw.stepSeconds(3.0f);
    EXPECT_EQ(LooseColiderTestAccess::time(lw.loseColider()), waited);
    EXPECT_TRUE(LooseColiderTestAccess::hasLostLife(lw.loseColider()));
}

TEST(LooseColider, ABallFallingPastThePaddleIsLostThroughThePhysics) {
    LevelWorld lw;
    lw.step();
    lw.launch();
    // The ball starts low and falls at 6 units per second, so half a second carries it up to 3
    // units down and into the trigger. Exactly one life may go.
    lw.ballObject().transform().setPosition({1.0f, 1.0f, 0.0f});
    lw.ballBody().setVelocity({0.0f, -6.0f});
    lw.stepSeconds(0.5f);
    EXPECT_EQ(lw.counter().getLives(), 1);
}

}  // namespace
