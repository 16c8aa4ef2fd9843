#pragma once

#include "engine/object/Component.h"

// Turns its object about its parent once by the angle set in the scene, logging a few checks.
class RotationTest final : public engine::Component {
  public:
    void update() override;

    // Scene fields.
    float rotationDegree = 0.0f;

  private:
    float previousRotationDegree = 0.0f;
};
