/*
 * Checks that the launch hint is there only in "Level 1", before the first launch and with no
 * level completed; otherwise the object is gone from the world, not just inactive.
 */
#include <gtest/gtest.h>

#include "game/support/LevelWorld.h"

namespace {

bool hintShown(testlevel::LevelWorld& level) {
    return level.obj("LaunchHint").activeSelf();
}

}  // namespace

TEST(LaunchHint, ShowsInLevelOneUntilTheFirstLaunchOnly) {
    testlevel::SceneSpec first;
    first.name = "Level 1";
    testlevel::LevelWorld level(first);
    level.step(30);
    EXPECT_TRUE(hintShown(level));
    level.launch();
    level.step();
    EXPECT_EQ(level.world().find("LaunchHint"), nullptr);
}

TEST(LaunchHint, StaysAwayInOtherLevelsAndOnceALevelIsCompleted) {
    {
        testlevel::LevelWorld seventh;  // "Level 7"
        seventh.step();
        EXPECT_EQ(seventh.world().find("LaunchHint"), nullptr);
    }
    testlevel::SceneSpec first;
    first.name = "Level 1";
    testlevel::LevelWorld level(first);
    level.saveRecord([](SaveState& s) { s.numOfCompLevels = 1; });
    // The first opening ran before the record changed, so the scene is loaded again to meet a
    // completed level.
    level.world().loadSceneNow("Level 1");
    level.step();
    EXPECT_EQ(level.world().find("LaunchHint"), nullptr);
}
