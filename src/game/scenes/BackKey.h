#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// On a desktop, Escape (a phone's back key) presses the menu's back control: the quit
// confirmation in the main menu, the way back in the others.
class BackKey final : public engine::Component {
  public:
    void update() override;

    engine::Ref<engine::GameObject> button;
};
