#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "RecorderComponent.h"
#include "engine/TestSupport.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonFile.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "support/TempContentFolder.h"

namespace {

namespace fs = std::filesystem;

// A content folder of generated scene files, removed when the test ends.
class HostileContent : public testsupport::TempContentFolder {
  protected:
    HostileContent() : TempContentFolder("hostile") {}

    // Loads the scene in a fresh world and gives back the error, or "" when it loaded.
    std::string loadError(const std::string& scene) {
        // A world made for each call reads the folder as it now is, so a test can rewrite a file
        // between calls.
        engine::World world(config());
        try {
            world.loadSceneNow(scene);
        } catch (const engine::SceneError& e) {
            // A refused load must leave nothing half built behind.
            EXPECT_TRUE(world.objects().empty()) << scene;
            return e.what();
        }
        return "";
    }
};

// Each level adds an object and an array. With the outer object, its list and the innermost {},
// the text nests 2 * depth + 3 deep: a depth of 30 gives 63, just within the limit of 64.
std::string childChain(int depth) {
    std::string text = R"({"scene": "Chain", "objects": [)";
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "o", "children": [)";
    }
    text += "{}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "]}";
}

TEST_F(HostileContent, DeepOrHugeFilesAreRefusedWithoutWalkingThem) {
    write("chain.json", childChain(100000));
    write("arrays.json", R"({"scene": "Arrays", "objects": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}");
    // The padding alone is as long as the limit of 8388608 bytes; the 43 characters around it make
    // the 8388651 that the message reports.
    write("huge.json", R"({"scene": "Huge", "objects": [], "pad": ")" +
                           std::string(engine::JsonLimits::kMaxBytes, 'x') + "\"}");
    // A depth the content is far from but a sound file may reach loads as before.
    write("fine.json", childChain(30));
    // The scene name of a refused file is its file's name.
    EXPECT_NE(loadError("chain").find("chain.json: nests arrays and objects more than 64 deep"),
              std::string::npos);
    EXPECT_NE(loadError("arrays").find("arrays.json: nests arrays and objects more than 64 deep"),
              std::string::npos);
    EXPECT_NE(loadError("huge").find("huge.json: is 8388651 bytes, more than the 8388608"),
              std::string::npos)
        << loadError("huge");
    // Both chain.json and fine.json call their scene "Chain". The deep one is refused before that
    // name is read and is known as "chain", so this name leads to fine.json.
    EXPECT_EQ(loadError("Chain"), "");
    EXPECT_TRUE(log.contains("chain.json: nests"));
}

TEST_F(HostileContent, NumbersOutsideTheirRangeAreRefusedNamingTheField) {
    // Pairs an object's JSON with a part of the message it must cause. The numbers lie beyond
    // their types: 1e39 is above the largest float, about 3.4e38; 18446744073709551615 is 2^64 -
    // 1, which fits no int; and -2147483649 is one below the least 32-bit int.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "X", "layer": 1e30})", "X: layer 1e+30 is not a layer"},
        {R"({"name": "X", "layer": 18446744073709551615})", "is not a layer"},
        {R"({"name": "X", "layer": 2.5})", "X: layer 2.5 is not a layer"},
        {R"({"name": "X", "position": [1e300, 0]})", "X: number out of range: 1e+300"},
        {R"({"name": "X", "rotation": -1e39})", "X: number out of range"},
        {R"({"name": "X", "scale": 1e39})", "X: number out of range"},
        {R"({"name": "X", "components": [{"type": "Recorder", "number": 18446744073709551615}]})",
         "field \"number\": integer out of range: 18446744073709551615"},
        {R"({"name": "X", "components": [{"type": "Recorder", "number": -2147483649}]})",
         "integer out of range"},
        {R"({"name": 5})", "a name is a text, not 5"},
        {R"("X")", "objects: an object is written as {...}, not as \"X\""},
        {R"({"name": "X", "children": [{"name": ["Y"]}]})", "X: a name is a text"},
        {R"({"name": "X", "children": "b"})", "X: an object is written as {...}, not as \"b\""},
    };
    for (const auto& [object, expected] : cases) {
        SCOPED_TRACE(object);
        // Each case replaces the same file, so a single bad object is in the folder at a time.
        write("bad.json", std::string(R"({"scene": "Bad", "objects": [)") + object + "]}");
        const std::string error = loadError("Bad");
        EXPECT_NE(error.find(expected), std::string::npos) << object << " gave: " << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

// A load asked for during play is checked first; bad content of any JSON type is refused there and
// the running scene goes on.
TEST_F(HostileContent, AQueuedLoadOfAValueOfTheWrongTypeKeepsTheRunningScene) {
    write("good.json", R"({"scene": "Good", "objects": [{"name": "Stays"}]})");
    write("bad.json", R"({"scene": "Bad", "objects": [{"name": {"deep": 1}}]})");
    engine::World world(config());
    world.loadSceneNow("Good");
    // True tells only that the load was taken on; the refusal shows in the log and in the scene
    // that stays.
    EXPECT_TRUE(world.loadScene("Bad"));
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Good");
    EXPECT_NE(world.find("Stays"), nullptr);
    EXPECT_TRUE(log.contains("a name is a text"));
}

// Brackets inside strings, after an escaped quote too, are text: however many there are, they do
// not count towards the depth, on the quick way of parsing or the slow one (a \u escape).
TEST(JsonLimits, BracketsInsideStringsDoNotCountTowardsTheDepth) {
    const std::string brackets = std::string(100, '[') + std::string(100, '{');
    for (const std::string escape : {"", "\\u0041"}) {
        SCOPED_TRACE(escape.empty() ? "quick" : "slow");
        const std::string inString = "\\\"" + escape + brackets;
        const nlohmann::json doc =
            engine::parseLimitedJson(R"({"a": [1, {"b": ")" + inString + R"("}], "c": 3})");
        EXPECT_EQ(doc["a"][1]["b"].get<std::string>().size(), (escape.empty() ? 1 : 2) + 200u);
        EXPECT_EQ(doc["c"], 3);
        // The same brackets outside a string nest too deep.
        EXPECT_THROW(engine::parseLimitedJson(R"({"a": ")" + escape + R"(", "b": )" +
                                              std::string(100, '[') + std::string(100, ']') + "}"),
                     engine::JsonFileError);
    }
}

}  // namespace
