#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace contentcheck {

// What the level objects' code asks of a built scene: a switch or diamond level whose target its
// objects cannot meet (it could never be won), and the skeleton animations and animator flags
// that switches, diamonds, banners and the game-over panel play. Adds one problem per fault,
// naming the scene. `built` holds the scene's objects with their fields, before any hook ran.
void checkLevelObjects(engine::World& built, const std::string& scene,
                       std::vector<std::string>& problems);

}  // namespace contentcheck
