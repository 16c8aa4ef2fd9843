/*
 * Adds up the progress of switch and diamond levels through the target interfaces, so no concrete
 * switch or diamond class is needed here.
 */
#include "game/core/TargetCount.h"

#include "engine/object/GameObject.h"
#include "game/core/LevelTargets.h"

namespace core {

namespace {

// An object without the interface counts as 0, so a wrongly tagged one does not stop the sum.
int32_t hitsOf(const engine::GameObject& diamond) {
    const auto* target = diamond.getComponent<DiamondTarget>();
    return target != nullptr ? target->getNumOfBrokenDiamonds() : 0;
}

}  // namespace

int32_t switchesOn(const engine::World& world) {
    int32_t on = 0;
    for (engine::GameObject* s : world.findAllWithTag("Switch")) {
        if (const auto* target = s->getComponent<SwitchTarget>()) {
            on += target->getOnOff();
        }
    }
    return on;
}

int32_t brokenDiamonds(const engine::World& world) {
    int32_t hits = 0;
    for (engine::GameObject* d : world.findAllWithTag("Diamond")) {
        hits += hitsOf(*d);
    }
    return hits;
}

int32_t brokenDiamonds(const std::vector<engine::Ref<engine::GameObject>>& diamonds) {
    int32_t hits = 0;
    for (const auto& ref : diamonds) {
        // The reference reads as null once its diamond is gone, so the hits of that diamond drop
        // out of the total.
        if (const engine::GameObject* d = ref.get()) {
            hits += hitsOf(*d);
        }
    }
    return hits;
}

}  // namespace core
