#pragma once

#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/LevelTargets.h"

namespace core {

// The hit points of the boss component on a boss object; 0 for an object without one.
inline int32_t bossHitsOf(const engine::GameObject& boss) {
    for (const auto& c : boss.components()) {
        if (const auto* target = dynamic_cast<const BossTarget*>(c.get())) {
            return target->getNumOfHits();
        }
    }
    return 0;
}

// The hit points of every object tagged "Boss" together; 0 with no boss in the scene.
inline int32_t sumOfBossHits(const engine::World& world) {
    int32_t sum = 0;
    for (const engine::GameObject* boss : world.findAllWithTag("Boss")) {
        sum += bossHitsOf(*boss);
    }
    return sum;
}

}  // namespace core
