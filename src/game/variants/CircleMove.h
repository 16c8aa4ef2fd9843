#pragma once

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class Paddle;

// The circle under the player's finger: follows the paddle at its start offset and carries the
// sound the paddle's gun plays.
class CircleMove final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

    void lockCircleToPaddle();

    // Scene fields.
    engine::Ref<Paddle> paddle;

  private:
    engine::Vec2 paddleToCircle{};
};
