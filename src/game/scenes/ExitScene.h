#pragma once

#include "engine/object/Component.h"

// The quit confirmation: quit the game, or go back to the main menu.
class ExitScene final : public engine::Component {
  public:
    void awake() override;

    void QuitApp();
    void LoadFirst();

  private:
    bool musicOn = false;
    bool sfxOn = false;
};
