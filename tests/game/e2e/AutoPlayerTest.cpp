#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/level/Ball.h"
#include "game/scenes/Boot.h"
#include "game/support/LevelWorld.h"
#include "sim/AutoPlayer.h"
#include "sim/AutoPlayerTargets.h"
#include "sim/AutoPlayerTrace.h"

namespace {

using sim::ShotPath;

// The walls as the ball meets them: a side wall turns it back with a push along its vertical
// motion, the top wall turns it down and nudges an almost vertical ball sideways.
TEST(AutoPlayerTrace, WallsTurnTheBallWithTheirNudges) {
    struct Case {
        const char* what;
        engine::Vec2 from, velocity;
        int sideBounces;
        bool overTheTop;
        float endX;  // where it comes back down to the paddle's height
    };
    const Case cases[] = {
        // Straight up: the top wall sends it down one unit a second to the right.
        {"straight up", {4.0f, 1.925f}, {0.0f, 8.0f}, 0, true, 4.0f + 15.225f / 8.0f},
        // Up and right into the right wall, pushed 2 more upwards, then the top wall.
        {"up the right wall", {6.0f, 1.925f}, {6.0f, 8.0f}, 1, true, -100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShotPath path = sim::traceShot({c.from, c.velocity, 0.15f, 1.925f}, nullptr);
        EXPECT_EQ(path.end, ShotPath::End::Floor);
        EXPECT_GE(path.sideBounces, c.sideBounces);
        EXPECT_EQ(path.overTheTop, c.overTheTop);
        if (c.endX > -100.0f) {
            EXPECT_NEAR(path.at.x, c.endX, 0.05f);
        }
    }
}

// The targets are listed once; a broken one drops out without the scene being searched again,
// a brick in fire mode lets the ball through, and the ball's shot strikes what lies in its way.
TEST(AutoPlayerTargets, ShotsStrikeTheListedTargetsUntilTheyAreGone) {
    testlevel::SceneSpec spec;
    spec.objects = testlevel::json::array({testlevel::brick("brick", 4.0f, 12.0f, "Low"),
                                           testlevel::brick("brick", 4.0f, 15.0f, "High")});
    testlevel::LevelWorld level(spec);
    level.step();
    sim::TargetCache targets;
    targets.rebuild(level.world());
    EXPECT_EQ(targets.wantedLeft(), 2);
    const sim::Shot up{{4.0f, 1.925f}, {0.0f, 8.0f}, 0.15f, 1.925f};
    ShotPath path = sim::traceShot(up, &targets);
    ASSERT_EQ(path.end, ShotPath::End::Target);
    EXPECT_EQ(path.struck->object.get(), &level.obj("Low"));
    EXPECT_NEAR(path.at.y, 12.0f - 0.225f - 0.15f, 0.01f);

    level.obj("Low").getComponent<engine::BoxCollider2D>()->setTrigger(true);
    path = sim::traceShot(up, &targets);
    EXPECT_EQ(path.passedThrough, 1);
    EXPECT_EQ(path.struck->object.get(), &level.obj("High"));

    level.world().destroy(level.obj("High"));
    level.step();
    targets.prune();
    EXPECT_EQ(targets.wantedLeft(), 1);
    path = sim::traceShot(up, &targets);
    EXPECT_EQ(path.end, ShotPath::End::Floor) << "nothing solid is left in the way";
    EXPECT_TRUE(path.overTheTop);
}

// A lone brick far off to the side: a player who aims breaks it within a few rebounds, where one
// who only returns the ball may take minutes.
TEST(AutoPlayer, AimsTheLaunchAndTheReboundsAtALoneBrick) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testlevel::SceneSpec spec;
        spec.objects = testlevel::json::array({testlevel::brick("brick", 0.5f, 14.0f, "Lone")});
        testlevel::LevelWorld level(spec);
        sim::AutoPlayer player(seed);
        int frames = 0;
        while (level.world().countWithTag("Brick") > 0 && frames < 60 * 30) {
            player.beforeFrame(level.world());
            level.step();
            ++frames;
        }
        EXPECT_LT(frames, 60 * 8) << "the brick took " << frames / 60.0f << " s";
        EXPECT_EQ(level.counter().getLives(), 2);
    }
}

// One auto-player through two levels in one world: it sees the second level's ball at once and
// launches it, though that level has as many balls as the first had when it was left.
TEST(AutoPlayer, LaunchesTheBallOfEachLevelItIsGiven) {
    engine::LogCapture quiet;
    engine::MemoryGamesService games;
    engine::Services services;
    services.games = &games;
    engine::World world;
    world.setServices(&services);
    bootInto(world, "Level 1");
    sim::AutoPlayer player(1);
    auto framesToLaunch = [&] {
        for (int frame = 0; frame < 300; ++frame) {
            engine::GameObject* ball = world.findWithTag("Ball");
            if (ball != nullptr && ball->getComponent<Ball>()->getIsLaunched()) {
                return frame;
            }
            player.beforeFrame(world);
            world.step(1.0f / 60.0f);
        }
        return 300;
    };
    EXPECT_LT(framesToLaunch(), 300);
    ASSERT_EQ(world.countWithTag("Ball"), 1);
    player.letGo(world);
    world.loadScene("Level 2");
    world.step(1.0f / 60.0f);
    ASSERT_EQ(world.activeSceneName(), "Level 2");
    ASSERT_EQ(world.countWithTag("Ball"), 1);
    EXPECT_LT(framesToLaunch(), 300) << "the second level's ball was never launched";
}

}  // namespace
