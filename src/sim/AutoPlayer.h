#pragma once

#include <cstdint>

#include "engine/math/Vec.h"

namespace engine {
class World;
}

namespace sim {

// Plays a level through the pointer, as a finger would: it aims and releases a waiting ball, and
// otherwise keeps the finger down where the paddle should meet the next falling ball, a little off
// centre so the rebound heads for the lowest brick left.
class AutoPlayer {
  public:
    explicit AutoPlayer(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) {}

    // Sets this frame's finger in the world's input; call before each World::step.
    void beforeFrame(engine::World& world);

  private:
    float nextAim();
    void fingerAt(engine::World& world, float worldX);

    uint64_t state_;
    int heldFrames_ = 0;
    float aimOffset_ = 0.0f;
    bool down_ = false;
};

}  // namespace sim
