#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// The level camera: a fixed 9 : 16 view, and the freeze of game time while the level is paused.
class MainCam final : public engine::Component {
  public:
    static constexpr float kAspect = 0.5625f;

    void start() override;
    void update() override;

    // Scene fields.
    engine::Ref<engine::Camera> cam;

  private:
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> pausePanel;
};
