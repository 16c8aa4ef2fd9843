#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// The top wall: a ball striking it may release a pickup there.
class TopCollider final : public engine::Component {
  public:
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void createPowerUp(const std::string& name, const engine::Collision& collision);

    // The kind that the roll s in [31, 60] chooses.
    static const char* pickupForRoll(float s);
    static float dropBound(bool firstBallIsFire, bool fewPickupsFalling);

  private:
    engine::Ref<engine::GameObject> powerUp;
};
