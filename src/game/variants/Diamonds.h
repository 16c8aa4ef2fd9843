#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/LevelTargets.h"

// A diamond of a diamond level: a strike of the ball or of a laser bullet counts one hit towards
// the level's target, then the diamond rests for a second. Once the target is reached every
// diamond plays its final explosion.
class Diamonds final : public engine::Component, public DiamondTarget {
  public:
    static constexpr float kRestSeconds = 1.0f;

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    int32_t getNumOfBrokenDiamonds() const override { return numOfBrokenDiamonds; }
    bool getIsHit() const { return isHit; }
    bool getIsFinalHit() const { return isFinalHit; }

  private:
    void playOnce(const char* animation);
    int32_t target();

    int32_t numOfBrokenDiamonds = 0;
    bool isHit = false;
    bool isFinalHit = false;
    float brojacD = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> diamonds;
};
