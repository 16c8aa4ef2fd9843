#include "game/scenes/Boot.h"

#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

void bootInto(engine::World& world, const std::string& scene) {
    if (world.scenes().has(kBootScene)) {
        world.loadSceneNow(kBootScene);
        // A frame of no time runs the start calls, in which the lasting objects mark themselves.
        world.step(0.0f);
    }
    world.loadSceneNow(scene);
}
