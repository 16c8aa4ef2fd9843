/*
 * Checks that scene files are known by name well before they are parsed in full. The quick reading
 * of a file's head is tested on plain strings; the other tests write small content folders to
 * disk, build a World over them and question its scene library. A name may come from the file's
 * head, from an index file or from the file's own stem, and the tests settle which of these
 * counts. Folders and index files are written before the World that is to list them, and a fault
 * shows either in the captured log or in the SceneError of the load that needed the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/TestSupport.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileHead.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "support/TempContentFolder.h"

namespace {

namespace fs = std::filesystem;
using Kind = engine::SceneFileHead::Kind;

TEST(SceneFileHead, ReadsTheNameOfAWellFormedFile) {
    // Brackets and escaped quotes inside a string must not upset the nesting, and the name may
    // follow other keys. A "scene" key wins even when "template" comes first, and a file with
    // neither key is Other with an empty name.
    const struct {
        const char* text;
        Kind kind;
        const char* name;
    } cases[] = {
        {R"({"scene": "Level 1", "objects": [{"name": "a \"b\" {[", "n": -0.5e+3}]})", Kind::Scene,
         "Level 1"},
        {" {\"objects\": [], \"template\": \"World 1\"}\n", Kind::Template, "World 1"},
        {R"({"template": "T", "scene": "S"})", Kind::Scene, "S"},
        {R"({"kinds": {"x": {"tag": "\u00e9\n"}}, "list": [true, false, null, []]})", Kind::Other,
         ""},
        {"{\"scene\": \"Caf\xc3\xa9\"}", Kind::Scene, "Caf\xc3\xa9"},
        {"{}", Kind::Other, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The quick reading may accept only what the full parser accepts, so each case is first
        // shown to be valid JSON.
        ASSERT_TRUE(nlohmann::json::accept(c.text));
        const auto head = engine::readSceneFileHead(c.text);
        ASSERT_TRUE(head.has_value());
        EXPECT_EQ(head->kind, c.kind);
        EXPECT_EQ(head->name, c.name);
    }
}

// Each of these is parsed in full at once, which reports its fault or reads it right.
TEST(SceneFileHead, LeavesAnythingUnsureToTheFullParse) {
    // Not all of these are broken JSON. An escape in the key or in the name, "scene" given twice
    // and a "scene" that is a number all parse, but the quick reading cannot be sure of the name
    // and so returns no value.
    const char* const cases[] = {
        "",
        "[]",
        R"({"scene": "A"} x)",
        R"({"scene": "A",})",
        R"({"scene": "A" "objects": []})",
        R"({"scene": "A", "n": 01})",
        R"({"scene": "A", "n": 1.})",
        R"({"scene": "A", "n": tru})",
        R"({"scene": "A", "s": "\x"})",
        "{\"scene\": \"A\", \"s\": \"tab\there\"}",
        "{\"scene\": \"A\", \"s\": \"\xff\"}",
        R"({"scene": "A\u0031"})",
        R"({"sc\u0065ne": "A"})",
        R"({"scene": "A", "scene": "B"})",
        R"({"scene": 5, "template": "T"})",
        R"({"scene": "A", "objects": [{"children": [)",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(engine::readSceneFileHead(text).has_value()) << text;
    }
    // The object itself is one level, so 64 arrays inside it make 65 levels and are turned down,
    // while 63 arrays make 64 and pass.
    std::string deep =
        "{\"scene\": \"A\", \"x\": " + std::string(64, '[') + std::string(64, ']') + "}";
    EXPECT_FALSE(engine::readSceneFileHead(deep).has_value());
    deep = "{\"scene\": \"A\", \"x\": " + std::string(63, '[') + std::string(63, ']') + "}";
    EXPECT_TRUE(engine::readSceneFileHead(deep).has_value());
}

// A content folder of scene files, removed when the test ends.
class SceneIndex : public testsupport::TempContentFolder {
  protected:
    SceneIndex() : TempContentFolder("index") {}
};

TEST_F(SceneIndex, AFileIsParsedWhenItsSceneIsFirstBuilt) {
    write("menu.json", R"({"scene": "Menu", "include": ["Frame"], "objects": [{"name": "Old"}]})");
    write("frame.json", R"({"template": "Frame", "objects": [{"name": "Border"}]})");
    engine::World world(config());
    EXPECT_TRUE(world.scenes().has("Menu"));
    EXPECT_EQ(world.scenes().fileOf("Frame"), (root / "scenes" / "frame.json").string());
    // Until it is needed, only the file's name is known.
    write("menu.json", R"({"scene": "Menu", "include": ["Frame"], "objects": [{"name": "New"}]})");
    // The file was rewritten after the world had listed it, so finding "New" shows that its
    // objects are read only now. "Border" shows that the same load also fetched the included
    // template.
    world.loadSceneNow("Menu");
    EXPECT_NE(world.find("New"), nullptr);
    EXPECT_NE(world.find("Border"), nullptr);
}

TEST_F(SceneIndex, AFaultOnlyTheFullParseFindsIsReportedWhenNeededAndByReadAll) {
    // Well formed to the quick reading, but a number no float holds.
    write("far.json", R"({"scene": "Far", "objects": [{"name": "X", "position": [1e999, 0]}]})");
    write("unused.json", R"({"template": "Unused", "n": 1e999})");
    {
        engine::World world(config());
        // Listing the file must not log its fault, as nothing has needed its contents yet.
        EXPECT_FALSE(log.contains("far.json"));
        try {
            world.loadSceneNow("Far");
            ADD_FAILURE() << "a broken scene loaded";
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("far.json: is not valid JSON"), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(log.contains("scene: " + (root / "scenes" / "far.json").string()));
        // A failed load leaves no half-built objects behind.
        EXPECT_TRUE(world.objects().empty());
    }
    // A content check reads every file, and knows a broken one by its file's name.
    engine::World world(config());
    world.scenes().readAll();
    EXPECT_TRUE(world.scenes().has("unused"));
    EXPECT_TRUE(world.scenes().has("far"));
    // The quick reading gave the name "Far"; once the full parse has failed, the entry goes by
    // "far", the stem of far.json.
    EXPECT_FALSE(world.scenes().has("Far"));
    EXPECT_THROW(world.scenes().validate("unused"), engine::SceneError);
    // Checked with unused.json because far.json is already in the log from the first world's
    // failed load.
    EXPECT_TRUE(log.contains("unused.json: is not valid JSON"));
}

TEST_F(SceneIndex, AFolderIndexListsItsFilesAndAStaleOneIsReported) {
    // An index line holds the file, its kind and its name, parted by tabs. The folder covers four
    // cases: a.json is listed rightly, b.json under a stale name, c.json not at all, and gone.json
    // is listed but does not exist.
    fs::create_directories(root / "levels" / "made");
    std::ofstream(root / "levels" / "made" / "a.json")
        << R"({"scene": "Made A", "objects": [{"name": "A"}]})";
    std::ofstream(root / "levels" / "made" / "b.json")
        << R"({"scene": "Made B", "objects": [{"name": "B"}]})";
    std::ofstream(root / "levels" / "made" / "c.json") << R"({"scene": "Made C"})";
    // c.json is not listed, so it is read; the index's name for b.json is stale.
    std::ofstream(root / "levels" / "made" / engine::kSceneIndexFile)
        << "a.json\tscene\tMade A\nb.json\tscene\tOld B\ngone.json\tscene\tGone\n";
    engine::World world(config());
    EXPECT_TRUE(world.scenes().has("Made A"));
    EXPECT_TRUE(world.scenes().has("Made C"));
    // The index is believed without opening b.json, so the stale name is known here and the
    // mismatch comes out only at the load below.
    EXPECT_TRUE(world.scenes().has("Old B"));
    // An entry whose file does not exist is dropped at listing, not kept to fail at a load.
    EXPECT_FALSE(world.scenes().has("Gone"));
    world.loadSceneNow("Made A");
    EXPECT_NE(world.find("A"), nullptr);
    try {
        world.loadSceneNow("Old B");
        ADD_FAILURE() << "a stale index entry loaded";
    } catch (const engine::SceneError& e) {
        // The message has to blame the listing as well as name the file, for b.json itself is well
        // formed.
        EXPECT_NE(std::string(e.what()).find("b.json: is listed as the scene \"Old B\""),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("out of date"), std::string::npos);
    }
}

TEST_F(SceneIndex, ABadIndexIsSetAsideAndItsFolderRead) {
    fs::create_directories(root / "levels");
    std::ofstream(root / "levels" / "a.json") << R"({"scene": "A", "objects": [{"name": "A"}]})";
    // Spaces stand where the tabs belong, so the line cannot be split into its three fields.
    std::ofstream(root / "levels" / engine::kSceneIndexFile) << "a.json scene A\n";
    engine::World world(config());
    EXPECT_TRUE(log.contains("scenes.index: a line reads \"a.json scene A\""));
    // The bad index costs the folder nothing: the name "A" now comes from reading a.json itself.
    world.loadSceneNow("A");
    EXPECT_NE(world.find("A"), nullptr);
}

}  // namespace

namespace {

// The hand-made folders keep no index beside their files: the build writes theirs into its assets.
TEST_F(SceneIndex, AHandMadeFolderIsListedFromTheIndexInTheAssets) {
    fs::create_directories(root / "scenes" / "menus");
    std::ofstream(root / "scenes" / "menus" / "m.json")
        << R"({"scene": "Menu", "objects": [{"name": "M"}]})";
    // The index's place under the assets mirrors the folder's place under the content root, here
    // scenes/menus in both.
    const fs::path index = root / "assets" / engine::kContentIndexDir / "scenes" / "menus";
    fs::create_directories(index);
    engine::WorldConfig c = config();
    c.assetDir = (root / "assets").string();
    {
        // Listed by the index alone: the file's own name is not read until it is built.
        std::ofstream(index / engine::kSceneIndexFile) << "m.json\tscene\tListed Menu\n";
        engine::World world(c);
        EXPECT_TRUE(world.scenes().has("Listed Menu"));
        EXPECT_FALSE(world.scenes().has("Menu"));
        // The full parse finds "Menu" where the index promised "Listed Menu", so the load is
        // refused.
        EXPECT_THROW(world.loadSceneNow("Listed Menu"), engine::SceneError);
    }
    // The temporary stream closes at the end of the statement, so the index is fully on disk
    // before the next world looks for it.
    std::ofstream(index / engine::kSceneIndexFile) << "m.json scene Menu\n";
    engine::World world(c);
    EXPECT_TRUE(log.contains("content-index/scenes/menus/scenes.index: a line reads"));
    world.loadSceneNow("Menu");
    EXPECT_NE(world.find("M"), nullptr);
}

}  // namespace

namespace {

// The build's generated scenes are listed only when a name is not found among the hand-made ones,
// and still give way to a hand-made scene of the same name.
TEST_F(SceneIndex, GeneratedScenesAreListedOnNeedAndGiveWayToHandMadeOnes) {
    // A "Menu" stands on both sides, while "Frame" and "Extra" are only among the generated files.
    fs::create_directories(root / "assets" / "scenes");
    std::ofstream(root / "assets" / "scenes" / "menu.json")
        << R"({"scene": "Menu", "objects": [{"name": "Generated"}]})";
    std::ofstream(root / "assets" / "scenes" / "frame.json")
        << R"({"template": "Frame", "objects": [{"name": "Border"}]})";
    std::ofstream(root / "assets" / "scenes" / "extra.json")
        << R"({"scene": "Extra", "objects": [{"name": "More"}]})";
    write("menu.json", R"({"scene": "Menu", "objects": [{"name": "HandMade"}]})");
    // The hand-made scene's template is only among the generated ones: found in mid-build.
    write("framed.json",
          R"({"scene": "Framed", "include": ["Frame"], "objects": [{"name": "In"}]})");
    engine::WorldConfig c = config();
    c.assetDir = (root / "assets").string();
    engine::World world(c);
    world.loadSceneNow("Framed");
    EXPECT_NE(world.find("Border"), nullptr);
    EXPECT_NE(world.find("In"), nullptr);
    // The generated files are listed by now, because "Frame" was needed, so this shows that their
    // "Menu" did not replace the hand-made one.
    world.loadSceneNow("Menu");
    EXPECT_NE(world.find("HandMade"), nullptr);
    EXPECT_EQ(world.find("Generated"), nullptr);
    EXPECT_TRUE(world.scenes().has("Extra"));
    const auto names = world.scenes().sceneNames();
    // Two files carry this name, yet the list of names must hold it once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Menu"), 1);
    EXPECT_EQ(world.scenes().fileOf("Menu"), (root / "scenes" / "menu.json").string());
}

}  // namespace
