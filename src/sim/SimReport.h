#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class MemoryGamesService;
class World;
}  // namespace engine

namespace sim {

// Adds what the game knows of the run (won, score, stars, lives) to the runner's JSON line.
void addOutcome(engine::World& world, nlohmann::json& out);
// Whether the run has reached its end (level won and shown, or game over).
bool runFinished(engine::World& world);
// The games-service reports of the run, in order.
void addReports(const engine::MemoryGamesService& games, nlohmann::json& out);
// A hash of every object's pose and every body's velocity: equal runs give equal digests.
std::string worldDigest(engine::World& world);

}  // namespace sim
