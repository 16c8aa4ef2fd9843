#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "game/core/LevelTargets.h"

// A switch of a switch level: each strike of the ball or of a laser bullet flips it, until every
// switch is on at once and the level is won.
class Switch final : public engine::Component, public SwitchTarget {
  public:
    void onCollisionEnter(const engine::Collision& collision) override;

    int32_t getOnOff() const override { return onOff; }

  private:
    void playOnce(const char* animation);

    int32_t onOff = 0;
};
