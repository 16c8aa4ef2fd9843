#pragma once

#include <string>

namespace engine {
class World;
}

// The options panel's save/load status panel, on the object named "OptionsHandler", which the
// cloud save drives. It is looked up at every step; a scene without it ends that step with a log
// line naming the object.
namespace saveLoadPanel {

constexpr const char* kObjectName = "OptionsHandler";

void open(engine::World& world);
void setText(engine::World& world, const std::string& text);
void close(engine::World& world);

}  // namespace saveLoadPanel
