#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "game/core/CachedLookup.h"

class Pause;

// Slides its brick between two x limits by a fixed step per frame while the game is not paused.
class MovingBrick final : public engine::Component {
  public:
    void start() override;
    void update() override;

    const std::string& getDirection() const { return direction; }

    // Scene fields.
    std::string direction = "Right";
    float minPositionX = 0.0f;
    float maxPositionX = 0.0f;
    float speed = 0.03f;

  private:
    void step();

    engine::Vec3 brickPos{};
    core::CachedLookup<Pause> pause_;
};
