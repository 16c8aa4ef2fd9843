/*
 * Checks the pause rules on a LevelWorld: what a press changes at once, what waits for the next
 * frame, and what waits for the panel to close. A click sets the pause flags of the level and the
 * ball immediately, while the time scale is read after a further step. Resuming clears the flags
 * and flips the panel's two booleans, but the clock stays at zero until SetTimeScale is called,
 * which the tests do themselves. Two tests at the end use worlds of their own for the end scene
 * and the scene loader.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiElements.h"
#include "game/scenes/SceneLoader.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::LevelWorld;
using testlevel::SceneSpec;

class PauseTest : public testing::Test {
  protected:
    void SetUp() override { lw.step(); }

    void pressPause() { lw.comp<engine::Button>("PauseButton").click(); }
    void pressResume() { lw.comp<engine::Button>("ResumeButton").click(); }
    engine::Animator& panel() { return lw.comp<engine::Animator>("PauseMenu"); }
    float timeScale() { return lw.world().time().timeScale(); }

    LevelWorld lw;
};

TEST_F(PauseTest, ThePauseControlPausesAndTellsTheBall) {
    pressPause();
    EXPECT_TRUE(lw.pause().getIsPaused());
    EXPECT_TRUE(lw.ball().getIsPaused());
}

TEST_F(PauseTest, WithSoundEffectsOnPausingPlaysYesOnTheSlider) {
    pressPause();
    auto& slider = lw.comp<engine::AudioSource>("Slider");
    EXPECT_EQ(slider.clip()->path, "Sounds/yes");
    EXPECT_EQ(slider.playCount(), 1);
}

// A plain TEST, because the fixture has already run a frame by the time a test body starts, and
// here the saved record must be changed before the first step.
TEST(Pause, WithSoundEffectsOffPausingIsSilentAndLeavesTheSliderAlone) {
    LevelWorld lw;
    lw.saveRecord([](SaveState& s) { s.sfxOn = false; });
    lw.step();
    lw.pause().pauseGame();
    auto& slider = lw.comp<engine::AudioSource>("Slider");
    EXPECT_EQ(slider.clip(), nullptr);
    EXPECT_EQ(slider.playCount(), 0);
    EXPECT_TRUE(lw.pause().getIsPaused());
}

// The ban also keeps the ball unpaused and the slider silent, and it lasts until
// ChangeCanBePausedToTrue lifts it.
TEST_F(PauseTest, OnceForbiddenPausingChangesNothing) {
    lw.pause().ChangeCanBePaused();
    pressPause();
    EXPECT_FALSE(lw.pause().getIsPaused());
    EXPECT_FALSE(lw.ball().getIsPaused());
    EXPECT_EQ(lw.comp<engine::AudioSource>("Slider").playCount(), 0);
    lw.pause().ChangeCanBePausedToTrue();
    pressPause();
    EXPECT_TRUE(lw.pause().getIsPaused());
}

TEST_F(PauseTest, TheCameraFreezesGameTimeAndShowsThePanelOnRealTime) {
    pressPause();
    lw.step();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(panel().getBool("isPaused"));
    EXPECT_FALSE(panel().getBool("isUnPaused"));
    EXPECT_EQ(panel().updateMode(), engine::Animator::UpdateMode::UnscaledTime);
    // The position is taken after the freeze, so 30 further frames must leave it exactly equal.
    const engine::Vec3 ball = lw.ballObject().transform().position();
    lw.step(30);
    EXPECT_EQ(lw.ballObject().transform().position(), ball);
}

TEST_F(PauseTest, ResumingClearsThePauseButTimeStaysFrozenUntilThePanelHasClosed) {
    pressPause();
    lw.step();
    pressResume();
    EXPECT_FALSE(lw.pause().getIsPaused());
    EXPECT_FALSE(lw.ball().getIsPaused());
    EXPECT_TRUE(panel().getBool("isUnPaused"));
    EXPECT_FALSE(panel().getBool("isPaused"));
    // Ten frames pass to show that the clock does not restart by itself this early; the call below
    // then does what ends the freeze.
    lw.step(10);
    EXPECT_EQ(timeScale(), 0.0f);
    lw.pause().SetTimeScale();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(lw.comp<engine::AudioSource>("MusicHandler").clip()->path, "Sounds/Sfx/yes");
}

TEST_F(PauseTest, TheLevelsControlLeavesForTheLevelGridWithTheClockRunningAgain) {
    pressPause();
    lw.step();
    ASSERT_EQ(timeScale(), 0.0f);
    engine::GameObject* panelObject = lw.obj("PauseMenu").transform().find("Panel");
    ASSERT_NE(panelObject, nullptr);
    engine::GameObject* levels = panelObject->transform().find("LevelsButton");
    ASSERT_NE(levels, nullptr);
    // The click comes while the scale is zero, so leaving the level has to set the clock going
    // again, or the menu would start frozen.
    levels->getComponent<engine::Button>()->click();
    lw.step(2);
    EXPECT_EQ(lw.world().activeSceneName(), "Level Menu");
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PauseTest, AfterAResumeTheBallWaitsHalfASecondBeforeALaunch) {
    pressPause();
    lw.step();
    pressResume();
    lw.pause().SetTimeScale();
    // The first release comes after about 0.4 seconds of running time, and the second after about
    // 0.55, just on either side of the half second.
    lw.stepSeconds(0.4f);
    lw.launch();
    EXPECT_EQ(lw.ball().getI(), 0) << "a release within half a second launches nothing";
    lw.stepSeconds(0.15f);
    lw.launch();
    EXPECT_EQ(lw.ball().getI(), 1);
}

TEST_F(PauseTest, WhilePausedNoReleaseLaunches) {
    pressPause();
    lw.step();
    lw.launch();
    EXPECT_EQ(lw.ball().getI(), 0);
}

TEST_F(PauseTest, TheCameraKeepsNineBySixteen) {
    // 9 / 16 = 0.5625, width over height.
    EXPECT_FLOAT_EQ(lw.comp<engine::Camera>("Main Camera").aspect(), 0.5625f);
}

TEST(MainCam, InTheEndSceneNeverFreezesTime) {
    SceneSpec spec;
    spec.name = "EndScene";
    LevelWorld lw(spec);
    lw.step();
    // The flag is set directly, with no button involved, so only the scene can account for the
    // scale staying at one.
    lw.pause().setIsPaused(true);
    lw.step(5);
    EXPECT_EQ(lw.world().time().timeScale(), 1.0f);
}

TEST(SceneLoader, ClearsTheStarsInMemoryWhenNoLevelIsCompleted) {
    engine::World world;
    auto* save = world.createObject("SaveManager").addComponent<SaveManager>();
    save->state.numOfStarsPerLevel[3] = 2;
    // Saving first puts the two stars in the store as well, so the checks can tell the record in
    // memory, which is cleared, from the stored text, which keeps them.
    save->Save();
    world.createObject("SceneLoader").addComponent<SceneLoader>();
    world.step(0.0f);
    EXPECT_EQ(save->state.numOfStarsPerLevel[3], 0);
    EXPECT_EQ(Helper::Deserialize(*world.store().get("save")).numOfStarsPerLevel[3], 2)
        << "nothing is saved";
}

}  // namespace
