#include <gtest/gtest.h>

#include "game/menus/MenuWorld.h"
#include "game/scenes/Pause.h"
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

// However soon the second press follows the first, the level runs again once the panel is gone:
// a resume that comes before the panel has even begun to open must still give the time back.
TEST(PauseKey, EscapeTwiceInQuickSuccessionNeverLeavesTheLevelFrozen) {
    for (int gap : {1, 2, 3, 5}) {
        SCOPED_TRACE("frames between the presses: " + std::to_string(gap));
        testlevel::LevelWorld level;
        level.step(60);
        level.input().pressKey("escape");
        level.step(gap);
        level.input().pressKey("escape");
        level.step();
        EXPECT_FALSE(level.pause().getIsPaused());
        level.step(60);
        EXPECT_EQ(level.world().time().timeScale(), 1.0f);
        const float before = level.world().time().time();
        level.step(60);
        EXPECT_NEAR(level.world().time().time() - before, 1.0f, 0.01f);
        EXPECT_FALSE(level.obj("PauseMenu").transform().find("Panel")->activeSelf());
    }
}

// Another window taking the focus, or the game going to the background, pauses the level; coming
// back leaves it paused until the player resumes.
TEST(PauseKey, LosingFocusOrBeingMinimisedPausesAndComingBackStaysPaused) {
    for (bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "focus lost");
        testlevel::LevelWorld level;
        level.step(30);
        if (minimise) {
            level.world().applicationPause(true);
        } else {
            level.world().applicationFocus(false);
        }
        level.step(3);
        EXPECT_TRUE(level.pause().getIsPaused());
        EXPECT_EQ(level.world().time().timeScale(), 0.0f);
        if (minimise) {
            level.world().applicationPause(false);
        } else {
            level.world().applicationFocus(true);
        }
        level.step(30);
        EXPECT_TRUE(level.pause().getIsPaused());
        EXPECT_EQ(level.world().time().timeScale(), 0.0f);
        // A second loss while paused changes nothing: the player's resume still resumes.
        level.world().applicationFocus(false);
        level.input().pressKey("escape");
        level.step(40);
        EXPECT_FALSE(level.pause().getIsPaused());
        EXPECT_EQ(level.world().time().timeScale(), 1.0f);
    }
}

// In the game's own level, Escape over the options panel (opened from the pause panel) closes
// the panel page by page, as in the menus; only then does it resume, so the ball never runs on
// unseen under the panel.
TEST(PauseKey, EscapeClosesTheOptionsPanelOfAPausedLevelBeforeResuming) {
    menutest::MenuWorld w("Level 1");
    w.step(5);
    auto escape = [&] {
        w.world().input().pressKey("escape");
        w.step(2);
    };
    auto paused = [&] { return w.comp<Pause>("Pause").getIsPaused(); };
    escape();
    ASSERT_TRUE(paused());
    w.click("OptionsButton");
    w.click("LegendButton");
    ASSERT_TRUE(w.obj("LegendPage").activeSelf());
    escape();
    EXPECT_TRUE(w.obj("OptionsPage").activeSelf());
    EXPECT_TRUE(w.obj("Options").activeSelf());
    EXPECT_TRUE(paused());
    escape();
    EXPECT_FALSE(w.obj("Options").activeSelf());
    EXPECT_TRUE(paused());
    escape();
    EXPECT_FALSE(paused());
}
