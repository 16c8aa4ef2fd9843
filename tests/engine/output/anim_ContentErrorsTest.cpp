#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/output/anim_Probes.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

using engine::Animator;
using engine::World;

TEST(AnimContent, ABadControllerDocumentIsRefusedWithTheReason) {
    struct Case {
        const char* doc;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
         "unknown property \"colour\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [[0, [1]]]}]}}]})",
         "expected [x, y] or [x, y, z]"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}}]})",
         "not go back"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "alpha", "keys": [[0, 1], [0.2, "current"]]}]}}]})",
         "only the first key may be \"current\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "alpha", "keys": [[0, "current"]]}]}}]})",
         "needs a key to go to"},
        {R"({"states": [{"name": "A", "clip": {"duration": 0.5, "events": [{"time": 1, "component": "X", "operation": "y"}]}}]})",
         "after the clip's duration"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": true}]})",
         "names no state: \"B\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "when": {"isOpen": true}}]})",
         "unknown parameter \"isOpen\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "exittime": true}]})",
         "unknown key \"exittime\""},
        {R"({"states": [{"name": "A"}], "default": "Z"})", "\"default\" names no state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            engine::parseAnimatorController(nlohmann::json::parse(c.doc), "Test.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::AnimContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test.json"), std::string::npos) << e.what();
        }
    }
}

TEST(AnimContent, AScenePointingAtBadAnimationContentFailsToLoadNamingWhere) {
    struct Case {
        const char* scene;
        std::vector<const char*> fragments;
    };
    const Case cases[] = {
        {"MissingController",
         {"missing_controller.json", "Panel", "\"controller\"", "NoSuchController"}},
        {"MissingChild", {"missing_child.json", "Bare", "has no child \"Panel\""}},
        {"UnknownOperation", {"unknown_operation.json", "AnimProbe.explode"}},
        {"MissingSkeleton", {"Hearth", "\"skeleton\"", "NoSuchSkeleton"}},
    };
    // One world serves all cases, so a failed load must leave it able to try the next scene.
    World world(animtest::config());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        try {
            world.loadSceneNow(c.scene);
            ADD_FAILURE() << "loaded";
        } catch (const engine::SceneError& e) {
            for (const char* fragment : c.fragments) {
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
            }
        }
    }
}

TEST(AnimContent, AControllerMissingAtRunTimeIsALogLineAndAnIdleAnimator) {
    World world(animtest::config());
    engine::LogCapture log;
    auto& panel = world.createObject("Panel");
    // The object is inactive while the component is added, so the path can be set before the
    // animator starts up on activation.
    panel.setActive(false);
    auto* animator = panel.addComponent<Animator>();
    animator->controllerPath_ = "Gone";
    panel.setActive(true);
    world.stepFrames(3);
    // Three frames have passed, yet the count is one: the missing file is reported once and not
    // every frame.
    EXPECT_EQ(log.count("anim: animator of \"Panel\": no animation file \"Gone\""), 1);
    EXPECT_EQ(animator->currentState(), "");
    animator->setBool("isPaused", true);
    // Parameters are stored even without a controller, so game code can set and read them as
    // usual.
    EXPECT_TRUE(animator->getBool("isPaused"));
}
