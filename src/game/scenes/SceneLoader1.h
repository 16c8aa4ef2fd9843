#pragma once

#include "engine/object/Component.h"

// Two silent loads: back to the main menu, and on to the ending.
class SceneLoader1 final : public engine::Component {
  public:
    void LoadMainMenu();
    void LoadEndingScene();
};
