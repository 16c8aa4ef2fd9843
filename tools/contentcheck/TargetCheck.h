#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace contentcheck {

// A switch or diamond level whose target its objects cannot meet could never be won: adds a
// problem naming the scene. `built` holds the scene's objects with their fields.
void checkLevelTargets(engine::World& built, const std::string& scene,
                       std::vector<std::string>& problems);

}  // namespace contentcheck
