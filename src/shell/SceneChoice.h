#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneLibrary;
}

namespace shell {

// The scenes a player may ask for by name, in a short form: numbered levels in runs
// ("Level 1 to 49, Level 50 Boss, Level 51 to 99"), then the other scenes. The boot scene is left
// out.
std::string describeScenes(std::vector<std::string> names);

// Nothing when the build has the scene; otherwise a message naming it and listing what exists.
std::optional<std::string> unknownSceneMessage(const engine::SceneLibrary& scenes,
                                               const std::string& asked);

}  // namespace shell
