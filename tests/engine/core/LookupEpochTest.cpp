#include <gtest/gtest.h>

#include <functional>

#include "engine/TestSupport.h"
#include "engine/scene/World.h"

using engine::World;

// Callers keep a look-up's result while the epoch stands still, so every change that can alter
// what a look-up by name or tag returns must move it, and a quiet frame must not. The first-match
// epoch moves only with the changes that can put another object ahead of one already found.
TEST(LookupEpoch, MovesWithEveryChangeALookupCanSeeAndStandsStillOtherwise) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.step(1.0f / 60);
    engine::GameObject* b = world.find("B");
    struct Change {
        const char* what;
        std::function<void()> make;
        bool movesFirstMatch;
    };
    const Change changes[] = {
        {"create", [&] { world.createObject("New"); }, false},
        {"copy", [&] { world.instantiate(*b); }, false},
        {"rename", [&] { world.find("A")->setName("A2"); }, true},
        {"retag", [&] { world.find("A2")->setTag("Other"); }, true},
        {"hide", [&] { b->setActive(false); }, true},
        {"show", [&] { b->setActive(true); }, true},
        {"remove",
         [&] {
             world.destroy(*world.find("New"));
             world.step(1.0f / 60);
         },
         false},
    };
    for (const Change& c : changes) {
        const uint64_t before = world.lookupEpoch();
        const uint64_t firstBefore = world.firstMatchEpoch();
        c.make();
        EXPECT_NE(world.lookupEpoch(), before) << c.what;
        EXPECT_EQ(world.firstMatchEpoch() != firstBefore, c.movesFirstMatch) << c.what;
    }
    const uint64_t quiet = world.lookupEpoch();
    world.stepFrames(3);
    EXPECT_EQ(world.lookupEpoch(), quiet);
}

// What a kept look-up relies on: an object made later, even under the same name, is found after
// the older one, and a removed object is seen gone through its handle.
TEST(LookupEpoch, ANewObjectComesAfterTheOldOnesAndARemovedOneReadsAsGone) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.step(1.0f / 60);
    engine::GameObject* first = world.find("B");
    engine::Ref<engine::GameObject> kept = first->ref();
    world.createObject("B");
    world.instantiate(*first).setName("B");
    EXPECT_EQ(world.find("B"), first);
    world.destroy(*first);
    world.step(1.0f / 60);
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_NE(world.find("B"), nullptr);
}
