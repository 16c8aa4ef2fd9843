#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Component.h"

// The level grid's panel, "World Holder": opens every level reached so far, shows each level's
// stars and scrolls up one row of 233 units for every four completed levels.
class WorldHolder final : public engine::Component {
  public:
    static constexpr float kScrollPerFourLevels = 233.0f;

    void awake() override;
    void start() override;

  private:
    int32_t numOfCompletedLevels = 0;
    // The progress record's own array, not a copy.
    const std::vector<int32_t>* numOfStarsPerLevel = nullptr;
};
