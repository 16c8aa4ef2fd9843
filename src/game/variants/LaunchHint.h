#pragma once

#include "engine/object/Component.h"

// The hint a new player sees in Level 1 until the first launch: how the ball leaves the paddle. It
// shows only while no level has been completed, and goes for good once the ball flies.
class LaunchHint final : public engine::Component {
  public:
    void start() override;
    void update() override;

  private:
    void hide();
};
