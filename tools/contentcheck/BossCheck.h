#pragma once

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace contentcheck {

// A boss level must start with a boss that has hit points: with none, its health bar has nothing
// to divide by and the level is won before it is played. Returns the problem of a built scene, if
// any.
std::optional<std::string> bossProblem(const engine::World& scene, const std::string& sceneName);

}  // namespace contentcheck
