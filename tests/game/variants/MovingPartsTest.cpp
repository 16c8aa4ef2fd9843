/*
 * Runs the moving parts of a level frame by frame and compares their positions with worked values.
 * The brick and circle tests use a whole level with its pause state, while the rotation test needs
 * only a bare world with a parent and a child. Starting positions are read or set before the
 * frames that move the object, since the checks are relative to them.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/support/LevelWorld.h"
#include "game/variants/CircleMove.h"
#include "game/variants/MovingBrick.h"
#include "game/variants/RotationTest.h"

namespace {

using testlevel::LevelWorld;
using testlevel::SceneSpec;

// The brick sweeps at height 12 between x = -1 and x = 1; the "set" entry gives its MovingBrick
// the first direction and both limits.
SceneSpec movingBrick(float from, const char* direction) {
    SceneSpec spec;
    testlevel::json mover = testlevel::brick("moving", from, 12.0f, "Mover");
    mover["set"] = {
        {"MovingBrick", {{"direction", direction}, {"minPositionX", -1.0}, {"maxPositionX", 1.0}}}};
    spec.objects = {testlevel::sentinelBrick(), mover};
    return spec;
}

TEST(MovingBrick, SweepsBetweenItsLimitsAndNeverStartsAFrameOutside) {
    LevelWorld lw(movingBrick(0.0f, "Right"));
    lw.step();
    engine::GameObject& mover = lw.obj("Mover");
    std::vector<std::string> directions;
    for (int frame = 0; frame < 400; ++frame) {
        const float x = mover.transform().position().x;
        // The brick moves 0.03 a frame and turns only after reaching a limit, so it may overshoot
        // by one step; 1e-4 allows for rounding.
        EXPECT_GE(x, -1.0f - 0.03f - 1e-4f);
        EXPECT_LE(x, 1.0f + 0.03f + 1e-4f);
        lw.step();
        const std::string& d = mover.getComponent<MovingBrick>()->getDirection();
        // Only changes are stored, so four entries mean three reversals. 400 frames cover 400 *
        // 0.03 = 12 units, and a full crossing is 2.
        if (directions.empty() || directions.back() != d) {
            directions.push_back(d);
        }
        if (x >= 1.0f) {
            EXPECT_EQ(d, "Left") << "reverses within one frame of the limit";
        }
        EXPECT_EQ(mover.transform().position().y, 12.0f);
    }
    EXPECT_GE(directions.size(), 4u);
}

TEST(MovingBrick, StandsStillWhileTheGameIsPaused) {
    LevelWorld lw(movingBrick(0.0f, "Left"));
    lw.step(5);
    const float x = lw.obj("Mover").transform().position().x;
    lw.pause().setIsPaused(true);
    lw.step(20);
    EXPECT_EQ(lw.obj("Mover").transform().position().x, x);
    lw.pause().setIsPaused(false);
    lw.step();
    // One step from where it stood: the 20 paused frames are not made up.
    EXPECT_NEAR(lw.obj("Mover").transform().position().x, x - 0.03f, 1e-5f);
}

TEST(CircleMove, FollowsThePaddleAtItsStartOffsetEvenWhilePaused) {
    LevelWorld lw;
    lw.step();
    // Must be taken before the paddle is moved, as the circle is expected to keep this distance.
    const engine::Vec2 offset = lw.obj("FingerCircle").transform().position().xy() -
                                lw.obj("paddle").transform().position().xy();
    lw.launch();
    lw.pause().setIsPaused(true);
    lw.obj("paddle").transform().setPosition({6.0f, 1.6f, 0.0f});
    lw.step();
    const engine::Vec3 circle = lw.obj("FingerCircle").transform().position();
    EXPECT_NEAR(circle.x, 6.0f + offset.x, 1e-5f);
    EXPECT_NEAR(circle.y, 1.6f + offset.y, 1e-5f);
    EXPECT_EQ(circle.z, 0.0f);
}

TEST(CircleMove, CarriesTheShotSound) {
    LevelWorld lw;
    auto* source = lw.obj("FingerCircle").getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip()->path, "Sounds/Sfx/bulletInstantiate");
    EXPECT_EQ(source->playCount(), 0);
}

TEST(RotationTest, TurnsOnceAboutItsParentAndLogsItsChecks) {
    engine::World world;
    engine::GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({1.0f, 1.0f, 0.0f});
    engine::GameObject& child = world.createObject("Child", &parent);
    child.transform().setPosition({1.0f, 2.0f, 0.0f});
    auto* turn = child.addComponent<RotationTest>();
    turn->rotationDegree = 90.0f;
    engine::LogCapture log;
    // One clockwise turn of 90 degrees about (1, 1) takes the child from (1, 2) to (2, 1). A
    // second turn in the later frames would put it at (1, 0), and repeated checks would log more
    // than four lines.
    world.stepFrames(3);
    const engine::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"x=5 i y=5", "45", "x=-5 i y=5", "135"}));
}

}  // namespace
