#include "engine/scene/World.h"
#include "sim/SimReport.h"

namespace sim {

// The game's view of a run; the level state fills these in once it exists.
void addOutcome(engine::World& /*world*/, nlohmann::json& /*out*/) {}

bool runFinished(engine::World& /*world*/) { return false; }

}  // namespace sim
