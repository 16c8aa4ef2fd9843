#include <gtest/gtest.h>

#include "engine/TestSupport.h"
#include "engine/core/RecorderComponent.h"
#include "engine/core/RefusedScenes.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

using engine::World;

TEST(SceneGrid, CellsBecomeObjectsOfTheTemplatesKindsWithTheirChanges) {
    World world(testsupport::fixtureConfig());
    world.loadSceneNow("Grid");
    struct Expected {
        const char* name;
        float x, y;
        const char* label;
        int number;
    };
    // Rows go down by the step's y; the tint template's change of "plain" keeps its number; the
    // legend's own change and the cell's change land on single fields.
    const Expected cells[] = {
        {"Plain r1 c1", 1, 10, "tinted", 1},
        {"Heavy r1 c3", 5, 10, "heavy", 3},
        {"Heavy r3 c2", 3, 9, "heavy", 9},
        {"Plain r3 c3", 5, 9, "tinted", 5},
    };
    for (const auto& c : cells) {
        auto* o = world.find(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_FLOAT_EQ(o->transform().position().x, c.x) << c.name;
        EXPECT_FLOAT_EQ(o->transform().position().y, c.y) << c.name;
        auto* r = o->getComponent<Recorder>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->label, c.label) << c.name;
        EXPECT_EQ(r->number, c.number) << c.name;
    }
    EXPECT_EQ(world.findAllWithTag("Brick").size(), 2u);
    EXPECT_EQ(world.objects().size(), 4u);
}

TEST(SceneGrid, BadCellsNameTheFileTheCellAndTheProblem) {
    testsupport::expectRefused({
        {"Grid Bad Symbol",
         {"badsymbol.json", "grid row 2, column 2", "\"?\" is not in the legend"}},
        {"Grid Bad Cell", {"badcell.json", "cell \"r1 c2\"", "no object stands there"}},
        {"Grid Bad Field", {"badfield.json", "Plain r1 c2 [Recorder]", "field \"number\""}},
        {"Grid No Base", {"nobase.json", "kind \"plain\" starts from kind \"plain\""}},
        // A bad value that an override sets names the overriding file, not the template's.
        {"Grid Bad Override",
         {"badoverride.json", "overrides: Common [Recorder]", "field \"number\""}},
    });
}
