/*
 * Strikes switches and diamonds by calling their collision handlers with a chosen striker, then
 * checks their state, the animation on their skeleton and the count in the level state.
 * TargetLevel holds the level and the helpers for this. A struck object changes at once, while the
 * level's count, the win and the reaction of the other targets are read after a further step. One
 * test lets the ball fly instead, to show that the physics reaches the same handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "game/support/LevelWorld.h"
#include "game/variants/Diamonds.h"
#include "game/variants/Switch.h"

// Switch and diamond levels built from the shipped kinds, struck the way the physics reports it.
namespace {

using testlevel::brick;
using testlevel::counterFields;
using testlevel::json;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

// The target may be lower than the three switches placed: with 1, a single strike reaches it while
// B and C are still off. The plain brick is there to be cleared by a win.
SceneSpec switchLevel(int numOfSwitches) {
    SceneSpec spec;
    spec.objects = {brick("brick", 0.4f, 12.0f, "Left over"), brick("switch", 1.0f, 14.0f, "A"),
                    brick("switch", 4.0f, 14.0f, "B"), brick("switch", 7.0f, 14.0f, "C")};
    spec.overrides = counterFields({{"typeOfGame", "Switch"}, {"numOfSwitches", numOfSwitches}});
    return spec;
}

SceneSpec diamondLevel(int numOfDiamonds) {
    SceneSpec spec;
    spec.objects = {brick("diamond", 2.0f, 14.0f, "D1"), brick("diamond", 6.0f, 14.0f, "D2")};
    spec.overrides = counterFields({{"typeOfGame", "Diamonds"}, {"numOfDiamonds", numOfDiamonds}});
    return spec;
}

// Owns one level and steps it once on construction, so its objects have had a frame before the
// first strike.
class TargetLevel {
  public:
    explicit TargetLevel(const SceneSpec& spec) : lw(spec) { lw.step(); }

    // Makes a bare object that differs from others only by its tag, which is what the targets tell
    // strikers apart by.
    engine::GameObject& make(const std::string& tag) {
        engine::GameObject& o = lw.world().createObject("Shot " + tag);
        o.setTag(tag);
        return o;
    }
    // The handler runs inside this call, so the target's own state can be read straight after it
    // without a step.
    template <class Target>
    void strike(const std::string& target, engine::GameObject& by) {
        engine::Collision hit;
        hit.gameObject = &by;
        lw.comp<Target>(target).onCollisionEnter(hit);
    }
    void strikeWithBall(const std::string& target) { strike<Switch>(target, lw.ballObject()); }
    // Gives an empty string when nothing is on track 0, so a comparison fails instead of reading a
    // null track.
    std::string lastAnimation(const std::string& object) {
        const auto* track = lw.comp<engine::SkeletonAnimation>(object).track(0);
        return track != nullptr ? track->animation : "";
    }
    int32_t on(const std::string& s) { return lw.comp<Switch>(s).getOnOff(); }

    LevelWorld lw;
};

TEST(Switch, OnlyAllSwitchesOnAtOnceWinAndThenNoStrikeChangesThem) {
    TargetLevel t(switchLevel(3));
    struct Step {
        const char* strike;
        std::vector<int32_t> after;  // A, B, C
        const char* played;
    };
    // The second strike on A turns it off again, so three switches have been on in turn but never
    // all at once, and the level is not won.
    const Step steps[] = {{"A", {1, 0, 0}, "Off-On"},
                          {"B", {1, 1, 0}, "Off-On"},
                          {"A", {0, 1, 0}, "On-Off"},
                          {"C", {0, 1, 1}, "Off-On"}};
    for (const Step& s : steps) {
        t.strikeWithBall(s.strike);
        t.lw.step();
        EXPECT_EQ((std::vector<int32_t>{t.on("A"), t.on("B"), t.on("C")}), s.after) << s.strike;
        EXPECT_EQ(t.lastAnimation(s.strike), s.played) << s.strike;
        EXPECT_FALSE(t.lw.counter().hasWon());
    }
    // Counts the switches still missing: a target of 3 less B and C, which are on.
    EXPECT_EQ(t.lw.counter().getCounter(), 1);
    t.strikeWithBall("A");
    t.lw.step();
    EXPECT_EQ(t.on("A"), 1);
    EXPECT_TRUE(t.lw.counter().hasWon());
    // The won level has taken its ball away; another one strikes.
    engine::GameObject& ball = t.make("Ball");
    // Both kinds of striker that can flip a switch hit all three, and B twice; a single flip that
    // got through would leave a 0 below.
    for (const char* s : {"A", "B", "C", "B"}) {
        t.strike<Switch>(s, ball);
        t.strike<Switch>(s, t.make("BulletCopy"));
    }
    EXPECT_EQ((std::vector<int32_t>{t.on("A"), t.on("B"), t.on("C")}),
              (std::vector<int32_t>{1, 1, 1}));
    t.lw.step(3);
    EXPECT_FALSE(t.lw.world().find("Left over")) << "a won switch level clears its bricks";
}

TEST(Switch, ALaserBulletFlipsLikeTheBallAndOtherObjectsLeaveItAlone) {
    TargetLevel t(switchLevel(3));
    engine::GameObject& laser = t.make("BulletCopy");
    t.strike<Switch>("A", laser);
    EXPECT_EQ(t.on("A"), 1);
    // The switch must leave this object in place, unlike one tagged "Bullet".
    EXPECT_FALSE(laser.isBeingRemoved()) << "the laser bullet removes itself";

    engine::GameObject& stray = t.make("PowerUpCopy");
    t.strike<Switch>("B", stray);
    EXPECT_EQ(t.on("B"), 0);
    EXPECT_FALSE(stray.isBeingRemoved());
}

TEST(Switch, AnObjectTaggedBulletIsRemovedEvenOnceEverySwitchIsOn) {
    TargetLevel t(switchLevel(1));
    t.strikeWithBall("A");
    ASSERT_EQ(t.on("A"), 1);
    engine::GameObject& bullet = t.make("Bullet");
    // B is off and would flip if the target of one were not already reached through A. Removing
    // the bullet does not depend on that.
    t.strike<Switch>("B", bullet);
    EXPECT_TRUE(bullet.isBeingRemoved());
    EXPECT_EQ(t.on("B"), 0) << "with the target reached nothing flips";
}

TEST(Switch, TheBallFlipsASwitchThroughRealPhysics) {
    SceneSpec spec = switchLevel(3);
    spec.objects = {testlevel::sentinelBrick(), brick("switch", 4.2f, 6.0f, "A"),
                    brick("switch", 1.0f, 14.0f, "B"), brick("switch", 7.0f, 14.0f, "C")};
    TargetLevel t(spec);
    t.lw.launch();
    int frames = 0;
    // Gives up after 180 frames so that a miss fails the test instead of hanging it. The loop ends
    // in the frame of the hit, so the velocity below is the one just after the bounce.
    while (t.on("A") == 0 && frames++ < 180) {
        t.lw.step();
    }
    EXPECT_EQ(t.on("A"), 1) << "the ball leaves straight up into the switch above it";
    EXPECT_LT(t.lw.ballBody().velocity().y, 0.0f) << "and bounces off it";
}

TEST(Diamonds, ASecondStrikeWithinASecondIsNotCountedOneAfterASecondIs) {
    TargetLevel t(diamondLevel(10));
    auto& d1 = t.lw.comp<Diamonds>("D1");
    t.strike<Diamonds>("D1", t.lw.ballObject());
    EXPECT_EQ(t.lastAnimation("D1"), "explosion");
    t.lw.stepSeconds(0.5f);
    engine::GameObject& laser = t.make("BulletCopy");
    // Both strikes come 0.5 s after the first and are ignored. They must not restart the rest
    // either: the next strike comes at 0.5 + 0.55 = 1.05 s and counts, though only 0.55 s after
    // these.
    t.strike<Diamonds>("D1", laser);
    t.strike<Diamonds>("D1", t.lw.ballObject());
    EXPECT_EQ(d1.getNumOfBrokenDiamonds(), 1);
    EXPECT_TRUE(laser.isBeingRemoved()) << "a laser bullet on a resting diamond still goes";
    t.lw.stepSeconds(0.55f);
    t.strike<Diamonds>("D1", t.lw.ballObject());
    EXPECT_EQ(d1.getNumOfBrokenDiamonds(), 2);
    t.strike<Diamonds>("D1", t.make("PowerUpCopy"));
    EXPECT_EQ(d1.getNumOfBrokenDiamonds(), 2);
    t.lw.step();
    // Two counted hits against a target of ten leave 8; the power-up and the two early strikes
    // took nothing off.
    EXPECT_EQ(t.lw.counter().getCounter(), 8);
}

TEST(Diamonds, ThreeAndTwoHitsWinATargetOfFiveWithBothDiamondsExploding) {
    TargetLevel t(diamondLevel(5));
    // Waits out the diamond's rest after the hit, so that all three strikes on D1 count.
    auto hitD1 = [&] {
        t.strike<Diamonds>("D1", t.lw.ballObject());
        t.lw.stepSeconds(1.05f);
    };
    for (int i = 0; i < 3; ++i) {
        hitD1();
    }
    t.strike<Diamonds>("D2", t.lw.ballObject());
    t.lw.stepSeconds(1.05f);
    // Three hits on D1 and one on D2 make four of five; the hits of both diamonds go into one sum.
    EXPECT_FALSE(t.lw.counter().hasWon());
    EXPECT_EQ(t.lastAnimation("D1"), "explosion");

    t.strike<Diamonds>("D2", t.lw.ballObject());
    EXPECT_EQ(t.lastAnimation("D2"), "explosion final") << "the fifth hit, at once";
    // D1 was not struck, so it still shows its last ordinary hit until its own next frame finds
    // the target reached. The step between the two checks is what separates them.
    EXPECT_EQ(t.lastAnimation("D1"), "explosion");
    t.lw.step();
    EXPECT_EQ(t.lastAnimation("D1"), "explosion final") << "the other, in its next frame";
    EXPECT_TRUE(t.lw.comp<Diamonds>("D1").getIsFinalHit());
    EXPECT_TRUE(t.lw.counter().hasWon());
}

}  // namespace
