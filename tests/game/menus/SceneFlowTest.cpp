/*
 * Walks the menu and ending scenes through a simulated world and checks what is on show and which
 * scene follows. Every test builds its own MenuWorld on a named scene, lets time pass in frames or
 * seconds, sends escape keys or button clicks, and then reads the scene name or the state of named
 * objects. Input only shows its result after the world has been stepped, which is why an escape
 * press is followed by two steps before anything is checked. The star test also compares the
 * record in memory with the one kept in the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/services/GamesScreens.h"
#include "engine/store/KeyValueStore.h"
#include "game/menus/MenuWorld.h"
#include "game/progress/Helper.h"
#include "game/scenes/EndScene.h"

namespace {

TEST(EndScene, RevealsItsPanelsAndRaisesTheButtonOnTime) {
    struct Case {
        int sixteenths;  // frames of 1/16 s, which add up exactly
        float extra;
        bool panel1;
        bool panel2;
        bool goUp;
    };
    const Case cases[] = {
        {11, 0.0525f, false, false, false},  // 0.74 s
        {12, 0.0f, true, false, false},      // 0.75 s
        {55, 0.0f, true, false, false},      // 3.4375 s
        {56, 0.0f, true, true, false},       // 3.5 s
        {71, 0.0f, true, true, false},       // 4.4375 s
        {72, 0.0f, true, true, true},        // 4.5 s
    };
    for (const Case& c : cases) {
        menutest::MenuWorld w("EndScene");
        for (int i = 0; i < c.sixteenths; ++i) {
            w.world().step(0.0625f);
        }
        // Eleven frames make 0.6875 s, and the extra 0.0525 s brings that to 0.74 s, just short of
        // the first panel. The other cases skip this call, so they get no additional frame.
        if (c.extra > 0.0f) {
            w.world().step(c.extra);
        }
        // The counter is read only for the trace, so a failing case reports the time the scene had
        // really reached.
        const float t = w.comp<EndScene>("Ending").getCounter();
        SCOPED_TRACE(t);
        EXPECT_EQ(w.obj("EndPanel1").activeSelf(), c.panel1);
        EXPECT_EQ(w.obj("EndPanel2").activeSelf(), c.panel2);
        EXPECT_EQ(w.comp<engine::Animator>("EndButton").getBool("shouldGoUp"), c.goUp);
    }
}

TEST(EndScene, TheButtonLeadsBackToTheMainMenu) {
    menutest::MenuWorld w("EndScene");
    // Six seconds is well past the 4.5 s at which the button is told to go up.
    w.stepSeconds(6.0f);
    w.click("EndButton");
    EXPECT_EQ(w.scene(), "Main Menu");
}

TEST(SceneLoader, NothingCompletedClearsTheStarsInMemoryOnly) {
    menutest::MenuWorld w("Are you sure");
    w.saveRecord([](SaveState& s) {
        s.numOfCompLevels = 0;
        s.numOfStarsPerLevel[0] = 3;
        s.numOfStarsPerLevel[499] = 2;
    });
    w.world().loadScene("Main Menu");
    w.step(2);
    for (int32_t stars : w.record().numOfStarsPerLevel) {
        ASSERT_EQ(stars, 0);
    }
    // The store is read back directly, because the record in memory has just been cleared while
    // the saved 3 and 2 must survive.
    const SaveState stored = Helper::Deserialize(*w.world().store().get("save"));
    EXPECT_EQ(stored.numOfStarsPerLevel[0], 3);
    EXPECT_EQ(stored.numOfStarsPerLevel[499], 2);
}

TEST(BackKey, EscapeInTheMainMenuAsksBeforeQuittingAndTheQuestionGoesBack) {
    menutest::MenuWorld w("Main Menu");
    w.step();
    w.world().input().pressKey("escape");
    w.step(2);
    ASSERT_EQ(w.scene(), "Are you sure");
    w.world().input().pressKey("escape");
    w.step(2);
    EXPECT_EQ(w.scene(), "Main Menu");
    // Escape on the question counts as a no. The quit request appears only after the same question
    // is reached again by QuitButton and answered with YesButton.
    EXPECT_FALSE(w.world().quitRequested());
    w.click("QuitButton");
    w.step();
    w.click("YesButton");
    EXPECT_TRUE(w.world().quitRequested());
}

TEST(BackKey, EscapeClosesTheOptionsPanelPageByPageBeforeLeaving) {
    menutest::MenuWorld w("Main Menu");
    w.step();
    w.click("OptionsButton");
    w.click("LegendButton");
    // Three presses undo one layer at a time: the legend gives way to the options page, the panel
    // closes, and only then does the scene change.
    auto escape = [&] {
        w.world().input().pressKey("escape");
        w.step(2);
    };
    escape();
    EXPECT_TRUE(w.obj("OptionsPage").activeSelf());
    EXPECT_TRUE(w.obj("Options").activeSelf());
    escape();
    EXPECT_FALSE(w.obj("Options").activeSelf());
    EXPECT_EQ(w.scene(), "Main Menu");
    escape();
    EXPECT_EQ(w.scene(), "Are you sure");
}

TEST(BackKey, EscapeInTheLevelGridGoesBackToTheMainMenu) {
    menutest::MenuWorld w("Level Menu");
    w.step();
    w.world().input().pressKey("escape");
    w.step(2);
    EXPECT_EQ(w.scene(), "Main Menu");
}

TEST(BackKey, EscapeClosesTheGamesServiceScreensBeforeTheMenuItself) {
    menutest::MenuWorld w("Main Menu");
    w.step();
    engine::openLeaderboardsScreen(w.world(), "Local Player", {});
    engine::openAchievementsScreen(w.world(), {});
    w.step();
    // The achievements come first because they were opened last: the newest screen must close
    // first, and the menu stays put for both presses.
    for (const char* screen : {engine::kAchievementsScreenName, engine::kLeaderboardsScreenName}) {
        SCOPED_TRACE(screen);
        ASSERT_NE(w.world().find(screen), nullptr);
        w.world().input().pressKey("escape");
        w.step(2);
        EXPECT_EQ(w.world().find(screen), nullptr);
        EXPECT_EQ(w.scene(), "Main Menu");
    }
}

}  // namespace
