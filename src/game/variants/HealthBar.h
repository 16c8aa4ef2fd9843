#pragma once

#include <cstdint>
#include <optional>

#include "engine/object/Component.h"

namespace engine {
class World;
}

// The bosses' remaining hit points as the fill of its image. With numberOfBosses 1 it follows the
// first boss; with any other value the sum over all bosses.
class HealthBar final : public engine::Component {
  public:
    void start() override;
    void update() override;

    int32_t getStartNumOfHits() const { return startNumOfHits; }
    // The hit points the bar reads in a scene: the first boss's with numberOfBosses 1, else every
    // boss's together; 0 with no boss.
    static int32_t hitsLeft(const engine::World& world, int32_t numberOfBosses);

    // Scene fields.
    int32_t numberOfBosses = 1;

  private:
    void showFill();

    int32_t startNumOfHits = 0;
    int32_t numOfHits = 0;
    // The count last written to the log, so a steady bar does not write a line every frame.
    std::optional<int32_t> loggedNumOfHits;
};
