/*
 * Moves the option sliders and checks that one change reaches the saved record, the handle's
 * picture and the copies of the switch held by other components. Level tests use LevelWorld and
 * menu tests use MenuWorld, with anyComponent finding the panel's controls in a level. The last
 * tests go the other way, from a stored record to the sliders when a scene opens, and to the
 * clicks heard while the panel is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/ui/UiElements.h"
#include "game/level/Ball.h"
#include "game/menus/LobbyMusic.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/MusicHandler.h"
#include "game/menus/OptionsHandler.h"
#include "game/playfield/Paddle.h"
#include "game/playfield/PowerUp.h"
#include "game/scenes/SceneLoader.h"
#include "game/support/LevelWorld.h"
#include "game/variants/clear.h"

namespace {

using testlevel::LevelWorld;

// Every copy of the sound-effect switch in a level, as each component holds it.
std::vector<bool> sfxCopies(LevelWorld& lw) {
    // Five copies come from single objects; each pickup and ball in the world adds one more.
    std::vector<bool> copies{lw.paddle().getSfx(), CounterTestAccess::sfxOn(lw.counter()),
                             lw.comp<SceneLoader>("LoadScene").getSfxOn(),
                             LooseColiderTestAccess::sfxOn(lw.loseColider()),
                             lw.comp<clear>("Clear").getSfxOn()};
    for (engine::GameObject* o : lw.world().findAllWithTag("PowerUp")) {
        copies.push_back(o->getComponent<PowerUp>()->getSfxOn());
    }
    for (engine::GameObject* o : lw.world().findAllWithTag("Ball")) {
        copies.push_back(o->getComponent<Ball>()->GetSfxOn());
    }
    return copies;
}

TEST(OptionsPanel, TheSoundSwitchRefreshesEveryCopyInTheLevel) {
    LevelWorld lw;
    lw.step();
    // A second ball and a second pickup template must be told too, not only the first.
    lw.world().instantiate(lw.ballObject());
    lw.world().instantiate(lw.obj("New Game Object"));
    lw.step();
    ASSERT_EQ(lw.world().countWithTag("Ball"), 2);
    ASSERT_EQ(lw.world().countWithTag("PowerUp"), 2);
    for (engine::GameObject* o : lw.world().findAllWithTag("Ball")) {
        o->getComponent<Ball>()->LoadSaveManager();
    }
    // Nine is five single copies, two pickups and two balls. All must start as true, or the check
    // after switching off would prove nothing.
    ASSERT_EQ(sfxCopies(lw), std::vector<bool>(9, true));
    // anyComponent finds inactive objects too, so the slider can be moved without opening the
    // panel.
    auto& slider = menutest::anyComponent<engine::Slider>(lw.world(), "SfxSlider");
    auto& options = menutest::anyComponent<OptionsHandler>(lw.world(), "OptionsHandler");
    slider.setValue(0.0f);
    EXPECT_FALSE(lw.record().sfxOn);
    EXPECT_FALSE(lw.storedRecord().sfxOn) << "the switch saves at once";
    // No frame is stepped after setValue, so the handler must have told every copy within that
    // call.
    EXPECT_EQ(sfxCopies(lw), std::vector<bool>(9, false));
    EXPECT_EQ(menutest::anyComponent<engine::Image>(lw.world(), "SfxHandle").sprite()->path,
              "Buttons/off");
    EXPECT_TRUE(options.getSoundChange());
    // 0.6 seconds leaves a margin over the half second after which the flag drops.
    lw.stepSeconds(0.6f);
    EXPECT_FALSE(options.getSoundChange()) << "lowered half a second later";
    slider.setValue(1.0f);
    EXPECT_EQ(sfxCopies(lw), std::vector<bool>(9, true));
    EXPECT_EQ(menutest::anyComponent<engine::Image>(lw.world(), "SfxHandle").sprite()->path,
              "Buttons/on");
}

TEST(OptionsPanel, TheMusicSwitchRefreshesTheLevelAndTheMenuMusic) {
    LevelWorld lw;
    lw.step();
    auto& music = lw.comp<MusicHandler>("pozadina1");
    ASSERT_TRUE(music.getMusicOn());
    // The capture has to exist before the slider moves, because the message is logged during
    // setValue.
    engine::LogCapture log;
    menutest::anyComponent<engine::Slider>(lw.world(), "MusicSlider").setValue(0.0f);
    EXPECT_TRUE(log.contains("music on off"));
    EXPECT_FALSE(music.getMusicOn());
    EXPECT_FALSE(lw.storedRecord().musicOn);
    EXPECT_EQ(menutest::anyComponent<engine::Image>(lw.world(), "Handle").sprite()->path,
              "Buttons/off");

    // This world has a store of its own, so its music starts on although the level above has just
    // saved it as off.
    menutest::MenuWorld menu("Main Menu");
    menu.step();
    ASSERT_TRUE(menu.comp<LobbyMusic>("LobbyMusic").getMusicOn());
    menu.comp<engine::Slider>("MusicSlider").setValue(0.0f);
    EXPECT_FALSE(menu.comp<LobbyMusic>("LobbyMusic").getMusicOn());
}

TEST(OptionsPanel, AHalfWaySwitchCountsAsOff) {
    LevelWorld lw;
    lw.step();
    // The scene's switches snap to whole values; one that did not would stop half way.
    auto& slider = menutest::anyComponent<engine::Slider>(lw.world(), "SfxSlider");
    // With snapping left on, the handler would never receive 0.5 itself.
    slider.wholeNumbers_ = false;
    slider.setValue(0.5f);
    EXPECT_FALSE(lw.record().sfxOn);
}

TEST(OptionsPanel, TheStoredSwitchesSetTheSlidersWhenTheSceneOpens) {
    LevelWorld lw;
    // One switch off and one on, so a scene that gave both sliders the same value would fail.
    lw.saveRecord([](SaveState& s) {
        s.musicOn = false;
        s.sfxOn = true;
    });
    // The sliders take their values from the record as a scene opens, so the change must be saved
    // before this load.
    lw.world().loadScene("Level 7");
    lw.step(2);
    EXPECT_EQ(menutest::anyComponent<engine::Slider>(lw.world(), "MusicSlider").value(), 0.0f);
    EXPECT_EQ(menutest::anyComponent<engine::Slider>(lw.world(), "SfxSlider").value(), 1.0f);
    EXPECT_FALSE(lw.comp<MusicHandler>("pozadina1").getMusicOn())
        << "a switch that stays at off runs no handler, so the music stays silent";
    EXPECT_FALSE(lw.comp<engine::AudioSource>("pozadina1").isPlaying());
}

TEST(OptionsPanel, OpeningAndClosingClickOnlyWithSoundEffectsOn) {
    for (bool sfx : {true, false}) {
        SCOPED_TRACE(sfx);
        menutest::MenuWorld w("Main Menu");
        // Saved before the first frame is stepped and before any button is pressed, so every click
        // below runs under this setting.
        w.saveRecord([&](SaveState& s) { s.sfxOn = sfx; });
        w.step();
        auto& effects = w.comp<engine::AudioSource>("MusicHandler");
        engine::LogCapture log;
        w.click("OptionsButton");
        EXPECT_TRUE(w.obj("Options").activeSelf());
        EXPECT_TRUE(log.contains("open opt"));
        EXPECT_EQ(effects.playCount(), sfx ? 1 : 0);
        w.click("LegendButton");
        EXPECT_TRUE(w.obj("LegendPage").activeSelf());
        EXPECT_FALSE(w.obj("OptionsPage").activeSelf());
        w.click("LegendBackButton");
        EXPECT_TRUE(w.obj("OptionsPage").activeSelf());
        w.click("CloseButton");
        EXPECT_FALSE(w.obj("Options").activeSelf());
        // Four presses make four sounds: open, legend, legend back and close. With effects off the
        // count stays at zero.
        EXPECT_EQ(effects.playCount(), sfx ? 4 : 0);
        // The clip is checked only with effects on; it is the one left by the last press, the
        // close button.
        if (sfx) {
            EXPECT_EQ(effects.clip()->path, "Sounds/Sfx/no");
        }
    }
}

}  // namespace
