/*
 * Tests the attribution component and the status poll against fake Java classes that record the
 * calls they get. A test creates the objects, steps the world and compares the recorded calls or
 * the text the poll wrote. The fakes live in a JVM shared by the tests, so the fixture resets them
 * around each test. Reading the record also empties it, and a later check sees new calls alone.
 */
#include <gtest/gtest.h>

#include "TestJvm.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/UiElements.h"
#include "game/services/OrviSdk.h"
#include "game/services/TestAttribution.h"

namespace {

// The game's publisher component on the phone: the Android bridge over the test JVM, whose
// activity and attribution library are the Java fakes.
class AttributionTest : public testing::Test {
  protected:
    void SetUp() override {
        testjvm::bridge().callStatic("com.tessaroll.game.TessarollActivity", "launch", {});
        testjvm::bridge().callStatic("com.mirovex.orvi.OrviLibManager", "script", {""});
        // Drops what the set-up itself recorded, so that a test's first check starts from an empty
        // list.
        testjvm::takeCalls();
        services.android = &testjvm::bridge();
        world.setServices(&services);
    }
    void TearDown() override {
        testjvm::bridge().callStatic("com.tessaroll.game.TessarollActivity", "finish", {});
    }
    Mirovex::OrviSdk& startSdk() {
        auto* sdk = world.createObject("OrviSdk").addComponent<Mirovex::OrviSdk>();
        // A step of no length is enough for the component to start, without moving the clock that
        // the poll tests count on.
        world.step(0.0f);
        return *sdk;
    }
    engine::Text& startPoll() {
        engine::GameObject& o = world.createObject("Attribution");
        auto* text = o.addComponent<engine::Text>();
        o.addComponent<TestAttribution>()->m_ScrollText = engine::Ref<engine::Text>(text, o.life());
        return *text;
    }
    // Builds the expected text of n answers: lines(3, "organic") is two UNKNOWN lines and then the
    // organic one.
    static std::string lines(int n, const std::string& last) {
        std::string out;
        for (int i = 1; i < n; ++i) {
            out += "Attribution status: UNKNOWN\n";
        }
        return out + "Attribution status: " + last + "\n";
    }

    // Declared before the world, and so destroyed after it, because the world is given a pointer
    // to it.
    engine::Services services;
    engine::World world;
};

TEST_F(AttributionTest, StartsTheLibraryWithTheBuildsSettingsAndReportsTheAppsComingAndGoing) {
    Mirovex::OrviSdk& sdk = startSdk();
    EXPECT_TRUE(sdk.m_Started);
    EXPECT_EQ(testjvm::takeCalls(),
              "createLibManagerInstance\ngetApplicationContext\n"
              "initialize context " +
                  sdk.m_ApiKey + " " + sdk.m_GameID + " true\nstartSession");
    // Going to the background is expected to end the session and coming back to start a new one.
    world.applicationPause(true);
    world.applicationPause(false);
    sdk.SendEvent("level won");
    EXPECT_EQ(testjvm::takeCalls(), "endSession\nstartSession\nsendEvent level won");
    EXPECT_TRUE(world.find("OrviSdk")->survivesSceneLoad());
}

TEST_F(AttributionTest, WithoutAnActivityTheLibraryStaysUnstarted) {
    testjvm::bridge().callStatic("com.tessaroll.game.TessarollActivity", "finish", {});
    Mirovex::OrviSdk& sdk = startSdk();
    EXPECT_FALSE(sdk.m_Started);
    world.applicationPause(true);
    EXPECT_EQ(sdk.GetAttribution(), "");
    EXPECT_EQ(testjvm::takeCalls(), "");
}

TEST_F(AttributionTest, ASecondComponentRemovesItself) {
    startSdk();
    testjvm::takeCalls();
    engine::GameObject& copy = world.createObject("OrviSdk copy");
    copy.addComponent<Mirovex::OrviSdk>();
    // The step destroys the copy, so the plain reference may not be used after it; the Ref can
    // still be asked and turns false.
    engine::Ref<engine::GameObject> ref = copy.ref();
    world.step(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(testjvm::takeCalls(), "") << "the library starts once";
}

TEST_F(AttributionTest, APollThatNeverLearnsTheStatusWritesTwentyLinesAndGoes) {
    startSdk();
    engine::Text& text = startPoll();
    engine::Ref<engine::GameObject> poll = world.find("Attribution")->ref();
    // At sixty frames a second this is 19.5 seconds. With answers at 0, 1, up to 19 seconds, that
    // makes twenty lines, and the poll is halfway through its last wait.
    world.stepFrames(60 * 19 + 30);
    EXPECT_EQ(text.text(), lines(20, "UNKNOWN"));
    EXPECT_TRUE(poll) << "it waits a second after the last answer";
    world.stepFrames(60);
    EXPECT_FALSE(poll);
}

TEST_F(AttributionTest, APollEndsAfterTheFirstKnownStatus) {
    testjvm::bridge().callStatic("com.mirovex.orvi.OrviLibManager", "script",
                                 {"UNKNOWN,UNKNOWN,organic"});
    startSdk();
    engine::Text& text = startPoll();
    engine::Ref<engine::GameObject> poll = world.find("Attribution")->ref();
    // 2.5 seconds cover the answers at 0, 1 and 2 seconds; the third is known and ends the poll
    // one second later.
    world.stepFrames(60 * 2 + 30);
    EXPECT_EQ(text.text(), lines(3, "organic"));
    world.stepFrames(60);
    EXPECT_FALSE(poll);
}

TEST_F(AttributionTest, OffThePhoneThePollReadsAnEmptyStatusOnce) {
    // Has to come before startSdk(), whose step starts the component and looks for the bridge.
    services.android = nullptr;
    Mirovex::OrviSdk& sdk = startSdk();
    EXPECT_FALSE(sdk.m_Started);
    engine::Text& text = startPoll();
    engine::Ref<engine::GameObject> poll = world.find("Attribution")->ref();
    world.stepFrames(30);
    // An empty status counts as an answer, so there is one line and no second try.
    EXPECT_EQ(text.text(), "Attribution status: \n");
    world.stepFrames(60);
    EXPECT_FALSE(poll);
}

}  // namespace
