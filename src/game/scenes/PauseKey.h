#pragma once

#include "engine/object/Component.h"

// On a desktop, Escape does what the pause control and the panel's Resume button do.
class PauseKey final : public engine::Component {
  public:
    void update() override;
};
