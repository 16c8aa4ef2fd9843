#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class SkeletonAnimation;
}

// The look and the end of a boss: a "Hit" animation and sound for the strikes of a frame, and after
// its own count of hits the "Explosion", with the boss removed three seconds later.
class BossAnimation final : public engine::Component {
  public:
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    bool getHasExploded() const { return hasExploded; }

    // Scene fields.
    int32_t numOfHits = 20;

  private:
    bool sfxOn() const;

    bool hasExploded = false;
    bool isHit = false;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    engine::Ref<engine::GameObject> paddle;
};
