/*
 * Checks the choice of a level's track with fixed draws, then the music of running scenes: which
 * source plays, what the record keeps and how the music slider acts on both. The scene tests step
 * a few frames after each load before they look at the sources. The menu tests also follow one
 * LobbyMusic object through several scenes, where exactly one copy may remain in the menus and
 * none in a level.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiElements.h"
#include "game/menus/LobbyMusic.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/MusicHandler.h"
#include "game/progress/Helper.h"

namespace {

// One draw: the number r, whether the level is a boss level, the track played before (nullopt for
// none) and the expected name.
struct DrawCase {
    float r;
    bool boss;
    std::optional<std::string> previous;
    const char* track;
};

TEST(MusicHandler, TheTrackDrawAtItsBoundaries) {
    // Upper bounds belong to the lower band: 10 still gives the first track, 10.0001 the second. A
    // repeat matters at the top band, where boss track8 gives way to track3 and normal track9 to
    // track1; 15 after track2 still gives track2.
    const DrawCase cases[] = {
        {10.0f, true, std::nullopt, "track3"},
        {10.0001f, true, std::nullopt, "track2"},
        {20.0f, true, std::nullopt, "track2"},
        {30.0f, true, std::nullopt, "track5"},
        {40.0f, true, std::nullopt, "track8"},
        {40.0f, true, std::string("track8"), "track3"},
        {40.0f, true, std::string("track9"), "track8"},
        {0.0f, false, std::nullopt, "track1"},
        {10.0f, false, std::nullopt, "track1"},
        {10.0001f, false, std::nullopt, "track2"},
        {40.0f, false, std::nullopt, "track4"},
        {80.0f, false, std::nullopt, "track8"},
        {80.0001f, false, std::nullopt, "track9"},
        {90.0f, false, std::nullopt, "track9"},
        {90.0f, false, std::string("track9"), "track1"},
        {90.0f, false, std::string("track8"), "track9"},
        {15.0f, false, std::string("track2"), "track2"},
    };
    for (const DrawCase& c : cases) {
        EXPECT_EQ(MusicHandler::trackFor(c.r, c.boss, c.previous), c.track)
            << "r " << c.r << (c.boss ? " boss" : "") << " after " << c.previous.value_or("none");
    }
}

TEST(MusicHandler, ALevelPlaysItsTrackAndStoresTheBareNameAtEveryStart) {
    menutest::MenuWorld w("Level 1");
    w.step(2);
    auto& music = w.comp<MusicHandler>("pozadina1");
    // The test reads the drawn name from the record instead of expecting a fixed one. If nothing
    // was stored, the empty fallback fails the "track" prefix check below.
    const std::string first = w.record().previousTrack.value_or("");
    EXPECT_EQ(music.getMusicTrack(), "Sounds/Music/" + first);
    EXPECT_EQ(first.rfind("track", 0), 0u);
    EXPECT_EQ(Helper::Deserialize(*w.world().store().get("save")).previousTrack, first)
        << "the store holds the bare name too";
    EXPECT_TRUE(music.getMusicOn()) << "the options panel's music switch told it";
    auto& source = w.comp<engine::AudioSource>("pozadina1");
    EXPECT_TRUE(source.isPlaying());
    ASSERT_NE(source.clip(), nullptr);
    EXPECT_EQ(source.clip()->path, music.getMusicTrack());
    w.comp<engine::Slider>("MusicSlider").setValue(0.0f);
    w.step();
    EXPECT_FALSE(source.isPlaying()) << "the music switch silences the level";
    EXPECT_FALSE(w.record().musicOn);
    w.comp<engine::Slider>("MusicSlider").setValue(1.0f);
    w.step();
    EXPECT_TRUE(source.isPlaying());
}

TEST(LobbyMusic, PlaysAcrossTheMenusOnceAndStopsWhenALevelStarts) {
    menutest::MenuWorld w("Main Menu");
    w.step(2);
    auto count = [&] {
        int n = 0;
        for (const auto& o : w.world().objects()) {
            // An object marked for removal can still be in the list, so it must not count as a
            // second copy.
            n += o->name() == "LobbyMusic" && !o->isBeingRemoved() ? 1 : 0;
        }
        return n;
    };
    engine::GameObject* first = &w.obj("LobbyMusic");
    EXPECT_TRUE(w.comp<engine::AudioSource>("LobbyMusic").isPlaying());
    w.click("PlayButton");
    w.step(2);
    ASSERT_EQ(w.scene(), "Level Menu");
    EXPECT_EQ(count(), 1) << "the grid's own copy gave way to the one already playing";
    // The address shows that the first object survived; a count of one would also hold if a new
    // copy had replaced it.
    EXPECT_EQ(&w.obj("LobbyMusic"), first);
    w.click("HomeButton");
    w.step(2);
    ASSERT_EQ(w.scene(), "Main Menu");
    EXPECT_EQ(count(), 1);
    w.click("PlayButton");
    w.step();
    w.click("Level 1");
    // click() already steps one frame, so the level has loaded and the menu music must be gone
    // without further steps.
    ASSERT_EQ(w.scene(), "Level 1");
    EXPECT_EQ(count(), 0) << "entering a level removes the menu music";
    w.world().loadScene("Main Menu");
    w.step(2);
    EXPECT_EQ(count(), 1) << "the main menu's content brings it back";
}

TEST(LobbyMusic, TheMusicSwitchSilencesTheMenus) {
    menutest::MenuWorld w("Main Menu");
    w.step(2);
    auto& source = w.comp<engine::AudioSource>("LobbyMusic");
    ASSERT_TRUE(source.isPlaying());
    w.click("OptionsButton");
    w.comp<engine::Slider>("MusicSlider").setValue(0.0f);
    w.step();
    EXPECT_FALSE(source.isPlaying());
    // The component's own flag is checked as well as the source, since the two could disagree.
    EXPECT_FALSE(w.comp<LobbyMusic>("LobbyMusic").getMusicOn());
    // A new scene starts silent too: its switch stands at off and the record says off.
    w.world().loadScene("Level Menu");
    w.step(3);
    EXPECT_FALSE(w.comp<engine::AudioSource>("LobbyMusic").isPlaying());
}

}  // namespace
