#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/TestSupport.h"
#include "engine/core/RecorderComponent.h"
#include "engine/core/RefusedScenes.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::World;
using testsupport::journal;

namespace {
// Gives the place of the first matching line, or journal().size() when there is none. A result
// below the size therefore means the line was written, and equality means it was not.
size_t indexOf(const std::string& line) {
    auto& j = journal();
    return static_cast<size_t>(std::find(j.begin(), j.end(), line) - j.begin());
}
}  // namespace

TEST(SceneHooks, EveryCreationCallComesBeforeAnyStartAndStartBeforeFirstUpdate) {
    journal().clear();
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.step(1.0f / 60);

    std::vector<std::string> creations = {"A:creation", "B:creation", "Child:creation"};
    std::vector<std::string> starts = {"A:start", "B:start", "Child:start"};
    size_t lastCreation = 0;
    // The two searches start from opposite ends, 0 for the latest creation and the journal's size
    // for the earliest start, so that the first line found replaces each.
    size_t firstStart = journal().size();
    for (auto& c : creations) {
        ASSERT_LT(indexOf(c), journal().size()) << c;
        lastCreation = std::max(lastCreation, indexOf(c));
    }
    for (auto& s : starts) {
        ASSERT_LT(indexOf(s), journal().size()) << s;
        firstStart = std::min(firstStart, indexOf(s));
    }
    EXPECT_LT(lastCreation, firstStart);
    EXPECT_LT(indexOf("A:start"), indexOf("A:update"));
    // The inactive child is neither created nor started until it is activated.
    EXPECT_EQ(indexOf("Hidden:creation"), journal().size());
    // Reached through its parent, because World::find passes over inactive objects while a
    // transform's find does not.
    world.find("B")->transform().find("Hidden")->setActive(true);
    EXPECT_LT(indexOf("Hidden:creation"), journal().size());
}

TEST(Objects, LookupsSeeActiveObjectsInCreationOrderAndChildrenWhateverTheirState) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    auto things = world.findAllWithTag("Thing");
    ASSERT_EQ(things.size(), 3u);
    EXPECT_EQ(things[0]->name(), "A");
    EXPECT_EQ(things[1]->name(), "B");
    EXPECT_EQ(things[2]->name(), "Child");
    EXPECT_EQ(world.find("Hidden"), nullptr);
    ASSERT_NE(world.find("B")->transform().find("Hidden"), nullptr);

    GameObject* a = world.find("A");
    a->setActive(false);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_EQ(world.findWithTag("Thing")->name(), "B");
    // With A hidden, B and Child are left of the three.
    EXPECT_EQ(world.countWithTag("Thing"), 2);
    // A tag given later keeps the object in its creation place among the others.
    a->setActive(true);
    a->setTag("Other");
    a->setTag("Thing");
    EXPECT_EQ(world.findWithTag("Thing")->name(), "A");
}

TEST(Objects, RemovalTakesEffectAtTheEndOfTheFrame) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    GameObject* a = world.find("A");
    // Taken while the object still exists. The raw pointer must not be followed after the step
    // below, but the handle can still be asked and answers null.
    auto handle = a->ref();
    world.destroy(*a);
    // Until the frame ends the object is still counted and found; isBeingRemoved() is what tells
    // it apart.
    EXPECT_EQ(world.countWithTag("Thing"), 3);
    EXPECT_EQ(world.find("A"), a);
    EXPECT_TRUE(a->isBeingRemoved());
    world.step(1.0f / 60);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_EQ(world.countWithTag("Thing"), 2);
    EXPECT_EQ(handle.get(), nullptr);
    // A handle held by another component reads as null too.
    EXPECT_FALSE(world.find("B")->getComponent<Recorder>()->other);
}

TEST(Objects, RemovalAfterADelayRunsInScaledTime) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    // Asked for first but due last: each delayed removal comes at its own time.
    world.destroy(*world.find("B"), 1.5f);
    world.destroy(*world.find("A"), 0.5f);
    // At 60 frames a second these 20 frames are about 0.33 s, short of the 0.5 s set for A.
    world.stepFrames(20);
    EXPECT_NE(world.find("A"), nullptr);
    world.time().setTimeScale(0);
    // A time scale of 0 stops the countdown, so a full second of frames brings the removal no
    // nearer.
    world.stepFrames(60);
    EXPECT_NE(world.find("A"), nullptr);
    world.time().setTimeScale(1);
    // 20 + 12 = 32 scaled frames, about 0.53 s: past A's delay and well before B's.
    world.stepFrames(12);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_NE(world.find("B"), nullptr);
    // 32 + 56 = 88 frames, about 1.47 s, is just short of B's 1.5 s; the four frames after it make
    // 92, about 1.53 s.
    world.stepFrames(56);
    EXPECT_NE(world.find("B"), nullptr);
    world.stepFrames(4);
    EXPECT_EQ(world.find("B"), nullptr);
}

TEST(Objects, CopyIsNamedCloneAndItsInnerReferencesPointIntoTheCopy) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    GameObject* b = world.find("B");
    // Points the original at its own child before copying, which gives the copy an inner reference
    // to redirect. The child's otherRecorder points to A, outside the copied tree, and covers the
    // opposite case.
    b->getComponent<Recorder>()->other = b->transform().find("Child")->ref();
    GameObject& copy = world.instantiate(*b, {3, 4, 0}, engine::Quat::fromEulerZ(90));

    EXPECT_EQ(copy.name(), "B(Clone)");
    EXPECT_EQ(copy.tag(), "Thing");
    EXPECT_NEAR(copy.transform().position().x, 3.0f, 1e-6);
    GameObject* copiedChild = copy.transform().find("Child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copiedChild->name(), "Child");
    EXPECT_NE(copy.transform().find("Hidden"), nullptr);
    // Inside the copied tree: redirected. Outside it: unchanged.
    EXPECT_EQ(copy.getComponent<Recorder>()->other.get(), copiedChild);
    EXPECT_EQ(copiedChild->getComponent<Recorder>()->otherRecorder.get(),
              world.find("A")->getComponent<Recorder>());
    // Only scene fields travel with a copy.
    b->getComponent<Recorder>()->updates = 99;
    // The counter is not among the fields registered for Recorder, so the new copy starts from its
    // default of 0 instead of 99.
    EXPECT_EQ(world.instantiate(*b).getComponent<Recorder>()->updates, 0);
}

// Copies take the name and tag their original has when they are made, however often it has been
// copied before, and are found under them; so is the original under a new name or tag.
TEST(Objects, CopiesFollowTheirOriginalsNameAndTagAsTheyAreNow) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    GameObject* b = world.find("B");
    world.instantiate(*b);
    auto tagged = [&](const char* tag, const GameObject* o) {
        auto all = world.findAllWithTag(tag);
        return std::find(all.begin(), all.end(), o) != all.end();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* copyName;
        const char* tag;
        const char* otherTag;
    };
    const Case cases[] = {
        {"as loaded", [] {}, "B(Clone)", "Thing", "Other"},
        {"renamed", [&] { b->setName("Bee"); }, "Bee(Clone)", "Thing", "Other"},
        {"retagged", [&] { b->setTag("Other"); }, "Bee(Clone)", "Other", "Thing"},
        {"renamed back", [&] { b->setName("B"); }, "B(Clone)", "Other", "Thing"},
    };
    for (const Case& c : cases) {
        c.change();
        GameObject& copy = world.instantiate(*b);
        EXPECT_EQ(copy.name(), c.copyName) << c.what;
        EXPECT_EQ(copy.tag(), c.tag) << c.what;
        EXPECT_TRUE(tagged(c.tag, &copy)) << c.what;
        EXPECT_FALSE(tagged(c.otherTag, &copy)) << c.what;
        EXPECT_TRUE(tagged(c.tag, b)) << c.what;
        EXPECT_EQ(world.find(b->name()), b) << c.what;
        // A copy renamed is found under its new name only.
        copy.setName("Plain" + std::string(c.what));
        EXPECT_NE(world.find(c.copyName), &copy) << c.what;
        EXPECT_EQ(world.find(copy.name()), &copy) << c.what;
    }
    EXPECT_EQ(world.find("Bee"), nullptr);
}

TEST(Objects, SurvivorsStayAcrossASingleModeLoad) {
    journal().clear();
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.dontDestroyOnLoad(*world.find("A"));
    // True means that the load was accepted and queued, not that the scene has changed.
    EXPECT_TRUE(world.loadScene("Second"));
    EXPECT_NE(world.find("B"), nullptr);  // the load waits for the end of the frame
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_NE(world.find("A"), nullptr);
    EXPECT_EQ(world.find("B"), nullptr);
    EXPECT_EQ(world.find("Child"), nullptr);
    ASSERT_NE(world.find("Fresh"), nullptr);
    // Objects of an included template come first; the scene's own overrides reach them.
    ASSERT_NE(world.find("Common"), nullptr);
    EXPECT_EQ(world.find("Common")->getComponent<Recorder>()->number, 42);
    // Ids grow in the order of creation, so the lower id shows that the template's object was made
    // first.
    EXPECT_LT(world.find("Common")->id(), world.find("Fresh")->id());
}

TEST(Scenes, AnUnknownSceneIsRefusedAndTheCurrentOneStays) {
    engine::LogCapture log;
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    // An unknown name is refused at the call itself. The step that follows shows that nothing was
    // left queued.
    EXPECT_FALSE(world.loadScene("Level 999"));
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Hooks");
    EXPECT_NE(world.find("A"), nullptr);
    EXPECT_EQ(log.count("no scene named \"Level 999\""), 1);
}

TEST(Scenes, BadContentNamesTheFileTheObjectAndTheField) {
    testsupport::expectRefused({
        {"Bad Type", {"badtype.json", "X/Y", "unknown component type \"NoSuchThing\""}},
        {"Bad Field", {"badfield.json", "X [Recorder]", "unknown field \"colour\""}},
        {"Bad Value", {"badvalue.json", "X [Recorder]", "field \"number\"", "expected an integer"}},
        {"Bad Ref", {"badref.json", "X [Recorder]", "field \"other\"", "Nowhere/Child"}},
    });
    // A queued load of bad content leaves the running scene as it was.
    engine::LogCapture log;
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    // The scene name is known, so the call accepts the load although the content is bad. The step
    // then has to leave the scene and its objects in place, with the refused file named in the
    // log.
    EXPECT_TRUE(world.loadScene("Bad Value"));
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Hooks");
    EXPECT_NE(world.find("A"), nullptr);
    EXPECT_TRUE(log.contains("badvalue.json"));
}

TEST(Objects, AComponentAddedByCodeIsCreatedAtOnceAndStartedBeforeItsFirstUpdate) {
    journal().clear();
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Hooks");
    world.step(1.0f / 60);
    // Clears the start lines of the scene's own components, so that a start counted at the end can
    // only come from a restart.
    journal().clear();
    // The creation hook runs inside addComponent, before the caller can set any field; start waits
    // for the next step, by which time the label is in place.
    auto* added = world.find("A")->addComponent<Recorder>();
    added->label = "Added";
    EXPECT_EQ(journal(),
              std::vector<std::string>{"A:creation"});  // its label was set after creation
    added->logUpdates = true;
    world.step(1.0f / 60);
    EXPECT_LT(indexOf("Added:start"), indexOf("Added:update"));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:start"),
              0);  // the others are not restarted
}
