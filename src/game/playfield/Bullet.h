#pragma once

#include <cstdint>

#include "engine/object/Component.h"

// A bullet: the paddle's laser shots ("BulletCopy") vanish on what they strike; the boss's shots
// ("BulletBoss") inflict a drawn penalty when they reach the paddle.
class Bullet final : public engine::Component {
  public:
    void awake() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Scene fields.
    int32_t minNumber = 0;
    int32_t maxNumber = 10;

  private:
    void penalty(int32_t a);
};
