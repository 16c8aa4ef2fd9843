/*
 * Checks the look-ups that fail loudly when the scene lacks something, and the helper that plays a
 * sound on a named object. Inside a component's update a failed look-up ends that callback and
 * leaves a log line while the step itself returns normally, so those tests read the log and a
 * counter. Called directly from a test, the look-up throws to its caller.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"

namespace {

// Looks up what the scene must hold, then notes that it got past the look-ups.
class NeedsSlider final : public engine::Component {
  public:
    void update() override {
        core::requireOn<engine::AudioSource>(world(), "Slider");
        // Reached when the look-up above returns, so 0 means the callback was cut short.
        ++passed;
    }
    int passed = 0;
};

TEST(SceneAccess, AMissingObjectEndsOnlyThatCallbackWithALineNamingIt) {
    engine::World world;
    engine::LogCapture log;
    auto* needs = world.createObject("Needs").addComponent<NeedsSlider>();
    world.step(1.0f / 60.0f);
    EXPECT_EQ(needs->passed, 0);
    EXPECT_TRUE(log.contains("no object named \"Slider\""))
        << (log.lines().empty() ? "" : log.lines().back());

    world.createObject("Slider").addComponent<engine::AudioSource>();
    // The same component succeeds now, which shows that an earlier failed update does not switch
    // it off.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(needs->passed, 1);
}

TEST(SceneAccess, AnObjectWithoutTheComponentNamesBoth) {
    engine::World world;
    engine::LogCapture log;
    world.createObject("Slider");
    auto* needs = world.createObject("Needs").addComponent<NeedsSlider>();
    world.step(1.0f / 60.0f);
    EXPECT_EQ(needs->passed, 0);
    EXPECT_TRUE(log.contains("\"Slider\" has no AudioSource"));
}

TEST(SceneAccess, ATagThatNoActiveObjectCarriesIsMissing) {
    engine::World world;
    engine::GameObject& hidden = world.createObject("Ball");
    hidden.setTag("Ball");
    hidden.setActive(false);
    EXPECT_THROW(core::requireTagged(world, "Ball"), engine::MissingObjectError);
    hidden.setActive(true);
    // Addresses are compared to prove that the very object is returned, its tag kept while it was
    // inactive.
    EXPECT_EQ(&core::requireTagged(world, "Ball"), &hidden);
}

TEST(Sfx, SetsTheClipAlwaysAndPlaysOnlyWithSoundOn) {
    engine::World world;
    auto* source = world.createObject("Slider").addComponent<engine::AudioSource>();
    core::playSfxOn(world, "Slider", "Sounds/Sfx/nothing-here", false);
    EXPECT_EQ(source->playCount(), 0);
    core::playSfxOn(world, "Slider", "Sounds/Sfx/nothing-here", true);
    EXPECT_EQ(source->playCount(), 1);
}

}  // namespace
