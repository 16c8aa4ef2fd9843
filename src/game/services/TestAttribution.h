#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}

// A diagnostic of the attribution library: asks for the status once a second until it is known or
// 20 answers have come, writes each answer as a line of its text, and then removes its object.
class TestAttribution final : public engine::Component {
  public:
    static constexpr int kMaxTries = 20;

    void start() override;

    engine::Ref<engine::Text> m_ScrollText;

  private:
    void CheckAttribution();
};
