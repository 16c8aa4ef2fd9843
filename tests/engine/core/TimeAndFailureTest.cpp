/*
 * Checks how a world's clock drives frames, physics steps, delayed calls and routines, and that a
 * failing component does not stop the others. Each test loads the "Hooks" scene, advances it by
 * frames of a sixtieth of a second and reads the counters or the journal of its Recorder
 * components. The journal is shared by the whole process, so the tests that count its lines clear
 * it first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/TestSupport.h"
#include "engine/core/RecorderComponent.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::World;
using testsupport::journal;

namespace {
constexpr float kFrame = 1.0f / 60;

// Matches whole lines only, so both the name and the hook must be given.
int count(const std::string& line) {
    return static_cast<int>(std::count(journal().begin(), journal().end(), line));
}

// Asks for an object the scene must have, as game rules do.
class NeedsObject : public engine::Component {
  public:
    void update() override {
        if (world().find("Nowhere") == nullptr) {
            throw engine::MissingObjectError("no object named \"Nowhere\"");
        }
    }
};
}  // namespace

TEST(Time, WithTimeScaleZeroFramesGoOnButNoStepOrScaledCallRuns) {
    journal().clear();
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    auto* a = world.find("A")->getComponent<Recorder>();
    world.stepFrames(3);
    int steps = a->steps;
    EXPECT_GT(steps, 0);
    // Due after 0.1 scaled seconds, so it is still waiting when time stops on the next line.
    a->invoke("ping", 0.1f);
    world.time().setTimeScale(0);
    int updates = a->updates;
    world.stepFrames(60);
    EXPECT_EQ(a->updates, updates + 60);
    EXPECT_EQ(a->steps, steps);
    EXPECT_EQ(count("A:ping"), 0);
    EXPECT_EQ(world.time().deltaTime(), 0.0f);
    world.time().setTimeScale(1);
    // Seven frames are about 0.117 scaled seconds, just enough for the whole 0.1 the call still
    // has to wait.
    world.stepFrames(7);
    EXPECT_EQ(count("A:ping"), 1);
    EXPECT_GT(a->steps, steps);
}

TEST(Time, PhysicsStepsFollowScaledTimeAtFiftyPerSecond) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    auto* a = world.find("A")->getComponent<Recorder>();
    world.stepFrames(60);
    // Sixty frames make one second; the margin of one covers a step that falls right at the end of
    // it.
    EXPECT_NEAR(a->steps, 50, 1);
    world.time().setTimeScale(0.5f);
    int before = a->steps;
    world.stepFrames(60);
    // At half speed the same sixty frames are half a scaled second, hence 25 steps.
    EXPECT_NEAR(a->steps - before, 25, 1);
}

TEST(Time, DelayedCallByNameRunsAfterItsDelayAndNeverAfterItsObjectWent) {
    journal().clear();
    engine::LogCapture log;
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.find("A")->getComponent<Recorder>()->invoke("ping", 0.5f);
    world.find("B")->getComponent<Recorder>()->invoke("ping", 0.5f);
    // 29 frames are about 0.483 seconds, just short of the 0.5 asked for; the two frames further
    // down bring it to 0.517.
    world.stepFrames(29);
    EXPECT_EQ(count("A:ping"), 0);
    // B goes before its call falls due, and the call has to go with it.
    world.destroy(*world.find("B"));
    world.stepFrames(2);
    EXPECT_EQ(count("A:ping"), 1);
    EXPECT_EQ(count("B:ping"), 0);
    // An operation the type does not have is a log line, not a crash.
    world.find("A")->getComponent<Recorder>()->invoke("noSuchOperation", 0.1f);
    // No frame has run since the request, so the name is checked when the call is asked for and
    // not when it falls due.
    EXPECT_TRUE(log.contains("no operation \"noSuchOperation\""));
}

TEST(Time, EachDelayedCallRunsAtItsOwnTimeWhateverOrderItWasAskedIn) {
    journal().clear();
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    auto* a = world.find("A")->getComponent<Recorder>();
    a->invoke("ping", 1.0f);
    a->invoke("ping", 0.25f);
    // The totals are 14, 16, 58 and 62 frames, or 0.233, 0.267, 0.967 and 1.033 seconds, which lie
    // on either side of 0.25 and of 1.0. The longer wait was asked for first, so a queue served in
    // order of asking would fail at the second check.
    const std::pair<int, int> framesThenCalls[] = {{14, 0}, {2, 1}, {42, 1}, {4, 2}};
    int frames = 0;
    for (const auto& [more, calls] : framesThenCalls) {
        world.stepFrames(more);
        frames += more;
        EXPECT_EQ(count("A:ping"), calls) << "after " << frames << " frames";
    }
}

TEST(Time, RoutinesWaitForEachKindOfCondition) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    auto* a = world.find("A")->getComponent<Recorder>();
    std::vector<std::string> seen;
    bool flag = false;
    engine::Routine r;
    r.then([&] { seen.push_back("begin"); })
        .waitEndOfFrame()
        .then([&] { seen.push_back("end-of-frame"); })
        .waitSeconds(0.5f)
        .then([&] { seen.push_back("scaled"); })
        .waitRealSeconds(0.25f)
        .then([&] { seen.push_back("real"); })
        .waitUntil([&] { return flag; })
        .then([&] { seen.push_back("until"); });
    a->startRoutine(r);
    // Starting a routine runs it up to its first wait at once, before any frame.
    EXPECT_EQ(seen, std::vector<std::string>{"begin"});
    world.step(kFrame);
    EXPECT_EQ(seen.back(), "end-of-frame");
    world.time().setTimeScale(0);
    world.stepFrames(120);
    EXPECT_EQ(seen.back(), "end-of-frame");  // scaled seconds stand still
    // A paused world with nothing but a scaled wait needs no frame at all.
    EXPECT_EQ(world.realSecondsUntilNextWake(), std::numeric_limits<double>::infinity());
    world.time().setTimeScale(1);
    // Zero asks for a frame right away: with time running, the scaled wait is worked off frame by
    // frame.
    EXPECT_EQ(world.realSecondsUntilNextWake(), 0.0);
    world.stepFrames(31);
    EXPECT_EQ(seen.back(), "scaled");
    world.time().setTimeScale(0);
    // The real wait began when the scaled one ended, within the last of those 31 frames, so nearly
    // all of its 0.25 seconds is left.
    EXPECT_GT(world.realSecondsUntilNextWake(), 0.2);
    EXPECT_LE(world.realSecondsUntilNextWake(), 0.25);
    world.stepFrames(16);
    EXPECT_EQ(seen.back(), "real");                    // real seconds run while paused
    EXPECT_EQ(world.realSecondsUntilNextWake(), 0.0);  // a condition is checked every frame
    world.stepFrames(10);
    EXPECT_EQ(seen.back(), "real");
    flag = true;
    // The flag is looked at only within a frame, so raising it has no effect until this step.
    world.step(kFrame);
    EXPECT_EQ(seen.back(), "until");
}

TEST(Time, RoutinesStopWhenTheirObjectIsDeactivated) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    int runs = 0;
    engine::Routine r;
    r.waitSeconds(0.1f).then([&] { ++runs; });
    world.find("A")->getComponent<Recorder>()->startRoutine(r);
    world.find("A")->setActive(false);
    // Half a second is five times the wait, so a routine still alive would have run by now.
    world.stepFrames(30);
    EXPECT_EQ(runs, 0);
}

TEST(Failures, AMissingRequiredObjectEndsOnlyThatCallbackWithOneLine) {
    journal().clear();
    engine::LogCapture log;
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    GameObject& broken = world.createObject("Broken");
    // The failing object is made first, so that an update of "After" shows the frame went on past
    // the exception.
    broken.addComponent<NeedsObject>();
    auto* after = world.createObject("After").addComponent<Recorder>();
    after->logUpdates = true;
    world.step(kFrame);
    EXPECT_EQ(log.count("stopped in per-frame"), 1);
    EXPECT_TRUE(log.contains("NeedsObject on \"Broken\""));
    EXPECT_TRUE(log.contains("\"Nowhere\""));
    EXPECT_EQ(count("After:update"), 1);  // the next component still ran
    world.step(kFrame);
    EXPECT_EQ(count("After:update"), 2);
}
