#pragma once

#include <string>

namespace engine {
class World;
}

// The scene that holds the objects which live for the whole run (the progress store, the games
// service facade); entry points open it first so each of those exists exactly once.
inline constexpr const char* kBootScene = "Boot";

// Opens the boot scene (when the build has one), lets its objects settle for one frame of no time,
// and then opens `scene`. Throws engine::SceneError on bad content.
void bootInto(engine::World& world, const std::string& scene);
