#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

// The navigation operations of menus and levels. For now it holds what a level needs: resuming from
// the pause panel.
class SceneLoader final : public engine::Component {
  public:
    void awake() override;
    void start() override;

    void Resume();

  private:
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> pausePanel;
    bool musicOn = false;
    bool sfxOn = false;
};
