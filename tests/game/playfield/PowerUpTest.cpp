/*
 * Checks what each kind of pickup does to the balls, the paddle, the bricks and the sound source.
 * A pickup is created through a brick's Box component, then usually handed straight to its trigger
 * handler with the paddle as the other object, so the effect can be read without waiting for the
 * fall. The effects live on as flags, counters, scales and factors in Ball and Paddle, and
 * stepSeconds runs them out. Two tests let the physics move the pickups instead, and the last also
 * counts Box2D bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playfield/PowerUp.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::brick;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

// Holds two breakable bricks and an unbreakable one beside the sentinel, so the fire ball test can
// tell bricks that change from one that must not.
SceneSpec withPickupBricks() {
    SceneSpec spec;
    spec.objects = {testlevel::sentinelBrick(), brick("brick", 2, 14, "B1"),
                    brick("brick4", 3, 14, "B4"), brick("unbreakable", 6, 14, "U")};
    return spec;
}

class PowerUpTest : public testing::Test {
  protected:
    void SetUp() override { lw.step(); }

    // Relies on findAllWithTag listing the newest object last, since earlier pickups may still be
    // falling. At least one pickup must exist, because back() on an empty vector is undefined.
    engine::GameObject& drop(const std::string& kind) {
        lw.comp<Box>("Sentinel").createPowerUp(kind);
        std::vector<engine::GameObject*> falling = lw.world().findAllWithTag("PowerUpCopy");
        return *falling.back();
    }
    // The pickup lands on the paddle.
    void catchPickup(const std::string& kind) {
        // The handler is called directly, so the pickup's own position plays no part. Removal is
        // only marked at this point, which is why the reference can still be asked about it.
        engine::GameObject& pickup = drop(kind);
        pickup.getComponent<PowerUp>()->onTriggerEnter(lw.obj("paddle"));
        EXPECT_TRUE(pickup.isBeingRemoved());
    }
    float ballScale() { return lw.ballObject().transform().localScale().x; }
    float paddleScale() { return lw.obj("paddle").transform().localScale().x; }
    auto& slider() { return lw.comp<engine::AudioSource>("Slider"); }

    LevelWorld lw{withPickupBricks()};
};

// Neither the ball nor the bottom collider may use up the pickup or start its effect.
TEST_F(PowerUpTest, OnlyThePaddleCatches) {
    engine::GameObject& pickup = drop("BigBall");
    pickup.getComponent<PowerUp>()->onTriggerEnter(lw.ballObject());
    pickup.getComponent<PowerUp>()->onTriggerEnter(lw.obj("LoseColider"));
    EXPECT_FALSE(pickup.isBeingRemoved());
    EXPECT_FALSE(lw.ball().getBigBall());
}

TEST_F(PowerUpTest, AFallingPickupIsCaughtThroughThePhysics) {
    engine::GameObject& pickup = drop("BigPaddle");
    const engine::Vec3 paddle = lw.obj("paddle").transform().position();
    // Placed two units straight above the paddle, so one second of stepping is enough for it to
    // fall and be caught.
    pickup.transform().setPosition({paddle.x, paddle.y + 2.0f, -2.0f});
    // The pickup is gone after the steps, so a Ref is kept; it tests false once its object no
    // longer exists, where the plain reference would dangle.
    engine::Ref<engine::GameObject> ref = pickup.ref();
    lw.stepSeconds(1.0f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(lw.paddle().getBigPaddle());
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/bigPaddle");
}

// The second catch at three seconds puts the counter back to zero and adds no scale. The ball is
// then still big 4.9 seconds later, 7.9 seconds after the first catch, and normal again at 5.1.
TEST_F(PowerUpTest, TwoBigBallsWithinFiveSecondsGrowTheBallOnceAndRestartItsTime) {
    const float normal = ballScale();
    catchPickup("BigBall");
    lw.stepSeconds(3.0f);
    catchPickup("BigBall");
    EXPECT_NEAR(ballScale(), normal + 0.1f, 1e-5f);
    EXPECT_EQ(lw.ball().getBrojacB(), 0.0f);
    lw.stepSeconds(4.9f);
    EXPECT_TRUE(lw.ball().getBigBall());
    lw.stepSeconds(0.2f);
    EXPECT_FALSE(lw.ball().getBigBall());
    EXPECT_NEAR(ballScale(), normal, 1e-5f);
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/bigBall");
}

// Opposite sizes cancel out instead of replacing each other: both flags end up false, and the
// small ball's counter stays at zero through a further second.
TEST_F(PowerUpTest, SmallBallOnABigBallMakesItNormalWithNoTimerRunning) {
    const float normal = ballScale();
    catchPickup("BigBall");
    catchPickup("SmallBall");
    EXPECT_NEAR(ballScale(), normal, 1e-5f);
    EXPECT_FALSE(lw.ball().getBigBall());
    EXPECT_FALSE(lw.ball().getSmallBall());
    lw.stepSeconds(1.0f);
    EXPECT_EQ(lw.ball().getBrojacS(), 0.0f);
}

// The factor is the value that travelBand takes: -0.3 widens the band for a small paddle, and it
// must return to zero along with the scale or the band would no longer match the paddle.
TEST_F(PowerUpTest, BigPaddleOnASmallPaddleMakesItNormal) {
    const float normal = paddleScale();
    catchPickup("SmallPaddle");
    EXPECT_TRUE(lw.paddle().getSmallPaddle());
    EXPECT_FLOAT_EQ(lw.paddle().getFactor(), -0.3f);
    catchPickup("BigPaddle");
    EXPECT_NEAR(paddleScale(), normal, 1e-5f);
    EXPECT_FALSE(lw.paddle().getSmallPaddle());
    EXPECT_FALSE(lw.paddle().getBigPaddle());
    EXPECT_EQ(lw.paddle().getFactor(), 0.0f);
}

// The same cancelling in the other order, starting from a factor of 0.3.
TEST_F(PowerUpTest, SmallPaddleOnABigPaddleMakesItNormal) {
    const float normal = paddleScale();
    catchPickup("BigPaddle");
    EXPECT_FLOAT_EQ(lw.paddle().getFactor(), 0.3f);
    catchPickup("SmallPaddle");
    EXPECT_NEAR(paddleScale(), normal, 1e-5f);
    EXPECT_FALSE(lw.paddle().getBigPaddle());
    EXPECT_EQ(lw.paddle().getFactor(), 0.0f);
}

// Each copy is shifted by half a unit on both axes and its velocity by two: from (3, 4) the first
// gets (5, 6) and the second (1, 2). The original stays first in the tag list, so the copies are
// at 1 and 2. They also take over the launched state and the magnet counter, set to 2.0 here so
// that a copied value differs from a fresh zero.
TEST_F(PowerUpTest, ThreeBallCopiesAFlyingBallUpRightAndDownLeftOfIt) {
    lw.launch();
    lw.ballObject().transform().setPosition({4.0f, 8.0f, 0.0f});
    lw.ballBody().setVelocity({3.0f, 4.0f});
    lw.ball().setBrojacM(2.0f);
    catchPickup("ThreeBall");
    std::vector<engine::GameObject*> balls = lw.world().findAllWithTag("Ball");
    ASSERT_EQ(balls.size(), 3u);
    engine::GameObject& a = *balls[1];
    engine::GameObject& b = *balls[2];
    EXPECT_EQ(a.transform().position().xy(), (engine::Vec2{4.5f, 8.5f}));
    EXPECT_EQ(b.transform().position().xy(), (engine::Vec2{3.5f, 7.5f}));
    EXPECT_EQ(a.getComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{5.0f, 6.0f}));
    EXPECT_EQ(b.getComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{1.0f, 2.0f}));
    for (engine::GameObject* copy : {&a, &b}) {
        Ball& ball = *copy->getComponent<Ball>();
        EXPECT_EQ(ball.getI(), 1);
        EXPECT_TRUE(ball.getIsLaunched());
        EXPECT_EQ(ball.getBrojacM(), 2.0f);
        EXPECT_EQ(copy->layer(), lw.ballObject().layer());
        EXPECT_FALSE(copy->transform().find("Imploding circle")->activeSelf());
        EXPECT_FALSE(copy->transform().find("Arrows particle")->activeSelf());
    }
    // The copies fly on with the others, at the balls' speed.
    lw.step(3);
    // The copy set off at about 7.8, the length of (5, 6), and has been brought to a speed of 6
    // within three steps.
    EXPECT_NEAR(a.getComponent<engine::Rigidbody2D>()->velocity().magnitude(), 6.0f, 1e-4f);
}

// A held ball sits on the paddle, so a copy sent down and left would run into it. Both copies
// start half a unit above the ball, one to each side, and leave with (10, 10) and (-10, 10).
TEST_F(PowerUpTest, ThreeBallWhileTheMagnetHoldsTheBallSendsBothCopiesUpward) {
    lw.launch();
    lw.ball().setIsMagnet(true);
    const engine::Vec3 paddle = lw.obj("paddle").transform().position();
    lw.ballObject().transform().setPosition(paddle + engine::Vec3{0.0f, 0.4f, 0.0f});
    lw.ballBody().setVelocity({0.0f, -6.0f});
    // The ball is set just above the paddle, moving down, and the collision is reported by hand,
    // so the hold does not depend on when the physics finds the contact.
    lw.ball().onCollisionEnter({&lw.obj("paddle")});
    ASSERT_TRUE(lw.arrow().GetIsTouchingMagnet());
    // Read after the collision, so the expected places are measured from where the held ball
    // rests.
    const engine::Vec2 at = lw.ballObject().transform().position().xy();
    catchPickup("ThreeBall");
    std::vector<engine::GameObject*> balls = lw.world().findAllWithTag("Ball");
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_EQ(balls[1]->transform().position().xy(), (at + engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(balls[2]->transform().position().xy(), (at + engine::Vec2{-0.5f, 0.5f}));
    EXPECT_EQ(balls[1]->getComponent<engine::Rigidbody2D>()->velocity(),
              (engine::Vec2{10.0f, 10.0f}));
    EXPECT_EQ(balls[2]->getComponent<engine::Rigidbody2D>()->velocity(),
              (engine::Vec2{-10.0f, 10.0f}));
    EXPECT_TRUE(balls[1]->getComponent<Ball>()->getIsMagnet());
}

// As triggers, bricks no longer push the ball back, so it passes through them. The unbreakable
// brick has to stay solid.
TEST_F(PowerUpTest, FireBallTurnsEveryBreakableBrickIntoATriggerAndEveryBallRed) {
    catchPickup("FireBall");
    EXPECT_TRUE(lw.comp<engine::BoxCollider2D>("B1").isTrigger());
    EXPECT_TRUE(lw.comp<engine::BoxCollider2D>("B4").isTrigger());
    EXPECT_FALSE(lw.comp<engine::BoxCollider2D>("U").isTrigger());
    EXPECT_TRUE(lw.ball().getFireBall());
    EXPECT_EQ(lw.comp<engine::SpriteRenderer>("ball3").color(), engine::Color::red());
    for (const char* child : {"PS-trail", "PS-Glow", "PS-Bubbles", "PS-Bubbles1"}) {
        EXPECT_TRUE(lw.ballObject().transform().find(child)->activeSelf()) << child;
    }
    // Four bricks are in the scene, and the expected count of three fits leaving out the
    // unbreakable one.
    EXPECT_EQ(BallTestAccess::numberOfBricks(lw.ball()), 3);
}

// Eight seconds after the first catch the bricks are still triggers, because the second catch came
// only four seconds ago. A further 1.1 seconds passes the five and ends both the triggers and the
// fire state.
TEST_F(PowerUpTest, ASecondFireBallRestartsTheBricksFiveSeconds) {
    catchPickup("FireBall");
    lw.stepSeconds(4.0f);
    catchPickup("FireBall");
    lw.stepSeconds(4.0f);
    EXPECT_TRUE(lw.comp<engine::BoxCollider2D>("B1").isTrigger());
    lw.stepSeconds(1.1f);
    EXPECT_FALSE(lw.comp<engine::BoxCollider2D>("B1").isTrigger());
    EXPECT_FALSE(lw.ball().getFireBall());
}

// The second catch at three seconds resets the gun's counter, so the gun lasts until five seconds
// after that catch: on at 4.9, off at 5.1.
TEST_F(PowerUpTest, LaserGunWhileTheGunIsOnOnlyRestartsItsTime) {
    catchPickup("LaserGun");
    EXPECT_TRUE(lw.paddle().getIsGun());
    lw.stepSeconds(3.0f);
    catchPickup("LaserGun");
    EXPECT_EQ(lw.paddle().getBrojacG(), 0.0f);
    lw.stepSeconds(4.9f);
    EXPECT_TRUE(lw.paddle().getIsGun());
    lw.stepSeconds(0.2f);
    EXPECT_FALSE(lw.paddle().getIsGun());
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/laserGunCol");
}

TEST_F(PowerUpTest, MagnetMakesEveryBallMagneticWithGreenArrows) {
    catchPickup("Magnet");
    EXPECT_TRUE(lw.ball().getIsMagnet());
    auto* arrows =
        lw.ballObject().transform().find("Arrows particle")->getComponent<engine::ParticleSystem>();
    EXPECT_EQ(arrows->startColor(), engine::Color::green());
    // Four seconds in, the magnet is still running, so the zero read after the second catch must
    // come from a restart.
    lw.stepSeconds(4.0f);
    catchPickup("Magnet");
    EXPECT_EQ(lw.ball().getBrojacM(), 0.0f) << "a second magnet starts the ten seconds again";
}

// A second catch while the balls are fast restarts the counter but leaves the maximum at 9; the
// increase does not build up. The expected clip is the one named for the magnet.
TEST_F(PowerUpTest, SpeedMakesBallsFastAndPlaysTheMagnetSound) {
    catchPickup("Speed");
    EXPECT_TRUE(lw.ball().getIsFast());
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), 9.0f);
    EXPECT_EQ(slider().clip()->path, "Sounds/Sfx/magnet");
    lw.stepSeconds(2.0f);
    catchPickup("Speed");
    EXPECT_FLOAT_EQ(lw.ball().getMaxVelocity(), 9.0f);
    EXPECT_EQ(lw.ball().getBrojacFast(), 0.0f);
}

// The pickup is still removed, which catchPickup checks, but it plays no sound.
TEST_F(PowerUpTest, APickupOfNoKnownKindGoesWithoutEffect) {
    catchPickup("Nothing");
    EXPECT_FALSE(lw.ball().getBigBall());
    EXPECT_EQ(slider().playCount(), 0);
}

// The clip is chosen whether or not sound is on; only the playing depends on the saved switch. The
// test has its own world because the fixture steps before a test could change the record.
TEST(PowerUp, WithSoundEffectsOffTheClipIsSetButNothingPlays) {
    SceneSpec spec;
    LevelWorld lw(spec);
    lw.saveRecord([](SaveState& s) { s.sfxOn = false; });
    lw.step();
    lw.comp<Box>("Sentinel").createPowerUp("BigBall");
    engine::GameObject& pickup = *lw.world().findWithTag("PowerUpCopy");
    pickup.getComponent<PowerUp>()->onTriggerEnter(lw.obj("paddle"));
    auto& slider = lw.comp<engine::AudioSource>("Slider");
    EXPECT_EQ(slider.clip()->path, "Sounds/Sfx/bigBall");
    EXPECT_EQ(slider.playCount(), 0);
}

// The template's parts are checked before any step, so they must be there from creation. The cast
// then counts colliders of any kind on the copy, which would show a second one added when the copy
// starts.
TEST(PowerUp, TheTemplateGetsItsBodyAndTriggerAtCreationAndCopiesCarryThem) {
    LevelWorld lw;
    engine::GameObject& original = lw.obj("New Game Object");
    EXPECT_NE(original.getComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_TRUE(original.getComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_EQ(original.getComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Dynamic);
    lw.step();
    lw.comp<Box>("Sentinel").createPowerUp("Magnet");
    engine::GameObject& copy = *lw.world().findWithTag("PowerUpCopy");
    int colliders = 0;
    for (const auto& c : copy.components()) {
        colliders += dynamic_cast<engine::Collider2D*>(c.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(colliders, 1) << "a copy is not given a second collider";
}

}  // namespace

// The bodies the physics holds for an object (zero when it is parked outside the physics world).
int bodiesOf(engine::World& world, const engine::GameObject& o) {
    // Walks the Box2D body list and reads the first fixture's user data as a Collider2D pointer,
    // so fixtures in this world must carry such a pointer or zero. Bodies without a fixture and
    // disabled bodies are not counted.
    int n = 0;
    for (b2Body* b = world.physics().box2d().GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2Fixture* f = b->GetFixtureList();
        auto* c = f != nullptr ? reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer)
                               : nullptr;
        n += c != nullptr && &c->gameObject() == &o && b->IsEnabled() ? 1 : 0;
    }
    return n;
}

// Drops 120 pickups half a second apart, each moved away from the paddle. A new pickup has no body
// until the next step, then exactly one. With two drops a second, the allowance of ten extra
// bodies gives each about five seconds in the playfield.
TEST_F(PowerUpTest, MissedPickupsLeaveThePlayfieldAndTheBodyCountStaysBounded) {
    lw.stepSeconds(0.1f);
    // The pickup template waits off the board without a body.
    EXPECT_EQ(bodiesOf(lw.world(), lw.obj("New Game Object")), 0);
    const size_t bodiesAtStart = lw.world().physics().bodyCount();
    size_t most = 0;
    for (int i = 0; i < 120; ++i) {
        engine::GameObject& pickup = drop(i % 2 ? "Speed" : "Magnet");
        EXPECT_EQ(bodiesOf(lw.world(), pickup), 0);            // until the next step
        pickup.transform().setPosition({0.5f, 14.0f, -2.0f});  // far from the paddle
        lw.stepSeconds(0.5f);
        EXPECT_EQ(bodiesOf(lw.world(), pickup), 1) << "pickup " << i << " falls";
        most = std::max(most, lw.world().physics().bodyCount());
    }
    // Gives the last pickups time to fall out, so the counts below must return exactly to where
    // they began.
    lw.stepSeconds(10.0f);
    // A minute of pickups, none caught: a few falling at any time, none left at the end.
    EXPECT_LE(most, bodiesAtStart + 10);
    EXPECT_EQ(lw.world().countWithTag("PowerUpCopy"), 0);
    EXPECT_EQ(lw.world().physics().bodyCount(), bodiesAtStart);
}
