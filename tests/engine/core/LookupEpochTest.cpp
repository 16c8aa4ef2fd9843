#include <gtest/gtest.h>

#include <functional>

#include "engine/TestSupport.h"
#include "engine/scene/World.h"

using engine::World;

// Callers keep a look-up's result while the epoch stands still, so every change that can alter
// what a look-up by name or tag returns must move it, and a quiet frame must not.
TEST(LookupEpoch, MovesWithEveryChangeALookupCanSeeAndStandsStillOtherwise) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.step(1.0f / 60);
    engine::GameObject* b = world.find("B");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"create", [&] { world.createObject("New"); }},
        {"rename", [&] { world.find("A")->setName("A2"); }},
        {"retag", [&] { world.find("A2")->setTag("Other"); }},
        {"hide", [&] { b->setActive(false); }},
        {"show", [&] { b->setActive(true); }},
        {"remove",
         [&] {
             world.destroy(*world.find("New"));
             world.step(1.0f / 60);
         }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = world.lookupEpoch();
        change();
        EXPECT_NE(world.lookupEpoch(), before) << what;
    }
    const uint64_t quiet = world.lookupEpoch();
    world.stepFrames(3);
    EXPECT_EQ(world.lookupEpoch(), quiet);
}
