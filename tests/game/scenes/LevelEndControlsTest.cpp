/*
 * Plays a level to its end, won or lost, and then presses the buttons of the panel that comes up.
 * The win path destroys the Sentinel, waits for the result display and finds the controls by their
 * path under FlowCanvas; the loss path drops the ball until no life is left and then works with
 * the rewarded advert. Adverts end only when a test calls finish, so the state before and after
 * the outcome can be checked apart. A click that changes the scene needs a step before the new
 * scene is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/ui/UiElements.h"
#include "game/services/AdsManager.h"
#include "game/support/LevelWorld.h"

// The controls of a level's result and game-over panels: on to the next level (or the ending),
// retry, the level grid, and the rewarded advert that buys one more life twice per run.
namespace {

using engine::AdvertResult;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

std::vector<SceneSpec> scenes(const std::vector<std::string>& names) {
    std::vector<SceneSpec> specs;
    for (const auto& name : names) {
        SceneSpec spec;
        spec.name = name;
        specs.push_back(spec);
    }
    return specs;
}

// Wins the open level and plays the result display to its end.
void win(LevelWorld& lw) {
    // The first step lets the level start before its last target goes away. The wait is capped at
    // 1200 frames, so a display that never ends leads to a failed check and not to an endless
    // loop; the step after it gives the controls a frame to appear.
    lw.step();
    lw.world().destroy(lw.obj("Sentinel"));
    for (int frame = 0; frame < 60 * 20 && !lw.counter().isFinn(); ++frame) {
        lw.step();
    }
    lw.step();
}

// Also finds parts that are inactive, which the check on the still hidden ResultControls needs. A
// wrong path throws with its name in the message, so callers can use the reference without a null
// check.
engine::GameObject& part(LevelWorld& lw, const std::string& path) {
    engine::GameObject* o = engine::findRelative(lw.obj("FlowCanvas"), path);
    if (o == nullptr) {
        throw std::runtime_error("FlowCanvas has no " + path);
    }
    return *o;
}

// The object must have a Button, since the result is dereferenced unchecked.
engine::Button& button(engine::GameObject& o) {
    return *o.getComponent<engine::Button>();
}

TEST(ResultControls, AppearOnlyOnceTheDisplayIsOverWithTheRunsStarsAndScore) {
    LevelWorld lw(scenes({"Level 14", "Level 15 Boss"}));
    lw.step();
    EXPECT_FALSE(part(lw, "ResultControls").activeSelf());
    // Scored before the win, because the display shows the score of this run.
    lw.counter().increaseHighScore(1234);
    win(lw);
    ASSERT_TRUE(part(lw, "ResultControls").activeSelf());
    EXPECT_EQ(part(lw, "ResultControls/Score").getComponent<engine::Text>()->text(), "1234");
    EXPECT_EQ(part(lw, "ResultControls/Title").getComponent<engine::Text>()->text(), "LEVEL 14");
    const int stars = lw.counter().getNumOfStarsPerLevel();
    ASSERT_GE(stars, 1);
    // With 2 stars, for example, Star1 and Star2 show their Full part and Star3 does not.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(part(lw, "ResultControls/Star" + std::to_string(i) + "/Full").activeSelf(),
                  i <= stars);
    }
    // The next level of 14 is the boss level the build has.
    button(part(lw, "ResultControls/NextButton")).click();
    lw.step();
    EXPECT_EQ(lw.world().activeSceneName(), "Level 15 Boss");
}

TEST(ResultControls, RetryReloadsAndLevelsOpensTheGrid) {
    struct Case {
        const char* button;
        const char* scene;
    };
    // Each case needs a world of its own, since the click leaves the scene that holds the panel.
    // Only the retry has an advert to finish; for the level grid finish returns false and the
    // extra step is skipped.
    for (const Case& c : {Case{"RetryButton", "Level 7"}, Case{"LevelsButton", "Level Menu"}}) {
        SCOPED_TRACE(c.button);
        LevelWorld lw(scenes({"Level 7"}));
        win(lw);
        button(part(lw, std::string("ResultControls/") + c.button)).click();
        lw.step();
        // The first reload of a run comes after the between-level advert.
        if (lw.adverts.finish(AdvertResult::Finished)) {
            lw.step();
        }
        EXPECT_EQ(lw.world().activeSceneName(), c.scene);
    }
}

// Level 500 is the last one, so the button cannot ask for a level 501 and goes to the ending scene
// instead.
TEST(ResultControls, AfterTheLastLevelTheNextButtonOpensTheEnding) {
    LevelWorld lw(scenes({"Level 500 Boss"}));
    win(lw);
    button(part(lw, "ResultControls/NextButton")).click();
    lw.step();
    EXPECT_EQ(lw.world().activeSceneName(), "EndScene");
}

// SetUp plays the level to game over, so each test starts with no lives left and the panel up.
class RewardedAdvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lw.step();
        gameOver();
    }
    // Loses the ball as often as there are lives, leaving the game over.
    void gameOver() {
        // The pause after each lost ball lets the level get ready for the next launch. After a
        // rewarded life there is a single life to lose, so the loop then runs once.
        while (!lw.loseColider().IsFinn()) {
            lw.launch();
            lw.loseColider().onTriggerEnter(lw.ballObject());
            lw.stepSeconds(1.6f);
        }
        // The panel's owner raises it on the last life; here the test does.
        lw.comp<engine::Animator>("GameOver").setBool("isGameOver", true);
        lw.stepSeconds(1.0f);
    }
    engine::Button& watchAd() { return lw.comp<engine::Button>("WatchAd"); }
    engine::Animator& panel() { return lw.comp<engine::Animator>("GameOver"); }
    AdsManager& ads() { return lw.comp<AdsManager>("AdsManager"); }

    LevelWorld lw;
};

// A finished advert has to undo the whole game over: a life is back, the lose collider is no
// longer finished, the panel's flags are switched and pausing works again. The button stays usable
// after the first advert and is disabled after the second.
TEST_F(RewardedAdvertTest, WatchedToTheEndItGivesALifeAndTwiceDisablesTheButton) {
    ASSERT_EQ(lw.counter().getLives(), 0);
    for (int watched = 1; watched <= 2; ++watched) {
        SCOPED_TRACE(watched);
        engine::LogCapture log;
        watchAd().click();
        EXPECT_TRUE(log.contains("Showing rewarded ad."));
        EXPECT_TRUE(log.contains("Video ready"));
        // The rewarded advert has a placement of its own, apart from the "video" shown between
        // levels.
        EXPECT_EQ(lw.adverts.shown.back(), "rewardedVideo");
        EXPECT_EQ(lw.adverts.initializedWith.back(), "3105717");
        lw.adverts.finish(AdvertResult::Finished);
        EXPECT_TRUE(log.contains("Ad watched"));
        EXPECT_EQ(lw.counter().getLives(), 1);
        EXPECT_FALSE(lw.loseColider().IsFinn());
        EXPECT_FALSE(panel().getBool("isGameOver"));
        EXPECT_TRUE(panel().getBool("watchedAd"));
        EXPECT_TRUE(lw.pause().getCanBePaused());
        EXPECT_EQ(ads().getAdCounter(), watched);
        EXPECT_EQ(watchAd().interactable(), watched < 2);
        // Gives the panel time to go away before the new life is lost, so that the next round
        // starts from a proper game over.
        lw.stepSeconds(2.0f);
        gameOver();
    }
}

// Both cases share one world, which works only because neither outcome changes anything. The
// advert counter stays at 0, so a skipped or failed advert does not use up one of the two chances.
TEST_F(RewardedAdvertTest, ASkippedOrFailedAdvertGivesNothing) {
    struct Case {
        AdvertResult result;
        const char* line;
    };
    for (const Case& c : {Case{AdvertResult::Skipped, "Ad skipped"},
                          Case{AdvertResult::Failed, "The video failed."}}) {
        engine::LogCapture log;
        watchAd().click();
        lw.adverts.finish(c.result);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(lw.counter().getLives(), 0);
        EXPECT_TRUE(lw.loseColider().IsFinn());
        EXPECT_EQ(ads().getAdCounter(), 0);
        EXPECT_TRUE(watchAd().interactable());
    }
}

// With no advert to show, the click must not hand out the life either, so the game stays over.
TEST_F(RewardedAdvertTest, NotReadyNothingHappens) {
    lw.adverts.ready = false;
    watchAd().click();
    EXPECT_TRUE(lw.adverts.shown.empty());
    EXPECT_TRUE(lw.loseColider().IsFinn());
}

}  // namespace
