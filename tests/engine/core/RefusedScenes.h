#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TestSupport.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

namespace testsupport {

// A fixture scene the loader must refuse, and the pieces its message must hold.
struct RefusedScene {
    const char* scene;
    std::vector<std::string> fragments;
};

// Each scene is refused with every piece in its message, and leaves its world empty.
inline void expectRefused(const std::vector<RefusedScene>& cases) {
    for (const auto& c : cases) {
        engine::World world(fixtureConfig());
        try {
            world.loadSceneNow(c.scene);
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const engine::SceneError& e) {
            for (const auto& f : c.fragments) {
                EXPECT_NE(std::string(e.what()).find(f), std::string::npos)
                    << e.what() << " lacks " << f;
            }
        }
        EXPECT_TRUE(world.objects().empty()) << c.scene;
    }
}

}  // namespace testsupport
