#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// The ending's timed reveal: the first panel at 0.75 s, the second at 3.5 s, and the button's
// rise at 4.5 s of game time.
class EndScene final : public engine::Component {
  public:
    void update() override;
    float getCounter() const { return counter; }

    engine::Ref<engine::GameObject> endPanel1;
    engine::Ref<engine::GameObject> endPanel2;
    engine::Ref<engine::GameObject> button;

  private:
    float counter = 0.0f;
};
