/*
 * Shows the share of boss hit points left as an image's fill. start fixes the full amount, update
 * reads the current one each frame, and both take it from hitsLeft and pass it to showFill through
 * numOfHits.
 */
#include "game/variants/HealthBar.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/BossHits.h"
#include "game/core/SceneAccess.h"

int32_t HealthBar::hitsLeft(const engine::World& world, int32_t numberOfBosses) {
    if (numberOfBosses != 1) {
        return core::sumOfBossHits(world);
    }
    const engine::GameObject* boss = world.findWithTag("Boss");
    return boss != nullptr ? core::bossHitsOf(*boss) : 0;
}

void HealthBar::showFill() {
    // Bosses that start without hit points would divide by zero: the bar shows empty instead.
    const float fill = startNumOfHits != 0
                           ? static_cast<float>(numOfHits) / static_cast<float>(startNumOfHits)
                           : 0.0f;
    core::requireComponent<engine::Image>(gameObject()).setFillAmount(fill);
    // numOfHits only carries a value into this method, so it must be filled before each call; a
    // call without that would show an empty bar.
    numOfHits = 0;
}

void HealthBar::start() {
    // A lone boss must exist at the start, but later its absence is normal: hitsLeft then gives 0
    // and the bar empties.
    if (numberOfBosses == 1) {
        core::requireTagged(world(), "Boss");
    }
    startNumOfHits = hitsLeft(world(), numberOfBosses);
    numOfHits = startNumOfHits;
    engine::Log::write("starting num  of hits : " + std::to_string(startNumOfHits));
    showFill();
}

void HealthBar::update() {
    numOfHits = hitsLeft(world(), numberOfBosses);
    // An empty optional differs from every number, so the first update logs even a count of 0.
    if (loggedNumOfHits != numOfHits) {
        engine::Log::write("num Of hits : " + std::to_string(numOfHits));
        loggedNumOfHits = numOfHits;
    }
    showFill();
}

TESS_REGISTER_COMPONENT(HealthBar, "HealthBar",
                        { b.field("numberOfBosses", &HealthBar::numberOfBosses); })
