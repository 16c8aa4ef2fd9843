/*
 * Checks how bricks crack, break, score, burst into effects and release pickups. Most tests call a
 * brick's contact handlers directly, so one call is exactly one hit and no physics is involved;
 * the last test sends a real ball through a trigger brick instead. A solid brick takes collisions
 * and counts hits, while a brick switched to a trigger is in fire mode and goes at one touch.
 * Scores are read from the level's counter, and the ball carries the score factor that multiplies
 * them.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playfield/PowerUp.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::brick;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

// One brick of each kind stands in a row at height 14, from x 2 to x 6, next to the sentinel brick
// that the pickup test uses as its source.
SceneSpec withBricks() {
    SceneSpec spec;
    spec.objects = {testlevel::sentinelBrick(),   brick("brick", 2, 14, "B1"),
                    brick("brick2", 3, 14, "B2"), brick("brick3", 4, 14, "B3"),
                    brick("brick4", 5, 14, "B4"), brick("unbreakable", 6, 14, "U")};
    return spec;
}

// The fixture is built anew for each test, so hits, score and ball modes never carry over. One
// frame has run before a test body starts.
class BoxTest : public testing::Test {
  protected:
    void SetUp() override { lw.step(); }

    Box& box(const char* name) { return lw.comp<Box>(name); }
    std::string spriteOf(const char* name) {
        return lw.comp<engine::SpriteRenderer>(name).sprite()->name;
    }
    // Each call makes a fresh copy of the level's Bullet object and tags it as a laser shot.
    engine::GameObject& laserShot() {
        engine::GameObject& shot = lw.world().instantiate(lw.obj("Bullet"), {1, 10, 0}, {});
        shot.setTag("BulletCopy");
        return shot;
    }
    void hit(const char* name, engine::GameObject& by) { box(name).onCollisionEnter({&by}); }

    LevelWorld lw{withBricks()};
};

// The looks are the sprites shown after each hit but the last, so the list needs at least hits - 1
// names; a shorter one would be read past its end. The base is the score before the factor is
// applied.
struct KindCase {
    const char* brick;
    int32_t hits;
    std::vector<std::string> looks;
    int32_t base;
};

class BrickKinds : public testing::TestWithParam<KindCase> {};

TEST_P(BrickKinds, CrackByStageThenBreakForTheirBaseTimesTheScoreFactor) {
    const KindCase c = GetParam();
    LevelWorld lw(withBricks());
    lw.step();
    // The factor starts at 1, so three raises make it 4. B3 then scores 300 * 4 = 1200, and the
    // break itself lifts the factor to 5.
    for (int i = 0; i < 3; ++i) {
        lw.ball().increaseScoreFactor();
    }
    // This stops one hit short of breaking: a brick of three hits goes round twice and must show
    // Brick3_1 and then Brick3_2.
    for (int32_t i = 0; i + 1 < c.hits; ++i) {
        lw.comp<Box>(c.brick).onCollisionEnter({&lw.ballObject()});
        EXPECT_EQ(lw.comp<engine::SpriteRenderer>(c.brick).sprite()->name,
                  c.looks[static_cast<size_t>(i)]);
        EXPECT_FALSE(lw.obj(c.brick).isBeingRemoved());
        EXPECT_EQ(lw.counter().getHighScore(), 0) << "cracks score nothing";
    }
    lw.comp<Box>(c.brick).onCollisionEnter({&lw.ballObject()});
    EXPECT_TRUE(lw.obj(c.brick).isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), c.base * 4);
    EXPECT_EQ(lw.ball().getScoreFactor(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrickKinds,
    testing::Values(KindCase{"B1", 1, {}, 100}, KindCase{"B2", 2, {"Brick2_1"}, 200},
                    KindCase{"B3", 3, {"Brick3_1", "Brick3_2"}, 300},
                    KindCase{"B4", 4, {"Brick4_1", "Brick4_2", "Brick4_3"}, 300}));

TEST_F(BoxTest, AnyOtherKindTakesTwoHits) {
    // No listed kind has 7 hits. The brick then goes at the second hit, yet keeps the sprite and
    // the 200 points of its tag.
    box("B2").numOfHits = 7;
    hit("B2", lw.ballObject());
    EXPECT_EQ(spriteOf("B2"), "Brick2_1");
    hit("B2", lw.ballObject());
    EXPECT_TRUE(lw.obj("B2").isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), 200);
}

// Without the big ball, a three-hit brick that has been struck once would need two more hits.
TEST_F(BoxTest, ABigBallBreaksACrackedBrickAtOnce) {
    hit("B3", lw.ballObject());
    lw.ball().setBigBall(true);
    hit("B3", lw.ballObject());
    EXPECT_TRUE(lw.obj("B3").isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), 300);
}

TEST_F(BoxTest, LaserShotsCountAsHitsAndScoreTheBaseAlone) {
    // B4 stands four hits, and a separate shot delivers each of them.
    for (int i = 0; i < 4; ++i) {
        hit("B4", laserShot());
    }
    EXPECT_TRUE(lw.obj("B4").isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), 300);
}

TEST_F(BoxTest, TheScoreFactorTopsOutAtTen) {
    // Nine raises take the factor from 1 to 10, so the brick scores 100 * 10. The break would make
    // it 11, but the limit holds it at 10.
    for (int i = 0; i < 9; ++i) {
        lw.ball().increaseScoreFactor();
    }
    hit("B1", lw.ballObject());
    EXPECT_EQ(lw.counter().getHighScore(), 1000);
    EXPECT_EQ(lw.ball().getScoreFactor(), 10);
}

TEST_F(BoxTest, IgnoresContactsOfAnythingButBallsAndLaserShots) {
    hit("B1", lw.obj("paddle"));
    hit("B1", lw.obj("TopWall"));
    EXPECT_FALSE(lw.obj("B1").isBeingRemoved());
}

TEST_F(BoxTest, BreakingBurstsSevenEffectsInTheBricksColourForASecond) {
    hit("B2", lw.ballObject());
    // The struck brick is only marked for removal and stays readable until the world steps, so its
    // colour and position can still be compared here.
    const engine::Color brickColour = lw.comp<engine::SpriteRenderer>("B2").color();
    int copies = 0;
    for (const char* name :
         {"Shards1", "Shards2", "Shards3", "Shards4", "Shards5", "Krugovi", "Blic"}) {
        engine::GameObject* copy = lw.world().find(std::string(name) + "(Clone)");
        ASSERT_NE(copy, nullptr) << name;
        ++copies;
        EXPECT_EQ(copy->getComponent<engine::ParticleSystem>()->startColor(), brickColour);
        // Nine times the brick's scale for every tag but "Brick".
        EXPECT_NEAR(copy->transform().localScale().x, 9.0f, 1e-5f);
        EXPECT_EQ(copy->transform().position(), lw.obj("B2").transform().position());
    }
    EXPECT_EQ(copies, 7);
    // The effects last one second, and the extra tenth makes sure that time has passed.
    lw.stepSeconds(1.1f);
    EXPECT_EQ(lw.world().find("Shards1(Clone)"), nullptr);
}

TEST_F(BoxTest, APlainBricksBurstIsTwiceItsScale) {
    // The effects are triggered without a hit, so only their scale is tested: twice the brick's
    // here, against nine times for the tagged kinds.
    box("B1").TriggerSparklesVFX();
    EXPECT_NEAR(lw.world().find("Blic(Clone)")->transform().localScale().x, 2.0f, 1e-5f);
}

TEST_F(BoxTest, BricksLiveOnLayerEleven) {
    EXPECT_EQ(lw.obj("B1").layer(), Box::kLayer);
}

struct RollCase {
    float s;
    const char* kind;
};

class DropKind : public testing::TestWithParam<RollCase> {};

// The upper end of a band belongs to it: 10 still gives BigBall, while 10.5 gives SmallBall.
// Likewise 80 is Speed and 80.01 is already ThreeBall.
TEST_P(DropKind, FollowsTheBandsOfTheSecondRoll) {
    EXPECT_STREQ(Box::pickupForRoll(GetParam().s), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Bands, DropKind,
                         testing::Values(RollCase{1.0f, "BigBall"}, RollCase{10.0f, "BigBall"},
                                         RollCase{10.5f, "SmallBall"}, RollCase{20.0f, "SmallBall"},
                                         RollCase{30.0f, "BigPaddle"},
                                         RollCase{40.0f, "SmallPaddle"},
                                         RollCase{50.0f, "FireBall"}, RollCase{60.0f, "LaserGun"},
                                         RollCase{70.0f, "Magnet"}, RollCase{80.0f, "Speed"},
                                         RollCase{80.01f, "ThreeBall"},
                                         RollCase{90.0f, "ThreeBall"}));

// A larger bound makes a drop rarer. The first argument, the fire ball, triples it, from 100 to
// 300. The second tells whether there is room for another pickup; false multiplies the bound by
// ten, so both together give 3000.
TEST(DropChance, IsRarerWithAFireBallAndWithFivePickupsFalling) {
    EXPECT_EQ(Box::dropBound(false, true), 100.0f);
    EXPECT_EQ(Box::dropBound(false, false), 1000.0f);
    EXPECT_EQ(Box::dropBound(true, true), 300.0f);
    EXPECT_EQ(Box::dropBound(true, false), 3000.0f);
}

// Values outside the band move to its nearer edge, so 7.2 becomes 6.93 and -0.4 becomes 0.03. The
// edges themselves and anything between them stay unchanged.
TEST(PickupX, IsClampedToTheDropBand) {
    EXPECT_EQ(Box::clampPickupX(7.2f), 6.93f);
    EXPECT_EQ(Box::clampPickupX(-0.4f), 0.03f);
    EXPECT_EQ(Box::clampPickupX(0.03f), 0.03f);
    EXPECT_EQ(Box::clampPickupX(6.93f), 6.93f);
    EXPECT_EQ(Box::clampPickupX(3.5f), 3.5f);
}

TEST_F(BoxTest, AReleasedPickupFallsFromTheBrickAsAScaledTaggedCopy) {
    // The kind is passed in directly, which leaves the random rolls out of the test. The sentinel
    // stands to the right of the drop band, so the pickup's x is pulled in to 6.93 while its
    // height stays that of the brick.
    box("Sentinel").createPowerUp("Magnet");
    engine::GameObject* pickup = lw.world().findWithTag("PowerUpCopy");
    ASSERT_NE(pickup, nullptr);
    const engine::Vec3 at = pickup->transform().position();
    EXPECT_EQ(at.x, 6.93f);
    EXPECT_EQ(at.y, 16.5f);
    EXPECT_EQ(at.z, -2.0f);
    EXPECT_EQ(pickup->transform().localScale(), (engine::Vec3{0.225f, 0.225f, 0.225f}));
    EXPECT_EQ(pickup->getComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{0.0f, -5.0f}));
    EXPECT_EQ(pickup->getComponent<engine::SpriteRenderer>()->sprite()->name, "Magnet");
    EXPECT_TRUE(pickup->getComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_NE(pickup->getComponent<PowerUp>(), nullptr);
    lw.step(30);
    EXPECT_LT(pickup->transform().position().y, 16.5f - 2.5f) << "it falls under gravity";
}

TEST_F(BoxTest, InFireModeAnyBreakableBrickGoesAtOneTouchForAFlatHundred) {
    auto& collider = lw.comp<engine::BoxCollider2D>("B4");
    collider.setTrigger(true);
    // Four raises make the factor 5, which would show if it were applied. The score stays at 100
    // instead of 300 * 5, the factor is not raised, and a single touch replaces the four hits.
    for (int i = 0; i < 4; ++i) {
        lw.ball().increaseScoreFactor();
    }
    box("B4").onTriggerEnter(lw.ballObject());
    EXPECT_TRUE(lw.obj("B4").isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), 100);
    EXPECT_EQ(lw.ball().getScoreFactor(), 5);
}

TEST_F(BoxTest, ALaserShotEnteringABrickInFireModeGoesWithIt) {
    // In fire mode even a two-hit brick goes at the first shot, and the shot is used up with it.
    lw.comp<engine::BoxCollider2D>("B2").setTrigger(true);
    engine::GameObject& shot = laserShot();
    box("B2").onTriggerEnter(shot);
    EXPECT_TRUE(shot.isBeingRemoved());
    EXPECT_TRUE(lw.obj("B2").isBeingRemoved());
}

TEST_F(BoxTest, AnUnbreakableTriggerLetsAnythingButABigFireBallPass) {
    engine::GameObject& u = lw.obj("U");
    // The test gives the unbreakable object its own Box and trigger collider. A fire ball that is
    // not big passes, and so does a laser shot; only big and fire together remove the brick, and
    // that scores nothing.
    auto* box = u.addComponent<Box>();
    u.addComponent<engine::BoxCollider2D>()->setTrigger(true);
    lw.ball().setFireBall(true);
    box->onTriggerEnter(lw.ballObject());
    box->onTriggerEnter(laserShot());
    EXPECT_FALSE(u.isBeingRemoved());
    lw.ball().setBigBall(true);
    box->onTriggerEnter(lw.ballObject());
    EXPECT_TRUE(u.isBeingRemoved());
    EXPECT_EQ(lw.counter().getHighScore(), 0);
}

TEST_F(BoxTest, FireModeEndsAfterFiveSecondsOnTheBricksOwnTimer) {
    lw.stepSeconds(0.1f);  // long enough for an idle brick to leave the per-frame calls
    // As the fire-ball pickup does it.
    lw.comp<engine::BoxCollider2D>("B1").setTrigger(true);
    box("B1").setFireBallCounter(0.0f);
    lw.ball().setFireBall(true);
    lw.ballObject().transform().find("PS-Glow")->setActive(true);
    lw.comp<engine::SpriteRenderer>("ball3").setColor(engine::Color::red());
    // The two waits bracket the limit: at 4.9 s the brick is still a trigger, and at 5.1 s it is
    // solid again. The same timer also takes the fire look off the ball, its red colour and its
    // glow included.
    lw.stepSeconds(4.9f);
    EXPECT_TRUE(lw.comp<engine::BoxCollider2D>("B1").isTrigger());
    lw.stepSeconds(0.2f);
    EXPECT_FALSE(lw.comp<engine::BoxCollider2D>("B1").isTrigger());
    EXPECT_FALSE(lw.ball().getFireBall());
    EXPECT_EQ(lw.comp<engine::SpriteRenderer>("ball3").color(), engine::Color::white());
    EXPECT_FALSE(lw.ballObject().transform().find("PS-Glow")->activeSelf());
}

TEST_F(BoxTest, ABallPassesThroughABrickInFireModeAndBreaksIt) {
    // Through the real physics: a trigger brick right above a rising ball.
    lw.comp<engine::BoxCollider2D>("B1").setTrigger(true);
    lw.ball().setI();
    lw.ballObject().transform().setPosition({2.0f, 13.0f, 0.0f});
    lw.ballBody().setVelocity({0.0f, 6.0f});
    // The brick is destroyed while time runs, so a plain reference to it would dangle. This handle
    // turns false instead.
    engine::Ref<engine::GameObject> b1 = lw.obj("B1").ref();
    // At 6 units per second the ball covers 3 units in this time, enough to cross a brick whose
    // centre is 1 unit above it.
    lw.stepSeconds(0.5f);
    EXPECT_FALSE(b1);
    EXPECT_GT(lw.ballBody().velocity().y, 0.0f) << "no bounce off a trigger";
    EXPECT_EQ(lw.counter().getHighScore(), 100);
}

}  // namespace
