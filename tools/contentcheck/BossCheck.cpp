/*
 * Works out the hit points a built scene's bosses start with and reports a boss level where they
 * are below 1. A health bar or a counter of type "Boss" makes a scene a boss level; other scenes
 * give no problem.
 */
#include "BossCheck.h"

#include "engine/scene/World.h"
#include "game/core/BossHits.h"
#include "game/level/Counter.h"
#include "game/variants/HealthBar.h"

namespace contentcheck {

std::optional<std::string> bossProblem(const engine::World& scene, const std::string& sceneName) {
    bool bossLevel = false;
    int32_t startHits = 0;
    for (const auto& o : scene.objects()) {
        if (const auto* bar = o->getComponent<HealthBar>()) {
            bossLevel = true;
            // The health bar has the last word: it replaces a number taken from an earlier counter
            // and ends the search.
            startHits = HealthBar::hitsLeft(scene, bar->numberOfBosses);
            break;
        }
        if (const auto* counter = o->getComponent<Counter>();
            counter != nullptr && counter->getGameType() == "Boss") {
            bossLevel = true;
            startHits = core::sumOfBossHits(scene);
        }
    }
    if (!bossLevel || startHits >= 1) {
        return std::nullopt;
    }
    return "scene \"" + sceneName + "\": its bosses start with " + std::to_string(startHits) +
           " hit points; a boss level needs a boss with hit points, or its health bar has nothing "
           "to "
           "show and the level is won before it is played";
}

}  // namespace contentcheck
