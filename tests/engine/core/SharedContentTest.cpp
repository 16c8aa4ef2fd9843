#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimController.h"
#include "engine/core/RecorderComponent.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "support/TempContentFolder.h"

namespace {

// Templates and animations are parsed once for all the worlds of a process; a file edited between
// two worlds must still be read as it now stands, even when its size stays the same.
class SharedContent : public testsupport::TempContentFolder {
  protected:
    SharedContent() : TempContentFolder("shared") {}
};

TEST_F(SharedContent, ATemplateEditedBetweenWorldsIsReadAgain) {
    write("menu.json", R"({"scene": "Menu", "include": ["Frame"]})");
    write("frame.json", R"({"template": "Frame", "objects": [{"name": "Border"}]})");
    {
        engine::World world(config());
        world.loadSceneNow("Menu");
        EXPECT_NE(world.find("Border"), nullptr);
    }
    write("frame.json", R"({"template": "Frame", "objects": [{"name": "Bordex"}]})");
    engine::World world(config());
    world.loadSceneNow("Menu");
    EXPECT_EQ(world.find("Border"), nullptr);
    EXPECT_NE(world.find("Bordex"), nullptr);
    // A template broken meanwhile is reported, not served from before.
    write("frame.json", R"({"template": "Frame", "objects": [{"name": "Bordex"}])");
    engine::World broken(config());
    EXPECT_THROW(broken.loadSceneNow("Menu"), engine::SceneError);
}

TEST_F(SharedContent, AnAnimationEditedBetweenLoadsIsReadAgain) {
    std::filesystem::create_directories(root / "anim");
    auto writeController = [&](const char* state) {
        std::ofstream(root / "anim" / "Door.json", std::ios::binary)
            << R"({"states": [{"name": ")" << state << R"("}]})";
    };
    writeController("Open");
    auto first = engine::loadAnimatorController(root.string(), "Door");
    EXPECT_EQ(first->states.at(0).name, "Open");
    EXPECT_EQ(engine::loadAnimatorController(root.string(), "Door"), first);
    writeController("Shut");
    EXPECT_EQ(engine::loadAnimatorController(root.string(), "Door")->states.at(0).name, "Shut");
    EXPECT_EQ(first->states.at(0).name, "Open");
}

// Objects read their kind where it stands; one made before a later file redefines the kind
// keeps the kind as it was, and one made after gets the new one.
TEST_F(SharedContent, AnObjectKeepsTheKindItWasMadeFromWhenALaterFileRedefinesIt) {
    write("base.json", R"({"template": "Base", "kinds": {"box": {"name": "Box", "components": [
        {"type": "Recorder", "label": "first", "number": 1}]}},
        "objects": [{"kind": "box", "name": "Early", "position": [1, 2]}]})");
    write("tint.json", R"({"template": "Tint", "kinds": {"box": {"kind": "box",
        "set": {"Recorder": {"label": "second"}}}}})");
    write("room.json", R"({"scene": "Room", "include": ["Base", "Tint"],
        "objects": [{"kind": "box", "name": "Late"}]})");
    engine::World world(config());
    world.loadSceneNow("Room");
    ASSERT_NE(world.find("Early"), nullptr);
    ASSERT_NE(world.find("Late"), nullptr);
    EXPECT_EQ(world.find("Early")->getComponent<Recorder>()->label, "first");
    EXPECT_FLOAT_EQ(world.find("Early")->transform().position().y, 2.0f);
    EXPECT_EQ(world.find("Late")->getComponent<Recorder>()->label, "second");
    EXPECT_EQ(world.find("Late")->getComponent<Recorder>()->number, 1);
}

}  // namespace
