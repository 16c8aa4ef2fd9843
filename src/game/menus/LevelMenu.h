#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
}

// Clears the world arrows' direction flags whenever the grid's animator rests in "temp_state".
class LevelMenu final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

  private:
    engine::Ref<engine::Animator> animator;
};
