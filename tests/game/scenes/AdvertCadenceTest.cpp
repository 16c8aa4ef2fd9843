/*
 * Plays through chains of level loads and checks when an advert comes between them. A load goes
 * from SceneLoader to the counter in MonetizationManager; if an advert is due, the manager keeps
 * the name of the wanted level and the open scene stays until the advert reports its outcome, and
 * only then does the level load. The fake advert service in LevelWorld records what was shown and
 * lets a test choose that outcome. Scene changes take effect at the end of a frame, so most checks
 * follow a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/services/MonetizationManager.h"
#include "game/support/LevelWorld.h"

// The between-level advert: SceneLoader counts loads on the surviving advert manager, which shows
// the advert on the third level load in a row and on a reload right after an advert.
namespace {

using engine::AdvertResult;

// One otherwise default scene for each name. A LevelWorld built from them opens the first, so the
// tests below start in "Level 7".
std::vector<testlevel::SceneSpec> levels(const std::vector<std::string>& names) {
    std::vector<testlevel::SceneSpec> specs;
    for (const auto& name : names) {
        testlevel::SceneSpec spec;
        spec.name = name;
        specs.push_back(spec);
    }
    return specs;
}

// The accessors look their component up at each call instead of keeping a reference, because a
// scene load replaces the objects that do not survive it.
class AdvertCadenceTest : public ::testing::Test {
  protected:
    testlevel::LevelWorld lw{levels({"Level 7", "Level 8", "Level 9", "Level 15 Boss"})};

    SceneLoader& loader() { return lw.comp<SceneLoader>("SceneLoader"); }
    MonetizationManager& manager() { return lw.comp<MonetizationManager>("MonetizationManager"); }
    const std::string& scene() { return lw.world().activeSceneName(); }
    // A load asked for in this frame takes effect at its end.
    void loadNext(const std::string& k) {
        loader().LoadNextLevel(k);
        lw.step();
    }
    void reload() {
        loader().ReloadLevel();
        lw.step();
    }
};

// From 0 the counter goes to 1 and 2 with the first two loads, and the third one brings the advert
// and sets it back to 0. A skipped or failed advert must still lead on to the level, or the player
// would be stuck.
TEST_F(AdvertCadenceTest, TheThirdLoadShowsTheAdvertAndAnyOutcomeLoadsTheLevel) {
    for (AdvertResult outcome :
         {AdvertResult::Finished, AdvertResult::Skipped, AdvertResult::Failed}) {
        SCOPED_TRACE(engine::advertResultName(outcome));
        manager().ResetSceneCounter();
        loadNext("8");
        EXPECT_EQ(scene(), "Level 8");
        loadNext("9");
        EXPECT_EQ(scene(), "Level 9");
        // Cleared so that the list compared below holds only the advert of this round.
        lw.adverts.shown.clear();
        loadNext("7");
        EXPECT_EQ(scene(), "Level 9") << "the scene stays open while the advert plays";
        EXPECT_EQ(lw.adverts.shown, std::vector<std::string>{"video"});
        EXPECT_EQ(manager().GetSceneCounter(), 0);
        EXPECT_EQ(manager().getLevelThatShouldBePlayed(), std::optional<std::string>("7"));
        ASSERT_TRUE(lw.adverts.finish(outcome));
        lw.step();
        EXPECT_EQ(scene(), "Level 7");
    }
}

// A counter at 0 is what an advert leaves behind, so the test sets it by hand to get the state
// right after one. The pending name is "15 Boss", without the word Level, in the same form that
// LoadNextLevel takes.
TEST_F(AdvertCadenceTest, AReloadRightAfterAnAdvertShowsAnotherThenReloadsTheSameBossLevel) {
    loadNext("15 Boss");
    ASSERT_EQ(scene(), "Level 15 Boss");
    manager().ResetSceneCounter();
    reload();
    EXPECT_EQ(lw.adverts.shown, std::vector<std::string>{"video"});
    EXPECT_EQ(manager().GetSceneCounter(), 0);
    EXPECT_EQ(manager().getLevelThatShouldBePlayed(), std::optional<std::string>("15 Boss"));
    // Takes a life from the open copy, so that the 2 lives found after the reload can only belong
    // to a new one.
    lw.counter().reduceLives();
    lw.adverts.finish(AdvertResult::Finished);
    lw.step();
    EXPECT_EQ(scene(), "Level 15 Boss");
    EXPECT_EQ(lw.counter().getLives(), 2) << "a fresh copy of the level";
    // With the counter at 1 the reload is immediate and the counter goes on to 2.
    manager().IncreaseSceneCounter();
    reload();
    EXPECT_EQ(lw.adverts.shown.size(), 1u);
    EXPECT_EQ(manager().GetSceneCounter(), 2);
}

// The advert depends on a next-level load that brings the counter to exactly 3. Here a reload
// takes that step, from 2 to 3, and shows nothing; the next load makes it 4. Six more loads and a
// reload end at 4 + 6 + 1 = 11 without an advert.
TEST_F(AdvertCadenceTest, ACounterPushedPastThreeNeverShowsAnotherAdvert) {
    manager().IncreaseSceneCounter();
    manager().IncreaseSceneCounter();
    reload();       // 3
    loadNext("8");  // 4
    for (const char* k : {"9", "7", "8", "9", "7", "8"}) {
        loadNext(k);
        EXPECT_EQ(scene(), "Level " + std::string(k));
    }
    reload();
    EXPECT_TRUE(lw.adverts.shown.empty());
    EXPECT_EQ(manager().GetSceneCounter(), 11);
}

// The third load sets the counter back to 0 even when no advert can be shown, so the next chance
// comes three loads later and not at once.
TEST_F(AdvertCadenceTest, AnAdvertThatIsNotReadyLoadsAtOnce) {
    lw.adverts.ready = false;
    loadNext("8");
    loadNext("9");
    loadNext("7");
    EXPECT_EQ(scene(), "Level 7");
    EXPECT_TRUE(lw.adverts.shown.empty());
    EXPECT_EQ(manager().GetSceneCounter(), 0);
}

TEST_F(AdvertCadenceTest, WithoutAnAdvertManagerLevelsLoadAtOnceWithTheYesSound) {
    lw.world().destroy(lw.obj("MonetizationManager"));
    lw.step();
    loadNext("8");
    loadNext("9");
    // Called without a step, because the sound has to be looked at while the old scene and its
    // MusicHandler are still there.
    loader().LoadNextLevel("7");
    auto& effects = lw.comp<engine::AudioSource>("MusicHandler");
    EXPECT_EQ(effects.clip()->path, "Sounds/Sfx/yes");
    EXPECT_EQ(effects.playCount(), 1);
    lw.step();
    EXPECT_EQ(scene(), "Level 7");
    EXPECT_TRUE(lw.adverts.shown.empty());
}

// Two manual increases make the next load the third, so it opens an advert. The loader is then
// removed while the advert is still playing, and its end has to be survived with a log line
// instead of a crash.
TEST_F(AdvertCadenceTest, AfterTheAdvertWithoutASceneLoaderNothingLoadsAndTheLevelStaysPending) {
    manager().IncreaseSceneCounter();
    manager().IncreaseSceneCounter();
    loadNext("8");
    ASSERT_TRUE(lw.adverts.pending());
    lw.world().destroy(lw.obj("SceneLoader"));
    lw.step();
    engine::LogCapture log;
    lw.adverts.finish(AdvertResult::Finished);
    lw.step();
    EXPECT_EQ(scene(), "Level 7");
    EXPECT_EQ(manager().getLevelThatShouldBePlayed(), std::optional<std::string>("8"));
    EXPECT_TRUE(log.contains("no \"SceneLoader\""));
}

}  // namespace
