#include <gtest/gtest.h>

#include "engine/TestSupport.h"
#include "engine/core/RecorderComponent.h"
#include "engine/scene/World.h"

using engine::World;
using testsupport::journal;

namespace {

// On its first update, brings another component back to the per-frame calls.
class Resumer : public engine::Component {
  public:
    void update() override {
        if (target != nullptr) {
            target->resumeUpdates();
            target = nullptr;
        }
    }
    engine::Component* target = nullptr;
};

struct PausedUpdates : ::testing::Test {
    void SetUp() override {
        world.loadSceneNow("Hooks");
        child().logUpdates = true;
        world.step(1.0f / 60);
        journal().clear();
    }
    Recorder& recorder(const char* name) { return *world.find(name)->getComponent<Recorder>(); }
    Recorder& child() { return recorder("Child"); }
    std::vector<std::string> frame() {
        journal().clear();
        world.step(1.0f / 60);
        return journal();
    }

    World world{testsupport::fixtureConfig()};
};

TEST_F(PausedUpdates, APausedComponentSkipsFramesAndComesBackAtItsOldPlace) {
    recorder("B").pauseUpdates();
    recorder("B").pauseUpdates();
    EXPECT_EQ(frame(), (std::vector<std::string>{"A:update", "Child:update"}));
    EXPECT_TRUE(recorder("B").updatesPaused());
    recorder("B").resumeUpdates();
    recorder("B").resumeUpdates();
    EXPECT_EQ(frame(), (std::vector<std::string>{"A:update", "B:update", "Child:update"}));
}

TEST_F(PausedUpdates, ResumedDuringAFrameItIsCalledThereOnlyIfItsTurnHasNotPassed) {
    // A component on A resumes B, whose turn is still to come; one on Child resumes A, whose
    // turn has passed, so A waits for the next frame.
    recorder("A").pauseUpdates();
    recorder("B").pauseUpdates();
    world.find("A")->addComponent<Resumer>();  // A's own updates are paused, not its object's
    auto* early = world.find("A")->getComponent<Resumer>();
    auto* late = world.find("B")->transform().find("Child")->addComponent<Resumer>();
    early->target = &recorder("B");
    late->target = &recorder("A");
    EXPECT_EQ(frame(), (std::vector<std::string>{"B:update", "Child:update"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"A:update", "B:update", "Child:update"}));
}

TEST_F(PausedUpdates, APausedComponentGoesWithItsObject) {
    recorder("A").pauseUpdates();
    world.destroy(*world.find("A"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"B:update", "Child:update", "A:removal"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"B:update", "Child:update"}));
}

}  // namespace
