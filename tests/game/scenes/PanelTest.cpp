/*
 * Boots the shipped level into a world and drives it frame by frame, through button clicks,
 * pointer input, brick removal and direct trigger calls, then reads animator states, image alphas
 * and panel positions. The fixture's lookups throw when a name or path is absent, so the tests can
 * chain calls without checking for null. Every test starts from a fresh world that has already run
 * one frame. The pause tests must open the panel before they click a control on it, and the waits
 * that depend on a clip are loops with a frame limit.
 */
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"
#include "game/scenes/Boot.h"
#include "game/scenes/Pause.h"

// The level's panels as the shipped content makes them: the real "Level 1" with its template's
// canvas, controllers and skeletons.
namespace {

class PanelTest : public testing::Test {
  protected:
    void SetUp() override {
        bootInto(world, "Level 1");
        step();
    }

    void step(int frames = 1) { world.stepFrames(frames); }
    // Seconds become frames at 60 to the second, rounded to the nearest: 0.15 gives 9 and 1.6
    // gives 96. Adding 0.5 before the cast keeps a product such as 23.99 from being cut to 23.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float timeScale() { return world.time().timeScale(); }

    engine::GameObject& obj(const std::string& name) {
        engine::GameObject* o = world.find(name);
        if (o == nullptr) {
            throw std::runtime_error("Level 1 has no active object named " + name);
        }
        return *o;
    }
    template <class T>
    T& comp(const std::string& name) {
        T* c = obj(name).getComponent<T>();
        if (c == nullptr) {
            throw std::runtime_error(name + " lacks the component");
        }
        return *c;
    }
    // A child by path under a panel, active or not.
    engine::GameObject& part(const std::string& panel, const std::string& path) {
        engine::GameObject* o = engine::findRelative(obj(panel), path);
        if (o == nullptr) {
            throw std::runtime_error(panel + " has no child " + path);
        }
        return *o;
    }
    // The path must name an element with an Image, as the component is used without a null check.
    float imageAlpha(const std::string& panel, const std::string& path) {
        return part(panel, path).getComponent<engine::Image>()->color().a;
    }

    engine::Vec2 panelPosition(const std::string& panel) {
        return part(panel, "Panel").getComponent<engine::RectTransform>()->anchoredPosition();
    }

    engine::Animator& pauseMenu() { return comp<engine::Animator>("PauseMenu"); }
    engine::Animator& gameOver() { return comp<engine::Animator>("GameOver"); }
    Ball& ball() { return comp<Ball>("ball3"); }
    // A touch let go in the coming frame.
    void launch() {
        world.input().pressPointer();
        world.input().releasePointer();
        step();
    }
    // The wait is counted in frames, so it works while game time is frozen: 0.5 seconds is 30
    // frames. A failed ASSERT returns from this helper only, and the calling test goes on to its
    // own checks.
    void pauseAndWaitForThePanel() {
        comp<engine::Button>("PauseButton").click();
        stepSeconds(0.5f);
        ASSERT_TRUE(pauseMenu().isInState("Paused"));
    }

    engine::World world;
};

TEST_F(PanelTest, ThePauseControlFreezesTimeWhileThePanelOpensOnRealTime) {
    EXPECT_FALSE(part("PauseMenu", "Panel").activeSelf());
    EXPECT_FALSE(part("PauseMenu", "Dim").activeSelf());
    pauseAndWaitForThePanel();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(part("PauseMenu", "Panel").activeSelf());
    EXPECT_EQ(panelPosition("PauseMenu"), (engine::Vec2{0.0f, 0.0f}))
        << "the panel has slid all the way in although game time stands still";
    EXPECT_GT(imageAlpha("PauseMenu", "Dim"), 0.3f);
    EXPECT_EQ(imageAlpha("PauseMenu", "Panel/ResumeButton"), 1.0f);
}

TEST_F(PanelTest, ResumingClosesThePanelWhichThenGivesTimeBackAndTheLaunchGateHolds) {
    pauseAndWaitForThePanel();
    comp<engine::Button>("ResumeButton").click();
    step();
    EXPECT_TRUE(pauseMenu().isInState("Closing"));
    EXPECT_EQ(timeScale(), 0.0f) << "time stays frozen while the panel closes";
    int frames = 0;
    // Game time is stopped here, so the wait counts frames, and gives up after 120 of them, two
    // seconds, if the scale stays at zero.
    while (timeScale() == 0.0f && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_EQ(timeScale(), 1.0f) << "the closing clip's event gives time back";
    step();
    EXPECT_TRUE(pauseMenu().isInState("Hidden"));
    EXPECT_FALSE(part("PauseMenu", "Panel").activeSelf());
    EXPECT_FALSE(part("PauseMenu", "Dim").activeSelf());

    // The gate counts game time from the moment the scale returns to one. The single step above,
    // these 24 frames and the launch's own frame make 26, about 0.43 seconds, which is too early.
    // Nine more and the second launch make 36, or 0.6 seconds, which is past the half second.
    stepSeconds(0.4f);
    launch();
    EXPECT_EQ(ball().getI(), 0) << "a release within half a second of game time launches nothing";
    stepSeconds(0.15f);
    launch();
    EXPECT_EQ(ball().getI(), 1);
}

TEST_F(PanelTest, AWonLevelPopsItsEarnedStarsCountsTheScoreAndEndsDimmed) {
    EXPECT_EQ(comp<engine::Image>("Holder").color().a, 0.0f) << "no dim during play";
    // Destroying every tagged brick wins the level without playing it, so the score, and with it
    // the number of stars, is whatever the level gives for that.
    for (const char* tag : core::kBrickTags) {
        for (engine::GameObject* brick : world.findAllWithTag(tag)) {
            world.destroy(*brick);
        }
    }
    auto& result = comp<engine::SkeletonAnimation>("Result");
    int frames = 0;
    while (result.track(0) == nullptr && frames < 60 * 3) {
        step();
        ++frames;
    }
    ASSERT_NE(result.track(0), nullptr);
    // The animation's name tells how many stars were earned, and the test accepts any of the three
    // results. The count check below comes before at(), which would throw on a name that is not in
    // the map.
    const std::map<std::string, int> fullStars = {
        {"Result-Three star", 3}, {"Result-Two_star", 2}, {"Result-One_star", 1}};
    const std::string animation = result.track(0)->animation;
    ASSERT_EQ(fullStars.count(animation), 1u) << animation;
    stepSeconds(1.6f);
    int shown = 0;
    for (const char* slot : {"Star1", "Star2", "Star3"}) {
        EXPECT_EQ(imageAlpha("Result", slot), 1.0f) << slot;
        engine::GameObject& full = part("Result", std::string(slot) + "/Full");
        // A star counts only when its full image is both active and wholly opaque, so one still
        // fading in adds nothing. The slot behind it is expected to be opaque whether or not the
        // star was earned.
        shown += full.activeSelf() && full.getComponent<engine::Image>()->color().a == 1.0f;
    }
    EXPECT_EQ(shown, fullStars.at(animation));
    EXPECT_NE(comp<engine::Text>("scoreText").text(), "") << "the count is under way";

    frames = 0;
    // The count may take up to 1200 frames, 20 seconds; the limit keeps the test from looping for
    // ever.
    while (!comp<Counter>("Counter").isFinn() && frames < 60 * 20) {
        step();
        ++frames;
    }
    EXPECT_EQ(world.find("Result"), nullptr);
    EXPECT_EQ(comp<engine::Image>("Holder").color(), (engine::Color{0.0f, 0.0f, 0.0f, 0.4f}));
}

TEST_F(PanelTest, ALostLifeShowsTheHeartForAMomentOnly) {
    EXPECT_EQ(imageAlpha("Hearth", "Heart"), 0.0f);
    launch();
    // Calling the trigger handler directly loses the life at a known frame, without waiting for
    // the ball to fall. The heart is then looked at after 42 frames, when it is opaque, and again
    // 60 frames later, when it has faded.
    comp<LooseColider>("LoseColider").onTriggerEnter(obj("ball3"));
    stepSeconds(0.3f + 0.4f);
    ASSERT_NE(comp<engine::SkeletonAnimation>("Hearth").track(0), nullptr);
    EXPECT_EQ(imageAlpha("Hearth", "Heart"), 1.0f);
    stepSeconds(1.0f);
    EXPECT_EQ(imageAlpha("Hearth", "Heart"), 0.0f);
    EXPECT_EQ(imageAlpha("Hearth", "Glow"), 0.0f);
}

TEST_F(PanelTest, TheGameOverPanelOpensOnIsGameOverAndClosesOnAWatchedAdvert) {
    launch();
    auto& area = comp<LooseColider>("LoseColider");
    area.onTriggerEnter(obj("ball3"));
    // The first loss needs time to play out before the ball can be launched again; 96 frames are
    // given. The second loss is the one that makes IsFinn true.
    stepSeconds(1.6f);
    launch();
    area.onTriggerEnter(obj("ball3"));
    ASSERT_TRUE(area.IsFinn());
    stepSeconds(1.2f);
    EXPECT_TRUE(gameOver().isInState("Shown"));
    EXPECT_TRUE(part("GameOver", "Panel").activeSelf());
    EXPECT_EQ(panelPosition("GameOver"), (engine::Vec2{0.0f, 0.0f}));

    // The flag is set straight on the animator, so this covers the closing of the panel and not
    // the advert itself.
    gameOver().setBool("watchedAd", true);
    stepSeconds(0.5f);
    EXPECT_TRUE(gameOver().isInState("Hidden"));
    EXPECT_FALSE(part("GameOver", "Panel").activeSelf());
}

}  // namespace
