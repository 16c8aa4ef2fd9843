#include <gtest/gtest.h>

#include "game/support/LevelWorld.h"

TEST(PauseKey, EscapePausesAndEscapeAgainResumes) {
    testlevel::LevelWorld level;
    level.step(5);
    level.input().pressKey("escape");
    level.step();
    EXPECT_TRUE(level.pause().getIsPaused());
    EXPECT_TRUE(level.ball().getIsPaused());
    level.step(3);
    EXPECT_EQ(level.world().time().timeScale(), 0.0f);
    level.input().pressKey("escape");
    level.step();
    EXPECT_FALSE(level.pause().getIsPaused());
    EXPECT_FALSE(level.ball().getIsPaused());
    // Once pausing is forbidden (a won or lost level), the key does nothing either.
    level.pause().ChangeCanBePaused();
    level.input().pressKey("escape");
    level.step();
    EXPECT_FALSE(level.pause().getIsPaused());
}
