#pragma once

#include "engine/object/Component.h"

// A menu control that shows itself when its scene opens and reads the progress record.
class ButtonChange final : public engine::Component {
  public:
    void awake() override;
};
