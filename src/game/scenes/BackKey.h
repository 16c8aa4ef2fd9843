#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// On a desktop, Escape (a phone's back key) presses the first of the scene's back controls that
// is showing: the top-most dialog's way back first, then the menu's own (the quit confirmation in
// the main menu, the way back in the others).
class BackKey final : public engine::Component {
  public:
    void update() override;

    std::vector<engine::Ref<engine::GameObject>> buttons;
};
