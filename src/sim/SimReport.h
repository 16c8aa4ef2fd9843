#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace sim {

// Adds what the game knows of the run (won, score, stars, lives) to the runner's JSON line.
void addOutcome(engine::World& world, nlohmann::json& out);
// Whether the run has reached its end (level won and shown, or game over).
bool runFinished(engine::World& world);
// A hash of every object's pose and every body's velocity: equal runs give equal digests.
std::string worldDigest(engine::World& world);

}  // namespace sim
