#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "game/core/CachedLookup.h"
#include "game/core/LevelTargets.h"

class Pause;

// A boss of a boss level: slides between two x limits by a fixed step per frame, scores and loses a
// hit point for every strike of a ball or a laser bullet. It never removes itself: its explosion
// belongs to BossAnimation.
class Boss final : public engine::Component, public BossTarget {
  public:
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    int32_t getNumOfHits() const override { return numOfHits; }
    const std::string& getDirection() const { return direction; }

    // Scene fields.
    int32_t numOfHits = 30;
    float minPositionX = 0.0f;
    float maxPositionX = 0.0f;
    float speed = 0.03f;

  private:
    std::string direction = "Right";
    engine::Vec3 bossPos{};
    core::CachedLookup<Pause> pause_;
};
