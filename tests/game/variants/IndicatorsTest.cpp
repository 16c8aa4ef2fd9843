/*
 * Opens levels built from a SceneSpec, changes them by hand and checks what the player then sees
 * and hears: plate texts read through hud(), animator flags and states, and the play count of an
 * audio source. strike() calls the collision handlers directly, so no ball has to fly to its
 * target. Texts and animators follow in the frames after a change, so the tests step the world
 * before they read them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/support/LevelWorld.h"
#include "game/variants/Diamonds.h"
#include "game/variants/Switch.h"
#include "game/variants/TextCounter.h"
#include "game/variants/clear.h"

// The HUD texts, the level-won banner and the game-over panel of the shipped level template.
namespace {

using testlevel::brick;
using testlevel::counterFields;
using testlevel::json;
using testlevel::LevelWorld;
using testlevel::SceneSpec;

// Looks the text up by its path under the HUD object, so the plate must have a Value child that
// carries a Text.
std::string hud(LevelWorld& lw, const std::string& plate) {
    return engine::findRelative(lw.obj("HUD"), plate + "/Value")
        ->getComponent<engine::Text>()
        ->text();
}

// Reports a hit by the level's own ball. The pointer cast lets a component that is not a Switch
// fall through to the second branch, where the reference cast throws std::bad_cast for anything
// but a Diamonds.
void strike(LevelWorld& lw, engine::Component& target) {
    engine::Collision hit;
    hit.gameObject = &lw.ballObject();
    if (auto* s = dynamic_cast<Switch*>(&target)) {
        s->onCollisionEnter(hit);
    } else {
        dynamic_cast<Diamonds&>(target).onCollisionEnter(hit);
    }
}

TEST(TextCounter, ShowsTheProgressOfEachKindOfLevel) {
    {
        SceneSpec spec;
        spec.objects = json::array();
        for (int i = 0; i < 30; ++i) {
            // Ten bricks to a row, 0.95 apart, with each row 0.5 lower; the integer division picks
            // the row. Brick 23 is a "brick" at x = 0.95 * 3 = 2.85 and y = 16.5 - 0.5 * 2 = 15.5.
            spec.objects.push_back(brick(i % 2 ? "brick" : "brick3", 0.95f * (i % 10),
                                         16.5f - 0.5f * (i / 10), "B" + std::to_string(i)));
        }
        LevelWorld lw(spec);
        lw.step();
        EXPECT_EQ(hud(lw, "Progress"), "0/30");
        for (int i = 0; i < 12; ++i) {
            lw.world().destroy(lw.obj("B" + std::to_string(i)));
        }
        // The HUD is drawn from the level state's count of the frame before.
        lw.step(3);
        // The level state counts down the bricks still standing while the plate counts up the
        // broken ones: 30 - 18 = 12.
        EXPECT_EQ(lw.counter().getCounter(), 18);
        EXPECT_EQ(lw.comp<TextCounter>("HUD").getMaxCount(), 30);
        EXPECT_EQ(hud(lw, "Progress"), "12/30");
    }
    {
        SceneSpec spec;
        spec.objects = {brick("diamond", 2, 14, "D1"), brick("diamond", 6, 14, "D2")};
        spec.overrides = counterFields({{"typeOfGame", "Diamonds"}, {"numOfDiamonds", 5}});
        LevelWorld lw(spec);
        lw.step();
        EXPECT_EQ(hud(lw, "Progress"), "0/5");
        // Two hits a round give 2, 4 and then 5 at the first strike of the last round; the sixth
        // must not push the text past the target. The wait of 1.05 s outlasts the second in which
        // a diamond ignores further strikes.
        for (int i = 0; i < 3; ++i) {
            strike(lw, lw.comp<Diamonds>("D1"));
            strike(lw, lw.comp<Diamonds>("D2"));
            lw.stepSeconds(1.05f);
        }
        EXPECT_EQ(hud(lw, "Progress"), "5/5") << "six hits against a target of five";
    }
    {
        SceneSpec spec;
        spec.objects = {brick("switch", 1, 14, "S1"), brick("switch", 3, 14, "S2"),
                        brick("switch", 5, 14, "S3"), brick("switch", 7, 14, "S4")};
        spec.overrides = counterFields({{"typeOfGame", "Switch"}, {"numOfSwitches", 4}});
        LevelWorld lw(spec);
        lw.step();
        // S1 is struck twice and so ends off again, which leaves S4 and S2 on: the plate shows
        // switches that are on, not strikes made.
        for (const char* s : {"S4", "S2", "S1", "S1"}) {
            strike(lw, lw.comp<Switch>(s));
        }
        lw.step();
        EXPECT_EQ(hud(lw, "Progress"), "2/4");
    }
}

TEST(TextCounter, ShowsSpareLivesWithALeadingZeroAndKeepsTheLastOnceNoneAreLeft) {
    LevelWorld lw;
    lw.step();
    EXPECT_EQ(hud(lw, "Lives"), "01");
    // The text is a fixed "0" followed by lives - 1, not a number padded to two digits: 12 lives
    // give "011". With 0 lives the text is left alone, so the last case depends on the one before
    // it and must stay after it.
    const std::pair<int32_t, const char*> cases[] = {{3, "02"}, {1, "00"}, {12, "011"}, {0, "011"}};
    for (const auto& [lives, shown] : cases) {
        CounterTestAccess::lives(lw.counter()) = lives;
        lw.step();
        EXPECT_EQ(hud(lw, "Lives"), shown) << lives << " lives";
    }
    // The step with one life left puts "00" on the plate first; without it the text kept at zero
    // lives would still be "011".
    CounterTestAccess::lives(lw.counter()) = 1;
    lw.step();
    CounterTestAccess::lives(lw.counter()) = 0;
    lw.step();
    EXPECT_EQ(hud(lw, "Lives"), "00") << "the last life lost";
    lw.counter().increaseHighScore(1234);
    lw.step();
    EXPECT_EQ(hud(lw, "Score"), "1234");
}

TEST(TextCounter, LeavesTheProgressOfABossLevelAsTheSceneGaveIt) {
    SceneSpec spec;
    spec.name = "Level 15 Boss";
    spec.overrides = counterFields({{"typeOfGame", "Boss"}});
    LevelWorld lw(spec);
    // Several frames pass so that a counter writing over the scene's text would show up. The Lives
    // plate is still updated in a boss level.
    lw.step(3);
    EXPECT_EQ(hud(lw, "Progress"), "BOSS");
    EXPECT_EQ(hud(lw, "Lives"), "01");
}

TEST(Clear, TheBannerAndItsSoundStartOnceWhenTheLevelIsWon) {
    SceneSpec spec;
    // One brick in braces would be that brick, not a list of it, on some compilers.
    spec.objects = json::array({brick("switch", 4, 14, "S")});
    spec.overrides = counterFields({{"typeOfGame", "Switch"}, {"numOfSwitches", 1}});
    LevelWorld lw(spec);
    // The level is already open when the record changes, so the component is told to load
    // afterwards, before the level is won.
    lw.saveRecord([](SaveState& s) { s.sfxOn = true; });
    lw.comp<clear>("Clear").LoadSaveManager();
    lw.step(30);
    auto& banner = lw.comp<engine::Animator>("Clear");
    EXPECT_TRUE(banner.isInState("Hidden"));
    auto& slider = lw.comp<engine::AudioSource>("Slider");
    // Taken as a baseline so that sounds played while the level opened do not matter; only the
    // plays caused by the win are compared.
    const int playsBefore = slider.playCount();

    strike(lw, lw.comp<Switch>("S"));
    lw.step(3);
    EXPECT_TRUE(banner.getBool("isWinn"));
    EXPECT_TRUE(banner.isInState("Banner"));
    ASSERT_NE(slider.clip(), nullptr);
    EXPECT_EQ(slider.clip()->path, "Sounds/Sfx/clear");
    // The options panel of the level told the level state the stored switch when the scene
    // opened, so the win sound plays as well as the banner's, each once.
    EXPECT_EQ(slider.playCount(), playsBefore + 2);
    // A long run after the win: a flag set again in each frame would restart the sound and raise
    // the count above two.
    lw.step(300);
    EXPECT_EQ(slider.playCount(), playsBefore + 2);
    EXPECT_TRUE(banner.isInState("Done")) << "the banner plays through once and stays gone";
}

TEST(Clear, ABannerOnAnotherObjectWaitsForTheEndOfTheResultAndTheLastLevelUsesItsPanel) {
    for (const char* scene : {"Level 7", "Level 500 Boss"}) {
        SceneSpec spec;
        spec.name = scene;
        // Nothing is placed and nothing is struck; the level still reaches its result within the
        // first three seconds.
        spec.objects = json::array();
        const bool last = std::string(scene) == "Level 500 Boss";
        spec.overrides = counterFields({{"typeOfGame", last ? "Boss" : "Switch"}});
        LevelWorld lw(spec);
        auto& finale = *lw.world().createObject("Finale").addComponent<engine::Animator>();
        engine::GameObject& next = lw.world().createObject("Next");
        auto& nextAnimator = *next.addComponent<engine::Animator>();
        // The component sits on Next but its panel refers to Finale, so the two animators show
        // which of them was told of the win.
        next.addComponent<clear>()->panel = finale.gameObject().ref();
        lw.stepSeconds(3.0f);
        ASSERT_TRUE(lw.counter().isResult()) << scene;
        ASSERT_FALSE(lw.counter().isFinn()) << scene;
        EXPECT_FALSE(nextAnimator.getBool("isWinn")) << scene;
        // The result is up after 3 s but ends only later, by 13 s. Exactly one animator has the
        // flag then: Finale's in "Level 500 Boss", Next's own in "Level 7".
        lw.stepSeconds(10.0f);
        ASSERT_TRUE(lw.counter().isFinn()) << scene;
        EXPECT_EQ(finale.getBool("isWinn"), last) << scene;
        EXPECT_EQ(nextAnimator.getBool("isWinn"), !last) << scene;
    }
}

TEST(Panel, LosingTheLastLifeOpensTheGameOverPanel) {
    LevelWorld lw;
    lw.step();
    lw.launch();
    auto& gameOver = lw.comp<engine::Animator>("GameOver");
    lw.loseColider().onTriggerEnter(lw.ballObject());
    // The level starts with two lives, so the first loss leaves one. The wait gives the ball time
    // to come back to the paddle before it is launched again.
    lw.stepSeconds(1.6f);
    EXPECT_TRUE(gameOver.isInState("Hidden")) << "a life was left";
    lw.launch();
    lw.loseColider().onTriggerEnter(lw.ballObject());
    lw.step();
    EXPECT_TRUE(gameOver.getBool("isGameOver"));
    EXPECT_FALSE(gameOver.getBool("isUnPaused"));
    // The flag is set within a frame of the loss, but the animator needs time to get from Hidden
    // to Shown.
    lw.stepSeconds(1.2f);
    EXPECT_TRUE(gameOver.isInState("Shown"));
    EXPECT_TRUE(engine::findRelative(lw.obj("GameOver"), "Panel")->activeSelf());
}

}  // namespace
