#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
}
class Counter;
class LooseColider;

// The game-over panel: opens once the last life is lost, by watching the bottom trigger.
class Panel final : public engine::Component {
  public:
    void start() override;
    void update() override;

    // Scene fields.
    engine::Ref<LooseColider> loose;
    engine::Ref<Counter> count;

  private:
    engine::Ref<engine::Animator> animator;
};
